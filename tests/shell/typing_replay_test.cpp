// Replayed typing agrees with a real input line given the same keys, and reports the first key
// the line refuses.
#include "shell/typing_replay.h"

#include <gtest/gtest.h>

#include <string>

#include <valdemo/framework/inputline.h>
#include <valdemo/terminal/event.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/picture_validator.h>

using namespace valdemo;

namespace {

// The keys typed into a selected input line of maxLen characters, one key event each.
std::string typedIntoLine(TValidator* v, const std::string& keys, int maxLen) {
    TInputLine line(TRect(0, 0, maxLen + 2, 1), maxLen + 1, v);
    line.setState(sfSelected, True);
    line.setState(sfFocused, True);
    for (char c : keys) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = keyCodeForChar(static_cast<uchar>(c));
        e.keyDown.controlKeyState = 0;
        line.handleEvent(e);
    }
    return line.data;
}

struct ReplayCase {
    const char* picture;
    bool fill;
    const char* keys;
    int maxLen;
    const char* text;     // what the line then holds
    std::size_t refused;  // 1-based position of the first refused key, 0 for none
};

const ReplayCase kCases[] = {
    {"###-##-####", true, "123456789", 11, "123-45-6789", 0},
    {"[(###)]###-####", true, "5551234", 14, "555-1234", 0},
    {"[(###)]###-####", true, "(5551234567", 14, "(555)123-4567", 0},
    // The literal auto-fill has put there is refused when typed, and typing goes on.
    {"###-##-####", true, "123-45-6789", 11, "123-45-6789", 4},
    {"#####[-####]", true, "12345-6789", 10, "12345-6789", 0},
    {"#####[-####]", true, "123456789", 10, "12345", 6},  // an optional part is not filled
    {"###-##-####", false, "123456789", 11, "123", 4},    // without fill the '-' is needed
    {"###-##-####", true, "12a45", 11, "124-5", 3},
    {"&&-####", true, "ab1234", 7, "AB-1234", 0},  // letters stored upper case
    {"{Jan,Feb,Mar}", true, "f", 3, "Feb", 0},
    {"{Jan,Feb,Mar}", true, "fx", 3, "Feb", 2},
    {"*#", true, "12345", 3, "123", 4},  // a full line takes nothing more
    {"*@", true, "a\tb", 5, "ab", 2},    // a control character is no key
    {"##", true, "", 2, "", 0},
};

TEST(TypingReplay, AgreesWithAnInputLineAndNamesTheFirstRefusedKey) {
    for (const ReplayCase& c : kCases) {
        SCOPED_TRACE(std::string(c.picture) + " <- " + c.keys);
        TPXPictureValidator replayed(c.picture, c.fill ? True : False);
        const TypingReplay r = replayTyping(replayed, c.keys, c.maxLen);
        EXPECT_STREQ(r.text, c.text);
        EXPECT_EQ(r.refused, c.refused);
        // The same keys into a real line (which owns its validator).
        EXPECT_EQ(typedIntoLine(new TPXPictureValidator(c.picture, c.fill ? True : False), c.keys,
                                c.maxLen),
                  c.text);
    }
}

TEST(TypingReplay, OtherValidatorsAndLimits) {
    TFilterValidator digits("0123456789");
    const TypingReplay r = replayTyping(digits, "12x3", 10);
    EXPECT_STREQ(r.text, "123");
    EXPECT_EQ(r.refused, 3u);
    // The line's length is clamped to the edit buffer: 300 keys fill 255 characters.
    TValidator any;
    const TypingReplay full = replayTyping(any, std::string(300, 'x'), 1000);
    EXPECT_EQ(std::string(full.text), std::string(kEditBufferSize - 1, 'x'));
    EXPECT_EQ(full.refused, static_cast<std::size_t>(kEditBufferSize));
}

}  // namespace
