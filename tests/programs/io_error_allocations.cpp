// Counts what building, formatting and dropping I/O errors allocates and
// frees, through replaced allocation entry points: one line per case with the
// sizes allocated and the sizes freed, in order.
//
// With the argument "refuse-record" it instead refuses the 12-byte record of
// a custom error: the allocation-error hook then reports whether the object
// had been dropped (and freed) before it ran, and the process aborts.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "alloc/src/alloc/alloc.h"
#include "std/src/alloc/alloc.h"
#include "std/src/io/error/error.h"
#include "std/src/io/error/predefined.h"
#include "std/src/io/result.h"
#include "vesk/fmt/sink.h"
#include "vesk/rt.h"

namespace {

using vesk::u8;
using vesk::usize;
using vesk::core::io::error::ErrorKind;
using vesk::std::io::error::Error;

constexpr int kMax = 8;

struct Counts {
  int allocs;
  usize alloc_sizes[kMax];
  int frees;
  usize free_sizes[kMax];
};

constinit bool recording = false;
constinit usize refused_size = 0;
constinit Counts counts{};

}  // namespace

namespace __veskc {
u8* __vesk_alloc(usize size, usize align) {
  if (size == refused_size) return nullptr;
  if (recording && counts.allocs < kMax) counts.alloc_sizes[counts.allocs++] = size;
  return __rdl_alloc(size, align);
}
void __vesk_dealloc(u8* ptr, usize size, usize align) {
  if (recording && counts.frees < kMax) counts.free_sizes[counts.frees++] = size;
  __rdl_dealloc(ptr, size, align);
}
}  // namespace __veskc

namespace {

// An error object of four bytes with a destructor.
struct Flag {
  bool* dropped;
  Flag(bool* d) : dropped(d) {}
  Flag(Flag&& other) : dropped(other.dropped) { other.dropped = nullptr; }
  ~Flag() {
    if (dropped != nullptr) *dropped = true;
  }
};

// The same object type, behind a table that says size 0.
struct Nothing {};

}  // namespace

namespace vesk::core::fmt {
template <>
struct Display<Flag> {
  static Result fmt(const Flag&, Formatter& f) { return f.write_str("flag"); }
};
template <>
struct Debug<Flag> {
  static Result fmt(const Flag&, Formatter& f) { return f.write_str("Flag"); }
};
template <>
struct Display<Nothing> {
  static Result fmt(const Nothing&, Formatter& f) { return f.write_str("nothing"); }
};
template <>
struct Debug<Nothing> {
  static Result fmt(const Nothing&, Formatter& f) { return f.write_str("Nothing"); }
};
}  // namespace vesk::core::fmt

namespace {

constexpr vesk::core::error::ErrorVTable kZeroSized = [] {
  vesk::core::error::ErrorVTable table = vesk::core::error::error_vtable<Nothing>;
  table.header.size = 0;
  return table;
}();

// A sink into a fixed buffer: formatting into it allocates nothing.
struct Buffer {
  char text[256];
  usize len = 0;
  vesk::core::fmt::Result write_str(vesk::Str s) {
    if (len + s.len() > sizeof text) return vesk::core::fmt::Result::Err;
    memcpy(text + len, s.data(), s.len());
    len += s.len();
    return vesk::core::fmt::Result::Ok;
  }
};

void print_sizes(const char* label, const usize* sizes, int n) {
  printf(" %s=[", label);
  for (int i = 0; i < n; ++i) printf(i == 0 ? "%u" : ",%u", static_cast<unsigned>(sizes[i]));
  printf("]");
}

// Runs `f` with counting on, the drop of its result included.
template <class F>
void measure(const char* name, F f) {
  counts = Counts{};
  recording = true;
  { [[maybe_unused]] auto result = f(); }
  recording = false;
  Counts seen = counts;
  printf("%s:", name);
  print_sizes("allocs", seen.alloc_sizes, seen.allocs);
  print_sizes("frees", seen.free_sizes, seen.frees);
  printf("\n");
}

vesk::std::io::Result<int> read_exact_failed() {
  return vesk::Err(Error(vesk::std::io::error::READ_EXACT_EOF));
}

void report_hook(vesk::core::alloc::Layout layout);
constinit bool flag_dropped = false;

void report_hook(vesk::core::alloc::Layout layout) {
  char line[128];
  int n = snprintf(line, sizeof line,
                   "hook: %u bytes; object dropped: %s; frees:", static_cast<unsigned>(layout.size),
                   flag_dropped ? "yes" : "no");
  for (int i = 0; i < counts.frees; ++i)
    n += snprintf(line + n, sizeof line - n, " %u", static_cast<unsigned>(counts.free_sizes[i]));
  n += snprintf(line + n, sizeof line - n, "\n");
  (void)!write(1, line, static_cast<size_t>(n));
}

int refuse_record() {
  vesk::std::alloc::set_alloc_error_hook(report_hook);
  counts = Counts{};
  recording = true;
  refused_size = sizeof(vesk::std::io::error::Custom);
  Error e = Error::new_(ErrorKind::Other, Flag(&flag_dropped));
  (void)!write(1, "new_ returned\n", 14);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "refuse-record") == 0)
    return vesk::rt::start([] { return refuse_record(); }, argc, argv);
  return vesk::rt::start(
      [] {
        measure("predefined", [] { return read_exact_failed(); });
        measure("os", [] { return Error::from_os_code(2); });
        measure("kind", [] { return Error(ErrorKind::NotFound); });
        measure("text", [] { return Error::new_(ErrorKind::InvalidInput, "abc"); });
        measure("empty text", [] { return Error::new_(ErrorKind::InvalidInput, ""); });
        measure("conversion", [] {
          return Error::new_(ErrorKind::InvalidInput, vesk::core::num::error::TryFromIntError{});
        });
        bool dropped = false;
        measure("object", [&] { return Error::new_(ErrorKind::Other, Flag(&dropped)); });
        printf("object dropped: %s\n", dropped ? "yes" : "no");
        measure("zero-size object", [] {
          return Error::_new(ErrorKind::Other, vesk::alloc::boxed::BoxDynError::from_raw(
                                                   {vesk::alloc::alloc::dangling(1), &kZeroSized}));
        });
        // Into a fixed buffer, so that only the error's own work counts.
        Buffer out;
        const Error os = Error::from_os_code(2);
        measure("display os", [&] { return vesk::fmt::format_to<"{}">(out, os); });
        measure("debug os", [&] { return vesk::fmt::format_to<"{:?}">(out, os); });
        const Error record(vesk::std::io::error::FILE_NAME_NUL);
        measure("format predefined",
                [&] { return vesk::fmt::format_to<"{:>50} {:?}">(out, record, record); });
        const Error text = Error::new_(ErrorKind::Other, "abc");
        measure("format text", [&] { return vesk::fmt::format_to<"{:>50} {:?}">(out, text, text); });
        return 0;
      },
      argc, argv);
}
