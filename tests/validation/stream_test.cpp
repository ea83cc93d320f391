/*
 * Checks how validators are written to a stream and read back. Most tests set up a validator, pass
 * it through roundTrip and inspect the returned object: options, filter characters, limits,
 * picture and string list must survive, while status comes back as vsOk. Two tests compare bytesOf
 * with a record built by hand, which pins the byte layout itself, since a round trip alone would
 * still pass if writer and reader changed together. The last test cuts records short and expects
 * reading to fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_validator.h>
#include "support/stream_roundtrip.h"
#include "support/string_list.h"

using namespace valdemo;

namespace {

TEST(ValidatorStreams, RegisteredInOrder) {
    const char* names[] = {"TValidator",          "TFilterValidator", "TRangeValidator",
                           "TPXPictureValidator", "TLookupValidator", "TStringLookupValidator"};
    // The first name has no predecessor, so this 0 is never compared. Later names must sit
    // strictly beyond the one before, so two names sharing a position fail too.
    std::size_t previous = 0;
    for (std::size_t n = 0; n < std::size(names); ++n) {
        const std::size_t index = registryPosition(names[n]);
        if (n > 0) {
            EXPECT_GT(index, previous) << names[n];
        }
        previous = index;
    }
}

TEST(ValidatorStreams, BaseAndLookupKeepOptions) {
    TValidator base;
    base.options = 0xFFFF;
    // Set to something other than vsOk so that the vsOk expected after reading shows that status
    // is not carried over.
    base.status = vsSyntax;
    auto b = roundTrip<TValidator>(base);
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b->streamableName()), "TValidator");
    EXPECT_EQ(b->options, 0xFFFF);
    EXPECT_EQ(b->status, vsOk);

    TLookupValidator lookup;
    lookup.options = 0x8001;
    auto l = roundTrip<TLookupValidator>(lookup);
    ASSERT_TRUE(l);
    EXPECT_EQ(std::string(l->streamableName()), "TLookupValidator");
    EXPECT_EQ(l->options, 0x8001);
    EXPECT_TRUE(l->isValid("anything"));
}

TEST(ValidatorStreams, FilterAndRange) {
    TFilterValidator filter("ABC");
    filter.options = 0x1234;
    auto f = roundTrip<TFilterValidator>(filter);
    ASSERT_TRUE(f);
    EXPECT_EQ(dynamic_cast<TRangeValidator*>(f.get()), nullptr);
    EXPECT_STREQ(f->validChars, "ABC");
    EXPECT_EQ(f->options, 0x1234);

    // A null set must stay null rather than become an empty string, and it accepts no character.
    TFilterValidator none(nullptr);
    auto n = roundTrip<TFilterValidator>(none);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->validChars, nullptr);
    EXPECT_FALSE(n->isValid("A"));

    TRangeValidator range(-50, 2147483647);
    range.options = voTransfer;
    auto r = roundTrip<TRangeValidator>(range);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->min, -50);
    EXPECT_EQ(r->max, 2147483647);
    EXPECT_STREQ(r->validChars, "+-0123456789");
    EXPECT_EQ(r->options, voTransfer);
    EXPECT_EQ(r->status, vsOk);

    // The set travels with the record; it is not derived from min again.
    TRangeValidator custom(-5, 5);
    delete[] custom.validChars;
    // Allocated with new[] to match the delete[] above. With a negative min the usual set has
    // signs, as for -50 above, so "123" can only have come from the record.
    custom.validChars = new char[4]{'1', '2', '3', '\0'};
    auto c = roundTrip<TRangeValidator>(custom);
    ASSERT_TRUE(c);
    EXPECT_STREQ(c->validChars, "123");
}

TEST(ValidatorStreams, RangeRecordBytes) {
    TRangeValidator range(-2, 258);
    range.options = 0x0102;
    // The name and the character set each follow a length byte: 15 for "TRangeValidator", 12 for
    // "+-0123456789". Numbers go low byte first: options 0x0102 gives 02 01, min -2 gives FE FF FF
    // FF and max 258 gives 02 01 00 00.
    std::vector<uchar> expected = {2, '[', 15};
    for (char ch : std::string("TRangeValidator")) expected.push_back(static_cast<uchar>(ch));
    expected.insert(expected.end(), {0x02, 0x01, 12});
    for (char ch : std::string("+-0123456789")) expected.push_back(static_cast<uchar>(ch));
    expected.insert(expected.end(), {0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0x00, 0x00, ']'});
    EXPECT_EQ(bytesOf(range), expected);
}

TEST(ValidatorStreams, Picture) {
    TPXPictureValidator pic("###-##-####", True);
    auto p = roundTrip<TPXPictureValidator>(pic);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->pattern, "###-##-####");
    EXPECT_EQ(p->options, voFill);
    EXPECT_EQ(p->patternPos, 0);
    EXPECT_EQ(p->inputPos, 0);
    // The buffer is larger than its text because filling writes into it: "123" grows to "123-".
    char buf[256] = "123";
    EXPECT_TRUE(p->isValidInput(buf, False));
    EXPECT_STREQ(buf, "123-");

    // A bad picture reads back with status vsOk but still matches nothing.
    TPXPictureValidator bad("[.[#]", False);
    ASSERT_EQ(bad.status, vsSyntax);
    auto b = roundTrip<TPXPictureValidator>(bad);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->status, vsOk);
    char text[256] = "1";
    EXPECT_EQ(b->picture(text, False), BadPicture);

    TPXPictureValidator none(nullptr, False);
    auto n = roundTrip<TPXPictureValidator>(none);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->pattern, nullptr);
}

TEST(ValidatorStreams, PictureRecordBytes) {
    TPXPictureValidator pic("#;,", False);
    std::vector<uchar> expected = {2, '[', 19};
    for (char ch : std::string("TPXPictureValidator")) expected.push_back(static_cast<uchar>(ch));
    // Options are 0 without filling, then come the picture's length and its three characters.
    // Neither status nor the cursors have bytes here. The final comma is escaped by ";", so the
    // picture is usable.
    expected.insert(expected.end(), {0x00, 0x00, 3, '#', ';', ',', ']'});
    EXPECT_EQ(bytesOf(pic), expected);
}

TEST(ValidatorStreams, StringLookupWithAndWithoutList) {
    TStringCollection* list = stringList({"Seattle", "Boise"});
    TStringLookupValidator v(list);
    v.options = 0x0400;
    auto s = roundTrip<TStringLookupValidator>(v);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->options, 0x0400);
    ASSERT_NE(s->stringList, nullptr);
    // The copy must have built its own collection, not kept a pointer to the original.
    EXPECT_NE(s->stringList, list);
    EXPECT_EQ(s->stringList->getCount(), 2);
    EXPECT_TRUE(s->isValid("Boise"));
    EXPECT_TRUE(s->isValid("Seattle"));
    EXPECT_FALSE(s->isValid("Tacoma"));

    TStringLookupValidator empty(nullptr);
    auto e = roundTrip<TStringLookupValidator>(empty);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->stringList, nullptr);
    EXPECT_FALSE(e->isValid(""));
}

TEST(ValidatorStreams, TruncatedRecordsFailCleanly) {
    TStringLookupValidator v(new TStringCollection(5, 5));
    v.stringList->insert(new char[2]{'x', '\0'});
    TRangeValidator range(1, 2);
    TPXPictureValidator pic("##", False);
    for (const TStreamable* obj :
         {static_cast<const TStreamable*>(&v), static_cast<const TStreamable*>(&range),
          static_cast<const TStreamable*>(&pic)}) {
        const std::vector<uchar> bytes = bytesOf(*obj);
        // Tries each proper prefix, from no bytes to one short of the full record, so even a
        // missing closing "]" must yield null and a failed stream.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            ipstream is(bytes.data(), cut);
            Owned read(is.readObject());
            EXPECT_EQ(read, nullptr) << obj->streamableName() << " cut at " << cut;
            EXPECT_TRUE(is.fail());
        }
    }
}

}  // namespace
