// Groups and dialogs inside a running application: insertion and tab order, the order in which
// views are asked valid(), executeDialog's steps, ofValidate on every way of moving the focus,
// Esc, Enter, the close box, buttons and labels, and the end of input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <valdemo/framework/button.h>
#include <valdemo/framework/desktop.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/framework/label.h>
#include <valdemo/framework/msgbox.h>
#include <valdemo/framework/program.h>
#include <valdemo/framework/statictext.h>
#include <valdemo/validation/validator.h>
#include "support/message_log.h"
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

using testapp::cmRunDialog;

// A validator whose whole-text answer the test controls; its error() shows a real message box.
class Gate : public TValidator {
  public:
    // Both pointers refer to variables of the test, which must outlive the dialog. That lets a
    // test change the answer while the dialog is open. The counter may be null, the flag may not.
    Gate(bool* okFlag, int* checks) : ok(okFlag), count(checks) {}
    Boolean isValid(const char*) override {
        // Counts whole-text checks. Typing leaves the counter alone, since the per-key check is
        // not overridden here.
        if (count != nullptr) ++*count;
        return *ok;
    }
    void error() override { messageBox(mfError | mfOKButton, "Not %s", "accepted"); }
    bool* ok;
    int* count;
};

// A view that records the order in which it is asked valid() and its data calls.
class Voter : public TView {
  public:
    Voter(std::vector<std::string>* aLog, const char* aName, bool answer)
        : TView(TRect(1, 1, 2, 2)), log(aLog), name(aName), yes(answer) {}
    Boolean valid(ushort command) override {
        // Noted before answering, so a refusing view is in the log too. An entry reads "third:10"
        // for the view "third" asked with command 10.
        log->push_back(std::string(name) + ":" + std::to_string(command));
        return yes;
    }
    std::vector<std::string>* log;
    const char* name;
    bool yes;
};

// Reports its own destruction through a flag in the test, because the view can no longer be asked
// once its dialog is gone.
class Destructible : public TView {
  public:
    explicit Destructible(bool* flag) : TView(TRect(1, 1, 2, 2)), gone(flag) {}
    ~Destructible() override { *gone = true; }
    void setData(void*) override { ++setDataCalls; }
    bool* gone;
    // Static so that it can be read after the view is destroyed. It keeps its value between tests,
    // so a test has to set it to zero first.
    static inline int setDataCalls = 0;
};

TEST(Group, InsertionMakesSelectableViewsCurrentAndSelectNextGoesForward) {
    TDialog d(TRect(0, 0, 40, 12), "d");
    d.insert(nullptr);
    // Taken after the null insertion and after the dialog has added its own views, so the later
    // difference of 4 stands for the four controls alone and shows that null added nothing.
    const int framed = d.count();
    auto* a = new TInputLine(TRect(2, 2, 20, 3), 5);
    // Inserted after the line it points to; the link is a plain pointer to a view of the same
    // dialog.
    auto* label = new TLabel(TRect(2, 1, 20, 2), "A", a);
    auto* b = new TInputLine(TRect(2, 4, 20, 5), 5);
    auto* ok = new TButton(TRect(2, 6, 12, 8), "O~K~", cmOK, bfNormal);
    d.insert(a);
    d.insert(label);
    EXPECT_EQ(d.current, a) << "a label is not selectable";
    d.insert(b);
    d.insert(ok);
    EXPECT_EQ(d.count(), framed + 4);
    EXPECT_EQ(d.current, ok) << "the last inserted selectable view is current";
    d.selectNext(False);
    EXPECT_EQ(d.current, a) << "selectNext(False) wraps forward to the first inserted";
    d.selectNext(False);
    EXPECT_EQ(d.current, b);
    // True goes backwards: from b to a, then from a past the first view to the OK button.
    d.selectNext(True);
    EXPECT_EQ(d.current, a);
    d.selectNext(True);
    EXPECT_EQ(d.current, ok);
    // Going back from OK would reach b next; with b disabled the search moves on to a.
    b->setState(sfDisabled, True);
    d.selectNext(True);
    EXPECT_EQ(d.current, a) << "disabled views are skipped";
}

