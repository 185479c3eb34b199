// The demonstration program: enters the runtime as a compiled Vesk program
// does, formats a few values into Strings through compiled templates, writes
// them to standard output and returns its exit code.
#include <unistd.h>

#include <thread>

#include "alloc/src/str/case.h"
#include "core/src/time/duration.h"
#include "std/src/sync/barrier.h"
#include "std/src/sync/once_lock.h"
#include "std/src/sync/poison/mutex.h"
#include "std/src/thread/current/current.h"
#include "std/src/time/instant.h"
#include "std/src/time/system_time.h"
#include "vesk/fmt.h"
#include "vesk/rt.h"

namespace {

using vesk::Str;

// A user type with a Debug form through the builders.
struct Point {
  int x;
  int y;
};

}  // namespace

template <>
struct vesk::core::fmt::Debug<Point> {
  static Result fmt(const Point& p, Formatter& f) {
    return f.debug_struct("Point").field("x", p.x).field("y", p.y).finish();
  }
};

namespace {

void put(const vesk::alloc::string::String& s) {
  const vesk::u8* p = s.bytes();
  vesk::usize left = s.len();
  while (left > 0) {
    ssize_t n = ::write(1, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<vesk::usize>(n);
  }
}

int demo() {
  put(vesk::fmt::format<"Vesk runtime demonstration\n">());
  put(vesk::fmt::format<"{:-^40}\n">(Str(" formatting ")));
  put(vesk::fmt::format<"|{:<10}|{:^10}|{:>10}|\n">(Str("left"), Str("center"), Str("right")));
  put(vesk::fmt::format<"|{:*<10}|{:.3}|{:é>6}|\n">(true, Str("truncated"), U'ß'));
  put(vesk::fmt::format<"{} + {} = {}\n">(40, 2, 40 + 2));
  put(vesk::fmt::format<"{:+} {:05} {:>8} {:<8}|\n">(7, -42, 123456789012LL, -1));
  put(vesk::fmt::format<"{0} and {0} again, then {1}\n">(Str("first"), Str("second")));
  put(vesk::fmt::format<"width from an argument: [{:>w$}]\n">(Str("x"), vesk::fmt::arg<"w">(6)));
  put(vesk::fmt::format<"{{braces}} stay literal\n">());
  put(vesk::fmt::format<"{:-^40}\n">(Str(" integers ")));
  put(vesk::fmt::format<"{:#x} {:#o} {:#b} {:#010X}\n">(255, 8, 5, 48879u));
  put(vesk::fmt::format<"{:x?} {:?} {:x}\n">(255, -17, static_cast<signed char>(-1)));
  put(vesk::fmt::format<"{:e} {:.2e} {:+.0E}\n">(1234567, 125ULL, 99));
  put(vesk::fmt::format<"{}\n{}\n">(vesk::u128::max(), vesk::i128::min()));
  int local = 0;
  put(vesk::fmt::format<"an address: {:#p}\n">(&local));
  put(vesk::fmt::format<"{:-^40}\n">(Str(" text and debug views ")));
  put(vesk::fmt::format<"{:?} {:?} {:?}\n">(Str("tab\there \"quoted\" e\u0301"), U'\'', U'\u200b'));
  put(vesk::fmt::format<"{} / {}\n">(
      vesk::alloc::str::to_lowercase("\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3"),
      vesk::alloc::str::to_uppercase("stra\u00dfe")));
  Point points[2] = {{1, 2}, {-3, 4}};
  put(vesk::fmt::format<"{:?}\n{:#?}\n">(points[0], points));
  put(vesk::fmt::format<"{:?} {:.2?} {:?}\n">(vesk::core::time::Duration::from_micros(1500),
                                              vesk::core::time::Duration::new_(2, 345678901),
                                              vesk::core::time::Duration::from_nanos(999)));

  put(vesk::fmt::format<"{:-^40}\n">(Str(" threads, locks and time ")));
  using vesk::core::time::Duration;
  put(vesk::fmt::format<"{:?}\n">(vesk::std::thread::current::current()));
  // Four threads meet at a barrier, then add to one counter under a mutex;
  // the first to ask fills a one-time cell.
  constinit static vesk::std::sync::Mutex<long> counter(0);
  constinit static vesk::std::sync::OnceLock<vesk::u64> first_worker;
  vesk::std::sync::Barrier start(4);
  vesk::std::time::Instant began = vesk::std::time::Instant::now();
  std::thread workers[4];
  for (auto& w : workers)
    w = std::thread([&] {
      (void)start.wait();
      first_worker.get_or_init([] { return vesk::std::thread::current::thread_id_of_current().value; });
      for (int i = 0; i < 100000; ++i) *counter.lock().value() += 1;
    });
  for (auto& w : workers) w.join();
  Duration took = began.elapsed();
  put(vesk::fmt::format<"4 threads counted to {} under one mutex; a worker with id {} came first\n">(
      *counter.lock().value(), *first_worker.get()));
  put(vesk::fmt::format<"that took less than a minute: {}\n">(took < Duration::from_secs(60)));
  Duration lap = Duration::from_millis(1500);
  put(vesk::fmt::format<"{:?} * 3 = {:?}; {:?} - 2s is {}\n">(
      lap, lap * 3, lap,
      lap.checked_sub(Duration::from_secs(2)).is_some() ? Str("defined") : Str("not a duration")));
  put(vesk::fmt::format<"2.5e-9 s as a Duration: {:?}\n">(Duration::from_secs_f64(2.5e-9)));
  auto since_epoch = vesk::std::time::SystemTime::now().duration_since(vesk::std::time::UNIX_EPOCH);
  put(vesk::fmt::format<"the wall clock is past 2020: {}\n">(
      since_epoch.is_ok() && since_epoch.value() > Duration::from_secs(1577836800)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return vesk::rt::start([] { return demo(); }, argc, argv);
}
