// The syntax error describer: where and why for a table of bad pictures, and agreement with the
// syntax check's verdict over the fuzz corpus, edits of the program's pictures and random ones.
#include <valdemo/validation/picture_syntax_error.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/picture_corpus.h"
#include "validation/picture_syntax.h"

using namespace valdemo;

namespace {

struct BadPicture {
    std::string picture;
    // Zero-based index of the character to blame. For an unclosed bracket it is the opening one,
    // so "[ab" gives 0, and for a stray closer the closer itself, so "ab]" gives 2. A picture of
    // 256 characters gives 255, the first index past the limit.
    int position;
    const char* reason;
};

TEST(PictureSyntaxError, PositionAndReason) {
    const BadPicture cases[] = {
        {"", 0, "the picture is empty"},
        {std::string(256, '#'), 255, "the picture is longer than 255 characters"},
        {"###-##*", 6, "'*' must be followed by a term"},
        {"*12", 0, "'*' must be followed by a term"},
        {"{*,#}", 1, "'*' must be followed by a term"},
        {"[#*]", 2, "'*' must be followed by a term"},
        {"{#*3}", 2, "'*' must be followed by a term"},
        {"**#", 0, "'*' must be followed by a term"},
        {"[ab", 0, "unbalanced '['"},
        {"{a[b]", 0, "unbalanced '{'"},
        {"[a{b}[c", 5, "unbalanced '['"},  // the innermost one left open
        {"{a[b}]", 4, "'}' found where ']' was expected"},
        {"[a{b]}", 4, "']' found where '}' was expected"},
        {"ab]", 2, "unbalanced ']'"},
        {"#}#", 1, "unbalanced '}'"},
        {"##;", 2, "';' must be followed by a character"},
        {"##;;", 3, "the picture may not end in ';'"},
        {";*]", 2, "unbalanced ']'"},  // the escaped '*' is a literal
        {"[*#]]", 4, "unbalanced ']'"},
        {"{;}*,a}", 3, "'*' must be followed by a term"},
        // The first error read from the left wins over one found at the end.
        {"[ab*", 3, "'*' must be followed by a term"},
        {"[a;", 2, "';' must be followed by a character"},
    };
    for (const BadPicture& c : cases) {
        SCOPED_TRACE("'" + c.picture + "'");
        // The syntax check must refuse the picture too, with exactly 0. An ASSERT leaves the whole
        // test, so later rows do not run once one fails here.
        ASSERT_EQ(pictureSyntax(c.picture.c_str()), 0);
        PictureSyntaxError e;
        ASSERT_TRUE(describePictureError(c.picture.c_str(), e));
        EXPECT_EQ(e.position, c.position);
        EXPECT_STREQ(e.reason, c.reason);
    }
    // Null needs its own case, as the table's std::string cannot hold it. It is an error with a
    // reason different from that of the empty picture.
    PictureSyntaxError e;
    EXPECT_TRUE(describePictureError(nullptr, e));
    EXPECT_EQ(e.position, 0);
    EXPECT_STREQ(e.reason, "no picture");
}

TEST(PictureSyntaxError, GoodPicturesHaveNoError) {
    // These sit close to refused forms: in "*{;}}" the first '}' is escaped and the second closes
    // the group, and 255 characters is the longest length accepted.
    const std::string pictures[] = {"#",
                                    ";;#",
                                    "*;*",
                                    "*{;}}",
                                    "*3[#]",
                                    std::string(255, '@'),
                                    "{1[0,1,2],0#,#}/#[#]/##",
                                    "[(###)]###-####[x#*#]",
                                    "*#[-*#][;,]*{*#[-*#][;,]}"};
    for (const std::string& picture : pictures) {
        const char* p = picture.c_str();
        SCOPED_TRACE(p);
        // The -1 is no valid index, so finding it afterwards shows that a good picture leaves the
        // position unwritten.
        PictureSyntaxError e{-1, "untouched"};
        EXPECT_FALSE(describePictureError(p, e));
        EXPECT_EQ(e.position, -1);
        EXPECT_GT(pictureSyntax(p), 0);
    }
}

// Agreement on one picture; a refused picture's position lies inside it (or at 255).
void expectAgreement(const std::string& picture, int& refused) {
    PictureSyntaxError e;
    const bool bad = describePictureError(picture.c_str(), e);
    const bool checked = pictureSyntax(picture.c_str()) > 0;
    // A failed ASSERT returns from this helper only, so the caller's loop goes on to the next
    // picture.
    ASSERT_EQ(bad, !checked) << "'" << picture << "'";
    if (!bad) return;
    ++refused;
    // Both functions receive c_str() and so see the text only up to its first NUL; the length is
    // measured the same way.
    const int n = static_cast<int>(picture.find('\0') == std::string::npos ? picture.size()
                                                                           : picture.find('\0'));
    ASSERT_NE(e.reason, nullptr);
    ASSERT_GE(e.position, 0);
    // The highest index allowed is 254 for 255 characters and 255 for anything longer. An empty
    // picture has no last character, so 0 is allowed there.
    ASSERT_LE(e.position, n > 255 ? 255 : (n == 0 ? 0 : n - 1)) << "'" << picture << "'";
}

TEST(PictureSyntaxError, AgreesWithTheSyntaxCheck) {
    const char* const seeds[] = {
        "*!",
        "!*[ * !,@]",
        "!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]",
        "[+,-]*#[.#[#]]",
        "*#[-*#][;,]*{*#[-*#][;,]}",
        "{&:,{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,^,_,~}}",
        "{&#&#&#,#####[-####]}",
        "[{1-800-,(###)}]###-####",
        "{1{:,{0,1,2}:},{2,3,4,5,6,7,8,9}:}{0,1,2,3,4,5}# {AM,PM}",
        "{D{r.,octor},Father,M{iss,r{s.,.[ ;& Mrs.]},s{.,gr.}},Pastor,Reverend}",
        "|@|*[@|]"};
    std::vector<std::string> pictures = corpusPictures();
    // Guards against a corpus that comes back nearly empty and would let the sweep pass on less
    // than intended.
    ASSERT_GT(pictures.size(), 10u);
    const std::string alphabet = "#?&!@*;{}[],0123a ";
    // Every one-character deletion, insertion and replacement of each seed.
    for (const char* s : seeds) {
        const std::string p = s;
        pictures.push_back(p);
        // Runs one past the last character so that insertion also happens at the end, where
        // substr(i) is still legal and empty. Deletion and replacement need a character at i. For
        // "*!" and the 18 characters of the alphabet this gives 2 deletions, 54 insertions and 36
        // replacements.
        for (std::size_t i = 0; i <= p.size(); ++i) {
            if (i < p.size()) pictures.push_back(p.substr(0, i) + p.substr(i + 1));
            for (char c : alphabet) {
                pictures.push_back(p.substr(0, i) + c + p.substr(i));
                if (i < p.size()) pictures.push_back(p.substr(0, i) + c + p.substr(i + 1));
            }
        }
    }
    // Random pictures over the notation's characters, up to and just over the length limit.
    std::uint32_t state = 12345;
    // A linear congruential generator with a fixed start, so each run tests the same pictures. The
    // unsigned arithmetic wraps modulo 2^32, and the shift drops the low bits, which repeat with
    // short periods.
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int k = 0; k < 200000; ++k) {
        // One picture in a thousand, 200 in all, has 250 to 259 characters and so falls on either
        // side of the limit; the others have 1 to 12.
        const int len =
            k % 1000 == 0 ? 250 + static_cast<int>(next() % 10) : 1 + static_cast<int>(next() % 12);
        std::string p;
        for (int i = 0; i < len; ++i) p += alphabet[next() % alphabet.size()];
        pictures.push_back(p);
    }
    int refused = 0;
    for (const std::string& p : pictures) expectAgreement(p, refused);
    // The sweep covers both verdicts in quantity.
    EXPECT_GT(refused, 1000);
    // With every verdict agreeing, this means more than 1000 pictures were accepted.
    EXPECT_LT(refused, static_cast<int>(pictures.size()) - 1000);
}

}  // namespace
