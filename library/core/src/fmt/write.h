// Write: the sink of formatted text, reached as a fat pointer. After the table
// header its operations are write_str, write_char, write_fmt. A C++ type with a
// `Result write_str(Str)` member gets a table from write_vtable<T>; write_char
// and write_fmt fall back to the defaults when the type has none.
#pragma once

#include <type_traits>

#include "core/src/char/methods.h"
#include "core/src/export.h"
#include "core/src/fmt/arguments.h"
#include "core/src/fmt/result.h"
#include "core/src/ptr/vtable.h"
#include "core/src/str/str.h"

namespace vesk::core::fmt {

struct WriteVTable {
  ptr::VTableHeader header;
  Result (*write_str)(void* self, str::Str text);
  Result (*write_char)(void* self, char32_t c);
  Result (*write_fmt)(void* self, Arguments args);
};

static_assert(sizeof(WriteVTable) == 24);
static_assert(__builtin_offsetof(WriteVTable, write_str) == 12);

// `&mut dyn Write`.
struct DynWrite : ptr::Dyn<WriteVTable> {
  Result write_str(str::Str text) const { return vtable->write_str(data, text); }
  Result write_char(char32_t c) const { return vtable->write_char(data, c); }
  Result write_fmt(Arguments args) const { return vtable->write_fmt(data, args); }
};

static_assert(sizeof(DynWrite) == 8);

// Runs a template into the sink: each literal piece is one write_str, each
// placeholder one call of its argument's formatting function. Stops at the
// first error and returns it; allocates nothing.
VESK_EXPORT Result write(DynWrite output, Arguments args);

template <class T>
concept Write = requires(T& t, str::Str s) {
  requires ::std::is_same_v<decltype(t.write_str(s)), Result>;
};

template <Write T>
struct WriteThunks {
  static Result write_str(void* self, str::Str text) { return static_cast<T*>(self)->write_str(text); }
  static Result write_char(void* self, char32_t c) {
    if constexpr (requires(T & t) { t.write_char(c); }) {
      return static_cast<T*>(self)->write_char(c);
    } else {
      // The default: encode into a 4-byte buffer and write it as text.
      char buf[4];
      usize n = char_::encode_utf8_raw(static_cast<u32>(c), reinterpret_cast<u8*>(buf));
      return static_cast<T*>(self)->write_str(str::Str(buf, n));
    }
  }
  static Result write_fmt(void* self, Arguments args);
};

template <Write T>
inline constexpr WriteVTable write_vtable = {
    ptr::vtable_header<T>(),
    &WriteThunks<T>::write_str,
    &WriteThunks<T>::write_char,
    &WriteThunks<T>::write_fmt,
};

template <Write T>
Result WriteThunks<T>::write_fmt(void* self, Arguments args) {
  if constexpr (requires(T & t) { t.write_fmt(args); })
    return static_cast<T*>(self)->write_fmt(args);
  else
    return write(DynWrite{{self, &write_vtable<T>}}, args);
}

template <Write T>
DynWrite as_dyn_write(T& sink) {
  return DynWrite{{&sink, &write_vtable<T>}};
}

}  // namespace vesk::core::fmt
