// Integer parsing: an optional sign, then digits and nothing else. The error
// says what went wrong first.
#include <vesk/vesk.h>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        const Str inputs[] = {"42", "-128", "+7", "", "-", "12a", " 1", "128", "-129"};
        for (Str text : inputs) {
          auto parsed = parse<i8>(text);
          if (parsed.is_ok())
            put(format<"{:?} -> {}\n">(text, parsed.value()));
          else
            put(format<"{:?} -> {:?}: {}\n">(text, parsed.error().kind, parsed.error()));
        }
        // Other radixes, 2 to 36; letters in either case.
        put(format<"{} {} {} {}\n">(
            from_str_radix<u32>("ff", 16).unwrap(), from_str_radix<u32>("777", 8).unwrap(),
            from_str_radix<i64>("-Zz", 36).unwrap(), from_str_radix<u8>("102", 2).is_err()));
        // Each type's own limits.
        put(format<"{} {}\n">(parse<u64>("18446744073709551615").unwrap(),
                              parse<u64>("18446744073709551616").error()));
        return 0;
      },
      argc, argv);
}
