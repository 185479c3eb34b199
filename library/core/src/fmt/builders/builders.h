// The debug builders, for Debug implementations of composite values:
// Formatter::debug_struct, debug_tuple, debug_list, debug_set and debug_map.
#pragma once

#include "core/src/fmt/builders/debug_list.h"
#include "core/src/fmt/builders/debug_map.h"
#include "core/src/fmt/builders/debug_set.h"
#include "core/src/fmt/builders/debug_struct.h"
#include "core/src/fmt/builders/debug_tuple.h"
#include "core/src/fmt/builders/pad_adapter.h"
