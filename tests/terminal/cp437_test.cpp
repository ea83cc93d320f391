#include <valdemo/terminal/cp437.h>

#include <gtest/gtest.h>

using namespace valdemo;

TEST(Cp437, EveryByteButNulRoundTripsThroughUnicode) {
    // Starts at 1 because byte 0 becomes a space, and a space maps back to 0x20, not to 0.
    for (int b = 1; b < 256; ++b) {
        char32_t u = cp437ToUnicode(static_cast<uchar>(b));
        EXPECT_EQ(unicodeToCp437(u), b) << "byte " << b;
    }
    EXPECT_EQ(cp437ToUnicode(0), U' ');
}

TEST(Cp437, KnownCharacters) {
    struct Case {
        uchar byte;
        char32_t unicode;
        char ascii;
    };
    const Case cases[] = {
        {'A', U'A', 'A'},       {0x01, U'\u263A', '@'}, {0x10, U'\u25BA', '>'},
        {0x11, U'\u25C4', '<'}, {0x18, U'\u2191', '^'}, {0x19, U'\u2193', 'v'},
        {0x1E, U'\u25B2', '^'}, {0x1F, U'\u25BC', 'v'}, {0x7F, U'\u2302', '^'},
        {0x81, U'\u00FC', 'u'}, {0x9E, U'\u20A7', 'P'}, {0xB0, U'\u2591', ':'},
        {0xB2, U'\u2593', ':'}, {0xB3, U'\u2502', '|'}, {0xBA, U'\u2551', '|'},
        {0xC4, U'\u2500', '-'}, {0xCD, U'\u2550', '-'}, {0xC9, U'\u2554', '+'},
        {0xDA, U'\u250C', '+'}, {0xDB, U'\u2588', '#'}, {0xDC, U'\u2584', '#'},
        {0xDF, U'\u2580', '#'}, {0xE1, U'\u00DF', 'B'}, {0xE3, U'\u03C0', 'p'},
        {0xFA, U'\u00B7', '.'}, {0xFE, U'\u25A0', '#'}, {0xFF, U'\u00A0', ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(cp437ToAscii(c.byte), c.ascii) << int(c.byte);
    }
}

TEST(Cp437, AsciiFallbackIsAlwaysPrintable) {
    for (int b = 0; b < 256; ++b) {
        char a = cp437ToAscii(static_cast<uchar>(b));
        // Where char is signed, a byte from 0x80 up is negative and fails here; where it is
        // unsigned, the upper bound catches it.
        EXPECT_GE(a, 0x20) << b;
        EXPECT_LE(a, 0x7E) << b;
    }
}

TEST(Cp437, UnicodeWithoutCp437Form) {
    // U+007F belongs here although byte 0x7F exists: that byte stands for U+2302.
    const char32_t none[] = {0x00,   0x09,   0x1B,   0x7F,    0x80,     0x9F,    0x0100,
                             0x20AC, 0x218F, 0xFFFD, 0x1F600, 0x10FFFF, 0x110000};
    for (char32_t u : none) EXPECT_EQ(unicodeToCp437(u), -1) << std::hex << uint32_t(u);
    // Look-alikes are accepted.
    EXPECT_EQ(unicodeToCp437(U'\u03B2'), 0xE1);
    EXPECT_EQ(unicodeToCp437(U'\u03BC'), 0xE6);
    EXPECT_EQ(unicodeToCp437(U'\u2126'), 0xEA);
}

TEST(Cp437, Utf8Text) {
    EXPECT_EQ(cp437ToUtf8(""), "");
    EXPECT_EQ(cp437ToUtf8("Ab 1"), "Ab 1");
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
    // The length is given because a view made from the literal alone would end at the NUL.
    EXPECT_EQ(cp437ToUtf8(std::string_view("\x00\x81\xFE", 3)), " \u00FC\u25A0");
    std::string s;
    appendUtf8(s, 0x1F600);
    appendUtf8(s, 0xD800);  // a lone surrogate is not encodable
    EXPECT_EQ(s, "\U0001F600\uFFFD");
}
