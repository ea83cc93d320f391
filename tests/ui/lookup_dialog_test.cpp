// The String Lookup dialog: listed values only, and lines that keep the focus until their text
// is listed.
#include <cstring>
#include <functional>
#include <string>

#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// Scripts keys and clicks against the dialog and checks the focus, the line texts and the messages
// logged. Each test first queues its steps on a session, and run() then plays them in order, so
// the checks inside then() see the screen as it is at that point. The parameterised tests build
// their script from a table row, one table for ways of leaving a line and one for texts that are
// or are not listed. The MessageLog counts refusals, which tells a refused move from one that
// merely left the focus alone.
constexpr const char* kNotListed = "Input is not in list of valid strings";

// Screen positions in the centred dialog (its top-left corner at (19, 8)).
const TPoint kLine1(33, 10), kLine2(33, 11), kLabel1(26, 10), kLabel2(21, 11), kOk(35, 13);

TEST(LookupDialog, OpensWithListedValuesThatLeaveAndCloseFreely) {
    MessageLog log;
    ui::Session s;
    s.command(cmLookupDialog).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(text(1), "Intel386");
        EXPECT_EQ(text(2), "Quendal C++");
        EXPECT_EQ(line(3), nullptr);
        EXPECT_TRUE(scr.contains("CPUs:  Intel386")) << scr.screenText();
        EXPECT_TRUE(scr.contains("Compilers:  Quendal C++")) << scr.screenText();
        EXPECT_EQ(focusedLine(), 1);
        // These positions are the ones the clicks below rely on, so a moved or resized dialog
        // fails here first rather than as a puzzling miss elsewhere.
        EXPECT_EQ(screenOrigin(line(1)), kLine1);
        EXPECT_EQ(screenOrigin(line(2)), kLine2);
    });
    s.key(kbTab).then([](const TMemoryScreen&) { EXPECT_EQ(focusedLine(), 2); });
    s.key(kbShiftTab).then([](const TMemoryScreen&) { EXPECT_EQ(focusedLine(), 1); });
    s.click(kLine2.x + 2, kLine2.y).then([](const TMemoryScreen&) { EXPECT_EQ(focusedLine(), 2); });
    s.click(kOk.x + 3, kOk.y).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
}

struct Leave {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    int from;  // the line holding an unlisted text
    const char* text;
    // Only queues steps on the session, which lets the same row be called twice in one script.
    std::function<void(ui::Session&)> leave;
};

// Near misses and empty texts are mixed in on purpose: "intel386" differs from a listed text in
// case, "Intel38" lacks one character and "Vexel C " has one space too many.
const Leave kLeaves[] = {
    {"Tab", 1, "intel386", [](ui::Session& s) { s.key(kbTab); }},
    {"ShiftTab", 1, "Pentium II", [](ui::Session& s) { s.key(kbShiftTab); }},
    {"ClickOnOtherLine", 1, "8087", [](ui::Session& s) { s.click(kLine2.x + 1, kLine2.y); }},
    {"ClickOnOtherLabel", 1, "Intel38", [](ui::Session& s) { s.click(kLabel2.x + 3, kLabel2.y); }},
    {"ClickOnOk", 1, "", [](ui::Session& s) { s.click(kOk.x + 3, kOk.y); }},
    {"TabFromSecond", 2, "Vexel", [](ui::Session& s) { s.key(kbTab); }},
    {"ShiftTabFromSecond", 2, "quendal c++", [](ui::Session& s) { s.key(kbShiftTab); }},
    {"ClickOnFirstLabel", 2, "", [](ui::Session& s) { s.click(kLabel1.x + 1, kLabel1.y); }},
    {"ClickOnOkFromSecond", 2, "Vexel C ", [](ui::Session& s) { s.click(kOk.x + 1, kOk.y); }},
};

class LookupLeave : public testing::TestWithParam<Leave> {};

