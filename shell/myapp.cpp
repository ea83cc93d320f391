/*
 * Connects the menu and the status line to the six example dialogs. The static factories give the
 * menu items their command numbers; a chosen item arrives as a command event, and handleEvent
 * turns it into a call that returns once the dialog is done. Another dialog therefore needs a
 * command, a menu item and a case in the switch.
 */
#include "shell/myapp.h"

#include <new>

#include <valdemo/framework/menu.h>
#include <valdemo/framework/statusline.h>

namespace valdemo {

// TProgInit is a virtual base, so the most derived class must hand it the factories itself;
// initDeskTop is the inherited one.
TMyApp::TMyApp() : TProgInit(&TMyApp::initStatusLine, &TMyApp::initMenuBar, &TMyApp::initDeskTop) {}

TMyApp::~TMyApp() = default;

void TMyApp::handleEvent(TEvent& event) {
    TApplication::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmFilterDialog:
            runFilterDialog();
            break;
        case cmRangeDialog:
            runRangeDialog();
            break;
        case cmLookupDialog:
            runLookupDialog();
            break;
        case cmPictureDialog:
            runPictureDialog();
            break;
        case cmMorePicturesDialog:
            runMorePicturesDialog();
            break;
        case cmDerivedDialog:
            runDerivedDialog();
            break;
        default:
            // Returns past clearEvent, so a command not listed above stays in the event.
            return;
    }
    clearEvent(event);
}

TStatusLine* TMyApp::initStatusLine(TRect r) {
    return newBottomStatusLine(r, {new (std::nothrow) TStatusItem(nullptr, kbF10, cmMenu),
                                   new (std::nothrow) TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit)});
}

TMenuBar* TMyApp::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    TSubMenu* menu = new (std::nothrow) TSubMenu("~V~alidator Examples", kbAltF, hcNoContext);
    if (menu == nullptr) return nullptr;
    *menu + new (std::nothrow) TMenuItem("~F~ilter", cmFilterDialog, kbNoKey, hcNoContext) +
        new (std::nothrow) TMenuItem("~R~ange", cmRangeDialog, kbNoKey, hcNoContext) +
        new (std::nothrow) TMenuItem("~S~tring Lookup", cmLookupDialog, kbNoKey, hcNoContext) +
        new (std::nothrow) TMenuItem("~P~icture", cmPictureDialog, kbNoKey, hcNoContext) +
        new (std::nothrow)
            TMenuItem("~M~ore pictures", cmMorePicturesDialog, kbNoKey, hcNoContext) +
        new (std::nothrow) TMenuItem("~D~erived classes", cmDerivedDialog, kbNoKey, hcNoContext) +
        newLine() + new (std::nothrow) TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt+X");
    TMenuBar* bar = new (std::nothrow) TMenuBar(r, *menu);
    // Without a bar nothing owns the submenu and the items chained to it, so they are freed here.
    if (bar == nullptr) deleteItems(menu);
    return bar;
}

}  // namespace valdemo
