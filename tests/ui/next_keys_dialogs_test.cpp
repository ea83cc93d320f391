// Every input line of the six dialogs, with a key it refuses at the start of its text, in the
// middle and at the end: the key leaves the line as it was, and the line's next keys are named by
// the phrase its hint will show ("Expected: <phrase>" in an 80-column status line, at most 70
// characters). The lookup lines refuse nothing but the key past their end; their phrase is
// checked where they would show one.
#include <string>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/formatted_numeric_keys.h>
#include <valdemo/validation/next_keys.h>
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// Plays each table row as a script in a running application and compares both the line's behaviour
// and its phrase with the row. The row's command opens a dialog, Tabs reach the line, and the text
// is typed and the cursor moved back before the key under test is pressed. The same text and
// cursor are then set up a second time, and phraseOf() is asked what the line would take there.
// Nothing is checked while the script is being built: the checks are queued with then() and run
// inside run(). The width is what 80 columns leave after the 10 characters of "Expected: ".
constexpr int kWidth = 70;
// Exactly 30 characters, the alphabet plus four, which fills a line of the Picture dialog so that
// one more key meets the length limit.
constexpr const char* kThirty = "abcdefghijklmnopqrstuvwxyzabcd";

// One row is one test. The place of the key is given by typed and left together: "-320" with left
// 2 puts the cursor between the 3 and the 2, so the refused '.' would have made "-3.20".
struct Refusal {
    // The command that opens the dialog, sent to the application as a menu choice would be.
    ushort dialog;
    int line;           // in insertion (and Tab) order
    const char* typed;  // after Ctrl+Y has emptied the line
    int left;           // then the cursor moves this many characters back
    char key;           // the key that is refused there
    // Compared in full, so a change of wording, order or punctuation in the phrases has to be made
    // here too.
    const char* phrase;
    // The default lets the rows for refused keys leave this out; only rows whose key goes in end
    // with false.
    bool refused = true;  // false: the key goes in (the lookup lines take any key)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// It makes a failing row readable in the output, where the struct would otherwise be printed as
// raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << "dialog " << r.dialog << " line " << r.line << " '" << r.typed << "' <" << r.left
        << " key '" << r.key << "'";
}

// The phrase for the line as it stands: the validator's, or the formatted line's own table.
std::string phraseOf(TInputLine* l) {
    // Tried first, because a formatted line answers from its own key table and not through the
    // validator; for other lines the cast gives null and the code falls through.
    if (auto* f = dynamic_cast<TFormattedNumeric*>(l))
        return describeFormattedNumericKeys(formattedNumericKeys(*f), kWidth);
    // The edit state matters as well as the validator, since the phrase depends on the cursor.
    // With "Intel386" and the cursor three back, only "Intel" counts, and three entries begin with
    // it.
    return expectedAt(l->validator, l->editState(), kWidth).phrase;
}

