// Format strings and arguments that must not compile, one case per VESK_CASE;
// case 0 holds valid uses of the same features and must compile cleanly.
#include "vesk/fmt/format_args.h"

namespace vesk_test {
// Has no formatter of its own; OnlyDisplay gets just the one for {}.
struct NoTraits {};
struct OnlyDisplay {};
template <class T>
struct Wrapper {};
}  // namespace vesk_test

namespace vesk::core::fmt {
template <>
struct Display<vesk_test::OnlyDisplay> {
  static Result fmt(const vesk_test::OnlyDisplay&, Formatter& f) { return f.write_str("display"); }
};
}  // namespace vesk::core::fmt

namespace vesk_test {

using vesk::fmt::arg;
using vesk::fmt::format_args;

void use(vesk::core::fmt::Arguments) {}

// The preprocessor keeps at most one branch, so one case's error cannot stand in for another's.
// The void casts prevent unused-variable warnings in branches that leave those locals alone.
void cases() {
  int n = 1;
  double x = 1.5;
  OnlyDisplay shown;
  NoTraits bare;
  Wrapper<NoTraits> wrapped;
  (void)x;
  (void)shown;
  (void)bare;
  (void)wrapped;
#if VESK_CASE == 0
  use(format_args<"{} {:>5} {:é^7.3} {{}} {name}">(n, "text", vesk::Str("abc"), arg<"name">(true)));
  // Named arguments take a position too: {:w$} prints n, {:.*} takes w (3) as precision and 2 as
  // value, {:.p$} prints shown, and 1$ reads w again as the width.
  use(format_args<"{:w$} {:.*} {:.p$} {0:1$}">(n, arg<"w">(3), 2, shown, arg<"p">(4u)));
  use(format_args<"{:#}">(shown));
  // The sixth placeholder takes the sixth argument, so it prints w's own value, 1.
  use(format_args<"{:<10} {:*<5} {:+#} {:5x} {:w$} {:.p$x?}">(n, n, n, n, n, arg<"w">(1), arg<"p">(2)));
  use(format_args<"static text">());
  (void)vesk::fmt::template_bytes<"{:x} {:?} {:#034b}", int, int, int>();
#elif VESK_CASE == 1
  use(format_args<"{">(n));
#elif VESK_CASE == 2
  use(format_args<"a } b">());
#elif VESK_CASE == 3
  use(format_args<"{:">(n));
#elif VESK_CASE == 4
  use(format_args<"{:q}">(n));
#elif VESK_CASE == 5
  use(format_args<"{:.}">(n));
#elif VESK_CASE == 6
  use(format_args<"{nope}">(arg<"name">(n)));
#elif VESK_CASE == 7
  use(format_args<"{1}">(n));
#elif VESK_CASE == 8
  use(format_args<"{}">(n, n));
#elif VESK_CASE == 9
  use(format_args<"{} {}">(n));
#elif VESK_CASE == 10
  // The .* form consumes two arguments, a precision and then a value, but only one is given.
  use(format_args<"{:.*}">(n));
#elif VESK_CASE == 11
  use(format_args<"{:w$}">(n, arg<"w">(true)));
#elif VESK_CASE == 12
  use(format_args<"{:.p$}">(n, arg<"p">(vesk::Str("3"))));
#elif VESK_CASE == 13
  // A char32_t is an integral type in C++, yet it must be refused as a width.
  use(format_args<"{:w$}">(n, arg<"w">(U'3')));
#elif VESK_CASE == 14
  use(format_args<"bad \xff byte {}">(n));
#elif VESK_CASE == 15
  // 0xC3 starts a two-byte UTF-8 sequence, which < cannot continue.
  use(format_args<"{:\xc3<5}">(n));
#elif VESK_CASE == 16
  // These bytes would encode U+D800, which UTF-8 forbids.
  use(format_args<"surrogate \xed\xa0\x80">());
#elif VESK_CASE == 17
  use(format_args<"overlong \xc0\x80">());
#elif VESK_CASE == 18
  use(format_args<"{0x}">(n));
#elif VESK_CASE == 19
  use(format_args<"{:70000}">(n));
#elif VESK_CASE == 20
  // The width names argument 5, while the only argument is number 0.
  use(format_args<"{:5$}">(n));
#elif VESK_CASE == 21
  use(format_args<"{:x}">(shown));
#elif VESK_CASE == 22
  use(format_args<"{}">(bare));
#elif VESK_CASE == 23
  use(format_args<"{:?}">(shown));
#elif VESK_CASE == 24
  (void)vesk::fmt::template_bytes<"{} }", int>();
#elif VESK_CASE == 25
  use(format_args<"{:d}">(n));
#elif VESK_CASE == 26
  use(format_args<"{:.2f}">(x));
#elif VESK_CASE == 27
  use(format_args<"{:s}">("text"));
#elif VESK_CASE == 28
  use(format_args<"{:>8f}">(x));
#elif VESK_CASE == 29
  use(format_args<"{:10<}">(n));
#elif VESK_CASE == 30
  use(format_args<"{:5*<}">(n));
#elif VESK_CASE == 31
  // The sign has to come before #, as in {:+#} of case 0.
  use(format_args<"{:#+}">(n));
#elif VESK_CASE == 32
  use(format_args<"{:x5}">(n));
#elif VESK_CASE == 33
  use(format_args<"{:++}">(n));
#elif VESK_CASE == 34
  use(format_args<"{:xo}">(n));
#elif VESK_CASE == 35
  // Without the $, w does not refer to the argument.
  use(format_args<"{:w}">(n, arg<"w">(5)));
#elif VESK_CASE == 36
  use(format_args<"{:.p}">(n, arg<"p">(5)));
#elif VESK_CASE == 37
  use(format_args<"{:5\xc3\xa9}">(n));
#elif VESK_CASE == 38
  use(format_args<"{p:x}">(arg<"p">(wrapped)));
#elif VESK_CASE == 39
  // The first placeholder is valid; the other two lack the trait they ask for.
  use(format_args<"{} {:?} {:x}">(shown, bare, wrapped));
#endif
}

}  // namespace vesk_test
