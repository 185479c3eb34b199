/*
 * Writes maps as a two-step sequence, key and then value, with has_key_ recording which step is
 * due. A failed write stays in result_ and turns later calls into no-ops, so the order checks run
 * only while writing still succeeds. Both finish functions refuse a key that has no value.
 */
#include "core/src/fmt/builders/debug_map.h"

#include "core/src/fmt/builders/pad_adapter.h"
#include "core/src/panicking/panicking.h"

namespace vesk::core::fmt::builders {

namespace {

// The pretty form starts a fresh line state for the key and leaves it for the
// value.
Result write_key(Formatter& f, bool has_fields, bool& on_newline, DynDebug key) {
  if (f.alternate()) {
    if (!has_fields) VESK_TRY_FMT(f.write_str("\n"));
    PadAdapter slot;
    // Begins the key on an indented line. After `1` and ": " the state is false, so the value's
    // own adapter adds no indent and the line reads `    1: 2,`.
    on_newline = true;
    Formatter writer = PadAdapter::wrap(f, slot, on_newline);
    VESK_TRY_FMT(Debug<DynDebug>::fmt(key, writer));
    return writer.write_str(": ");
  }
  if (has_fields) VESK_TRY_FMT(f.write_str(", "));
  VESK_TRY_FMT(Debug<DynDebug>::fmt(key, f));
  return f.write_str(": ");
}

Result write_value(Formatter& f, bool& on_newline, DynDebug value) {
  if (f.alternate()) {
    PadAdapter slot;
    // Reuses the caller's on_newline without resetting it; setting it to true here would put four
    // spaces between ": " and the value.
    Formatter writer = PadAdapter::wrap(f, slot, on_newline);
    VESK_TRY_FMT(Debug<DynDebug>::fmt(value, writer));
    return writer.write_str(",\n");
  }
  return Debug<DynDebug>::fmt(value, f);
}

}  // namespace

DebugMap& DebugMap::entry(DynDebug key, DynDebug value) { return this->key(key).value(value); }

DebugMap& DebugMap::key(DynDebug key) {
  if (!is_err(result_)) {
    if (has_key_) panicking::panic("attempted to begin a new map entry without completing the previous one");
    result_ = write_key(*fmt_, has_fields_, on_newline_, key);
    // Set only after the whole key and its ": " are out, so a failed key never counts as pending.
    if (!is_err(result_)) has_key_ = true;
  }
  return *this;
}

DebugMap& DebugMap::value(DynDebug value) {
  if (!is_err(result_)) {
    if (!has_key_) panicking::panic("attempted to format a map value before its key");
    result_ = write_value(*fmt_, on_newline_, value);
    if (!is_err(result_)) has_key_ = false;
  }
  // Set here and not in key(), since it stands for a preceding entry: the next key then writes ",
  // " or, in the pretty form, omits the opening line break.
  has_fields_ = true;
  return *this;
}

Result DebugMap::finish() {
  if (is_err(result_)) return result_;
  if (has_key_) panicking::panic("attempted to finish a map with a partial entry");
  result_ = fmt_->write_str("}");
  return result_;
}

Result DebugMap::finish_non_exhaustive() {
  if (is_err(result_)) return result_;
  if (has_key_) panicking::panic("attempted to finish a map with a partial entry");
  if (!has_fields_) {
    result_ = fmt_->write_str("..}");
  } else if (fmt_->alternate()) {
    PadAdapter slot;
    bool on_newline = true;
    Formatter writer = PadAdapter::wrap(*fmt_, slot, on_newline);
    result_ = writer.write_str("..\n");
    // Bypasses the adapter, so the brace lines up with the line that opened the map.
    if (!is_err(result_)) result_ = fmt_->write_str("}");
  } else {
    result_ = fmt_->write_str(", ..}");
  }
  return result_;
}

}  // namespace vesk::core::fmt::builders

namespace vesk::core::fmt {

builders::DebugMap Formatter::debug_map() { return builders::DebugMap(*this); }

}  // namespace vesk::core::fmt
