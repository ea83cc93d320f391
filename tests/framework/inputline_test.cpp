// The input line's contract with its validator: what each key does to the text, which edit
// checks it runs with which text, how refusals restore the line, valid(), data transfer,
// ownership and the stream form.
#include <valdemo/framework/inputline.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <valdemo/framework/dialog.h>
#include <valdemo/framework/group.h>
#include <valdemo/validation/validator.h>
#include "support/key_names.h"

using namespace valdemo;
using key_names::keyCode;

namespace {

// One edit check as the validator received it. The text is a copy, so later writes to the buffer
// do not alter the record, and the defaulted comparison lets whole lists be compared in order.
struct Call {
    std::string text;
    bool suppressFill;
    friend bool operator==(const Call&, const Call&) = default;
};

// Lets GoogleTest print a mismatching list readably, for example ("ab", suppress).
std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "(\"" << c.text << "\", " << (c.suppressFill ? "suppress" : "fill") << ")";
}

using Rule = std::function<bool(char* s, bool suppressFill)>;

// Records every edit check and answers by a rule; isValid, error and transfer are scripted too.
class ScriptedValidator : public TValidator {
  public:
    // Without a rule each edit check is accepted.
    explicit ScriptedValidator(Rule r = nullptr) : rule(std::move(r)) {}
    ~ScriptedValidator() override { ++destroyed; }
    // Counted apart from the destructor, so a test can tell that a validator was shut down as well
    // as deleted.
    void shutDown() override { ++shutDowns; }

    Boolean isValidInput(char* s, Boolean suppressFill) override {
        // Recorded before the rule runs, because a rule may rewrite the buffer.
        calls.push_back({s, suppressFill});
        return rule ? rule(s, suppressFill) : True;
    }
    Boolean isValid(const char* s) override {
        checked.push_back(s);
        return wholeTextValid;
    }
    void error() override { ++errors; }
    // Stands in for a validator that converts between text and an int. With transferSize left at 0
    // it declines, and the line then copies plain text itself; the mode is recorded either way, so
    // tests can see what was asked.
    ushort transfer(char* s, void* buffer, ushort mode) override {
        transfers.push_back(mode);
        if (transferSize == 0) return 0;
        // The bound is ten characters and a terminator, the room of a line built with length
        // argument 11.
        if (mode == vtSetData) std::snprintf(s, 11, "%d", *static_cast<int*>(buffer));
        if (mode == vtGetData) *static_cast<int*>(buffer) = std::atoi(s);
        return transferSize;
    }

    Rule rule;
    std::vector<Call> calls;
    std::vector<std::string> checked;
    bool wholeTextValid = true;
    int errors = 0;
    ushort transferSize = 0;
    std::vector<ushort> transfers;
    // Static, because the validators are gone by the time the counts are read. All tests share
    // them, so a test that reads them must zero them first.
    static inline int destroyed = 0;
    static inline int shutDowns = 0;
};

