// The compiler's side of the format template: turns a format string into the
// library's binary template at compile time and builds the argument records.
//
//   vesk::fmt::format_args<"x = {:>5}, y = {:?}">(x, y)   -> Arguments (see below)
//   vesk::fmt::format<"{} + {}">(a, b)                     -> alloc::string::String
//   vesk::fmt::arg<"w">(5)                                 a named argument, for {w} or {:w$}
//
// Format strings follow the usual grammar:
//   {[argument][:[[fill]align][sign][#][0][width][.precision][type]]}
//   argument  := integer | identifier      width := count      precision := count | *
//   count     := integer | integer$ | identifier$
//   type      := '' | ? | x? | X? | x | X | o | b | e | E | p
// with {{ and }} for literal braces. A placeholder without an argument takes
// the next one in order; explicit indices and names do not move that counter,
// and '.*' takes two: first the precision, then the value. Numbers are at most
// 65535. Width and precision arguments are integers (not bool, not
// characters); a count above 65535 panics where the records are built. Every
// argument must be used. A malformed string, an index or name that does not
// exist, or a type that does not implement the placeholder's trait is a
// compile error whose diagnostic says which (a static assertion).
//
// format_args returns a value that converts to core::fmt::Arguments and owns
// the argument records; like the records of compiled code it lives until the
// end of the full expression, so pass it straight to the function that takes
// the Arguments.
#pragma once

#include <type_traits>

#include "alloc/src/fmt/format.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/num.h"
#include "core/src/fmt/traits.h"
#include "core/src/panicking/panicking.h"

