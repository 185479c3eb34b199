// Never enters the runtime, as a program written in another language would.
// Prints whether the runtime's exported ARGV_INIT_ARRAY entry lies inside the
// shared object's initialiser array (the one the dynamic loader runs) and
// whether it points to the exported init_wrapper.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <stdio.h>

#include <cstdint>

#include "std/src/process/process.h"

namespace {

struct Found {
  uintptr_t entry;
  bool inside = false;
};

int visit(struct dl_phdr_info* info, size_t, void* data) {
  auto* found = static_cast<Found*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
    const auto* dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    uintptr_t start = 0, size = 0;
    for (; dyn->d_tag != DT_NULL; ++dyn) {
      if (dyn->d_tag == DT_INIT_ARRAY) start = info->dlpi_addr + dyn->d_un.d_ptr;
      if (dyn->d_tag == DT_INIT_ARRAYSZ) size = dyn->d_un.d_val;
    }
    if (start != 0 && found->entry >= start && found->entry + sizeof(void*) <= start + size)
      found->inside = true;
  }
  return 0;
}

}  // namespace

int main() {
  // Keeps the runtime among the needed libraries without calling into it.
  static auto* volatile keep = &vesk::std::process::id;
  (void)keep;
  void* entry = dlsym(RTLD_DEFAULT, "_ZN4vesk3std3sys4args4unix3imp15ARGV_INIT_ARRAYE");
  void* wrapper =
      dlsym(RTLD_DEFAULT, "_ZN4vesk3std3sys4args4unix3imp15ARGV_INIT_ARRAY12init_wrapperEiPPcS7_");
  if (entry == nullptr || wrapper == nullptr) {
    printf("symbols missing\n");
    return 1;
  }
  Found found{reinterpret_cast<uintptr_t>(entry)};
  dl_iterate_phdr(visit, &found);
  printf("inside init_array %d\n", found.inside ? 1 : 0);
  printf("points to init_wrapper %d\n", *static_cast<void**>(entry) == wrapper ? 1 : 0);
  return 0;
}
