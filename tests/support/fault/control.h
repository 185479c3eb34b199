// For test programs: changes the fault-injection rules while the program
// runs, once it knows the descriptors it wants to aim at. Without the
// library preloaded nothing happens and the call gives -2.
//
//   fault_rules(("writev:fd=" + std::to_string(fd)).c_str());
#pragma once

#include <dlfcn.h>

namespace vesk_test {

// The number of rules now in force, -1 when one did not parse (the old ones
// then stay), -2 without the library.
inline int fault_rules(const char* rules) {
  using Set = int (*)(const char*);
  Set set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "vesk_fault_set"));
  return set == nullptr ? -2 : set(rules);
}

}  // namespace vesk_test
