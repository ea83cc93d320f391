// TDialog: a modal window. Esc ends it with cmCancel; the commands cmOK, cmCancel, cmYes and cmNo
// end it with that command; valid(cmCancel) is true without asking the views; Tab and Shift+Tab
// move the focus; Enter broadcasts cmDefault, which a default button takes.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/window.h>

namespace valdemo {

class VALDEMO_API TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, const char* title);

    void handleEvent(TEvent& event) override;
    Boolean valid(ushort command) override;
};

}  // namespace valdemo
