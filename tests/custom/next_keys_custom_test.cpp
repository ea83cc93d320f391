// What the program's own lines take next: the case-insensitive list, the numeric pictures with
// their bounds, and the formatted numeric line's key table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/formatted_numeric_keys.h>
#include <valdemo/custom/numeric_validator.h>
#include <valdemo/custom/picture_variants.h>
#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/next_keys.h>
#include "support/char_set_text.h"
#include "support/string_list.h"

using namespace valdemo;

namespace {

// The nine entries are not in alphabetical order, while the phrases expected below list them
// sorted, so a list that merely kept the order of insertion would fail.
TStringCollection* cities() {
    return stringList({"Spokane", "Seattle", "Tacoma", "Olympia", "Boise", "Portland", "Las Vegas",
                       "Dallas", "Houston"});
}

TEST(NextKeysCustom, CaseInsensitiveListNamesTheEntriesInEitherCase) {
    TICStringLookupValidator v(cities());
    struct Case {
        const char* text;
        const char* keys;  // null: not checked
        const char* phrase;
    };
    const Case cases[] = {
        {"", nullptr, "one of 9: Boise, Dallas, Houston, Las Vegas, ..."},
        // Both cases of the next letters go in: the line takes the entry's case.
        {"S", "EPep", "one of: Seattle, Spokane"},
        {"s", "EPep", "one of: Seattle, Spokane"},
        {"las", " ", "Las Vegas"},
        {"Boise", "", "nothing more: the text is complete"},
    };
    for (const Case& c : cases) {
        // The position passed is the length of the text, so the keys asked for are those at its
        // end. After "las" that is the space of Las Vegas.
        const TEditState at(c.text, 10, static_cast<int>(std::strlen(c.text)));
        const TExpected e = expectedAt(&v, at, 60);
        if (c.keys != nullptr) {
            EXPECT_EQ(keysOf(e.keys.keys), c.keys) << c.text;
        }
        EXPECT_EQ(e.phrase, c.phrase) << c.text;
    }
    // The result counts the leading characters that still begin an entry. With "bx" the b begins
    // Boise and the x fits nothing, giving 1; "SEATTLE!" matches seven letters in the other case
    // and leaves the exclamation mark over.
    EXPECT_EQ(v.fittingLength("bx"), 1);
    EXPECT_EQ(v.fittingLength("SEATTLE!"), 7);
}

TEST(NextKeysCustom, NumericPicturesNameTheirBounds) {
    TNumericValidator signedShort(-50, 50, ntShort, True);
    const TExpected s = expectedAt(&signedShort, TEditState("", 10, 0), 60);
    // A space stands for the sign the picture's first alternative has.
    EXPECT_EQ(keysOf(s.keys.keys), " +-0123456789");
    // A space is accepted as a key but is stored as a plus, so the key set alone would not show
    // what ends up in the line.
    EXPECT_EQ(s.keys.stored[uchar{' '}], '+');
    EXPECT_EQ(s.phrase, "a number from -50 to 50");

    TNumericValidator unsignedShort(0, 50, ntUShort, True);
    const TExpected u = expectedAt(&unsignedShort, TEditState("", 10, 0), 60);
    EXPECT_EQ(keysOf(u.keys.keys), "0123456789");
    EXPECT_EQ(u.phrase, "a number from 0 to 50");
    // The last argument limits the length of the phrase. "a number from 0 to 50" has 21 characters
    // and does not fit in 8, so the bare range with its 7 characters is expected.
    EXPECT_EQ(expectedAt(&unsignedShort, TEditState("", 10, 0), 8).phrase, "0 to 50");

    TDoubleValidator money(-19999.99, 19999.99, 2, True);
    EXPECT_EQ(expectedAt(&money, TEditState("12", 10, 2), 60).phrase,
              "a number from -19999.99 to 19999.99");
    // The full wording needs 35 characters here, more than the 30 allowed, while the bare range
    // needs 21.
    EXPECT_EQ(expectedAt(&money, TEditState("12", 10, 2), 30).phrase, "-19999.99 to 19999.99");
    // Two decimals typed: the picture takes nothing more.
    EXPECT_EQ(expectedAt(&money, TEditState("1.23", 10, 4), 60).phrase,
              "nothing more: the text is complete");
}

TEST(NextKeysCustom, FormattedLineTakesTheKeysOfItsTable) {
    // Each row gives a text already in the line and the keys it takes next. The signs stay
    // available even when the line is full or both decimals are used; the point drops out once the
    // text has one.
    struct Case {
        short decimals;
        const char* text;
        const char* keys;
        const char* phrase;
    };
    const Case cases[] = {
        // A 0 typed on 0 changes nothing.
        {0, "", "+-123456789", "a digit 1-9 or one of + -"},
        {0, "0", "+-123456789", "a digit 1-9 or one of + -"},
        {0, "12", "+-0123456789", "a digit or one of + -"},
        // No zero directly after a lone sign.
        {0, "-", "+-123456789", "a digit 1-9 or one of + -"},
        {0, "12345678", "+-", "the line is full (10 characters)"},
        {2, "1234", "+-.0123456789", "a digit or one of + - ."},
        {2, "1.2", "+-0123456789", "a digit or one of + -"},
        {2, "1.23", "+-", "one of + -"},
        {2, "-.", "+-0123456789", "a digit or one of + -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.decimals) + " decimals");
        TFormattedNumeric line(TRect(0, 0, 12, 1), 11, nullptr, c.decimals);
        // The text goes straight into the line's buffer without any key being handled, so it must
        // fit there together with its terminator.
        std::strcpy(line.data, c.text);
        const TNextKeys keys = formattedNumericKeys(line);
        EXPECT_EQ(keysOf(keys.keys), c.keys);
        EXPECT_EQ(describeFormattedNumericKeys(keys, 60), c.phrase);
        EXPECT_STREQ(line.data, c.text) << "the line itself is left alone";
    }
}

}  // namespace
