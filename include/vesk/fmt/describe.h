// The text of a diagnostic: what is wrong, where, and what is accepted there
// or what to write instead.
#pragma once

#include "core/src/primitive.h"
#include "vesk/fmt/describe_spec.h"
#include "vesk/fmt/diagnostic.h"
#include "vesk/fmt/format_context.h"
#include "vesk/fmt/message.h"
#include "vesk/fmt/parse.h"
#include "vesk/fmt/trait_id.h"

namespace vesk::fmt::detail {

// Turns one Diagnostic into the sentence that the programmer reads. describe() makes a
// MessageWriter, picks a helper by the kind of problem and returns the message that the helper has
// appended piece by piece. The Diagnostic holds offsets and an argument number rather than text,
// so the helpers scan the format string in the FormatContext again to find where a name, number or
// count ends. Where a helper asks showable() first, a refusal leaves the excerpt out and the rest
// of the sentence still stands. Trouble after the argument part of a placeholder goes to the
// functions of describe_spec.h.
constexpr void only_arguments(MessageWriter& w, usize n) {
  if (n == 0) {
    w.text("there are no arguments");
  } else if (n == 1) {
    w.text("there is only 1 argument");
  } else {
    w.text("there are only ");
    w.number(n);
    w.text(" arguments");
  }
}

// Looks for the pair `.*` from the opening brace to the end of the placeholder; the bound i + 1 <
// end keeps the second character of the pair inside it.
constexpr bool has_star_precision(const FormatContext& c, usize open) {
  usize end = placeholder_end(c, open);
  for (usize i = open; i + 1 < end; ++i)
    if (c.s[i] == '.' && c.s[i + 1] == '*') return true;
  return false;
}

// "`{1}` at offset 0 asks for argument 1, but there is only 1 argument", also
// for the counts `5$`, `.5$` and `.*`.
constexpr void describe_missing_argument(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  usize i = d.offset;
  usize open = d.placeholder;
  // The offset tells which part asked: on the brace or just after it, as in `{}` and `{1}`, it is
  // the value; further in, it is a width or precision.
  bool value = i == open || i == open + 1;
  if (!value) {
    // In `{:.5$}` the offset is 3, on the digit, so begin steps back to the dot and `.5$` is
    // quoted, from 2 up to 5. In `{:.*}` the offset is on the dot itself, and k moves past the dot
    // and the star.
    usize begin = c.at(i - 1) == '.' ? i - 1 : i;
    usize k = i;
    if (c.at(k) == '.') {
      k += 2;
    } else {
      while (is_digit(c.at(k))) ++k;
      if (c.at(k) == '$') ++k;
    }
    w.text(c.at(begin) == '.' ? "the precision " : "the width ");
    quote(w, c.s + begin, k - begin);
    w.text(" of ");
  }
  placeholder_at(w, c, open);
  w.text(" asks for argument ");
  w.number(d.argument);
  // A `.*` takes two arguments, the precision first and then the value. With one argument, `{:.*}`
  // uses argument 0 as precision and asks for argument 1, which is puzzling without this note. The
  // test for d.argument > 0 keeps the subtraction from wrapping around.
  if (i == open && has_star_precision(c, open) && d.argument > 0) {
    w.text(" for its value (its precision `.*` takes argument ");
    w.number(d.argument - 1);
    w.put(')');
  }
  w.text(", but ");
  only_arguments(w, c.n_args);
  // An index equal to the number of arguments is what counting from 1 gives, such as `{2}` with
  // two arguments, so the hint appears for that index alone.
  if (d.problem == Problem::IndexOutOfRange && d.argument == c.n_args && c.n_args > 0)
    w.text(" (indices start at 0)");
}

// "no argument is named `nope`, which `{nope}` at offset 0 asks for; the
// named argument is `name`".
constexpr void describe_unknown_name(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  // The diagnostic records just where the name starts; its end is found again here.
  usize k = d.offset;
  while (is_ident_char(c.at(k))) ++k;
  w.text("no argument is named ");
  quote(w, c.s + d.offset, k - d.offset);
  w.text(", which ");
  placeholder_at(w, c, d.placeholder);
  w.text(" asks for; ");
  usize named = 0;
  // Adds up the flags before anything is listed, because the total decides between singular and
  // plural and where the " and " goes.
  for (usize a = 0; a < c.n_args; ++a) named += c.args[a].named;
  if (named == 0) {
    w.text("no argument has a name (vesk::fmt::arg gives one)");
    return;
  }
  w.text(named == 1 ? "the named argument is " : "the named arguments are ");
  usize seen = 0;
  for (usize a = 0; a < c.n_args; ++a) {
    if (!c.args[a].named) continue;
    // With three names this gives "`a`, `b` and `c`": the separator is chosen before each name but
    // the first, and turns into " and " when that name is the last.
    if (seen > 0) w.text(seen + 1 == named ? " and " : ", ");
    quote(w, c.args[a].name, c.args[a].name_len);
    ++seen;
  }
}

// "the number 70000 at offset 2 in `{:70000}` is larger than 65535, ...".
constexpr void describe_number_too_large(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  usize k = d.offset;
  while (is_digit(c.at(k))) ++k;
  w.text("the number ");
  // A run of digits can be of any length, so at most 20 are printed; a run of 25 shows its first
  // 20 and then "...".
  w.text(c.s + d.offset, k - d.offset > 20 ? 20 : k - d.offset);
  if (k - d.offset > 20) w.text("...");
  w.text(" at offset ");
  w.number(d.offset);
  usize end = placeholder_end(c, d.placeholder);
  if (showable(c, d.placeholder, end)) {
    w.text(" in ");
    quote(w, c.s + d.placeholder, end - d.placeholder);
  }
  w.text(" is larger than 65535, the largest width, precision or argument index");
}

// "the byte 0xFF at offset 4 is not valid UTF-8 ...": the lead byte and the
// continuation bytes after it.
constexpr void describe_invalid_utf8(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  usize n = 1;
  // Only a byte from 0xC0 up can lead a sequence, so a stray continuation byte is reported alone.
  // After a lead, up to three continuation bytes are added: 0xE2 0x82 followed by a letter gives n
  // = 2.
  if (static_cast<u8>(c.at(d.offset)) >= 0xC0)
    while (n < 4 && (static_cast<u8>(c.at(d.offset + n)) & 0xC0) == 0x80) ++n;
  w.text(n == 1 ? "the byte" : "the bytes");
  for (usize i = 0; i < n; ++i) {
    w.text(" 0x");
    w.hex(static_cast<u8>(c.s[d.offset + i]), 2);
  }
  w.text(" at offset ");
  w.number(d.offset);
  w.text(n == 1 ? " is" : " are");
  w.text(" not valid UTF-8: a format string is UTF-8 text");
}

// "the width of `{:w$}` at offset 0 comes from argument 1 (`w`) of type
// `bool`, which is not an integer: ...".
constexpr void describe_count_type(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  w.text(d.problem == Problem::WidthNotInteger ? "the width of " : "the precision of ");
  placeholder_at(w, c, d.placeholder);
  w.text(" comes from argument ");
  w.number(d.argument);
  argument_name(w, c, d.argument);
  w.text(" of type ");
  w.type(c.types[d.argument]);
  w.text(
      ", which is not an integer: widths and precisions taken from arguments are integers, not bool or "
      "characters");
}

// "argument 1 of type `int` is never used: every argument needs a
// placeholder, such as `{1}`".
constexpr void describe_unused(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  const ArgInfo& a = c.args[d.argument];
  w.text("argument ");
  w.number(d.argument);
  argument_name(w, c, d.argument);
  w.text(" of type ");
  w.type(c.types[d.argument]);
  w.text(" is never used: every argument needs a placeholder, such as `{");
  // The suggested placeholder uses the argument's name if it has one, and its index otherwise.
  if (a.named) {
    w.text(a.name, a.name_len);
  } else {
    w.number(d.argument);
  }
  w.text("}`");
}

// "the type `Point` of argument 0 does not implement Debug, which `{:?}` at
// offset 0 asks for: specialise vesk::core::fmt::Debug<Point> with a static fmt".
constexpr void describe_missing_trait(MessageWriter& w, const FormatContext& c, const Diagnostic& d) {
  // Indexed by the numeric value of the TraitId, so the order here must follow its enumerators,
  // and a new trait needs an entry at its place.
  const char* names[] = {"Display", "Debug",    "LowerHex", "UpperHex", "Octal",
                         "Binary",  "LowerExp", "UpperExp", "Pointer"};
  const char* trait = names[static_cast<usize>(d.trait)];
  TypeName type = c.types[d.argument];
  w.text("the type ");
  w.type(type);
  w.text(" of argument ");
  w.number(d.argument);
  argument_name(w, c, d.argument);
  w.text(" does not implement ");
  w.text(trait);
  w.text(", which ");
  placeholder_at(w, c, d.placeholder);
  w.text(" asks for: specialise vesk::core::fmt::");
  w.text(trait);
  w.put('<');
  // Added as plain text, so that the result reads as C++: Debug<Point>.
  w.text(type.data, type.len);
  w.text("> with a static fmt");
}

constexpr Message describe(const FormatContext& c, const Diagnostic& d) {
  MessageWriter w;
  switch (d.problem) {
    // Nothing is written when there is no problem.
    case Problem::None:
      break;
    case Problem::UnmatchedClose:
      w.text("unmatched `}` at offset ");
      w.number(d.offset);
      w.text(": write `}}` for a literal brace");
      break;
    case Problem::Unterminated:
      w.text("the format string ends inside the placeholder");
      // The placeholder has no closing brace, so the excerpt runs to the end of the format string.
      if (showable(c, d.placeholder, c.len)) {
        w.put(' ');
        quote(w, c.s + d.placeholder, c.len - d.placeholder);
      }
      w.text(" at offset ");
      w.number(d.placeholder);
      w.text(": expected `}` (write `{{` for a literal brace)");
      break;
    case Problem::ExpectedColonOrClose:
      describe_after_argument(w, c, d);
      break;
    case Problem::BadSpec:
      describe_bad_spec(w, c, d);
      break;
    case Problem::NumberTooLarge:
      describe_number_too_large(w, c, d);
      break;
    case Problem::MissingPrecision:
      describe_missing_precision(w, c, d);
      break;
    case Problem::UnknownName:
      describe_unknown_name(w, c, d);
      break;
    // Both mean that d.argument does not exist; the helper tells them apart just for its hint
    // about indices.
    case Problem::IndexOutOfRange:
    case Problem::TooFewArguments:
      describe_missing_argument(w, c, d);
      break;
    case Problem::InvalidUtf8:
      describe_invalid_utf8(w, c, d);
      break;
    case Problem::WidthNotInteger:
    case Problem::PrecisionNotInteger:
      describe_count_type(w, c, d);
      break;
    case Problem::UnusedArgument:
      describe_unused(w, c, d);
      break;
    case Problem::MissingTrait:
      describe_missing_trait(w, c, d);
      break;
  }
  return w.message;
}

}  // namespace vesk::fmt::detail
