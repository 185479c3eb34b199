/*
 * Supplies a shutdown step that does nothing and may be repeated.
 */
#include "std/src/io/stdio/cleanup.h"

namespace vesk::std::io::stdio {

void cleanup() {}

}  // namespace vesk::std::io::stdio
