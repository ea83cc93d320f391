// The picture matcher's index: what the match procedures would otherwise find out by walking the
// picture, worked out once per picture, and the shortcuts that use it.
//
// The promise, which every part of this file keeps: for a picture that passed check(), each
// answer equals what the plain procedures (PictureMatch<false>) compute at the same point, and
// each shortcut leaves the match exactly as the procedure it stands for would leave it: the same
// result, the same cursors, the same characters written into the input and no others, and the
// same steps counted against the budget, so that the budget ends a match at the same point either
// way. The plain procedures are the reference: the recorded differential test and the picture
// fuzzer run both ways and compare results, texts and step counts.
//
// What is kept, for a picture of n characters:
//   - partners: the closing bracket of each "[" or "{";
//   - separators: for each term start, the next "," or closing bracket of its level (n at the
//     outermost level), which is where nextAlternative's walk over whole terms stops;
//   - sets: a group each of whose alternatives is a single character item (class, literal or
//     escape pair) or a "{" group that is itself a set. Matching one takes exactly one character
//     or nothing, writes only that character, and its steps depend on the character alone; so the
//     outermost sets (at most kMaxSets) get a table from each byte to the item that takes it (the
//     first alternative in order, as matchAlternatives tries them, so a space goes to the first
//     literal), with the steps counted up to each item and the steps of a character no item
//     takes.
//   - the picture itself, so that a later check() of the same text (the same block or another,
//     also one edited in place by a derived class) costs one comparison.
#pragma once

#include <cstring>

#include "validation/picture_notation.h"

// The syntax check: the picture's length when it is usable, otherwise 0. Usable: not null or
// empty, at most 255 characters, not ending in ";" (even an escaped one), brackets nested
// properly ("[" closes with "]" and "{" with "}", never crossing), and every "*" (after its count
// digits) followed by a term, not by the end of the picture, ",", "]", "}" or another "*".
int pictureSyntax(const char* picture);

// The state of a running match, as the procedures and the shortcuts read and move it.
struct PictureScan {
    const char* pattern = nullptr;  // the picture, which has passed the syntax check
    char* input = nullptr;          // the text, rewritten in place
    int inputLen = 0;
    short patternPos = 0;  // picture cursor
    short inputPos = 0;    // input cursor
    long steps = 0;        // item steps taken; the match gives up beyond kMaxSteps
};

class PictureIndex {
  public:
    // The syntax check, with the picture indexed when it passes: its length, or 0. A picture equal
    // to the one indexed last is recognised without being checked again.
    int check(const char* picture);

    // Where the group opening at open closes.
    int partner(int open) const { return close_[open]; }
    // The next "," or closing bracket of the level of the term starting at i.
    int separatorAfter(int i) const { return sepAfter_[i]; }

    // Shortcuts. Those answering bool answer false, having changed nothing, where they do not
    // apply.

    // Whether the group opening at open is a set with a table.
    bool isSet(int open) const { return setOf_[open] != 0; }
    // matchGroup on the set at s.patternPos (isSet), with an input character left: takes the
    // character if an item does, and answers what matchGroup does (Complete or Mismatch), the
    // cursors after the group.
    PictureResult matchSet(PictureScan& s) const;
    // The passes of matchRepeat over the term from s.patternPos to stop, count already read (0 for
    // an open repetition): for a term of one character item, one escape pair or one set, runs them
    // and gives in r what matchRepeat answers, the cursors where it leaves them.
    bool repeatSimple(PictureScan& s, int count, int stop, PictureResult& r) const;
    // Whether matchSequence over the alternative at s.patternPos (range end e) fails on its first
    // item, a character item or a "{" set, against the input character there; when it does, adds
    // the steps matchSequence would count before answering Mismatch.
    bool refusesFirstItem(PictureScan& s, int e) const;

  private:
    static constexpr int kMaxSets = 6;
    static constexpr unsigned char kNoItem = 0xFF;

    bool isIndexed(const char* picture) const;
    int checkAndBuild(const char* picture);
    void build(const char* picture, int n);
    void findSets(int n);
    bool measureSet(int open, int base, unsigned short* miss);
    int firstItem(int open, char c) const;
    int lookup(PictureScan& s, int open, char c) const;
    char stored(int item, char c) const;

    short length_ = 0;  // of the indexed picture; 0 for none
    char picture_[picture_notation::kMaxPictureLength + 1] = {};     // the indexed picture
    short close_[picture_notation::kMaxPictureLength] = {};          // for each "[" or "{"
    short sepAfter_[picture_notation::kMaxPictureLength] = {};       // for each term start
    unsigned char setOf_[picture_notation::kMaxPictureLength] = {};  // per set's bracket: table + 1
    unsigned short stepsAt_[picture_notation::kMaxPictureLength] = {};  // per set item: its steps
    unsigned short missSteps_[kMaxSets] = {};     // per table: steps of a character it lacks
    unsigned char setTable_[kMaxSets][256] = {};  // per table: byte -> item taking it
};

// The shortcuts are defined here so that the match procedures, which call them at every group,
// repetition and alternative, can have them inlined.

inline int PictureIndex::check(const char* picture) {
    if (picture == nullptr) return 0;
    if (length_ > 0 && isIndexed(picture)) return length_;
    return checkAndBuild(picture);
}

