// Formats OS errors with this program's own __xpg_strerror_r, which stands in
// for the C library's (the shared object calls whichever the process binds):
//   1000  a text with quotes, a tab and bytes that are not UTF-8
//   1001  the call fails (a negative result)
//   1002  the call writes nothing and reports an unknown number
// It also checks that it is given a zeroed 128-byte buffer. The first
// argument picks what it does:
//   texts     prints Display and Debug of 1000 and 1002, one per line
//   failure   formats 1001 (panics)
#include <stddef.h>
#include <string.h>
#include <unistd.h>

#include "std/src/io/error/error.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

extern "C" int __xpg_strerror_r(int code, char* buf, size_t len) {
  bool zeroed = len == 128;
  for (size_t i = 0; zeroed && i < len; ++i) zeroed = buf[i] == 0;
  if (!zeroed) {
    (void)!write(2, "buffer not zeroed or not 128 bytes\n", 35);
    _exit(3);
  }
  switch (code) {
    case 1000:
      static const char text[] = "say \"hi\"\t\xFF\xC3(!";
      memcpy(buf, text, sizeof text - 1);
      return 0;
    case 1001:
      return -1;
    default:
      return 22;
  }
}

namespace {

using vesk::std::io::error::Error;

void put(const vesk::alloc::string::String& s) { (void)!write(1, s.as_str().data(), s.as_str().len()); }

int texts() {
  for (int code : {1000, 1002}) {
    Error e = Error::from_os_code(code);
    put(vesk::fmt::format<"{}\n{:?}\n">(e, e));
  }
  return 0;
}

int failure() {
  put(vesk::fmt::format<"{}\n">(Error::from_os_code(1001)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "failure") == 0)
    return vesk::rt::start([] { return failure(); }, argc, argv);
  return vesk::rt::start([] { return texts(); }, argc, argv);
}
