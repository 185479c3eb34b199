// The fault-injection library: preloaded into a test program
// (LD_PRELOAD), it stands in front of the C library's I/O calls, makes the
// calls chosen by rules fail or come up short, and writes one line per
// chosen call to a log. README.md in this folder describes the rules and
// the log; faults.h runs a program under it and reads the log back.
//
// It is built without the sanitizers and without the 64-bit offset and time
// macros: it defines the C library's own symbols (read, pread64,
// __fcntl_time64, ...) under their real names, and finds the next
// definition of each with dlsym(RTLD_NEXT).
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

// extern "C" keeps the names unmangled, and default visibility exports them even where a build
// hides symbols. The dynamic linker needs both to bind the program's calls to these definitions.
#define FAULT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The calls the library stands in front of. A rule names one of them (or
// "*" for all); calls made through syscall() with a number listed in
// SYSCALL_NAMES count as the call of that name.
enum Call {
  READ,
  WRITE,
  READV,
  WRITEV,
  PREAD64,
  PWRITE64,
  PREADV64,
  PWRITEV64,
  COPY_FILE_RANGE,
  SENDFILE64,
  SPLICE,
  SEND,
  RECV,
  SENDTO,
  RECVFROM,
  SENDMSG,
  RECVMSG,
  FCNTL,
  IOCTL,
  CLOSE,
  PIPE2,
  SYSCALL,
  STATX,
  GETRANDOM,
  // Sizes CALL_NAMES and also serves parse_rule as the mark for a name it did not find, so it must
  // stay right after the last real call.
  CALL_COUNT,
  ANY = -1,
};
// Indexed by Call, so the order must match the enum. The same word names the call in a rule and in
// the log's call= field.
const char* const CALL_NAMES[CALL_COUNT] = {
    "read",     "write",     "readv",           "writev",     "pread64", "pwrite64",
    "preadv64", "pwritev64", "copy_file_range", "sendfile64", "splice",  "send",
    "recv",     "sendto",    "recvfrom",        "sendmsg",    "recvmsg", "fcntl",
    "ioctl",    "close",     "pipe2",           "syscall",    "statx",   "getrandom",
};
struct SyscallName {
  long nr;
  Call call;
};
// A number listed here makes syscall() act as the named call. STATX and GETRANDOM are reached only
// this way, since no function of either name is defined below. A new entry also needs its argument
// positions added in syscall().
const SyscallName SYSCALL_NAMES[] = {
    {SYS_copy_file_range, COPY_FILE_RANGE},
    {SYS_statx, STATX},
    {SYS_getrandom, GETRANDOM},
    {SYS_splice, SPLICE},
    {SYS_sendfile64, SENDFILE64},
};

struct ErrnoName {
  const char* name;
  int value;
};
// Used in both directions: parse_errno turns a name into a number, Line::finish a number into a
// name. Where two names share a value the earlier one is logged, so a rule with EWOULDBLOCK shows
// up as EAGAIN.
const ErrnoName ERRNO_NAMES[] = {
    {"EPERM", EPERM},
    {"ENOENT", ENOENT},
    {"EINTR", EINTR},
    {"EIO", EIO},
    {"EBADF", EBADF},
    {"EAGAIN", EAGAIN},
    {"EWOULDBLOCK", EAGAIN},
    {"ENOMEM", ENOMEM},
    {"EACCES", EACCES},
    {"EFAULT", EFAULT},
    {"EBUSY", EBUSY},
    {"EEXIST", EEXIST},
    {"EXDEV", EXDEV},
    {"ENOTDIR", ENOTDIR},
    {"EISDIR", EISDIR},
    {"EINVAL", EINVAL},
    {"EMFILE", EMFILE},
    {"ENFILE", ENFILE},
    {"EFBIG", EFBIG},
    {"ENOSPC", ENOSPC},
    {"ESPIPE", ESPIPE},
    {"EROFS", EROFS},
    {"EPIPE", EPIPE},
    {"EDQUOT", EDQUOT},
    {"ENOSYS", ENOSYS},
    {"EOVERFLOW", EOVERFLOW},
    {"EOPNOTSUPP", EOPNOTSUPP},
    {"ENOTSUP", ENOTSUP},
    {"ECONNRESET", ECONNRESET},
    {"ECONNREFUSED", ECONNREFUSED},
    {"ECONNABORTED", ECONNABORTED},
    {"ENOTCONN", ENOTCONN},
    {"ETIMEDOUT", ETIMEDOUT},
    {"EINPROGRESS", EINPROGRESS},
    {"EADDRINUSE", EADDRINUSE},
    {"EHOSTUNREACH", EHOSTUNREACH},
    {"ENETUNREACH", ENETUNREACH},
    {"ENOTSOCK", ENOTSOCK},
    {"EMSGSIZE", EMSGSIZE},
    {"ETXTBSY", ETXTBSY},
};

// TRACE logs the call and lets it through, and SHORTEN makes the real call with a smaller count.
// FAIL and RETURN never reach the next definition, so the call has no effect at all.
enum Action { TRACE, FAIL, SHORTEN, RETURN };

