// The numeric picture validators: built pictures, whole-text checks, typed transfer, messages,
// and independence from the program's locale.
#include <valdemo/custom/numeric_validator.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/comma_locale.h"
#include "support/report_log.h"

using namespace valdemo;

namespace {

// ---- pictures ---------------------------------------------------------------------------------

struct DoublePicture {
    double min;
    double max;
    short decimals;
    const char* picture;
};

class DoublePictureTest : public testing::TestWithParam<DoublePicture> {};

// The picture depends on the signs of the bounds and on the decimals, not on the size of the
// bounds. Two decimals give "*#[.[#][#]]": the outer brackets make the point optional and each
// inner pair makes one digit optional, so "5", "5." and "5.2" all fit.
TEST_P(DoublePictureTest, BuildsItsPicture) {
    const DoublePicture& p = GetParam();
    TDoubleValidator v(p.min, p.max, p.decimals, True);
    EXPECT_STREQ(v.pattern, p.picture);
    EXPECT_EQ(v.status, vsOk);
    // The True passed to the constructor turns on voFill. The integer picture test passes False
    // and expects voTransfer alone.
    EXPECT_EQ(v.options, voFill | voTransfer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DoublePictureTest,
    testing::Values(DoublePicture{0, 10, 0, "*#"}, DoublePicture{-1, 10, 0, "[+,-]*#"},
                    DoublePicture{0, 10, 1, "*#[.[#]]"}, DoublePicture{-1, 10, 1, "[+,-]*#[.[#]]"},
                    DoublePicture{0, 10, 2, "*#[.[#][#]]"},
                    DoublePicture{-19999.99, 19999.99, 2, "[+,-]*#[.[#][#]]"},
                    DoublePicture{0, 10, 3, "*#[.[#][#][#]]"},
                    DoublePicture{-1, 10, 3, "[+,-]*#[.[#][#][#]]"},
                    // Only the upper bound negative; a negative zero is not below 0.
                    DoublePicture{5, -1, 0, "[+,-]*#"}, DoublePicture{-0.0, 10, 1, "*#[.[#]]"},
                    // Decimals outside 0..81 are clamped.
                    DoublePicture{0, 10, -3, "*#"}));

struct IntegerPicture {
    std::int32_t min;
    std::int32_t max;
    const char* picture;
};

class IntegerPictureTest : public testing::TestWithParam<IntegerPicture> {};

// A sign group appears as soon as either bound is below zero, even with the bounds reversed as in
// 5 to -1. The range 0 to 0 has no negative bound and gets the plain digits.
TEST_P(IntegerPictureTest, BuildsItsPicture) {
    const IntegerPicture& p = GetParam();
    TNumericValidator v(p.min, p.max, ntLong, False);
    EXPECT_STREQ(v.pattern, p.picture);
    EXPECT_EQ(v.status, vsOk);
    EXPECT_EQ(v.options, voTransfer);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerPictureTest,
                         testing::Values(IntegerPicture{-50, 50, "[+,-]*#"},
                                         IntegerPicture{0, 50, "*#"}, IntegerPicture{0, 0, "*#"},
                                         IntegerPicture{5, -1, "[+,-]*#"}));

TEST(DoubleValidator, ClampsDecimalsToTheWorkingBuffer) {
    TDoubleValidator v(-1, 1, 200, True);
    EXPECT_EQ(v.decimals, TDoubleValidator::kMaxDecimals);
    ASSERT_NE(v.pattern, nullptr);
    // The fixed parts are "[+,-]" with 5 characters, "*#" with 2, "[." with 2 and the closing
    // bracket, 10 in all. Each of the 81 decimals adds the three characters of "[#]".
    EXPECT_EQ(std::strlen(v.pattern), 3u * 81 + 10);
    EXPECT_EQ(v.status, vsOk);
    char text[256] = "0.";
    // The value stays near 0.56 and within -1 to 1 however many fives follow, so the 82nd decimal
    // can be refused by the picture alone and not by the range.
    for (int i = 0; i < 81; ++i) std::strcat(text, "5");
    EXPECT_TRUE(v.isValid(text));
    std::strcat(text, "5");
    EXPECT_FALSE(v.isValid(text));
}

// ---- whole-text checks ------------------------------------------------------------------------

struct IntegerCheck {
    std::int32_t min;
    std::int32_t max;
    NumericType type;
    const char* text;
    bool valid;
};

class IntegerCheckTest : public testing::TestWithParam<IntegerCheck> {};

// A text has to pass two separate tests. "51" fits the picture of -50 to 50 but is out of range,
// while "5a" starts with a number in range and fails on the letter. "-0" has the value 0, yet the
// picture for 0 to 50 has no place for a sign.
TEST_P(IntegerCheckTest, RangeThenPicture) {
    const IntegerCheck& c = GetParam();
    TNumericValidator v(c.min, c.max, c.type, True);
    EXPECT_EQ(v.isValid(c.text), c.valid) << "'" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerCheckTest,
    testing::Values(
        IntegerCheck{-50, 50, ntShort, "-50", true}, IntegerCheck{-50, 50, ntShort, "50", true},
        IntegerCheck{-50, 50, ntShort, "+50", true}, IntegerCheck{-50, 50, ntShort, "007", true},
        IntegerCheck{-50, 50, ntShort, "-51", false}, IntegerCheck{-50, 50, ntShort, "51", false},
        IntegerCheck{-50, 50, ntShort, "", false}, IntegerCheck{-50, 50, ntShort, "-", false},
        IntegerCheck{-50, 50, ntShort, "+", false},
        // In range, but the picture does not take the rest of the text.
        IntegerCheck{-50, 50, ntShort, "5a", false}, IntegerCheck{0, 50, ntUShort, " 5", false},
        // A blank where the picture has the sign literal is read as that literal.
        IntegerCheck{-50, 50, ntShort, " 5", true}, IntegerCheck{0, 50, ntUShort, "-0", false},
        // The limits of each type.
        IntegerCheck{-32768, 32767, ntShort, "-32768", true},
        IntegerCheck{-32768, 32767, ntShort, "32767", true},
        IntegerCheck{-32768, 32767, ntInt, "-32769", false},
        IntegerCheck{-32768, 32767, ntInt, "32768", false},
        IntegerCheck{0, 65535, ntUShort, "0", true}, IntegerCheck{0, 65535, ntUInt, "65535", true},
        IntegerCheck{0, 65535, ntUInt, "65536", false},
        IntegerCheck{INT32_MIN, INT32_MAX, ntLong, "-2147483648", true},
        IntegerCheck{INT32_MIN, INT32_MAX, ntLong, "2147483647", true},
        // Beyond 32 bits there is no number, not a saturated one.
        IntegerCheck{INT32_MIN, INT32_MAX, ntLong, "2147483648", false},
        IntegerCheck{INT32_MIN, INT32_MAX, ntLong, "-2147483649", false},
        IntegerCheck{INT32_MIN, INT32_MAX, ntLong, "99999999999999999999", false}));

struct DoubleCheck {
    double min;
    double max;
    short decimals;
    const char* text;
    bool valid;
};

class DoubleCheckTest : public testing::TestWithParam<DoubleCheck> {};

// Being in range and fitting the picture are both needed here as well. "1.234" lies within the
// bounds but has a third decimal, "20000" fits the picture but exceeds 19999.99, and "-." fits the
// picture without holding a digit to read.
TEST_P(DoubleCheckTest, RangeThenPicture) {
    const DoubleCheck& c = GetParam();
    TDoubleValidator v(c.min, c.max, c.decimals, True);
    EXPECT_EQ(v.isValid(c.text), c.valid) << "'" << c.text << "'";
}

// These bounds use both decimals and differ in text length by the minus sign, 9 characters against
// 8, which matters for the transfer limits tested further down.
constexpr double kLo = -19999.99;
constexpr double kHi = 19999.99;

INSTANTIATE_TEST_SUITE_P(
    Table, DoubleCheckTest,
    testing::Values(DoubleCheck{kLo, kHi, 2, "19999.99", true},
                    DoubleCheck{kLo, kHi, 2, "-19999.99", true},
                    DoubleCheck{kLo, kHi, 2, "-0.5", true}, DoubleCheck{kLo, kHi, 2, "5.", true},
                    DoubleCheck{kLo, kHi, 2, ".5", true}, DoubleCheck{kLo, kHi, 2, "20000", false},
                    DoubleCheck{kLo, kHi, 2, "-20000", false},
                    DoubleCheck{kLo, kHi, 2, "1.234", false},
                    // Complete for the picture, but no number.
                    DoubleCheck{kLo, kHi, 2, "-", false}, DoubleCheck{kLo, kHi, 2, "+", false},
                    DoubleCheck{kLo, kHi, 2, ".", false}, DoubleCheck{kLo, kHi, 2, "-.", false},
                    DoubleCheck{kLo, kHi, 2, "", false}, DoubleCheck{kLo, kHi, 2, "nan", false},
                    DoubleCheck{0, 10, 0, "10", true}, DoubleCheck{0, 10, 0, "1.5", false},
                    // The limits of double.
                    DoubleCheck{-1.7976931348623157e308, 1.7976931348623157e308, 0, "1", true},
                    DoubleCheck{0, 1e300, 0, "1e999", false}));

// While typing, a text need only be a possible beginning. A lone "-" is accepted here for -50 to
// 50, although isValid refuses the same text as a finished entry. The sign is refused where the
// picture has none, and also after a digit.
TEST(NumericValidator, TypingFollowsThePicture) {
    TNumericValidator unsignedLine(0, 50, ntUShort, True);
    TNumericValidator signedLine(-50, 50, ntShort, True);
    TDoubleValidator wholeNumbers(0, 10, 0, True);
    char s[256];
    // Each text is copied into a writable array before the call, because a string literal must not
    // be modified.
    std::strcpy(s, "-");
    EXPECT_FALSE(unsignedLine.isValidInput(s, False));
    std::strcpy(s, "+");
    EXPECT_FALSE(unsignedLine.isValidInput(s, False));
    std::strcpy(s, "-");
    EXPECT_TRUE(signedLine.isValidInput(s, False));
    std::strcpy(s, "5-");
    EXPECT_FALSE(signedLine.isValidInput(s, False));
    // Zero decimals leave the point out of the picture, so "1." is refused at the point itself,
    // before a digit follows it.
    std::strcpy(s, "1.");
    EXPECT_FALSE(wholeNumbers.isValidInput(s, False));
    TDoubleValidator twoPlaces(kLo, kHi, 2, True);
    std::strcpy(s, "1.23");
    EXPECT_TRUE(twoPlaces.isValidInput(s, False));
    std::strcpy(s, "1.234");
    EXPECT_FALSE(twoPlaces.isValidInput(s, False));
}

// ---- reading numbers --------------------------------------------------------------------------

struct LongText {
    const char* text;
    bool ok;
    std::int32_t value;
};

class ReadLongTest : public testing::TestWithParam<LongText> {};

// Leading blanks are skipped and reading stops at the first character that cannot belong to the
// number, so " \t-12abc" gives -12. A sign must be followed directly by a digit, which rules out
// "- 5" and "+-5".
TEST_P(ReadLongTest, AsScanfReadsLong) {
    const LongText& c = GetParam();
    // 77 is a marker that no row expects as a value. On failure the variable must still hold it,
    // which shows that a failed read leaves the caller's value alone.
    std::int32_t v = 77;
    EXPECT_EQ(TNumericValidator::readLong(c.text, v), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : 77);
}

// The two limits of 32 bits are read, and one step beyond either fails. The row with nineteen
// leading zeros shows that overflow is judged by the value and not by the number of digits.
INSTANTIATE_TEST_SUITE_P(Table, ReadLongTest,
                         testing::Values(LongText{"42", true, 42}, LongText{" \t-12abc", true, -12},
                                         LongText{"+7", true, 7}, LongText{"-0", true, 0},
                                         LongText{"-2147483648", true, INT32_MIN},
                                         LongText{"2147483647", true, INT32_MAX},
                                         LongText{"00000000000000000009", true, 9},
                                         LongText{"2147483648", false, 0},
                                         LongText{"-2147483649", false, 0}, LongText{"", false, 0},
                                         LongText{"-", false, 0}, LongText{"+-5", false, 0},
                                         LongText{"- 5", false, 0}, LongText{"x1", false, 0},
                                         LongText{nullptr, false, 0}));

struct DoubleText {
    const char* text;
    bool ok;
    double value;
};

class ReadDoubleTest : public testing::TestWithParam<DoubleText> {};

// A comma ends the number, so "12,5" reads as 12. A point needs a digit on at least one side. A
// value too large for a double, "1e999", and one too small, "1e-999", both count as failures and
// do not become infinity or zero, while a written "inf" is read as infinity.
TEST_P(ReadDoubleTest, AsScanfReadsDouble) {
    const DoubleText& c = GetParam();
    double v = 77;
    EXPECT_EQ(TDoubleValidator::readDouble(c.text, v), c.ok) << "'" << c.text << "'";
    EXPECT_EQ(v, c.ok ? c.value : 77);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadDoubleTest,
    testing::Values(DoubleText{"12.5", true, 12.5}, DoubleText{" -0.5x", true, -0.5},
                    DoubleText{"+.25", true, 0.25}, DoubleText{"5.", true, 5.0},
                    DoubleText{"1e3", true, 1000.0}, DoubleText{"12,5", true, 12.0},
                    DoubleText{"inf", true, std::numeric_limits<double>::infinity()},
                    DoubleText{"1e999", false, 0}, DoubleText{"1e-999", false, 0},
                    DoubleText{".", false, 0}, DoubleText{"-.", false, 0},
                    DoubleText{"+-1", false, 0}, DoubleText{"", false, 0},
                    DoubleText{nullptr, false, 0}));

// ---- transfer ---------------------------------------------------------------------------------

// A data record slice with guard bytes: only the first `width` bytes may change.
struct Slice {
    // The widest value transferred is a double of 8 bytes, so at least four guard bytes remain
    // behind it.
    unsigned char bytes[12];
    // The fill is neither 0 nor 0xFF, so a stray write of zeros or of a sign extension shows up.
    Slice() { std::memset(bytes, 0xAA, sizeof bytes); }
    // Checks from the given width to the end. A width of 0 covers the whole slice and so proves
    // that nothing was written at all.
    bool guardIntact(std::size_t width) const {
        for (std::size_t i = width; i < sizeof bytes; ++i)
            if (bytes[i] != 0xAA) return false;
        return true;
    }
};

// Reads the slice back with the width and signedness of the type, then widens it. The same two
// bytes 0xFFFF give -1 for ntShort and 65535 for ntUShort. Copying the bytes avoids reading an
// integer through a pointer that may not be aligned for it.
std::int64_t valueOf(const Slice& s, NumericType t) {
    switch (t) {
        case ntShort:
        case ntInt: {
            std::int16_t v;
            std::memcpy(&v, s.bytes, 2);
            return v;
        }
        case ntUShort:
        case ntUInt: {
            std::uint16_t v;
            std::memcpy(&v, s.bytes, 2);
            return v;
        }
        default: {
            std::int32_t v;
            std::memcpy(&v, s.bytes, 4);
            return v;
        }
    }
}

// Puts a value into the slice as the record would hold it. The conversion to 16 unsigned bits
// keeps the low bits, so one branch serves signed and unsigned types: -32768 becomes 0x8000, which
// reads as -32768 again through a signed type.
void store(Slice& s, NumericType t, std::int64_t value) {
    if (t == ntLong) {
        const auto v = static_cast<std::int32_t>(value);
        std::memcpy(s.bytes, &v, 4);
    } else {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(s.bytes, &v, 2);
    }
}

// One row type serves both directions. The set test starts from value and expects text; the get
// test starts from text and expects value.
struct IntegerTransfer {
    std::int32_t min;
    std::int32_t max;
    NumericType type;
    std::int64_t value;
    const char* text;
};

class IntegerSetDataTest : public testing::TestWithParam<IntegerTransfer> {};

TEST_P(IntegerSetDataTest, WritesTheText) {
    const IntegerTransfer& c = GetParam();
    TNumericValidator v(c.min, c.max, c.type, True);
    Slice slice;
    store(slice, c.type, c.value);
    char s[256];
    // The buffer starts without a terminator, so the comparison holds only if the transfer writes
    // one itself, for the empty text too.
    std::memset(s, 'x', sizeof s);
    const ushort width = c.type == ntLong ? 4 : 2;
    EXPECT_EQ(v.transfer(s, slice.bytes, vtSetData), width);
    EXPECT_STREQ(s, c.text);
}

// The limit is the length of the longer bound's text. For -50 to 50 that is 3 characters: 99 needs
// 2 and is written although it is out of range, while -32768 needs 6 and gives the empty text. For
// 0 to 50 the limit is 2, so 100 is already too long.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerSetDataTest,
    testing::Values(IntegerTransfer{-32768, 32767, ntShort, -32768, "-32768"},
                    IntegerTransfer{-32768, 32767, ntInt, 32767, "32767"},
                    IntegerTransfer{0, 65535, ntUShort, 65535, "65535"},
                    IntegerTransfer{0, 65535, ntUInt, 0, "0"},
                    IntegerTransfer{INT32_MIN, INT32_MAX, ntLong, INT32_MIN, "-2147483648"},
                    IntegerTransfer{INT32_MIN, INT32_MAX, ntLong, INT32_MAX, "2147483647"},
                    IntegerTransfer{-500000, 500000, ntLong, 0, "0"},
                    IntegerTransfer{-50, 50, ntShort, -50, "-50"},
                    // Longer than any text within the bounds: written as the empty text.
                    IntegerTransfer{-50, 50, ntShort, -32768, ""},
                    IntegerTransfer{0, 50, ntUShort, 100, ""},
                    IntegerTransfer{-500000, 500000, ntLong, INT32_MIN, ""},
                    // Out of range but no longer than a bound's text: shown as it is.
                    IntegerTransfer{-50, 50, ntShort, 99, "99"}));

class IntegerGetDataTest : public testing::TestWithParam<IntegerTransfer> {};

// Getting data does not apply the validator's own range: "-32768" would pass here with bounds of
// -50 to 50 as well. The limits that count are those of the stored type, and the typed text has to
// come out unchanged.
TEST_P(IntegerGetDataTest, StoresTheTypedValue) {
    const IntegerTransfer& c = GetParam();
    TNumericValidator v(c.min, c.max, c.type, True);
    Slice slice;
    char s[256];
    std::strcpy(s, c.text);
    const ushort width = c.type == ntLong ? 4 : 2;
    EXPECT_EQ(v.transfer(s, slice.bytes, vtGetData), width);
    EXPECT_EQ(valueOf(slice, c.type), c.value) << "'" << c.text << "'";
    EXPECT_TRUE(slice.guardIntact(width));
    EXPECT_STREQ(s, c.text);
}

// Two kinds of excess end differently. "40000" is a readable 32-bit number and is clamped to 32767
// for ntShort, whereas "2147483648" cannot be read as one and is stored as 0. For the unsigned
// types a negative number is clamped to 0 and does not wrap around to a large value.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerGetDataTest,
    testing::Values(IntegerTransfer{-32768, 32767, ntShort, -32768, "-32768"},
                    IntegerTransfer{-32768, 32767, ntInt, 32767, "32767"},
                    IntegerTransfer{0, 65535, ntUShort, 65535, "65535"},
                    IntegerTransfer{0, 65535, ntUInt, 0, "0"},
                    IntegerTransfer{INT32_MIN, INT32_MAX, ntLong, INT32_MIN, "-2147483648"},
                    IntegerTransfer{INT32_MIN, INT32_MAX, ntLong, INT32_MAX, "2147483647"},
                    // No number: 0.
                    IntegerTransfer{-50, 50, ntShort, 0, "-"},
                    IntegerTransfer{-50, 50, ntLong, 0, ""},
                    IntegerTransfer{-50, 50, ntLong, 0, "2147483648"},
                    // Beyond a 16-bit type: clamped to it.
                    IntegerTransfer{-50, 50, ntShort, 32767, "40000"},
                    IntegerTransfer{-50, 50, ntInt, -32768, "-40000"},
                    IntegerTransfer{0, 50, ntUShort, 0, "-1"},
                    IntegerTransfer{0, 50, ntUInt, 65535, "70000"}));

