// Stream forms of the program's own classes: registration, record layout, and the round trip of
// each class through its registered name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/numeric_validator.h>
#include <valdemo/custom/picture_variants.h>
#include "support/stream_bytes.h"
#include "support/stream_roundtrip.h"
#include "support/string_list.h"

using namespace valdemo;

namespace {

// Checks that objects survive being written to a stream and read back. A class is found by its
// registered name and built empty, then filled from the record, so registration is what the other
// tests rest on. The layout tests compare bytesOf with a record assembled field by field, which
// pins order and width. The round-trip tests send an object through roundTrip, compare its fields
// and then use the copy, to show that state derived from the fields, such as the picture's status,
// was set up again.
TStringCollection* cities() {
    return stringList({"Spokane", "Seattle", "Tacoma", "Boise"});
}

TEST(CustomStreams, RegisteredInOrderUnderTheirNames) {
    const char* names[] = {"TNumericValidator", "TEmptyPXValidator", "TDoubleValidator",
                           "TICStringLookupValidator", "TPXCustMsgValidator"};
    std::size_t previous = 0;
    for (std::size_t n = 0; n < std::size(names); ++n) {
        const std::size_t index = registryPosition(names[n]);
        // The first name has no predecessor; its own position is left open and just the sequence
        // after it is fixed.
        if (n > 0) {
            EXPECT_EQ(index, previous + 1) << names[n] << " follows " << names[n - 1];
        }
        previous = index;
    }
    // TFormattedNumeric is looked up here but is not part of the order checked above.
    for (const char* name :
         {"TNumericValidator", "TEmptyPXValidator", "TDoubleValidator", "TICStringLookupValidator",
          "TPXCustMsgValidator", "TFormattedNumeric"}) {
        const TStreamableClass* cls = TStreamableClass::lookup(name);
        ASSERT_NE(cls, nullptr) << name;
        // The built object has to report the name it was looked up by; otherwise it would be
        // written under a name that leads to another class or to none.
        Owned built(cls->build());
        ASSERT_NE(built, nullptr) << name;
        EXPECT_STREQ(built->streamableName(), name);
    }
}

TEST(CustomStreams, NumericRecordLayout) {
    using namespace stream_bytes;
    TNumericValidator v(-50, 50, ntLong, True);
    // Field order: options, picture, both limits as 32-bit values, then the type as a word. The
    // cast turns -50 into its two's complement pattern, 0xFFFFFFCE.
    const Bytes expected = record("TNumericValidator", word(voFill | voTransfer) + str("[+,-]*#") +
                                                           lng(static_cast<std::uint32_t>(-50)) +
                                                           lng(50) + word(ntLong));
    EXPECT_EQ(bytesOf(v), expected);
}

TEST(CustomStreams, DoubleRecordLayout) {
    using namespace stream_bytes;
    // Both limits are exact in binary, so their bytes are certain. With filling off, voTransfer is
    // the one option left.
    TDoubleValidator v(-1.5, 2.5, 2, False);
    const Bytes expected = record("TDoubleValidator", word(voTransfer) + str("[+,-]*#[.[#][#]]") +
                                                          dbl(-1.5) + dbl(2.5) + word(2));
    EXPECT_EQ(bytesOf(v), expected);
}

TEST(CustomStreams, NumericValidatorRoundTrip) {
    // These limits do not fit in 16 bits, so a record that narrowed them would fail here.
    TNumericValidator v(-500000, 500000, ntLong, True);
    auto r = roundTrip<TNumericValidator>(v);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->min, -500000);
    EXPECT_EQ(r->max, 500000);
    EXPECT_EQ(r->numType, ntLong);
    EXPECT_STREQ(r->pattern, "[+,-]*#");
    EXPECT_EQ(r->options, voFill | voTransfer);
    EXPECT_EQ(r->status, vsOk);
    // The copy must work and not just hold equal fields: the lower limit itself is accepted, one
    // above the upper limit is refused.
    EXPECT_TRUE(r->isValid("-500000"));
    EXPECT_FALSE(r->isValid("500001"));

    // A type outside the table travels as it is and turns the transfer off.
    v.numType = static_cast<NumericType>(9);
    auto odd = roundTrip<TNumericValidator>(v);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->numType, 9);
    EXPECT_EQ(odd->transfer(nullptr, nullptr, vtDataSize), 0);
}

