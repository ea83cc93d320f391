// The input line against the engine's account of it: the state editState() hands out, and for
// every character typed into a real line, that the line does what typeCharacter says and takes
// exactly the keys that nextKeys names.
#include <valdemo/framework/inputline.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/picture_validator.h>

using namespace valdemo;

namespace {

// Starting position for one case. makeLine copies it into a fresh line, and a field a case leaves
// out means no selection and insert mode.
struct LineState {
    const char* text;
    // One more than the characters the line can hold: 9 gives a maxLen of 8.
    int L;  // the line's length argument
    int cur;
    int selStart = 0, selEnd = 0;
    bool overwrite = false;
};

// Builds a focused line in the given state. The line takes over the validator, and the caller
// deletes the line. Cursor, selection and scroll are written after the state flags, so the case's
// values stand whatever the flag changes did to them.
TInputLine* makeLine(TValidator* v, const LineState& s) {
    auto* line = new TInputLine(TRect(0, 0, 12, 1), s.L, v);
    // strncpy writes no terminator when the text has maxLen characters or more, so the next line
    // sets one.
    std::strncpy(line->data, s.text, static_cast<std::size_t>(line->maxLen));
    line->data[line->maxLen] = '\0';
    line->setState(sfSelected, True);
    line->setState(sfFocused, True);
    if (s.overwrite) line->setState(sfCursorIns, True);
    line->curPos = s.cur;
    line->selStart = s.selStart;
    line->selEnd = s.selEnd;
    // Scrolls far enough to leave at most eight characters before the cursor: cursor 10 starts the
    // view at 2, cursor 8 at 0.
    line->firstPos = s.cur > 8 ? s.cur - 8 : 0;
    return line;
}

TEST(InputLineEditState, IsTheLinesTextCursorSelectionAndMode) {
    TInputLine* line = makeLine(
        nullptr,
        {.text = "abcdef", .L = 9, .cur = 4, .selStart = 1, .selEnd = 3, .overwrite = true});
    const TEditState e = line->editState();
    EXPECT_STREQ(e.text, "abcdef");
    EXPECT_EQ(e.maxLen, 8);
    EXPECT_EQ(e.cursor, 4);
    EXPECT_EQ(e.selStart, 1);
    EXPECT_EQ(e.selEnd, 3);
    EXPECT_TRUE(e.overwrite);
    // The mode is read from the line's state at each call, so a new editState() must show the flag
    // cleared.
    line->setState(sfCursorIns, False);
    EXPECT_FALSE(line->editState().overwrite);
    delete line;
}

TEST(InputLineNextKeys, TheLineTakesExactlyTheKeysNamed) {
    struct Case {
        const char* picture;  // null: the filter below
        bool fill;
        LineState state;
    };
    const Case cases[] = {
        {"###-##-####", true, {.text = "12", .L = 12, .cur = 2}},
        {"###-##-####", true, {.text = "123", .L = 12, .cur = 3}},
        {"###-##-####", false, {.text = "123-45", .L = 12, .cur = 1}},
        {"###-##-####", false, {.text = "123-45", .L = 12, .cur = 5, .overwrite = true}},
        {"###-##-####",
         true,
         {.text = "123-45-6789", .L = 12, .cur = 4, .selStart = 4, .selEnd = 6}},
        {"[(###)]###-####", true, {.text = "(555", .L = 14, .cur = 4}},
        {"{1[0,1,2],0#,#}/#[#]/##", true, {.text = "1", .L = 9, .cur = 1}},
        {"&*?", false, {.text = "Abcdefgh", .L = 9, .cur = 8}},
        {"M{iss,s.,r{.,s.}}", true, {.text = "", .L = 5, .cur = 0}},
        {nullptr, false, {.text = "12.5", .L = 11, .cur = 2}},
        {nullptr, false, {.text = "1234567890", .L = 11, .cur = 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture != nullptr ? c.picture : "filter") + " '" +
                     c.state.text + "' at " + std::to_string(c.state.cur));
        // Allocates on each call, because a line destroys the validator it was given and so no two
        // may share one.
        auto make = [&]() -> TValidator* {
            if (c.picture == nullptr) return new TFilterValidator("0123456789+-.");
            return new TPXPictureValidator(c.picture, c.fill);
        };
        TValidator* judge = make();
        // Needs no validator: it only turns the case into the edit state that nextKeys is asked
        // about.
        TInputLine* probe = makeLine(nullptr, c.state);
        const TNextKeys keys = judge->nextKeys(probe->editState());
        delete probe;
        int taken = 0;
        for (int ch = kFirstTypedChar; ch < 256; ++ch) {
            // A new line and validator for each character, so that an accepted key cannot alter
            // the start of the next one.
            TInputLine* line = makeLine(make(), c.state);
            TEditState expected = line->editState();
            // Works on the copied state and leaves its result in expected, which the real line
            // must match after the event.
            const TypedResult r = typeCharacter(line->validator, expected, static_cast<uchar>(ch));
            const std::string before = line->data;
            const int cur = line->curPos;
            const int first = line->firstPos;
            TEvent e;
            e.what = evKeyDown;
            e.keyDown.keyCode = static_cast<ushort>(ch);
            e.keyDown.controlKeyState = 0;
            line->handleEvent(e);
            if (r == TypedResult::refused) {
                EXPECT_EQ(std::string(line->data), before) << "key " << ch;
                EXPECT_EQ(line->curPos, cur) << "key " << ch;
                EXPECT_EQ(line->firstPos, first) << "key " << ch;
            } else {
                EXPECT_STREQ(line->data, expected.text) << "key " << ch;
                EXPECT_EQ(line->curPos, expected.cursor) << "key " << ch;
            }
            // Not being refused is too little: only a character that was inserted may be in the
            // set.
            EXPECT_EQ(keys.keys.has(static_cast<uchar>(ch)), r == TypedResult::inserted)
                << "key " << ch;
            if (r == TypedResult::inserted) ++taken;
            delete line;
        }
        // Catches what the loop cannot see: a named code below kFirstTypedChar is never tried, but
        // would make the count too high.
        EXPECT_EQ(taken, keys.keys.count());
        // No line was given this one, so the test releases it itself.
        TObject::destroy(judge);
    }
}

}  // namespace