TEST(Group, CentredViewIsPlacedInTheMiddle) {
    // The expected origin is half the spare room, truncated toward zero: (80 - 69) / 2 = 5 and (23
    // - 10) / 2 = 6. A view larger than its group is centred as well and starts outside it: (10 -
    // 40) / 2 = -15.
    struct {
        int gw, gh, w, h, x, y;
    } cases[] = {{80, 23, 69, 10, 5, 6},
                 {80, 23, 80, 18, 0, 2},
                 {80, 23, 41, 9, 19, 7},
                 {10, 3, 40, 9, -15, -3}};
    for (auto c : cases) {
        TGroup g(TRect(0, 0, c.gw, c.gh));
        // The position (3, 3) is arbitrary; insertion replaces it because of ofCentered.
        auto* v = new TView(TRect(3, 3, 3 + c.w, 3 + c.h));
        v->options |= ofCentered;
        g.insert(v);
        EXPECT_EQ(v->origin, TPoint(c.x, c.y)) << c.gw << "x" << c.gh << " " << c.w << "x" << c.h;
    }
}

TEST(Group, ValidAsksFromTheLastInsertedAndStopsAtTheFirstRefusal) {
    std::vector<std::string> log;
    TDialog d(TRect(0, 0, 40, 12), "d");
    d.insert(new Voter(&log, "first", true));
    d.insert(new Voter(&log, "second", false));
    d.insert(new Voter(&log, "third", true));
    EXPECT_FALSE(d.valid(cmOK));
    // "first" is missing because "second" refused before its turn came.
    EXPECT_EQ(log, (std::vector<std::string>{"third:10", "second:10"}));
    log.clear();
    EXPECT_TRUE(d.valid(cmCancel));
    EXPECT_TRUE(log.empty()) << "cmCancel asks no view";
    // cmValid is command 0 and, unlike cmCancel, does go to the views.
    EXPECT_FALSE(d.valid(cmValid));
    EXPECT_EQ(log, (std::vector<std::string>{"third:0", "second:0"}));
}

TEST(Group, ReleasedFocusAsksOnlyTheCurrentViewWithOfValidate) {
    bool ok = false;
    int checks = 0;
    TDialog d(TRect(0, 0, 40, 12), "d");
    // Both gates share one flag and one counter, so a count of 1 further down proves that a single
    // line was asked.
    auto* a = new TInputLine(TRect(2, 2, 20, 3), 5, new Gate(&ok, &checks));
    auto* b = new TInputLine(TRect(2, 4, 20, 5), 5, new Gate(&ok, &checks));
    d.insert(a);
    d.insert(b);
    EXPECT_TRUE(d.valid(cmReleasedFocus)) << "without ofValidate nobody is asked";
    EXPECT_EQ(checks, 0);
    // b was inserted last and is therefore current. The option on it is what makes the group pass
    // cmReleasedFocus on.
    b->options |= ofValidate;
    EXPECT_FALSE(d.valid(cmReleasedFocus));
    EXPECT_EQ(checks, 1);
}

// ---------------------------------------------------------------------------------------------
// executeDialog

struct Record {
    // Each array matches a line with a limit of 6: five characters and the terminator. The fields
    // have to stand in the order in which the lines are inserted, since the dialog moves its data
    // view by view.
    char a[6];
    char b[6];
};

