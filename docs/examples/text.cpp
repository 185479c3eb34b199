// Text: borrowed (Str) and owned (String) UTF-8, checks of foreign bytes,
// case, search and UTF-16. Offsets are in bytes.
#include <vesk/vesk.h>

using namespace vx;

namespace {

void put(const String& text) { (void)write_fd(1, text); }

}  // namespace

int main(int argc, char** argv) {
  return start(
      [] {
        Str word = "naïve";
        put(format<"{:?}: {} bytes, {} characters\n">(word, word.len(), char_count(word)));

        // Bytes from outside become text only after a check.
        const char raw[] = "ok \xff\xfe end";
        auto checked = from_utf8(raw, sizeof raw - 1);
        if (checked.is_err()) put(format<"rejected: {}\n">(checked.error()));
        auto lossy = String::from_utf8_lossy(reinterpret_cast<const u8*>(raw), sizeof raw - 1);
        put(format<"lossy: {}\n">(lossy.as_str()));

        // Case: of whole texts (a new String; a final Σ becomes ς), and of single
        // characters (an iterator of 1 to 3 characters).
        put(format<"{} {}\n">(to_uppercase("straße"), to_lowercase("ΟΔΥΣΣΕΥΣ")));
        auto upper = to_uppercase(U'ß');
        String eszett;
        for (auto c = upper.next(); c.is_some(); c = upper.next()) eszett.push(c.value());
        put(format<"'ß' in upper case: {} ({} characters)\n">(eszett, char_count(eszett.as_str())));
        put(format<"{} {} {} {}\n">(is_alphabetic(U'é'), is_numeric(U'٣'), is_whitespace(U'\u3000'),
                                    is_uppercase(U'a')));

        // Search, split and trim.
        Str line = "  alpha,beta,,gamma  ";
        Str items = trim(line);
        put(format<"{} {:?} {:?} {:?}\n">(contains(items, "beta"), find(items, "gamma"), find(items, U','),
                                          find(items, "delta")));
        Split parts = split(items, U',');
        for (auto part = parts.next(); part.is_some(); part = parts.next()) put(format<"[{}]">(part.value()));
        put(format<"\n{}\n">(slice(items, 6, 10)));

        // UTF-16: encoding, and decoding with or without errors.
        auto units = encode_utf16("a€𝄞");
        Str space = "";
        for (auto u = units.next(); u.is_some(); u = units.next(), space = " ")
          put(format<"{}{:04x}">(space, u.value()));
        const u16 good[] = {0x0048, 0x00e9, 0xd83d, 0xde00};
        const u16 bad[] = {0x0048, 0xd800, 0x0069};
        auto decoded = String::from_utf16(good, 4);
        if (decoded.is_ok()) put(format<"\n{}\n">(decoded.value()));
        decoded = String::from_utf16(bad, 3);
        if (decoded.is_err())
          put(format<"{}; lossy: {}\n">(decoded.error(), String::from_utf16_lossy(bad, 3)));
        return 0;
      },
      argc, argv);
}
