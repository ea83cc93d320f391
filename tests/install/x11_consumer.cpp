// A consumer that only validates, as a program of its own would be written: X11's headers come
// first (their True, False, Bool and Boolean), and it defines names of its own that the engine
// also uses (cstrlen, message, a Boolean of X11's). It prints a range validator's error text
// without an application and a picture's verdict after auto-fill.
#include <X11/Intrinsic.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

int cstrlen(const char* s) {
    return static_cast<int>(std::strlen(s));
}

void* message(void* receiver, unsigned short, unsigned short, void*) {
    return receiver;
}

#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/picture_validator.h>

int main() {
    const Boolean x11 = True;  // X11's Boolean and its True macro
    valdemo::TRangeValidator month(1, 12);
    if (!month.validate("13")) std::printf("%s\n", month.errorMessage().c_str());

    valdemo::TPXPictureValidator zip("#####[-####]", true);
    char text[valdemo::kEditBufferSize] = "12345-6789";
    const valdemo::PictureResult r = zip.picture(text, true);
    std::printf("%s %s\n", text, r == valdemo::Complete ? "Complete" : "not Complete");
    std::printf("%d %d %p\n", x11, cstrlen("abc"), message(nullptr, 0, 0, nullptr));
    return 0;
}
