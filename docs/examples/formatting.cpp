// Formatting: format strings checked at compile time, formatted into a
// String, into a sink of one's own or straight to a descriptor.
#include <vesk/vesk.h>

#include <string>
#include <string_view>

using namespace vx;

namespace {

// Standard output, until the library has its own streams.
void put(const String& text) { (void)write_fd(1, text); }

// A function that takes formatted arguments, as the library's panics do.
void log_line(Str level, Arguments message) {
  FdWriter out(1);
  (void)format_to<"[{:<5}] ">(out, level);
  (void)write_fmt(out, message);
  (void)out.write_str("\n");
}

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        put(format<"{} + {} = {}\n">(1, 2, 1 + 2));
        // Width, fill, alignment and precision (in characters).
        put(format<"[{:<7}] [{:^7}] [{:>7}] [{:*^7}] [{:.3}]\n">("left", "mid", "right", "star", "cut off"));
        // Numbers align right, text left; a width may come from an argument.
        put(format<"[{:5}] [{:5}] [{:>w$}]\n">(42, "ab", 9, arg<"w">(4)));
        // Positions and names; an explicit one does not move the next-argument counter.
        put(format<"{0}{1}{0} {} {name}\n">("ab", "ba", arg<"name">("named")));
        // Integers: radix, sign, zero padding, 128 bits.
        put(format<"{:#x} {:#o} {:#b} {:+} {:05} {:#010X} {:e}\n">(255, 8, 5, 7, -42, 48879u, 1500));
        put(format<"{}\n">(u128::max()));
        // Debug shows text as a literal, with escapes.
        put(format<"{:?} {:?} {:?} {:x?}\n">("tab\t\"quoted\"", U'é', true, 255));
        // C++'s strings format as their text.
        std::string name = "Zoë";
        std::string_view view = "a view";
        const char* c_text = "a C string";
        put(format<"[{:>5}] [{}] [{:?}]\n">(name, view, c_text));
        // A String is a sink; so is a descriptor through FdWriter.
        String built;
        (void)format_to<"{}-{}">(built, "x", 1);
        FdWriter out(1);
        (void)format_to<"built {:?}, {} bytes\n">(out, built, built.len());
        log_line("info", format_args<"{} of {} done">(3, 4));
        return out.error().is_none() ? 0 : 1;
      },
      argc, argv);
}
