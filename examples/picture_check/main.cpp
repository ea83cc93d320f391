// picture_check [--fill] PICTURE TEXT...: matches each TEXT against PICTURE and prints the result
// and the text as the picture rewrote it, tab-separated. Without arguments it runs a few of its
// own, whose output is expected.txt. It also checks that stream classes it never names are
// registered, which holds only when the libraries keep their stream registrations linked.
#include <valdemo/objects/stream.h>
#include <valdemo/validation/picture_validator.h>

#include <cstdio>
#include <cstring>

using namespace valdemo;

namespace {

// Prints one line per text; true when every text is Complete.
bool check(const char* picture, bool fill, const char* const* texts, int count) {
    TPXPictureValidator validator(picture, fill);
    bool allComplete = true;
    for (int i = 0; i < count; ++i) {
        char text[kEditBufferSize] = {};  // the matcher's buffer: 255 characters and a NUL
        std::strncpy(text, texts[i], sizeof text - 1);
        const PictureResult r = validator.picture(text, fill);
        std::printf("%s\t%s\t%s\n", picture, pictureResultName(r), text);
        allComplete = allComplete && r == Complete;
    }
    return allComplete;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* name : {"TFilterValidator", "TStringLookupValidator", "TNumericValidator"}) {
        if (TStreamableClass::lookup(name) == nullptr) {
            std::fprintf(stderr, "picture_check: %s is not registered\n", name);
            return 2;
        }
    }
    int first = 1;
    const bool fill = argc > 1 && std::strcmp(argv[1], "--fill") == 0;
    if (fill) ++first;
    if (argc - first >= 2)
        return check(argv[first], fill, argv + first + 1, argc - first - 1) ? 0 : 1;

    const char* zips[] = {"12345", "12345-67", "1234a"};
    const char* phones[] = {"(555)123-4567", "555"};
    const char* names[] = {"john smith"};
    check("#####[-####]", false, zips, 3);
    check("[(###)]###-####", true, phones, 2);
    check("!*[ * !,@]", false, names, 1);
    return 0;
}