TEST(CustomStreams, DoubleValidatorRoundTrip) {
    TDoubleValidator v(-19999.99, 19999.99, 2, True);
    auto r = roundTrip<TDoubleValidator>(v);
    ASSERT_NE(r, nullptr);
    // Compared without a tolerance, because the stream has to carry a double bit for bit.
    EXPECT_EQ(r->min, -19999.99);
    EXPECT_EQ(r->max, 19999.99);
    EXPECT_EQ(r->decimals, 2);
    EXPECT_STREQ(r->pattern, "[+,-]*#[.[#][#]]");
    EXPECT_EQ(r->options, voFill | voTransfer);
    EXPECT_EQ(r->status, vsOk);

    // Decimals read from a stream are clamped like the constructor's.
    v.decimals = 300;
    auto wide = roundTrip<TDoubleValidator>(v);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->decimals, TDoubleValidator::kMaxDecimals);
    // In a 16-bit word -4 is 0xFFFC. Read as unsigned it would be 65532 and end up at the maximum
    // instead of 0.
    v.decimals = -4;
    auto negative = roundTrip<TDoubleValidator>(v);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->decimals, 0);
}

TEST(CustomStreams, EmptyPXValidatorRoundTrip) {
    TEmptyPXValidator v("###-####", True);
    auto r = roundTrip<TEmptyPXValidator>(v);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->pattern, "###-####");
    EXPECT_EQ(r->options, voFill);
    // The copy still accepts the empty field, so it came back as the variant and not as a plain
    // picture validator.
    EXPECT_TRUE(r->isValid(""));
    EXPECT_FALSE(r->isValid("123"));
}

TEST(CustomStreams, PXCustMsgValidatorRoundTrip) {
    TPXCustMsgValidator v("###-####", True, "Try 123-1234");
    auto r = roundTrip<TPXCustMsgValidator>(v);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->pattern, "###-####");
    EXPECT_EQ(r->options, voFill);
    EXPECT_STREQ(r->errorText, "Try 123-1234");

    // A missing text has to come back as null, since null is what keeps error() silent.
    TPXCustMsgValidator none("###-####", False, nullptr);
    auto n = roundTrip<TPXCustMsgValidator>(none);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->errorText, nullptr);
}

TEST(CustomStreams, ICStringLookupValidatorRoundTrip) {
    TICStringLookupValidator v(cities());
    // The highest and the lowest bit of the word, to show that reading does not mask the options.
    v.options = 0x8001;
    auto r = roundTrip<TICStringLookupValidator>(v);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->options, 0x8001);
    ASSERT_NE(r->stringList, nullptr);
    EXPECT_EQ(r->stringList->getCount(), 4);
    // isValidInput rewrites the buffer to the list's case, so "Tac" shows that the entries arrived
    // and can be searched.
    char typed[256] = "tac";
    EXPECT_TRUE(r->isValidInput(typed, False));
    EXPECT_STREQ(typed, "Tac");
    EXPECT_TRUE(r->isValid("Seattle"));
}

TEST(CustomStreams, FormattedNumericRoundTrip) {
    // The rectangle gives origin (47, 8) and size 12x1. The limit of 11 counts the terminator,
    // hence maxLen 10 below.
    TFormattedNumeric line(TRect(47, 8, 59, 9), 11, new TDoubleValidator(-5, 5, 2, True), 2);
    std::strcpy(line.data, "-1.5");
    auto r = roundTrip<TFormattedNumeric>(line);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->decimals, 2);
    EXPECT_EQ(r->maxLen, 10);
    EXPECT_STREQ(r->data, "-1.5");
    EXPECT_EQ(r->origin, TPoint(47, 8));
    EXPECT_EQ(r->size, TPoint(12, 1));
    // The line holds its validator through a base pointer; the cast proves that the nested object
    // was rebuilt as its own class.
    auto* v = dynamic_cast<TDoubleValidator*>(r->validator);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->min, -5);
    EXPECT_EQ(v->max, 5);
    EXPECT_EQ(v->decimals, 2);

    // The decimals word is the record's last field, after the validator.
    const std::vector<uchar> bytes = bytesOf(line);
    // Guards the three reads from the end: the low byte of the decimals (2), the high byte (0) and
    // the closing ']'.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[bytes.size() - 3], 2);
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes.back(), ']');

    // The smallest form: without a validator the record has to yield null there and still leave
    // the decimals readable after it.
    TFormattedNumeric bare(TRect(0, 0, 12, 1), 11, nullptr, 0);
    auto b = roundTrip<TFormattedNumeric>(bare);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->decimals, 0);
    EXPECT_EQ(b->validator, nullptr);
}

}  // namespace