const Rule acceptAll = [](char*, bool) { return true; };
const Rule refuseAll = [](char*, bool) { return false; };
// Refuses only the check with fill suppressed, which for a typed character is the first of two; a
// deletion's single check is refused as well.
const Rule refuseWithoutFill = [](char*, bool suppress) { return !suppress; };
// The opposite: passes the first check of a typed character and refuses the second, made with the
// character in place.
const Rule refuseWithFill = [](char*, bool suppress) { return suppress; };
// Auto-fill: a dash after the third character.
const Rule dashAfterThree = [](char* s, bool suppress) {
    // Acts only on the check that allows filling. Typing 3 after "12" gives "123-" and moves the
    // cursor from the end to 4, past the dash; typed between 1 and 2 it gives "132-" and the
    // cursor stays at 2, right behind the new character.
    if (!suppress && std::strlen(s) == 3) std::strcat(s, "-");
    return true;
};
const Rule appendMany = [](char* s, bool suppress) {
    // Ten more characters than the text had. In a line with maxLen 5, "abc" becomes
    // "abcABCDEFGHIJ" and is cut to "abcAB", with the cursor at 5.
    if (!suppress) std::strcat(s, "ABCDEFGHIJ");
    return true;
};
const Rule upperCase = [](char* s, bool) {
    // Rewrites on both checks, so the change from the first is already in the text of the second:
    // "ab" comes back as "AB", and typing c then asks about "ABc".
    for (char* p = s; *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    return true;
};
// Scribbles over the buffer it was given, then refuses.
const Rule scribbleRefuse = [](char* s, bool) {
    // Shows that a refusal restores the line from the line's own saved text and not from the
    // buffer the validator had.
    std::strcpy(s, "ZZZZ");
    return false;
};

// A focused line of width `width` holding `text`, cursor at `cur`, selection [selStart, selEnd).
TInputLine* makeLine(int L, TValidator* v, const char* text, int cur, int selStart = 0,
                     int selEnd = 0, int width = 40) {
    // The line owns v from here on, so a test may read v only until it deletes the line. The
    // default width of 40 leaves short texts room to stay unscrolled.
    auto* line = new TInputLine(TRect(0, 0, width, 1), L, v);
    std::strncpy(line->data, text, static_cast<std::size_t>(line->maxLen));
    line->data[line->maxLen] = '\0';
    line->setState(sfSelected, True);
    line->setState(sfFocused, True);
    // Set after the state flags, so that the case's cursor, selection and scroll are what the key
    // finds.
    line->curPos = cur;
    line->selStart = selStart;
    line->selEnd = selEnd;
    line->firstPos = 0;
    return line;
}

// Sends a key; true when the line took it.
bool press(TInputLine& line, ushort keyCode, ushort shift = 0) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.controlKeyState = shift;
    line.handleEvent(e);
    // A view marks an event as used by turning it into evNothing; an event left as it was would go
    // on to other views.
    return e.what == evNothing;
}

// One key pressed on a focused line. What a case leaves out is what most cases start from and
// expect: a line of length 11 in insert mode with no selection, a key the line takes.
struct KeyCase {
    const char* name;
    struct {
        const char* text;
        int cur;
        int selStart = 0, selEnd = 0;
        bool overwrite = false;
        int L = 11;  // the line's length argument
    } line;
    // Copied into the ScriptedValidator of the case, where it answers each edit check the key
    // causes.
    Rule rule;
    ushort key;
    struct {
        const char* text;
        int cur;
        // Compared even when left out: an empty list asserts that the key asked nothing.
        std::vector<Call> checks = {};  // the edit checks asked, in order
        // A refused edit still counts as taken. False is for keys the line leaves to others, such
        // as Enter and Tab.
        bool taken = true;
    } expect;
};

class KeyRoad : public ::testing::TestWithParam<KeyCase> {};

// Runs one table row: builds the line, presses the key once, then compares text, cursor, the
// checks in order and whether the key was used.
TEST_P(KeyRoad, TextCursorAndChecks) {
    const KeyCase& c = GetParam();
    auto* v = new ScriptedValidator(c.rule);
    TInputLine* line =
        makeLine(c.line.L, v, c.line.text, c.line.cur, c.line.selStart, c.line.selEnd);
    // The flag being on means overwrite; a line starts without it, in insert mode.
    if (c.line.overwrite) line->setState(sfCursorIns, True);
    const bool taken = press(*line, c.key);
    // All comparisons come before the line is deleted, since that destroys v and its recorded
    // calls.
    EXPECT_EQ(std::string(line->data), c.expect.text);
    EXPECT_EQ(line->curPos, c.expect.cur);
    EXPECT_EQ(v->calls, c.expect.checks);
    EXPECT_EQ(taken, c.expect.taken);
    // Holds for refused edits too: the text comes back but the selection does not stay. Keys
    // passed on are left out, as the line did nothing with them.
    if (taken) {
        EXPECT_EQ(line->selStart, line->selEnd) << "a handled key leaves no selection";
    }
    delete line;
}

// The table below copies these keys and the rules above while it is being initialised. Within one
// source file that happens in order of definition, so they have to stay above it.
const ushort keyX = keyCode("X");
const ushort keyC = keyCode("c");
const ushort key3 = keyCode("3");

