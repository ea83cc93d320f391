// TLabel: the caption of another view (its link). The "~x~" letter is highlighted; a click on the
// label or Alt plus that letter focuses the link (through focus(), so ofValidate applies). The
// label is drawn highlighted while its link is focused. Not selectable.
//
// Palette: 1 normal text, 2 highlighted text, 3 hot letter, 4 hot letter while highlighted.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/view.h>

namespace valdemo {

class VALDEMO_API TLabel : public TView {
  public:
    TLabel(const TRect& bounds, const char* text, TView* aLink);
    ~TLabel() override;

    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette getPalette() const override;

    char* text;  // own copy; null when it could not be made
    TView* link;
};

}  // namespace valdemo
