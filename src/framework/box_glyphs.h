// The code page 437 box-drawing characters of frames and menu boxes, one table per line style,
// indexed by the part of the box.
#pragma once

#include <valdemo/objects/types.h>

namespace valdemo {

enum TBoxPart : int {
    boxTopLeft,
    boxTopRight,
    boxBottomLeft,
    boxBottomRight,
    boxHorizontal,
    boxVertical,
    boxTeeLeft,   // a separator line meeting the left side
    boxTeeRight,  // and the right side
    boxParts
};

constexpr uchar kSingleBox[boxParts] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4};
constexpr uchar kDoubleBox[boxParts] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xC7, 0xB6};

}  // namespace valdemo
