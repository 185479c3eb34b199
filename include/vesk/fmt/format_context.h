// What the texts of the diagnostics are written from: the format string, the
// arguments and their types; excerpts of the format string, and rewritten
// placeholders that the parser has checked before a message proposes them.
#pragma once

#include "core/src/primitive.h"
#include "vesk/fmt/args.h"
#include "vesk/fmt/message.h"
#include "vesk/fmt/parse.h"
#include "vesk/fmt/type_name.h"

namespace vesk::fmt::detail {

struct FormatContext {
  const char* s;
  usize len;
  const ArgInfo* args;
  usize n_args;
  const TypeName* types;  // of each argument's value

  constexpr char at(usize i) const { return i < len ? s[i] : '\0'; }
};

constexpr bool is_align_char(char c) { return c == '<' || c == '^' || c == '>'; }

// One past the '}' that closes the placeholder opening at `open` (a fill
// character may itself be a brace), or the end of the string.
constexpr usize placeholder_end(const FormatContext& c, usize open) {
  usize i = open + 1;
  while (i < c.len && c.s[i] != ':' && c.s[i] != '}') ++i;
  if (c.at(i) == ':') {
    ++i;
    u32 scalar = 0;
    usize n = i < c.len ? utf8_len_at(c.s, c.len, i, &scalar) : 0;
    if (n > 0 && is_align_char(c.at(i + n))) i += n + 1;
  }
  while (i < c.len && c.s[i] != '}') ++i;
  return i < c.len ? i + 1 : c.len;
}

// Excerpts are shown when short and printable ASCII, so that the compiler
// shows them as they are written.
inline constexpr usize MAX_EXCERPT = 48;

constexpr bool showable(const FormatContext& c, usize begin, usize end) {
  if (end - begin > MAX_EXCERPT) return false;
  for (usize i = begin; i < end; ++i)
    if (!is_printable_ascii(static_cast<u8>(c.s[i]))) return false;
  return true;
}

constexpr void quote(MessageWriter& w, const char* s, usize n) {
  w.put('`');
  w.text(s, n);
  w.put('`');
}

// "`{:x}` at offset 4", or "the placeholder at offset 4".
constexpr void placeholder_at(MessageWriter& w, const FormatContext& c, usize open) {
  usize end = placeholder_end(c, open);
  if (showable(c, open, end)) {
    quote(w, c.s + open, end - open);
  } else {
    w.text("the placeholder");
  }
  w.text(" at offset ");
  w.number(open);
}

// The character at `i`: `c`, U+XXXX, or the byte 0xXX when it is not UTF-8.
constexpr void character_at(MessageWriter& w, const FormatContext& c, usize i) {
  u32 scalar = 0;
  if (i < c.len && utf8_len_at(c.s, c.len, i, &scalar) > 0) {
    w.character(scalar);
  } else {
    w.text("the byte 0x");
    w.hex(static_cast<u8>(c.at(i)), 2);
  }
}

// " (`name`)" for a named argument.
constexpr void argument_name(MessageWriter& w, const FormatContext& c, usize a) {
  if (!c.args[a].named) return;
  w.text(" (");
  quote(w, c.args[a].name, c.args[a].name_len);
  w.put(')');
}

constexpr i32 argument_named(const FormatContext& c, usize begin, usize n) {
  for (usize a = 0; a < c.n_args; ++a) {
    if (!c.args[a].named || c.args[a].name_len != n) continue;
    bool same = true;
    for (usize k = 0; k < n; ++k) same = same && c.args[a].name[k] == c.s[begin + k];
    if (same) return static_cast<i32>(a);
  }
  return -1;
}

// A placeholder rewritten from pieces of the format string and new text.
inline constexpr usize SUGGESTION_CAPACITY = 64;

struct Suggestion {
  char data[SUGGESTION_CAPACITY] = {};
  usize len = 0;
  bool fits = true;

  constexpr void add(const char* s, usize n) {
    if (len + n > SUGGESTION_CAPACITY) {
      fits = false;
      return;
    }
    for (usize i = 0; i < n; ++i) data[len++] = s[i];
  }
  constexpr void add(const char* s) {
    usize n = 0;
    while (s[n] != '\0') ++n;
    add(s, n);
  }
};

// Whether a rewritten placeholder is one that the format string may hold:
// it parses, apart from the arguments it names, which the rest of the string
// decides.
constexpr bool parses(const Suggestion& t, const FormatContext& c) {
  usize braces = 0;
  for (usize i = 0; i < t.len; ++i) braces += t.data[i] == '{' || t.data[i] == '}';
  if (!t.fits || t.len == 0 || braces > 4) return false;
  Problem p = Parser<SUGGESTION_CAPACITY, 9>(t.data, t.len, c.args, c.n_args).run().diagnostic.problem;
  return p == Problem::None || p == Problem::TooFewArguments || p == Problem::IndexOutOfRange ||
         p == Problem::UnknownName;
}

// "<lead>`...`" when the rewritten placeholder parses and can be shown; tells
// whether it was written.
constexpr bool propose(MessageWriter& w, const Suggestion& t, const FormatContext& c, const char* lead) {
  for (usize i = 0; i < t.len; ++i)
    if (!is_printable_ascii(static_cast<u8>(t.data[i]))) return false;
  if (!parses(t, c)) return false;
  w.text(lead);
  quote(w, t.data, t.len);
  return true;
}

}  // namespace vesk::fmt::detail
