#include <valdemo/framework/dialog.h>

namespace valdemo {

TDialog::TDialog(const TRect& bounds, const char* aTitle) : TWindow(bounds, aTitle, wnNoNumber) {
    flags = wfMove | wfClose;
}

void TDialog::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kbEsc) {
                TEvent e = messageEvent(evCommand, cmCancel);
                putEvent(e);
                clearEvent(event);
            } else if (event.keyDown.keyCode == kbEnter) {
                TEvent e = messageEvent(evBroadcast, cmDefault);
                putEvent(e);
                clearEvent(event);
            }
            break;
        case evCommand:
            switch (event.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    if ((state & sfModal) != 0) {
                        endModal(event.message.command);
                        clearEvent(event);
                    }
                    break;
                case cmQuit:
                    // Quitting from inside a modal dialog (Alt-X on the status line) closes it
                    // as Esc would, without checks, and hands the quit on to the loop outside.
                    if ((state & sfModal) != 0) {
                        endModal(cmCancel);
                        TEvent e = messageEvent(evCommand, cmQuit);
                        putEvent(e);
                        clearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

Boolean TDialog::valid(ushort command) {
    if (command == cmCancel) return True;
    return TGroup::valid(command);
}

}  // namespace valdemo
