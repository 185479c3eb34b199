// Uses the clocks and durations through the shared object only, as compiled
// programs do. The first argument picks what it does:
//   texts               prints one line per check (see clocks_test.cpp)
//   instant-overflow    adds the largest duration to an instant (panics)
//   duration-overflow   adds a nanosecond to the largest duration (panics)
#include <string.h>
#include <unistd.h>

#include "std/src/time/time.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

namespace {

using vesk::core::time::Duration;
using vesk::std::time::Instant;
using vesk::std::time::SystemTime;
using vesk::std::time::UNIX_EPOCH;

void put(const vesk::alloc::string::String& s) { (void)!write(1, s.as_str().data(), s.as_str().len()); }

int texts() {
  put(vesk::fmt::format<"{:?}\n">(Duration::from_secs_f64(1.5) + Duration::from_millis(250)));
  put(vesk::fmt::format<"{}\n">(Duration::try_from_secs_f64(-1.0).error()));
  put(vesk::fmt::format<"{:?}\n">(Duration::try_from_secs_f32(1e30f).error()));

  SystemTime now = SystemTime::now();
  auto since = now.duration_since(UNIX_EPOCH);
  auto before = UNIX_EPOCH.duration_since(now);
  bool same = since.is_ok() && before.is_err() && before.error().duration() == since.value();
  put(vesk::fmt::format<"{} {}\n">(same, before.error()));
  put(vesk::fmt::format<"{:?}\n">(UNIX_EPOCH - Duration::new_(0, 1)));

  Instant start = Instant::now();
  Instant later = start + Duration::from_secs(60);
  put(vesk::fmt::format<"{:?} {:?}\n">(later.elapsed(), later - start));
  put(vesk::fmt::format<"{}\n">(Instant::now() >= start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  return vesk::rt::start(
      [mode] {
        if (strcmp(mode, "instant-overflow") == 0) (void)(Instant::now() + Duration::max());
        if (strcmp(mode, "duration-overflow") == 0) (void)(Duration::max() + Duration::new_(0, 1));
        return texts();
      },
      argc, argv);
}