// Typing asks twice: first with the selection or overwritten character removed and fill
// suppressed, then with the new character in and fill allowed. X over "bc" in "abcd" asks about
// "ad", then "aXd". A refusal at either check restores the text and cursor from before the key.
// Backspace and Delete ask once, fill suppressed, and Delete at the end asks even though nothing
// changes. A full line still asks twice about the same text. Cursor keys, Insert and Ctrl-Y ask
// nothing, so a rule that refuses everything cannot stop them.
const KeyCase kKeyCases[] = {
    {.name = "BackspaceDeletesBeforeCursor",
     .line = {.text = "abc", .cur = 2},
     .rule = acceptAll,
     .key = kbBack,
     .expect = {.text = "ac", .cur = 1, .checks = {{"ac", true}}}},
    {.name = "BackspaceAtStartCallsNothing",
     .line = {.text = "abc", .cur = 0},
     .rule = refuseAll,
     .key = kbBack,
     .expect = {.text = "abc", .cur = 0}},
    {.name = "BackspaceRefusedRestores",
     .line = {.text = "abc", .cur = 3},
     .rule = refuseAll,
     .key = kbBack,
     .expect = {.text = "abc", .cur = 3, .checks = {{"ab", true}}}},
    {.name = "DeleteUnderCursor",
     .line = {.text = "abc", .cur = 1},
     .rule = acceptAll,
     .key = kbDel,
     .expect = {.text = "ac", .cur = 1, .checks = {{"ac", true}}}},
    {.name = "DeleteAtEndStillChecks",
     .line = {.text = "abc", .cur = 3},
     .rule = acceptAll,
     .key = kbDel,
     .expect = {.text = "abc", .cur = 3, .checks = {{"abc", true}}}},
    {.name = "DeleteRemovesSelection",
     .line = {.text = "abcdef", .cur = 4, .selStart = 1, .selEnd = 4},
     .rule = acceptAll,
     .key = kbDel,
     .expect = {.text = "aef", .cur = 1, .checks = {{"aef", true}}}},
    {.name = "DeleteRefusedRestores",
     .line = {.text = "abcdef", .cur = 4, .selStart = 1, .selEnd = 4},
     .rule = refuseAll,
     .key = kbDel,
     .expect = {.text = "abcdef", .cur = 4, .checks = {{"aef", true}}}},
    {.name = "CharacterInsertedBetweenTwoChecks",
     .line = {.text = "ab", .cur = 1},
     .rule = acceptAll,
     .key = keyX,
     .expect = {.text = "aXb", .cur = 2, .checks = {{"ab", true}, {"aXb", false}}}},
    {.name = "CharacterReplacesSelection",
     .line = {.text = "abcd", .cur = 3, .selStart = 1, .selEnd = 3},
     .rule = acceptAll,
     .key = keyX,
     .expect = {.text = "aXd", .cur = 2, .checks = {{"ad", true}, {"aXd", false}}}},
    {.name = "OverwriteReplacesCharacterUnderCursor",
     .line = {.text = "abc", .cur = 1, .overwrite = true},
     .rule = acceptAll,
     .key = keyX,
     .expect = {.text = "aXc", .cur = 2, .checks = {{"ac", true}, {"aXc", false}}}},
    {.name = "OverwriteAtEndAppends",
     .line = {.text = "abc", .cur = 3, .overwrite = true},
     .rule = acceptAll,
     .key = keyX,
     .expect = {.text = "abcX", .cur = 4, .checks = {{"abc", true}, {"abcX", false}}}},
    {.name = "FirstCheckRefusalEndsTheKey",
     .line = {.text = "ab", .cur = 1},
     .rule = refuseWithoutFill,
     .key = keyX,
     .expect = {.text = "ab", .cur = 1, .checks = {{"ab", true}}}},
    {.name = "FirstCheckRefusalRestoresSelection",
     .line = {.text = "abcd", .cur = 3, .selStart = 1, .selEnd = 3},
     .rule = refuseWithoutFill,
     .key = keyX,
     .expect = {.text = "abcd", .cur = 3, .checks = {{"ad", true}}}},
    {.name = "SecondCheckRefusalRestores",
     .line = {.text = "ab", .cur = 1},
     .rule = refuseWithFill,
     .key = keyX,
     .expect = {.text = "ab", .cur = 1, .checks = {{"ab", true}, {"aXb", false}}}},
    {.name = "FullLineInsertsNothingButChecksTwice",
     .line = {.text = "abc", .cur = 3, .L = 4},
     .rule = acceptAll,
     .key = keyX,
     .expect = {.text = "abc", .cur = 3, .checks = {{"abc", true}, {"abc", false}}}},
    {.name = "AutoFillMovesCursorPastAppended",
     .line = {.text = "12", .cur = 2},
     .rule = dashAfterThree,
     .key = key3,
     .expect = {.text = "123-", .cur = 4, .checks = {{"12", true}, {"123", false}}}},
    {.name = "AutoFillBehindCursorLeavesCursor",
     .line = {.text = "12", .cur = 1},
     .rule = dashAfterThree,
     .key = key3,
     .expect = {.text = "132-", .cur = 2, .checks = {{"12", true}, {"132", false}}}},
    {.name = "ValidatorResultCutToMaxLen",
     .line = {.text = "ab", .cur = 2, .L = 6},
     .rule = appendMany,
     .key = keyC,
     .expect = {.text = "abcAB", .cur = 5, .checks = {{"ab", true}, {"abc", false}}}},
    {.name = "ValidatorRewritesText",
     .line = {.text = "ab", .cur = 2},
     .rule = upperCase,
     .key = keyC,
     .expect = {.text = "ABC", .cur = 3, .checks = {{"ab", true}, {"ABc", false}}}},
    {.name = "RefusalIgnoresWhatTheValidatorWrote",
     .line = {.text = "ab", .cur = 2},
     .rule = scribbleRefuse,
     .key = keyC,
     .expect = {.text = "ab", .cur = 2, .checks = {{"ab", true}}}},
    {.name = "CtrlYEmptiesWithoutAsking",
     .line = {.text = "abc", .cur = 2},
     .rule = refuseAll,
     .key = kbCtrlY,
     .expect = {.text = "", .cur = 0}},
    {.name = "CodePageCharacterInserted",
     .line = {.text = "ab", .cur = 2},
     .rule = acceptAll,
     .key = keyCode("cp437:82"),
     .expect = {.text = "ab\x82", .cur = 3, .checks = {{"ab", true}, {"ab\x82", false}}}},
    {.name = "LeftNeverAsks",
     .line = {.text = "abc", .cur = 2},
     .rule = refuseAll,
     .key = kbLeft,
     .expect = {.text = "abc", .cur = 1}},
    {.name = "RightNeverAsks",
     .line = {.text = "abc", .cur = 2},
     .rule = refuseAll,
     .key = kbRight,
     .expect = {.text = "abc", .cur = 3}},
    {.name = "HomeNeverAsks",
     .line = {.text = "abc", .cur = 2},
     .rule = refuseAll,
     .key = kbHome,
     .expect = {.text = "abc", .cur = 0}},
    {.name = "EndNeverAsks",
     .line = {.text = "abc", .cur = 1},
     .rule = refuseAll,
     .key = kbEnd,
     .expect = {.text = "abc", .cur = 3}},
    {.name = "InsertNeverAsks",
     .line = {.text = "abc", .cur = 1},
     .rule = refuseAll,
     .key = kbIns,
     .expect = {.text = "abc", .cur = 1}},
    {.name = "OtherControlKeyPassesOn",
     .line = {.text = "abc", .cur = 1},
     .rule = acceptAll,
     .key = keyCode("^A"),
     .expect = {.text = "abc", .cur = 1, .taken = false}},
    {.name = "EnterPassesOn",
     .line = {.text = "abc", .cur = 1},
     .rule = acceptAll,
     .key = kbEnter,
     .expect = {.text = "abc", .cur = 1, .taken = false}},
    {.name = "TabPassesOn",
     .line = {.text = "abc", .cur = 1},
     .rule = acceptAll,
     .key = kbTab,
     .expect = {.text = "abc", .cur = 1, .taken = false}},
};

