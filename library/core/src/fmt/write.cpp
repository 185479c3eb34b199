/*
 * Runs format templates and estimates the size of their output. Both functions walk the same
 * tagged bytes until the end tag: one writes the literals and calls the argument formatters, the
 * other adds up literal lengths and skips placeholder fields. They must step over each piece by
 * the same number of bytes, or one of them would read a field as a tag.
 */
#include "core/src/fmt/write.h"

#include "core/src/fmt/formatter.h"
#include "core/src/fmt/template_tag.h"

namespace vesk::core::fmt {

namespace {

u16 read_u16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
u32 read_u32(const u8* p) {
  return static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
}

}  // namespace

using namespace template_tag;

Result write(DynWrite output, Arguments args) {
  if (args.is_static()) return output.write_str(args.as_str().value());

  const u8* cursor = args.template_bytes();
  const rt::Argument* records = args.args();
  usize next_arg = 0;
  for (;;) {
    u8 tag = *cursor++;
    if (tag == END) return Result::Ok;
    if (tag <= MAX_SHORT_LITERAL) {
      VESK_TRY_FMT(output.write_str(Str::from_utf8_unchecked(cursor, tag)));
      cursor += tag;
      continue;
    }
    if (tag == LONG_LITERAL) {
      u16 len = read_u16(cursor);
      cursor += 2;
      VESK_TRY_FMT(output.write_str(Str::from_utf8_unchecked(cursor, len)));
      cursor += len;
      continue;
    }

    FormattingOptions options;
    usize index = next_arg;
    if (tag != PLACEHOLDER) {
      // Only this word can set the width and precision bits. Without them get_width() and
      // get_precision() return None, whatever the fields below hold.
      if (tag & HAS_OPTIONS) {
        options.flags = read_u32(cursor);
        cursor += 4;
      }
      if (tag & HAS_WIDTH) {
        options.width = read_u16(cursor);
        cursor += 2;
      }
      if (tag & HAS_PRECISION) {
        options.precision = read_u16(cursor);
        cursor += 2;
      }
      if (tag & HAS_INDEX) {
        index = read_u16(cursor);
        cursor += 2;
      }
      // The field held a record index until now: a width field of 2 becomes the count stored in
      // records[2].
      if (tag & WIDTH_IS_ARG) options.width = records[options.width].count();
      if (tag & PRECISION_IS_ARG) options.precision = records[options.precision].count();
    }
    // A new formatter for each placeholder keeps options from carrying over to the next one.
    Formatter f(output, options);
    const rt::Argument& record = records[index];
    VESK_TRY_FMT(record.formatter()(record.value(), &f));
    // An explicit index also moves the sequence: after index 3, a placeholder without one takes
    // record 4.
    next_arg = index + 1;
  }
}

usize Arguments::estimated_capacity() const {
  if (is_static()) return len_or_args_ >> 1;
  const u8* cursor = template_bytes();
  usize literal_len = 0;
  bool starts_with_placeholder = false;
  bool first = true;
  for (;;) {
    u8 tag = *cursor++;
    if (tag == END) break;
    if (tag <= MAX_SHORT_LITERAL) {
      literal_len += tag;
      cursor += tag;
    } else if (tag == LONG_LITERAL) {
      u16 len = read_u16(cursor);
      literal_len += len;
      cursor += 2 + len;
    } else {
      if (first) starts_with_placeholder = true;
      cursor += field_bytes(tag);
    }
    first = false;
  }
  // With a leading placeholder, 6 literal bytes give 0; with the literal first, 4 bytes give 8,
  // the second half being room for the arguments.
  if (starts_with_placeholder && literal_len < 16) return 0;
  return literal_len * 2;
}

}  // namespace vesk::core::fmt