// Tries the same move twice: with an unlisted text it must log one box and keep the focus, and
// with a listed one it must log no second box and lose the focus.
TEST_P(LookupLeave, UnlistedTextKeepsTheFocus) {
    const Leave& p = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(cmLookupDialog).then(nullptr);
    // The first line still holds its listed opening text here, so Tab can leave it.
    if (p.from == 2) s.key(kbTab);
    s.key(kbCtrlY).type(p.text).then(nullptr);
    p.leave(s);
    s.then([&](const TMemoryScreen&) {
        expectRefused(log, kNotListed, "String Lookup Validators", p.from, p.text);
    });
    // A listed text lets the same move through.
    s.key(kbCtrlY).type(p.from == 1 ? "80186" : "Vexel C++").then(nullptr);
    p.leave(s);
    s.then([&](const TMemoryScreen&) {
        EXPECT_EQ(log.boxes.size(), 1u);
        // Also covers the rows that click OK, where the dialog closes and no line has the focus.
        EXPECT_NE(focusedLine(), p.from);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Ways, LookupLeave, testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

struct Listed {
    int line;
    const char* text;
    bool listed;
};

const Listed kListed[] = {
    {1, "8086", true},     {1, "8088", true},     {1, "80186", true},     {1, "Intel286", true},
    {1, "Intel486", true}, {1, "Pentium", true},  {1, "INTEL386", false}, {1, "Intel386 ", false},
    {1, "Vexel C", false}, {2, "Vexel C", true},  {2, "Vexel C++", true}, {2, "Quendal C++", true},
    {2, "vexel c", false}, {2, "Quendal", false}, {2, "Pentium", false},
};

class LookupListed : public testing::TestWithParam<Listed> {};

TEST_P(LookupListed, ExactMatchOnly) {
    const Listed& p = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(cmLookupDialog).then(nullptr);
    if (p.line == 2) s.key(kbTab);
    s.key(kbCtrlY).type(p.text).then(nullptr);
    s.alt('k').then([&](const TMemoryScreen&) {
        // Closing and staying silent go together: a listed text gives no dialog and 0 boxes, an
        // unlisted one an open dialog and 1 box.
        EXPECT_EQ(topDialog() == nullptr, p.listed);
        EXPECT_EQ(log.boxes.size(), p.listed ? 0u : 1u);
    });
    // After a refusal the dialog is still open and has to be cancelled.
    if (!p.listed) s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Texts, LookupListed, testing::ValuesIn(kListed));

// Both lines unlisted (set by the program, since the focus cannot leave an unlisted line): OK
// reports the second, then, once that is mended, the first.
TEST(LookupDialog, OkReportsTheLastLineFirst) {
    MessageLog log;
    ui::Session s;
    s.command(cmLookupDialog).then(nullptr);
    s.act([] {
        // Room for 20 characters, the line's limit, and the terminating zero; the initializer
        // zeroes the rest.
        char rec[21] = "Z80";
        line(1)->setData(rec);
        std::strcpy(rec, "Pascal");
        line(2)->setData(rec);
    });
    s.then([](const TMemoryScreen&) { EXPECT_EQ(focusedLine(), 1); });
    s.alt('k').then([&](const TMemoryScreen&) {
        // ASSERT leaves the lambda when nothing was logged, so boxes[0] is not read from an empty
        // list.
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, kNotListed);
        EXPECT_EQ(focusedLine(), 2);
    });
    s.key(kbCtrlY).type("Vexel C").alt('k').then([&](const TMemoryScreen&) {
        EXPECT_EQ(log.boxes.size(), 2u);
        EXPECT_EQ(focusedLine(), 1);
        EXPECT_EQ(text(2), "Vexel C");
    });
    s.key(kbCtrlY).type("Pentium").alt('k').then([&](const TMemoryScreen&) {
        EXPECT_EQ(log.boxes.size(), 2u);
        EXPECT_EQ(topDialog(), nullptr);
    });
    s.run<TMyApp>();
}

TEST(LookupDialog, EscClosesWhateverTheLinesHold) {
    MessageLog log;
    ui::Session s;
    s.command(cmLookupDialog).key(kbCtrlY).type("nothing listed").then(nullptr);
    // Esc skips the check that OK makes, hence no message for the unlisted text.
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty());
}

}  // namespace