TEST(ExecuteDialog, RefusedDialogIsDestroyedUnshownAndGivesCancel) {
    bool gone = false;
    // The counter is static and may hold calls from an earlier test.
    Destructible::setDataCalls = 0;
    Record rec = {"x", "y"};
    testapp::Config cfg;
    cfg.data = &rec;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 40, 10), "Never shown");
        d->options |= ofCentered;
        d->insert(new Destructible(&gone));
        auto* v = new TValidator();
        // Set by hand to imitate a picture that failed to parse. The line then refuses cmValid,
        // which makes executeDialog give the dialog up before it is shown.
        v->status = vsSyntax;
        d->insert(new TInputLine(TRect(2, 2, 20, 3), 6, v));
        return d;
    };
    int flushesBefore = 0;
    ui::Session s;
    // Sampled when the script reaches this step, before F3, so the start-up frames are not
    // counted.
    s.then([&](const TMemoryScreen& scr) { flushesBefore = scr.flushes(); });
    s.key(kbF3).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(cfg.results, std::vector<ushort>{cmCancel});
        EXPECT_TRUE(gone);
        EXPECT_EQ(Destructible::setDataCalls, 0) << "no data is set on a refused dialog";
        EXPECT_FALSE(scr.contains("Never shown"));
        // The one new frame is the one drawn after F3 was handled. A dialog that appeared even
        // briefly would have added another.
        EXPECT_EQ(scr.flushes(), flushesBefore + 1) << "no frame was drawn in between";
    });
    s.run<testapp::App>(cfg);
}

// The form shared by most dialog tests, with the switches that control it. The pointers are null
// until make() runs, which happens when F3 opens the dialog, and they must not be used once that
// dialog has closed. The flag and the counter live here and not in the dialog, so they carry over
// from one opening to the next.
struct DialogFixture {
    bool ok = true;
    int checks = 0;
    TInputLine* first = nullptr;
    TInputLine* second = nullptr;
    TLabel* secondLabel = nullptr;
    TButton* okButton = nullptr;
    TDialog* dialog = nullptr;
    bool validateFirst = false;

    // "Form" 40x12 centred on the desktop of rows 1 to 23: origin (20, 5), screen row 6.
    TDialog* make() {
        dialog = new TDialog(TRect(0, 0, 40, 12), "Form");
        dialog->options |= ofCentered;
        first = new TInputLine(TRect(12, 2, 30, 3), 6, new Gate(&ok, &checks));
        // Off by default; without it, leaving the line asks nothing and the gate is consulted on
        // OK alone.
        if (validateFirst) first->options |= ofValidate;
        dialog->insert(first);
        dialog->insert(new TLabel(TRect(2, 2, 11, 3), "~F~irst", first));
        // No validator here, so every check counted comes from the first line.
        second = new TInputLine(TRect(12, 4, 30, 5), 6);
        dialog->insert(second);
        secondLabel = new TLabel(TRect(2, 4, 11, 5), "~S~econd", second);
        dialog->insert(secondLabel);
        okButton = new TButton(TRect(15, 8, 25, 10), "O~K~", cmOK, bfNormal);
        dialog->insert(okButton);
        // Inserting the button made it current; going forward from the last view wraps to the
        // first line.
        dialog->selectNext(False);
        return dialog;
    }
    // Screen position of the dialog.
    static constexpr int dx = 20, dy = 6;
};

TEST(ExecuteDialog, SetsDataRunsAndGetsDataUnlessCancelled) {
    DialogFixture f;
    Record rec = {"ab", "cd"};
    testapp::Config cfg;
    cfg.data = &rec;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    s.key(kbF3).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.find("Form").y, f.dy);
        EXPECT_EQ(std::string(f.first->data), "ab");
        EXPECT_EQ(std::string(f.second->data), "cd");
        EXPECT_TRUE(f.first->getState(sfFocused)) << "selectNext(False) focused the first line";
        // Column 12 of the dialog is where the line starts, one column is kept for the scroll
        // arrow, and the cursor stands after the two characters of "ab".
        EXPECT_EQ(scr.cursor(), TPoint(f.dx + 12 + 1 + 2, f.dy + 2));
        EXPECT_TRUE(scr.cursorVisible());
    });
    // The data arrives selected. End drops the selection and goes behind the text, so the Z is
    // appended: "ab" becomes "abZ".
    s.key(kbEnd).type("Z").alt('k').then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(cfg.results, std::vector<ushort>{cmOK});
        EXPECT_EQ(std::string(rec.a), "abZ");
        EXPECT_EQ(f.checks, 1) << "OK asked the guarded line";
        EXPECT_FALSE(scr.contains("Form"));
    });
    // Opens a second dialog on the same record, which now holds "abZ". The results pile up over
    // the runs, so the earlier cmOK stays first in the list.
    s.key(kbF3).type("Q").key(kbEsc).then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.results, (std::vector<ushort>{cmOK, cmCancel}));
        EXPECT_EQ(std::string(rec.a), "abZ") << "a cancelled dialog writes nothing back";
        EXPECT_EQ(f.checks, 1) << "Esc asks no validator";
    });
    // Everything above only queued keys and checks; they are played here, which is why the lambdas
    // may use pointers that are still null when they are written.
    s.run<testapp::App>(cfg);
}

