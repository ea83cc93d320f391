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

struct LineState {
    const char* text;
    int L;  // the line's length argument
    int cur;
    int selStart;
    int selEnd;
    bool overwrite;
};

TInputLine* makeLine(TValidator* v, const LineState& s) {
    auto* line = new TInputLine(TRect(0, 0, 12, 1), s.L, v);
    std::strncpy(line->data, s.text, static_cast<std::size_t>(line->maxLen));
    line->data[line->maxLen] = '\0';
    line->setState(sfSelected, True);
    line->setState(sfFocused, True);
    if (s.overwrite) line->setState(sfCursorIns, True);
    line->curPos = s.cur;
    line->selStart = s.selStart;
    line->selEnd = s.selEnd;
    line->firstPos = s.cur > 8 ? s.cur - 8 : 0;
    return line;
}

TEST(InputLineEditState, IsTheLinesTextCursorSelectionAndMode) {
    TInputLine* line = makeLine(nullptr, {"abcdef", 9, 4, 1, 3, true});
    const TEditState e = line->editState();
    EXPECT_STREQ(e.text, "abcdef");
    EXPECT_EQ(e.maxLen, 8);
    EXPECT_EQ(e.cursor, 4);
    EXPECT_EQ(e.selStart, 1);
    EXPECT_EQ(e.selEnd, 3);
    EXPECT_TRUE(e.overwrite);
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
        {"###-##-####", true, {"12", 12, 2, 0, 0, false}},
        {"###-##-####", true, {"123", 12, 3, 0, 0, false}},
        {"###-##-####", false, {"123-45", 12, 1, 0, 0, false}},
        {"###-##-####", false, {"123-45", 12, 5, 0, 0, true}},
        {"###-##-####", true, {"123-45-6789", 12, 4, 4, 6, false}},
        {"[(###)]###-####", true, {"(555", 14, 4, 0, 0, false}},
        {"{1[0,1,2],0#,#}/#[#]/##", true, {"1", 9, 1, 0, 0, false}},
        {"&*?", false, {"Abcdefgh", 9, 8, 0, 0, false}},
        {"M{iss,s.,r{.,s.}}", true, {"", 5, 0, 0, 0, false}},
        {nullptr, false, {"12.5", 11, 2, 0, 0, false}},
        {nullptr, false, {"1234567890", 11, 10, 0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture != nullptr ? c.picture : "filter") + " '" +
                     c.state.text + "' at " + std::to_string(c.state.cur));
        auto make = [&]() -> TValidator* {
            if (c.picture == nullptr) return new TFilterValidator("0123456789+-.");
            return new TPXPictureValidator(c.picture, c.fill);
        };
        TValidator* judge = make();
        TInputLine* probe = makeLine(nullptr, c.state);
        const TNextKeys keys = judge->nextKeys(probe->editState());
        delete probe;
        int taken = 0;
        for (int ch = kFirstTypedChar; ch < 256; ++ch) {
            TInputLine* line = makeLine(make(), c.state);
            TEditState expected = line->editState();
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
            EXPECT_EQ(keys.keys.has(static_cast<uchar>(ch)), r == TypedResult::inserted)
                << "key " << ch;
            if (r == TypedResult::inserted) ++taken;
            delete line;
        }
        EXPECT_EQ(taken, keys.keys.count());
        TObject::destroy(judge);
    }
}

}  // namespace
