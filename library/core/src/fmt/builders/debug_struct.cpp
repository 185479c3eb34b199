/*
 * Writes records with named fields, opening the brace lazily: the constructor writes just the
 * name, and the first field or a non-exhaustive finish adds the ` {`. Each field call extends the
 * output through write_field unless an earlier write failed, and finish returns the kept result.
 * The debug_struct_field helpers run this whole sequence in one call.
 */
#include "core/src/fmt/builders/debug_struct.h"

#include "core/src/fmt/builders/pad_adapter.h"

namespace vesk::core::fmt::builders {

namespace {

Result write_field(Formatter& f, bool has_fields, Str name, DynDebug value) {
  if (f.alternate()) {
    if (!has_fields) VESK_TRY_FMT(f.write_str(" {\n"));
    PadAdapter slot;
    // Starts true because the output has just ended a line, either with " {\n" or with the
    // previous field's ",\n".
    bool on_newline = true;
    // The writer keeps f's options, so a nested value also sees the alternate flag and wraps this
    // writer again, which indents its fields by eight spaces.
    Formatter writer = PadAdapter::wrap(f, slot, on_newline);
    VESK_TRY_FMT(writer.write_str(name));
    VESK_TRY_FMT(writer.write_str(": "));
    VESK_TRY_FMT(Debug<DynDebug>::fmt(value, writer));
    return writer.write_str(",\n");
  }
  // The first field opens the brace and later ones add a comma: `Foo`, then ` { a: 1`, then `, b:
  // 2`.
  VESK_TRY_FMT(f.write_str(has_fields ? Str(", ") : Str(" { ")));
  VESK_TRY_FMT(f.write_str(name));
  VESK_TRY_FMT(f.write_str(": "));
  return Debug<DynDebug>::fmt(value, f);
}

}  // namespace

DebugStruct& DebugStruct::field(Str name, DynDebug value) {
  if (!is_err(result_)) result_ = write_field(*fmt_, has_fields_, name, value);
  // Set after a failure as well, which has no effect on the output because the kept error already
  // stops every later write.
  has_fields_ = true;
  return *this;
}

Result DebugStruct::finish() {
  // In the pretty form the last field ended with a line break, so the brace stands alone; the
  // compact form needs the space before it. Without fields no brace was opened, so none is closed.
  if (has_fields_ && !is_err(result_)) result_ = fmt_->write_str(fmt_->alternate() ? Str("}") : Str(" }"));
  return result_;
}

Result DebugStruct::finish_non_exhaustive() {
  if (is_err(result_)) return result_;
  if (!has_fields_) {
    // No field has opened the brace, so this text opens and closes it, on one line in both forms.
    result_ = fmt_->write_str(" { .. }");
  } else if (fmt_->alternate()) {
    PadAdapter slot;
    bool on_newline = true;
    Formatter writer = PadAdapter::wrap(*fmt_, slot, on_newline);
    result_ = writer.write_str("..\n");
    if (!is_err(result_)) result_ = fmt_->write_str("}");
  } else {
    result_ = fmt_->write_str(", .. }");
  }
  return result_;
}

}  // namespace vesk::core::fmt::builders

namespace vesk::core::fmt {

builders::DebugStruct Formatter::debug_struct(Str name) { return builders::DebugStruct(*this, name); }

Result Formatter::debug_struct_field1_finish(Str name, Str name1, DynDebug value1) {
  // The chain works on a temporary builder that lives until the end of this statement; finish
  // returns the result by value, so nothing refers to the builder afterwards.
  return debug_struct(name).field(name1, value1).finish();
}

Result Formatter::debug_struct_field2_finish(Str name, Str name1, DynDebug value1, Str name2,
                                             DynDebug value2) {
  return debug_struct(name).field(name1, value1).field(name2, value2).finish();
}

Result Formatter::debug_struct_field3_finish(Str name, Str name1, DynDebug value1, Str name2, DynDebug value2,
                                             Str name3, DynDebug value3) {
  return debug_struct(name).field(name1, value1).field(name2, value2).field(name3, value3).finish();
}

Result Formatter::debug_struct_field4_finish(Str name, Str name1, DynDebug value1, Str name2, DynDebug value2,
                                             Str name3, DynDebug value3, Str name4, DynDebug value4) {
  return debug_struct(name)
      .field(name1, value1)
      .field(name2, value2)
      .field(name3, value3)
      .field(name4, value4)
      .finish();
}

Result Formatter::debug_struct_field5_finish(Str name, Str name1, DynDebug value1, Str name2, DynDebug value2,
                                             Str name3, DynDebug value3, Str name4, DynDebug value4,
                                             Str name5, DynDebug value5) {
  return debug_struct(name)
      .field(name1, value1)
      .field(name2, value2)
      .field(name3, value3)
      .field(name4, value4)
      .field(name5, value5)
      .finish();
}

// Takes parallel arrays: names[i] labels values[i], and both must hold at least len elements. With
// len 0 neither is read and the name alone is written. After a failed write the loop still runs,
// but field writes nothing more.
Result Formatter::debug_struct_fields_finish(Str name, const Str* names, const DynDebug* values, usize len) {
  builders::DebugStruct b = debug_struct(name);
  for (usize i = 0; i < len; ++i) b.field(names[i], values[i]);
  return b.finish();
}

}  // namespace vesk::core::fmt