// Each row's name becomes part of its test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(InputLine, KeyRoad, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputLine, RefusedKeyRestoresFirstVisiblePosition) {
    // Backspace scrolls the view one column back before the check; the refusal undoes that too.
    TInputLine* line =
        makeLine(21, new ScriptedValidator(refuseAll), "abcdefghijklmnop", 8, 0, 0, 6);
    // Replaces the 0 from makeLine with a scrolled view, so a restore that forgot firstPos would
    // show.
    line->firstPos = 5;
    press(*line, kbBack);
    EXPECT_EQ(std::string(line->data), "abcdefghijklmnop");
    EXPECT_EQ(line->curPos, 8);
    EXPECT_EQ(line->firstPos, 5);
    delete line;
}

// Covers the line with no validator, where only maxLen limits what can be typed.
TEST(InputLine, WithoutValidatorEveryEditStands) {
    TInputLine* line = makeLine(6, nullptr, "ab", 2);
    // maxLen is 5, so c and two X fill the line as "abcXX" and the last two X are dropped.
    for (ushort k : {keyC, keyX, keyX, keyX, keyX}) press(*line, k);
    EXPECT_EQ(std::string(line->data), "abcXX") << "at most maxLen characters";
    // Home and Delete take the a, End and Backspace the last X: "abcXX" becomes "bcXX", then
    // "bcX".
    press(*line, kbHome);
    press(*line, kbDel);
    press(*line, kbEnd);
    press(*line, kbBack);
    EXPECT_EQ(std::string(line->data), "bcX");
    delete line;
}

