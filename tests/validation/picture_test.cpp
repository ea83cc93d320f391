#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <valdemo/validation/picture_validator.h>
#include "support/picture_reference.h"
#include "support/report_log.h"

using namespace valdemo;

namespace {

struct MatchCase {
    const char* picture;
    bool autoFill;
    const char* input;
    PictureResult result;
    const char* after;
};

std::ostream& operator<<(std::ostream& os, const MatchCase& c) {
    return os << '"' << c.picture << "\" fill=" << c.autoFill << " '" << c.input << "'";
}

// Each case runs on the validator (its compiled program) and on the reference procedures.
void expectMatch(const MatchCase& c) {
    TPXPictureValidator compiled(c.picture, False);
    ReferenceValidator reference(c.picture, False);
    for (TPXPictureValidator* v : {&compiled, static_cast<TPXPictureValidator*>(&reference)}) {
        const bool isCompiled = v == &compiled;
        char buf[256] = {};
        std::strncpy(buf, c.input, sizeof buf - 1);
        EXPECT_EQ(v->picture(buf, c.autoFill), c.result) << c << " compiled=" << isCompiled;
        EXPECT_STREQ(buf, c.after) << c << " compiled=" << isCompiled;
    }
}

const char* const kDate = "{1[0,1,2],0#,#}/#[#]/##";
const char* const kMonths = "Feb,Sep,Oct,Nov,Dec,J{an,u{n,l}},Ma{r,y},A{pr,ug}";
const char* const kTitles =
    "{D{r.,octor},Father,M{iss,r{s.,.[ ;& Mrs.]},s{.,gr.}},Pastor,Reverend}";
const char* const kItems = "{1st item,2nd item,3rd item}";
const char* const kNumber = "[+,-]*#[.##]";
const char* const kWords = "!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]";

// The documented behaviour of the matcher, quirks included.
const MatchCase kReferenceCases[] = {
    {"###-##-####", true, "123", Partial, "123-"},
    {"###-##-####", false, "123 45", Partial, "123-45"},
    {"###-##-####", true, "123 45", Partial, "123-45-"},
    {"###-##-####", true, "1234", Mismatch, "1234"},
    {"###-##-####", true, "123-45-6789", Complete, "123-45-6789"},
    {"###-##-####", true, "123-45-67890", Mismatch, "123-45-67890"},
    {"[(###)]###-####", true, "555", Partial, "555-"},
    {"[(###)]###-####", true, "(555", Partial, "(555)"},
    {kDate, true, "1", Partial, "1"},
    {kDate, true, "3", Partial, "3/"},
    {kDate, true, "10", Partial, "10/"},
    {kDate, true, "13", Mismatch, "13"},
    {kDate, true, "3/4", Partial, "3/4"},
    {kDate, true, "12/31/99", Complete, "12/31/99"},
    {kMonths, true, "f", Complete, "Feb"},
    {kMonths, true, "ju", Partial, "Ju"},
    {kMonths, true, "ma", Partial, "Ma"},
    {kMonths, true, "x", Mismatch, "x"},
    {"M{iss,s.,r{.,s.}}", true, "MRS", Complete, "Mrs."},
    {kTitles, true, "mr. ", Complete, "Mr. & Mrs."},
    {kItems, true, "2", Complete, "2nd item"},
    {kItems, false, "2", Partial, "2"},
    {"{&#&#&#,#####[-####]}", false, "12345", Complete, "12345"},
    {"&*?", false, "h3", Mismatch, "H3"},
    {kNumber, true, "+", Complete, "+"},
    {kNumber, true, "12.3", Partial, "12.3"},
    {kNumber, true, "12.345", Mismatch, "12.345"},
    {kWords, false, "john smith-jones", Complete, "John Smith-Jones"},
    {"###{-}##{-}####", true, "123", Partial, "123"},
    {"###{-}##{-}####", true, "123 ", Partial, "123-"},
    {"*#", false, "12a", Mismatch, "12a"},
    {"[.[#]", false, "1", BadPicture, "1"},
};

TEST(PictureMatch, ReferenceCases) {
    for (const MatchCase& c : kReferenceCases) expectMatch(c);
}

const MatchCase kOwnCases[] = {
    // Empty input, for any usable picture; null and bad pictures first answer BadPicture.
    {"###", true, "", Empty, ""},
    {"[a]", false, "", Empty, ""},
    {"[.[#]", false, "", BadPicture, ""},
    // Alternative order: an optional tail in an earlier alternative stays Partial.
    {"{#####[-####],&#&#&#}", false, "12345", Partial, "12345"},
    // Counted repetitions.
    {"*3#", false, "12", Partial, "12"},
    {"*3#", false, "123", Complete, "123"},
    {"*3#", false, "1234", Mismatch, "1234"},
    {"*3#", false, "1a", Mismatch, "1a"},
    {"*0#", false, "12345", Complete, "12345"},  // a written count of 0 is open
    {"*2{ab}", false, "abab", Complete, "abab"},
    {"*2{ab}", false, "aba", Partial, "aba"},
    {"*12#", false, "123456789012", Complete, "123456789012"},
    {"*99999#", false, "12", Partial, "12"},  // the count saturates instead of overflowing
    {"#*2#", false, "1", Partial, "1"},       // a counted repetition is not optional
    {"#*#", false, "1", Complete, "1"},       // an open one is
    {"*3#-", true, "123", Complete, "123-"},  // a counted repetition lets auto-fill run
    {"*#-", true, "123", Partial, "123"},     // an open one does not
    // Nested groups and optional groups.
    {"[a[b[c]]]d", false, "abcd", Complete, "abcd"},
    {"[a[b[c]]]d", false, "abd", Complete, "abd"},
    {"[a[b[c]]]d", false, "d", Complete, "d"},
    {"{a{b{c,d},e}}", false, "abd", Complete, "abd"},
    {"{a{b{c,d},e}}", false, "ae", Complete, "ae"},
    {"{a{b{c,d},e}}", false, "ab", Partial, "ab"},
    {"{a{b{c,d},e}}", false, "af", Mismatch, "af"},
    {"{x{y{z}}}-", true, "xyz", Complete, "xyz-"},
    // Escapes: literals whatever the character, also when filled.
    {";#", false, "#", Complete, "#"},
    {";#", false, "1", Mismatch, "1"},
    {"a;*b", true, "a", Complete, "a*b"},
    {"a;;b", true, "a", Complete, "a;b"},
    {"{;,,;}}", false, "}", Complete, "}"},
    // Literals: either case or a space; the picture's character is stored.
    {"AbC", false, "aBc", Complete, "AbC"},
    {"a-b", false, "a b", Complete, "a-b"},
    // Bytes outside ASCII are never letters or digits, and upper case leaves them alone.
    {"?", false, "\xe9", Mismatch, "\xe9"},
    {"!", false, "\xe9", Complete, "\xe9"},
    {"&", false, "z", Complete, "Z"},
    // Brackets closing in the wrong order, or a "*" without a term, fail the syntax check.
    {"{[}]", false, "x", BadPicture, "x"},
    {"]a[", false, "a", BadPicture, "a"},
    {"}{", false, "a", BadPicture, "a"},
    {"x;", false, "x", BadPicture, "x"},
    {"x;;", false, "x", BadPicture, "x"},
    {"#*", false, "1", BadPicture, "1"},
    {"#*3", false, "1", BadPicture, "1"},
    {"*,#", false, "1", BadPicture, "1"},
    {"{*}", false, "1", BadPicture, "1"},
    {"[#*3]", false, "1", BadPicture, "1"},
    {"**#", false, "1", BadPicture, "1"},
    {"*3*#", false, "1", BadPicture, "1"},
    // Terms that complete without consuming input end their repetition.
    {"*{}", false, "x", Mismatch, "x"},
    {"*{}x", false, "x", Complete, "x"},
    {"*[]x", false, "x", Complete, "x"},
    {"*{a,{}}b", false, "aab", Complete, "aab"},
    {"*{a,{}}", false, "aab", Mismatch, "aab"},
    {"*{[a]}b", false, "aab", Complete, "aab"},
    {"*{*a}b", false, "aaab", Complete, "aaab"},
    {"*3{}x", false, "x", Complete, "x"},
    {"*3[a]b", false, "ab", Complete, "ab"},
    {"*30000{*30000{a,{}}}b", false, "aab", Complete, "aab"},
    // The left-over-input test follows the second match after auto-fill too: the open
    // repetition leaves the cursor after its group, the fill appends "a", and 'aa' completes
    // only by leaving its second character unmatched.
    {"*{ab}a*-", true, "a", Mismatch, "aa"},
    {"*{ab}a*-", false, "a", Partial, "a"},
    // A trailing empty alternative is never tried: the range ends after its comma.
    {"{a,}b", false, "b", Mismatch, "b"},
    {"{,a}b", false, "b", Complete, "b"},
    // The walk to the next alternative steps over at least one term, so after an empty
    // alternative (which the walk takes for its comma) the alternative that follows is passed
    // over: 'a' stays the first alternative's Partial instead of completing the third.
    {"{ab,,a}", false, "a", Partial, "a"},
    {"{ab,a}", false, "a", Complete, "a"},
};

TEST(PictureMatch, RepetitionGroupsEscapesAndSafeForms) {
    for (const MatchCase& c : kOwnCases) expectMatch(c);
}

TEST(PictureMatch, AutoFillStaysInsideTheBuffer) {
    // A counted repetition consumes 250 characters with five picture characters, so the 250
    // literals after it could overrun a 256-byte buffer; filling stops at 255 characters.
    std::string picture = "*250@" + std::string(250, '-');
    TPXPictureValidator v(picture.c_str(), True);
    ASSERT_EQ(v.status, vsOk);
    char buf[256 + 8];
    std::memset(buf, 'Z', sizeof buf);
    std::memset(buf, 'x', 250);
    buf[250] = '\0';
    EXPECT_EQ(v.picture(buf, True), Partial);
    EXPECT_EQ(std::strlen(buf), 255u);
    EXPECT_EQ(std::string(buf + 250), "-----");
    for (std::size_t i = 256; i < sizeof buf; ++i) EXPECT_EQ(buf[i], 'Z') << i;
}

TEST(PictureMatch, InputsBeyondTheBufferAreRefused) {
    TPXPictureValidator v("*@", False);
    const std::string fits(255, 'a');
    const std::string tooLong(300, 'a');
    EXPECT_TRUE(v.isValid(fits.c_str()));
    EXPECT_FALSE(v.isValid(tooLong.c_str()));
    std::string writable = tooLong;
    EXPECT_EQ(v.picture(writable.data(), False), Mismatch);
}

// Each level of the runaway picture tries a first alternative that re-scans the rest of the input
// and then fails, before its second alternative consumes one character: the plain procedures
// take about n^(levels)/levels! steps for n characters.
std::string runaway(int levels) {
    std::string term = "{a}";
    for (int level = 0; level < levels; ++level) term = "{*" + term + "c,a}";
    return "*" + term + "b";
}

TEST(PictureMatch, RunawayBacktrackingGivesUpPlainAndIsAnsweredCompiled) {
    const std::string picture = runaway(6);
    char longText[256] = {};
    std::memset(longText, 'a', 250);
    longText[250] = 'b';
    char copy[256];
    std::memcpy(copy, longText, sizeof copy);
    TPXPictureValidator v(picture.c_str(), False);
    ASSERT_EQ(v.status, vsOk);
    char shortText[256] = "aaaaab";
    EXPECT_EQ(v.picture(shortText, False), Complete);
    // The compiled program remembers what each part gave at each position and so answers; the
    // reference procedures give up at the budget, far from the end.
    EXPECT_EQ(v.picture(longText, False), Complete);
    EXPECT_EQ(PictureReference(picture.c_str()).run(copy, false), Mismatch);
}

// Where the reference procedures give up at the budget, the compiled program answers as they do
// with a budget large enough: result, text and every byte of the buffer. Texts with rewrites
// (upper case and a space for a literal) and every kind of answer.
TEST(PictureBudget, CompiledAnswersAsThePlainProceduresWithoutTheBudget) {
    auto repeated = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    std::string digits;
    for (int i = 0; i < 191; ++i) digits += static_cast<char>('0' + i % 10);
    const std::string rescan = "*{" + repeated("z,", 60) + "*{" + repeated("z,", 59) + "*#a,#}b,";
    const struct {
        std::string picture;
        std::string text;
        PictureResult answer;
    } cases[] = {
        {runaway(4), repeated("a", 44) + "b", Complete},
        {runaway(4), repeated("a", 44) + "x", Mismatch},
        {runaway(4), repeated("A", 20) + " " + repeated("a", 23) + "b", Complete},
        {rescan + "@}", digits + "c", Complete},
        {rescan + "#}", digits + "c", Mismatch},
    };
    for (const auto& c : cases) {
        for (const bool fill : {false, true}) {
            SCOPED_TRACE(c.picture + " on '" + c.text + "', fill " + std::to_string(fill));
            char plain[256];
            char big[256];
            char compiled[256];
            std::memset(plain, 'Q', sizeof plain);
            std::memcpy(plain, c.text.c_str(), c.text.size() + 1);
            std::memcpy(big, plain, sizeof big);
            std::memcpy(compiled, plain, sizeof compiled);

            PictureReference budget(c.picture.c_str());
            EXPECT_EQ(budget.run(plain, fill), Mismatch);
            ASSERT_EQ(budget.steps(), TPXPictureValidator::kMaxSteps + 1) << "within the budget";
            PictureReference unbounded(c.picture.c_str(), 1L << 32);
            ASSERT_EQ(unbounded.run(big, fill), c.answer);
            ASSERT_LE(unbounded.steps(), 1L << 32) << "beyond the larger budget too";

            TPXPictureValidator v(c.picture.c_str(), False);
            EXPECT_EQ(v.picture(compiled, fill), c.answer);
            EXPECT_EQ(std::memcmp(compiled, big, sizeof big), 0);
        }
    }
}

// What the reference's steps report, which the differential checks use to tell the probes it
// gives up on: a match over the budget counts as one step over it, a call that runs no match as
// none.
TEST(PictureMatch, StepsOfTheReference) {
    const std::string picture = runaway(6);
    ReferenceValidator v(picture.c_str(), False);
    char longText[256] = {};
    std::memset(longText, 'a', 250);
    longText[250] = 'b';
    EXPECT_EQ(v.picture(longText, False), Mismatch);
    EXPECT_EQ(v.lastSteps, TPXPictureValidator::kMaxSteps + 1);
    char shortText[256] = "aaaaab";
    EXPECT_EQ(v.picture(shortText, False), Complete);
    EXPECT_GT(v.lastSteps, 0);
    EXPECT_LE(v.lastSteps, TPXPictureValidator::kMaxSteps);
    char empty[256] = "";
    EXPECT_EQ(v.picture(empty, False), Empty);
    EXPECT_EQ(v.lastSteps, 0);
}

TEST(PictureMatch, NullTextAndNullPicture) {
    TPXPictureValidator v("#", False);
    EXPECT_EQ(v.picture(nullptr, True), Empty);
    TPXPictureValidator none(nullptr, True);
    EXPECT_EQ(none.status, vsSyntax);
    char buf[256] = "anything";
    EXPECT_EQ(none.picture(buf, True), BadPicture);
    EXPECT_TRUE(none.isValidInput(buf, False));
    EXPECT_TRUE(none.isValid(buf));
    EXPECT_STREQ(buf, "anything");
}

// The program's own pictures are checked in tests/shell, from the dialogs' row tables.
TEST(PictureValidator, ConstructionChecksTheSyntax) {
    for (const char* p : {"", "[.[#]", "{a", "a}", "x;", "{[}]", "*"}) {
        TPXPictureValidator v(p, False);
        EXPECT_EQ(v.status, vsSyntax) << p;
        EXPECT_EQ(v.options, 0) << p;
    }
    const std::string longest(255, '#');
    const std::string tooLong(256, '#');
    EXPECT_EQ(TPXPictureValidator(longest.c_str(), False).status, vsOk);
    EXPECT_EQ(TPXPictureValidator(tooLong.c_str(), False).status, vsSyntax);
}

struct CheckCase {
    const char* picture;
    bool fill;  // voFill
    const char* text;
    bool suppressFill;
    bool validInput;
    const char* after;  // the text after isValidInput
    bool valid;         // isValid on the original text
};

TEST(PictureValidator, InputAndWholeTextChecks) {
    const CheckCase cases[] = {
        {"###-##-####", true, "123", false, true, "123-", false},
        {"###-##-####", true, "123", true, true, "123", false},    // suppressFill: no fill
        {"###-##-####", false, "123", false, true, "123", false},  // no voFill: no fill
        {"###-##-####", true, "123-45-6789", false, true, "123-45-6789", true},
        {"###-##-####", true, "12a", false, false, "12a", false},
        {"###-##-####", true, "", false, true, "", false},  // Empty
        {"&*?", false, "h3", true, false, "H3", false},     // rewrites stay on refusal
        {"&*?", false, "hello", true, true, "Hello", true},
        {"[.[#]", true, "abc", false, true, "abc", false},  // BadPicture: typing goes on
        {kItems, true, "2", false, true, "2nd item", false},
    };
    for (const CheckCase& c : cases) {
        TPXPictureValidator v(c.picture, c.fill);
        char buf[256] = {};
        std::strcpy(buf, c.text);
        EXPECT_EQ(v.isValidInput(buf, c.suppressFill), c.validInput) << c.picture << " " << c.text;
        EXPECT_STREQ(buf, c.after) << c.picture << " " << c.text;
        const std::string original = c.text;
        EXPECT_EQ(v.isValid(original.c_str()), c.valid) << c.picture << " " << c.text;
        EXPECT_EQ(original, c.text);
    }
}

TEST(PictureValidator, IsValidWorksOnACopy) {
    TPXPictureValidator v("&*?", False);
    char text[] = "hello";
    EXPECT_TRUE(v.isValid(text));
    EXPECT_STREQ(text, "hello");
}

TEST(PictureValidator, ErrorNamesThePicture) {
    ReportLog log;
    TPXPictureValidator v("###-####", True);
    EXPECT_FALSE(v.validate("12"));
    EXPECT_TRUE(v.validate("123-4567"));
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Error in picture format.\n ###-####");
    EXPECT_EQ(log.boxes[0].button, ErrorButton::ok);
}

// A derived validator's picture decides what the inherited checks answer.
class AlwaysPartial : public TPXPictureValidator {
  public:
    AlwaysPartial() : TPXPictureValidator("#", False) {}
    PictureResult picture(char*, Boolean) override { return Partial; }
};

TEST(PictureValidator, ChecksGoThroughTheVirtualPicture) {
    AlwaysPartial v;
    char buf[256] = "x";
    EXPECT_TRUE(v.isValidInput(buf, False));
    EXPECT_FALSE(v.isValid("1"));
}

}  // namespace
