#include "shell/myapp.h"

#include <new>

#include "framework/menu.h"
#include "framework/statusline.h"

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
            return;
    }
    clearEvent(event);
}

TStatusLine* TMyApp::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                  *new TStatusItem(nullptr, kbF10, cmMenu) +
                                  *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit));
}

TMenuBar* TMyApp::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(
        r, *new TSubMenu("~V~alidator Examples", kbAltF, hcNoContext) +
               *new TMenuItem("~F~ilter", cmFilterDialog, kbNoKey, hcNoContext) +
               *new TMenuItem("~R~ange", cmRangeDialog, kbNoKey, hcNoContext) +
               *new TMenuItem("~S~tring Lookup", cmLookupDialog, kbNoKey, hcNoContext) +
               *new TMenuItem("~P~icture", cmPictureDialog, kbNoKey, hcNoContext) +
               *new TMenuItem("~M~ore pictures", cmMorePicturesDialog, kbNoKey, hcNoContext) +
               *new TMenuItem("~D~erived classes", cmDerivedDialog, kbNoKey, hcNoContext) +
               newLine() + *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt+X"));
}
