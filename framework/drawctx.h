// Internal: where views write while the application draws its tree. Outside a draw pass nothing
// is written.
#pragma once

#include "framework/terminal/geometry.h"
#include "framework/terminal/screen.h"

struct DrawContext {
    TScreenCell* cells = nullptr;
    TPoint size;
    TRect clip;  // screen coordinates
    bool active = false;
};

DrawContext& drawContext();
