// read_to_end when the vector cannot grow: the program's own allocator
// refuses every reallocation while it runs, so the first growth of a full
// vector fails.
// Prints the result and what the vector kept.
#include <stdio.h>

#include "alloc/src/alloc/alloc.h"
#include "std/src/io/pipe.h"
#include "vesk/fmt/format.h"
#include "vesk/rt.h"

namespace {
bool refuse = false;
}  // namespace

namespace __veskc {
u8* __vesk_realloc(u8* ptr, usize old_size, usize align, usize new_size) {
  return refuse ? nullptr : __rdl_realloc(ptr, old_size, align, new_size);
}
}  // namespace __veskc

int main(int argc, char** argv) {
  return vesk::rt::start(
      [] {
        auto [reader, writer] = vesk::std::io::pipe::pipe().unwrap();
        char data[100];
        for (int i = 0; i < 100; ++i) data[i] = static_cast<char>('a' + i % 26);
        if (writer.write(reinterpret_cast<const vesk::u8*>(data), 100).is_err()) return 1;
        { auto gone = static_cast<decltype(writer)&&>(writer); }
        // The probe's 32 bytes are a new allocation; growing past them needs
        // a reallocation.
        vesk::alloc::vec::Vec<vesk::u8> buf;
        refuse = true;
        auto r = reader.read_to_end(buf);
        refuse = false;
        if (r.is_ok()) return 1;
        auto text = vesk::fmt::format<"{:?}">(r.error());
        printf("%.*s; kept %zu bytes: %.*s\n", static_cast<int>(text.len()), text.as_str().data(), buf.len(),
               static_cast<int>(buf.len()), reinterpret_cast<const char*>(buf.data()));
        return 0;
      },
      argc, argv);
}
