// The texts of a format specification that goes wrong: what may come where it
// stopped, type letters that other formatting libraries use, and parts that
// stand out of order, with the placeholder to write instead where the parser
// accepts one.
#pragma once

#include "core/src/primitive.h"
#include "vesk/fmt/diagnostic.h"
#include "vesk/fmt/format_context.h"
#include "vesk/fmt/message.h"
#include "vesk/fmt/parse.h"

namespace vesk::fmt::detail {

// A type letter of other formatting libraries: why it is not needed, and
// what may replace it besides nothing.
struct Habit {
  // Null means that the letter is not a known habit, and describe_habit() then declines.
  const char* reason = nullptr;
  // Specification text to put in place of the letter; null when leaving the letter out is the sole
  // advice.
  const char* replacement = nullptr;
  // Follows the proposed replacement, and is read only if replacement is set.
  const char* replacement_use = nullptr;
};

// Looks up the advice for a letter. The part read before it matters for `f` alone: in `{:.2f}` the
// precision is already there, while `{:f}` is also offered `.2`.
constexpr Habit habit_of(char letter, SpecPart after) {
  switch (letter) {
    case 'd':
    case 'i':
    case 'u':
      return {"integers are decimal by default"};
    case 'f':
    case 'F':
      if (after == SpecPart::Precision) return {"the precision alone sets the number of decimals"};
      return {"floats need no type", ".2", " for two decimals"};
    case 'g':
    case 'G':
      return {"floats print in their shortest exact form by default", "e", " for exponent notation"};
    case 's':
      return {"text needs no type"};
    case 'c':
      return {"characters need no type"};
    default:
      return {};
  }
}

// A part of a specification that starts at some offset: which part it is and
// how many bytes it takes.
struct SpecToken {
  bool found = false;
  SpecPart part = SpecPart::Colon;
  usize len = 0;
  const char* what = "";
};

// Recognises one part of a specification at the given offset, whatever came before it; found stays
// false if nothing fits. The tests go from the more specific to the less specific, so their order
// matters.
constexpr SpecToken token_at(const FormatContext& c, usize at) {
  char ch = c.at(at);
  if (is_align_char(ch)) return {true, SpecPart::Align, 1, "the alignment"};
  u32 scalar = 0;
  // n is the length in bytes of the character that may be a fill, which can be more than one byte
  // long. This test comes before those for sign, flag and digits, because in `+<` or `0<` the
  // first character is a fill.
  usize n = at < c.len ? utf8_len_at(c.s, c.len, at, &scalar) : 0;
  if (n > 0 && is_align_char(c.at(at + n))) return {true, SpecPart::Align, n + 1, "the fill and alignment"};
  if (ch == '+' || ch == '-') return {true, SpecPart::Sign, 1, "the sign"};
  if (ch == '#') return {true, SpecPart::Alternate, 1, "the flag"};
  usize k = at;
  if (is_digit(ch)) {
    while (is_digit(c.at(k))) ++k;
    // The `$` is checked before the leading zero, so `0$` is a width taken from argument 0.
    // Without it, `08` counts as zero flag and width, and a single `0` as a width.
    if (c.at(k) == '$') return {true, SpecPart::Width, k + 1 - at, "the width"};
    if (ch == '0' && k - at > 1) return {true, SpecPart::Zero, k - at, "the zero flag and width"};
    return {true, SpecPart::Width, k - at, "the width"};
  }
  // A name is a width only with a `$` behind it; otherwise the letter falls through to the type
  // tests below, as the `x` of `{:x}` does.
  if (is_ident_start(ch)) {
    while (is_ident_char(c.at(k))) ++k;
    if (c.at(k) == '$') return {true, SpecPart::Width, k + 1 - at, "the width"};
  }
  if (ch == '.') {
    k = at + 1;
    if (c.at(k) == '*') return {true, SpecPart::Precision, 2, "the precision"};
    if (is_digit(c.at(k))) {
      while (is_digit(c.at(k))) ++k;
      if (c.at(k) == '$') ++k;
      return {true, SpecPart::Precision, k - at, "the precision"};
    }
    // Unlike digits, a name after the dot needs its `$` to count as a precision.
    if (is_ident_start(c.at(k))) {
      while (is_ident_char(c.at(k))) ++k;
      if (c.at(k) == '$') return {true, SpecPart::Precision, k + 1 - at, "the precision"};
    }
    return {};
  }
  // Must come before the single letters, or `x?` would be taken as `x` with a length of 1.
  if ((ch == 'x' || ch == 'X') && c.at(at + 1) == '?') return {true, SpecPart::Type, 2, "the type"};
  for (const char* t = "?xXobeEp"; *t != '\0'; ++t)
    if (ch == *t) return {true, SpecPart::Type, 1, "the type"};
  return {};
}

// "`{:5`", or the name of the part read last when the excerpt cannot be shown.
constexpr void spec_prefix(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  if (showable(c, d.placeholder, d.offset)) {
    quote(w, c.s + d.placeholder, d.offset - d.placeholder);
    return;
  }
  // Indexed by SpecPart, so the order must be that of its enumerators.
  const char* names[] = {"`:`", "the alignment", "the sign",      "`#`",
                         "`0`", "the width",     "the precision", "the type"};
  w.text(names[static_cast<usize>(d.after)]);
}

// "expected one of `+`, ..., or `}` after `{:` but found `q` at offset 2".
constexpr void expected_spec_part(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  struct Accepted {
    SpecPart part;
    const char* text;
  };
  const Accepted accepted[] = {
      {SpecPart::Align, "`<`"}, {SpecPart::Align, "`^`"},     {SpecPart::Align, "`>`"},
      {SpecPart::Sign, "`+`"},  {SpecPart::Sign, "`-`"},      {SpecPart::Alternate, "`#`"},
      {SpecPart::Zero, "`0`"},  {SpecPart::Width, "a width"}, {SpecPart::Precision, "`.`"},
      {SpecPart::Type, "`?`"},  {SpecPart::Type, "`x?`"},     {SpecPart::Type, "`X?`"},
      {SpecPart::Type, "`x`"},  {SpecPart::Type, "`X`"},      {SpecPart::Type, "`o`"},
      {SpecPart::Type, "`b`"},  {SpecPart::Type, "`e`"},      {SpecPart::Type, "`E`"},
      {SpecPart::Type, "`p`"},
  };
  // One place more than the table has, for the closing brace added after the loop.
  const char* items[sizeof(accepted) / sizeof(accepted[0]) + 1] = {};
  usize n = 0;
  // Keeps the parts that come strictly later than the last one read. After a width these are `.`,
  // the ten types and the brace, 12 items; after a type just the brace is left, and the sentence
  // drops "one of".
  for (const Accepted& a : accepted)
    if (static_cast<u8>(d.after) < static_cast<u8>(a.part)) items[n++] = a.text;
  items[n++] = "`}`";
  w.text(n > 1 ? "expected one of " : "expected ");
  for (usize i = 0; i < n; ++i) {
    if (i > 0) w.text(i + 1 == n ? " or " : ", ");
    w.text(items[i]);
  }
  w.text(" after ");
  spec_prefix(w, c, d);
  w.text(" but found ");
  character_at(w, c, d.offset);
  w.text(" at offset ");
  w.number(d.offset);
}

// "unknown format type `d` at offset 2 in `{:d}`: integers are decimal by
// default, write `{}`".
constexpr bool describe_habit(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  char letter = c.at(d.offset);
  Habit h = habit_of(letter, d.after);
  // The letter must be the last thing before the brace; further text means that dropping it would
  // not settle the specification.
  if (h.reason == nullptr || c.at(d.offset + 1) != '}' || d.after == SpecPart::Type) return false;
  usize end = placeholder_end(c, d.placeholder);
  bool shown = showable(c, d.placeholder, end);
  w.text("unknown format type ");
  w.character(static_cast<u8>(letter));
  w.text(" at offset ");
  w.number(d.offset);
  if (shown) {
    w.text(" in ");
    quote(w, c.s + d.placeholder, end - d.placeholder);
  }
  w.text(": ");
  w.text(h.reason);
  // Without the letter, and without the ':' when nothing else is left.
  Suggestion without;
  // In `{:d}` the letter is at offset 2 right after the colon, so 2 - 1 = 1 byte is kept and the
  // result is `{}`. In `{:5d}` 3 bytes are kept, giving `{:5}`.
  bool alone = c.at(d.offset - 1) == ':';
  without.add(c.s + d.placeholder, d.offset - d.placeholder - (alone ? 1 : 0));
  without.add(c.s + d.offset + 1, end - d.offset - 1);
  // Falls back to words when the placeholder cannot be quoted or the shortened one is not
  // accepted.
  if (!shown || !propose(w, without, c, ", write ")) {
    w.text(", leave the ");
    w.character(static_cast<u8>(letter));
    w.text(" out");
    return true;
  }
  if (h.replacement != nullptr) {
    Suggestion other;
    // The colon stays this time, since the replacement follows it: `{:f}` becomes `{:.2}`.
    other.add(c.s + d.placeholder, d.offset - d.placeholder);
    other.add(h.replacement);
    other.add(c.s + d.offset + 1, end - d.offset - 1);
    if (propose(w, other, c, ", or ")) w.text(h.replacement_use);
  }
  return true;
}

// "`w` at offset 2 in `{:w}` is not a format type: to take the width from the
// argument named `w`, write `{:w$}`".
constexpr bool describe_named_width(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  // A width can follow only the parts before it, so nothing is suggested once a width or a later
  // part has been read.
  if (!is_ident_start(c.at(d.offset)) || static_cast<u8>(d.after) >= static_cast<u8>(SpecPart::Width))
    return false;
  usize k = d.offset;
  while (is_ident_char(c.at(k))) ++k;
  // The name must reach up to the brace and belong to an argument; argument_named() gives a
  // negative number for an unknown one.
  if (c.at(k) != '}' || argument_named(c, d.offset, k - d.offset) < 0) return false;
  usize end = placeholder_end(c, d.placeholder);
  if (!showable(c, d.placeholder, end)) return false;
  Suggestion counted;
  counted.add(c.s + d.placeholder, k - d.placeholder);
  counted.add("$");
  counted.add(c.s + k, end - k);
  // Checked before the first word is written, because after a return of false another function
  // writes its own sentence.
  if (!parses(counted, c)) return false;
  quote(w, c.s + d.offset, k - d.offset);
  w.text(" at offset ");
  w.number(d.offset);
  w.text(" in ");
  quote(w, c.s + d.placeholder, end - d.placeholder);
  w.text(" is not a format type: to take the width from the argument named ");
  quote(w, c.s + d.offset, k - d.offset);
  propose(w, counted, c, ", write ");
  return true;
}

// "the alignment `<` at offset 4 in `{:10<}` comes too late: write `{:<10}`
// (...)". The part is moved back to the nearest place where the placeholder
// parses; an alignment (with its fill) only ever goes first.
constexpr bool describe_out_of_order(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  SpecToken t = token_at(c, d.offset);
  // A part later than the last one read is in order, and a type is left to expected_spec_part().
  // An equal part is a repetition, an earlier one comes too late.
  if (!t.found || t.part == SpecPart::Type || static_cast<u8>(t.part) > static_cast<u8>(d.after))
    return false;
  usize end = placeholder_end(c, d.placeholder);
  usize colon = d.placeholder + 1;
  while (colon < d.offset && c.s[colon] != ':') ++colon;
  bool shown = showable(c, d.placeholder, end);
  bool repeated = t.part == d.after;
  w.text(t.what);
  if (shown) {
    w.put(' ');
    quote(w, c.s + d.offset, t.len);
  }
  w.text(" at offset ");
  w.number(d.offset);
  if (shown) {
    w.text(" in ");
    quote(w, c.s + d.placeholder, end - d.placeholder);
  }
  w.text(repeated ? " comes a second time" : " comes too late");
  if (shown) {
    if (repeated) {
      // Drops the second occurrence: `{:.2.3}` becomes `{:.2}`.
      Suggestion once;
      once.add(c.s + d.placeholder, d.offset - d.placeholder);
      once.add(c.s + d.offset + t.len, end - d.offset - t.len);
      propose(w, once, c, ": write ");
    } else {
      // Tries places from right to left until one parses. For `{:5.2+}` the sign goes to 4 and 3
      // in vain, then to 2, giving `{:+5.2}`. This relies on propose() adding no text when it
      // returns false.
      for (usize p = d.offset; p > colon + 1;) {
        --p;
        // Elsewhere the character before the alignment would be read as its fill: in `{:10<}`,
        // position 3 would give `{:1<0}`, with `1` as fill. Position 2 gives `{:<10}`.
        if (t.part == SpecPart::Align && p != colon + 1) continue;
        Suggestion moved;
        moved.add(c.s + d.placeholder, p - d.placeholder);
        moved.add(c.s + d.offset, t.len);
        moved.add(c.s + p, d.offset - p);
        moved.add(c.s + d.offset + t.len, end - d.offset - t.len);
        if (propose(w, moved, c, ": write ")) break;
      }
    }
  }
  w.text(" (a format specification is `[[fill]align][sign][#][0][width][.precision][type]`)");
  return true;
}

// Runs the explanations from the most helpful to the most general and stops at the first that
// returns true. The named width goes first, so `{:d}` with an argument named `d` is read as a
// forgotten `$`.
constexpr void describe_bad_spec(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  if (describe_named_width(w, c, d) || describe_habit(w, c, d) || describe_out_of_order(w, c, d)) return;
  expected_spec_part(w, c, d);
  // A type can follow every other part, so one that is refused must come after another type, as in
  // `{:xx}`.
  if (token_at(c, d.offset).part == SpecPart::Type) w.text(" (a placeholder takes one type)");
}

// "expected `:` or `}` after `{0` but found `x` at offset 2: write `{0:x}`".
constexpr void describe_after_argument(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  w.text("expected `:` or `}` after ");
  bool shown = showable(c, d.placeholder, d.offset);
  if (shown) {
    quote(w, c.s + d.placeholder, d.offset - d.placeholder);
  } else {
    w.text("the argument");
  }
  w.text(" but found ");
  character_at(w, c, d.offset);
  w.text(" at offset ");
  w.number(d.offset);
  usize end = placeholder_end(c, d.placeholder);
  // The check above covered the text before the offset; a correction needs the whole placeholder
  // to be showable.
  if (!shown || !showable(c, d.placeholder, end)) return;
  Suggestion with_colon;
  with_colon.add(c.s + d.placeholder, d.offset - d.placeholder);
  with_colon.add(":");
  with_colon.add(c.s + d.offset, end - d.offset);
  propose(w, with_colon, c, ": write ");
}

// "expected a precision after `.` at offset 2 in `{:.}` but found `}`: ...".
constexpr void describe_missing_precision(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  usize end = placeholder_end(c, d.placeholder);
  bool shown = showable(c, d.placeholder, end);
  w.text("expected a precision after `.` at offset ");
  w.number(d.offset);
  if (shown) {
    w.text(" in ");
    quote(w, c.s + d.placeholder, end - d.placeholder);
  }
  // d.offset is the dot itself; if the string ends there, no character is left to name.
  if (d.offset + 1 < c.len) {
    w.text(" but found ");
    character_at(w, c, d.offset + 1);
  }
  usize k = d.offset + 1;
  while (is_ident_char(c.at(k))) ++k;
  if (shown && is_ident_start(c.at(d.offset + 1)) && argument_named(c, d.offset + 1, k - d.offset - 1) >= 0) {
    // With an argument named `p`, `{:.p}` has k = 4, and the `$` goes in there to give `{:.p$}`.
    Suggestion counted;
    counted.add(c.s + d.placeholder, k - d.placeholder);
    counted.add("$");
    counted.add(c.s + k, end - k);
    // If even this does not parse, control goes on to the general list of precisions below.
    if (parses(counted, c)) {
      w.text(": to take the precision from the argument named ");
      quote(w, c.s + d.offset + 1, k - d.offset - 1);
      propose(w, counted, c, ", write ");
      return;
    }
  }
  w.text(": a precision is a number (`.2`), an argument (`.1$` or `.name$`) or `.*`");
}

}  // namespace vesk::fmt::detail
