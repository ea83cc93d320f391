/*
 * Writes an input line that owns a validator to an object stream, reads it back from the same
 * bytes and checks that its bounds, length limit, text, cursor, validation option and validator
 * survive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <valdemo/framework/inputline.h>
#include <valdemo/objects/stream.h>
#include <valdemo/validation/validator.h>

using namespace valdemo;

namespace {

// The input line carries its validator as an owned object reference; the stock TValidator is
// registered by the validation library.
TEST(InputLineStream, RoundTripKeepsFieldsAndValidator) {
    auto* v = new TValidator();
    // A value unlikely to be a default, so a match shows it came from the stream.
    v->options = 0xBEEF;
    TInputLine line(TRect(3, 4, 23, 5), 11, v);
    std::strcpy(line.data, "hello");
    line.curPos = 3;
    line.options |= ofValidate;
    opstream os;
    os.writeObject(&line);
    ipstream is(os.bytes().data(), os.bytes().size());
    TInputLine* back = is.readOwned<TInputLine>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(back->getBounds(), TRect(3, 4, 23, 5));
    EXPECT_EQ(back->maxLen, 10);
    EXPECT_EQ(std::string(back->data), "hello");
    EXPECT_EQ(back->curPos, 3);
    EXPECT_NE(back->options & ofValidate, 0);
    ASSERT_NE(back->validator, nullptr);
    EXPECT_STREQ(back->validator->streamableName(), "TValidator");
    EXPECT_EQ(back->validator->options, 0xBEEF);
    EXPECT_EQ(back->validator->status, vsOk);
    EXPECT_STREQ(back->streamableName(), "TInputLine");
    // The line read back belongs to the test, and its validator goes with it.
    TObject::destroy(back);
}

}  // namespace
