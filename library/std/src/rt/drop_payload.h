// Dropping the payload that main's panic left (internal to start-up).
#pragma once

#include "std/src/panic/payload.h"

namespace vesk::std::rt {

// Runs the value's destructor, which may itself panic, and frees its block.
void drop_payload(panic::Payload payload);

}  // namespace vesk::std::rt
