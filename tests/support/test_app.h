// A small application built from the framework for tests of the framework itself: a menu bar
// with two entries, a status line, and commands that run a dialog or a message box made by the
// test.
#pragma once

#include <functional>
#include <new>
#include <vector>

#include <valdemo/framework/application.h>
#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/menu.h>
#include <valdemo/framework/msgbox.h>
#include <valdemo/framework/statusline.h>

namespace valdemo {

namespace testapp {

constexpr ushort cmRunDialog = 200;
constexpr ushort cmRunMessage = 201;
constexpr ushort cmFirst = 210;
constexpr ushort cmSecond = 211;
constexpr ushort cmNextEntry = 212;
constexpr ushort cmHidden = 213;

// What the test wants run and what the application saw.
struct Config {
    std::function<TDialog*()> makeDialog;  // for cmRunDialog
    void* data = nullptr;                  // the dialog's data record
    std::function<ushort()> message;       // for cmRunMessage
    std::vector<ushort> results;           // of each executeDialog / message
    std::vector<ushort> commands;          // every command that reached handleEvent
};

class App : public TApplication {
  public:
    explicit App(Config& c)
        : TProgInit(&App::initStatusLine, &App::initMenuBar, &App::initDeskTop), cfg(c) {}

    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(
            r, *new TSubMenu("~F~ile", kbAltF) +
                   *new TMenuItem("~D~ialog", cmRunDialog, kbF3, hcNoContext, "F3") +
                   *new TMenuItem("~M~essage", cmRunMessage, kbNoKey) + newLine() +
                   *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt+X") +
                   // A submenu's own key code is not a hot key: Alt+Q does
                   // nothing, Alt+W (its hot letter) opens it.
                   *new TSubMenu("~W~indow", kbAltQ) + *new TMenuItem("~F~irst", cmFirst, kbNoKey) +
                   *new TMenuItem("~S~econd", cmSecond, kbF5, hcNoContext, "F5"));
    }

    static TStatusLine* initStatusLine(TRect r) {
        r.a.y = r.b.y - 1;
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem(nullptr, kbF10, cmMenu) +
                                      *new TStatusItem(nullptr, kbF6, cmHidden) +
                                      *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                      *new TStatusItem("~F3~ Dialog", kbF3, cmRunDialog));
    }

    void handleEvent(TEvent& event) override {
        TApplication::handleEvent(event);
        if (event.what != evCommand) return;
        cfg.commands.push_back(event.message.command);
        if (event.message.command == cmRunDialog && cfg.makeDialog) {
            cfg.results.push_back(executeDialog(cfg.makeDialog(), cfg.data));
            clearEvent(event);
        } else if (event.message.command == cmRunMessage && cfg.message) {
            cfg.results.push_back(cfg.message());
            clearEvent(event);
        }
    }

    Config& cfg;
};

}  // namespace testapp

}  // namespace valdemo