// picture against picture_, terminators included, reading picture only up to its first difference
// or terminator. The first bytes are compared here (enough for the shortest pictures, where a
// library call would cost more than the comparison), the rest by strncmp.
inline bool PictureIndex::isIndexed(const char* picture) const {
    const int n = length_ + 1;
    int i = 0;
    for (; i < n && i < 4; ++i) {
        if (picture[i] != picture_[i]) return false;
        if (picture_[i] == '\0') return true;
    }
    return i == n || std::strncmp(picture + i, picture_ + i, static_cast<std::size_t>(n - i)) == 0;
}

// One character against the set opening at open, which has a table: the item that takes it, or
// -1 after adding the steps of a miss. A hit adds the steps up to the item; when they exceed the
// budget the hit becomes a miss, since the match would have stopped before writing.
inline int PictureIndex::lookup(PictureScan& s, int open, char c) const {
    const int t = setOf_[open] - 1;
    const int item = setTable_[t][static_cast<unsigned char>(c)];
    if (item == kNoItem) {
        s.steps += missSteps_[t];
        return -1;
    }
    s.steps += stepsAt_[item];
    return s.steps > picture_notation::kMaxSteps ? -1 : item;
}

// What the item at item stores for c (which it takes).
inline char PictureIndex::stored(int item, char c) const {
    const char p = picture_[item];
    char out = 0;
    if (p == ';') {
        picture_notation::matchChar(picture_[item + 1], true, c, out);
    } else {
        picture_notation::matchChar(p, false, c, out);
    }
    return out;
}

inline PictureResult PictureIndex::matchSet(PictureScan& s) const {
    const int open = s.patternPos;
    const int item = lookup(s, open, s.input[s.inputPos]);
    s.patternPos = static_cast<short>(close_[open] + 1);
    if (item < 0) return Mismatch;  // the input cursor stays, as matchAlternatives puts it back
    s.input[s.inputPos] = stored(item, s.input[s.inputPos]);
    ++s.inputPos;
    return Complete;
}

inline bool PictureIndex::repeatSimple(PictureScan& s, int count, int stop,
                                       PictureResult& r) const {
    const int start = s.patternPos;
    if (start >= stop) return false;
    const char p0 = s.pattern[start];
    const bool escaped = p0 == ';' && stop == start + 2;
    if (escaped || (stop == start + 1 && p0 != ';' && p0 != '{' && p0 != '[')) {
        // Each pass takes the character or ends the repetition. The cursors and the step count
        // live in locals here: the writes to input could otherwise alias them and force a reload
        // on every pass.
        const char p = escaped ? s.pattern[start + 1] : p0;
        long steps = s.steps;
        int pos = s.inputPos;
        const int len = s.inputLen;
        r = count > 0 ? Complete : CompleteOpen;
        short at = static_cast<short>(stop);
        for (int pass = 0; count == 0 || pass < count; ++pass) {
            const bool over = ++steps > picture_notation::kMaxSteps;
            if (!over && pos >= len) {
                if (count > 0) {
                    at = static_cast<short>(start);
                    r = Partial;
                }
                break;
            }
            char out = 0;
            if (over || !picture_notation::matchChar(p, escaped, s.input[pos], out)) {
                if (count > 0) r = Mismatch;
                break;
            }
            s.input[pos++] = out;
        }
        s.steps = steps;
        s.inputPos = static_cast<short>(pos);
        s.patternPos = at;
        return true;
    }
    if (setOf_[start] == 0) return false;
    // A set: each pass takes one character or, for "[", ends the repetition on a miss, as the
    // pass would complete open without consuming anything.
    const bool optional = p0 == '[';
    for (int pass = 0; count == 0 || pass < count; ++pass) {
        const bool over = ++s.steps > picture_notation::kMaxSteps;
        if (!over && s.inputPos >= s.inputLen) {
            if (count == 0) break;
            r = Partial;  // the pass ran out of input at its start
            return true;
        }
        const int item = over ? -1 : lookup(s, start, s.input[s.inputPos]);
        if (item < 0) {
            s.patternPos = static_cast<short>(stop);
            r = count == 0 || (optional && !over) ? CompleteOpen : Mismatch;
            return true;
        }
        s.input[s.inputPos] = stored(item, s.input[s.inputPos]);
        ++s.inputPos;
    }
    s.patternPos = static_cast<short>(stop);
    r = count > 0 ? Complete : CompleteOpen;
    return true;
}

inline bool PictureIndex::refusesFirstItem(PictureScan& s, int e) const {
    if (s.patternPos >= e || s.inputPos >= s.inputLen) return false;
    const char p = s.pattern[s.patternPos];
    const char c = s.input[s.inputPos];
    char out = 0;
    switch (p) {
        case ',':
        case '*':
        case '[':  // a miss skips it
        case ']':
        case '}':
            return false;
        case '{': {
            const int t = setOf_[s.patternPos] - 1;
            if (t < 0 || setTable_[t][static_cast<unsigned char>(c)] != kNoItem) return false;
            s.steps += 1 + missSteps_[t];
            return true;
        }
        case ';':
            if (picture_notation::matchChar(s.pattern[s.patternPos + 1], true, c, out))
                return false;
            break;
        default:
            if (picture_notation::matchChar(p, false, c, out)) return false;
            break;
    }
    ++s.steps;
    return true;
}
