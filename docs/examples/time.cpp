// Durations and clocks. A Duration is whole seconds and nanoseconds; Instant
// reads the monotonic clock, SystemTime the wall clock. (The clocks' values
// vary from run to run, so this prints only what follows from arithmetic.)
#include <vesk/vesk.h>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        Duration lap = Duration::from_millis(1500);
        put(format<"{:?} {:?} {:?} {:?}\n">(lap, lap * 3, lap / 4, Duration::new_(2, 345678901)));
        put(format<"{:.2?} {:?} {:?} {:?}\n">(Duration::new_(2, 345678901), Duration::from_micros(1500),
                                              Duration::from_nanos(999), Duration::from_secs_f64(0.25)));
        put(format<"{} s + {} ns; {} ms in all; {}\n">(lap.as_secs(), lap.subsec_nanos(), lap.as_millis(),
                                                       lap.as_secs_f64() == 1.5));
        // The checked forms give None where the plain operators would panic.
        put(format<"{:?} {:?} {:?}\n">(lap.checked_sub(Duration::from_secs(2)),
                                       Duration::max().checked_add(Duration::from_nanos(1)),
                                       lap.saturating_sub(Duration::from_secs(2))));
        auto negative = Duration::try_from_secs_f64(-1.0);
        put(format<"{}\n">(negative.error()));

        // Instants: points on the monotonic clock, and durations between them.
        Instant begin = Instant::now();
        Instant later = begin + lap;
        put(format<"{:?} {:?} {:?} {}\n">(later - begin, begin.checked_duration_since(later),
                                          begin.saturating_duration_since(later), later > begin));
        put(format<"elapsed is never negative: {}\n">(begin.elapsed() >= Duration::zero()));

        // The wall clock, as a duration since the Unix epoch.
        auto since_epoch = SystemTime::now().duration_since(UNIX_EPOCH);
        put(format<"the wall clock is past 2020: {}\n">(
            since_epoch.is_ok() && since_epoch.value() > Duration::from_secs(1577836800)));
        auto before_epoch = UNIX_EPOCH.duration_since(UNIX_EPOCH + lap);
        put(format<"{}; {:?}\n">(before_epoch.error(), before_epoch.error()));
        return 0;
      },
      argc, argv);
}
