// Basic scalar types shared by the framework and the validators.
#pragma once

#include <cstdint>

namespace valdemo {

using uchar = std::uint8_t;
using ushort = std::uint16_t;
using Boolean = bool;

// X11 (and other C headers) define True and False as macros; the constants are declared with
// those set aside, and where the macros stay defined, using them means the same values.
#pragma push_macro("True")
#pragma push_macro("False")
#undef True
#undef False
constexpr Boolean False = false;
constexpr Boolean True = true;
#pragma pop_macro("False")
#pragma pop_macro("True")

}  // namespace valdemo
