// The exit clean-up's last step for the current-thread slot (hidden, so
// declared apart from current.h, which public headers reach).
#pragma once

namespace vesk::std::thread::current {

// Releases the installed handle and marks the slot destroyed.
void drop_current();

}  // namespace vesk::std::thread::current
