/*
 * Checks a picture's brackets, escapes and repetitions in one pass, then offers steps over its
 * terms. Neither walker checks anything itself, so both rely on pictureSyntax having accepted the
 * same picture. pictureOptionalFrom advances through pictureWalkTerm, and nothing is kept between
 * calls.
 */
#include "validation/picture_index.h"

#include <cstring>

namespace valdemo {

using namespace picture_notation;

// A stack of the open brackets checks their order; it cannot overflow, since the picture has at
// most 255 characters.
int pictureSyntax(const char* picture) {
    if (picture == nullptr) return 0;
    // Looking one character past the limit tells a picture of full length from a longer one
    // without scanning on.
    const int n = static_cast<int>(strnlen(picture, kMaxPictureLength + 1));
    if (n == 0 || n > kMaxPictureLength || picture[n - 1] == ';') return 0;
    char open[kMaxPictureLength];
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const char c = picture[i];
        switch (c) {
            case ';':
                ++i;  // the escaped character is never the terminator: the last is not ';'
                break;
            case '[':
            case '{':
                open[depth++] = c;
                break;
            case ']':
            case '}':
                if (depth == 0 || open[depth - 1] != (c == ']' ? '[' : '{')) return 0;
                --depth;
                break;
            case '*': {
                // Only j looks ahead; i stays on the "*", so the loop still checks the term, such
                // as the "[" in "*3[a]".
                int j = i + 1;
                while (j < n && isDigit(picture[j])) ++j;
                if (j == n) return 0;
                const char t = picture[j];
                if (t == ',' || t == ']' || t == '}' || t == '*') return 0;
                break;
            }
            default:
                break;
        }
    }
    return depth == 0 ? n : 0;
}

short pictureWalkTerm(const char* picture, int i, int e) {
    int square = 0;
    int curly = 0;
    do {
        if (i >= e) return static_cast<short>(e);
        switch (picture[i]) {
            case '[':
                ++square;
                break;
            case ']':
                --square;
                break;
            case '{':
                ++curly;
                break;
            case '}':
                --curly;
                break;
            case ';':
                // An escaped bracket must not count: "[a;]b]" from 0 ends at 6, not at 4.
                ++i;
                break;
            default:
                break;
        }
        ++i;
    } while (square != 0 || curly != 0);
    // An escape at e - 1 leaves i at e + 1.
    return static_cast<short>(i < e ? i : e);
}

bool pictureOptionalFrom(const char* picture, int j, int e) {
    while (j < e) {
        if (picture[j] == '*') {
            // With e at the picture's end, "*#[a]" takes j through 1, 2 and 5, giving true; "*2#"
            // stops at the "2", giving false.
            if (!(j + 1 < e && isDigit(picture[j + 1]))) ++j;
            j = pictureWalkTerm(picture, j, e);
        } else if (picture[j] == '[') {
            j = pictureWalkTerm(picture, j, e);
        } else {
            break;
        }
    }
    return j >= e;
}

}  // namespace valdemo
