// The demonstration program: enters the runtime as a compiled Vesk program
// does, formats a few values through compiled templates, writes them to
// standard output and returns its exit code. It uses the library as a C++
// user does: the umbrella header and the short names of namespace vx, beside
// C++'s own std::.
#include <vesk/vesk.h>

#include <string.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>
#include <utility>

using namespace vx;

namespace {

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

// A sink of one's own: a fixed buffer that refuses what does not fit.
struct LineBuffer {
  char data[32];
  usize len = 0;
  bool write_str(Str text) {
    if (text.len() > sizeof data - len) return false;
    memcpy(data + len, text.data(), text.len());
    len += text.len();
    return true;
  }
};

void put(const String& s) { (void)write_fd(1, s); }

int demo() {
  put(format<"Vesk runtime demonstration\n">());
  put(format<"{:-^40}\n">(" formatting "));
  put(format<"|{:<10}|{:^10}|{:>10}|\n">("left", "center", "right"));
  put(format<"|{:*<10}|{:.3}|{:é>6}|\n">(true, "truncated", U'ß'));
  put(format<"{} + {} = {}\n">(40, 2, 40 + 2));
  put(format<"{:+} {:05} {:>8} {:<8}|\n">(7, -42, 123456789012LL, -1));
  put(format<"{0} and {0} again, then {1}\n">("first", "second"));
  put(format<"width from an argument: [{:>w$}]\n">("x", arg<"w">(6)));
  put(format<"{{braces}} stay literal\n">());
  put(format<"{:-^40}\n">(" integers "));
  put(format<"{:#x} {:#o} {:#b} {:#010X}\n">(255, 8, 5, 48879u));
  put(format<"{:x?} {:?} {:x}\n">(255, -17, static_cast<signed char>(-1)));
  put(format<"{:e} {:.2e} {:+.0E}\n">(1234567, 125ULL, 99));
  put(format<"{}\n{}\n">(u128::max(), i128::min()));
  put(format<"{} parsed, {} in hexadecimal, and {:?}\n">(
      parse<int>("-17").unwrap(), from_str_radix<u32>("ff", 16).unwrap(), parse<u8>("300").is_err()));
  int local = 0;
  put(format<"an address: {:#p}\n">(&local));
  put(format<"{:-^40}\n">(" text and debug views "));
  put(format<"{:?} {:?} {:?}\n">("tab\there \"quoted\" e\u0301", U'\'', U'\u200b'));
  put(format<"{} / {}\n">(to_lowercase("\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3"),
                          to_uppercase("stra\u00dfe")));
  Point points[2] = {{1, 2}, {-3, 4}};
  put(format<"{:?}\n{:#?}\n">(points[0], points));
  put(format<"{:?} {:.2?} {:?}\n">(Duration::from_micros(1500), Duration::new_(2, 345678901),
                                   Duration::from_nanos(999)));

  put(format<"{:-^40}\n">(" C++ values "));
  std::string name = "Zoë";
  std::string_view view = "a view";
  const char* c_string = "a C string";
  const char* missing = nullptr;
  put(format<"[{:>6}] [{:.4}] [{:^12}] [{}] [{}]\n">(name, view, c_string, missing, 'c'));
  const char* bad = "bad \xff byte";
  put(format<"{:?} {:?} {:?} {:?}\n">(std::string("tab\t"), bad, 'q', '\xe9'));
  put(format<"invalid UTF-8 shows as U+FFFD: [{}]\n">(std::string("ab\xc3(d")));
  Str borrowed = name;
  put(format<"a Str from a std::string: {} bytes, {} characters\n">(borrowed.len(), char_count(borrowed)));
  LineBuffer line;
  FmtResult fits = format_to<"{} + {} = {}">(line, 1, 2, 3);
  LineBuffer narrow;
  FmtResult overflows = format_to<"{:>40}">(narrow, "too wide");
  put(format<"into a buffer of one's own: \"{}\" ({:?}); a 40-wide field fits: {:?}\n">(
      Str(line.data, line.len), fits == FmtResult::Ok, overflows == FmtResult::Ok));
  FdWriter out(1);
  (void)format_to<"straight to a descriptor: {} {}\n">(out, 42, "through FdWriter");

  put(format<"{:-^40}\n">(" I/O errors "));
  // A failed call's errno as an io::Error, a bare kind, and a message of one's own.
  io::Error failed = ::close(-1) == -1 ? io::Error::from_current_errno() : io::Error(io::ErrorKind::Other);
  put(format<"{}\n{:?}\n">(failed, failed));
  io::Error custom = io::Error::new_(io::ErrorKind::InvalidData, "no header line");
  put(format<"{} ({:?}); {:?}\n">(io::Error(io::ErrorKind::WouldBlock), io::ErrorKind::WouldBlock, custom));
  // A pipe: both ends close-on-exec; with the reader gone, writing is BrokenPipe.
  {
    auto [reader, writer] = io::pipe().unwrap();
    (void)write_fd(writer.as_fd(), Str("through a pipe"));
    u8 got[32];
    usize n = reader.read(got, sizeof got).unwrap_or(0);
    put(format<"{:?} read {:?}\n">(reader, Str(reinterpret_cast<const char*>(got), n)));
    { io::PipeReader gone = std::move(reader); }
    io::Result<usize> lost = writer.write(got, n);
    if (lost.is_err()) put(format<"then: {}\n">(lost.error()));
  }

  put(format<"{:-^40}\n">(" threads, locks and time "));
  put(format<"{:?}\n">(thread::current()));
  // Four threads meet at a barrier, then add to one counter under a mutex;
  // the first to ask fills a one-time cell.
  constinit static Mutex<long> counter(0);
  constinit static OnceLock<u64> first_worker;
  Barrier gate(4);
  Instant began = Instant::now();
  std::thread workers[4];
  for (auto& w : workers)
    w = std::thread([&] {
      (void)gate.wait();
      first_worker.get_or_init([] { return thread::current_id().value; });
      for (int i = 0; i < 100000; ++i) *counter.lock().value() += 1;
    });
  for (auto& w : workers) w.join();
  Duration took = began.elapsed();
  put(format<"4 threads counted to {} under one mutex; a worker with id {} came first\n">(
      *counter.lock().value(), *first_worker.get()));
  put(format<"that took less than a minute: {}\n">(took < Duration::from_secs(60)));
  Duration lap = Duration::from_millis(1500);
  put(format<"{:?} * 3 = {:?}; {:?} - 2s is {}\n">(
      lap, lap * 3, lap,
      lap.checked_sub(Duration::from_secs(2)).is_some() ? Str("defined") : Str("not a duration")));
  put(format<"2.5e-9 s as a Duration: {:?}\n">(Duration::from_secs_f64(2.5e-9)));
  auto since_epoch = SystemTime::now().duration_since(UNIX_EPOCH);
  put(format<"the wall clock is past 2020: {}\n">(since_epoch.is_ok() &&
                                                  since_epoch.value() > Duration::from_secs(1577836800)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return start([] { return demo(); }, argc, argv);
}
