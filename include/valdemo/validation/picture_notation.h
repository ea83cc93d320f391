// The picture notation as the matcher reads it: the result codes of a match, its limits, the
// rules for single characters and the walk over a picture's items. The syntax check, its error
// messages, the compiler of the picture's program and the playground's longest-form measure all
// read pictures through the walk below.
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
// The work budget of a match. The picture validator's match counts its work in steps: one for
// each item of an alternative it looks at (each character of a run of character items, each set
// or group, each repetition), one for each alternative passed over at its first item and one for
// each pass of a repetition; a table that decides a set or group at once counts the steps of
// trying all its alternatives. A match that would take more gives up and answers Mismatch.
// Only contrived pictures nesting repetitions of alternatives come near it; the program's own
// pictures take a few hundred steps at most.
constexpr long kMaxSteps = 1L << 20;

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

// ---- the walk over a picture -------------------------------------------------------------------
//
// A picture is a sequence of items: a character (a class or a literal), an escape pair (";" and
// the literal after it), a group "{...}" or an optional group "[...]" with all it holds, a
// repetition ("*", its count digits and the one term after them), or the "," between
// alternatives. A term is an item that is neither a repetition nor a comma. A range is the
// stretch of picture one match works on, given by its end e: the whole picture, the inside of a
// group or the term of a repetition. The walk expects a picture that has passed the syntax check
// (brackets nested, a term after every "*", no ";" last); only the syntax check reads others.

constexpr int kMaxCount = 32767;  // repetition counts saturate here

enum class ItemKind : uchar { character, escaped, group, optional, repeat, comma };

struct PictureItem {
    ItemKind kind = ItemKind::character;
    int begin = 0;  // its first position
    int end = 0;    // the position after it
    char c = 0;     // character, escaped: the picture's character (escaped: without the ";")
    int inner = 0;  // group, optional: after the opening bracket; repeat: where its term starts
    int close = 0;  // group, optional: the closing bracket
    int count = 0;  // repeat: its count, 0 for an open one (no digits, or only zeros)
    bool counted = false;  // repeat: count digits are written, "*0#" included
};

// The count digits of a repetition from i (just after its "*"), saturated at kMaxCount; i moves
// past them.
constexpr int readCount(const char* picture, int& i, int e) {
    int count = 0;
    for (; i < e && isDigit(picture[i]); ++i) {
        const int digit = picture[i] - '0';
        count = count > (kMaxCount - digit) / 10 ? kMaxCount : count * 10 + digit;
    }
    return count;
}

// The bracket that closes the group opened at i: brackets of either kind counted, escaped
// characters passed over; at most e.
constexpr int closingBracket(const char* picture, int i, int e) {
    int depth = 0;
    for (; i < e; ++i) {
        const char c = picture[i];
        if (c == ';') {
            ++i;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return i;
        }
    }
    return e;
}

// The item at i (i < e) of the range ending at e. A ";" that is last in its range, which a
// picture that has passed the syntax check never has, is the literal ";".
constexpr PictureItem itemAt(const char* picture, int i, int e) {
    PictureItem item;
    item.begin = i;
    item.c = picture[i];
    switch (item.c) {
        case ',':
            item.kind = ItemKind::comma;
            item.end = i + 1;
            break;
        case '{':
        case '[': {
            item.kind = item.c == '{' ? ItemKind::group : ItemKind::optional;
            item.inner = i + 1;
            item.close = closingBracket(picture, i, e);
            item.end = item.close < e ? item.close + 1 : e;
            break;
        }
        case '*': {
            item.kind = ItemKind::repeat;
            int t = i + 1;
            item.count = readCount(picture, t, e);
            item.counted = t > i + 1;
            item.inner = t;
            item.end = t < e ? itemAt(picture, t, e).end : e;
            break;
        }
        case ';':
            if (i + 1 < e) {
                item.kind = ItemKind::escaped;
                item.c = picture[i + 1];
                item.end = i + 2;
                break;
            }
            [[fallthrough]];
        default:
            item.end = i + 1;
            break;
    }
    return item;
}

// From the start i of an alternative, the start of the next one in its range, or e when it is
// the last: over whole items, at least one, to the next "," and past it. After an empty
// alternative (i on a ",") that "," is the item stepped over, so the alternative after it is
// passed over too; a "," last in the range starts no alternative.
constexpr int nextAlternative(const char* picture, int i, int e) {
    if (i >= e) return e;
    do {
        i = itemAt(picture, i, e).end;
    } while (i < e && picture[i] != ',');
    return i < e ? i + 1 : e;
}

// The end of the alternative starting at i: its "," or e.
constexpr int alternativeEnd(const char* picture, int i, int e) {
    while (i < e && picture[i] != ',') i = itemAt(picture, i, e).end;
    return i;
}

// Whether everything from j to e is optional: open repetitions (no count written) and optional
// groups only. A written count, even 0, ends the walk there.
constexpr bool optionalFrom(const char* picture, int j, int e) {
    while (j < e) {
        const PictureItem item = itemAt(picture, j, e);
        const bool open = item.kind == ItemKind::repeat && !item.counted;
        if (!open && item.kind != ItemKind::optional) return false;
        j = item.end;
    }
    return true;
}

// Auto-fill: appends to the text of len characters the picture's characters from pos up to the
// next special character or the picture's end n, an escaped one without its ";", as long as
// the text stays within 255 characters (len follows). Whether anything was appended.
inline bool appendLiterals(const char* picture, int n, int pos, char* input, int& len) {
    const int before = len;
    while (pos < n && !isSpecial(picture[pos]) && len < kBufferSize - 1) {
        if (picture[pos] == ';') ++pos;  // never the last character
        input[len++] = picture[pos++];
        input[len] = '\0';
    }
    return len > before;
}

}  // namespace picture_notation

}  // namespace valdemo
