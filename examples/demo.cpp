// The demonstration program: enters the runtime as a compiled Vesk program
// does, formats a few values into Strings through compiled templates, writes
// them to standard output and returns its exit code.
#include <unistd.h>

#include "alloc/src/str/case.h"
#include "core/src/time/duration.h"
#include "vesk/fmt.h"
#include "vesk/rt.h"

namespace {

using vesk::Str;

// A user type with a Debug form through the builders.
struct Point {
  int x;
  int y;
};

}  // namespace

template <>
struct vesk::core::fmt::Debug<Point> {
  static Result fmt(const Point& p, Formatter& f) {
    return f.debug_struct("Point").field("x", p.x).field("y", p.y).finish();
  }
};

namespace {

void put(const vesk::alloc::string::String& s) {
  const vesk::u8* p = s.bytes();
  vesk::usize left = s.len();
  while (left > 0) {
    ssize_t n = ::write(1, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<vesk::usize>(n);
  }
}

int demo() {
  put(vesk::fmt::format<"Vesk runtime demonstration\n">());
  put(vesk::fmt::format<"{:-^40}\n">(Str(" formatting ")));
  put(vesk::fmt::format<"|{:<10}|{:^10}|{:>10}|\n">(Str("left"), Str("center"), Str("right")));
  put(vesk::fmt::format<"|{:*<10}|{:.3}|{:é>6}|\n">(true, Str("truncated"), U'ß'));
  put(vesk::fmt::format<"{} + {} = {}\n">(40, 2, 40 + 2));
  put(vesk::fmt::format<"{:+} {:05} {:>8} {:<8}|\n">(7, -42, 123456789012LL, -1));
  put(vesk::fmt::format<"{0} and {0} again, then {1}\n">(Str("first"), Str("second")));
  put(vesk::fmt::format<"width from an argument: [{:>w$}]\n">(Str("x"), vesk::fmt::arg<"w">(6)));
  put(vesk::fmt::format<"{{braces}} stay literal\n">());
  put(vesk::fmt::format<"{:-^40}\n">(Str(" integers ")));
  put(vesk::fmt::format<"{:#x} {:#o} {:#b} {:#010X}\n">(255, 8, 5, 48879u));
  put(vesk::fmt::format<"{:x?} {:?} {:x}\n">(255, -17, static_cast<signed char>(-1)));
  put(vesk::fmt::format<"{:e} {:.2e} {:+.0E}\n">(1234567, 125ULL, 99));
  put(vesk::fmt::format<"{}\n{}\n">(vesk::u128::max(), vesk::i128::min()));
  int local = 0;
  put(vesk::fmt::format<"an address: {:#p}\n">(&local));
  put(vesk::fmt::format<"{:-^40}\n">(Str(" text and debug views ")));
  put(vesk::fmt::format<"{:?} {:?} {:?}\n">(Str("tab\there \"quoted\" e\u0301"), U'\'', U'\u200b'));
  put(vesk::fmt::format<"{} / {}\n">(
      vesk::alloc::str::to_lowercase("\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3"),
      vesk::alloc::str::to_uppercase("stra\u00dfe")));
  Point points[2] = {{1, 2}, {-3, 4}};
  put(vesk::fmt::format<"{:?}\n{:#?}\n">(points[0], points));
  put(vesk::fmt::format<"{:?} {:.2?} {:?}\n">(vesk::core::time::Duration::from_micros(1500),
                                              vesk::core::time::Duration::new_(2, 345678901),
                                              vesk::core::time::Duration::from_nanos(999)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return vesk::rt::start([] { return demo(); }, argc, argv);
}
