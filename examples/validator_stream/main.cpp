// validator_stream: writes a picture, a range and a string-list validator to an object stream,
// reads them back, and asks the originals and the copies the same questions side by side. Its
// output is expected.txt.
//
// The stream records each object as the tag 2, '[', its registered class name, its fields and
// ']'. Reading builds the object from the name in the record, through the registration record
// that the validation library keeps linked into every program using it; readOwned<T> then checks
// that what was built is a T (else the stream fails and gives null) and hands it to the caller,
// who destroys it.
#include <valdemo/objects/collection.h>
#include <valdemo/objects/stream.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_validator.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace valdemo;

namespace {

TStringCollection* colours() {
    auto* list = new TStringCollection(4, 4);
    for (const char* name : {"Red", "Green", "Blue"}) {
        char* item = newStr(name);
        if (list->insert(item) < 0) delete[] item;  // refused: still ours
    }
    return list;
}

// What a validator does with text: the typing check (which may rewrite a copy of the text, e.g.
// by auto-fill) and the whole-text check. Printed as "ok" and the text the check left, or
// "refused" and "-", then "valid" or "invalid".
void describe(TValidator& validator, const char* text, char* out, std::size_t size) {
    char buffer[kEditBufferSize] = {};
    std::strncpy(buffer, text, sizeof buffer - 1);
    const bool typing = validator.isValidInput(buffer, False);
    std::snprintf(out, size, "%-7s %-8s %s", typing ? "ok" : "refused", typing ? buffer : "-",
                  validator.isValid(text) ? "valid" : "invalid");
}

// The original and the copy on each text, and whether they agree.
bool compare(TValidator& original, TValidator& copy, const char* const* texts, int count) {
    bool same = true;
    for (int i = 0; i < count; ++i) {
        char a[kEditBufferSize + 32];
        char b[kEditBufferSize + 32];
        describe(original, texts[i], a, sizeof a);
        describe(copy, texts[i], b, sizeof b);
        const bool agree = std::strcmp(a, b) == 0 && original.errorMessage() == copy.errorMessage();
        std::printf("  %-8s original: %-24s  copy: %-24s  %s\n", texts[i], a, b,
                    agree ? "same" : "DIFFERENT");
        same = same && agree;
    }
    return same;
}

}  // namespace

int main() {
    // The originals: a picture with auto-fill, a range that takes over the data transfer and a
    // list (which the validator owns).
    TPXPictureValidator plate("&&-####", True);
    TRangeValidator percent(-100, 100);
    percent.options |= voTransfer;
    TStringLookupValidator colour(colours());

    opstream out;
    out.writeObject(&plate);
    const std::size_t plateBytes = out.bytes().size();
    out.writeObject(&percent);
    out.writeObject(&colour);
    if (!out.good()) {
        std::fprintf(stderr, "validator_stream: writing failed\n");
        return 1;
    }
    std::printf("3 validators written in %zu bytes; the picture's record:\n ", out.bytes().size());
    // tag 2, '[', the name as a length byte and characters, options (16 bits, little-endian),
    // the picture as a length byte and characters, ']'.
    for (std::size_t i = 0; i < plateBytes; ++i) std::printf(" %02x", out.bytes()[i]);
    std::printf("\n");

    // Reading, in the order written: the stream only borrows the bytes.
    ipstream in(out.bytes().data(), out.bytes().size());
    auto* plateCopy = in.readOwned<TPXPictureValidator>();
    auto* percentCopy = in.readOwned<TRangeValidator>();
    auto* colourCopy = in.readOwned<TStringLookupValidator>();
    TValidator* const copies[] = {plateCopy, percentCopy, colourCopy};
    if (!in.good() || in.remaining() != 0) {
        // A failed stream gives null for what it could not read, and has destroyed any object
        // whose record failed half-way.
        std::fprintf(stderr, "validator_stream: reading failed\n");
        for (TValidator* copy : copies) TObject::destroy(copy);
        return 1;
    }
    for (TValidator* copy : copies) {
        std::printf("read %s, options %u, status %u\n", copy->streamableName(), copy->options,
                    copy->status);
    }

    bool same = true;
    std::printf("\npicture \"%s\"\n", plateCopy->pattern);
    // Auto-fill came through with the options: "ab" is filled to "AB-". A whole text must hold
    // the '-' itself (or a space, which the literal takes).
    const char* plates[] = {"a", "ab", "ab-1234", "ab 1234", "ab1234", "1"};
    same = compare(plate, *plateCopy, plates, 6) && same;

    // The set is read as it was written, not derived again from the bounds.
    std::printf("range %ld to %ld, typing takes \"%s\"\n", static_cast<long>(percentCopy->min),
                static_cast<long>(percentCopy->max), percentCopy->validChars);
    const char* numbers[] = {"-100", "+42", "101", "4x"};
    same = compare(percent, *percentCopy, numbers, 4) && same;
    // voTransfer came through the stream too: the copy reads the number into a record.
    std::int32_t record = 0;
    char text[12] = "-7";
    const ushort size = percentCopy->transfer(text, &record, vtGetData);
    std::printf("  transfer of \"%s\": %ld (%u bytes)\n", text, static_cast<long>(record), size);

    // The list came back as an object of its own inside the validator's record.
    std::printf("list of %d strings\n", colourCopy->stringList->getCount());
    const char* names[] = {"Blue", "blue", "Red"};
    same = compare(colour, *colourCopy, names, 3) && same;

    for (TValidator* copy : copies) TObject::destroy(copy);
    std::printf("\nthe copies behave %s\n", same ? "as the originals do" : "differently");
    return same ? 0 : 1;
}
