// The benchmark harness. Each program (bench_<area>) defines register_cases(),
// which builds its cases; a case is one pool of inputs and a set of
// implementations that all format it: the library's own ("ours") and its
// peers, run side by side in the same process on the same inputs.
//
//   void vesk_bench::register_cases() {
//     Case<u32>("u32_uniform", [](Rng& rng) { return static_cast<u32>(rng.next()); })
//         .ours("vesk", [buf = NumBuffer{}](u32 v) mutable { return format_into(v, buf); })
//         .peer("snprintf", [buf = Chars{}](u32 v) mutable { ...; return std::string_view(...); });
//   }
//
// An implementation is a callable that takes one input and returns its text as
// anything text_of() accepts (a view into a buffer the callable owns, a
// std::string, a vesk String, ...). The timed loop calls it once per iteration
// on the next value of the pool, cycling through all kPoolSize values so that
// the branch predictor cannot learn one, and passes the result to
// benchmark::DoNotOptimize. Before anything is timed, every implementation
// formats the whole pool and must give the same texts as the first one added;
// a mismatch is reported and the program fails.
//
// Work that does not produce text (locking, one-time initialisation) is
// registered as a raw timed loop with detail::register_run, under a case and
// implementation name like any other, and shows in the same table.
//
// The program takes Google Benchmark's flags (--benchmark_filter,
// --benchmark_repetitions, --benchmark_min_time, --benchmark_out, ...) and
// turns on --benchmark_enable_random_interleaving unless told otherwise. After
// the runs it prints a table: case, implementation, nanoseconds per operation
// (the median of the repetitions when there are several) and ours/peer for
// each peer, so that a ratio below 1 means ours is faster. With
// --benchmark_format=json or csv it prints that format alone, without the
// table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "alloc/src/string/string.h"
#include "core/src/str/str.h"

namespace vesk_bench {

inline constexpr std::size_t kPoolSize = 4096;
static_assert((kPoolSize & (kPoolSize - 1)) == 0, "the pool index wraps with a mask");

// A small deterministic generator (splitmix64), so that the inputs are the same
// on every machine and with every standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // Uniform in [lo, hi], without modulo bias.
  std::uint64_t between(std::uint64_t lo, std::uint64_t hi) {
    std::uint64_t span = hi - lo + 1;
    if (span == 0) return next();
    std::uint64_t threshold = (0 - span) % span;
    std::uint64_t x = next();
    while (x < threshold) x = next();
    return lo + x % span;
  }

  bool coin() { return (next() >> 63) != 0; }

 private:
  std::uint64_t state_;
};

// A value whose number of decimal digits is uniform over 1..max_digits (0 counts
// as one digit); values above `max` are never produced, so the longest length
// covers [10^(max_digits-1), max].
std::uint64_t decimal_length_uniform(Rng& rng, unsigned max_digits, std::uint64_t max = ~std::uint64_t{0});
// The same for hexadecimal digits, 1..max_digits (at most 16).
std::uint64_t hex_length_uniform(Rng& rng, unsigned max_digits);

// The text of an implementation's result, for the agreement check.
inline std::string_view text_of(std::string_view s) { return s; }
inline std::string_view text_of(const std::string& s) { return s; }
inline std::string_view text_of(vesk::Str s) { return {s.data(), s.len()}; }
inline std::string_view text_of(const vesk::alloc::string::String& s) { return text_of(s.as_str()); }

namespace detail {

// Registers one timed run named "<case>/<impl>" with Google Benchmark and
// records it for the closing table. This is also the way in for runs that
// are not formatting (a raw timed loop); when one iteration of the loop is
// `ops_per_iteration` operations, the table divides by it, so that its figure
// is still per operation. The returned run can be tuned further
// (UseManualTime, UseRealTime, ...).
benchmark::internal::Benchmark* register_run(const std::string& case_name, const std::string& impl, bool ours,
                                             std::function<void(benchmark::State&)> run,
                                             double ops_per_iteration = 1);
// Records that an implementation disagreed with the reference on an input.
void report_mismatch(const std::string& case_name, const std::string& impl, const std::string& reference,
                     std::size_t index, std::string_view got, std::string_view expected);
std::uint64_t seed_of(std::string_view case_name);

}  // namespace detail

template <class T>
class Case {
 public:
  // The pool is generated once, with a seed fixed by the case name. The
  // agreement check covers the first `checked` values (all by default; one is
  // enough when every value is the same large input).
  template <class Gen>
  Case(std::string name, Gen gen, std::size_t checked = kPoolSize)
      : name_(std::move(name)), checked_(checked) {
    Rng rng(detail::seed_of(name_));
    auto pool = std::make_shared<std::vector<T>>();
    pool->reserve(kPoolSize);
    for (std::size_t i = 0; i < kPoolSize; ++i) pool->push_back(gen(rng));
    pool_ = std::move(pool);
  }

  const std::vector<T>& pool() const { return *pool_; }

  template <class F>
  Case& ours(const std::string& impl, F f) {
    add(impl, true, std::move(f));
    return *this;
  }
  template <class F>
  Case& peer(const std::string& impl, F f) {
    add(impl, false, std::move(f));
    return *this;
  }

 private:
  template <class F>
  void add(const std::string& impl, bool is_ours, F f) {
    check(impl, f);
    detail::register_run(name_, impl, is_ours, [pool = pool_, f](benchmark::State& state) {
      F local = f;  // the callable's buffers live on this frame
      const T* values = pool->data();
      std::size_t i = 0;
      for (auto _ : state) {
        auto result = local(values[i]);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & (kPoolSize - 1);
      }
    });
  }

  template <class F>
  void check(const std::string& impl, F f) {
    bool first = reference_.empty();
    if (first) reference_name_ = impl;
    for (std::size_t i = 0; i < checked_ && i < kPoolSize; ++i) {
      auto result = f((*pool_)[i]);
      std::string_view text = text_of(result);
      if (first) {
        reference_.emplace_back(text);
      } else if (text != reference_[i]) {
        detail::report_mismatch(name_, impl, reference_name_, i, text, reference_[i]);
        return;
      }
    }
  }

  std::string name_;
  std::size_t checked_;
  std::shared_ptr<const std::vector<T>> pool_;
  std::string reference_name_;
  std::vector<std::string> reference_;
};

// Defined by each program.
void register_cases();

}  // namespace vesk_bench
