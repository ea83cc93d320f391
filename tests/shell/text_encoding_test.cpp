// The boundary between the locale's UTF-8 and the engine's code page: what converts, what is
// refused and where, and the way back.
#include "shell/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace valdemo;

namespace {

struct InCase {
    const char* utf8;
    const char* cp437;        // the converted text, or the part before the fault
    std::size_t faultColumn;  // 0: converts whole
    const char* faultBytes;
    bool malformed;
};

const InCase kIn[] = {
    {"", "", 0, "", false},
    {"abc 123\t", "abc 123\t", 0, "", false},  // ASCII as it is, controls too
    {"a\xc3\xa9\xc3\xbc"
     "b",
     "a\x82\x81"
     "b",
     0, "", false},                                          // é ü
    {"\xe2\x95\x90\xe2\x96\x91", "\xcd\xb0", 0, "", false},  // ═ ░
    {"\xc3\xa9#\xc3\xbc", "\x82#\x81", 0, "", false},        // a picture with é and ü
    {"ab\xe2\x82\xac"
     "c",
     "ab", 3, "\xe2\x82\xac", false},                // € is not in the code page
    {"\xe6\xbc\xa2", "", 1, "\xe6\xbc\xa2", false},  // 漢
    {"x\xff", "x", 2, "\xff", true},                 // not UTF-8
    {"x\xc3", "x", 2, "\xc3", true},                 // cut off
    {"\xc0\xaf", "", 1, "\xc0", true},               // overlong
    {"\xed\xa0\x80", "", 1, "\xed", true},           // a surrogate
    {"\xc2\x80", "", 1, "\xc2\x80", false},          // U+0080, a control character
};

TEST(TextEncoding, Utf8ToTheCodePage) {
    for (const InCase& c : kIn) {
        SCOPED_TRACE(c.utf8);
        std::string out;
        EncodingFault fault;
        const bool ok = utf8ToCodePage(c.utf8, out, fault);
        EXPECT_EQ(ok, c.faultColumn == 0);
        EXPECT_EQ(out, c.cp437);
        if (!ok) {
            EXPECT_EQ(fault.column, c.faultColumn);
            EXPECT_EQ(fault.bytes, c.faultBytes);
            EXPECT_EQ(fault.malformed, c.malformed);
        }
    }
}

TEST(TextEncoding, BackToUtf8AndTheRoundTrip) {
    EXPECT_EQ(codePageToUtf8("a\x82\x81"
                             "b\t"),
              "a\xc3\xa9\xc3\xbc"
              "b\t");
    // Every byte above ASCII comes back as itself.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string one(1, static_cast<char>(b));
        std::string back;
        EncodingFault fault;
        ASSERT_TRUE(utf8ToCodePage(codePageToUtf8(one), back, fault)) << b;
        EXPECT_EQ(back, one) << b;
    }
}

TEST(TextEncoding, FaultsInWords) {
    EXPECT_EQ(describeEncodingFault({3, "\xe2\x82\xac", false}),
              "'\xe2\x82\xac' is not in the code page");
    EXPECT_EQ(describeEncodingFault({2, "\xff", true}), "byte 0xff is not UTF-8");
}

}  // namespace
