/*
 * Forks and execs one program with its three standard streams on pipes, then feeds and drains them
 * in a single poll loop until both outputs and the input are closed or the deadline passes. The
 * argument and environment arrays are built before the fork, because the child may not allocate.
 * After the loop the parent closes what is left and reaps the child, so the collected output comes
 * back together with an exit code or a signal.
 */
#include "support/program.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace vesk_test {

namespace {

void must(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + strerror(errno));
}

long long now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// An inherited variable that extra_env redefines is left out, so the child never finds two entries
// for it: inherited "A=1" with extra "A=2" gives just "A=2". Extras are appended last, so a name
// in both lists ends up set.
std::vector<std::string> child_environment(const ProgramSpec& spec) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    std::string name = entry.substr(0, entry.find('='));
    bool removed = false;
    for (const auto& u : spec.unset_env) removed = removed || u == name;
    for (const auto& x : spec.extra_env) removed = removed || x.substr(0, x.find('=')) == name;
    if (!removed) env.push_back(entry);
  }
  for (const auto& x : spec.extra_env) env.push_back(x);
  return env;
}

}  // namespace

std::string ProgramResult::describe() const {
  std::string s;
  if (timed_out) s += "timed out; ";
  if (exited) s += "exit " + std::to_string(exit_code);
  if (signal != 0) s += "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  s += "\n--- stdout ---\n" + out + "\n--- stderr ---\n" + err;
  return s;
}

std::string program_path(const std::string& name) { return std::string(VESK_PROGRAM_DIR) + "/prog_" + name; }

ProgramResult run_program(const ProgramSpec& spec) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps the original pipe ends out of the program. If it inherited in[1], it would
  // hold its own input open and never read end of file. The copies dup2 makes do not carry the
  // flag.
  must(pipe2(in, O_CLOEXEC) == 0, "pipe");
  must(pipe2(out, O_CLOEXEC) == 0, "pipe");
  must(pipe2(err, O_CLOEXEC) == 0, "pipe");

  std::vector<std::string> args{spec.path};
  args.insert(args.end(), spec.args.begin(), spec.args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = child_environment(spec);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = fork();
  must(pid >= 0, "fork");
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // An ignored signal stays ignored across exec, so the choice made here reaches the program.
    signal(SIGPIPE, spec.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    for (int fd : spec.closed_fds) close(fd);
    if (spec.only_standard_fds)
      for (int fd = 3; fd < 1024; ++fd) close(fd);
    execve(argv[0], argv.data(), envp.data());
    // A failed execve shows up as exit code 127. _exit skips exit handlers and the stdio buffers
    // copied from the parent.
    _exit(127);
  }
  // The outputs report end of file only once every write end is closed, the parent's copies
  // included.
  close(in[0]);
  close(out[1]);
  close(err[1]);

  ProgramResult result;
  result.pid = pid;
  size_t written = 0;
  int in_fd = in[1];
  if (spec.stdin_data.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    // A blocking write larger than the pipe's free space could stall here while the child stalls
    // on a full output pipe.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  long long deadline = now_ms() + spec.timeout_seconds * 1000LL;
  int open_fds = 2;
  while (open_fds > 0 || in_fd >= 0) {
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
    // Recomputed on each pass, so interruptions and partial transfers do not extend the deadline.
    long long left = deadline - now_ms();
    if (left <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    int n = poll(fds, 3, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    must(n >= 0, "poll");
    for (int i = 0; i < 2; ++i) {
      // A hangup can arrive with data still buffered, so the descriptor is closed only when read
      // returns 0 or fails, not on POLLHUP itself. Closed ones are -1, which poll ignores.
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buf[4096];
      ssize_t r = read(fds[i].fd, buf, sizeof buf);
      if (r > 0) {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(r));
      } else if (r == 0 || errno != EINTR) {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --open_fds;
      }
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      ssize_t w = write(in_fd, spec.stdin_data.data() + written, spec.stdin_data.size() - written);
      if (w > 0) written += static_cast<size_t>(w);
      if (w < 0 || written == spec.stdin_data.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (out[0] >= 0) close(out[0]);
  if (err[0] >= 0) close(err[0]);
  if (in_fd >= 0) close(in_fd);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) must(errno == EINTR, "waitpid");
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace vesk_test
