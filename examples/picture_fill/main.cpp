// picture_fill [PICTURE KEYS]: types KEYS into a line guarded by PICTURE with auto-fill, one key
// at a time, and prints after each key whether it was taken, how the picture judges the text
// then (picture()'s result) and what the line holds; at the end, the whole-text check. Without
// arguments it types into a few pictures of its own, whose output is expected.txt.
//
// What an input line does with a key, and what this program copies:
//   1. it puts the key into a copy of its text (at the cursor; here always at the end), in a
//      buffer of kEditBufferSize bytes
//      (the validator may lengthen the text in place, so the buffer must have room for 255
//      characters and the terminator);
//   2. it asks isValidInput(buffer, suppressFill = False): with voFill set (the second
//      constructor argument), the validator may append the literal characters the picture
//      expects next, up to the next character that stands for a choice (# ? & ! @ * { } [ ] ,);
//   3. a refused key leaves the text as it was; an accepted one makes the buffer the new text,
//      case changes and filled literals included.
// The line's whole-text check (when its dialog is confirmed) is isValid, which is true only
// for a Complete match; picture() tells the finer result.
#include <valdemo/validation/picture_syntax_error.h>
#include <valdemo/validation/picture_validator.h>

#include <cstdio>
#include <cstring>

using namespace valdemo;

namespace {

// How the picture judges text now (Complete, Partial, Empty, ...). picture() may rewrite its
// input, so it gets a copy; autoFill False adds nothing to it.
const char* resultOf(TPXPictureValidator& validator, const char* text) {
    char copy[kEditBufferSize] = {};
    std::strncpy(copy, text, sizeof copy - 1);
    return pictureResultName(validator.picture(copy, False));
}

// Types keys into an empty line guarded by picture; false for a picture that fails the syntax
// check.
bool type(const char* picture, const char* keys) {
    TPXPictureValidator validator(picture, True);  // True: auto-fill (options gets voFill)
    if (validator.status != vsOk) {
        // A bad picture would accept every key (isValidInput refuses only a Mismatch, and a bad
        // picture gives BadPicture), so it is worth checking before the validator is used.
        PictureSyntaxError error;
        if (describePictureError(picture, error)) {
            std::printf("bad picture \"%s\": %s at offset %d\n", picture, error.reason,
                        error.position);
        }
        return false;
    }
    std::printf("picture \"%s\", auto-fill on, typing \"%s\"\n", picture, keys);

    char text[kEditBufferSize] = {};  // the line's text, empty at first
    for (const char* key = keys; *key != '\0'; ++key) {
        const std::size_t length = std::strlen(text);
        if (length + 1 >= sizeof text) break;  // the line is full

        char buffer[kEditBufferSize] = {};
        std::memcpy(buffer, text, length);
        buffer[length] = *key;
        const bool accepted = validator.isValidInput(buffer, False);
        if (accepted) std::memcpy(text, buffer, sizeof text);
        std::printf("  '%c'  %-8s  %-8s  \"%s\"\n", *key, accepted ? "accepted" : "refused",
                    resultOf(validator, text), text);
    }
    std::printf("  whole text: %s, isValid %s\n", resultOf(validator, text),
                validator.isValid(text) ? "true" : "false");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) return type(argv[1], argv[2]) ? 0 : 1;
    if (argc != 1) {
        std::fprintf(stderr, "usage: picture_fill [PICTURE KEYS]\n");
        return 2;
    }

    // Digits and dashes: each dash is filled in after the digit before it. The 'x' is not a
    // digit and the last '0' finds no room in the picture: both are refused.
    type("###-##-####", "123x4567890");
    std::putchar('\n');
    // A picture that begins with a literal: fill runs only after a key, so the '(' is typed
    // (or a space, which any literal takes; the picture's own character is stored for it).
    // ") " is filled as one run, since neither character stands for a choice.
    type("(###) ###-####", "5(5551234567");
    std::putchar('\n');
    // Alternatives: the first one that the text could still become is the one filled in, so
    // one letter completes a month ('f' is taken for 'F', a literal in either case).
    type("{Jan,Feb,Mar,Apr}", "xf");
    std::putchar('\n');
    // & takes a letter and stores it upper case. The text is Complete before the optional group;
    // once its '-' is typed the group must be finished, and the line left like that is Partial,
    // which the whole-text check refuses.
    type("&&-####[-&]", "ab1234-");
    return 0;
}