// One rule: which calls it chooses (call, descriptor, system-call number),
// which of them it acts on (the nth, counting from 1, or every one), and
// what it does to them.
struct Rule {
  int call;
  // For calls with two descriptors, such as splice, a match on either one is enough.
  int fd;        // -1: any
  long nr;       // for "syscall": -1 any
  // Counted for each rule on its own, over the calls that rule chooses: "read:nth=2" means the
  // second read on whatever descriptor, "read:fd=5:nth=2" the second one on descriptor 5.
  unsigned nth;  // 0: every chosen call
  Action action;
  long value;     // the error number, the short count or the result
  unsigned seen;  // chosen calls so far (atomic)
};

// One rule more than this makes parse_rules fail, just as an unreadable rule does.
constexpr int MAX_RULES = 32;
Rule rules[MAX_RULES];
int rule_count = 0;
// 0 before the rules were read, 1 while one thread reads them, 2 after.
int state = 0;
// Stays -1 until a log line first finds a log to go to, then holds for the rest of the process. A
// forked child inherits it, and the pid in each line tells the two apart.
int log_fd = -1;

// ---- The next definitions ----------------------------------------------

template <class Fn>
Fn next(Fn& slot, const char* name) {
  // The slot keeps the address after the first lookup. Two threads may both do the lookup, but
  // they store the same address, so no lock is needed.
  Fn fn = __atomic_load_n(&slot, __ATOMIC_ACQUIRE);
  if (fn == nullptr) {
    fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    // The lookup happens at the first use of a name, so a function the C library does not have
    // stops only a program that calls it.
    if (fn == nullptr) abort();
    __atomic_store_n(&slot, fn, __ATOMIC_RELEASE);
  }
  return fn;
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using CloseFn = int (*)(int);
using FcntlFn = int (*)(int, int, ...);
// These three slots serve the exported functions and the library's own output alike. Its own
// writes and closes go through next(), so that no rule can choose them and they never appear in
// the log.
WriteFn next_write_fn;
CloseFn next_close_fn;
FcntlFn next_fcntl_fn;

// Must not call write() by name: parse_rules runs inside init() while state is 1, and this
// library's write() would then wait in init() for ever.
void say(const char* text) { next(next_write_fn, "write")(2, text, strlen(text)); }

// ---- The rules -----------------------------------------------------------

bool parse_long(const char* s, size_t len, long* out) {
  // Eighteen digits stay below 2^63, so v cannot overflow a 64-bit long. An empty value, as in
  // "fd=", is refused here too.
  if (len == 0 || len > 18) return false;
  long v = 0;
  bool negative = s[0] == '-';
  for (size_t i = negative ? 1 : 0; i < len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = negative ? -v : v;
  return true;
}

// The text comes from the middle of a rule and has no '\0' at its end, so the lengths are compared
// first; "read" does not match "readv".
bool equals(const char* s, size_t len, const char* word) {
  return strlen(word) == len && memcmp(s, word, len) == 0;
}

bool parse_errno(const char* s, size_t len, long* out) {
  for (const ErrnoName& e : ERRNO_NAMES)
    if (equals(s, len, e.name)) {
      *out = e.value;
      return true;
    }
  // A number that has no name in the table is accepted as well, but zero and negative ones are
  // refused, because a failed call has to carry an error.
  return parse_long(s, len, out) && *out > 0;
}

// call[:fd=N][:nr=N][:nth=K|:every][:errno=NAME|:short=N|:ret=N]
bool parse_rule(const char* s, size_t len, Rule* r) {
  *r = Rule{ANY, -1, -1, 0, TRACE, 0, 0};
  // end stands on a ':' or on len throughout. In "read:fd=3:nth=2" it is first 4, which gives the
  // name "read"; the loop below then takes "fd=3" from 5 to 9 and "nth=2" from 10 to 15.
  size_t end = 0;
  while (end < len && s[end] != ':') ++end;
  if (equals(s, end, "*")) {
    r->call = ANY;
  } else {
    // CALL_COUNT means "not found" until a name matches; such a rule is refused, so a misspelt
    // call cannot quietly choose nothing.
    r->call = CALL_COUNT;
    for (int c = 0; c < CALL_COUNT; ++c)
      if (equals(s, end, CALL_NAMES[c])) r->call = c;
    if (r->call == CALL_COUNT) return false;
  }
  // Parts may come in any order and a later one overrides an earlier one: "errno=EIO:short=3" ends
  // as SHORTEN with 3, since action and value are shared by the three outcomes.
  while (end < len) {
    size_t begin = end + 1;
    end = begin;
    while (end < len && s[end] != ':') ++end;
    const char* part = s + begin;
    size_t part_len = end - begin;
    size_t eq = 0;
    while (eq < part_len && part[eq] != '=') ++eq;
    const char* value = part + eq + 1;
    size_t value_len = eq < part_len ? part_len - eq - 1 : 0;
    long v = 0;
    if (equals(part, part_len, "every")) {
      r->nth = 0;
    } else if (eq == part_len) {
      // Only "every" may stand without '='. An empty part ends here as well, so "read:" with
      // nothing after the colon is refused.
      return false;
    } else if (equals(part, eq, "fd")) {
      if (!parse_long(value, value_len, &v)) return false;
      r->fd = static_cast<int>(v);
    } else if (equals(part, eq, "nr")) {
      if (!parse_long(value, value_len, &r->nr)) return false;
    } else if (equals(part, eq, "nth")) {
      // Zero is refused because nth 0 already means every chosen call.
      if (!parse_long(value, value_len, &v) || v < 1) return false;
      r->nth = static_cast<unsigned>(v);
    } else if (equals(part, eq, "errno")) {
      if (!parse_errno(value, value_len, &r->value)) return false;
      r->action = FAIL;
    } else if (equals(part, eq, "short")) {
      // short=0 is allowed: the real call is then made with a count of 0, so a read gives 0 as it
      // would at the end of a file.
      if (!parse_long(value, value_len, &r->value) || r->value < 0) return false;
      r->action = SHORTEN;
    } else if (equals(part, eq, "ret")) {
      if (!parse_long(value, value_len, &r->value)) return false;
      r->action = RETURN;
    } else {
      return false;
    }
  }
  return true;
}

// Rules separated by ';'. Returns the number read, or -1 (and no rules)
// when one does not parse.
int parse_rules(const char* text) {
  // Everything is parsed into this local array first, so a bad rule halfway through leaves the
  // rules in force untouched.
  Rule parsed[MAX_RULES];
  int n = 0;
  const char* p = text;
  while (*p != '\0') {
    const char* end = p;
    while (*end != '\0' && *end != ';') ++end;
    // Empty pieces are skipped: "read;;write" gives two rules, and an empty text gives none, which
    // is how a program can switch all rules off.
    if (end > p) {
      if (n == MAX_RULES || !parse_rule(p, static_cast<size_t>(end - p), &parsed[n])) {
        say("vesk fault: cannot read the rule ");
        next(next_write_fn, "write")(2, p, static_cast<size_t>(end - p));
        say("\n");
        return -1;
      }
      ++n;
    }
    p = *end == ';' ? end + 1 : end;
  }
  // The copy brings seen along as 0, so counting for nth starts again with each new set.
  for (int i = 0; i < n; ++i) rules[i] = parsed[i];
  // Stored after the rules themselves. The release pairs with the acquire in decide(), so a thread
  // that sees the new count also sees the entries it covers.
  __atomic_store_n(&rule_count, n, __ATOMIC_RELEASE);
  return n;
}

void init() {
  int s = __atomic_load_n(&state, __ATOMIC_ACQUIRE);
  if (s == 2) return;
  int expected = 0;
  // Only one thread moves state from 0 to 1 and reads the rules; the others drop to the loop at
  // the end. From here until state is 2, this thread must not make a call that leads back into
  // decide().
  if (__atomic_compare_exchange_n(&state, &expected, 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
    // A sanitizer's run-time library makes calls before the C library has
    // set up the environment; the rules are read at a later call then.
    if (environ == nullptr) {
      // Back to 0 so that a later call tries again. Until then rule_count is 0 and calls go
      // through without being logged.
      __atomic_store_n(&state, 0, __ATOMIC_RELEASE);
      return;
    }
    const char* text = getenv("VESK_FAULT");
    // A rule that cannot be read stops the program at its first intercepted call; otherwise a test
    // could pass without any fault having been injected.
    if (text != nullptr && parse_rules(text) < 0) abort();
    __atomic_store_n(&state, 2, __ATOMIC_RELEASE);
    return;
  }
  // Waits until the rules are in place, so that a call from a second thread is judged by the full
  // set and counted.
  while (__atomic_load_n(&state, __ATOMIC_ACQUIRE) != 2) {
  }
}

// What happens to one call.
struct Decision {
  // Separate from action, because a call can be chosen by a rule whose nth has not come up yet; it
  // is then logged with action TRACE.
  bool chosen;  // some rule chose it: it is logged
  Action action;
  long value;
};

// With "read:nth=2:errno=EINTR" the first read gets seen 1 and stays TRACE, the second gets seen 2
// and fails, and the third is TRACE again. All three are chosen and so all three are logged.
Decision decide(int call, int fd, int other_fd, long nr) {
  init();
  Decision d{false, TRACE, 0};
  int n = __atomic_load_n(&rule_count, __ATOMIC_ACQUIRE);
  for (int i = 0; i < n; ++i) {
    Rule& r = rules[i];
    if (r.call != ANY && r.call != call) continue;
    // Calls without a descriptor pass -1 for both, so a rule that names a descriptor never chooses
    // them.
    if (r.fd != -1 && r.fd != fd && r.fd != other_fd) continue;
    // Only syscall() passes a real number here; the other functions pass -1, so a rule with nr=
    // does not choose them.
    if (r.nr != -1 && r.nr != nr) continue;
    d.chosen = true;
    // Counted even when an earlier rule has already settled the outcome. With
    // "read:nth=1:errno=EIO;read:nth=2:short=3" the first read fails, the second rule counts it
    // too, and so the second read is the one shortened.
    unsigned seen = __atomic_add_fetch(&r.seen, 1u, __ATOMIC_RELAXED);
    // The first rule that acts wins; later ones can no longer change the action or value. A TRACE
    // rule never settles anything, so it may stand before an acting one.
    if (d.action == TRACE && r.action != TRACE && (r.nth == 0 || r.nth == seen)) {
      d.action = r.action;
      d.value = r.value;
    }
  }
  return d;
}

// ---- The log ---------------------------------------------------------------

int log_descriptor() {
  // Opened at the first line to be logged, not at start-up. When no log is named or it cannot be
  // opened the result is -1, the line is dropped, and the next line tries again.
  int fd = __atomic_load_n(&log_fd, __ATOMIC_ACQUIRE);
  if (fd >= 0) return fd;
  const char* where = getenv("VESK_FAULT_LOG");
  if (where == nullptr) return -1;
  if (strncmp(where, "fd:", 3) == 0) {
    long v;
    if (!parse_long(where + 3, strlen(where + 3), &v)) return -1;
    fd = static_cast<int>(v);
  } else {
    // Far above the numbers the program itself gets, so that it sees the
    // descriptors it would see without the log.
    int opened = open(where, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (opened < 0) return -1;
    // Gives the lowest free number from 900 up. The first descriptor is closed straight away,
    // which frees its low number for the program's next open.
    fd = next(next_fcntl_fn, "fcntl")(opened, F_DUPFD_CLOEXEC, 900);
    next(next_close_fn, "close")(opened);
    if (fd < 0) return -1;
  }
  int none = -1;
  // If two threads opened the log at once, the loser finds the winner's descriptor in none, closes
  // its own and uses that one. A number given as "fd:" was not opened here, so it is left open.
  if (!__atomic_compare_exchange_n(&log_fd, &none, fd, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
    if (strncmp(where, "fd:", 3) != 0) next(next_close_fn, "close")(fd);
    return none;
  }
  return fd;
}

// One line: "call=read pid=12 fd=3 count=10 result=-1 errno=EINTR injected=1".
class Line {
 public:
  // Built before the real call is made, so the fields show what the program asked for, not what a
  // rule turned it into.
  Line(int call, bool via_syscall) {
    text("call=");
    text(CALL_NAMES[call]);
    num("pid", getpid());
    if (via_syscall) text(" via=syscall");
  }
  Line& num(const char* key, long long v) {
    text(" ");
    text(key);
    text("=");
    return number(v);
  }
  Line& number(long long v) {
    // A 64-bit value has at most 20 digits; the sign does not go through this array.
    char digits[24];
    int n = 0;
    // Negating as unsigned also works for the smallest long long, whose positive value does not
    // fit the signed type. For -42 this gives 42, stored as '2', '4' and put out backwards after
    // the "-".
    unsigned long long u =
        v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      digits[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (v < 0) text("-");
    while (n > 0) put(digits[--n]);
    return *this;
  }
  void finish(long long result, int error, bool injected) {
    num("result", result);
    if (result < 0) {
      text(" errno=");
      const char* name = nullptr;
      // The test for a null name keeps the first match, which decides between names that share a
      // number.
      for (const ErrnoName& e : ERRNO_NAMES)
        if (e.value == error && name == nullptr) name = e.name;
      if (name != nullptr)
        text(name);
      else
        number(error);
    }
    if (injected) text(" injected=1");
    put('\n');
    int fd = log_descriptor();
    // The whole line goes out in one write; on a log opened here with O_APPEND it lands at the end
    // of the file, also when several processes share the log.
    if (fd >= 0) next(next_write_fn, "write")(fd, buf_, len_);
  }
  Line& text(const char* s) {
    while (*s != '\0') put(*s++);
    return *this;
  }

 private:
  // Characters beyond the buffer are dropped, so a long line is cut and never overruns it.
  void put(char c) {
    if (len_ < sizeof buf_) buf_[len_++] = c;
  }
  char buf_[256];
  size_t len_ = 0;
};

// ---- Applying a decision ------------------------------------------------

// The outcome of a call: its result and the errno it left.
struct Outcome {
  // Keeps errno next to the result, because writing the log line in between can change errno.
  long long result;
  int error;
  bool injected;
};

// Runs `real(shorten_to)` unless the decision fails the call or gives its
// result; shorten_to is the short count or -1.
template <class F>
Outcome apply(const Decision& d, F real) {
  // The real call is not made: a close that is made to fail leaves the descriptor open, and a
  // write that is given a result writes nothing.
  if (d.action == FAIL) return Outcome{-1, static_cast<int>(d.value), true};
  if (d.action == RETURN) return Outcome{d.value, 0, true};
  long long r = real(d.action == SHORTEN ? d.value : -1);
  // errno is read right after the real call and only for a negative result, as a successful call
  // does not set it to anything useful.
  return Outcome{r, r < 0 ? errno : 0, d.action == SHORTEN};
}

long long finish(Line& line, const Outcome& o) {
  line.finish(o.result, o.error, o.injected);
  // Must come after line.finish(), whose own system calls may have overwritten errno. The caller
  // then sees the value the real call or the rule left.
  if (o.result < 0) errno = o.error;
  return o.result;
}

// Never raises the count: with count 10, a short count of 4 gives 4, 20 gives 10, and -1 (no
// shortening) gives 10.
size_t shortened(size_t count, long short_to) {
  return short_to >= 0 && static_cast<size_t>(short_to) < count ? static_cast<size_t>(short_to) : count;
}

size_t total(const iovec* iov, int iovcnt) {
  size_t sum = 0;
  for (int i = 0; i < iovcnt; ++i) sum += iov[i].iov_len;
  return sum;
}

// A copy of the first slices of a list that hold at most `limit` bytes.
struct ShortList {
  // Only the list is copied; its entries still point into the caller's buffers, so data lands
  // where the caller expects it.
  iovec iov[1024];
  int count;
  ShortList(const iovec* in, int n, size_t limit) : count(0) {
    if (n > 1024) n = 1024;
    for (int i = 0; i < n && limit > 0; ++i) {
      iov[count] = in[i];
      // Slices of 4, 4 and 4 bytes with limit 6 become 4 and 2: the second is cut, limit reaches 0
      // and the loop ends. With limit 0 the list is empty.
      if (iov[count].iov_len > limit) iov[count].iov_len = limit;
      limit -= iov[count].iov_len;
      ++count;
    }
  }
};

// ---- The calls -------------------------------------------------------------

using ReadFn = ssize_t (*)(int, void*, size_t);
using VecFn = ssize_t (*)(int, const iovec*, int);
using PreadFn = ssize_t (*)(int, void*, size_t, off64_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off64_t);
using PvecFn = ssize_t (*)(int, const iovec*, int, off64_t);
using CopyFn = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned);
using SendfileFn = ssize_t (*)(int, int, off64_t*, size_t);
using SpliceFn = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned);
using SendFn = ssize_t (*)(int, const void*, size_t, int);
using RecvFn = ssize_t (*)(int, void*, size_t, int);
using SendtoFn = ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t);
using RecvfromFn = ssize_t (*)(int, void*, size_t, int, sockaddr*, socklen_t*);
using SendmsgFn = ssize_t (*)(int, const msghdr*, int);
using RecvmsgFn = ssize_t (*)(int, msghdr*, int);
using IoctlFn = int (*)(int, unsigned long, ...);
using Pipe2Fn = int (*)(int*, int);
using SyscallFn = long (*)(long, ...);

// Plain pointers with static storage are null before any constructor runs, which next() relies on,
// since calls can arrive very early in start-up.
ReadFn next_read;
VecFn next_readv, next_writev;
PreadFn next_pread64;
PwriteFn next_pwrite64;
PvecFn next_preadv64, next_pwritev64;
CopyFn next_copy_file_range;
SendfileFn next_sendfile64;
SpliceFn next_splice;
SendFn next_send;
RecvFn next_recv;
SendtoFn next_sendto;
RecvfromFn next_recvfrom;
// The 64-bit time names have slots of their own, as each must forward to the C library's function
// of the same name.
SendmsgFn next_sendmsg, next_sendmsg64;
RecvmsgFn next_recvmsg, next_recvmsg64;
FcntlFn next_fcntl64, next_fcntl_time64;
IoctlFn next_ioctl, next_ioctl_time64;
Pipe2Fn next_pipe2;
SyscallFn next_syscall;

ssize_t message_call(int call, int fd, msghdr* msg, int flags, RecvmsgFn real) {
  Decision d = decide(call, fd, -1, -1);
  if (!d.chosen) return real(fd, msg, flags);
  // Needed only for the log, so an unchosen message returns above without its slice list being
  // read.
  size_t bytes = total(msg->msg_iov, static_cast<int>(msg->msg_iovlen));
  Line line(call, false);
  line.num("fd", fd)
      .num("iovcnt", static_cast<long long>(msg->msg_iovlen))
      .num("count", bytes)
      .num("flags", flags);
  return finish(line, apply(d, [&](long short_to) -> long long {
                  if (short_to < 0) return real(fd, msg, flags);
                  ShortList list(msg->msg_iov, static_cast<int>(msg->msg_iovlen),
                                 static_cast<size_t>(short_to));
                  // The caller's header keeps its full slice list; only this copy is given the
                  // shortened one.
                  msghdr copy = *msg;
                  copy.msg_iov = list.iov;
                  copy.msg_iovlen = static_cast<size_t>(list.count);
                  ssize_t r = real(fd, &copy, flags);
                  // recvmsg reports flags and the lengths of the address and control data through
                  // the header. They were written to the copy, so they have to be carried back.
                  msg->msg_flags = copy.msg_flags;
                  msg->msg_controllen = copy.msg_controllen;
                  msg->msg_namelen = copy.msg_namelen;
                  return r;
                }));
}

int fcntl_call(int fd, int cmd, long arg, FcntlFn real) {
  Decision d = decide(FCNTL, fd, -1, -1);
  if (!d.chosen) return real(fd, cmd, arg);
  Line line(FCNTL, false);
  line.num("fd", fd).num("cmd", cmd).num("arg", arg);
  // There is no byte count to shorten, so the lambda ignores its argument and the call is made
  // unchanged unless a rule fails it or gives its result.
  return static_cast<int>(finish(line, apply(d, [&](long) -> long long { return real(fd, cmd, arg); })));
}

int ioctl_call(int fd, unsigned long request, void* arg, IoctlFn real) {
  Decision d = decide(IOCTL, fd, -1, -1);
  if (!d.chosen) return real(fd, request, arg);
  Line line(IOCTL, false);
  line.num("fd", fd).num("request", static_cast<long long>(request));
  // FIONBIO and the other int-valued requests: the value passed.
  if (request == 0x5421 && arg != nullptr) line.num("value", *static_cast<int*>(arg));
  return static_cast<int>(finish(line, apply(d, [&](long) -> long long { return real(fd, request, arg); })));
}

}  // namespace

// The functions below keep to this pattern: decide, pass the call on untouched if no rule chose
// it, otherwise log and apply. The count logged is the one asked for, so a read of 10 under
// short=4 shows count=10 and a result of at most 4.
FAULT_EXPORT ssize_t read(int fd, void* buf, size_t count) {
  Decision d = decide(READ, fd, -1, -1);
  ReadFn real = next(next_read, "read");
  if (!d.chosen) return real(fd, buf, count);
  Line line(READ, false);
  line.num("fd", fd).num("count", count);
  return finish(line, apply(d, [&](long s) -> long long { return real(fd, buf, shortened(count, s)); }));
}

FAULT_EXPORT ssize_t write(int fd, const void* buf, size_t count) {
  Decision d = decide(WRITE, fd, -1, -1);
  WriteFn real = next(next_write_fn, "write");
  if (!d.chosen) return real(fd, buf, count);
  Line line(WRITE, false);
  line.num("fd", fd).num("count", count);
  return finish(line, apply(d, [&](long s) -> long long { return real(fd, buf, shortened(count, s)); }));
}

namespace {
ssize_t vector_call(int call, int fd, const iovec* iov, int iovcnt, VecFn real) {
  Decision d = decide(call, fd, -1, -1);
  if (!d.chosen) return real(fd, iov, iovcnt);
  Line line(call, false);
  // A negative iovcnt is summed as 0 so that the list is not walked; the field before it still
  // shows the number as given.
  line.num("fd", fd).num("iovcnt", iovcnt).num("count", total(iov, iovcnt < 0 ? 0 : iovcnt));
  return finish(line, apply(d, [&](long s) -> long long {
                  // A list longer than 1024, the Linux limit, goes on whole so that the kernel
                  // refuses it itself; a ShortList would cut it to an acceptable size and hide
                  // that error.
                  if (s < 0 || iovcnt > 1024) return real(fd, iov, iovcnt);
                  ShortList list(iov, iovcnt, static_cast<size_t>(s));
                  return real(fd, list.iov, list.count);
                }));
}
ssize_t pvector_call(int call, int fd, const iovec* iov, int iovcnt, off64_t offset, PvecFn real) {
  Decision d = decide(call, fd, -1, -1);
  if (!d.chosen) return real(fd, iov, iovcnt, offset);
  Line line(call, false);
  line.num("fd", fd)
      .num("iovcnt", iovcnt)
      .num("count", total(iov, iovcnt < 0 ? 0 : iovcnt))
      .num("offset", offset);
  return finish(line, apply(d, [&](long s) -> long long {
                  // As in vector_call. The offset stays as given, because shortening cuts from the
                  // end of the list.
                  if (s < 0 || iovcnt > 1024) return real(fd, iov, iovcnt, offset);
                  ShortList list(iov, iovcnt, static_cast<size_t>(s));
                  return real(fd, list.iov, list.count, offset);
                }));
}
}  // namespace

FAULT_EXPORT ssize_t readv(int fd, const iovec* iov, int iovcnt) {
  return vector_call(READV, fd, iov, iovcnt, next(next_readv, "readv"));
}
FAULT_EXPORT ssize_t writev(int fd, const iovec* iov, int iovcnt) {
  return vector_call(WRITEV, fd, iov, iovcnt, next(next_writev, "writev"));
}

FAULT_EXPORT ssize_t pread64(int fd, void* buf, size_t count, off64_t offset) {
  Decision d = decide(PREAD64, fd, -1, -1);
  PreadFn real = next(next_pread64, "pread64");
  if (!d.chosen) return real(fd, buf, count, offset);
  Line line(PREAD64, false);
  line.num("fd", fd).num("count", count).num("offset", offset);
  return finish(line,
                apply(d, [&](long s) -> long long { return real(fd, buf, shortened(count, s), offset); }));
}

FAULT_EXPORT ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  Decision d = decide(PWRITE64, fd, -1, -1);
  PwriteFn real = next(next_pwrite64, "pwrite64");
  if (!d.chosen) return real(fd, buf, count, offset);
  Line line(PWRITE64, false);
  line.num("fd", fd).num("count", count).num("offset", offset);
  return finish(line,
                apply(d, [&](long s) -> long long { return real(fd, buf, shortened(count, s), offset); }));
}

FAULT_EXPORT ssize_t preadv64(int fd, const iovec* iov, int iovcnt, off64_t offset) {
  return pvector_call(PREADV64, fd, iov, iovcnt, offset, next(next_preadv64, "preadv64"));
}
FAULT_EXPORT ssize_t pwritev64(int fd, const iovec* iov, int iovcnt, off64_t offset) {
  return pvector_call(PWRITEV64, fd, iov, iovcnt, offset, next(next_pwritev64, "pwritev64"));
}

FAULT_EXPORT ssize_t copy_file_range(int in, off64_t* in_off, int out, off64_t* out_off, size_t len,
                                     unsigned flags) {
  // Both descriptors are passed, so "copy_file_range:fd=N" chooses the call whether N is the
  // source or the target.
  Decision d = decide(COPY_FILE_RANGE, in, out, -1);
  CopyFn real = next(next_copy_file_range, "copy_file_range");
  if (!d.chosen) return real(in, in_off, out, out_off, len, flags);
  Line line(COPY_FILE_RANGE, false);
  line.num("in", in).num("out", out).num("count", len);
  return finish(line, apply(d, [&](long s) -> long long {
                  return real(in, in_off, out, out_off, shortened(len, s), flags);
                }));
}

FAULT_EXPORT ssize_t sendfile64(int out, int in, off64_t* offset, size_t count) {
  // sendfile takes the target first, unlike splice and copy_file_range; decide() and the log get
  // the source first all the same.
  Decision d = decide(SENDFILE64, in, out, -1);
  SendfileFn real = next(next_sendfile64, "sendfile64");
  if (!d.chosen) return real(out, in, offset, count);
  Line line(SENDFILE64, false);
  line.num("in", in).num("out", out).num("count", count);
  return finish(line,
                apply(d, [&](long s) -> long long { return real(out, in, offset, shortened(count, s)); }));
}

FAULT_EXPORT ssize_t splice(int in, off64_t* in_off, int out, off64_t* out_off, size_t len, unsigned flags) {
  Decision d = decide(SPLICE, in, out, -1);
  SpliceFn real = next(next_splice, "splice");
  if (!d.chosen) return real(in, in_off, out, out_off, len, flags);
  Line line(SPLICE, false);
  line.num("in", in).num("out", out).num("count", len);
  return finish(line, apply(d, [&](long s) -> long long {
                  return real(in, in_off, out, out_off, shortened(len, s), flags);
                }));
}

FAULT_EXPORT ssize_t send(int fd, const void* buf, size_t len, int flags) {
  Decision d = decide(SEND, fd, -1, -1);
  SendFn real = next(next_send, "send");
  if (!d.chosen) return real(fd, buf, len, flags);
  Line line(SEND, false);
  line.num("fd", fd).num("count", len).num("flags", flags);
  return finish(line, apply(d, [&](long s) -> long long { return real(fd, buf, shortened(len, s), flags); }));
}

FAULT_EXPORT ssize_t recv(int fd, void* buf, size_t len, int flags) {
  Decision d = decide(RECV, fd, -1, -1);
  RecvFn real = next(next_recv, "recv");
  if (!d.chosen) return real(fd, buf, len, flags);
  Line line(RECV, false);
  line.num("fd", fd).num("count", len).num("flags", flags);
  return finish(line, apply(d, [&](long s) -> long long { return real(fd, buf, shortened(len, s), flags); }));
}

FAULT_EXPORT ssize_t sendto(int fd, const void* buf, size_t len, int flags, const sockaddr* to,
                            socklen_t tolen) {
  Decision d = decide(SENDTO, fd, -1, -1);
  SendtoFn real = next(next_sendto, "sendto");
  if (!d.chosen) return real(fd, buf, len, flags, to, tolen);
  Line line(SENDTO, false);
  line.num("fd", fd).num("count", len).num("flags", flags);
  return finish(line, apply(d, [&](long s) -> long long {
                  return real(fd, buf, shortened(len, s), flags, to, tolen);
                }));
}

FAULT_EXPORT ssize_t recvfrom(int fd, void* buf, size_t len, int flags, sockaddr* from, socklen_t* fromlen) {
  Decision d = decide(RECVFROM, fd, -1, -1);
  RecvfromFn real = next(next_recvfrom, "recvfrom");
  if (!d.chosen) return real(fd, buf, len, flags, from, fromlen);
  Line line(RECVFROM, false);
  line.num("fd", fd).num("count", len).num("flags", flags);
  // When a rule fails the call or gives its result, buf, from and fromlen are left as the caller
  // had them.
  return finish(line, apply(d, [&](long s) -> long long {
                  return real(fd, buf, shortened(len, s), flags, from, fromlen);
                }));
}

// sendmsg and recvmsg, and the names that programs built with 64-bit time
// call them by.
FAULT_EXPORT ssize_t sendmsg(int fd, const msghdr* msg, int flags) {
  // message_call serves both directions, so the const of the header and of the function type is
  // cast away here.
  return message_call(SENDMSG, fd, const_cast<msghdr*>(msg), flags,
                      reinterpret_cast<RecvmsgFn>(next(next_sendmsg, "sendmsg")));
}
FAULT_EXPORT ssize_t __sendmsg64(int fd, const msghdr* msg, int flags) {
  return message_call(SENDMSG, fd, const_cast<msghdr*>(msg), flags,
                      reinterpret_cast<RecvmsgFn>(next(next_sendmsg64, "__sendmsg64")));
}
FAULT_EXPORT ssize_t recvmsg(int fd, msghdr* msg, int flags) {
  return message_call(RECVMSG, fd, msg, flags, next(next_recvmsg, "recvmsg"));
}
FAULT_EXPORT ssize_t __recvmsg64(int fd, msghdr* msg, int flags) {
  return message_call(RECVMSG, fd, msg, flags, next(next_recvmsg64, "__recvmsg64"));
}

// fcntl under each of its names; the third argument is read as one word.
FAULT_EXPORT int fcntl(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  // One long holds either an int or a pointer, so the word can be passed on without knowing what
  // cmd expects.
  long arg = va_arg(ap, long);
  va_end(ap);
  return fcntl_call(fd, cmd, arg, next(next_fcntl_fn, "fcntl"));
}
FAULT_EXPORT int fcntl64(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  long arg = va_arg(ap, long);
  va_end(ap);
  return fcntl_call(fd, cmd, arg, next(next_fcntl64, "fcntl64"));
}
FAULT_EXPORT int __fcntl_time64(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  long arg = va_arg(ap, long);
  va_end(ap);
  return fcntl_call(fd, cmd, arg, next(next_fcntl_time64, "__fcntl_time64"));
}

FAULT_EXPORT int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return ioctl_call(fd, request, arg, next(next_ioctl, "ioctl"));
}
FAULT_EXPORT int __ioctl_time64(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return ioctl_call(fd, request, arg, next(next_ioctl_time64, "__ioctl_time64"));
}