TEST(InputLine, ValidatorMayFillTheWhole256ByteBuffer) {
    auto* v = new ScriptedValidator([](char* s, bool suppress) {
        if (!suppress) {
            // 255 characters and the terminator use the buffer to its last byte, far more than the
            // single character just typed.
            std::memset(s, 'A', 255);
            s[255] = '\0';
        }
        return true;
    });
    TInputLine* line = makeLine(256, v, "", 0);
    EXPECT_EQ(line->maxLen, 255);
    press(*line, keyC);
    EXPECT_EQ(std::string(line->data), std::string(255, 'A'));
    // The key was typed at the end of the text, so the cursor follows the fill to the new end.
    EXPECT_EQ(line->curPos, 255);
    delete line;
}

// The limit is the argument less one for the terminator, held between 0 and 255: 11 gives 10, 0
// and -5 give 0, and 1000 gives 255. The data size is always one more than the limit, so even a
// line that can hold nothing transfers one byte.
TEST(InputLine, LengthArgumentIsBounded) {
    struct {
        int L;
        int maxLen;
    } cases[] = {{11, 10}, {1, 0}, {0, 0}, {-5, 0}, {256, 255}, {1000, 255}};
    for (auto c : cases) {
        TInputLine line(TRect(0, 0, 10, 1), c.L);
        EXPECT_EQ(line.maxLen, c.maxLen) << "L = " << c.L;
        EXPECT_EQ(line.dataSize(), c.maxLen + 1);
        EXPECT_EQ(line.data[0], '\0');
    }
}

TEST(InputLine, SelectionIsTypedOverAndShiftExtends) {
    TInputLine* line = makeLine(21, nullptr, "hello world", 0);
    // Each shifted Right extends the selection by one character from the cursor's start at 0, so
    // two presses select "he", the range from 0 up to but not including 2.
    press(*line, kbRight, kbLeftShift);
    press(*line, kbRight, kbLeftShift);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 2);
    // Typing replaces the selected "he" with one character.
    press(*line, keyX);
    EXPECT_EQ(std::string(line->data), "Xllo world");
    delete line;
}

TEST(InputLine, InsertTogglesOverwriteMode) {
    TInputLine* line = makeLine(11, nullptr, "abc", 0);
    EXPECT_FALSE(line->getState(sfCursorIns)) << "starts in insert mode";
    press(*line, kbIns);
    EXPECT_TRUE(line->getState(sfCursorIns));
    // Overwrites the a and moves the cursor to 1, so after the return to insert mode the next X
    // goes in before the b: "Xbc" becomes "XXbc".
    press(*line, keyX);
    EXPECT_EQ(std::string(line->data), "Xbc");
    press(*line, kbIns);
    press(*line, keyX);
    EXPECT_EQ(std::string(line->data), "XXbc");
    delete line;
}

TEST(InputLine, KeysReachTheLineOnlyWhileSelected) {
    auto* v = new ScriptedValidator(acceptAll);
    // Built directly and not through makeLine, which would set the selected flag this test needs
    // to be off.
    TInputLine line(TRect(0, 0, 20, 1), 11, v);
    EXPECT_FALSE(press(line, keyX));
    EXPECT_EQ(std::string(line.data), "");
    // The validator must not be asked either, not just the text left alone.
    EXPECT_TRUE(v->calls.empty());
}

TEST(InputLine, ScrollsToKeepTheCursorVisible) {
    // Width 6: five text columns between the arrow columns... the cursor column stays inside.
    TInputLine* line = makeLine(31, nullptr, "", 0, 0, 0, 6);
    for (int i = 0; i < 12; ++i) press(*line, keyX);
    EXPECT_EQ(line->curPos, 12);
    // 12 - 6 + 2 is 8, so the cursor stands four characters after the first visible one, with the
    // remaining two of the six columns going to the arrows.
    EXPECT_EQ(line->firstPos, 12 - 6 + 2);
    // Jumping to the start has to scroll the view all the way back in one key.
    press(*line, kbHome);
    EXPECT_EQ(line->firstPos, 0);
    delete line;
}

