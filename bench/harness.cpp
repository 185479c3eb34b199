/*
 * Runs the registered benchmarks and turns their timings into a table that sets each peer beside
 * "ours". The "<case>/<impl>" string ties it together: register_run stores an entry and registers
 * a benchmark under that name, ReportRuns files timings under it, and figure looks them up by it.
 * Registration has to finish before the run starts, because mismatch_seen is read between the two
 * and the table walks entries() at the end. main settles the flags and the output mode first, then
 * hands run_all to the runtime.
 */
#include "harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>

#include "vesk/rt.h"

namespace vesk_bench {

// Builds the range [lo, hi] of the chosen length, then draws from it: 3 digits give [100, 999].
// max_digits must not exceed the number of digits in max, or lo would step past max and the range
// would be inverted.
std::uint64_t decimal_length_uniform(Rng& rng, unsigned max_digits, std::uint64_t max) {
  unsigned digits = static_cast<unsigned>(rng.between(1, max_digits));
  std::uint64_t lo = 0, hi = 9;
  for (unsigned d = 1; d < digits; ++d) {
    lo = hi + 1;
    // Dividing max avoids overflow in hi * 10 + 9. With max 4294967295 and 10 digits, hi reaches
    // 999999999, which is above 429496729, so it becomes max and the range is [1000000000,
    // 4294967295].
    hi = hi > max / 10 ? max : hi * 10 + 9;
  }
  // The loop can still leave hi above max: with max 95 and two digits, 9 > 9 is false and hi
  // becomes 99, so it is clamped to 95 here.
  return rng.between(lo, std::min(hi, max));
}

std::uint64_t hex_length_uniform(Rng& rng, unsigned max_digits) {
  unsigned digits = static_cast<unsigned>(rng.between(1, max_digits));
  // Sixteen digits would need a shift by 64, which is undefined for a 64-bit value. Three digits
  // give 0x100 to 0xfff.
  std::uint64_t hi = digits == 16 ? ~std::uint64_t{0} : (std::uint64_t{1} << (4 * digits)) - 1;
  std::uint64_t lo = digits == 1 ? 0 : std::uint64_t{1} << (4 * (digits - 1));
  return rng.between(lo, hi);
}

namespace detail {
namespace {

struct Entry {
  std::string case_name;
  std::string impl;
  bool ours;
  double ops_per_iteration;
};

// Everything registered, in order; the run names are "<case>/<impl>".
std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

bool mismatch_seen = false;

std::string run_name(const Entry& e) { return e.case_name + "/" + e.impl; }

double to_ns(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return value;
    case benchmark::kMicrosecond:
      return value * 1e3;
    case benchmark::kMillisecond:
      return value * 1e6;
    case benchmark::kSecond:
      return value * 1e9;
  }
  return value;
}

// Takes a copy, so sorting leaves the caller's samples in order. v must not be empty; an even
// count averages the middle two, so {3, 1, 4, 2} gives 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The console output of Google Benchmark, then the comparison table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      double ns = to_ns(run.GetAdjustedRealTime(), run.time_unit);
      const std::string& name = run.run_name.function_name;
      // Single repetitions are collected one by one. The library's own median is kept for runs
      // that report only aggregates, where figure finds no samples.
      if (run.run_type == Run::RT_Iteration)
        samples_[name].push_back(ns);
      else if (run.aggregate_name == "median")
        medians_[name] = {ns, static_cast<std::size_t>(run.repetitions)};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    print_table(GetOutputStream());
  }

 private:
  // The figure of one run: the median of its repetitions, per operation.
  bool figure(const Entry& e, double& ns, std::size_t& reps) const {
    std::string name = run_name(e);
    auto s = samples_.find(name);
    if (s != samples_.end() && !s->second.empty()) {
      // An iteration of 16000000 ns that does 800000 operations counts as 20 ns.
      ns = median(s->second) / e.ops_per_iteration;
      reps = s->second.size();
      return true;
    }
    auto m = medians_.find(name);
    if (m == medians_.end()) return false;
    ns = m->second.first / e.ops_per_iteration;
    reps = m->second.second;
    return true;
  }