namespace vesk::fmt {

template <usize N>
struct FixedString {
  char data[N] = {};
  constexpr FixedString() = default;
  consteval FixedString(const char (&text)[N]) {
    for (usize i = 0; i < N; ++i) data[i] = text[i];
  }
  static constexpr usize size = N - 1;
  constexpr bool equals(const char* other, usize len) const {
    if (len != size) return false;
    for (usize i = 0; i < len; ++i)
      if (data[i] != other[i]) return false;
    return true;
  }
};

// The texts one after the other, as one string.
template <FixedString... Parts>
consteval auto concat() {
  FixedString<(Parts.size + ... + 0) + 1> out;
  usize n = 0;
  ((([&] {
     for (usize i = 0; i < Parts.size; ++i) out.data[n++] = Parts.data[i];
   })()),
   ...);
  out.data[n] = '\0';
  return out;
}

template <FixedString Name, class T>
struct NamedArg {
  const T& value;
};

// A named argument: referenced as {name} or as a count {:name$}.
template <FixedString Name, class T>
constexpr NamedArg<Name, T> arg(const T& value) {
  return NamedArg<Name, T>{value};
}

namespace detail {

// What is wrong with a format string, found while compiling it.
enum class Problem : u8 {
  None,
  UnmatchedClose,
  Unterminated,
  ExpectedColonOrClose,
  BadSpec,
  NumberTooLarge,
  MissingPrecision,
  UnknownName,
  IndexOutOfRange,
  TooFewArguments,
  InvalidUtf8,
  WidthNotInteger,
  PrecisionNotInteger,
  UnusedArgument,
};

// The first problem of a format string: where it was found (a byte offset in
// the format string) and, for argument problems, which argument.
struct Diagnostic {
  Problem problem = Problem::None;
  usize offset = 0;
  usize argument = 0;
};

// Makes a problem a compile error that says what is wrong; the template
// arguments in the diagnostic's instantiation note give its place.
template <Problem P, usize ByteOffset, usize Argument>
constexpr bool report() {
  static_assert(P != Problem::UnmatchedClose,
                "invalid format string: unmatched '}' (write '}}' for a literal brace)");
  static_assert(P != Problem::Unterminated,
                "invalid format string: the string ends inside a placeholder; expected '}' (write '{{' for a "
                "literal brace)");
  static_assert(P != Problem::ExpectedColonOrClose,
                "invalid format string: expected ':' or '}' after the argument of a placeholder");
  static_assert(
      P != Problem::BadSpec,
      "invalid format string: unknown format type or misplaced character in a format specification; "
      "expected '}'");
  static_assert(P != Problem::NumberTooLarge,
                "invalid format string: a number in a placeholder is larger than 65535");
  static_assert(P != Problem::MissingPrecision, "invalid format string: expected a precision after '.'");
  static_assert(P != Problem::UnknownName, "invalid format string: there is no argument with this name");
  static_assert(P != Problem::IndexOutOfRange, "invalid format string: argument index out of range");
  static_assert(P != Problem::TooFewArguments,
                "invalid format string: not enough arguments for the placeholders");
  static_assert(P != Problem::InvalidUtf8, "invalid format string: not valid UTF-8");
  static_assert(P != Problem::WidthNotInteger, "invalid format string: a width argument must be an integer");
  static_assert(P != Problem::PrecisionNotInteger,
                "invalid format string: a precision argument must be an integer");
  static_assert(P != Problem::UnusedArgument, "invalid format string: an argument is never used");
  return true;
}

enum class TraitId : u8 { Display, Debug, LowerHex, UpperHex, Octal, Binary, LowerExp, UpperExp, Pointer };

enum class CountKind : u8 { None, Immediate, Argument };
struct Count {
  CountKind kind = CountKind::None;
  u32 value = 0;  // the immediate value, or the argument's index
};

struct Placeholder {
  u32 arg = 0;
  TraitId trait = TraitId::Display;
  u32 flags = core::fmt::flags::DEFAULT;
  Count width;
  Count precision;
  usize at = 0;  // offset of its '{' in the format string
};

struct Piece {
  bool literal = false;
  usize begin = 0;  // literal: offset in the unescaped text
  usize len = 0;
  Placeholder ph;
};

// What is known about each argument at compile time. Being named is a flag of
// its own: under the null sanitizer, comparing the address of a name with null
// is not a constant expression.
struct ArgInfo {
  bool named = false;
  const char* name = "";
  usize name_len = 0;
  bool integral = false;
};

// N bytes of format string, at most P pieces.
template <usize N, usize P>
struct Parsed {
  char text[N + 1] = {};  // literal text with escapes resolved
  usize text_len = 0;
  Piece pieces[P] = {};
  usize n_pieces = 0;
  bool has_placeholder = false;
  Diagnostic diagnostic;
};

// An upper bound on the pieces of a format string: every '{' may open a
// placeholder followed by a literal run, plus the leading run.
constexpr usize piece_bound(const char* s, usize len) {
  usize braces = 0;
  for (usize i = 0; i < len; ++i) braces += s[i] == '{';
  return 2 * braces + 1;
}

// Whether a value of T can be a run-time width or precision: an integer, not a
// truth value and not a character.
template <class T>
inline constexpr bool is_count_type =
    ::std::is_integral_v<T> && !::std::is_same_v<T, bool> && !::std::is_same_v<T, char> &&
    !::std::is_same_v<T, wchar_t> && !::std::is_same_v<T, char8_t> && !::std::is_same_v<T, char16_t> &&
    !::std::is_same_v<T, char32_t>;

template <class A>
struct ArgTraits {
  using Value = A;
  static constexpr ArgInfo info() { return {false, "", 0, is_count_type<A>}; }
  static const Value& value(const A& a) { return a; }
};
template <FixedString Name, class T>
struct ArgTraits<NamedArg<Name, T>> {
  using Value = T;
  static constexpr ArgInfo info() { return {true, Name.data, Name.size, is_count_type<T>}; }
  static const Value& value(const NamedArg<Name, T>& a) { return a.value; }
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool is_ident_char(char c) { return is_ident_start(c) || is_digit(c); }

// Length of the UTF-8 sequence at s[i], checked; 0 when malformed.
constexpr usize utf8_len_at(const char* s, usize len, usize i, u32* scalar) {
  u8 b0 = static_cast<u8>(s[i]);
  if (b0 < 0x80) {
    *scalar = b0;
    return 1;
  }
  usize n = b0 < 0xC2 ? 0 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : b0 < 0xF5 ? 4 : 0;
  if (n == 0 || i + n > len) return 0;
  u32 cp = n == 2 ? (b0 & 0x1Fu) : n == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
  for (usize k = 1; k < n; ++k) {
    u8 b = static_cast<u8>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  u32 min = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *scalar = cp;
  return n;
}

// Parses a format string. The first problem is recorded and ends the parse:
// every loop stops at the end of the text, where `fail` moves the cursor.
template <usize N, usize P>
struct Parser {
  const char* s;
  usize len;
  const ArgInfo* args;
  usize n_args;
  usize next_implicit = 0;
  usize pos = 0;
  Diagnostic diagnostic;

  constexpr char peek(usize ahead = 0) const { return pos + ahead < len ? s[pos + ahead] : '\0'; }
  constexpr bool at_end() const { return pos >= len; }
  constexpr bool failed() const { return diagnostic.problem != Problem::None; }

  constexpr void fail(Problem problem, usize offset, usize argument = 0) {
    if (failed()) return;
    diagnostic = Diagnostic{problem, offset, argument};
    pos = len;
  }

  constexpr u32 parse_integer() {
    usize begin = pos;
    u32 v = 0;
    while (is_digit(peek())) {
      v = v * 10 + static_cast<u32>(s[pos++] - '0');
      if (v > 65535) {
        fail(Problem::NumberTooLarge, begin);
        return 0;
      }
    }
    return v;
  }

  constexpr u32 lookup_name(usize begin, usize n) {
    for (usize i = 0; i < n_args; ++i) {
      if (!args[i].named || args[i].name_len != n) continue;
      bool same = true;
      for (usize k = 0; k < n; ++k) same = same && args[i].name[k] == s[begin + k];
      if (same) return static_cast<u32>(i);
    }
    fail(Problem::UnknownName, begin);
    return 0;
  }

  constexpr u32 check_index(u32 index, usize offset) {
    if (index >= n_args) {
      fail(Problem::IndexOutOfRange, offset, index);
      return 0;
    }
    return index;
  }

  constexpr u32 take_implicit(usize offset) {
    usize index = next_implicit++;
    if (index >= n_args) {
      fail(Problem::TooFewArguments, offset, index);
      return 0;
    }
    return static_cast<u32>(index);
  }

  // count := integer | integer$ | identifier$ ; kind None when absent.
  constexpr Count parse_count() {
    Count c;
    usize begin = pos;
    if (is_digit(peek())) {
      u32 v = parse_integer();
      if (peek() == '$') {
        ++pos;
        c.kind = CountKind::Argument;
        c.value = check_index(v, begin);
      } else {
        c.kind = CountKind::Immediate;
        c.value = v;
      }
    } else if (is_ident_start(peek())) {
      while (is_ident_char(peek())) ++pos;
      if (peek() != '$') {
        pos = begin;  // not a count; the type letters come next
        return c;
      }
      usize n = pos - begin;
      ++pos;
      c.kind = CountKind::Argument;
      c.value = lookup_name(begin, n);
    }
    return c;
  }

  // The placeholder after its '{': [argument][:spec]}.
  constexpr Placeholder parse_placeholder(usize open) {
    Placeholder ph;
    ph.at = open;
    bool explicit_arg = false;
    if (is_digit(peek())) {
      usize begin = pos;
      ph.arg = check_index(parse_integer(), begin);
      explicit_arg = true;
    } else if (is_ident_start(peek())) {
      usize begin = pos;
      while (is_ident_char(peek())) ++pos;
      ph.arg = lookup_name(begin, pos - begin);
      explicit_arg = true;
    }
    if (peek() == ':') {
      ++pos;
      u32 flags = core::fmt::flags::DEFAULT;
      // [[fill]align]; the fill is any character, also '{' or '}'.
      auto align_of = [](char c) -> int { return c == '<' ? 0 : c == '>' ? 1 : c == '^' ? 2 : -1; };
      u32 fill = 0;
      usize fill_len = 0;
      if (!at_end()) {
        fill_len = utf8_len_at(s, len, pos, &fill);
        if (fill_len == 0) fail(Problem::InvalidUtf8, pos);
      }
      if (fill_len > 0 && align_of(peek(fill_len)) >= 0) {
        flags = (flags & ~core::fmt::flags::FILL_MASK) | fill;
        pos += fill_len;
        flags = (flags & ~core::fmt::flags::ALIGN_MASK) |
                (static_cast<u32>(align_of(s[pos++])) << core::fmt::flags::ALIGN_SHIFT);
      } else if (align_of(peek()) >= 0) {
        flags = (flags & ~core::fmt::flags::ALIGN_MASK) |
                (static_cast<u32>(align_of(s[pos++])) << core::fmt::flags::ALIGN_SHIFT);
      }
      if (peek() == '+') {
        flags |= core::fmt::flags::SIGN_PLUS;
        ++pos;
      } else if (peek() == '-') {
        flags |= core::fmt::flags::SIGN_MINUS;
        ++pos;
      }
      if (peek() == '#') {
        flags |= core::fmt::flags::ALTERNATE;
        ++pos;
      }
      // A '0' is the zero flag unless it is the argument index of a width: 0$.
      if (peek() == '0' && peek(1) != '$') {
        flags |= core::fmt::flags::SIGN_AWARE_ZERO_PAD;
        ++pos;
      }
      ph.width = parse_count();
      if (peek() == '.') {
        usize dot = pos++;
        if (peek() == '*') {
          // The precision is the next implicit argument, taken before the value's.
          ++pos;
          ph.precision.kind = CountKind::Argument;
          ph.precision.value = take_implicit(dot);
        } else {
          ph.precision = parse_count();
          if (ph.precision.kind == CountKind::None) fail(Problem::MissingPrecision, dot);
        }
      }
      if (peek() == '?') {
        ph.trait = TraitId::Debug;
        ++pos;
      } else if ((peek() == 'x' || peek() == 'X') && peek(1) == '?') {
        ph.trait = TraitId::Debug;
        flags |= peek() == 'x' ? core::fmt::flags::DEBUG_LOWER_HEX : core::fmt::flags::DEBUG_UPPER_HEX;
        pos += 2;
      } else if (peek() == 'x') {
        ph.trait = TraitId::LowerHex;
        ++pos;
      } else if (peek() == 'X') {
        ph.trait = TraitId::UpperHex;
        ++pos;
      } else if (peek() == 'o') {
        ph.trait = TraitId::Octal;
        ++pos;
      } else if (peek() == 'b') {
        ph.trait = TraitId::Binary;
        ++pos;
      } else if (peek() == 'e') {
        ph.trait = TraitId::LowerExp;
        ++pos;
      } else if (peek() == 'E') {
        ph.trait = TraitId::UpperExp;
        ++pos;
      } else if (peek() == 'p') {
        ph.trait = TraitId::Pointer;
        ++pos;
      }
      if (ph.width.kind != CountKind::None) flags |= core::fmt::flags::WIDTH;
      if (ph.precision.kind != CountKind::None) flags |= core::fmt::flags::PRECISION;
      ph.flags = flags;
      if (peek() != '}') fail(at_end() ? Problem::Unterminated : Problem::BadSpec, at_end() ? open : pos);
    } else if (peek() != '}') {
      fail(at_end() ? Problem::Unterminated : Problem::ExpectedColonOrClose, at_end() ? open : pos);
    }
    ++pos;
    if (!explicit_arg) ph.arg = take_implicit(open);
    return ph;
  }

  // Appends a literal byte to the current literal run, opening one if needed.
  constexpr void push_literal(Parsed<N, P>& out, char c, bool& in_literal) {
    if (!in_literal) {
      Piece& p = out.pieces[out.n_pieces++];
      p.literal = true;
      p.begin = out.text_len;
      p.len = 0;
      in_literal = true;
    }
    out.text[out.text_len++] = c;
    out.pieces[out.n_pieces - 1].len += 1;
  }

  constexpr Parsed<N, P> run() {
    Parsed<N, P> out;
    bool in_literal = false;
    while (!at_end()) {
      char c = s[pos];
      if ((c == '{' || c == '}') && peek(1) == c) {
        push_literal(out, c, in_literal);
        pos += 2;
      } else if (c == '{') {
        usize open = pos++;
        Placeholder ph = parse_placeholder(open);
        if (failed()) break;
        Piece& p = out.pieces[out.n_pieces++];
        p.literal = false;
        p.ph = ph;
        out.has_placeholder = true;
        in_literal = false;
      } else if (c == '}') {
        fail(Problem::UnmatchedClose, pos);
      } else {
        // The run of text up to the next brace, checked and copied in one go.
        usize begin = pos;
        while (pos < len && s[pos] != '{' && s[pos] != '}') {
          if (static_cast<u8>(s[pos]) < 0x80) {
            ++pos;
            continue;
          }
          u32 scalar = 0;
          usize n = utf8_len_at(s, len, pos, &scalar);
          if (n == 0) break;
          pos += n;
        }
        if (pos == begin) {
          fail(Problem::InvalidUtf8, pos);
          break;
        }
        push_literal(out, s[begin], in_literal);
        for (usize k = begin + 1; k < pos; ++k) out.text[out.text_len++] = s[k];
        out.pieces[out.n_pieces - 1].len += pos - begin - 1;
      }
    }
    out.diagnostic = diagnostic;
    return out;
  }
};

// One argument record: a value of an argument with a trait, or a count.
struct RecordDesc {
  u32 arg = 0;
  bool count = false;
  TraitId trait = TraitId::Display;
};

template <usize P>
struct Plan {
  RecordDesc records[3 * P] = {};
  usize n_records = 0;
  // Per placeholder piece: the record indices of its value, width and precision.
  u32 value_record[P] = {};
  u32 width_record[P] = {};
  u32 precision_record[P] = {};
  Diagnostic diagnostic;
};

template <usize P>
constexpr u32 find_or_add(Plan<P>& plan, RecordDesc d) {
  for (usize i = 0; i < plan.n_records; ++i) {
    const RecordDesc& r = plan.records[i];
    if (r.arg == d.arg && r.count == d.count && (d.count || r.trait == d.trait)) return static_cast<u32>(i);
  }
  plan.records[plan.n_records] = d;
  return static_cast<u32>(plan.n_records++);
}

// Records in order of first use: a placeholder's value, then its width count,
// then its precision count. A value used with two traits gets two records, an
// argument used as a value and as a count one of each.
template <usize N, usize P, usize NA>
constexpr Plan<P> make_plan(const Parsed<N, P>& parsed, const ArgInfo (&args)[NA]) {
  constexpr usize n_args = NA - 1;
  Plan<P> plan;
  if (parsed.diagnostic.problem != Problem::None) return plan;
  bool used[NA] = {};
  for (usize i = 0; i < parsed.n_pieces; ++i) {
    const Piece& p = parsed.pieces[i];
    if (p.literal) continue;
    plan.value_record[i] = find_or_add(plan, RecordDesc{p.ph.arg, false, p.ph.trait});
    used[p.ph.arg] = true;
    if (p.ph.width.kind == CountKind::Argument) {
      if (!args[p.ph.width.value].integral) {
        plan.diagnostic = Diagnostic{Problem::WidthNotInteger, p.ph.at, p.ph.width.value};
        return plan;
      }
      plan.width_record[i] = find_or_add(plan, RecordDesc{p.ph.width.value, true, TraitId::Display});
      used[p.ph.width.value] = true;
    }
    if (p.ph.precision.kind == CountKind::Argument) {
      if (!args[p.ph.precision.value].integral) {
        plan.diagnostic = Diagnostic{Problem::PrecisionNotInteger, p.ph.at, p.ph.precision.value};
        return plan;
      }
      plan.precision_record[i] = find_or_add(plan, RecordDesc{p.ph.precision.value, true, TraitId::Display});
      used[p.ph.precision.value] = true;
    }
  }
  for (usize a = 0; a < n_args; ++a) {
    if (!used[a]) {
      plan.diagnostic = Diagnostic{Problem::UnusedArgument, 0, a};
      return plan;
    }
  }
  return plan;
}

template <class T, usize N>
struct Array {
  T data[N == 0 ? 1 : N] = {};
  static constexpr usize size = N;
};

constexpr usize MAX_LITERAL_PIECE = 65535;

// The largest prefix of text[begin, begin + len) of at most `max` bytes that
// ends on a character boundary.
constexpr usize piece_len(const char* text, usize begin, usize len, usize max) {
  if (len <= max) return len;
  usize n = max;
  while (n > 0 && (static_cast<u8>(text[begin + n]) & 0xC0) == 0x80) --n;
  return n;
}

// Emits the template into `out` (or only measures it when out is null).
template <usize N, usize P>
constexpr usize emit(const Parsed<N, P>& parsed, const Plan<P>& plan, u8* out) {
  usize n = 0;
  auto put = [&](u32 byte) {
    if (out != nullptr) out[n] = static_cast<u8>(byte);
    ++n;
  };
  auto put16 = [&](u32 v) {
    put(v & 0xFF);
    put((v >> 8) & 0xFF);
  };
  u32 counter = 0;
  for (usize i = 0; i < parsed.n_pieces; ++i) {
    const Piece& p = parsed.pieces[i];
    if (p.literal) {
      usize begin = p.begin;
      usize left = p.len;
      while (left > 0) {
        usize chunk = piece_len(parsed.text, begin, left, MAX_LITERAL_PIECE);
        if (chunk < 128) {
          put(static_cast<u32>(chunk));
        } else {
          put(0x80);
          put16(static_cast<u32>(chunk));
        }
        if (out != nullptr)
          for (usize k = 0; k < chunk; ++k) out[n + k] = static_cast<u8>(parsed.text[begin + k]);
        n += chunk;
        begin += chunk;
        left -= chunk;
      }
      continue;
    }
    const Placeholder& ph = p.ph;
    u32 index = plan.value_record[i];
    u32 tag = 0xC0;
    if (ph.flags != core::fmt::flags::DEFAULT) tag |= 0x01;
    if (ph.width.kind != CountKind::None) tag |= 0x02;
    if (ph.precision.kind != CountKind::None) tag |= 0x04;
    if (index != counter) tag |= 0x08;
    if (ph.width.kind == CountKind::Argument) tag |= 0x10;
    if (ph.precision.kind == CountKind::Argument) tag |= 0x20;
    put(tag);
    if (tag & 0x01) {
      put(ph.flags & 0xFF);
      put((ph.flags >> 8) & 0xFF);
      put((ph.flags >> 16) & 0xFF);
      put((ph.flags >> 24) & 0xFF);
    }
    if (tag & 0x02) put16(ph.width.kind == CountKind::Argument ? plan.width_record[i] : ph.width.value);
    if (tag & 0x04)
      put16(ph.precision.kind == CountKind::Argument ? plan.precision_record[i] : ph.precision.value);
    if (tag & 0x08) put16(index);
    counter = index + 1;
  }
  put(0x00);
  return n;
}

template <FixedString S, class... A>
struct Compiled {
  static constexpr ArgInfo arg_info[sizeof...(A) + 1] = {ArgTraits<A>::info()..., ArgInfo{}};
  static constexpr usize n_args = sizeof...(A);
  static constexpr usize max_pieces = piece_bound(S.data, S.size);
  static constexpr Parsed<S.size, max_pieces> parsed =
      Parser<S.size, max_pieces>{S.data, S.size, arg_info, n_args}.run();
  static constexpr Plan<max_pieces> plan = make_plan(parsed, arg_info);
  static constexpr Diagnostic diagnostic =
      parsed.diagnostic.problem != Problem::None ? parsed.diagnostic : plan.diagnostic;
  static_assert(report<diagnostic.problem, diagnostic.offset, diagnostic.argument>());
  static constexpr bool valid = diagnostic.problem == Problem::None;

  // A string in error takes the static form, so that no further diagnostics follow.
  static constexpr bool is_static = !valid || !parsed.has_placeholder;
  static constexpr usize template_size = valid ? emit(parsed, plan, nullptr) : 1;

  static constexpr Array<u8, template_size> make_template() {
    Array<u8, template_size> a;
    if constexpr (valid) emit(parsed, plan, a.data);
    return a;
  }
  static constexpr Array<char, parsed.text_len + 1> make_text() {
    Array<char, parsed.text_len + 1> a;
    for (usize i = 0; i < parsed.text_len; ++i) a.data[i] = parsed.text[i];
    return a;
  }
  static constexpr Array<u8, template_size> bytes = make_template();
  static constexpr Array<char, parsed.text_len + 1> text = make_text();
};

template <TraitId Id, class T>
struct TraitOf;
template <class T>
struct TraitOf<TraitId::Display, T> {
  using type = core::fmt::Display<T>;
};
template <class T>
struct TraitOf<TraitId::Debug, T> {
  using type = core::fmt::Debug<T>;
};
template <class T>
struct TraitOf<TraitId::LowerHex, T> {
  using type = core::fmt::LowerHex<T>;
};
template <class T>
struct TraitOf<TraitId::UpperHex, T> {
  using type = core::fmt::UpperHex<T>;
};
template <class T>
struct TraitOf<TraitId::Octal, T> {
  using type = core::fmt::Octal<T>;
};
template <class T>
struct TraitOf<TraitId::Binary, T> {
  using type = core::fmt::Binary<T>;
};
template <class T>
struct TraitOf<TraitId::LowerExp, T> {
  using type = core::fmt::LowerExp<T>;
};
template <class T>
struct TraitOf<TraitId::UpperExp, T> {
  using type = core::fmt::UpperExp<T>;
};
template <class T>
struct TraitOf<TraitId::Pointer, T> {
  using type = core::fmt::Pointer<T>;
};

// How a C++ argument type is formatted: string literals as text, everything
// else as itself.
template <class T>
struct Formatted {
  using type = T;
};
template <usize N>
struct Formatted<char[N]> {
  using type = Str;
};

template <class T, class Trait>
concept HasFmt = requires(const T& v, core::fmt::Formatter& f) {
  requires ::std::is_same_v<decltype(Trait::fmt(v, f)), core::fmt::Result>;
};

template <TraitId Id, class T>
core::fmt::Result thunk(const void* value, core::fmt::Formatter* f) {
  if constexpr (::std::is_array_v<T>) {
    constexpr usize n = ::std::extent_v<T>;
    Str text(static_cast<const char*>(value), n - 1);
    return TraitOf<Id, Str>::type::fmt(text, *f);
  } else {
    return TraitOf<Id, T>::type::fmt(*static_cast<const T*>(value), *f);
  }
}

// Makes a missing trait a compile error that names the trait and the
// placeholder that asks for it; T is in the instantiation note.
template <TraitId Id, class T>
constexpr bool report_missing_trait() {
  static_assert(Id != TraitId::Display,
                "the argument's type does not implement Display, which '{}' asks for");
  static_assert(Id != TraitId::Debug, "the argument's type does not implement Debug, which '{:?}' asks for");
  static_assert(Id != TraitId::LowerHex,
                "the argument's type does not implement LowerHex, which '{:x}' asks for");
  static_assert(Id != TraitId::UpperHex,
                "the argument's type does not implement UpperHex, which '{:X}' asks for");
  static_assert(Id != TraitId::Octal, "the argument's type does not implement Octal, which '{:o}' asks for");
  static_assert(Id != TraitId::Binary,
                "the argument's type does not implement Binary, which '{:b}' asks for");
  static_assert(Id != TraitId::LowerExp,
                "the argument's type does not implement LowerExp, which '{:e}' asks for");
  static_assert(Id != TraitId::UpperExp,
                "the argument's type does not implement UpperExp, which '{:E}' asks for");
  static_assert(Id != TraitId::Pointer,
                "the argument's type does not implement Pointer, which '{:p}' asks for");
  return true;
}

// Counts travel in 16 bits; compiled code checks them where it builds the record.
[[noreturn]] inline void count_out_of_range(
    const core::panic::Location& location = core::panic::Location::caller()) {
  core::panicking::panic("Formatting argument out of range", location);
}

template <class T>
u16 to_count(const T& v) {
  if constexpr (::std::is_signed_v<T>) {
    if (v < 0 || static_cast<long long>(v) > 65535) count_out_of_range();
  } else {
    if (static_cast<unsigned long long>(v) > 65535) count_out_of_range();
  }
  return static_cast<u16>(v);
}

template <usize I, class First, class... Rest>
struct TypeAt {
  using type = typename TypeAt<I - 1, Rest...>::type;
};
template <class First, class... Rest>
struct TypeAt<0, First, Rest...> {
  using type = First;
};

template <usize... I>
struct IndexSeq {};
template <usize N, usize... I>
struct MakeIndexSeq : MakeIndexSeq<N - 1, N - 1, I...> {};
template <usize... I>
struct MakeIndexSeq<0, I...> {
  using type = IndexSeq<I...>;
};

template <RecordDesc D, class... A>
core::fmt::rt::Argument make_record(const void* const* values) {
  using Arg = typename TypeAt<D.arg, A...>::type;
  using V = typename ArgTraits<Arg>::Value;
  const V& v = ArgTraits<Arg>::value(*static_cast<const Arg*>(values[D.arg]));
  using F = typename Formatted<V>::type;
  if constexpr (D.count) {
    return core::fmt::rt::Argument::from_count(to_count(v));
  } else if constexpr (!HasFmt<F, typename TraitOf<D.trait, F>::type>) {
    static_assert(report_missing_trait<D.trait, V>());
    return core::fmt::rt::Argument::from_count(0);
  } else {
    return core::fmt::rt::Argument::new_value(static_cast<const void*>(&v), &thunk<D.trait, V>);
  }
}

template <usize M>
struct ArgsHolder {
  const u8* tmpl;
  core::fmt::rt::Argument records[M];
  operator core::fmt::Arguments() const& { return core::fmt::Arguments::new_template(tmpl, records); }
  core::fmt::Arguments get() const& { return *this; }
};

}  // namespace detail

// The Arguments of a format string with these arguments. See the top of this
// file for how long the result may be used.
template <FixedString S, class... A>
auto format_args(const A&... args) {
  using C = detail::Compiled<S, A...>;
  if constexpr (C::is_static) {
    return core::fmt::Arguments::new_const(Str(C::text.data, C::parsed.text_len));
  } else {
    const void* values[] = {static_cast<const void*>(&args)...};
    return [&]<usize... I>(detail::IndexSeq<I...>) {
      return detail::ArgsHolder<sizeof...(I)>{C::bytes.data,
                                              {detail::make_record<C::plan.records[I], A...>(values)...}};
    }
    (typename detail::MakeIndexSeq<C::plan.n_records>::type{});
  }
}

// Formats into a new String.
template <FixedString S, class... A>
alloc::string::String format(const A&... args) {
  return alloc::fmt::format(format_args<S>(args...));
}

// The template bytes of a format string, for inspection.
template <FixedString S, class... A>
constexpr const auto& template_bytes() {
  return detail::Compiled<S, A...>::bytes;
}

}  // namespace vesk::fmt
