// next_keys: keys typed one by one into three input lines (a picture with auto-fill, a range of
// integers and a list of strings), as the framework's input line applies them, and after each
// key what the line takes next, in the words a status line of 40 columns would show. Then where
// a few finished texts stop fitting. Its output is expected.txt.
//
//   typeCharacter(validator, line, ch)   applies a typed character to the line's state, as an
//                                        input line does; a refused key leaves the text as it was
//   expectedAt(validator, line, width)   the keys the line would take there, and their phrase
//   describeFill(keys, width)            what auto-fill would add after such a key
//   fittingLength(text)                  where the first character that no longer fits stands
#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/picture_validator.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace valdemo;

namespace {

// "Expected: " and 30 characters fill a status line of 40 columns.
constexpr int kPhraseWidth = 30;

// Types keys at the end of an empty line of maxLen characters, printing each step.
void typeInto(TValidator& validator, int maxLen, const char* keys) {
    TEditState line("", maxLen, 0);
    const TExpected first = expectedAt(&validator, line, kPhraseWidth);
    std::printf("  %-17s next: %s\n", "\"\"", first.phrase.c_str());
    for (const char* k = keys; *k != '\0'; ++k) {
        // The line keeps its own copy: a refused key puts it back.
        TEditState typed = line;
        const TypedResult r = typeCharacter(&validator, typed, static_cast<uchar>(*k));
        if (r == TypedResult::refused) {
            const TExpected e = expectedAt(&validator, line, kPhraseWidth);
            std::printf("  '%c' %-13s expected: %s\n", *k, "refused", e.phrase.c_str());
            continue;
        }
        // On a full line the key goes nowhere, though the checks ran and the text stands.
        const char* how = r == TypedResult::dropped ? "dropped" : "";
        line = typed;
        const TExpected e = expectedAt(&validator, line, kPhraseWidth);
        const std::string fill = describeFill(e.keys, kPhraseWidth);
        char shown[kEditBufferSize + 4];
        std::snprintf(shown, sizeof shown, "\"%s\"", line.text);
        std::printf("  '%c' %-13s next: %s%s%s\n", *k, *how != '\0' ? how : shown, e.phrase.c_str(),
                    fill.empty() ? "" : ", ", fill.c_str());
    }
}

// Where the first character of text that no longer fits stands, and what fits there.
void explain(TValidator& validator, const char* text) {
    const int fits = validator.fittingLength(text);
    const TEditState at(std::string_view(text, static_cast<std::size_t>(fits)), kEditBufferSize - 1,
                        fits);
    std::printf("  \"%s\": column %d, expected %s\n", text, fits + 1,
                expectedAt(&validator, at, 60).phrase.c_str());
}

// A list the lookup validator will own: heap strings, as TStringCollection wants them.
TStringCollection* processors() {
    auto* list = new TStringCollection(8, 8);
    for (const char* name : {"8086", "80186", "Intel286", "Intel386", "Intel486", "Pentium"}) {
        char* item = newStr(name);
        if (list->insert(item) < 0) delete[] item;
    }
    return list;
}

}  // namespace

int main() {
    // A picture with auto-fill: the dashes are typed for the user once the digits before them are
    // there. A letter or a second dash is refused.
    TPXPictureValidator ssn("###-##-####", True);
    std::printf("picture ###-##-#### with auto-fill, 11 characters\n");
    typeInto(ssn, 11, "12a34-56789");

    // A range: typing is filtered by characters; the phrase gives the bounds.
    TRangeValidator percent(0, 100);
    std::printf("range 0 to 100, 3 characters\n");
    typeInto(percent, 3, "1-005");

    // A list of strings takes every key; the phrase names the entries that complete the text.
    TStringLookupValidator cpu(processors());
    std::printf("list of %d processors, 10 characters\n", cpu.stringList->getCount());
    typeInto(cpu, 10, "Inte");

    std::printf("where finished texts stop fitting\n");
    explain(ssn, "12a45");
    explain(ssn, "123");
    explain(percent, "150");
    explain(cpu, "Intex");
    return 0;
}
