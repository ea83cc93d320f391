// The syntax check and the description of its first fault, in one walk from left to right.
#include "validation/picture_syntax.h"

#include <cstring>

#include <valdemo/validation/picture_notation.h>
#include <valdemo/validation/picture_syntax_error.h>

namespace valdemo {

using namespace picture_notation;

namespace {

// The picture's length when usable; otherwise 0, with the first fault in *error when given. A
// stack of the open brackets checks their order; it cannot overflow, since the picture has at
// most 255 characters. The walk reads the picture's own characters, not its items: a picture
// that fails is not nested, so the item walk does not apply to it.
int checkSyntax(const char* picture, PictureSyntaxError* error) {
    auto fail = [error](int position, const char* reason) {
        if (error != nullptr) {
            error->position = position;
            error->reason = reason;
        }
        return 0;
    };
    if (picture == nullptr) return fail(0, "no picture");
    const int n = static_cast<int>(strnlen(picture, kMaxPictureLength + 1));
    if (n == 0) return fail(0, "the picture is empty");
    if (n > kMaxPictureLength)
        return fail(kMaxPictureLength, "the picture is longer than 255 characters");
    char open[kMaxPictureLength];
    short openAt[kMaxPictureLength];
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const char c = picture[i];
        switch (c) {
            case ';':
                if (i + 1 >= n) return fail(i, "';' must be followed by a character");
                ++i;
                // A last ';' is refused even when it is the escaped character.
                if (i == n - 1 && picture[i] == ';')
                    return fail(i, "the picture may not end in ';'");
                break;
            case '[':
            case '{':
                open[depth] = c;
                openAt[depth++] = static_cast<short>(i);
                break;
            case ']':
            case '}': {
                const bool square = c == ']';
                if (depth == 0) return fail(i, square ? "unbalanced ']'" : "unbalanced '}'");
                if (open[depth - 1] != (square ? '[' : '{')) {
                    // The brackets cross: the innermost open group is of the other kind.
                    return fail(i, square ? "']' found where '}' was expected"
                                          : "'}' found where ']' was expected");
                }
                --depth;
                break;
            }
            case '*': {
                int term = i + 1;
                readCount(picture, term, n);
                if (term == n || picture[term] == ',' || picture[term] == ']' ||
                    picture[term] == '}' || picture[term] == '*') {
                    return fail(i, "'*' must be followed by a term");
                }
                break;  // the count digits are read as plain characters: none is special
            }
            default:
                break;
        }
    }
    if (depth > 0) {
        return fail(openAt[depth - 1],
                    open[depth - 1] == '[' ? "unbalanced '['" : "unbalanced '{'");
    }
    return n;
}

}  // namespace

int pictureSyntax(const char* picture) {
    return checkSyntax(picture, nullptr);
}

bool describePictureError(const char* picture, PictureSyntaxError& error) {
    return checkSyntax(picture, &error) == 0;
}

}  // namespace valdemo
