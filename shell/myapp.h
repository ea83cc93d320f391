// TMyApp: the demonstration program's application object. A menu bar with one menu and a status
// line; each menu command builds one dialog of validated input lines, runs it modally and
// destroys it again.
#pragma once

#include <valdemo/framework/application.h>
#include <valdemo/objects/types.h>
#include <valdemo/terminal/event.h>
#include <valdemo/terminal/geometry.h>

namespace valdemo {

class TMenuBar;
class TStatusLine;

constexpr ushort cmFilterDialog = 100;
constexpr ushort cmRangeDialog = 101;
constexpr ushort cmLookupDialog = 102;
constexpr ushort cmPictureDialog = 103;
constexpr ushort cmMorePicturesDialog = 104;
constexpr ushort cmDerivedDialog = 105;

class TMyApp : public TApplication {
  public:
    TMyApp();
    ~TMyApp() override;

    // The framework first; then the six dialog commands run their dialog and are cleared. Every
    // other event is left as the framework left it.
    void handleEvent(TEvent& event) override;

    // Bottom row of r: F10 opens the menu (not shown), "~Alt-X~ Exit" quits.
    static TStatusLine* initStatusLine(TRect r);
    // Top row of r: the "~V~alidator Examples" menu.
    static TMenuBar* initMenuBar(TRect r);

    // One dialog each: built, executed with its data record, destroyed before returning.
    void runFilterDialog();
    void runRangeDialog();
    void runLookupDialog();
    void runPictureDialog();
    void runMorePicturesDialog();
    void runDerivedDialog();
};

}  // namespace valdemo
