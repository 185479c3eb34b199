/*
 * Writes the debug forms of small library types through the formatter's pad, list and struct
 * services, passing each nested value as an address with its formatting function.
 */
#include "core/src/fmt/debug_impls.h"

#include "core/src/char/escape.h"

namespace vesk::core::fmt {

Result Debug<bool>::fmt(const void* value, Formatter* f) { return Display<bool>::fmt(value, f); }

Result Debug<Unit>::fmt(const void*, Formatter* f) { return f->pad("()"); }

Result Debug<str::iter::Chars>::fmt(const void* value, Formatter* f) {
  const str::iter::Chars& self = *static_cast<const str::iter::Chars*>(value);
  VESK_TRY_FMT(f->write_str("Chars("));
  builders::DebugList list = f->debug_list();
  // next() consumes characters, so the loop runs on a copy and the caller's iterator stays where
  // it was.
  str::iter::Chars rest = self;
  for (Option<char32_t> c = rest.next(); c.is_some(); c = rest.next()) list.entry(as_dyn_debug(c.value()));
  VESK_TRY_FMT(list.finish());
  return f->write_str(")");
}

Result Debug<str::lossy::Utf8Chunks>::fmt(const void* value, Formatter* f) {
  const str::lossy::Utf8Chunks& self = *static_cast<const str::lossy::Utf8Chunks*>(value);
  // as_dyn_debug keeps only the address of this view, so the local must live until the call below
  // returns.
  str::lossy::Debug source{self.rest(), self.rest_len()};
  return f->debug_struct_field1_finish("Utf8Chunks", "source", as_dyn_debug(source));
}

}  // namespace vesk::core::fmt