TEST(ExecuteDialog, RefusedOkKeepsTheDialogOpenWithTheMessageShown) {
    DialogFixture f;
    f.ok = false;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    // The first line refuses its text but lacks ofValidate, so Tab can still leave it: to the
    // second line, then to the button.
    s.key(kbF3).key(kbTab).key(kbTab).then(
        [&](const TMemoryScreen&) { EXPECT_TRUE(f.okButton->getState(sfFocused)); });
    // Space presses the focused button. OK then asks the views, the gate refuses, and its error()
    // opens a real box above the form.
    s.key(kbSpace).then([&](const TMemoryScreen& scr) {
        EXPECT_TRUE(scr.contains("Error"));
        EXPECT_TRUE(scr.contains("Not accepted"));
        EXPECT_TRUE(scr.contains("Form")) << "the dialog is still there under the box";
    });
    // Enter goes to the message box, the topmost dialog, and closes that one; the form has not
    // ended and no result is recorded.
    s.key(kbEnter).then([&](const TMemoryScreen& scr) {
        EXPECT_FALSE(scr.contains("Not accepted"));
        EXPECT_TRUE(scr.contains("Form"));
        EXPECT_TRUE(cfg.results.empty());
        EXPECT_TRUE(f.first->getState(sfFocused)) << "the failing line took the focus";
    });
    // The flag has to change as a step of the script. Set directly, it would already be true
    // before the first key is played.
    s.act([&] { f.ok = true; }).alt('k').then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.results, std::vector<ushort>{cmOK});
    });
    s.run<testapp::App>(cfg);
}

TEST(ExecuteDialog, EndOfInputCancelsWithoutValidation) {
    DialogFixture f;
    f.ok = false;
    Record rec = {"ab", "cd"};
    testapp::Config cfg;
    cfg.data = &rec;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    // The script stops with the dialog open and unsaved text in it, which leaves the program
    // without further input.
    s.key(kbF3).type("xyz").then(
        [](const TMemoryScreen& scr) { EXPECT_TRUE(scr.contains("Form")); });
    s.run<testapp::App>(cfg);
    EXPECT_EQ(cfg.results, std::vector<ushort>{cmCancel});
    // The gate would have refused. A count of 0 shows that it was not asked, so a refusing line
    // cannot keep the program from ending.
    EXPECT_EQ(f.checks, 0);
    EXPECT_EQ(std::string(rec.a), "ab");
    // After the run both globals are null again, so another application can be started in the same
    // process.
    EXPECT_EQ(TProgram::application, nullptr);
    EXPECT_EQ(TProgram::deskTop, nullptr);
}

// ---------------------------------------------------------------------------------------------
// ofValidate: every way of moving the focus away asks the line that holds it.

struct MoveCase {
    const char* name;
    // Adds its keys or clicks to the session it is given, so one case can be queued more than
    // once.
    std::function<void(ui::Session&)> move;
    bool pressesOk = false;  // once accepted, the move presses OK and the dialog closes
};

