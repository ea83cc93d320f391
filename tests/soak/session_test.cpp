// One scripted session of the real TMyApp through all six dialogs: each opened from the menu (by
// F10, Alt-V, the arrow keys and the mouse), typed into, refused on OK with an error box where its
// validators allow, the box answered and the dialog closed with Esc; then Alt-X. It is short and
// deterministic, so it also serves as the session run under valgrind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <valdemo/framework/inputline.h>
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/ui_harness.h"
#include "support/view_tree.h"

using namespace valdemo;

namespace {

class SessionTest : public ::testing::Test {
  protected:
    MessageLog log_{MessageLog::kShow};  // every box is shown as usual
};

// The text of the focused input line, or "<no input line>".
std::string focusedText() {
    auto* line = dynamic_cast<TInputLine*>(view_tree::focusedView());
    return line != nullptr ? std::string(line->data) : "<no input line>";
}

// The title of the innermost modal dialog, or "" at the desktop.
std::string topTitle() {
    const auto d = view_tree::modalDialogs();
    return d.empty() ? "" : view_tree::titleOf(d.back());
}

std::size_t depth() {
    return view_tree::modalDialogs().size();
}

// Open at `title` with the focus in an input line showing `text`.
auto opened(const char* title, const char* text) {
    return [=](const TMemoryScreen& scr) {
        EXPECT_EQ(topTitle(), title);
        EXPECT_EQ(depth(), 1u);
        EXPECT_TRUE(scr.contains(title)) << scr.screenText();
        EXPECT_EQ(focusedText(), text);
    };
}

// The focused line of the open dialog shows `text`.
auto shows(const char* text) {
    return [=](const TMemoryScreen&) {
        EXPECT_EQ(depth(), 1u);
        EXPECT_EQ(focusedText(), text);
    };
}

// An error box with `button` above the dialog; the latest box text starts with `message`.
auto errorBox(const MessageLog& log, const char* message, const char* button) {
    return [=, &log](const TMemoryScreen& scr) {
        EXPECT_EQ(depth(), 2u);
        EXPECT_EQ(topTitle(), "Error");
        ASSERT_FALSE(log.boxes.empty());
        const std::string& text = log.boxes.back().text;
        EXPECT_EQ(text.rfind(message, 0), 0u) << text;
        EXPECT_TRUE(scr.contains(button)) << scr.screenText();
    };
}

// Back at the desktop with no dialog left on the screen.
auto closed(const char* title) {
    return [=](const TMemoryScreen& scr) {
        EXPECT_TRUE(view_tree::atDesktop());
        EXPECT_FALSE(scr.contains(title)) << scr.screenText();
    };
}

TEST_F(SessionTest, EveryDialogTypedRefusedAnsweredAndClosed) {
    ui::Session s;
    s.then([](const TMemoryScreen& scr) {
        EXPECT_NE(scr.row(0).find("Validator Examples"), std::string::npos);
        EXPECT_NE(scr.row(24).find("Alt-X Exit"), std::string::npos);
    });

    // Filter: characters outside a line's set are refused; empty lines pass, so OK closes.
    s.key(kbF10).type("f").then(opened("Filter Validators", ""));
    s.type("12ab3").then(shows("123"));
    s.key(kbTab).type("ABcD").then(shows("ABD"));
    s.alt('k').then(closed("Filter Validators"));

    // Range: a lone sign is refused on OK with the range message; the line keeps the focus.
    s.alt('v').type("r").then(opened("Range Validators", "-32000"));
    s.type("-").then(shows("-"));
    s.alt('k').then(errorBox(log_, "Value not in the range -32768 to 32767", "OK"));
    s.key(kbEnter).then(shows("-"));
    s.key(kbEsc).then(closed("Range Validators"));

    // String lookup: leaving a line whose text is not listed (letter case counts) reports.
    s.key(kbF10)
        .keys({kbHome, kbDown, kbDown, kbEnter})
        .then(opened("String Lookup Validators", "Intel386"));
    s.type("intel386")
        .key(kbTab)
        .then(errorBox(log_, "Input is not in list of valid strings", "OK"));
    s.key(kbEsc).then(shows("intel386"));
    s.key(kbCtrlY).type("Pentium").key(kbTab).then(shows("Quendal C++"));
    s.key(kbEsc).then(closed("String Lookup Validators"));

    // Picture, by the mouse: case conversion while typing; the last empty line reports on OK.
    s.click(3, 0).click(4, 5).then(opened("Picture Validators", ""));
    s.type("hello wor1d").then(shows("HELLO WOR1D"));
    s.alt('k').then(errorBox(log_, "Error in picture format.", "OK"));
    s.key(kbSpace).then(shows(""));
    s.key(kbEsc).then(closed("Picture Validators"));

    // More pictures: a digit past the optional part is refused; dashes are filled in.
    s.key(kbF10).type("m").then(opened("More Picture Validators", ""));
    s.type("123456").then(shows("12345"));
    s.keys({kbTab, kbTab}).type("123456789").then(shows("123-45-6789"));
    s.alt('k').then(errorBox(log_, "Error in picture format.", "OK"));
    s.key(kbEnter).then(shows(""));
    s.key(kbEsc).then(closed("More Picture Validators"));

    // Derived: the last line reports first, with its own text in a box with only Cancel.
    s.alt('v').type("d").then(opened("Derived Validators", "0"));
    s.alt('k').then(errorBox(log_,
                             "You can't press OK until you enter the data correctly.  Here's "
                             "an example: 123-1234",
                             "Cancel"));
    s.key(kbEnter).then(shows(""));
    s.key(kbEsc).then(closed("Derived Validators"));

    s.key(kbAltX).then(nullptr);
    s.run<TMyApp>();
    EXPECT_TRUE(s.endedByProgram()) << "Alt-X did not end the program";
    EXPECT_EQ(log_.boxes.size(), 5u);
}

}  // namespace