// ---------------------------------------------------------------------------------------------
// valid()

TEST(InputLineValid, AnswersByCommand) {
    // Left out: a line with a validator whose status is vsOk and whose text is refused, asked
    // nothing and reporting nothing.
    struct {
        const char* name;
        bool withValidator = true;
        ushort status = vsOk;
        bool wholeTextValid = false;
        // Has no useful default, so each row names its command, as it does the expected answer.
        ushort command;
        bool expect;
        int expectErrors = 0;
        int expectChecks = 0;
    } cases[] = {
        {.name = "no validator, OK", .withValidator = false, .command = cmOK, .expect = true},
        {.name = "cmValid with vsOk", .command = cmValid, .expect = true},
        {.name = "cmValid with vsSyntax",
         .status = vsSyntax,
         .wholeTextValid = true,
         .command = cmValid,
         .expect = false},
        {.name = "cmCancel never checks", .command = cmCancel, .expect = true},
        {.name = "cmOK valid text",
         .wholeTextValid = true,
         .command = cmOK,
         .expect = true,
         .expectChecks = 1},
        {.name = "cmOK invalid text reports",
         .command = cmOK,
         .expect = false,
         .expectErrors = 1,
         .expectChecks = 1},
        {.name = "cmYes invalid text reports",
         .command = cmYes,
         .expect = false,
         .expectErrors = 1,
         .expectChecks = 1},
        {.name = "cmReleasedFocus invalid reports",
         .command = cmReleasedFocus,
         .expect = false,
         .expectErrors = 1,
         .expectChecks = 1},
    };
    for (const auto& c : cases) {
        auto* v = c.withValidator ? new ScriptedValidator() : nullptr;
        if (v != nullptr) {
            v->status = c.status;
            v->wholeTextValid = c.wholeTextValid;
        }
        TInputLine line(TRect(0, 0, 20, 1), 11, v);
        std::strcpy(line.data, "text");
        // cmValid is answered from the validator's status without looking at the text: vsSyntax
        // fails even where the text is valid, and vsOk passes where it is not. cmCancel passes
        // with no check. The other commands listed check the whole text once and report an error
        // if it is refused.
        EXPECT_EQ(line.valid(c.command), c.expect) << c.name;
        if (v != nullptr) {
            // Read while the line is still in scope, since the line destroys v at the end of each
            // pass.
            EXPECT_EQ(v->errors, c.expectErrors) << c.name;
            EXPECT_EQ(static_cast<int>(v->checked.size()), c.expectChecks) << c.name;
            if (c.expectChecks > 0) {
                EXPECT_EQ(v->checked[0], "text") << c.name;
            }
        }
    }
}

TEST(InputLineValid, FailingLineTakesTheFocus) {
    TDialog dialog(TRect(0, 0, 40, 10), "d");
    // The dialog itself must be selected and focused for the focused flag to reach the line that
    // is current in it.
    dialog.setState(sfSelected | sfFocused, True);
    auto* bad = new ScriptedValidator();
    bad->wholeTextValid = false;
    auto* first = new TInputLine(TRect(2, 2, 20, 3), 11, bad);
    auto* second = new TInputLine(TRect(2, 4, 20, 5), 11);
    // Inserted lines belong to the dialog, so the test does not delete them.
    dialog.insert(first);
    dialog.insert(second);
    // The line inserted last is current. If the first already were, the check after valid() would
    // pass without the focus having moved.
    ASSERT_EQ(dialog.current, second);
    EXPECT_FALSE(dialog.valid(cmOK));
    EXPECT_EQ(dialog.current, first);
    EXPECT_TRUE(first->getState(sfFocused));
    EXPECT_FALSE(second->getState(sfFocused));
}

// ---------------------------------------------------------------------------------------------
// Data transfer

