// TDeskTop: the area between the menu bar and the status line, filled with a background pattern,
// on which windows and dialogs are inserted.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/group.h>

namespace valdemo {

class VALDEMO_API TDeskTop : public TGroup {
  public:
    explicit TDeskTop(const TRect& bounds);

    void draw() override;
    TPalette getPalette() const override;
    // Centres like any group, except on an axis where the view is larger than the desktop: there
    // its top-left corner stays on the desktop (origin 0), so that a dialog too large for a small
    // screen still shows its frame, close box and first fields, and the user moves it to reach
    // the rest.
    void centreView(TView* p) override;
    // Lays the subviews out again after a resize: a window the user has moved keeps its place,
    // clamped so that it can still be reached; every other view with ofCenterX / ofCenterY is
    // placed again by centreView. A window then shifts, if it must, to show its current view.
    void recentre();

    static constexpr uchar defaultPattern = 0xB0;  // light shade
    uchar pattern = defaultPattern;
};

}  // namespace valdemo
