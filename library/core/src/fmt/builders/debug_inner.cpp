/*
 * Writes entries and the closing bracket for the list and set builders, which differ here only in
 * the bracket they pass. The DebugInner held by the builder carries the state between calls: entry
 * updates it, and both finish functions choose their output from it. Once its result is an error,
 * later calls write nothing.
 */
#include "core/src/fmt/builders/debug_inner_ops.h"

#include "core/src/fmt/builders/pad_adapter.h"

namespace vesk::core::fmt::builders::detail {

namespace {

Result write_entry(Formatter& f, bool has_fields, DynDebug value) {
  if (f.alternate()) {
    // Waits for the first entry, so an empty list closes as `[]` on one line in the pretty form
    // too.
    if (!has_fields) VESK_TRY_FMT(f.write_str("\n"));
    PadAdapter slot;
    bool on_newline = true;
    Formatter writer = PadAdapter::wrap(f, slot, on_newline);
    VESK_TRY_FMT(Debug<DynDebug>::fmt(value, writer));
    return writer.write_str(",\n");
  }
  if (has_fields) VESK_TRY_FMT(f.write_str(", "));
  return Debug<DynDebug>::fmt(value, f);
}

}  // namespace

void entry(DebugInner& inner, DynDebug value) {
  if (!is_err(inner.result)) inner.result = write_entry(*inner.fmt, inner.has_fields, value);
  inner.has_fields = true;
}

Result finish(DebugInner& inner, char close) {
  if (!is_err(inner.result)) inner.result = inner.fmt->write_str(Str(&close, 1));
  return inner.result;
}

Result finish_non_exhaustive(DebugInner& inner, char close) {
  Formatter* fmt = inner.fmt;
  bool has_fields = inner.has_fields;
  Result& result = inner.result;
  if (is_err(result)) return result;
  // ", ..]": the compact end after entries; "..]" without entries.
  const char tail[5] = {',', ' ', '.', '.', close};
  if (!has_fields) {
    result = fmt->write_str(Str(tail + 2, 3));
  } else if (fmt->alternate()) {
    PadAdapter slot;
    bool on_newline = true;
    Formatter writer = PadAdapter::wrap(*fmt, slot, on_newline);
    result = writer.write_str("..\n");
    // Goes to the outer formatter, because the adapter would indent the bracket like an entry.
    if (!is_err(result)) result = fmt->write_str(Str(&close, 1));
  } else {
    result = fmt->write_str(Str(tail, 5));
  }
  return result;
}

}  // namespace vesk::core::fmt::builders::detail
