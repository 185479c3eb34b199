// The shutdown step of standard output: flush it and make it unbuffered.
//
// Standard output has no buffered handle yet; every write goes straight to
// descriptor 1, so there is nothing to flush or retire.
#pragma once

namespace vesk::std::io::stdio {

void cleanup();

}  // namespace vesk::std::io::stdio