// Most lines have a row for the start, the middle and the end of a text. End rows often fill the
// line exactly: "-1234567.8" is 10 characters and "Intel386Intel386Inte" is 20, so the length is
// what refuses the next key, and the phrase says so instead of naming characters. A finished
// picture gives a different phrase: "12.34" is complete although the line has room left. Middle
// rows show what fits before the text that follows: in "103" with the cursor one back, only 0 to 5
// can go in front of the 3. When adding a row, count the characters if the length is meant to
// refuse the key.
const Refusal kRefusals[] = {
    // ---- Filter: each line's set, whatever the place; a full line takes nothing.
    {cmFilterDialog, 1, "", 0, 'a', "digits 0-9"},
    {cmFilterDialog, 1, "123", 2, '.', "digits 0-9"},
    {cmFilterDialog, 1, "1234567890", 0, '1', "the line is full (10 characters)"},
    {cmFilterDialog, 2, "", 0, 'a', "capital letters A-Z"},
    {cmFilterDialog, 2, "ABC", 1, '1', "capital letters A-Z"},
    {cmFilterDialog, 2, "ABCDEFGHIJ", 0, 'K', "the line is full (10 characters)"},
    {cmFilterDialog, 3, "", 0, 'A', "small letters a-z"},
    {cmFilterDialog, 3, "abc", 1, ' ', "small letters a-z"},
    {cmFilterDialog, 3, "abcdefghij", 0, 'k', "the line is full (10 characters)"},
    {cmFilterDialog, 4, "", 0, 'x', "a digit or one of + - ."},
    {cmFilterDialog, 4, "1.5", 1, ',', "a digit or one of + - ."},
    {cmFilterDialog, 4, "-1234567.8", 0, '9', "the line is full (10 characters)"},

    // ---- Range: the bounds; only the signs and digits get in, and the line's length.
    {cmRangeDialog, 1, "", 0, 'x', "a number from -32768 to 32767"},
    {cmRangeDialog, 1, "-320", 2, '.', "a number from -32768 to 32767"},
    {cmRangeDialog, 1, "-320000000", 0, '0', "the line is full (10 characters)"},
    {cmRangeDialog, 2, "", 0, '-', "a number from 10 to 90"},
    {cmRangeDialog, 2, "50", 1, '-', "a number from 10 to 90"},
    {cmRangeDialog, 2, "5000000000", 0, '0', "the line is full (10 characters)"},
    {cmRangeDialog, 3, "", 0, 'x', "a number from -50 to 0"},
    {cmRangeDialog, 3, "-5", 1, ' ', "a number from -50 to 0"},
    {cmRangeDialog, 3, "-500000000", 0, '0', "the line is full (10 characters)"},
    {cmRangeDialog, 4, "", 0, '-', "a number from 0 to 1000000"},
    {cmRangeDialog, 4, "1000", 2, ',', "a number from 0 to 1000000"},
    {cmRangeDialog, 4, "1000000000", 0, '0', "the line is full (10 characters)"},
    {cmRangeDialog, 5, "", 0, 'x', "a number from -2147483648 to 2147483647"},
    {cmRangeDialog, 5, "-21", 1, 'e', "a number from -2147483648 to 2147483647"},
    {cmRangeDialog, 5, "-2147483648", 0, '0', "the line is full (11 characters)"},

    // ---- String lookup: the entries that complete the text before the cursor.
    {cmLookupDialog, 1, "", 0, 'x', "one of 7: 80186, 8086, 8088, Intel286, ...", false},
    {cmLookupDialog, 1, "Intel386", 3, 'x', "one of: Intel286, Intel386, Intel486", false},
    {cmLookupDialog, 1, "Intel386Intel386Inte", 0, 'l', "the line is full (20 characters)"},
    {cmLookupDialog, 2, "", 0, 'x', "one of: Quendal C++, Vexel C, Vexel C++", false},
    {cmLookupDialog, 2, "Vexel C", 0, 'x', "Vexel C++", false},
    {cmLookupDialog, 2, "Vexel C++Vexel C++Ve", 0, 'x', "the line is full (20 characters)"},

    // ---- Picture: the class of the next character; the lines that take any character refuse
    // only past the end of the line.
    {cmPictureDialog, 1, "", 0, 'x', "any character", false},
    {cmPictureDialog, 1, "abc", 1, 'x', "any character", false},
    {cmPictureDialog, 1, kThirty, 0, 'x', "the line is full (30 characters)"},
    {cmPictureDialog, 2, "", 0, '1', "a letter"},
    {cmPictureDialog, 2, "abc", 1, '1', "a letter"},
    {cmPictureDialog, 2, kThirty, 0, 'x', "the line is full (30 characters)"},
    {cmPictureDialog, 3, "", 0, '1', "a letter"},
    {cmPictureDialog, 3, "abc", 1, ' ', "a letter"},
    {cmPictureDialog, 3, kThirty, 0, 'x', "the line is full (30 characters)"},
    {cmPictureDialog, 4, "", 0, '1', "a letter"},
    {cmPictureDialog, 4, "abc", 1, '1', "a letter"},
    {cmPictureDialog, 4, kThirty, 0, 'x', "the line is full (30 characters)"},
    {cmPictureDialog, 5, "", 0, 'x', "any character", false},
    {cmPictureDialog, 5, "abc", 1, 'x', "any character", false},
    {cmPictureDialog, 5, kThirty, 0, 'x', "the line is full (30 characters)"},
    {cmPictureDialog, 6, "", 0, 'x', "any character", false},
    {cmPictureDialog, 6, "ab c", 1, 'x', "any character", false},
    {cmPictureDialog, 6, kThirty, 0, 'x', "the line is full (30 characters)"},
    {cmPictureDialog, 7, "", 0, 'x', "any character", false},
    {cmPictureDialog, 7, "ab-c", 1, 'x', "any character", false},
    {cmPictureDialog, 7, kThirty, 0, 'x', "the line is full (30 characters)"},
    // A space stands for the "+" of the sign group.
    {cmPictureDialog, 8, "", 0, 'x', "a digit or one of + - ."},
    {cmPictureDialog, 8, "-12", 1, 'x', "a digit or ."},
    {cmPictureDialog, 8, "-12.34", 0, '5', "nothing more: the text is complete"},
    {cmPictureDialog, 9, "", 0, 'x', "a digit or one of + - ."},
    {cmPictureDialog, 9, "12.3", 2, 'x', "digits 0-9"},
    {cmPictureDialog, 9, "12.34", 0, '5', "nothing more: the text is complete"},
    {cmPictureDialog, 10, "", 0, 'x', "a digit or one of , -"},
    {cmPictureDialog, 10, "1-3,5", 2, 'x', "a digit or one of , -"},
    {cmPictureDialog, 10, "1-3,5-7", 0, 'x', "a digit or ,"},
    {cmPictureDialog, 11, "", 0, '.',
     "a digit, a letter or one of ! # $ % & ( ) * - ; ? @ \\ ^ _ { } ~"},
    {cmPictureDialog, 11, "c:\\dos", 2, ':',
     "a digit, a letter or one of ! # $ % & ( ) * - . ; ? @ \\ ^ _ { } ~"},
    {cmPictureDialog, 11, "c:\\dos\\x.bat", 0, ':',
     "a digit, a letter or one of ! # $ % & ( ) * - . ; ? @ \\ ^ _ { } ~"},

    // ---- More pictures. Inserting into a fixed form moves its literals: in the middle of
    // most, nothing fits.
    {cmMorePicturesDialog, 1, "", 0, 'x', "digits 0-9"},
    {cmMorePicturesDialog, 1, "123", 1, 'x', "digits 0-9"},
    {cmMorePicturesDialog, 1, "12345-6789", 0, '0', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 2, "", 0, '-', "a digit or a letter"},
    {cmMorePicturesDialog, 2, "123", 1, 'x', "digits 0-9"},
    {cmMorePicturesDialog, 2, "k1a2b3", 0, '4', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 3, "", 0, '-', "digits 0-9"},
    {cmMorePicturesDialog, 3, "12", 1, 'x', "digits 0-9"},
    {cmMorePicturesDialog, 3, "123456789", 0, '0', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 4, "", 0, '-', "digits 0-9"},
    {cmMorePicturesDialog, 4, "1234", 2, 'x', "nothing fits here"},
    {cmMorePicturesDialog, 4, "123", 0, '4', "-"},
    {cmMorePicturesDialog, 5, "", 0, 'x', "a digit or ("},
    {cmMorePicturesDialog, 5, "(55", 1, 'x', "digits 0-9"},
    {cmMorePicturesDialog, 5, "5551234", 0, '5', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 6, "", 0, 'x', "a digit or ("},
    {cmMorePicturesDialog, 6, "5551234x1", 2, 'x', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 6, "5551234", 0, '5', "the letter x"},
    {cmMorePicturesDialog, 7, "", 0, 'x', "a digit or ("},
    {cmMorePicturesDialog, 7, "(55", 1, 'x', "digits 0-9"},
    {cmMorePicturesDialog, 7, "15551234", 0, '5', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 8, "", 0, '3', "digits 0-2"},
    {cmMorePicturesDialog, 8, "1", 1, 'x', "digits 0-2"},
    {cmMorePicturesDialog, 8, "1234:56", 0, '0', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 9, "", 0, '0', "digits 1-9"},
    {cmMorePicturesDialog, 9, "103", 1, 'x', "digits 0-5"},
    {cmMorePicturesDialog, 9, "1030p", 0, 'x', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 10, "", 0, '/', "digits 0-9"},
    {cmMorePicturesDialog, 10, "123", 2, 'x', "nothing fits here"},
    {cmMorePicturesDialog, 10, "123199", 0, '0', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 11, "", 0, '/', "digits 0-9"},
    {cmMorePicturesDialog, 11, "12", 4, 'x', "nothing fits here"},
    {cmMorePicturesDialog, 11, "1299", 0, '0', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 12, "", 0, 'x', "one of A D F J M N O S"},
    {cmMorePicturesDialog, 12, "ma", 0, 'x', "one of r y"},
    {cmMorePicturesDialog, 12, "mar", 0, 'x', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 13, "", 0, '4', "digits 1-3"},
    {cmMorePicturesDialog, 13, "2", 4, 'x', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 13, "2", 0, 'x', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 14, "", 0, 'x', "the letter M"},
    {cmMorePicturesDialog, 14, "mr", 0, 'x', "one of . s"},
    {cmMorePicturesDialog, 14, "mrs", 0, 'x', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 15, "", 0, 'x', "one of D F M P R"},
    {cmMorePicturesDialog, 15, "mr", 0, 'x', "one of . s"},
    {cmMorePicturesDialog, 15, "p", 0, 'x', "nothing more: the text is complete"},
    {cmMorePicturesDialog, 16, "", 0, 'x', "|"},
    {cmMorePicturesDialog, 16, "|a", 1, 'x', "|"},
    {cmMorePicturesDialog, 16, "|a|b|c|d|e|f|g|h|i|j", 0, 'x', "the line is full (20 characters)"},
    {cmMorePicturesDialog, 17, "", 0, '|', "any character", false},
    {cmMorePicturesDialog, 17, "a", 1, 'x', "|"},
    {cmMorePicturesDialog, 17, "a|b|c|d|e|f|g|h|i|j|", 0, 'x', "the line is full (20 characters)"},

    // ---- Derived: the numeric pictures name their bounds; the formatted lines (even lines
    // up to 12) the keys of their own table, whatever the cursor. An emptied formatted line is
    // the 0 it shows once the next key arrives, so its start is typed as 0.
    {cmDerivedDialog, 1, "", 0, 'x', "a number from -50 to 50"},
    {cmDerivedDialog, 1, "-5", 1, '-', "a number from -50 to 50"},
    {cmDerivedDialog, 1, "-500000000", 0, '0', "the line is full (10 characters)"},
    {cmDerivedDialog, 2, "0", 0, 'x', "a digit 1-9 or one of + -"},
    {cmDerivedDialog, 2, "12", 0, 'x', "a digit or one of + -"},
    {cmDerivedDialog, 2, "12345678", 0, '9', "the line is full (10 characters)"},
    {cmDerivedDialog, 3, "", 0, '-', "a number from 0 to 50"},
    {cmDerivedDialog, 3, "50", 1, '-', "a number from 0 to 50"},
    {cmDerivedDialog, 3, "5000000000", 0, '0', "the line is full (10 characters)"},
    {cmDerivedDialog, 4, "0", 0, 'x', "a digit 1-9 or one of + -"},
    {cmDerivedDialog, 4, "-5", 0, '.', "a digit or one of + -"},
    {cmDerivedDialog, 4, "-12345678", 0, '9', "the line is full (10 characters)"},
    {cmDerivedDialog, 5, "", 0, 'x', "a number from -50 to 50"},
    {cmDerivedDialog, 5, "+5", 1, '+', "a number from -50 to 50"},
    {cmDerivedDialog, 5, "1234567890", 0, '1', "the line is full (10 characters)"},
    {cmDerivedDialog, 6, "0", 0, '.', "a digit 1-9 or one of + -"},
    {cmDerivedDialog, 6, "1", 0, ' ', "a digit or one of + -"},
    {cmDerivedDialog, 6, "12345678", 0, '0', "the line is full (10 characters)"},
    {cmDerivedDialog, 7, "", 0, '+', "a number from 0 to 50"},
    {cmDerivedDialog, 7, "12", 1, 'x', "a number from 0 to 50"},
    {cmDerivedDialog, 7, "1234567890", 0, '1', "the line is full (10 characters)"},
    {cmDerivedDialog, 8, "0", 0, 'x', "a digit 1-9 or one of + -"},
    {cmDerivedDialog, 8, "123", 0, 'x', "a digit or one of + -"},
    {cmDerivedDialog, 8, "12345678", 0, '1', "the line is full (10 characters)"},
    {cmDerivedDialog, 9, "", 0, 'x', "a number from -500000 to 500000"},
    {cmDerivedDialog, 9, "-1234", 2, '.', "a number from -500000 to 500000"},
    {cmDerivedDialog, 9, "-123456789", 0, '0', "the line is full (10 characters)"},
    {cmDerivedDialog, 10, "0", 0, 'x', "a digit 1-9 or one of + -"},
    {cmDerivedDialog, 10, "-500", 0, 'x', "a digit or one of + -"},
    {cmDerivedDialog, 10, "12345678", 0, '9', "the line is full (10 characters)"},
    {cmDerivedDialog, 11, "", 0, 'x', "a number from -19999.99 to 19999.99"},
    {cmDerivedDialog, 11, "-12.3", 2, '.', "a number from -19999.99 to 19999.99"},
    {cmDerivedDialog, 11, "-12.34", 0, '5', "nothing more: the text is complete"},
    {cmDerivedDialog, 12, "0", 0, 'x', "a digit 1-9 or one of + - ."},
    {cmDerivedDialog, 12, "1.2", 0, '.', "a digit or one of + -"},
    {cmDerivedDialog, 12, "1.23", 0, '4', "one of + -"},
    {cmDerivedDialog, 13, "", 0, '-', "digits 0-9"},
    {cmDerivedDialog, 13, "1234", 3, 'x', "nothing fits here"},
    {cmDerivedDialog, 13, "1234567", 0, '8', "nothing more: the text is complete"},
    {cmDerivedDialog, 14, "", 0, 'x', "one of 9: Boise, Dallas, Houston, Las Vegas, ..."},
    {cmDerivedDialog, 14, "s", 0, 'x', "one of: Seattle, Spokane"},
    {cmDerivedDialog, 14, "boise", 0, 'x', "nothing more: the text is complete"},
    {cmDerivedDialog, 15, "", 0, 'x', "digits 0-9"},
    {cmDerivedDialog, 15, "1234", 3, 'x', "nothing fits here"},
    {cmDerivedDialog, 15, "1234567", 0, '8', "nothing more: the text is complete"},
};