class ValidateOnLeave : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ValidateOnLeave, RefusalKeepsTheFocusAcceptanceMovesIt) {
    DialogFixture f;
    // The test queues the same move twice: first with the gate refusing, then, after the flag has
    // changed, with the gate accepting.
    f.ok = false;
    f.validateFirst = true;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    // Each message with whether the line still held the focus when it was reported (a move
    // that went ahead and then failed elsewhere would have taken it away first).
    std::vector<std::string> messages;
    // The script contains no key to close a box, so the messages have to end in this log. The
    // callback runs at the moment of the report, while the focus can still be examined.
    MessageLog log;
    log.onBox = [&](const MessageLog::Box& box) {
        messages.push_back(box.text + (f.first->getState(sfFocused) ? "" : " (moved)"));
    };
    ui::Session s;
    s.key(kbF3).then([&](const TMemoryScreen&) { ASSERT_TRUE(f.first->getState(sfFocused)); });
    GetParam().move(s);
    s.then([&](const TMemoryScreen&) {
        // One entry without " (moved)": the line was asked once per move, and the focus was still
        // on it when it refused.
        EXPECT_EQ(messages, std::vector<std::string>{"Not accepted"});
        EXPECT_TRUE(f.first->getState(sfFocused));
        EXPECT_EQ(f.dialog->current, f.first);
        EXPECT_TRUE(cfg.results.empty()) << "the OK button was not pressed";
    });
    s.act([&] { f.ok = true; });
    GetParam().move(s);
    s.then([&](const TMemoryScreen&) {
        // Still the message of the first move; the accepted one adds none.
        EXPECT_EQ(messages.size(), 1u);
        // A click on the button closes the dialog, so f.first may not be read in that case and the
        // result is checked instead.
        if (GetParam().pressesOk) {
            EXPECT_EQ(cfg.results, std::vector<ushort>{cmOK});
        } else {
            EXPECT_FALSE(f.first->getState(sfFocused));
        }
    });
    s.run<testapp::App>(cfg);
}

// The clicks are offsets inside the form: column 15 of row 4 is in the second line, column 4 in
// its label, column 18 of row 8 on the button. Shift+Tab also reaches the button from the first
// line, but it only moves the focus, so just the click is marked as pressing OK.
INSTANTIATE_TEST_SUITE_P(
    Dialog, ValidateOnLeave,
    ::testing::Values(
        MoveCase{"Tab", [](ui::Session& s) { s.key(kbTab); }},
        MoveCase{"ShiftTab", [](ui::Session& s) { s.key(kbShiftTab); }},
        MoveCase{"ClickOnOtherLine",
                 [](ui::Session& s) { s.click(DialogFixture::dx + 15, DialogFixture::dy + 4); }},
        MoveCase{"ClickOnOtherLabel",
                 [](ui::Session& s) { s.click(DialogFixture::dx + 4, DialogFixture::dy + 4); }},
        MoveCase{"AltHotLetterOfOtherLabel", [](ui::Session& s) { s.alt('s'); }},
        MoveCase{"ClickOnButton",
                 [](ui::Session& s) { s.click(DialogFixture::dx + 18, DialogFixture::dy + 8); },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dialog, TabOrderLabelsButtonsAndCloseBox) {
    DialogFixture f;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    s.key(kbF3).key(kbTab).then([&](const TMemoryScreen& scr) {
        EXPECT_TRUE(f.second->getState(sfFocused));
        // The label of the focused line is highlighted, the other is not.
        EXPECT_NE(scr.attrAt(f.dx + 5, f.dy + 4), scr.attrAt(f.dx + 5, f.dy + 2));
    });
    // From the second line, one step back is the first line and the next one wraps round to the
    // button.
    s.key(kbShiftTab).key(kbShiftTab).then([&](const TMemoryScreen&) {
        EXPECT_TRUE(f.okButton->getState(sfFocused)) << "Shift+Tab wraps backwards";
    });
    s.alt('f').then([&](const TMemoryScreen&) {
        EXPECT_TRUE(f.first->getState(sfFocused)) << "Alt+hot letter of a label focuses its link";
    });
    // The focus is on a line and the form has no default button, so Enter finds nothing to press.
    s.key(kbEnter).then([&](const TMemoryScreen& scr) {
        EXPECT_TRUE(cfg.results.empty()) << "Enter presses no bfNormal button";
        EXPECT_TRUE(scr.contains("Form"));
    });
    s.click(f.dx + 18, f.dy + 8).then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.results, std::vector<ushort>{cmOK}) << "a click presses the button";
    });
    s.key(kbF3).then([](const TMemoryScreen& scr) { EXPECT_TRUE(scr.contains("[■]")); });
    // Column 3 of the top border lies on the close box. This is the second opening of the form,
    // hence two results.
    s.click(f.dx + 3, f.dy).then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.results, (std::vector<ushort>{cmOK, cmCancel})) << "the close box cancels";
    });
    s.run<testapp::App>(cfg);
}

