// Results and options: errors are values. VESK_TRY passes an error (or a
// None) on to the caller and otherwise yields the value.
#include <vesk/vesk.h>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

Result<int, ParseIntError> sum(Str a, Str b) {
  int x = VESK_TRY(parse<int>(a));
  int y = VESK_TRY(parse<int>(b));
  return Ok(x + y);
}

// The value of "name = value", or None when there is no '='.
Option<Str> value_of(Str line) {
  usize eq = VESK_TRY(find(line, U'='));
  return Some(trim(slice(line, eq + 1, line.len())));
}

// An error type of one's own; map_err and ok_or convert into it.
struct ConfigError {
  Str line;
  Str problem;
};

Result<u16, ConfigError> port_of(Str line) {
  Str text = VESK_TRY(value_of(line).ok_or(ConfigError{line, "no '='"}));
  return parse<u16>(text).map_err([&](ParseIntError) { return ConfigError{line, "not a port number"}; });
}

void show_port(Str line) {
  auto port = port_of(line);
  if (port.is_ok())
    put(format<"{:?}: port {}\n">(line, port.value()));
  else
    put(format<"{:?}: {}\n">(line, port.error().problem));
}

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        auto good = sum("40", "2");
        auto bad = sum("40", "two");
        put(format<"{} / {}\n">(good.value(), bad.error()));
        show_port("port = 8080");
        show_port("port 8080");
        show_port("port = 80000");
        // Combinators; the forms that take the value out are called on temporaries.
        Option<int> doubled = parse<int>("21").ok().map([](int v) { return v * 2; });
        int fallback = parse<int>("x").unwrap_or(-1);
        put(format<"{:?} {} {:?}\n">(doubled, fallback, value_of("no equals sign")));
        return 0;
      },
      argc, argv);
}
