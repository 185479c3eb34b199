// Formatting of the integer types and of addresses.
//
// Every integer type (8 to 128 bits, signed and unsigned; long is the
// pointer-sized type on this target) implements Display (decimal), Debug
// (decimal, or hexadecimal under the x?/X? flags), LowerHex, UpperHex, Octal,
// Binary (the two's-complement bit pattern, prefix only with '#') and
// LowerExp/UpperExp (scientific notation). Pointers implement Pointer and
// Debug through pointer_fmt_inner, except the C strings `const char*` and
// `char*`, whose Display and Debug are their text (core/src/fmt/c_types.h,
// included here so that no unit sees the pointer forms for them).
#pragma once

#include "core/src/sync/atomic.h"

#include "core/src/export.h"
#include "core/src/fmt/c_types.h"
#include "core/src/fmt/traits.h"
#include "core/src/num/int128.h"

namespace vesk::core::fmt {

#define VESK_INT_TRAIT(Trait, T)                                              \
  template <>                                                                 \
  struct Trait<T> {                                                           \
    VESK_EXPORT static Result fmt(const void* self, Formatter* f);            \
    static Result fmt(const T& self, Formatter& f) { return fmt(&self, &f); } \
  };
#define VESK_INT_TRAITS(T)    \
  VESK_INT_TRAIT(Display, T)  \
  VESK_INT_TRAIT(Debug, T)    \
  VESK_INT_TRAIT(LowerHex, T) \
  VESK_INT_TRAIT(UpperHex, T) \
  VESK_INT_TRAIT(Octal, T)    \
  VESK_INT_TRAIT(Binary, T)   \
  VESK_INT_TRAIT(LowerExp, T) \
  VESK_INT_TRAIT(UpperExp, T)
VESK_INT_TRAITS(signed char)
VESK_INT_TRAITS(unsigned char)
VESK_INT_TRAITS(short)
VESK_INT_TRAITS(unsigned short)
VESK_INT_TRAITS(int)
VESK_INT_TRAITS(unsigned int)
VESK_INT_TRAITS(long)
VESK_INT_TRAITS(unsigned long)
VESK_INT_TRAITS(long long)
VESK_INT_TRAITS(unsigned long long)
VESK_INT_TRAITS(num::i128)
VESK_INT_TRAITS(num::u128)
#undef VESK_INT_TRAITS
#undef VESK_INT_TRAIT

// The caller's buffer for format_into: room for the 39 digits of the largest
// 128-bit value and a sign.
struct NumBuffer {
  u8 buf[40];
};

// Writes an address as "0x" and lower-case hexadecimal through pad_integral;
// the alternate flag zero-pads to 10 characters unless a width is given. The
// formatter's options are restored afterwards.
VESK_EXPORT Result pointer_fmt_inner(usize address, Formatter& f);

template <class T>
struct Pointer<T*> {
  static Result fmt(T* const& self, Formatter& f) {
    return pointer_fmt_inner(reinterpret_cast<usize>(self), f);
  }
};
template <class T>
struct Debug<T*> {
  static Result fmt(T* const& self, Formatter& f) {
    return pointer_fmt_inner(reinterpret_cast<usize>(self), f);
  }
};

// Atomics print the value they hold.
template <class T>
requires requires(const T& v, Formatter& f) { Debug<T>::fmt(v, f); }
struct Debug<core::sync::atomic::Atomic<T>> {
  static Result fmt(const core::sync::atomic::Atomic<T>& self, Formatter& f) {
    T value = self.load(::std::memory_order_relaxed);
    return Debug<T>::fmt(value, f);
  }
};

}  // namespace vesk::core::fmt

namespace vesk::core::fmt::num {

// The decimal text of a value, with "-" for negative values, written
// right-aligned at the end of the caller's buffer; allocates nothing.
VESK_EXPORT Str format_into(signed char value, NumBuffer& buf);
VESK_EXPORT Str format_into(unsigned char value, NumBuffer& buf);
VESK_EXPORT Str format_into(short value, NumBuffer& buf);
VESK_EXPORT Str format_into(unsigned short value, NumBuffer& buf);
VESK_EXPORT Str format_into(int value, NumBuffer& buf);
VESK_EXPORT Str format_into(unsigned int value, NumBuffer& buf);
VESK_EXPORT Str format_into(long value, NumBuffer& buf);
VESK_EXPORT Str format_into(unsigned long value, NumBuffer& buf);
VESK_EXPORT Str format_into(long long value, NumBuffer& buf);
VESK_EXPORT Str format_into(unsigned long long value, NumBuffer& buf);
VESK_EXPORT Str format_into(core::num::i128 value, NumBuffer& buf);
VESK_EXPORT Str format_into(core::num::u128 value, NumBuffer& buf);

}  // namespace vesk::core::fmt::num
