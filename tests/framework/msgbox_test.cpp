// Message boxes: the path without an application, the bounded formatting, the box's layout,
// titles and buttons, and the command each way of closing it returns.
#include <valdemo/framework/msgbox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <valdemo/framework/commands.h>
#include <valdemo/framework/program.h>
#include <valdemo/validation/error_reporter.h>
#include <valdemo/validation/filter_validator.h>
#include "support/message_log.h"
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

// Every box is recorded and, unless a test answers for it, shown as usual.
class HookedMessages : public ::testing::Test {
  protected:
    MessageLog log{MessageLog::kShow};
};

TEST_F(HookedMessages, WithoutApplicationShowsNothingAndCancels) {
    ASSERT_EQ(TProgram::application, nullptr);
    EXPECT_EQ(messageBox("plain", mfError | mfOKButton), cmCancel);
    EXPECT_EQ(messageBox(mfError | mfOKButton, "Value not in the range %ld to %ld", -5L, 5L),
              cmCancel);
    ASSERT_EQ(log.boxes.size(), 2u);
    EXPECT_EQ(log.boxes[0].text, "plain");
    EXPECT_EQ(log.boxes[0].options, mfError | mfOKButton);
    EXPECT_EQ(log.boxes[1].text, "Value not in the range -5 to 5");
}

TEST_F(HookedMessages, HookAnswerIsReturned) {
    log.answer = cmYes;
    EXPECT_EQ(messageBox("q", mfConfirmation | mfYesNoCancel), cmYes);
}

TEST_F(HookedMessages, LiteralTextIsNeverAFormat) {
    messageBox("100% %s %n %d", mfWarning);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "100% %s %n %d");
}

TEST_F(HookedMessages, FormattedTextIsBoundedTo255Characters) {
    const std::string longText(1000, 'x');
    messageBox(mfError, "%s!", longText.c_str());
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, std::string(255, 'x'));
}

// In the application: the box is 40 x 9, centred on the desktop (rows 1 to 23 of 80 x 25), so
// its top-left corner is at screen (20, 8); buttons on the box's rows 6 and 7.
constexpr int bx = 20, by = 8;

// The options select both the title and the buttons; the expected buttons are listed as they
// appear on the screen, not in flag order.
struct BoxCase {
    const char* name;
    ushort options;
    const char* title;
    std::vector<const char*> buttons;  // left to right
};

class MessageLayout : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageLayout, TitleButtonsAndText) {
    const BoxCase& c = GetParam();
    testapp::Config cfg;
    // The application calls this on cmRunMessage and adds the returned command to cfg.results.
    cfg.message = [&] { return messageBox("Short text", c.options); };
    ui::Session s;
    s.command(testapp::cmRunMessage).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(bx, by, 3), "╔═[") << scr.screenText();
        EXPECT_EQ(
            scr.text(bx, by + 8, 40), "╚" + [] {
                // In UTF-8 "═" takes several bytes, so the border is built by appending strings
                // rather than by repeating one char. 38 of them and two corners make 40 columns.
                std::string s;
                for (int i = 0; i < 38; ++i) s += "═";
                return s;
            }() + "╝");
        const std::string title = std::string(" ") + c.title + " ";
        const TPoint t = scr.find(title);
        EXPECT_EQ(t.y, by);
        // For " Warning ", 9 characters, this is 20 + (40 - 9 + 2) / 2 - 1 = 20 + 16 - 1 = 35.
        EXPECT_EQ(t.x, bx + (40 - static_cast<int>(title.size()) + 2) / 2 - 1);
        // The text centred on row 3 of the box.
        EXPECT_EQ(scr.find("Short text"), TPoint(bx + 3 + (34 - 10) / 2, by + 3));
        // Buttons of width 10 with gaps of 2, centred as a row.
        const int n = static_cast<int>(c.buttons.size());
        // One button starts at 20 + 15 = 35 and three at 20 + 3 = 23. Four need 46 columns, more
        // than the box has, so their row starts at 17.
        int x = bx + (40 - (n * 10 + (n - 1) * 2)) / 2;
        for (const char* b : c.buttons) {
            // The tenth column of a button is left out. Searching for the caption leaves its exact
            // place on the face open.
            const std::string face = scr.text(x, by + 6, 9);
            EXPECT_NE(face.find(b), std::string::npos) << "'" << face << "' lacks " << b;
            x += 12;
        }
    });
    // Esc gives cmCancel even for a box that has no Cancel button.
    s.key(kbEsc).then(
        [&](const TMemoryScreen&) { EXPECT_EQ(cfg.results, std::vector<ushort>{cmCancel}); });
    s.run<testapp::App>(cfg);
}

// AllFour shows that the order does not follow from how the flags are combined: OK is placed
// before Cancel although mfYesNoCancel brings the Cancel.
INSTANTIATE_TEST_SUITE_P(
    MessageBox, MessageLayout,
    ::testing::Values(
        BoxCase{"Warning", mfWarning | mfOKButton, "Warning", {"OK"}},
        BoxCase{"Error", mfError | mfOKButton, "Error", {"OK"}},
        BoxCase{"Information", mfInformation | mfOKCancel, "Information", {"OK", "Cancel"}},
        BoxCase{"Confirm", mfConfirmation | mfYesNoCancel, "Confirm", {"Yes", "No", "Cancel"}},
        BoxCase{"AllFour",
                mfError | mfYesNoCancel | mfOKButton,
                "Error",
                {"Yes", "No", "OK", "Cancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    std::function<void(ui::Session&)> input;
    ushort expect;
};

class MessageAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MessageAnswer, ReturnsTheCommandOfTheButton) {
    testapp::Config cfg;
    // All four buttons are present, so that each answer in the list can be given to the same box.
    cfg.message = [] { return messageBox(mfConfirmation | mfYesNoCancel | mfOKButton, "?"); };
    ui::Session s;
    s.command(testapp::cmRunMessage);
    // The input is queued after the command that opens the box and before the check. The clicks at
    // columns 44 and 56 fall on the third and fourth button, which start at 41 and 53.
    GetParam().input(s);
    s.then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(cfg.results, std::vector<ushort>{GetParam().expect});
        // The title has to be gone from the screen, which shows that the box closed as well as
        // answered.
        EXPECT_FALSE(scr.contains("Confirm"));
    });
    s.run<testapp::App>(cfg);
}

