// DebugMap: the debug form of a map, from Formatter::debug_map. Compact:
// `{k: v, k: v}`; pretty (alternate flag): one indented `k: v,` line per entry
// between `{` and `}`. An entry is a key and then its value, written by entry()
// or by key() and value() separately; anything else is a usage error and
// panics (only while no write has failed). The first failed write is kept:
// later calls write nothing and finish returns the error.
#pragma once

#include "core/src/export.h"
#include "core/src/fmt/debug_dyn.h"
#include "core/src/fmt/formatter.h"

namespace vesk::core::fmt::builders {

class VESK_EXPORT DebugMap {
 public:
  DebugMap& entry(DynDebug key, DynDebug value);
  template <class K, class V>
  DebugMap& entry(const K& key, const V& value) {
    return entry(as_dyn_debug(key), as_dyn_debug(value));
  }

  // Panics with "attempted to begin a new map entry without completing the
  // previous one" when a key is already waiting for its value.
  DebugMap& key(DynDebug key);
  template <class K>
  DebugMap& key(const K& k) {
    return key(as_dyn_debug(k));
  }

  // Panics with "attempted to format a map value before its key" when no key
  // is waiting.
  DebugMap& value(DynDebug value);
  template <class V>
  DebugMap& value(const V& v) {
    return value(as_dyn_debug(v));
  }

  // Closes with "}". Panics with "attempted to finish a map with a partial
  // entry" when a key is waiting for its value.
  Result finish();
  // Closes with ".." for entries left out: "{1: 2, ..}", "{..}", or an
  // indented ".." line in the pretty form; panics as finish does.
  Result finish_non_exhaustive();

 private:
  friend class fmt::Formatter;
  explicit DebugMap(Formatter& f)
      : fmt_(&f), result_(f.write_str("{")), has_fields_(false), has_key_(false), on_newline_(true) {}

  Formatter* fmt_;
  Result result_;
  bool has_fields_;
  // A key was written and its value is pending.
  bool has_key_;
  // The line state of the pretty form's indentation, carried from a key to its
  // value so that both are on one line.
  bool on_newline_;
};

}  // namespace vesk::core::fmt::builders
