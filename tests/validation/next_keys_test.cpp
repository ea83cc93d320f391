// What a line takes as its next key: the typing step, the generic answer and the picture's own,
// the phrases and their narrow forms, and where a text stops fitting.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/picture_validator.h>
#include "shell/picture_rows.h"
#include "support/char_set_text.h"
#include "support/picture_corpus.h"
#include "support/string_list.h"

using namespace valdemo;

namespace {

// ---- the typing step ---------------------------------------------------------------------------

TEST(TypingStep, AppliesACharacterAsTheLineDoes) {
    struct Case {
        const char* picture;  // null: no validator
        bool fill;
        // Given as text, maxLen and cursor, then optionally the start and end of the selection and
        // the overwrite flag.
        TEditState at;
        uchar ch;
        TypedResult result;
        const char* text;  // afterwards, when not refused
        int cursor;
    };
    // Two rows traced: in "12345" the selection 1 to 4 covers "234", so "15" remains with the
    // cursor at 1, and the 9 gives "195" with the cursor at 2. In "123-4567" position 5 holds the
    // 5; overwriting it with 0 gives "123-4067" and moves the cursor to 6.
    const Case cases[] = {
        // Inserted at the cursor, which follows it.
        {"*#", false, {"1234", 10, 2}, '9', TypedResult::inserted, "12934", 3},
        // Auto-fill appends, and a cursor at the end passes over what it appended.
        {"###-##-####", true, {"12", 11, 2}, '3', TypedResult::inserted, "123-", 4},
        // A typed space stands for the literal; the picture's character is stored.
        {"###-##-####", false, {"123", 11, 3}, ' ', TypedResult::inserted, "123-", 4},
        {"&&&", false, {"A", 3, 1}, 'b', TypedResult::inserted, "AB", 2},
        {"###-##-####", false, {"123", 11, 3}, '4', TypedResult::refused, nullptr, 0},
        // The selection goes first; the key replaces it.
        {"*#", false, {"12345", 10, 5, 1, 4}, '9', TypedResult::inserted, "195", 2},
        // Overwrite mode replaces the character under the cursor...
        {"###-####",
         false,
         {"123-4567", 8, 5, 0, 0, true},
         '0',
         TypedResult::inserted,
         "123-4067",
         6},
        // ...and cannot replace a literal: the text without it is refused before the key.
        {"###-####", false, {"123-4567", 8, 3, 0, 0, true}, '-', TypedResult::refused, nullptr, 0},
        // A full line takes nothing in, yet the check with auto-fill runs and stands.
        {"*#", false, {"12345", 5, 5}, '6', TypedResult::dropped, "12345", 5},
        {nullptr, false, {"ab", 2, 1}, 'x', TypedResult::dropped, "ab", 1},
        {nullptr, false, {"ab", 5, 1}, 'x', TypedResult::inserted, "axb", 2},
        // What auto-fill adds beyond maxLen is cut.
        {"##-##", true, {"1", 2, 1}, '2', TypedResult::inserted, "12", 2},
    };
    for (const Case& c : cases) {
        // The rows have no names, so the trace identifies a failing one by its picture, text and
        // key.
        SCOPED_TRACE(std::string(c.picture != nullptr ? c.picture : "(none)") + " '" + c.at.text +
                     "' + '" + static_cast<char>(c.ch) + "'");
        // This object is built even for a row whose picture is null, but v is then null and the
        // typing step runs without a validator.
        TPXPictureValidator picture(c.picture, c.fill);
        TValidator* v = c.picture != nullptr ? &picture : nullptr;
        // A copy, because typeCharacter changes the text and cursor it is given.
        TEditState line = c.at;
        const TypedResult r = typeCharacter(v, line, c.ch);
        EXPECT_EQ(r, c.result);
        // Refused rows hold a null text, so there is nothing to compare after this point. Dropped
        // rows do go on, which checks that a full line keeps its text.
        if (c.result == TypedResult::refused) continue;
        EXPECT_STREQ(line.text, c.text);
        EXPECT_EQ(line.cursor, c.cursor);
    }
}

TEST(TypingStep, EditStateKeepsWithinTheLine) {
    // The arguments are out of bounds on purpose. With maxLen 4 the text is cut to "abcd", the
    // cursor 9 and the selection end 7 come down to 4, and the selection start -3 comes up to 0.
    const TEditState at(std::string_view("abcdef\0gh", 9), 4, 9, -3, 7, true);
    EXPECT_STREQ(at.text, "abcd");
    EXPECT_EQ(at.maxLen, 4);
    EXPECT_EQ(at.cursor, 4);
    EXPECT_EQ(at.selStart, 0);
    EXPECT_EQ(at.selEnd, 4);
    // A NUL inside the view ends the text: of five characters two remain, and the cursor moves
    // from 5 back to 2.
    const TEditState nul(std::string_view("ab\0cd", 5), 255, 5);
    EXPECT_STREQ(nul.text, "ab");
    EXPECT_EQ(nul.cursor, 2);
    // The largest maxLen is one less than the buffer size, which leaves room for the terminating
    // NUL.
    EXPECT_EQ(TEditState("x", 999, 0).maxLen, kEditBufferSize - 1);
}

// ---- the generic answer and its phrase
// -----------------------------------------------------------

struct PhraseCase {
    const char* name;
    // A factory rather than an object, so that each test builds and destroys a validator of its
    // own. A null result stands for a line without a validator.
    TValidator* (*make)();
    TEditState at;
    // Written in ascending character code, the order in which keysOf is expected to list a set;
    // "+-.0123456789" is an example.
    const char* keys;    // the keys taken, all of them; null: not checked
    const char* phrase;  // describeNextKeys at width 60
};

// Some rows traced: for "date after 1" the month may go on with 0, 1 or 2 or end at the slash, and
// a space stands for the slash, so the keys are " /012" while the phrase leaves the space out. In
// "ssn middle" a digit put at 1 pushes the 3 to where the dash belongs. In "ssn overwrite middle"
// deleting the 2 leaves "13-45", whose dash falls on the third digit; in "ssn overwrite" deleting
// the last 5 leaves "123-4", which still fits.
const PhraseCase kPhrases[] = {
    {"ssn start",
     []() -> TValidator* { return new TPXPictureValidator("###-##-####", True); },
     {"", 11, 0},
     "0123456789",
     "digits 0-9"},
    // After a Backspace over the filled dash: the dash or a space standing for it.
    {"ssn dash",
     []() -> TValidator* { return new TPXPictureValidator("###-##-####", True); },
     {"123", 11, 3},
     " -",
     "-"},
    {"ssn complete",
     []() -> TValidator* { return new TPXPictureValidator("###-##-####", True); },
     {"123-45-6789", 11, 11},
     "",
     "nothing more: the text is complete"},
    // Inserting in the middle of a text that fills its picture shifts a digit onto a dash.
    {"ssn middle",
     []() -> TValidator* { return new TPXPictureValidator("###-##-####", False); },
     {"123-45", 20, 1},
     "",
     "nothing fits here"},
    // Overwrite mode deletes the character under the cursor before the check: the text after
    // it moves left, so only the last digit of a text with a literal after the cursor...
    {"ssn overwrite",
     []() -> TValidator* { return new TPXPictureValidator("###-##-####", False); },
     {"123-45", 20, 5, 0, 0, true},
     "0123456789",
     "digits 0-9"},
    // ...can be replaced.
    {"ssn overwrite middle",
     []() -> TValidator* { return new TPXPictureValidator("###-##-####", False); },
     {"123-45", 20, 1, 0, 0, true},
     "",
     "nothing fits here"},
    {"date after 1",
     []() -> TValidator* { return new TPXPictureValidator("{1[0,1,2],0#,#}/#[#]/##", True); },
     {"1", 8, 1},
     " /012",
     "a digit 0-2 or /"},
    {"capitalised",
     []() -> TValidator* { return new TPXPictureValidator("&&&", False); },
     {"A", 3, 1},
     nullptr,
     "a letter"},
    // The lower-case m and the space stand for the literal M.
    {"title",
     []() -> TValidator* { return new TPXPictureValidator("M{iss,s.,r{.,s.}}", True); },
     {"", 4, 0},
     " Mm",
     "the letter M"},
    {"anything",
     []() -> TValidator* { return new TPXPictureValidator("*@", False); },
     {"abc", 30, 3},
     nullptr,
     "any character"},
    {"picture full",
     []() -> TValidator* { return new TPXPictureValidator("*#", False); },
     {"1234567890", 10, 10},
     "",
     "the line is full (10 characters)"},
    {"digits",
     []() -> TValidator* { return new TFilterValidator("1234567890"); },
     {"12", 10, 2},
     "0123456789",
     "digits 0-9"},
    {"capitals",
     []() -> TValidator* { return new TFilterValidator("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); },
     {"", 10, 0},
     nullptr,
     "capital letters A-Z"},
    {"smalls",
     []() -> TValidator* { return new TFilterValidator("abcdefghijklmnopqrstuvwxyz"); },
     {"", 10, 0},
     nullptr,
     "small letters a-z"},
    {"signs",
     []() -> TValidator* { return new TFilterValidator("1234567890+-."); },
     {"", 10, 0},
     "+-.0123456789",
     "a digit or one of + - ."},
    {"alphanumeric",
     []() -> TValidator* {
         // Both letter ranges together read as "a letter"; a single range is named by its case, as
         // the rows for capitals and smalls show.
         return new TFilterValidator(
             "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
     },
     {"", 10, 0},
     nullptr,
     "a digit or a letter"},
    {"filter full",
     []() -> TValidator* { return new TFilterValidator("1234567890"); },
     {"1234567890", 10, 10},
     "",
     "the line is full (10 characters)"},
    {"range",
     []() -> TValidator* { return new TRangeValidator(10, 90); },
     {"", 10, 0},
     "+0123456789",
     "a number from 10 to 90"},
    {"range negative",
     []() -> TValidator* { return new TRangeValidator(-50, 0); },
     {"-", 10, 1},
     "+-0123456789",
     "a number from -50 to 0"},
    {"list start",
     []() -> TValidator* {
         // The entries are given unsorted, and the phrase names them in string order, so 80186
         // comes before 8086. It stops after four names although a fifth would still fit into 60
         // columns: the number of names is limited as well as the width. The keys stay unchecked
         // in this row because a lookup validator refuses no typing; the phrase is a hint about
         // entries, not a list of accepted keys.
         return new TStringLookupValidator(
             stringList({"8086", "8088", "80186", "Intel286", "Intel386", "Intel486", "Pentium"}));
     },
     {"", 20, 0},
     nullptr,
     "one of 7: 80186, 8086, 8088, Intel286, ..."},
    {"list prefix",
     []() -> TValidator* {
         // Three entries begin with "Intel". They are all named, so the phrase has neither a count
         // nor dots.
         return new TStringLookupValidator(
             stringList({"8086", "8088", "80186", "Intel286", "Intel386", "Intel486", "Pentium"}));
     },
     {"Intel", 20, 5},
     nullptr,
     "one of: Intel286, Intel386, Intel486"},
    {"list one",
     []() -> TValidator* { return new TStringLookupValidator(stringList({"Pentium"})); },
     {"Pent", 20, 4},
     nullptr,
     "Pentium"},
    // The text before the cursor decides, not what follows it.
    {"list cursor",
     []() -> TValidator* {
         return new TStringLookupValidator(stringList({"Intel386", "Pentium"}));
     },
     {"Pxyz", 20, 1},
     nullptr,
     "Pentium"},
    {"list entry",
     []() -> TValidator* {
         // "Intel" is itself an entry and no longer entry begins with it, so the text counts as
         // complete.
         return new TStringLookupValidator(stringList({"Intel", "Pentium"}));
     },
     {"Intel", 20, 5},
     nullptr,
     "nothing more: the text is complete"},
    {"list empty",
     []() -> TValidator* { return new TStringLookupValidator(stringList({})); },
     {"", 20, 0},
     nullptr,
     "nothing: the list is empty"},
    {"none", []() -> TValidator* { return nullptr; }, {"ab", 5, 2}, nullptr, "any character"},
    {"none full",
     []() -> TValidator* { return nullptr; },
     {"abcde", 5, 2},
     "",
     "the line is full (5 characters)"},
};

// GoogleTest finds this function through the namespace of PhraseCase and prints the name when a
// case fails. Without it the failure would show the raw bytes of the struct.
void PrintTo(const PhraseCase& c, std::ostream* os) {
    *os << c.name;
}

class Phrases : public testing::TestWithParam<PhraseCase> {};

TEST_P(Phrases, NameWhatTheLineTakes) {
    const PhraseCase& c = GetParam();
    TValidator* v = c.make();
    // Returns the key set together with its phrase, here for a width of 60.
    const TExpected e = expectedAt(v, c.at, 60);
    // A null skips just the comparison with the written list. The loop below still checks the set
    // of such a row, key by key.
    if (c.keys != nullptr) {
        EXPECT_EQ(keysOf(e.keys.keys), c.keys);
    }
    EXPECT_EQ(e.phrase, c.phrase);
    // Every key of the set is one the line really takes.
    for (int ch = kFirstTypedChar; ch < 256; ++ch) {
        // A fresh line for each key, since a key that is taken changes the text and would shift
        // the starting point of the next one.
        TEditState line = c.at;
        // Only inserted counts as taken. On a full line the keys are dropped rather than refused,
        // and the set must be empty there too.
        const bool taken = typeCharacter(v, line, static_cast<uchar>(ch)) == TypedResult::inserted;
        EXPECT_EQ(e.keys.keys.has(static_cast<uchar>(ch)), taken) << "key " << ch;
    }
    // The validator came from make(), so the test that built it frees it. For the rows without a
    // validator v is null here.
    TObject::destroy(v);
}

INSTANTIATE_TEST_SUITE_P(Cases, Phrases, testing::ValuesIn(kPhrases),
                         [](const testing::TestParamInfo<PhraseCase>& i) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so "ssn start" becomes "ssn_start". Names must stay distinct after
                             // the replacement, or the registration of the suite fails.
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(NextKeys, StoredCharactersAndFill) {
    TPXPictureValidator amp("&&&", False);
    const TNextKeys a = amp.nextKeys(TEditState("", 3, 0));
    // stored is indexed by the typed key and gives the character that ends up in the text: the
    // picture & turns a into A and leaves Q as it is.
    EXPECT_EQ(a.stored[uchar{'a'}], 'A');
    EXPECT_EQ(a.stored[uchar{'Q'}], 'Q');

    TPXPictureValidator phone("(###) ###-####", True);
    // The next digit completes the area code, so whichever digit is typed, auto-fill appends ") ".
    // That is why filling holds all ten digits and sameFill is true.
    const TNextKeys p = phone.nextKeys(TEditState("(12", 14, 3));
    EXPECT_EQ(keysOf(p.filling), "0123456789");
    EXPECT_STREQ(p.fill, ") ");
    EXPECT_TRUE(p.sameFill);
    EXPECT_EQ(describeFill(p, 60), "then \") \" (filled for you)");

    // Only the digits that complete the month fill the slash.
    TPXPictureValidator date("{1[0,1,2],0#,#}/#[#]/##", True);
    // From an empty text, 2 to 9 are complete months and bring the slash with them. A 1 may still
    // be followed by 0, 1 or 2, and a 0 needs another digit, so these two keys fill nothing.
    const TNextKeys d = date.nextKeys(TEditState("", 8, 0));
    EXPECT_EQ(keysOf(d.filling), "23456789");
    EXPECT_STREQ(d.fill, "/");
    // The wording changes because keys that fill nothing are accepted as well; "then" would
    // promise the slash after any of them.
    EXPECT_EQ(describeFill(d, 60), "some keys fill \"/\"");
    EXPECT_EQ(describeFill(amp.nextKeys(TEditState("", 3, 0)), 60), "");
}

// ---- the narrower forms ------------------------------------------------------------------------

TEST(NextKeys, NarrowerFormsFitTheirWidth) {
    struct Case {
        TValidator* (*make)();
        TEditState at;
        // Listed from wide to narrow, so that each width calls for a shorter form than the one
        // before.
        std::vector<std::pair<int, const char*>> forms;  // width, phrase
    };
    // Several widths sit exactly on a limit. "nothing more: the text is complete" has 34
    // characters and is kept at 34, and "digits 0-9" has 10, so width 9 turns it into "a digit".
    // At width 3 even "done" is too long and is cut to "don". The range phrase needs 25 characters
    // in its short form; at 20 the answer falls back to naming the keys.
    const Case cases[] = {
        {[]() -> TValidator* { return new TPXPictureValidator("###-##-####", True); },
         {"123-45-6789", 11, 11},
         {{34, "nothing more: the text is complete"},
          {30, "nothing more: text complete"},
          {20, "nothing more"},
          {8, "done"},
          {3, "don"}}},
        {[]() -> TValidator* { return new TFilterValidator("1234567890"); },
         {"1234567890", 10, 10},
         {{40, "the line is full (10 characters)"},
          {30, "line full (10 characters)"},
          {20, "the line is full"},
          {10, "line full"},
          {4, "full"}}},
        {[]() -> TValidator* { return new TFilterValidator("1234567890"); },
         {"", 10, 0},
         {{10, "digits 0-9"}, {9, "a digit"}, {5, "0-9"}}},
        {[]() -> TValidator* { return new TFilterValidator("1234567890+-."); },
         {"", 10, 0},
         {{30, "a digit or one of + - ."}, {20, "0-9 + - ."}, {5, "0-9 +"}}},
        {[]() -> TValidator* { return new TRangeValidator(INT32_MIN, INT32_MAX); },
         {"", 11, 0},
         {{40, "a number from -2147483648 to 2147483647"},
          {30, "-2147483648 to 2147483647"},
          {20, "0-9 + -"}}},
        {[]() -> TValidator* {
             // At width 30 two names give 26 characters, and a third would make 32. "one of 7:
             // 80186, ..." fills 20 exactly and "one of 7 entries" fills 16, after which just the
             // count is left.
             return new TStringLookupValidator(stringList(
                 {"8086", "8088", "80186", "Intel286", "Intel386", "Intel486", "Pentium"}));
         },
         {"", 20, 0},
         {{30, "one of 7: 80186, 8086, ..."},
          {20, "one of 7: 80186, ..."},
          {16, "one of 7 entries"},
          {10, "7 entries"}}},
    };
    for (const Case& c : cases) {
        TValidator* v = c.make();
        // One key set serves all the widths, since the state stays the same and only the room for
        // the phrase changes.
        const TNextKeys keys = v->nextKeys(c.at);
        for (const auto& [width, phrase] : c.forms) {
            const std::string s = v->describeNextKeys(c.at, keys, width);
            EXPECT_EQ(s, phrase) << "width " << width;
            // Also guards the table itself: a form written longer than its own width fails here
            // even when the phrase matches.
            EXPECT_LE(static_cast<int>(s.size()), width);
        }
        TObject::destroy(v);
    }
}

TEST(NextKeys, ChoicesAndRanges) {
    // The second argument of describeChoices is the total number of entries, which may be larger
    // than the number of names passed. With 9 in total and three names given, the count and the
    // closing dots show that more exist.
    const std::string_view three[] = {"Intel386", "Intel486", "Pentium"};
    EXPECT_EQ(describeChoices(three, 3, 60), "one of: Intel386, Intel486, Pentium");
    EXPECT_EQ(describeChoices(three, 9, 60), "one of 9: Intel386, Intel486, Pentium, ...");
    // One name with the dots takes 23 characters; "Intel486, " would bring it to 33, over the
    // limit of 30.
    EXPECT_EQ(describeChoices(three, 9, 30), "one of 9: Intel386, ...");
    const std::string_view one[] = {"Pentium"};
    EXPECT_EQ(describeChoices(one, 1, 60), "Pentium");
    // No form fits into 4 characters, so the shortest one is cut at the width.
    EXPECT_EQ(describeChoices(one, 1, 4), "1 en");
    EXPECT_EQ(describeChoices({}, 0, 60), "");
    EXPECT_EQ(describeNumberRange("10", "90", 60), "a number from 10 to 90");
    EXPECT_EQ(describeNumberRange("10", "90", 8), "10 to 90");
    // "10 to 90" needs 8 characters. One column less gives an empty phrase instead of a cut one,
    // because a shortened number would read as a different bound.
    EXPECT_EQ(describeNumberRange("10", "90", 7), "");
}

// ---- the picture's own answer against the generic one
// --------------------------------------------

void expectSameAnswer(const TNextKeys& a, const TNextKeys& b) {
    EXPECT_EQ(keysOf(a.keys), keysOf(b.keys));
    EXPECT_EQ(keysOf(a.filling), keysOf(b.filling));
    for (int c = 0; c < 256; ++c) {
        // What stored holds for a key that is not accepted is no part of the answer, so the two
        // sides may differ there.
        if (a.keys.has(static_cast<uchar>(c))) {
            EXPECT_EQ(a.stored[c], b.stored[c]) << c;
        }
    }
    EXPECT_STREQ(a.fill, b.fill);
    EXPECT_EQ(a.sameFill, b.sameFill);
    EXPECT_EQ(a.full, b.full);
    EXPECT_EQ(a.refused, b.refused);
    EXPECT_EQ(a.complete, b.complete);
    EXPECT_EQ(a.maxLen, b.maxLen);
}

// The picture types one character of each kind and answers for the rest. Over the program's
// pictures, the fuzzer's seeds and long pictures, at texts typed into them and raw texts, in
// both modes, with and without a selection: the answer is the generic one, field by field.
TEST(NextKeys, PictureAnswersAsEveryKeyTyped) {
    std::vector<std::string> pictures = corpusPictures();
    for (const PictureRow& r : kPictureDialogRows) pictures.push_back(r.picture);
    for (const PictureRow& r : kMorePicturesDialogRows) pictures.push_back(r.picture);
    pictures.push_back("[+,-]*#[.[#][#]]");
    pictures.push_back("Mm;*;;x{aB,Ab}*[ ;,]");
    // A picture that is costly to match: sixty alternatives that want a z come first, then *#a,
    // which can run over a long row of digits before it misses its a, and finally @, which takes a
    // single character. The repetition then starts again at the next one.
    std::string rescan = "*{";
    for (int i = 0; i < 60; ++i) rescan += "z,";
    pictures.push_back(rescan + "*#a,@}");
    // A fixed seed with plain remainders instead of the library's distributions. The engine's
    // sequence is laid down by the standard while the distributions' results are not, so this
    // keeps the cases repeatable.
    std::mt19937 random(18);
    // Digits, letters of both cases, literals and characters of the picture notation, and two
    // bytes above 127, which would be negative where char is signed.
    const char alphabet[] = "0123456789aAbBmMxXzZ -/.,:;()|*#&!@\xe9\x80";
    // Counts the comparisons so that the check at the end can tell when the loops did too little.
    int compared = 0;
    for (const std::string& picture : pictures) {
        for (bool fill : {false, true}) {
            TPXPictureValidator v(picture.c_str(), fill);
            // A text typed into the line along the keys it takes, then random ones.
            TEditState typed("", 40, 0);
            // At most 24 keys for each picture and fill setting, since a repeating picture could
            // go on taking keys until the line is full.
            for (int step = 0; step < 24; ++step) {
                SCOPED_TRACE("'" + picture + "' typed '" + typed.text + "'");
                const TNextKeys own = v.nextKeys(typed);
                // The generic answer tries each key on the same state. The picture's own answer
                // must agree with it in every field that matters.
                expectSameAnswer(own, tryEveryKey(&v, typed));
                ++compared;
                // A complete or stuck text ends the session. Without this the remainder below
                // would divide by zero.
                if (own.keys.empty()) break;
                const std::string keys = keysOf(own.keys);
                // Moves typed on to the text with this key applied, including what auto-fill
                // added, so the next round compares a state that typing can really reach.
                typeCharacter(&v, typed, static_cast<uchar>(keys[random() % keys.size()]));
            }
            for (int sample = 0; sample < 12; ++sample) {
                std::string text;
                for (std::size_t n = random() % 12; n > 0; --n)
                    text += alphabet[random() % (sizeof alphabet - 1)];
                const int len = static_cast<int>(text.size());
                const int cursor = static_cast<int>(random() % (len + 1));
                // Drawn for each sample, although just every third one uses it, so the sequence of
                // random numbers does not depend on which samples have a selection.
                const int sel = static_cast<int>(random() % (len + 1));
                // maxLen runs from 8 to 15 and the text has up to 11 characters, so TEditState
                // sometimes shortens the text and pulls the cursor back. Samples 0, 3, 6 and 9
                // select from sel to the cursor, where the start may lie after the end. Odd
                // samples overwrite, so each combination of selection and mode occurs in the
                // twelve.
                const TEditState at(text, 8 + static_cast<int>(random() % 8), cursor,
                                    sample % 3 == 0 ? sel : 0, sample % 3 == 0 ? cursor : 0,
                                    sample % 2 == 1);
                SCOPED_TRACE("'" + picture + "' at '" + at.text + "' " + std::to_string(cursor));
                expectSameAnswer(v.nextKeys(at), tryEveryKey(&v, at));
                ++compared;
            }
        }
    }
    // Each picture adds at least 26 comparisons: for both fill settings, one or more typed states
    // and twelve random ones. A total below the limit means that pictures have gone missing.
    EXPECT_GT(compared, 2000);
}

// ---- where a text stops fitting ----------------------------------------------------------------

TEST(FittingLength, FirstCharacterThatNoLongerFits) {
    struct Case {
        TValidator* (*make)();
        const char* text;
        // The number of characters from the start that can stay, which is also the index of the
        // first one that does not fit.
        int fits;
    };
    // Ranges traced: with 10 to 90, "9" can stand but "99" is too large, so "999" fits for 1, and
    // "-5" fails at its sign because no negative number is allowed. With -50 to 0, "-5" can stand
    // and "-51" cannot, which gives 2. In "-2147483649" the first ten characters are within bounds
    // and the last digit passes the minimum. The bounds 5 and 1 are reversed, so no number lies
    // between them and nothing fits.
    const Case cases[] = {
        {[]() -> TValidator* { return new TPXPictureValidator("#####", False); }, "12a45", 2},
        {[]() -> TValidator* { return new TPXPictureValidator("###-##-####", False); }, "123", 3},
        {[]() -> TValidator* { return new TPXPictureValidator("###-##-####", False); },
         "123-45-67890", 11},
        {[]() -> TValidator* { return new TPXPictureValidator("###-##-####", False); }, "", 0},
        {[]() -> TValidator* { return new TFilterValidator("0123456789"); }, "12x4", 2},
        // A range: each beginning must still be able to become a number within the bounds.
        {[]() -> TValidator* { return new TRangeValidator(10, 90); }, "999", 1},
        {[]() -> TValidator* { return new TRangeValidator(10, 90); }, "5", 1},
        {[]() -> TValidator* { return new TRangeValidator(10, 90); }, "5+", 1},
        {[]() -> TValidator* { return new TRangeValidator(10, 90); }, "50+99", 5},
        {[]() -> TValidator* { return new TRangeValidator(10, 90); }, "-5", 0},
        {[]() -> TValidator* { return new TRangeValidator(10, 90); }, "+0050", 5},
        {[]() -> TValidator* { return new TRangeValidator(-50, 0); }, "-51", 2},
        {[]() -> TValidator* { return new TRangeValidator(-50, 0); }, "--", 1},
        {[]() -> TValidator* { return new TRangeValidator(INT32_MIN, INT32_MAX); }, "-2147483649",
         10},
        {[]() -> TValidator* { return new TRangeValidator(INT32_MIN, INT32_MAX); }, "2147483647",
         10},
        {[]() -> TValidator* { return new TRangeValidator(5, 1); }, "3", 0},
        {[]() -> TValidator* {
             // "Inte" begins two entries and "Intex" begins none, so 4 characters fit. In the rows
             // that follow, a small p fails at once because case counts, and "Pentium Pro" stops
             // at 7, where the entry ends.
             return new TStringLookupValidator(stringList({"Intel386", "Intel486", "Pentium"}));
         },
         "Intex86", 4},
        {[]() -> TValidator* { return new TStringLookupValidator(stringList({"Pentium"})); },
         "pentium", 0},
        {[]() -> TValidator* { return new TStringLookupValidator(stringList({"Pentium"})); },
         "Pentium Pro", 7},
        // Without an edit check of its own every character fits.
        {[]() -> TValidator* { return new TLookupValidator(); }, "anything", 8},
    };
    for (const Case& c : cases) {
        TValidator* v = c.make();
        // The class name from streamableName tells the rows apart, as the same text may be tried
        // on different validators.
        EXPECT_EQ(v->fittingLength(c.text), c.fits) << v->streamableName() << " '" << c.text << "'";
        TObject::destroy(v);
    }
}

}  // namespace
