// Happens-before annotations for valgrind's thread checkers, which cannot see
// the ordering a futex lock provides. They compile to nothing unless the build
// asks for them (VESK_VALGRIND_ANNOTATIONS), so ordinary builds pay nothing.
#pragma once

#if defined(VESK_VALGRIND_ANNOTATIONS) && __has_include(<valgrind/helgrind.h>)
#include <valgrind/helgrind.h>
// Before the releasing store of a lock or a one-time cell.
#define VESK_HAPPENS_BEFORE(addr) ANNOTATE_HAPPENS_BEFORE(addr)
// After the acquiring load that observed that release.
#define VESK_HAPPENS_AFTER(addr) ANNOTATE_HAPPENS_AFTER(addr)
#else
#define VESK_HAPPENS_BEFORE(addr) ((void)0)
#define VESK_HAPPENS_AFTER(addr) ((void)0)
#endif
