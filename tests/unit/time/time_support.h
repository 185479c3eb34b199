// Durations and clock readings as plain pairs, so that failed assertions
// print them readably.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/src/option/option.h"
#include "core/src/time/duration.h"
#include "std/src/sys/pal/unix/time.h"

namespace vesk_test {

using DurationParts = std::pair<uint64_t, uint32_t>;  // seconds, nanoseconds
using TimespecParts = std::pair<int64_t, uint32_t>;

inline DurationParts parts(vesk::core::time::Duration d) { return {d.as_secs(), d.subsec_nanos()}; }
inline TimespecParts parts(const vesk::std::sys::pal::unix::time::Timespec& t) {
  return {t.tv_sec, t.tv_nsec};
}

template <class T>
auto parts(const vesk::Option<T>& v) -> std::optional<decltype(parts(v.value()))> {
  if (v.is_none()) return std::nullopt;
  return parts(v.value());
}

constexpr uint64_t kU64Max = ~uint64_t{0};
constexpr int64_t kI64Max = INT64_MAX;
constexpr int64_t kI64Min = INT64_MIN;

}  // namespace vesk_test