TEST(NumericValidator, SliceSizeByType) {
    // The type is held as a plain ushort so that the table can also list 5 and 0xFFFF, which match
    // none of the five types. For these the size is 0 in each mode, and neither the text nor the
    // slice may change.
    struct {
        ushort type;
        ushort size;
    } const cases[] = {{ntShort, 2}, {ntUShort, 2}, {ntInt, 2}, {ntUInt, 2},
                       {ntLong, 4},  {5, 0},        {0xFFFF, 0}};
    for (const auto& c : cases) {
        TNumericValidator v(-50, 50, static_cast<NumericType>(c.type), True);
        for (ushort mode : {vtDataSize, vtSetData, vtGetData}) {
            Slice slice;
            char s[16] = "12";
            EXPECT_EQ(v.transfer(s, slice.bytes, mode), c.size) << c.type << " mode " << mode;
            if (c.size == 0) {
                EXPECT_STREQ(s, "12");
                EXPECT_TRUE(slice.guardIntact(0));
            }
        }
        // Asking for the size works without a text or a record, so both pointers may be null in
        // this mode.
        EXPECT_EQ(v.transfer(nullptr, nullptr, vtDataSize), c.size);
    }
}

TEST(NumericValidator, NoTransferWithoutTheOption) {
    TNumericValidator n(-50, 50, ntLong, True);
    TDoubleValidator d(kLo, kHi, 2, True);
    // The constructors turn voTransfer on, so it has to be cleared here. Without it each mode
    // returns 0, including the size query, and a record would reserve no bytes for the field.
    n.options &= ~voTransfer;
    d.options &= ~voTransfer;
    for (ushort mode : {vtDataSize, vtSetData, vtGetData}) {
        Slice slice;
        char s[16] = "12";
        EXPECT_EQ(n.transfer(s, slice.bytes, mode), 0);
        EXPECT_EQ(d.transfer(s, slice.bytes, mode), 0);
        EXPECT_STREQ(s, "12");
        EXPECT_TRUE(slice.guardIntact(0));
    }
}

