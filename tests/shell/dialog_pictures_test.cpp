// The pictures of the Picture and More pictures dialogs, read from the dialogs' row tables: each
// passes the syntax check; the documented keys typed into a row's line give the documented text,
// through the real input line and through the helper that emulates its key road; and full-length
// texts stay far below the matcher's step budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <valdemo/framework/inputline.h>
#include <valdemo/framework/view.h>
#include <valdemo/terminal/event.h>
#include <valdemo/validation/picture_validator.h>
#include "shell/picture_rows.h"
#include "support/typing.h"

using namespace valdemo;

namespace {

const std::span<const PictureRow> kDialogs[] = {kPictureDialogRows, kMorePicturesDialogRows};

TEST(DialogPictures, ConstructionChecksTheSyntax) {
    for (const std::span<const PictureRow> rows : kDialogs) {
        for (const PictureRow& r : rows) {
            const char* p = r.picture;
            TPXPictureValidator v(p, True);
            EXPECT_EQ(v.status, vsOk) << p;
            EXPECT_EQ(v.options, voFill) << p;
            EXPECT_STREQ(v.pattern, p);
            EXPECT_NE(v.pattern, p);  // a private copy
        }
    }
}

struct TypingCase {
    int row;  // from 1, top to bottom
    const char* keys;
    const char* shows;
    bool passes;
};

// Types the keys one by one into an empty line of the row, both through the real input line and
// through the helper that emulates its key road; both must show the same text.
void expectTyping(const PictureRow& row, const TypingCase& c) {
    const int maxLen = row.length - 1;
    TPXPictureValidator v(row.picture, row.autoFill);
    TypedLine helper(v, maxLen);
    helper.type(c.keys);
    EXPECT_EQ(helper.text(), c.shows) << row.picture << " keys '" << c.keys << "'";
    EXPECT_EQ(v.isValid(helper.text().c_str()), c.passes)
        << row.picture << " keys '" << c.keys << "'";

    auto* line = new TInputLine(TRect(0, 0, 40, 1), maxLen + 1,
                                new TPXPictureValidator(row.picture, row.autoFill));
    line->setState(sfSelected, True);
    line->setState(sfFocused, True);
    for (const char* k = c.keys; *k != '\0'; ++k) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = keyCodeForChar(static_cast<uchar>(*k));
        e.keyDown.controlKeyState = 0;
        line->handleEvent(e);
    }
    EXPECT_STREQ(line->data, c.shows) << row.picture << " keys '" << c.keys << "' (input line)";
    EXPECT_EQ(line->valid(cmOK), c.passes) << row.picture << " keys '" << c.keys << "'";
    TObject::destroy(line);
}

void expectTyping(std::span<const PictureRow> rows, std::span<const TypingCase> cases) {
    for (const TypingCase& c : cases) {
        ASSERT_GE(c.row, 1);
        ASSERT_LE(c.row, static_cast<int>(rows.size()));
        expectTyping(rows[static_cast<std::size_t>(c.row - 1)], c);
    }
}

TEST(DialogPictures, PictureDialogExamples) {
    const TypingCase cases[] = {
        {1, "abc 1", "ABC 1", true},
        {2, "ab c1", "ABC", true},
        {3, "aB c1", "aBc", true},
        {4, "abc", "Abc", true},
        {5, "hello world", "Hello world", true},
        {6, "hello big world", "Hello Big World", true},
        {7, "jean-luc o.neil", "Jean-Luc O.Neil", true},
        {8, "-12.3", "-12.3", false},
        {8, "-12.34", "-12.34", true},
        {9, "12.3", "12.3", true},
        {9, "12.", "12.", false},
        {10, "1-3 5-7", "1-3,5-7", true},
        {11, "c:\\dos\\x.bat", "C:\\DOS\\X.BAT", true},
    };
    expectTyping(kPictureDialogRows, cases);
}

TEST(DialogPictures, MorePicturesDialogExamples) {
    const TypingCase cases[] = {
        {1, "123456", "12345", true},
        {1, "12345-6789", "12345-6789", true},
        {2, "k1a2b3", "K1A2B3", true},
        {3, "123456789", "123-45-6789", true},
        {4, "1234", "123", false},
        {4, "123 45 6789", "123-45-6789", true},
        {5, "5551234", "555-1234", true},
        {5, "(5551234567", "(555)123-4567", true},
        {6, "5551234x12", "555-1234x12", true},
        {7, "15551234", "1-800-555-1234", true},
        {8, "1234", "12:34", true},
        {8, "1234:56", "12:34:56", true},
        {8, "9", "", false},
        {9, "1030p", "10:30 PM", true},
        {9, "930a", "9:30 AM", true},
        {10, "123199", "12/31/99", true},
        {10, "34/99", "3/4/99", true},
        {10, "3499", "3/49/9", false},
        {11, "1299", "12/01/99", true},
        {12, "jul", "Jul", true},
        {12, "mr", "Mar", true},
        {12, "x", "", false},
        {13, "2", "2nd item", true},
        {13, "4", "", false},
        {14, "mrs", "Mrs.", true},
        {15, "mr. ", "Mr. & Mrs.", true},
        {15, "msg", "Msgr.", true},
        {15, "p", "Pastor", true},
        {16, "a", "", false},
        {16, "|b", "|b|", true},
        {17, "a", "a|", true},
    };
    expectTyping(kMorePicturesDialogRows, cases);
}

// The capitalising picture (row 7) and the page ranges (row 10) on texts of 255 characters.
TEST(DialogPictures, FullLengthTextsStayFarBelowTheStepBudget) {
    std::string words;
    while (words.size() < 250) words += "jean-luc o.neil ";
    words.resize(255);
    TPXPictureValidator capitals(kPictureDialogRows[6].picture, False);
    std::vector<char> buf(256, '\0');
    std::memcpy(buf.data(), words.data(), words.size());
    EXPECT_EQ(capitals.picture(buf.data(), False), Complete);
    std::string ranges;
    while (ranges.size() < 250) ranges += "12-345,6,";
    ranges.resize(255);
    TPXPictureValidator pages(kPictureDialogRows[9].picture, False);
    std::fill(buf.begin(), buf.end(), '\0');
    std::memcpy(buf.data(), ranges.data(), ranges.size());
    EXPECT_EQ(pages.picture(buf.data(), False), Complete);
}

}  // namespace
