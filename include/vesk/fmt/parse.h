// Parsing a format string into literal runs and placeholders at compile time.
#pragma once

#include "core/src/fmt/options.h"
#include "core/src/primitive.h"
#include "vesk/fmt/args.h"
#include "vesk/fmt/diagnostic.h"
#include "vesk/fmt/trait_id.h"

namespace vesk::fmt::detail {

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
  // Where the parse is, for the diagnostic: the placeholder being read and
  // the last part of its specification read so far.
  usize open = NO_PLACEHOLDER;
  SpecPart part = SpecPart::Colon;

  constexpr Parser(const char* text, usize text_len, const ArgInfo* arg_info, usize arg_count)
      : s(text), len(text_len), args(arg_info), n_args(arg_count) {}

  constexpr char peek(usize ahead = 0) const { return pos + ahead < len ? s[pos + ahead] : '\0'; }
  constexpr bool at_end() const { return pos >= len; }
  constexpr bool failed() const { return diagnostic.problem != Problem::None; }

  constexpr void fail(Problem problem, usize offset, usize argument = 0) {
    if (failed()) return;
    diagnostic = Diagnostic{.problem = problem,
                            .offset = offset,
                            .placeholder = open,
                            .argument = argument,
                            .after = part,
                            .trait = TraitId::Display};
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
  constexpr Placeholder parse_placeholder() {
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
      part = SpecPart::Colon;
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
        part = SpecPart::Align;
      } else if (align_of(peek()) >= 0) {
        flags = (flags & ~core::fmt::flags::ALIGN_MASK) |
                (static_cast<u32>(align_of(s[pos++])) << core::fmt::flags::ALIGN_SHIFT);
        part = SpecPart::Align;
      }
      if (peek() == '+') {
        flags |= core::fmt::flags::SIGN_PLUS;
        ++pos;
        part = SpecPart::Sign;
      } else if (peek() == '-') {
        flags |= core::fmt::flags::SIGN_MINUS;
        ++pos;
        part = SpecPart::Sign;
      }
      if (peek() == '#') {
        flags |= core::fmt::flags::ALTERNATE;
        ++pos;
        part = SpecPart::Alternate;
      }
      // A '0' is the zero flag unless it is the argument index of a width: 0$.
      if (peek() == '0' && peek(1) != '$') {
        flags |= core::fmt::flags::SIGN_AWARE_ZERO_PAD;
        ++pos;
        part = SpecPart::Zero;
      }
      ph.width = parse_count();
      if (ph.width.kind != CountKind::None) part = SpecPart::Width;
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
        part = SpecPart::Precision;
      }
      usize type_at = pos;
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
      if (pos != type_at) part = SpecPart::Type;
      if (ph.width.kind != CountKind::None) flags |= core::fmt::flags::WIDTH;
      if (ph.precision.kind != CountKind::None) flags |= core::fmt::flags::PRECISION;
      ph.flags = flags;
      if (peek() != '}') fail(at_end() ? Problem::Unterminated : Problem::BadSpec, at_end() ? open : pos);
    } else if (peek() != '}') {
      fail(at_end() ? Problem::Unterminated : Problem::ExpectedColonOrClose, at_end() ? open : pos);
    }
    ++pos;
    if (!explicit_arg) ph.arg = take_implicit(open);
    open = NO_PLACEHOLDER;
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
        open = pos++;
        Placeholder ph = parse_placeholder();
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

}  // namespace vesk::fmt::detail
