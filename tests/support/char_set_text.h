// A character set written out as the string of its characters in code order, for comparisons
// whose failure shows which characters differ.
#pragma once

#include <string>

#include <valdemo/validation/next_keys.h>

namespace valdemo {

inline std::string keysOf(const TCharSet& set) {
    std::string s;
    for (int c = 0; c < 256; ++c)
        if (set.has(static_cast<uchar>(c))) s += static_cast<char>(c);
    return s;
}

}  // namespace valdemo