struct DoubleTransfer {
    double min;
    double max;
    short decimals;
    double value;
    const char* text;
};

class DoubleSetDataTest : public testing::TestWithParam<DoubleTransfer> {};

// As with integers, the text is written with the fixed number of decimals and dropped if it is
// longer than the longer bound's text.
TEST_P(DoubleSetDataTest, WritesTheText) {
    const DoubleTransfer& c = GetParam();
    TDoubleValidator v(c.min, c.max, c.decimals, True);
    // The row is const, so the value is copied to a local variable that can be passed as the
    // record.
    double value = c.value;
    char s[256];
    std::memset(s, 'x', sizeof s);
    EXPECT_EQ(v.transfer(s, &value, vtSetData), 8);
    EXPECT_STREQ(s, c.text);
}

// The bounds -19999.99 to 19999.99 allow 9 characters, and 1e10 with two decimals needs 14. With
// an infinite bound the limit is 255 characters: 1e20 fits with 21, 1e300 with 301 digits does
// not. Negative zero is written without its sign, and 7.75 without decimals is rounded to 8.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleSetDataTest,
    testing::Values(DoubleTransfer{kLo, kHi, 2, 0.0, "0.00"},
                    DoubleTransfer{kLo, kHi, 2, -0.0, "0.00"},
                    DoubleTransfer{kLo, kHi, 2, 19999.99, "19999.99"},
                    DoubleTransfer{kLo, kHi, 2, -19999.99, "-19999.99"},
                    DoubleTransfer{kLo, kHi, 2, 1234.5, "1234.50"},
                    DoubleTransfer{0, 10, 0, 7.75, "8"}, DoubleTransfer{0, 10, 3, 2.5, "2.500"},
                    // Longer than any text within the bounds.
                    DoubleTransfer{kLo, kHi, 2, 1e10, ""}, DoubleTransfer{kLo, kHi, 2, -1e300, ""},
                    // Unbounded: anything up to 255 characters.
                    DoubleTransfer{0, std::numeric_limits<double>::infinity(), 0, 1e20,
                                   "100000000000000000000"},
                    DoubleTransfer{0, std::numeric_limits<double>::infinity(), 0, 1e300, ""}));

