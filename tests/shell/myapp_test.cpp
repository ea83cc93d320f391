// The application object's own parts: the menu and status line it builds and which commands its
// handleEvent takes.
#include "shell/myapp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/menu.h>
#include <valdemo/framework/program.h>
#include <valdemo/framework/statusline.h>
#include <valdemo/terminal/memory_screen.h>
#include "support/app_on_screen.h"

using namespace valdemo;

namespace {

// Makes a C string comparable with EXPECT_EQ even when it is null, which std::string cannot be
// built from. A null shows as "<null>" and so differs from an empty string.
std::string str(const char* s) {
    return s != nullptr ? s : "<null>";
}

// An extent other than 80 x 25, so that rows come from the rectangle given.
const TRect kScreen(0, 0, 132, 43);

// initMenuBar is called without an application object, and the test owns the bar it returns. The
// lower right corner is exclusive: (0,0) to (132,1) is one row over the full width.
TEST(MyAppMenu, OneEntryOnTheTopRowWithTheSixDialogsAndExit) {
    TMenuBar* bar = TMyApp::initMenuBar(kScreen);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getBounds().a, TPoint(0, 0));
    EXPECT_EQ(bar->getBounds().b, TPoint(132, 1));
    ASSERT_NE(bar->menu, nullptr);
    TMenuItem* entry = bar->menu->items;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(str(entry->name), "~V~alidator Examples");
    EXPECT_EQ(entry->keyCode, kbAltF);
    EXPECT_EQ(entry->helpCtx, hcNoContext);
    EXPECT_EQ(entry->next, nullptr);
    ASSERT_NE(entry->subMenu, nullptr);

    struct Item {
        const char* name;  // null: separator
        ushort command;
        ushort keyCode;
        const char* keyText;
    };
    // The dialog commands stand here as plain numbers, so renumbering one of them fails this test.
    const Item expected[] = {
        {"~F~ilter", 100, kbNoKey, nullptr},
        {"~R~ange", 101, kbNoKey, nullptr},
        {"~S~tring Lookup", 102, kbNoKey, nullptr},
        {"~P~icture", 103, kbNoKey, nullptr},
        {"~M~ore pictures", 104, kbNoKey, nullptr},
        {"~D~erived classes", 105, kbNoKey, nullptr},
        {nullptr, 0, kbNoKey, nullptr},
        {"E~x~it", cmQuit, kbAltX, "Alt+X"},
    };
    TMenuItem* item = entry->subMenu->items;
    // Walks the table and the linked list in step. A list that is too short stops at the null
    // check before item is used; one that is too long is caught after the loop.
    for (const Item& e : expected) {
        SCOPED_TRACE(str(e.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isSeparator(), e.name == nullptr);
        EXPECT_EQ(str(item->name), str(e.name));
        EXPECT_EQ(item->command, e.command);
        EXPECT_EQ(item->keyCode, e.keyCode);
        EXPECT_EQ(str(item->keyText), str(e.keyText));
        EXPECT_EQ(item->helpCtx, hcNoContext);
        EXPECT_EQ(item->subMenu, nullptr);
        item = item->next;
    }
    EXPECT_EQ(item, nullptr) << "more items than expected";
    EXPECT_EQ(bar->hotKey(kbAltF), nullptr) << "the entry's own key code must not act";
    TObject::destroy(bar);
}

TEST(MyAppStatusLine, BottomRowWithF10AndAltXForEveryHelpContext) {
    TStatusLine* line = TMyApp::initStatusLine(kScreen);
    ASSERT_NE(line, nullptr);
    // The bottom row of a 43-row screen is 42, with 43 as its exclusive end.
    EXPECT_EQ(line->getBounds().a, TPoint(0, 42));
    EXPECT_EQ(line->getBounds().b, TPoint(132, 43));
    ASSERT_NE(line->defs, nullptr);
    // 0 to 0xFFFF spans every ushort, so this single definition serves all help contexts.
    EXPECT_EQ(line->defs->min, 0);
    EXPECT_EQ(line->defs->max, 0xFFFF);
    EXPECT_EQ(line->defs->next, nullptr);
    TStatusItem* first = line->defs->items;
    ASSERT_NE(first, nullptr);
    // The first item binds F10 to the menu but has no text to show.
    EXPECT_EQ(first->text, nullptr);
    EXPECT_EQ(first->keyCode, kbF10);
    EXPECT_EQ(first->command, cmMenu);
    TStatusItem* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(str(second->text), "~Alt-X~ Exit");
    EXPECT_EQ(second->keyCode, kbAltX);
    EXPECT_EQ(second->command, cmQuit);
    EXPECT_EQ(second->next, nullptr);
    TObject::destroy(line);
}

// A TMyApp on an in-memory screen whose script answers every wait with Esc and notes the title
// of the dialog that waited.
class MyAppEvents : public testing::Test {
  protected:
    MyAppEvents() {
        // A dialog runs inside handleEvent, so send returns only after it has closed. The callback
        // runs while the dialog waits, and the Esc it queues is what closes it.
        on_.screen.setCallback([this](TMemoryScreen& s) {
            auto* d = dynamic_cast<TDialog*>(TProgram::deskTop->current);
            titles_ += d != nullptr && d->title != nullptr ? d->title : "<none>";
            // The separator makes repeated runs visible: a dialog run twice leaves its title twice
            // and fails the comparison.
            titles_ += ";";
            s.queueKey(kbEsc);
        });
    }

