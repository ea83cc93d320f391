// TDrawContext: what a draw pass writes into. TProgram::redraw makes one for the whole screen and
// draws itself into it; each group hands its subviews a copy clipped to their area. A view only
// writes while it holds one, so nothing is drawn outside a draw pass.
#pragma once

#include <valdemo/export.h>
#include <valdemo/terminal/geometry.h>
#include <valdemo/terminal/screen.h>

namespace valdemo {

struct VALDEMO_API TDrawContext {
    TScreenCell* cells = nullptr;  // size.x * size.y cells, row by row
    TPoint size;
    TRect clip;                             // screen coordinates
    ColourMode mode = ColourMode::sixteen;  // the set attributes are chosen from
};

}  // namespace valdemo