// The text is stored as the nearest double, so comparing with the same literal in the source is
// exact. A text that gives no number, "1e999" included, stores 0.0.
TEST(DoubleValidator, GetDataStoresTheDouble) {
    struct {
        const char* text;
        double value;
    } const cases[] = {
        {"12.5", 12.5}, {"-0.5", -0.5}, {"19999.99", 19999.99}, {"-19999.99", -19999.99}, {"", 0.0},
        {"-", 0.0},     {".", 0.0},     {"1e999", 0.0}};
    TDoubleValidator v(kLo, kHi, 2, True);
    for (const auto& c : cases) {
        Slice slice;
        char s[256];
        std::strcpy(s, c.text);
        EXPECT_EQ(v.transfer(s, slice.bytes, vtGetData), 8);
        double got;
        // The slice is an array of bytes and need not be aligned for a double, so the value is
        // copied out.
        std::memcpy(&got, slice.bytes, 8);
        EXPECT_EQ(got, c.value) << "'" << c.text << "'";
        EXPECT_TRUE(slice.guardIntact(8));
    }
    EXPECT_EQ(v.transfer(nullptr, nullptr, vtDataSize), 8);
}

// ---- formatting -------------------------------------------------------------------------------

// formatDouble against to_chars, the exact conversion it must match: ties, subnormals, the
// extremes, infinities, NaNs and random bit patterns, with every kind of decimals, in a buffer
// that just fits and in one a byte short.
void expectFormatsAsToChars() {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Several values lie exactly halfway at some number of decimals, such as 2.5 at 0 and 0.125 at
    // 2, where a wrong rounding rule shows. 9007199254740993 is 2 to the 53rd plus 1, which a
    // double cannot hold, so the literal itself becomes the even neighbour ending in 2.
    std::vector<double> values = {0.0,      -0.0,   0.5,    1.5,   2.5,
                                  -2.5,     0.125,  0.375,  0.1,   19999.995,
                                  -123.456, 1e-300, 5e-324, 1e300, 9007199254740993.0,
                                  kMax,     -kMax,  kInf,   -kInf, kNaN,
                                  -kNaN};
    // The seed is fixed, and the sequence of this generator is laid down by the standard, so a
    // failure can be repeated.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 2000; ++i) {
        // Using all 64 bits as a double reaches the whole range of exponents, and it can also
        // produce subnormals, infinities and NaNs.
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        // Shifting by 30 leaves a 34-bit integer, and dividing by 1024 gives values below 16777216
        // in exact steps of 1/1024. Purely random bit patterns would seldom give numbers of
        // ordinary size or exact ties such as a fraction of one half.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(bits >> 30)) / 1024.0);
    }
    for (const double v : values) {
        for (const int decimals : {0, 1, 2, 3, 17, 40, 81}) {
            // The longest text is the largest negative double with 81 decimals: a sign, 309
            // digits, a point and 81 digits make 392 characters. One byte is held back from
            // to_chars, which writes no terminator of its own.
            char want[512];
            const auto r =
                std::to_chars(want, want + sizeof want - 1, v, std::chars_format::fixed, decimals);
            ASSERT_EQ(r.ec, std::errc());
            *r.ptr = '\0';
            const int length = static_cast<int>(r.ptr - want);
            char got[512];
            // The size passed includes the terminator, while the length returned does not, so
            // length + 1 is the smallest buffer that can succeed.
            ASSERT_EQ(TDoubleValidator::formatDouble(v, decimals, got, length + 1), length) << want;
            EXPECT_STREQ(got, want);
            // The array still holds the complete text from the call before. The failing call must
            // therefore clear it, and not merely return -1, for the empty comparison to hold.
            EXPECT_EQ(TDoubleValidator::formatDouble(v, decimals, got, length), -1) << want;
            EXPECT_STREQ(got, "");
        }
    }
}

