// Clock reads: Instant::now against a direct clock_gettime(CLOCK_MONOTONIC),
// and SystemTime::now against clock_gettime(CLOCK_REALTIME). The library's
// reads are calls into the shared object, so the difference is the cost of
// that call and the checks on the result.
//
// The agreement check only asks that every reading be a valid time value:
// two clock reads never give the same text.
#include <time.h>

#include <cstdint>
#include <string_view>

#include "harness.h"
#include "std/src/time/instant.h"
#include "std/src/time/system_time.h"

namespace vesk_bench {
namespace {

struct Reading {
  std::int64_t sec;
  std::uint32_t nsec;
};
std::string_view text_of(const Reading& r) { return r.sec > 0 && r.nsec < 1000000000 ? "valid" : "invalid"; }

Reading libc_read(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return {ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec)};
}

// The pool's values are unused: each call reads the clock.
int no_input(Rng&) { return 0; }

}  // namespace

void register_cases() {
  Case<int>("monotonic", no_input, 64)
      .ours("Instant::now",
            [](int) {
              auto t = vesk::std::time::Instant::now().as_inner().t;
              return Reading{t.tv_sec, t.tv_nsec};
            })
      .peer("clock_gettime", [](int) { return libc_read(CLOCK_MONOTONIC); });
  Case<int>("realtime", no_input, 64)
      .ours("SystemTime::now",
            [](int) {
              auto t = vesk::std::time::SystemTime::now().as_inner().t;
              return Reading{t.tv_sec, t.tv_nsec};
            })
      .peer("clock_gettime", [](int) { return libc_read(CLOCK_REALTIME); });
}

}  // namespace vesk_bench
