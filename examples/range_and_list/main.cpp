// range_and_list: a range of integers and a list of strings, each asked about a few texts, first
// with no error reporter installed (the program reads the message from the validator), then with
// a reporter of its own that receives what validate() reports. Its output is expected.txt.
//
// Two questions a validator answers:
//   isValidInput(buffer, suppressFill)  may this partial text stay in the line while it is typed?
//                                       (the buffer is a writable kEditBufferSize-byte copy)
//   isValid(text)                       is the finished text acceptable?
// validate(text) is isValid(text) followed, when it fails, by error(): error() hands
// errorMessage() to the installed TErrorReporter, and does nothing when none is installed.
#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/error_reporter.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using namespace valdemo;

namespace {

// One line per text: what typing it would do, what the whole-text check says and, when that
// fails, the message the validator has for it.
void ask(TValidator& validator, const char* text) {
    char buffer[kEditBufferSize] = {};
    std::strncpy(buffer, text, sizeof buffer - 1);
    const bool typing = validator.isValidInput(buffer, True);
    char quoted[kEditBufferSize + 2];
    std::snprintf(quoted, sizeof quoted, "\"%s\"", text);
    std::printf("  %-9s typing %-8s ", quoted, typing ? "ok" : "refused");
    if (validator.isValid(text)) {
        std::printf("valid\n");
    } else {
        std::printf("invalid: %s\n", validator.errorMessage().c_str());
    }
}

// A list the lookup validator will own: heap strings, as TStringCollection wants them.
TStringCollection* colours() {
    auto* list = new TStringCollection(4, 4);
    for (const char* name : {"Red", "Green", "Blue"}) {
        char* item = newStr(name);
        // insert refuses a duplicate (or a null item); the item then stays the caller's.
        if (list->insert(item) < 0) delete[] item;
    }
    return list;
}

// A reporter of the program's own: it prints what it is handed. A program with a user interface
// would show a message box here; the framework's TProgram installs one such reporter.
class PrintingReporter final : public TErrorReporter {
  public:
    void report(const char* text, ErrorButton button) override {
        ++reports;
        std::printf("  reported: \"%s\" [%s]\n", text, button == ErrorButton::ok ? "OK" : "Cancel");
    }
    int reports = 0;
};

}  // namespace

int main() {
    // A range: typing is filtered by characters (the set has '-' only when the lower bound is
    // negative), the whole text must hold a number within the bounds, both included.
    TRangeValidator month(1, 12);
    std::printf("range 1 to 12, typing takes \"%s\"\n", month.validChars);
    for (const char* text : {"7", "+12", "13", "0", "-3", "1x", ""}) ask(month, text);

    TRangeValidator offset(-50, 50);
    std::printf("range -50 to 50, typing takes \"%s\"\n", offset.validChars);
    for (const char* text : {"-50", "50", "-51"}) ask(offset, text);

    // With voTransfer the range exchanges the number itself with a data record: vtDataSize
    // (and every mode) answers its size, vtGetData reads the text into the record and
    // vtSetData writes the record's number into the text (12 bytes are enough for any).
    month.options |= voTransfer;
    std::int32_t record = 0;
    char text[12] = "9";
    const ushort size = month.transfer(text, &record, vtGetData);
    std::printf("transfer: \"%s\" gives %ld (%u bytes)", text, static_cast<long>(record), size);
    record = 11;
    month.transfer(text, &record, vtSetData);
    std::printf(", %ld gives \"%s\"\n", static_cast<long>(record), text);

    // A list of strings: typing is never restricted, the whole text must equal an item byte for
    // byte (case included). The validator owns the list and destroys it.
    TStringLookupValidator colour(colours());
    std::printf("list of %d colours\n", colour.stringList->getCount());
    for (const char* text : {"Green", "green", "Purple", ""}) ask(colour, text);

    // No reporter is installed: validate() only answers, and the program says what is wrong.
    std::printf("\nno reporter installed (errorReporter() is %s)\n",
                errorReporter() == nullptr ? "null" : "set");
    if (!month.validate("13")) {
        std::printf("  validate(\"13\") failed; the program prints: %s\n",
                    month.errorMessage().c_str());
    }

    // A reporter installed for the whole process: every failed validate() reaches it, with the
    // validator's message and an OK button. setErrorReporter answers the reporter it replaces,
    // which is put back afterwards.
    PrintingReporter reporter;
    TErrorReporter* previous = setErrorReporter(&reporter);
    std::printf("\nreporter installed\n");
    for (const char* text : {"13", "7"}) {
        const bool ok = month.validate(text);
        std::printf("  month.validate(\"%s\") is %s\n", text, ok ? "true" : "false");
    }
    for (const char* text : {"Purple", "Blue"}) {
        const bool ok = colour.validate(text);
        std::printf("  colour.validate(\"%s\") is %s\n", text, ok ? "true" : "false");
    }
    setErrorReporter(previous);
    std::printf("  %d reports; the reporter is taken out again\n", reporter.reports);
    return 0;
}