// Four buttons: x = 20 + (40 - 46) / 2 = 17, then 29, 41, 53 on screen row 14.
INSTANTIATE_TEST_SUITE_P(
    MessageBox, MessageAnswer,
    ::testing::Values(
        AnswerCase{"AltY", [](ui::Session& s) { s.alt('y'); }, cmYes},
        AnswerCase{"AltN", [](ui::Session& s) { s.alt('n'); }, cmNo},
        AnswerCase{"AltK", [](ui::Session& s) { s.alt('k'); }, cmOK},
        AnswerCase{"Esc", [](ui::Session& s) { s.key(kbEsc); }, cmCancel},
        AnswerCase{"EnterOnFirstButton", [](ui::Session& s) { s.key(kbEnter); }, cmYes},
        AnswerCase{"TabThenSpace", [](ui::Session& s) { s.key(kbTab).key(kbSpace); }, cmNo},
        AnswerCase{"ClickOK", [](ui::Session& s) { s.click(44, by + 6); }, cmOK},
        AnswerCase{"ClickCancel", [](ui::Session& s) { s.click(56, by + 6); }, cmCancel}),
    [](const auto& info) { return std::string(info.param.name); });

// A message box is a dialog like any other: Ctrl+F5 and the arrows move it, so does dragging its
// title bar, and it still answers where it is.
TEST(MessageBox, MovesByKeysAndByItsTitleBar) {
    testapp::Config cfg;
    cfg.message = [] { return messageBox("Movable", mfError | mfOKButton); };
    ui::Session s;
    // Ctrl+F5 starts moving, three Lefts take the box from column 20 to 17, and Enter ends the
    // move. That Enter does not press OK, since the box is still there in the next step.
    s.command(testapp::cmRunMessage).key(kbF5, kbCtrlShift).keys({kbLeft, kbLeft, kbLeft, kbEnter});
    s.then([](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(bx - 3, by, 3), "╔═[") << scr.screenText();
        // The text moves with the box: 17 + 3 + (34 - 7) / 2 = 33.
        EXPECT_EQ(scr.find("Movable").x, bx - 3 + 3 + (34 - 7) / 2);
    });
    // The title bar is grabbed at (30, 8) and dropped at (50, 3). That shifts the box by 20
    // columns and -5 rows, from (17, 8) to (37, 3).
    s.drag(bx + 10, by, bx + 30, by - 5).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(bx + 17, by - 5, 3), "╔═[") << scr.screenText();
        EXPECT_EQ(scr.find("Movable").y, by - 5 + 3);
    });
    s.alt('k').then(
        [&](const TMemoryScreen&) { EXPECT_EQ(cfg.results, std::vector<ushort>{cmOK}); });
    s.run<testapp::App>(cfg);
}

TEST(MessageBox, LongTextIsWrappedInsideTheBox) {
    testapp::Config cfg;
    cfg.message = [] {
        // The text has 83 characters, more than two rows of 34 can hold.
        return messageBox(mfError | mfOKButton, "%s",
                          "You can't press OK until you enter the data correctly.  Here's an "
                          "example: 123-1234");
    };
    ui::Session s;
    s.command(testapp::cmRunMessage).then([](const TMemoryScreen& scr) {
        std::string inside;
        // Rows 1 to 5 of the box lie between its top border and the buttons. On each, the frame
        // and two blanks on either side must stay free of text.
        for (int y = by + 1; y < by + 6; ++y) {
            EXPECT_EQ(scr.text(bx, y, 3), "║  ");
            EXPECT_EQ(scr.text(bx + 37, y, 3), "  ║");
            // The added blank keeps the last word of one row apart from the first of the next. A
            // word broken across two rows would therefore not be found below.
            inside += scr.text(bx + 3, y, 34) + " ";
        }
        for (const char* word : {"You", "can't", "correctly.", "example:", "123-1234"})
            EXPECT_NE(inside.find(word), std::string::npos) << word << " in '" << inside << "'";
    });
    s.key(kbEnter);
    s.run<testapp::App>(cfg);
}

// The program installs the reporter that turns a validator's failed check into an error box
// with its button, and puts the one before it back when it goes.
TEST(MessageBoxReporter, TheProgramShowsValidatorErrorsWhileItExists) {
    ASSERT_EQ(errorReporter(), nullptr);
    MessageLog log;  // answers every box with cmOK, so none is shown
    testapp::Config cfg;
    {
        testapp::App app(cfg);
        EXPECT_NE(errorReporter(), nullptr);
        TRangeValidator month(1, 12);
        EXPECT_FALSE(month.validate("13"));
        reportError("custom", ErrorButton::cancel);
        app.shutDown();
    }
    EXPECT_EQ(errorReporter(), nullptr);
    reportError("after", ErrorButton::ok);
    const std::vector<MessageLog::Box> expected = {
        {"Value not in the range 1 to 12", mfError | mfOKButton},
        {"custom", mfError | mfCancelButton}};
    EXPECT_EQ(log.boxes, expected);
}

}  // namespace
