// Formatter: the sink of one placeholder plus its options. The engine builds one
// per placeholder; formatting functions write through it and use its padding
// services.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/options.h"
#include "core/src/fmt/result.h"
#include "core/src/fmt/write.h"
#include "core/src/str/str.h"

namespace vesk::core::num::imp::fmt {
struct Formatted;
}  // namespace vesk::core::num::imp::fmt

namespace vesk::core::fmt {

struct DynDebug;

namespace builders {
class DebugStruct;
class DebugTuple;
class DebugList;
class DebugSet;
class DebugMap;
}  // namespace builders

class VESK_EXPORT Formatter {
 public:
  Formatter(DynWrite buf, FormattingOptions options) : buf_(buf), options_(options) {}

  // Writes a text honouring width, precision (a maximum number of characters),
  // fill and alignment; default alignment left.
  Result pad(str::Str text);

  // Writes a number's digits with sign, optional radix prefix (only with the
  // alternate flag) and padding; default alignment right. `digits` is ASCII.
  Result pad_integral(bool is_nonnegative, str::Str prefix, str::Str digits);
  // pad_integral with its common case inline: no width, no '+', no '#'.
  Result pad_integral_inline(bool is_nonnegative, str::Str prefix, str::Str digits) {
    if (options_.width == 0 && (options_.flags & (flags::SIGN_PLUS | flags::ALTERNATE)) == 0 &&
        is_nonnegative)
      return buf_.write_str(digits);
    return pad_integral(is_nonnegative, prefix, digits);
  }

  // Writes a formatted number with width, fill, alignment and zero padding
  // (zeros between the sign and the parts); default alignment right.
  Result pad_formatted_parts(const ::vesk::core::num::imp::fmt::Formatted& formatted);
  // Writes the sign and each part without padding.
  Result write_formatted_parts(const ::vesk::core::num::imp::fmt::Formatted& formatted);

  // Writes `n` fill characters around `content` with the given default
  // alignment, by the shared padding rule.
  template <class Content>
  Result padded(u16 n, Alignment default_align, Content&& content);

  Result write_str(str::Str text) { return buf_.write_str(text); }
  Result write_char(char32_t c) { return buf_.write_char(c); }
  // Runs an inner template on this formatter's sink; it carries its own options.
  Result write_fmt(Arguments args) { return write(buf_, args); }

  char32_t fill() const { return options_.get_fill(); }
  bool sign_plus() const { return options_.get_sign_plus(); }
  bool sign_minus() const { return options_.get_sign_minus(); }
  bool alternate() const { return options_.get_alternate(); }
  bool sign_aware_zero_pad() const { return options_.get_sign_aware_zero_pad(); }
  bool debug_lower_hex() const { return options_.get_debug_lower_hex(); }
  bool debug_upper_hex() const { return options_.get_debug_upper_hex(); }
  option::Option<Alignment> align() const { return options_.get_align(); }
  option::Option<u16> width() const { return options_.get_width(); }
  option::Option<u16> precision() const { return options_.get_precision(); }

  // The debug builders (core/src/fmt/builders/): compact output, or pretty
  // multi-line output under the alternate flag.
  builders::DebugStruct debug_struct(str::Str name);
  builders::DebugTuple debug_tuple(str::Str name);
  builders::DebugList debug_list();
  builders::DebugSet debug_set();
  builders::DebugMap debug_map();

  // One call with the output of debug_struct(name), a field per pair, finish().
  Result debug_struct_field1_finish(str::Str name, str::Str name1, DynDebug value1);
  Result debug_struct_field2_finish(str::Str name, str::Str name1, DynDebug value1, str::Str name2,
                                    DynDebug value2);
  Result debug_struct_field3_finish(str::Str name, str::Str name1, DynDebug value1, str::Str name2,
                                    DynDebug value2, str::Str name3, DynDebug value3);
  Result debug_struct_field4_finish(str::Str name, str::Str name1, DynDebug value1, str::Str name2,
                                    DynDebug value2, str::Str name3, DynDebug value3, str::Str name4,
                                    DynDebug value4);
  Result debug_struct_field5_finish(str::Str name, str::Str name1, DynDebug value1, str::Str name2,
                                    DynDebug value2, str::Str name3, DynDebug value3, str::Str name4,
                                    DynDebug value4, str::Str name5, DynDebug value5);
  // `len` fields: names[i] with values[i].
  Result debug_struct_fields_finish(str::Str name, const str::Str* names, const DynDebug* values, usize len);

  // One call with the output of debug_tuple(name), a field per value, finish().
  Result debug_tuple_field1_finish(str::Str name, DynDebug value1);
  Result debug_tuple_field2_finish(str::Str name, DynDebug value1, DynDebug value2);
  Result debug_tuple_field3_finish(str::Str name, DynDebug value1, DynDebug value2, DynDebug value3);
  Result debug_tuple_field4_finish(str::Str name, DynDebug value1, DynDebug value2, DynDebug value3,
                                   DynDebug value4);
  Result debug_tuple_field5_finish(str::Str name, DynDebug value1, DynDebug value2, DynDebug value3,
                                   DynDebug value4, DynDebug value5);
  Result debug_tuple_fields_finish(str::Str name, const DynDebug* values, usize len);

  const FormattingOptions& options() const { return options_; }
  void set_options(FormattingOptions options) { options_ = options; }
  DynWrite sink() const { return buf_; }

  // Pre- and post-padding for `n` fill characters: `n` split by the alignment
  // (or the default when none was given), the odd one after the content.
  struct Padding {
    u16 pre;
    u16 post;
  };
  Padding split_padding(u16 n, Alignment default_align) const;
  Result write_fill(u16 count);

 private:
  // Sign character (if any) through write_char, then the prefix (if any).
  Result write_prefix(char32_t sign, str::Str prefix);

  DynWrite buf_;
  FormattingOptions options_;
};

static_assert(sizeof(Formatter) == 16);

template <class Content>
Result Formatter::padded(u16 n, Alignment default_align, Content&& content) {
  Padding p = split_padding(n, default_align);
  VESK_TRY_FMT(write_fill(p.pre));
  VESK_TRY_FMT(content());
  return write_fill(p.post);
}

}  // namespace vesk::core::fmt
