/*
 * Runs a program with the preload library set up through environment variables, then turns its
 * text log into FaultCall records. run_with_faults gives each run a temporary log file, reads it
 * once run_program has returned, and splits it into lines and words. The of() filters compare the
 * logged pid with the program's, which leaves out other processes that wrote to the same log.
 */
#include "support/fault/faults.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp.h"

namespace vesk_test {

long long FaultCall::num(const std::string& key) const {
  auto it = fields.find(key);
  if (it == fields.end()) {
    ADD_FAILURE() << "no field " << key << " in: " << line;
    return -1;
  }
  return std::stoll(it->second);
}

std::vector<FaultCall> FaultRun::of(const std::string& name) const {
  std::vector<FaultCall> out;
  for (const FaultCall& c : calls)
    if (c.name == name && c.num("pid") == program.pid) out.push_back(c);
  return out;
}

// has() is asked before num(), because num() on a missing field fails the test; splice lines, for
// example, carry in and out instead of fd.
std::vector<FaultCall> FaultRun::of(const std::string& name, int fd) const {
  std::vector<FaultCall> out;
  for (const FaultCall& c : calls)
    if (c.name == name && c.num("pid") == program.pid && c.has("fd") && c.num("fd") == fd) out.push_back(c);
  return out;
}

std::string fault_library_path() { return VESK_FAULT_LIBRARY; }

FaultRun run_with_faults(ProgramSpec spec, const std::string& rules) {
  TempDir dir;
  std::string log_path = dir.file("fault.log");
  spec.extra_env.push_back("LD_PRELOAD=" + fault_library_path());
  spec.extra_env.push_back("VESK_FAULT=" + rules);
  spec.extra_env.push_back("VESK_FAULT_LOG=" + log_path);
  if (VESK_SANITIZED) spec.extra_env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");

  FaultRun run;
  run.program = run_program(spec);
  run.log = read_file(log_path);
  std::istringstream lines(run.log);
  for (std::string line; std::getline(lines, line);) {
    FaultCall call;
    call.line = line;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      // Only the first '=' splits: "fd=3" gives key "fd" and value "3".
      size_t eq = word.find('=');
      std::string key = word.substr(0, eq);
      std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
      if (key == "call")
        call.name = value;
      else
        call.fields[key] = value;
    }
    run.calls.push_back(call);
  }
  return run;
}

}  // namespace vesk_test