FAULT_EXPORT int close(int fd) {
  Decision d = decide(CLOSE, fd, -1, -1);
  CloseFn real = next(next_close_fn, "close");
  if (!d.chosen) return real(fd);
  Line line(CLOSE, false);
  line.num("fd", fd);
  return static_cast<int>(finish(line, apply(d, [&](long) -> long long { return real(fd); })));
}

FAULT_EXPORT int pipe2(int fds[2], int flags) {
  Decision d = decide(PIPE2, -1, -1, -1);
  Pipe2Fn real = next(next_pipe2, "pipe2");
  if (!d.chosen) return real(fds, flags);
  // Unlike in the other functions the call comes before the line is built, because the two
  // descriptors to be logged exist only afterwards.
  Outcome o = apply(d, [&](long) -> long long { return real(fds, flags); });
  Line line(PIPE2, false);
  line.num("flags", flags);
  // With ret=0 the result is 0 but nothing filled fds, so the numbers are logged only when no rule
  // acted.
  if (o.result == 0 && !o.injected) line.num("read", fds[0]).num("write", fds[1]);
  return static_cast<int>(finish(line, o));
}

// Raw system calls: those of SYSCALL_NAMES count as the call of that name
// (via=syscall in the log), any other as "syscall" with its number.
FAULT_EXPORT long syscall(long nr, ...) {
  va_list ap;
  va_start(ap, nr);
  long a[6];
  // A Linux system call takes at most six arguments, so six words are passed on whatever the
  // number.
  for (long& x : a) x = va_arg(ap, long);
  va_end(ap);
  SyscallFn real = next(next_syscall, "syscall");
  int call = SYSCALL;
  for (const SyscallName& s : SYSCALL_NAMES)
    if (s.nr == nr) call = s.call;
  int fd = -1, other = -1;
  // Positions in a[] follow each call's own argument order: splice and copy_file_range have their
  // descriptors at 0 and 2 and the length at 4, sendfile has the target at 0, the source at 1 and
  // the count at 3.
  if (call == COPY_FILE_RANGE || call == SPLICE) {
    fd = static_cast<int>(a[0]);
    other = static_cast<int>(a[2]);
  } else if (call == SENDFILE64) {
    fd = static_cast<int>(a[1]);
    other = static_cast<int>(a[0]);
  } else if (call == STATX) {
    fd = static_cast<int>(a[0]);
  }
  Decision d = decide(call, fd, other, nr);
  if (!d.chosen) return real(nr, a[0], a[1], a[2], a[3], a[4], a[5]);
  Line line(call, call != SYSCALL);
  if (call == SYSCALL) line.num("nr", nr);
  // Points at the argument that holds the byte count, so shortening it changes what is forwarded.
  // It stays null for statx and for unlisted numbers, which a short rule therefore forwards
  // unchanged.
  long* count = nullptr;
  if (call == COPY_FILE_RANGE || call == SPLICE) {
    line.num("in", a[0]).num("out", a[2]).num("count", static_cast<unsigned long>(a[4]));
    count = &a[4];
  } else if (call == SENDFILE64) {
    line.num("in", a[1]).num("out", a[0]).num("count", static_cast<unsigned long>(a[3]));
    count = &a[3];
  } else if (call == GETRANDOM) {
    line.num("count", static_cast<unsigned long>(a[1])).num("flags", a[2]);
    count = &a[1];
  } else if (call == STATX) {
    line.num("fd", fd).num("flags", a[2]).num("mask", a[3]);
  }
  return static_cast<long>(finish(line, apply(d, [&](long s) -> long long {
                                    if (s >= 0 && count != nullptr)
                                      *count =
                                          static_cast<long>(shortened(static_cast<unsigned long>(*count), s));
                                    return real(nr, a[0], a[1], a[2], a[3], a[4], a[5]);
                                  })));
}

// Replaces the rules while the program runs (the counts start again) and
// returns how many were read, or -1 when one does not parse (the old rules
// then stay). Call it only while no other thread makes any of the calls.
FAULT_EXPORT int vesk_fault_set(const char* text) {
  // The rules from VESK_FAULT must be read first; otherwise the next intercepted call would run
  // init() and replace the new rules with those.
  init();
  return parse_rules(text);
}