  void print_table(std::ostream& out) const {
    struct Row {
      std::string case_name, impl, ns, ratio;
    };
    std::vector<Row> rows;
    std::map<std::string, double> ours_ns;
    std::size_t max_reps = 0;
    // A separate first pass, so that a peer gets its ratio even when it was registered before
    // "ours".
    for (const Entry& e : entries()) {
      double ns;
      std::size_t reps;
      if (e.ours && figure(e, ns, reps)) ours_ns[e.case_name] = ns;
    }
    for (const Entry& e : entries()) {
      double ns;
      std::size_t reps;
      // Runs that were filtered out or ended in an error have no figure and get no row.
      if (!figure(e, ns, reps)) continue;
      max_reps = std::max(max_reps, reps);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.2f", ns);
      Row row{e.case_name, e.impl + (e.ours ? " (ours)" : ""), buf, ""};
      auto o = ours_ns.find(e.case_name);
      // The ratio uses the unrounded figures: 5 ns against a peer's 10 ns prints 0.50. It stays
      // blank when "ours" did not run.
      if (!e.ours && o != ours_ns.end() && ns > 0) {
        std::snprintf(buf, sizeof buf, "%.2f", o->second / ns);
        row.ratio = buf;
      }
      rows.push_back(row);
    }
    if (rows.empty()) return;

    Row head{"case", "implementation", "ns/op", "ours/peer"};
    std::size_t w0 = head.case_name.size(), w1 = head.impl.size(), w2 = head.ns.size();
    for (const Row& r : rows) {
      w0 = std::max(w0, r.case_name.size());
      w1 = std::max(w1, r.impl.size());
      w2 = std::max(w2, r.ns.size());
    }
    // The widths are maxima over the heading and all rows, so these unsigned subtractions cannot
    // wrap.
    auto line = [&](const Row& r) {
      out << r.case_name << std::string(w0 - r.case_name.size() + 2, ' ') << r.impl
          << std::string(w1 - r.impl.size() + 2, ' ') << std::string(w2 - r.ns.size(), ' ') << r.ns << "  "
          << r.ratio << '\n';
    };
    out << '\n'
        << "Nanoseconds per operation, "
        << (max_reps > 1 ? "median of " + std::to_string(max_reps) + " repetitions" : std::string("one run"))
        << "; ours/peer below 1 means ours is faster.\n";
    line(head);
    std::string previous;
    for (const Row& r : rows) {
      // Compares neighbours only, so a case's entries must be registered together to form one
      // block.
      if (!previous.empty() && r.case_name != previous) out << '\n';
      previous = r.case_name;
      line(r);
    }
    out.flush();
  }

  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, std::pair<double, std::size_t>> medians_;  // figure, repetitions
};

int run_all(bool console) {
  register_cases();
  // Case checks its implementations while register_cases() runs, so a disagreement is known before
  // anything is timed.
  if (mismatch_seen) return 1;
  if (!console) {
    // --benchmark_format=json or csv: the machine-readable output alone.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  }
  int options = benchmark::ConsoleReporter::OO_Tabular;
  if (isatty(1)) options |= benchmark::ConsoleReporter::OO_Color;
  TableReporter reporter(static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace

benchmark::internal::Benchmark* register_run(const std::string& case_name, const std::string& impl, bool ours,
                                             std::function<void(benchmark::State&)> run,
                                             double ops_per_iteration) {
  entries().push_back(Entry{case_name, impl, ours, ops_per_iteration});
  return benchmark::RegisterBenchmark(run_name(entries().back()).c_str(), std::move(run))
      ->Unit(benchmark::kNanosecond);
}

void report_mismatch(const std::string& case_name, const std::string& impl, const std::string& reference,
                     std::size_t index, std::string_view got, std::string_view expected) {
  // A string_view need not end in a null character, hence the explicit lengths.
  std::fprintf(stderr, "%s: %s gives \"%.*s\" for input %zu, %s gives \"%.*s\"\n", case_name.c_str(),
               impl.c_str(), static_cast<int>(got.size()), got.data(), index, reference.c_str(),
               static_cast<int>(expected.size()), expected.data());
  mismatch_seen = true;
}

std::uint64_t seed_of(std::string_view case_name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
  // The cast keeps a negative char from being sign-extended into the upper bits of the hash.
  // Renaming a case changes its seed and so its inputs.
  for (char c : case_name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return h;
}

}  // namespace detail
}  // namespace vesk_bench

// Google Benchmark takes its flags first; the runs happen inside the runtime,
// entered as a compiled program enters it. Repetitions of different runs are
// interleaved in random order unless the command line says otherwise, so that
// a slow phase of the machine is spread over all implementations instead of
// landing on one of them.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Placed ahead of the user's flags because a later flag overrides an earlier one.
  args.insert(args.begin() + 1, interleave);
  args.push_back(nullptr);
  argc += 1;
  argv = args.data();
  bool console = true;
  // Scanned before Initialize, which removes the flags it recognises from argv. The last format
  // flag decides.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--benchmark_format=")) console = arg == "--benchmark_format=console";
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  return vesk::rt::start([console] { return vesk_bench::detail::run_all(console); }, argc, argv);
}