TEST(DoubleValidator, FormatsAsToChars) {
    expectFormatsAsToChars();
}

// ---- messages ---------------------------------------------------------------------------------

TEST(NumericValidator, RangeMessages) {
    // The log gathers a box for each message. Six texts are validated and "-50" passes, so five
    // boxes are expected, compared in the order of the calls.
    ReportLog log;
    TNumericValidator shortLine(-50, 50, ntShort, True);
    TNumericValidator longLine(INT32_MIN, INT32_MAX, ntLong, True);
    TDoubleValidator doubleLine(kLo, kHi, 2, True);
    TDoubleValidator wholeLine(0, 10, 0, True);
    EXPECT_FALSE(shortLine.validate("51"));
    EXPECT_FALSE(shortLine.validate(""));  // a text failing only the picture: the same message
    EXPECT_TRUE(shortLine.validate("-50"));
    EXPECT_FALSE(longLine.validate("x"));
    EXPECT_FALSE(doubleLine.validate("20000"));
    EXPECT_FALSE(wholeLine.validate("11"));
    const std::vector<ReportLog::Box> expected = {
        {"Value not in the range -50 to 50", ErrorButton::ok},
        {"Value not in the range -50 to 50", ErrorButton::ok},
        {"Value not in the range -2147483648 to 2147483647", ErrorButton::ok},
        {"Value not in the range -19999.99 to 19999.99", ErrorButton::ok},
        {"Value not in the range 0 to 10", ErrorButton::ok},
    };
    EXPECT_EQ(log.boxes, expected);
}