TEST(InputLineData, CopiesTextWithoutTransfer) {
    // transferSize stays 0, so the validator declines each transfer and the line must copy the
    // text itself.
    auto* v = new ScriptedValidator();
    TInputLine line(TRect(0, 0, 20, 1), 6, v);
    EXPECT_EQ(line.dataSize(), 6);
    char rec[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // not terminated: only 5 bytes are taken
    line.setData(rec);
    EXPECT_EQ(std::string(line.data), "abcde");
    // setData leaves the whole text selected with the cursor at its end, so the next typed
    // character replaces it.
    EXPECT_EQ(line.selStart, 0);
    EXPECT_EQ(line.selEnd, 5);
    EXPECT_EQ(line.curPos, 5);
    std::strcpy(line.data, "xy");
    char out[6];
    // A nonzero fill, so the terminator checked below can only have come from getData.
    std::memset(out, 0x55, sizeof out);
    line.getData(out);
    EXPECT_EQ(std::memcmp(out, "xy\0", 3), 0);
    // The first entry is the dataSize() call above. After that setData and getData each offer the
    // transfer to the validator and, once it declines, ask for the size.
    EXPECT_EQ(v->transfers,
              (std::vector<ushort>{vtDataSize, vtSetData, vtDataSize, vtGetData, vtDataSize}));
}

TEST(InputLineData, ValidatorTransferReplacesTheCopy) {
    auto* v = new ScriptedValidator();
    v->transferSize = sizeof(int);
    TInputLine line(TRect(0, 0, 20, 1), 11, v);
    // The size is now the validator's, not the eleven bytes of text the line would otherwise copy.
    EXPECT_EQ(line.dataSize(), sizeof(int));
    int in = 1234;
    line.setData(&in);
    EXPECT_EQ(std::string(line.data), "1234");
    EXPECT_EQ(line.selEnd, 4) << "the whole text is selected after setData";
    // Changes the text behind the line's back, so that getData must convert what is there now and
    // not the earlier 1234.
    std::strcpy(line.data, "77");
    // The record is wider than the int: nothing but the validator may write into it.
    unsigned char rec[16];
    std::memset(rec, 0xAA, sizeof rec);
    line.getData(rec);
    int out = 0;
    std::memcpy(&out, rec, sizeof out);
    EXPECT_EQ(out, 77);
    for (std::size_t i = sizeof(int); i < sizeof rec; ++i) EXPECT_EQ(rec[i], 0xAA);
}

// A validator may write a text longer than the line holds (it cannot know the line's length):
// the line gives it room and keeps only maxLen characters.
class WideTextValidator : public TValidator {
  public:
    // Writes 255 characters whatever the line can hold, and returns a nonzero size so that the
    // line treats the transfer as done and does not copy from the record.
    ushort transfer(char* s, void*, ushort mode) override {
        if (mode == vtSetData) {
            std::memset(s, '7', 255);
            s[255] = '\0';
        }
        return 4;
    }
};

TEST(InputLineData, TransferredTextLongerThanTheLineIsCut) {
    TInputLine line(TRect(0, 0, 20, 1), 11, new WideTextValidator());
    int value = 0;
    line.setData(&value);
    // Length argument 11 leaves ten of the 255 sevens.
    EXPECT_EQ(std::string(line.data), std::string(10, '7'));
}

// The dialog passes one record through its lines, each taking as many bytes as its dataSize()
// reports before the next begins where it ended.
TEST(InputLineData, DialogHandsSlicesInInsertionOrder) {
    TDialog dialog(TRect(0, 0, 40, 10), "d");
    auto* v = new ScriptedValidator();
    v->transferSize = sizeof(int);
    // The length arguments of a and c match their arrays in the record: 4 and 3 bytes, terminators
    // included. The middle line takes sizeof(int) through its validator.
    auto* a = new TInputLine(TRect(2, 2, 20, 3), 4);
    auto* b = new TInputLine(TRect(2, 3, 20, 4), 11, v);
    auto* c = new TInputLine(TRect(2, 4, 20, 5), 3);
    dialog.insert(a);
    dialog.insert(b);
    dialog.insert(c);
#pragma pack(push, 1)
    // Packed because the dialog leaves no gaps: with a 4-byte int the slices add up to 4 + 4 + 3 =
    // 11 bytes, while normal alignment would pad the struct to 12.
    struct {
        char a[4];
        int b;
        char c[3];
    } rec = {"one", 42, "xy"};
#pragma pack(pop)
    EXPECT_EQ(dialog.dataSize(), sizeof rec);
    dialog.setData(&rec);
    EXPECT_EQ(std::string(a->data), "one");
    EXPECT_EQ(std::string(b->data), "42");
    EXPECT_EQ(std::string(c->data), "xy");
    // New texts in the lines, so that getData has to overwrite each slice of the record.
    std::strcpy(a->data, "uno");
    std::strcpy(b->data, "-9");
    std::strcpy(c->data, "z");
    dialog.getData(&rec);
    EXPECT_EQ(std::string(rec.a), "uno");
    EXPECT_EQ(rec.b, -9);
    EXPECT_EQ(std::string(rec.c), "z");
}

// ---------------------------------------------------------------------------------------------
// Ownership and streams

TEST(InputLineOwnership, DestroysItsValidator) {
    // Other tests destroy validators of this type too, so the counts start again from zero.
    ScriptedValidator::destroyed = ScriptedValidator::shutDowns = 0;
    {
        TInputLine line(TRect(0, 0, 10, 1), 5, new ScriptedValidator());
        // Replacing a validator shuts down and destroys the old one at once, which the counts of 1
        // show.
        line.setValidator(new ScriptedValidator());
        EXPECT_EQ(ScriptedValidator::shutDowns, 1);
        EXPECT_EQ(ScriptedValidator::destroyed, 1);
        // Null is allowed: it drops the second validator and leaves the line with none.
        line.setValidator(nullptr);
        EXPECT_EQ(ScriptedValidator::destroyed, 2);
        EXPECT_EQ(line.validator, nullptr);
        // The third is left in place, so only the line's own destruction at the end of the block
        // can bring both counts to 3.
        line.setValidator(new ScriptedValidator());
    }
    EXPECT_EQ(ScriptedValidator::shutDowns, 3);
    EXPECT_EQ(ScriptedValidator::destroyed, 3);
}

TEST(InputLineStream, ReadBoundsHostileFields) {
    // A record claiming maxLen 300 and positions far beyond a text that is longer than maxLen.
    opstream os;
    // The record is written by hand because a real line could not produce these values: its limit
    // is bounded when it is built.
    os.writeByte(2);
    os.writeByte('[');
    os.writeString("TInputLine");
    for (int w : {0, 0, 10, 1, int{ofSelectable}, 0xFFFF, 0xFFFF, 0})
        os.writeWord(static_cast<ushort>(w));
    os.writeWord(300);  // maxLen
    // Cursor, scroll and selection positions, each far past the end of the text.
    for (int i = 0; i < 4; ++i) os.writeWord(9999);
    os.writeString(std::string(254, 'q').c_str());
    os.writeByte(0);  // no validator
    os.writeByte(']');
    ipstream is(os.bytes().data(), os.bytes().size());
    TInputLine* line = is.readOwned<TInputLine>();
    ASSERT_NE(line, nullptr);
    // 300 is brought down to 255, the most the buffer can hold beside its terminator.
    EXPECT_EQ(line->maxLen, 255);
    // The 254 characters fit within the bounded limit, so none are cut.
    EXPECT_EQ(std::strlen(line->data), 254u);
    // Positions are bounded by the length of the text, 254, and not just by maxLen, which would
    // let them stand one past its end.
    EXPECT_LE(line->curPos, 254);
    EXPECT_LE(line->selEnd, 254);
    EXPECT_EQ(line->validator, nullptr);
    EXPECT_EQ(line->state & (sfFocused | sfSelected | sfModal), 0) << "transient state not read";
    TObject::destroy(line);

    // maxLen 3 with a longer text: the text is cut.
    opstream os2;
    os2.writeByte(2);
    os2.writeByte('[');
    os2.writeString("TInputLine");
    for (int w : {0, 0, 10, 1, 0, 0, 0, 0}) os2.writeWord(static_cast<ushort>(w));
    // The stream holds maxLen itself and not the length argument, so 3 keeps three characters.
    os2.writeWord(3);
    for (int i = 0; i < 4; ++i) os2.writeWord(0);
    os2.writeString("abcdef");
    os2.writeByte(0);
    os2.writeByte(']');
    ipstream is2(os2.bytes().data(), os2.bytes().size());
    TInputLine* cut = is2.readOwned<TInputLine>();
    ASSERT_NE(cut, nullptr);
    // Six characters came in and three fit, so the rest is dropped and the line is still read.
    EXPECT_EQ(std::string(cut->data), "abc");
    TObject::destroy(cut);
}

}  // namespace
