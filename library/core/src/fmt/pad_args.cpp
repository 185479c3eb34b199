#include "core/src/fmt/pad_args.h"

namespace vesk::core::fmt {

namespace {

struct StackText {
  char data[PAD_ARGS_CAPACITY];
  usize len = 0;
  Result write_str(Str s) {
    if (s.len() > sizeof data - len) return Result::Err;
    __builtin_memcpy(data + len, s.data(), s.len());
    len += s.len();
    return Result::Ok;
  }
};

}  // namespace

Result pad_args(Formatter& f, Arguments message) {
  if ((f.options().flags & (flags::WIDTH | flags::PRECISION)) == 0) return f.write_fmt(message);
  StackText text;
  // A message too long for the buffer is written without padding.
  if (is_err(write(as_dyn_write(text), message))) return f.write_fmt(message);
  return f.pad(Str(text.data, text.len));
}

}  // namespace vesk::core::fmt
