/*
 * Walks a picture once from left to right and stops at the first fault, which it reports as a
 * position and a fixed text. Opening brackets go on a stack together with their positions; a
 * closing one must match the top of it. Whatever is still open at the end is an error too.
 */
#include <valdemo/validation/picture_syntax_error.h>

#include <cstring>

#include <valdemo/validation/picture_notation.h>

namespace valdemo {

using picture_notation::isDigit;
using picture_notation::kMaxPictureLength;

namespace {

// Returns true, "an error was found", so that a caller can fill in the error and leave in one
// statement.
bool fail(PictureSyntaxError& error, int position, const char* reason) {
    error.position = position;
    error.reason = reason;
    return true;
}

}  // namespace

bool describePictureError(const char* picture, PictureSyntaxError& error) {
    if (picture == nullptr) return fail(error, 0, "no picture");
    // Looks at no more than 256 characters, so a result of 256 already means too long.
    const int n = static_cast<int>(strnlen(picture, kMaxPictureLength + 1));
    if (n == 0) return fail(error, 0, "the picture is empty");
    if (n > kMaxPictureLength) {
        return fail(error, kMaxPictureLength, "the picture is longer than 255 characters");
    }
    // A character opens at most one group and n is at most kMaxPictureLength, so neither stack can
    // overflow.
    char open[kMaxPictureLength];
    short openAt[kMaxPictureLength];
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const char c = picture[i];
        switch (c) {
            case ';':
                if (i + 1 >= n) return fail(error, i, "';' must be followed by a character");
                ++i;
                // The check refuses a last ';' even when it is the escaped character.
                if (i == n - 1 && picture[i] == ';') {
                    return fail(error, i, "the picture may not end in ';'");
                }
                break;
            case '[':
            case '{':
                open[depth] = c;
                openAt[depth++] = static_cast<short>(i);
                break;
            case ']':
            case '}': {
                const bool square = c == ']';
                if (depth == 0) return fail(error, i, square ? "unbalanced ']'" : "unbalanced '}'");
                if (open[depth - 1] != (square ? '[' : '{')) {
                    // The brackets cross: the innermost open group is of the other kind.
                    return fail(error, i,
                                square ? "']' found where '}' was expected"
                                       : "'}' found where ']' was expected");
                }
                --depth;
                break;
            }
            case '*': {
                // Only looks ahead: i stays on the '*', and the loop then checks the term itself.
                // "*12" fails at 0, as its digits run to the end.
                int j = i + 1;
                while (j < n && isDigit(picture[j])) ++j;
                if (j == n || picture[j] == ',' || picture[j] == ']' || picture[j] == '}' ||
                    picture[j] == '*') {
                    return fail(error, i, "'*' must be followed by a term");
                }
                break;
            }
            default:
                break;
        }
    }
    if (depth > 0) {
        // Names the innermost open group: "[a{b" is reported at 2, not at 0.
        return fail(error, openAt[depth - 1],
                    open[depth - 1] == '[' ? "unbalanced '['" : "unbalanced '{'");
    }
    return false;
}

}  // namespace valdemo