TEST(Dialog, DefaultButtonTakesEnter) {
    testapp::Config cfg;
    TInputLine* line = nullptr;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 40, 10), "Default");
        d->options |= ofCentered;
        line = new TInputLine(TRect(2, 2, 20, 3), 6);
        d->insert(line);
        // The line keeps the focus, so Enter has to get from it to the button marked bfDefault,
        // though that button is neither focused nor the last one inserted.
        d->insert(new TButton(TRect(2, 5, 12, 7), "~Y~es", cmYes, bfDefault));
        d->insert(new TButton(TRect(14, 5, 24, 7), "~N~o", cmNo, bfNormal));
        d->selectNext(False);
        return d;
    };
    ui::Session s;
    s.key(kbF3).key(kbEnter).then(
        [&](const TMemoryScreen&) { EXPECT_EQ(cfg.results, std::vector<ushort>{cmYes}); });
    // A new dialog is needed because Enter closed the first; its cmYes stays at the front of the
    // results.
    s.key(kbF3).alt('n').then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.results, (std::vector<ushort>{cmYes, cmNo}))
            << "Alt+hot letter presses a button while a line has the focus";
    });
    s.run<testapp::App>(cfg);
}

TEST(Dialog, MouseClickPlacesTheCursorWithoutTheValidator) {
    DialogFixture f;
    Record rec = {"hello", ""};
    testapp::Config cfg;
    cfg.data = &rec;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    // Undoes the sum used for drawing: screen column 35 less the dialog's 20, the line's 12 and
    // the arrow's 1 leaves text position 2.
    s.key(kbF3).click(f.dx + 12 + 1 + 2, f.dy + 2).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(f.first->curPos, 2);
        // The click also removes the selection that setData had made.
        EXPECT_EQ(f.first->selStart, f.first->selEnd);
        EXPECT_EQ(scr.cursor(), TPoint(f.dx + 15, f.dy + 2));
        EXPECT_EQ(f.checks, 0);
    });
    s.run<testapp::App>(cfg);
}

// ---------------------------------------------------------------------------------------------
// Static text

TEST(StaticText, WrapsAtBlanksAndCentresMarkedLines) {
    // "one two" is exactly 7 wide and fits; the blank at the break belongs to neither row. A word
    // longer than the width is cut: 4, 4 and 2 letters. The mark \x03 centres its own line, not
    // the next, and is left out of the row. It is a separate literal because the 'c' after it
    // would otherwise be read as part of the hex number.
    struct {
        const char* text;
        int width;
        std::vector<std::string> rows;
        std::vector<bool> centred;
    } cases[] = {
        {"short", 10, {"short"}, {false}},
        {"one two three", 7, {"one two", "three"}, {false, false}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}, {false, false, false}},
        {"\x03"
         "centre me\nplain",
         20,
         {"centre me", "plain"},
         {true, false}},
        {"a\n\nb", 5, {"a", "", "b"}, {false, false, false}},
        {"", 5, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        std::vector<bool> centred;
        // Rows come as a pointer and a length inside the text, without a terminator, so the string
        // has to be built from both.
        const int n = TStaticText::wrap(c.text, c.width, [&](const char* p, int len, bool ctr) {
            rows.emplace_back(p, static_cast<std::size_t>(len));
            centred.push_back(ctr);
        });
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(centred, c.centred) << c.text;
        // The returned number equals the rows reported: an empty line between two breaks counts as
        // a row, an empty text gives none.
        EXPECT_EQ(n, static_cast<int>(c.rows.size()));
    }
}