    // Hands an event straight to the application's handleEvent and returns it as the handler left
    // it, so that a test can see whether it was cleared.
    TEvent send(ushort what, ushort command) {
        TEvent e = messageEvent(what, command, &marker_);
        on_.app.handleEvent(e);
        return e;
    }

    AppOnScreen<TMyApp> on_;
    std::string titles_;
    // Only its address matters: an infoPtr that still points here was not touched by the handler.
    int marker_ = 0;
};

TEST_F(MyAppEvents, DialogCommandsRunTheirDialogAndAreCleared) {
    const struct {
        ushort command;
        const char* title;
    } cases[] = {
        {cmFilterDialog, "Filter Validators"},
        {cmRangeDialog, "Range Validators"},
        {cmLookupDialog, "String Lookup Validators"},
        {cmPictureDialog, "Picture Validators"},
        {cmMorePicturesDialog, "More Picture Validators"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The fixture is shared by all cases of the test, so the titles of the case before must
        // go.
        titles_.clear();
        const TEvent e = send(evCommand, c.command);
        EXPECT_EQ(titles_, std::string(c.title) + ";");
        EXPECT_EQ(e.what, evNothing);
        // A cleared event names its handler: infoPtr now points to the application instead of
        // marker_.
        EXPECT_EQ(e.message.infoPtr, &on_.app);
        // The dialog is gone once the command has been handled.
        EXPECT_EQ(TProgram::deskTop->current, nullptr);
    }
}

TEST_F(MyAppEvents, OtherCommandsAndOtherEventsAreLeftAlone) {
    const struct {
        ushort what;
        ushort command;
    } cases[] = {
        {evCommand, 99},
        {evCommand, 106},
        {evCommand, cmOK},
        {evCommand, cmCancel},
        {evCommand, 0xFFFF},
        {evBroadcast, cmFilterDialog},
        {evBroadcast, cmRangeDialog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "what " << c.what << " command " << c.command);
        const TEvent e = send(c.what, c.command);
        EXPECT_EQ(e.what, c.what);
        EXPECT_EQ(e.message.command, c.command);
        EXPECT_EQ(e.message.infoPtr, &marker_);
    }
    // titles_ is not reset between these cases, so one check covers them all.
    EXPECT_EQ(titles_, "") << "a dialog was run";
}

}  // namespace
