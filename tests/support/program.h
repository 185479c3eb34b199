// Runs a built program with chosen arguments, environment and closed
// descriptors, and collects its standard output, standard error, exit status
// and terminating signal.
#pragma once

#include <string>
#include <vector>

namespace vesk_test {

struct ProgramSpec {
  std::string path;
  std::vector<std::string> args;       // after argv[0]
  std::vector<std::string> extra_env;  // NAME=value added to the inherited environment
  std::vector<std::string> unset_env;  // names removed from it
  std::vector<int> closed_fds;         // closed in the child just before exec
  bool only_standard_fds = false;      // and every other one above 2 (what the
                                       // test runner leaves open), as a shell would
  std::string stdin_data;
  bool sigpipe_ignored = false;  // start the program with SIGPIPE ignored
  int timeout_seconds = 60;
};

struct ProgramResult {
  std::string out;
  std::string err;
  bool exited = false;
  int exit_code = -1;  // when exited
  int signal = 0;      // when killed by a signal
  bool timed_out = false;
  int pid = 0;  // the program's process id

  // A one-line summary for assertion messages.
  std::string describe() const;
};

ProgramResult run_program(const ProgramSpec& spec);

// The path of a test program built from tests/programs/<name>.cpp.
std::string program_path(const std::string& name);

}  // namespace vesk_test
