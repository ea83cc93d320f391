// TDeskTop: the area between the menu bar and the status line, filled with a background pattern,
// on which windows and dialogs are inserted.
#pragma once

#include "framework/group.h"

class TDeskTop : public TGroup {
  public:
    explicit TDeskTop(const TRect& bounds);

    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette getPalette() const override;
    // Re-centres every subview with ofCenterX / ofCenterY after a resize.
    void recentre();

    static constexpr uchar defaultPattern = 0xB0;  // light shade
    uchar pattern = defaultPattern;
};
