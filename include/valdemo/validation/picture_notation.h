// The picture notation as the matcher reads it: the result codes of a match, its limits and the
// rules for single characters. Shared by the validator, the match procedures and their index.
#pragma once

#include <valdemo/objects/types.h>

namespace valdemo {

enum PictureResult : ushort {
    Complete = 0,       // the text matches a whole form of the picture
    Partial = 1,        // a proper beginning of a form; more input needed
    Empty = 2,          // empty or null text
    Mismatch = 3,       // cannot be continued into any form
    BadPicture = 4,     // the picture fails the syntax check
    CompleteOpen = 5,   // inside the match only: complete, but more input could follow here
    PartialNoFill = 6,  // inside the match only: incomplete, reached through an open part
};

// The result's name as the checker and the playground print it ("Complete", "Mismatch", ...).
constexpr const char* pictureResultName(PictureResult r) {
    switch (r) {
        case Complete:
            return "Complete";
        case Partial:
            return "Partial";
        case Empty:
            return "Empty";
        case Mismatch:
            return "Mismatch";
        case BadPicture:
            return "BadPicture";
        case CompleteOpen:
            return "CompleteOpen";
        case PartialNoFill:
            return "PartialNoFill";
    }
    return "?";
}

namespace picture_notation {

constexpr int kMaxPictureLength = 255;
constexpr int kBufferSize = 256;  // the caller's text buffer (kEditBufferSize): 255 characters, NUL
constexpr long kMaxSteps = 1L << 20;  // item steps a match may take before it gives up

inline bool isCompleted(PictureResult r) {
    return r == Complete || r == CompleteOpen;
}
inline bool isUnfinished(PictureResult r) {
    return r == Partial || r == PartialNoFill;
}

// ASCII only: bytes 128 to 255 are neither digits nor letters, and upper case leaves them alone.
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline char upCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The characters at which auto-fill stops.
inline bool isSpecial(char c) {
    switch (c) {
        case '#':
        case '?':
        case '&':
        case '!':
        case '@':
        case '*':
        case '{':
        case '}':
        case '[':
        case ']':
        case ',':
            return true;
        default:
            return false;
    }
}

// One character c against the picture character p (a literal when escaped): whether p takes c,
// and in out what is stored for it.
inline bool matchChar(char p, bool escaped, char c, char& out) {
    if (!escaped) {
        switch (p) {
            case '#':
                out = c;
                return isDigit(c);
            case '?':
                out = c;
                return isLetter(c);
            case '&':
                out = upCase(c);
                return isLetter(c);
            case '!':
                out = upCase(c);
                return true;
            case '@':
                out = c;
                return true;
            default:
                break;
        }
    }
    out = p;
    return upCase(p) == upCase(c) || c == ' ';
}

}  // namespace picture_notation

}  // namespace valdemo
