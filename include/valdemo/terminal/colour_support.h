// Which colours the program uses on a terminal, decided from what the terminal description and
// the environment say; a pure function, so that every combination can be tried in a table.
#pragma once

#include <valdemo/export.h>
#include <valdemo/terminal/term_caps.h>

namespace valdemo {

struct VALDEMO_API TColourFacts {
    bool noColor = false;        // NO_COLOR is set (to anything, empty included)
    bool canSetColours = false;  // the terminal can set both colours (setaf/setab or setf/setb)
    int colours = 0;             // terminfo colors (-1 or 0 when absent)
    bool rgbFlag = false;        // terminfo RGB or Tc: the terminal shows direct colour
    const char* colorterm = nullptr;  // COLORTERM, null when unset
};

// 0 (attributes only), 8, 16, 256 or kDirectColours. Direct colour where the terminal
// description has the RGB (or Tc) flag or at least 2^24 colours, or COLORTERM is "truecolor" or
// "24bit"; that needs a terminal with colours at all, so NO_COLOR and colourless terminals stay
// at 0 whatever COLORTERM says.
VALDEMO_API int decideColours(const TColourFacts& facts);

}  // namespace valdemo
