// Which formatting trait a placeholder asks for.
#pragma once

#include "core/src/primitive.h"

namespace vesk::fmt::detail {

enum class TraitId : u8 { Display, Debug, LowerHex, UpperHex, Octal, Binary, LowerExp, UpperExp, Pointer };

}  // namespace vesk::fmt::detail
