/*
 * Writes records with unnamed fields. The constructor writes the name, the first field opens the
 * parenthesis, and finish closes it only if a field was added. The builder counts its fields
 * instead of keeping a flag, because a single field under an empty name needs an extra comma. The
 * first error is kept in result_ and silences the calls after it.
 */
#include "core/src/fmt/builders/debug_tuple.h"

#include "core/src/fmt/builders/pad_adapter.h"

namespace vesk::core::fmt::builders {

namespace {

Result write_field(Formatter& f, bool first, DynDebug value) {
  if (f.alternate()) {
    // Opened on f, outside the adapter, so the parenthesis directly follows the name and only the
    // fields are indented.
    if (first) VESK_TRY_FMT(f.write_str("(\n"));
    PadAdapter slot;
    bool on_newline = true;
    Formatter writer = PadAdapter::wrap(f, slot, on_newline);
    VESK_TRY_FMT(Debug<DynDebug>::fmt(value, writer));
    return writer.write_str(",\n");
  }
  VESK_TRY_FMT(f.write_str(first ? Str("(") : Str(", ")));
  return Debug<DynDebug>::fmt(value, f);
}

}  // namespace

DebugTuple& DebugTuple::field(DynDebug value) {
  if (!is_err(result_)) result_ = write_field(*fmt_, fields_ == 0, value);
  // Counts failed and skipped fields too; finish checks result_ as well, so the count never leads
  // to a write after an error.
  ++fields_;
  return *this;
}

Result DebugTuple::finish() {
  if (fields_ == 0 || is_err(result_)) return result_;
  // For an empty name and the value 1 the writes are `(1`, `,` and `)`, giving `(1,)`. The pretty
  // form is excluded because its field already ended with a comma.
  if (fields_ == 1 && empty_name_ && !fmt_->alternate()) {
    result_ = fmt_->write_str(",");
    // Returns before the parenthesis, whose result would otherwise overwrite the error.
    if (is_err(result_)) return result_;
  }
  result_ = fmt_->write_str(")");
  return result_;
}

Result DebugTuple::finish_non_exhaustive() {
  if (is_err(result_)) return result_;
  if (fields_ == 0) {
    // Supplies both parentheses, since no field has opened one.
    result_ = fmt_->write_str("(..)");
  } else if (fmt_->alternate()) {
    PadAdapter slot;
    bool on_newline = true;
    Formatter writer = PadAdapter::wrap(*fmt_, slot, on_newline);
    result_ = writer.write_str("..\n");
    // Written to fmt_ so that the parenthesis is not indented with the ".." line.
    if (!is_err(result_)) result_ = fmt_->write_str(")");
  } else {
    result_ = fmt_->write_str(", ..)");
  }
  return result_;
}

}  // namespace vesk::core::fmt::builders

namespace vesk::core::fmt {

builders::DebugTuple Formatter::debug_tuple(Str name) { return builders::DebugTuple(*this, name); }

Result Formatter::debug_tuple_field1_finish(Str name, DynDebug value1) {
  return debug_tuple(name).field(value1).finish();
}

Result Formatter::debug_tuple_field2_finish(Str name, DynDebug value1, DynDebug value2) {
  return debug_tuple(name).field(value1).field(value2).finish();
}

Result Formatter::debug_tuple_field3_finish(Str name, DynDebug value1, DynDebug value2, DynDebug value3) {
  return debug_tuple(name).field(value1).field(value2).field(value3).finish();
}

Result Formatter::debug_tuple_field4_finish(Str name, DynDebug value1, DynDebug value2, DynDebug value3,
                                            DynDebug value4) {
  return debug_tuple(name).field(value1).field(value2).field(value3).field(value4).finish();
}

Result Formatter::debug_tuple_field5_finish(Str name, DynDebug value1, DynDebug value2, DynDebug value3,
                                            DynDebug value4, DynDebug value5) {
  return debug_tuple(name).field(value1).field(value2).field(value3).field(value4).field(value5).finish();
}

// Handles any number of fields; values must hold at least len elements. A len of 0 writes the name
// alone, and a len of 1 with an empty name still gets the trailing comma from finish.
Result Formatter::debug_tuple_fields_finish(Str name, const DynDebug* values, usize len) {
  builders::DebugTuple b = debug_tuple(name);
  for (usize i = 0; i < len; ++i) b.field(values[i]);
  return b.finish();
}

}  // namespace vesk::core::fmt
