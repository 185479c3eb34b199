// Runs a test program under the fault-injection library (preload.cpp,
// described in README.md) and reads back what it logged: one Call per
// system call that a rule chose.
//
//   FaultRun run = run_with_faults({.path = program_path("fd_caps")}, "writev");
//   for (const FaultCall& c : run.of("writev")) EXPECT_LE(c.num("iovcnt"), 1024);
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/program.h"

namespace vesk_test {

// One logged call: its name and fields ("fd", "count", "iovcnt", "offset",
// "cmd", "result", "errno", ...), as the log wrote them.
struct FaultCall {
  std::string name;
  std::map<std::string, std::string> fields;

  bool has(const std::string& key) const { return fields.count(key) != 0; }
  // A numeric field; a missing one fails the calling test and gives -1.
  long long num(const std::string& key) const;
  bool injected() const { return has("injected"); }
  bool via_syscall() const { return has("via"); }
  // The whole line, for assertion messages.
  std::string line;
};

struct FaultRun {
  ProgramResult program;
  // Every logged call, the program's children's (and a sanitizer's helper
  // processes') included.
  std::vector<FaultCall> calls;

  // The program's own calls of one name, in order; with a descriptor, those
  // on it.
  std::vector<FaultCall> of(const std::string& name) const;
  std::vector<FaultCall> of(const std::string& name, int fd) const;
  // The whole log, for assertion messages.
  std::string log;
};

// The path of the preloadable library.
std::string fault_library_path();

// Runs the program with the library preloaded and the rules in VESK_FAULT
// (several separated by ';'), and parses its log. Under the sanitizers the
// program's run-time library no longer comes first, which it is told to
// accept.
FaultRun run_with_faults(ProgramSpec spec, const std::string& rules);

}  // namespace vesk_test