// Adds nothing to the parameter; session and log are locals of the test, so rows share no state.
class DialogLineRefusal : public testing::TestWithParam<Refusal> {};

// Works in two passes over the same line. The first presses the key and compares text and cursor
// with what they were before it; the second rebuilds the text, because a key that went in has
// changed it, and asks for the phrase at the original cursor.
TEST_P(DialogLineRefusal, NamesWhatTheLineTakes) {
    const Refusal& r = GetParam();
    MessageLog log;
    ui::Session s;
    // An ASSERT inside a lambda ends only that lambda, not the script, so the later steps still
    // run and the pointer is checked again where it is used.
    s.command(r.dialog).then([&](const TMemoryScreen&) { ASSERT_NE(line(r.line), nullptr); });
    for (int n = 1; n < r.line; ++n) s.key(kbTab);
    // Ctrl+Y is needed because a line can open with a text in it; with an empty typed it leaves
    // the line empty.
    s.key(kbCtrlY).type(r.typed);
    for (int i = 0; i < r.left; ++i) s.key(kbLeft);
    // Filled by one queued step and read by a later one. They are captured by reference, so they
    // must be declared here, outside the lambdas, and live until run() returns.
    std::string before;
    int cursor = 0;
    s.then([&](const TMemoryScreen&) {
        ASSERT_EQ(focusedLine(), r.line);
        // Read back from the line and not taken from r.typed, so the comparison is with what the
        // line made of the keys. The cursor is likewise read and not worked out from left.
        before = text(r.line);
        cursor = line(r.line)->curPos;
    });
    // Builds a one-character string, as type() is used with texts and the row holds a single char.
    s.type(std::string(1, r.key)).then([&](const TMemoryScreen&) {
        // Fetched again in each step and not kept from an earlier one, since the dialog exists
        // only while the script runs.
        TInputLine* l = line(r.line);
        ASSERT_NE(l, nullptr);
        // A refused key must change neither text nor cursor; a key that dropped a selection or
        // stepped the cursor would fail here even with the text intact.
        if (r.refused) {
            EXPECT_EQ(text(r.line), before) << "the key is refused";
            EXPECT_EQ(l->curPos, cursor);
        } else {
            // Only a change of text is asked for, not which one, so these rows do not pin down
            // where or how the character lands.
            EXPECT_NE(text(r.line), before) << "the key goes in";
        }
    });
    // The phrase is the one for the line where the key was refused: typed again from there.
    s.key(kbCtrlY).type(r.typed);
    for (int i = 0; i < r.left; ++i) s.key(kbLeft);
    s.then([&](const TMemoryScreen&) {
        const std::string phrase = phraseOf(line(r.line));
        EXPECT_EQ(phrase, r.phrase);
        // Checked apart from the wording, so that a long phrase put into the table by mistake
        // still fails. The longest one there, for the last row of the Picture dialog, has 65
        // characters. size() counts bytes, which equals characters as the phrases are plain ASCII.
        EXPECT_LE(static_cast<int>(phrase.size()), kWidth);
    });
    // Esc is used and not OK, because many rows leave an unfinished text that OK could refuse with
    // a message.
    s.key(kbEsc);
    // The whole script above is played here; until this call no dialog has been opened and no key
    // pressed.
    s.run<TMyApp>();
    // Refusing a key is silent: no box may come from the Tabs through earlier lines, from the key
    // itself or from Esc.
    EXPECT_TRUE(log.boxes.empty());
}

// Without a name generator the tests are numbered by row, so a row inserted in the middle
// renumbers those after it; the printed row, not the number, identifies a failure.
INSTANTIATE_TEST_SUITE_P(Lines, DialogLineRefusal, testing::ValuesIn(kRefusals));

}  // namespace