TEST(StaticText, DrawsCentredRowsInTheDialog) {
    testapp::Config cfg;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 30, 8), "T");
        d->options |= ofCentered;
        d->insert(new TStaticText(TRect(1, 1, 29, 4),
                                  "\x03"
                                  "mid\nleft side"));
        return d;
    };
    ui::Session s;
    // Dialog at ((80-30)/2, (23-8)/2 + 1) = (25, 8); text area from column 26, row 9.
    s.key(kbF3).then([](const TMemoryScreen& scr) {
        // The area is 28 wide and "mid" takes 3; of the 25 spare columns 12 go to the left and the
        // odd one to the right.
        EXPECT_EQ(scr.text(26, 9, 28), std::string(12, ' ') + "mid" + std::string(13, ' '));
        EXPECT_EQ(scr.text(26, 10, 9), "left side");
    });
    s.run<testapp::App>(cfg);
}

}  // namespace

namespace {

TEST(InputLineDrawing, ScrollArrowsAndSelection) {
    char rec[21] = "abcdefghijkl";
    TInputLine* line = nullptr;
    testapp::Config cfg;
    cfg.data = rec;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 20, 5), "S");
        d->options |= ofCentered;
        // Eight columns, of which the outer two are for the arrows, so six characters show at a
        // time. The limit of 21 matches the size of rec.
        line = new TInputLine(TRect(2, 2, 10, 3), 21);
        d->insert(line);
        return d;
    };
    // Dialog at (30, 1 + 9) = (30, 10): the line covers screen columns 32 to 39 of row 12.
    ui::Session s;
    s.key(kbF3).then([&](const TMemoryScreen& scr) {
        // With 12 characters and the cursor behind the last, the text is scrolled by 6: the cursor
        // stands at 32 + 1 + 12 - 6 = 39.
        EXPECT_EQ(scr.text(32, 12, 8), "◄ghijkl ") << "the end of the text, scrolled";
        EXPECT_NE(scr.attrAt(33, 12), scr.attrAt(39, 12)) << "setData selected the text";
        EXPECT_EQ(scr.cursor(), TPoint(39, 12));
    });
    s.key(kbHome).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(32, 12, 8), " abcdef►");
        // Both cells lie inside the text here. In the step before, column 39 was past its end and
        // so outside the selection.
        EXPECT_EQ(scr.attrAt(33, 12), scr.attrAt(38, 12)) << "no selection after a key";
        EXPECT_EQ(scr.cursor(), TPoint(33, 12));
    });
    s.key(kbIns).then([&](const TMemoryScreen&) {
        EXPECT_TRUE(line->getState(sfCursorIns)) << "overwrite mode shows a block cursor";
    });
    s.run<testapp::App>(cfg);
}

TEST(InputLineDrawing, TheCursorShapeShowsTheFocusedLinesMode) {
    testapp::Config cfg;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 30, 9), "S");
        d->options |= ofCentered;
        d->insert(new TInputLine(TRect(2, 2, 20, 3), 10));
        d->insert(new TInputLine(TRect(2, 4, 20, 5), 10));
        d->insert(new TButton(TRect(2, 6, 12, 8), "O~K~", cmOK, bfDefault));
        d->selectNext(False);
        return d;
    };
    struct Step {
        // One key and the cursor expected after it. The shape is ignored when visible is false, so
        // the button's row may hold either value.
        ushort key;
        const char* what;
        bool visible;
        TCursorShape shape;
    };
    using enum TCursorShape;
    // Each line keeps its own mode; the button shows no cursor at all.
    const Step steps[] = {
        {kbF3, "first line, as it starts", true, insert},
        {kbIns, "first line overwrites", true, overwrite},
        {kbTab, "second line still inserts", true, insert},
        {kbTab, "the button", false, insert},
        {kbTab, "back to the first line", true, overwrite},
        {kbIns, "inserting again", true, insert},
    };
    ui::Session s;
    for (const Step& step : steps) {
        // The step is copied into the lambda because the check runs later, inside run(). The rows
        // build on each other: the overwrite mode set by the first Ins must still be there when
        // Tab comes back from the button.
        s.key(step.key).then([step](const TMemoryScreen& scr) {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(scr.cursorVisible(), step.visible);
            if (step.visible) {
                EXPECT_EQ(scr.cursorShape(), step.shape);
            }
        });
    }
    s.run<testapp::App>(cfg);
}

}  // namespace
