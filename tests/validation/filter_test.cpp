/*
 * Checks which texts the filter and range validators admit, what they report and what they
 * transfer. Text is judged at two points: isValidInput looks at the characters while they are
 * typed, isValid at the finished text, and validate also sends a message to the ReportLog in scope
 * when the check fails. For ranges the lower bound picks the character set, readNumber turns text
 * into a 32-bit number, and transfer moves that number between text and record once voTransfer is
 * set. A ReportLog has to exist before the validate call whose message it is to collect.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include <valdemo/validation/filter_validator.h>
#include "support/report_log.h"

using namespace valdemo;

namespace {

TEST(FilterValidator, SetTest) {
    struct Case {
        const char* set;
        const char* text;
        bool valid;
    };
    // The last two rows use bytes above 0x7F, which are negative where char is signed, so a lookup
    // that mixes signed and unsigned values would show up here.
    const Case cases[] = {
        {"ABC", "", true},
        {"ABC", "CAB", true},
        {"ABC", "ABCA", true},
        {"ABC", "a", false},
        {"ABC", "ABx", false},
        {"ABC", "xAB", false},
        {"0123456789", "2024", true},
        {"0123456789", "20 24", false},
        {"\xe9\xe8", "\xe8\xe9", true},
        {"\xe9", "e", false},
    };
    for (const Case& c : cases) {
        TFilterValidator v(c.set);
        // isValidInput takes a writable buffer, so the literal is copied first. The comparison
        // after both calls shows that neither value of the second argument makes the filter alter
        // the text.
        char buf[256] = {};
        std::strcpy(buf, c.text);
        EXPECT_EQ(v.isValidInput(buf, False), c.valid) << c.set << " '" << c.text << "'";
        EXPECT_EQ(v.isValidInput(buf, True), c.valid) << c.set << " '" << c.text << "'";
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(v.isValid(c.text), c.valid) << c.set << " '" << c.text << "'";
    }
}

TEST(FilterValidator, KeepsItsOwnCopyOfTheSet) {
    char set[] = "AB";
    TFilterValidator v(set);
    // If the validator kept the caller's pointer, its set would now read "xB" and "A" would be
    // refused.
    set[0] = 'x';
    EXPECT_STREQ(v.validChars, "AB");
    EXPECT_TRUE(v.isValid("A"));
    EXPECT_EQ(v.status, vsOk);
    EXPECT_EQ(v.options, 0);
}

// With a null set validChars stays null and no character is admitted; the empty text still passes,
// having no character to refuse.
TEST(FilterValidator, MissingSetAdmitsOnlyTheEmptyText) {
    TFilterValidator v(nullptr);
    ASSERT_EQ(v.validChars, nullptr);
    EXPECT_TRUE(v.isValid(""));
    EXPECT_FALSE(v.isValid("A"));
    char buf[256] = "0";
    EXPECT_FALSE(v.isValidInput(buf, False));
}

TEST(FilterValidator, ErrorMessage) {
    ReportLog log;
    TFilterValidator v("ABC");
    // "ABD" fails on its D and leaves one box; the passing "ABC" after it must add none.
    EXPECT_FALSE(v.validate("ABD"));
    EXPECT_TRUE(v.validate("ABC"));
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Invalid character in input");
    EXPECT_EQ(log.boxes[0].button, ErrorButton::ok);
}

TEST(RangeValidator, CharacterSetFollowsTheLowerBound) {
    // The temporary validator lives until the whole comparison is done, so validChars is read
    // while its owner still exists.
    EXPECT_STREQ(TRangeValidator(0, 10).validChars, "+0123456789");
    EXPECT_STREQ(TRangeValidator(-1, -5).validChars, "+-0123456789");
    EXPECT_STREQ(TRangeValidator(5, -5).validChars, "+0123456789");  // only min decides

    TRangeValidator nonNegative(0, 100);
    char minus[256] = "-";
    EXPECT_FALSE(nonNegative.isValidInput(minus, False));
    TRangeValidator signedRange(-50, 50);
    EXPECT_TRUE(signedRange.isValidInput(minus, False));
    char tooMuch[256] = "999";  // only the characters are judged while typing
    // 999 lies outside 10 to 90 but is made of digits, so typing it is allowed; the same text and
    // range fail in the whole-text table below.
    EXPECT_TRUE(TRangeValidator(10, 90).isValidInput(tooMuch, False));
}

TEST(RangeValidator, WholeText) {
    struct Case {
        std::int32_t min, max;
        const char* text;
        bool valid;
    };
    // A text passes only if its characters are in the set and the number read lies between the
    // bounds, both included. Thus "5a" fails on the set alone, while in "-5-3" each character is
    // allowed, reading stops at the second minus, and -5 falls within -50 to 50.
    const Case cases[] = {
        {10, 90, "10", true},
        {10, 90, "90", true},
        {10, 90, "+50", true},
        {10, 90, "050", true},
        {10, 90, "9", false},
        {10, 90, "91", false},
        {10, 90, "999", false},
        {10, 90, "", false},
        {10, 90, "+", false},
        {10, 90, "++1", false},
        {10, 90, "5a", false},  // outside the set
        {-50, 50, "-50", true},
        {-50, 50, "-51", false},
        {-50, 50, "-", false},
        {-50, 50, "-5-3", true},  // read as -5
        {-50, 50, "+-5", false},
        {INT32_MIN, INT32_MAX, "2147483648", false},  // beyond 32 bits: no number
        {INT32_MIN, INT32_MAX, "-2147483649", false},
        {0, INT32_MAX - 1, "99999999999999999999", false},
        {INT32_MIN + 1, 0, "-99999999999999999999", false},
        {5, 1, "3", false},  // min above max accepts nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRangeValidator(c.min, c.max).isValid(c.text), c.valid)
            << c.min << ".." << c.max << " '" << c.text << "'";
}

TEST(RangeValidator, ReadNumber) {
    struct Case {
        const char* text;
        bool read;
        std::int32_t value;
    };
    // The limits are not symmetric: 2147483648 is refused, yet the same digits after a minus are
    // INT32_MIN and are read. At least one digit must follow the optional single sign, and a
    // leading space is not skipped.
    const Case cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+17x", true, 17},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0},
        {"000000000000000000042", true, 42},
        {"-99999999999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {" 1", false, 0},
    };
    for (const Case& c : cases) {
        // 12345 is a marker: a failed read must leave the caller's variable as it was, so the 0 in
        // the failing rows is not compared here.
        std::int32_t value = 12345;
        EXPECT_EQ(TRangeValidator::readNumber(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 12345) << c.text;
    }
    std::int32_t value = 0;
    EXPECT_FALSE(TRangeValidator::readNumber(nullptr, value));
}

// Beyond 32 bits a text holds no number, not the bound it passed: it is outside every range, even
// one that reaches that bound, and validate names the range.
const char k40Digits[] = "1234567890123456789012345678901234567890";
// Forty digits exceed 64 bits as well, so a reader that merely summed into a wider integer and
// checked at the end would overflow.
const char kMinus40Digits[] = "-1234567890123456789012345678901234567890";

TEST(RangeValidator, BeyondThirtyTwoBitsIsOutsideEveryRange) {
    struct Case {
        std::int32_t min, max;
        const char* text;
        bool valid;
    };
    // The ranges that touch a limit tell refusal from clamping: in INT32_MAX to INT32_MAX,
    // "2147483648" clamped to 2147483647 would be accepted.
    const Case cases[] = {
        {INT32_MIN, INT32_MAX, "2147483647", true},
        {INT32_MIN, INT32_MAX, "+2147483647", true},
        {INT32_MIN, INT32_MAX, "2147483648", false},
        {INT32_MIN, INT32_MAX, "-2147483648", true},
        {INT32_MIN, INT32_MAX, "-2147483649", false},
        {INT32_MIN, INT32_MAX, "99999999999", false},
        {INT32_MIN, INT32_MAX, "-99999999999", false},
        {INT32_MIN, INT32_MAX, k40Digits, false},
        {INT32_MIN, INT32_MAX, kMinus40Digits, false},
        {INT32_MIN, INT32_MAX, "4294967295", false},               // -1 if cut to 32 bits
        {INT32_MIN, INT32_MAX, "4294967296", false},               // 0 if cut to 32 bits
        {INT32_MIN, INT32_MAX, "000000000000002147483647", true},  // zeros add no magnitude
        {INT32_MIN, INT32_MAX, "2147483647-1", true},  // what follows the digits is ignored
        {INT32_MIN, INT32_MAX, "2147483648-1", false},
        {0, INT32_MAX, "2147483647", true},
        {0, INT32_MAX, "2147483648", false},
        {0, INT32_MAX, "99999999999", false},
        {0, INT32_MAX, k40Digits, false},
        {INT32_MAX, INT32_MAX, "2147483647", true},
        {INT32_MAX, INT32_MAX, "2147483648", false},
        {INT32_MAX, INT32_MAX, "99999999999", false},
        {INT32_MIN, 0, "-2147483648", true},
        {INT32_MIN, 0, "-2147483649", false},
        {INT32_MIN, 0, "-99999999999", false},
        {INT32_MIN, 0, kMinus40Digits, false},
        {INT32_MIN, INT32_MIN, "-2147483648", true},
        {INT32_MIN, INT32_MIN, "-2147483649", false},
        {INT32_MIN, INT32_MIN, kMinus40Digits, false},
    };
    for (const Case& c : cases) {
        // A new log for each row keeps the counts separate. isValid runs on the same text before
        // validate, so a single box also shows that isValid itself reports nothing.
        ReportLog log;
        TRangeValidator v(c.min, c.max);
        EXPECT_EQ(v.isValid(c.text), c.valid) << c.min << ".." << c.max << " '" << c.text << "'";
        EXPECT_EQ(v.validate(c.text), c.valid) << c.min << ".." << c.max << " '" << c.text << "'";
        if (c.valid) {
            EXPECT_TRUE(log.boxes.empty()) << c.text;
        } else {
            // ASSERT rather than EXPECT, because the next check indexes boxes[0]; a failure here
            // leaves the test and skips the remaining rows.
            ASSERT_EQ(log.boxes.size(), 1u) << c.text;
            EXPECT_EQ(log.boxes[0].text, "Value not in the range " + std::to_string(c.min) +
                                             " to " + std::to_string(c.max))
                << c.text;
        }
    }
}

// The number read, and the one the record gets: 0 for a text beyond 32 bits, as for one without
// digits, never the nearest bound.
TEST(RangeValidator, BeyondThirtyTwoBitsReadsAndTransfersAsNoNumber) {
    struct Case {
        const char* text;
        bool read;
        std::int32_t value;
    };
    // "21474836470" is INT32_MAX with one more digit: the first ten digits still fit, and the
    // overflow comes only at the last step.
    const Case cases[] = {
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0},
        {"99999999999", false, 0},
        {"-99999999999", false, 0},
        {k40Digits, false, 0},
        {kMinus40Digits, false, 0},
        {"21474836470", false, 0},
        {"+2147483647x", true, INT32_MAX},
    };
    TRangeValidator v(INT32_MIN, INT32_MAX);
    // Without this option transfer returns 0 and moves nothing, as TransferNeedsTheOption shows.
    v.options |= voTransfer;
    for (const Case& c : cases) {
        std::int32_t value = 12345;
        EXPECT_EQ(TRangeValidator::readNumber(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 12345) << c.text;

        char text[256] = {};
        std::strcpy(text, c.text);
        // The same marker gives a different result here: where readNumber leaves 12345 alone,
        // transfer overwrites it with 0. It returns 4 in both cases, so the return value does not
        // tell whether a number was read.
        std::int32_t stored = 12345;
        EXPECT_EQ(v.transfer(text, &stored, vtGetData), 4) << c.text;
        EXPECT_EQ(stored, c.value) << c.text;
        EXPECT_STREQ(text, c.text);
    }
}

TEST(RangeValidator, ErrorMessageShowsTheBounds) {
    ReportLog log;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would not be an int expression.
    TRangeValidator v(-2147483647 - 1, 90);
    EXPECT_FALSE(v.validate("91"));
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Value not in the range -2147483648 to 90");
    EXPECT_EQ(log.boxes[0].button, ErrorButton::ok);
}

TEST(RangeValidator, TransferNeedsTheOption) {
    TRangeValidator v(0, 100);
    char text[256] = "77";
    std::int32_t value = 5;
    // Even the size query gives 0 without the option, and neither the text nor the value may
    // change in either direction.
    for (ushort mode : {vtDataSize, vtSetData, vtGetData})
        EXPECT_EQ(v.transfer(text, &value, mode), 0) << mode;
    EXPECT_STREQ(text, "77");
    EXPECT_EQ(value, 5);
}

TEST(RangeValidator, TransferAsNumber) {
    TRangeValidator v(INT32_MIN, INT32_MAX);
    v.options |= voTransfer;
    // The size query needs neither text nor record, so both pointers may be null.
    EXPECT_EQ(v.transfer(nullptr, nullptr, vtDataSize), 4);

    struct SetCase {
        std::int32_t value;
        const char* text;
    };
    for (const SetCase& c : {SetCase{21, "21"}, SetCase{0, "0"}, SetCase{-7, "-7"},
                             SetCase{INT32_MIN, "-2147483648"}, SetCase{INT32_MAX, "2147483647"}}) {
        // The longest result, "-2147483648", takes 11 characters and a terminator, 12 bytes in
        // all. The Z fill makes a write past that visible in bytes 12 to 15.
        char text[16];
        std::memset(text, 'Z', sizeof text);
        // transfer takes one non-const record pointer for both directions. The cast is sound only
        // as long as vtSetData just reads the number, since the table entries are const.
        EXPECT_EQ(v.transfer(text, const_cast<std::int32_t*>(&c.value), vtSetData), 4);
        EXPECT_STREQ(text, c.text);
        for (std::size_t i = 12; i < sizeof text; ++i) EXPECT_EQ(text[i], 'Z');
    }

    struct GetCase {
        const char* text;
        std::int32_t value;
    };
    for (const GetCase& c :
         {GetCase{"+35", 35}, GetCase{"-12", -12}, GetCase{"", 0}, GetCase{"99999999999", 0}}) {
        char text[256] = {};
        std::strcpy(text, c.text);
        // An unaligned slice, as in a packed data record.
        unsigned char record[5] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        EXPECT_EQ(v.transfer(text, record + 1, vtGetData), 4);
        std::int32_t stored;
        // Copied out bytewise, because reading an int32 through a pointer that may be misaligned
        // is undefined.
        std::memcpy(&stored, record + 1, sizeof stored);
        EXPECT_EQ(stored, c.value) << c.text;
        // The byte before the slice must keep its fill, so the four bytes land exactly at record +
        // 1 and not at an address rounded down.
        EXPECT_EQ(record[0], 0xAA);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
