// Basic scalar types shared by the framework and the validators.
#pragma once

#include <cstdint>

namespace valdemo {

using uchar = std::uint8_t;
using ushort = std::uint16_t;
using Boolean = bool;

constexpr Boolean False = false;
constexpr Boolean True = true;

}  // namespace valdemo