TEST(DoubleValidator, LongBoundsGiveABoundedMessage) {
    ReportLog log;
    // The lower bound alone takes 384 characters when written with 81 decimals: a sign, 301
    // digits, a point and the decimals. The message has to be cut within its first number.
    TDoubleValidator v(-1e300, 1e300, 81, True);
    v.error();
    // This check ends the test when there is no box, since the next line would otherwise index an
    // empty vector.
    ASSERT_EQ(log.boxes.size(), 1u);
    const std::string& text = log.boxes[0].text;
    EXPECT_EQ(text.size(), 255u);
    // Searching backwards from position 0 can match only at the start, so this tests the
    // beginning. Just a few digits are compared, because the double nearest to 1e300 is not an
    // exact power of ten and its later digits are not zeros.
    EXPECT_EQ(text.rfind("Value not in the range -1000000000", 0), 0u) << text;
}

// ---- locale -----------------------------------------------------------------------------------

using CommaLocale = CommaLocaleTest;

// to_chars ignores the locale by definition, so the expected texts are the same as in the plain
// run, and a decimal comma in the formatted text would show as a difference.
TEST_F(CommaLocale, FormatsAsToChars) {
    expectFormatsAsToChars();
}

// Follows a number through each place where a locale could alter it: written to the text, checked,
// read back and named in the message. A reader that expected a comma would stop at the point and
// store 12 in place of 12.25.
TEST_F(CommaLocale, NumbersKeepThePoint) {
    ReportLog log;
    TDoubleValidator v(kLo, kHi, 2, True);
    double value = 1234.5;
    char s[256];
    v.transfer(s, &value, vtSetData);
    EXPECT_STREQ(s, "1234.50");
    std::strcpy(s, "12.25");
    EXPECT_TRUE(v.isValid(s));
    v.transfer(s, &value, vtGetData);
    EXPECT_EQ(value, 12.25);
    v.error();
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Value not in the range -19999.99 to 19999.99");
}

}  // namespace
