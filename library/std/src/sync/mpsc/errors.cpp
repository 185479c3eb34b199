/*
 * Display writes a full sentence through pad, and Debug writes the bare name through write_str.
 * The value arrives as an untyped pointer and is cast without a check, so it must point to the
 * error type of the specialization; the typed overloads in the header ensure that.
 */
#include "std/src/sync/mpsc/errors.h"

#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt {

using std::sync::mpsc::RecvError;
using std::sync::mpsc::RecvTimeoutError;
using std::sync::mpsc::TryRecvError;

// RecvError has no state, so the pointer is not read.
Result Display<RecvError>::fmt(const void*, Formatter* f) { return f->pad("receiving on a closed channel"); }

Result Debug<RecvError>::fmt(const void*, Formatter* f) { return f->write_str("RecvError"); }

Result Display<TryRecvError>::fmt(const void* value, Formatter* f) {
  const TryRecvError& self = *static_cast<const TryRecvError*>(value);
  // A value other than Empty gets the closed-channel text, the same one RecvError uses.
  return f->pad(self == TryRecvError::Empty ? Str("receiving on an empty channel")
                                            : Str("receiving on a closed channel"));
}

Result Debug<TryRecvError>::fmt(const void* value, Formatter* f) {
  const TryRecvError& self = *static_cast<const TryRecvError*>(value);
  return f->write_str(self == TryRecvError::Empty ? Str("Empty") : Str("Disconnected"));
}

Result Display<RecvTimeoutError>::fmt(const void* value, Formatter* f) {
  const RecvTimeoutError& self = *static_cast<const RecvTimeoutError*>(value);
  // Disconnected is worded differently here than for TryRecvError, so code that compares these
  // texts must treat the two separately.
  return f->pad(self == RecvTimeoutError::Timeout ? Str("timed out waiting on channel")
                                                  : Str("channel is empty and sending half is closed"));
}

Result Debug<RecvTimeoutError>::fmt(const void* value, Formatter* f) {
  const RecvTimeoutError& self = *static_cast<const RecvTimeoutError*>(value);
  return f->write_str(self == RecvTimeoutError::Timeout ? Str("Timeout") : Str("Disconnected"));
}

}  // namespace vesk::core::fmt
