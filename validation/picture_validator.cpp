#include "validation/picture_validator.h"

#include <cstring>
#include <new>

#include "framework/msgbox.h"
#include "framework/strutil.h"

namespace {

constexpr int kBufferSize = kEditBufferSize;  // the caller's text buffer

inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
inline bool isLetter(unsigned char c) {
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

// One character c against the picture character p (a literal when escaped); out is what is stored.
inline bool matchChar(char p, bool escaped, char c, char& out) {
    if (!escaped) {
        switch (p) {
            case '#':
                out = c;
                return isDigit(static_cast<unsigned char>(c));
            case '?':
                out = c;
                return isLetter(static_cast<unsigned char>(c));
            case '&':
                out = upCase(c);
                return isLetter(static_cast<unsigned char>(c));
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

inline bool isCompleted(PictureResult r) {
    return r == Complete || r == CompleteOpen;
}
inline bool isUnfinished(PictureResult r) {
    return r == Partial || r == PartialNoFill;
}

}  // namespace

TPXPictureValidator::TPXPictureValidator(const char* aPic, Boolean autoFill)
    : pattern(newStr(aPic)), patternPos(0), inputPos(0) {
    if (autoFill) options |= voFill;
    char empty[1] = {'\0'};
    // A usable picture answers Empty to an empty text, so any other result marks a syntax fault.
    // Auto-fill must be off, since this buffer has room for the terminator alone.
    if (TPXPictureValidator::picture(empty, False) != Empty) status = vsSyntax;
}

// The null pattern lets read() and the destructor apply delete[] before any picture has been
// loaded.
TPXPictureValidator::TPXPictureValidator(StreamableInit s)
    : TValidator(s), pattern(nullptr), patternPos(0), inputPos(0) {}

TPXPictureValidator::~TPXPictureValidator() {
    delete[] pattern;
}

void TPXPictureValidator::error() {
    messageBox(mfError | mfOKButton, "Error in picture format.\n %s",
               pattern != nullptr ? pattern : "");
}

Boolean TPXPictureValidator::isValidInput(char* s, Boolean suppressFill) {
    if (pattern == nullptr) return True;
    const Boolean fill = (options & voFill) != 0 && !suppressFill;
    // Partial and Empty pass too, so that a half-typed text is not refused; BadPicture also passes
    // here, though isValid refuses it.
    return picture(s, fill) != Mismatch;
}

Boolean TPXPictureValidator::isValid(const char* s) {
    if (pattern == nullptr) return True;
    char copy[kBufferSize];
    // A null text is judged as an empty one. The limit leaves a byte for the terminator: 255
    // characters fit, 256 are refused.
    const std::size_t n = s != nullptr ? strnlen(s, kBufferSize) : 0;
    if (n >= kBufferSize) return False;  // cannot be judged in the buffer, so never passes
    if (n > 0) std::memcpy(copy, s, n);
    copy[n] = '\0';
    return picture(copy, False) == Complete;
}

// read() takes the parts in this same order, base class first, so the two must change together.
void TPXPictureValidator::write(opstream& os) {
    TValidator::write(os);
    os.writeString(pattern);
}

void* TPXPictureValidator::read(ipstream& is) {
    TValidator::read(is);
    delete[] pattern;
    pattern = is.readString();
    patternPos = 0;
    inputPos = 0;
    return this;
}

TStreamable* TPXPictureValidator::build() {
    // When memory runs out this gives null instead of throwing.
    return new (std::nothrow) TPXPictureValidator(streamableInit);
}

// pattern against checked_, terminators included, reading pattern only up to its first
// difference or terminator. The first bytes are compared here (enough for the shortest
// pictures, where a library call would cost more than the comparison), the rest by strncmp.
bool TPXPictureValidator::samePicture() const {
    const int n = checkedLen_ + 1;
    int i = 0;
    for (; i < n && i < 4; ++i) {
        if (pattern[i] != checked_[i]) return false;
        if (checked_[i] == '\0') return true;
    }
    return i == n || std::strncmp(pattern + i, checked_ + i, static_cast<std::size_t>(n - i)) == 0;
}

// Also records the picture's length for the match. A stack of the open brackets checks their
// order; the stack cannot overflow, since the picture has at most 255 characters.
Boolean TPXPictureValidator::checkSyntax() {
    patternLen_ = 0;
    if (pattern == nullptr) return False;
    // The picture that passed last time, terminator included: one comparison that stops at the
    // first difference or terminator notices any change, also one made in place.
    if (checkedLen_ > 0 && samePicture()) {
        patternLen_ = checkedLen_;
        return True;
    }
    const std::size_t n = strnlen(pattern, kMaxPictureLength + 1);
    if (n == 0 || n > static_cast<std::size_t>(kMaxPictureLength)) return False;
    checkedLen_ = -1;
    if (pattern[n - 1] == ';') return False;
    short open[kMaxPictureLength];
    // Term starts waiting for the next "," or closing bracket of their level; base[d] is where
    // level d's entries begin.
    short pending[kMaxPictureLength];
    int base[kMaxPictureLength + 1];
    int top = 0;
    int depth = 0;
    base[0] = 0;
    auto resolve = [&](std::size_t at) {
        while (top > base[depth]) sepAfter_[pending[--top]] = static_cast<short>(at);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char c = pattern[i];
        switch (c) {
            case ';':
                pending[top++] = static_cast<short>(i);
                ++i;  // the escaped character is never the terminator: the last is not ';'
                break;
            case '[':
            case '{':
                pending[top++] = static_cast<short>(i);
                open[depth++] = static_cast<short>(i);
                base[depth] = top;
                break;
            case ']':
            case '}':
                if (depth == 0 || pattern[open[depth - 1]] != (c == ']' ? '[' : '{')) return False;
                resolve(i);
                close_[open[--depth]] = static_cast<short>(i);
                break;
            case ',':
                resolve(i);
                pending[top++] = static_cast<short>(i);
                break;
            case '*': {
                pending[top++] = static_cast<short>(i);
                std::size_t j = i + 1;
                while (j < n && isDigit(static_cast<unsigned char>(pattern[j]))) ++j;
                if (j == n) return False;
                const char t = pattern[j];
                if (t == ',' || t == ']' || t == '}' || t == '*') return False;
                break;
            }
            default:
                pending[top++] = static_cast<short>(i);
                break;
        }
    }
    if (depth != 0) return False;
    resolve(n);
    findSets(static_cast<int>(n));
    std::memcpy(checked_, pattern, n);
    checked_[n] = '\0';
    checkedLen_ = static_cast<short>(n);
    patternLen_ = static_cast<short>(n);
    return True;
}

// A set is a group each of whose alternatives is one character item (a class, a literal or an
// escape pair) or a "{" group that is itself a set; it matches exactly one character or nothing,
// writes only that character, and the steps it takes depend on the character alone. The first
// alternative that takes the character wins, as in matchAlternatives. The outermost sets get a
// table (while tables are left) from each byte to the item that takes it.
void TPXPictureValidator::findSets(int n) {
    std::memset(setOf_, 0, sizeof setOf_);
    int tables = 0;
    for (int i = 0; i < n && tables < kMaxSets; ++i) {
        const char c = pattern[i];
        if (c == ';') {
            ++i;
        } else if ((c == '{' || c == '[') && measureSet(i, 0, &missSteps_[tables])) {
            for (int b = 0; b < 256; ++b) {
                const int leaf = firstLeaf(i, static_cast<char>(b));
                setTable_[tables][b] = static_cast<unsigned char>(leaf < 0 ? kNoLeaf : leaf);
            }
            setOf_[i] = static_cast<unsigned char>(++tables);
            i = close_[i];
        }
    }
}

// Whether the group opening at open is a set. Records for each of its items the steps from the
// group's first alternative up to and including that item's match (base: steps before the
// group), and in *miss the steps of a character that no alternative takes.
bool TPXPictureValidator::measureSet(int open, int base, unsigned short* miss) {
    const int e = close_[open];
    int a = open + 1;
    int spent = 0;
    if (a >= e) return false;
    for (;;) {
        const char p = pattern[a];
        const int sep = sepAfter_[a] < e ? sepAfter_[a] : e;
        if (p == ',' || p == '*' || p == '[' || skipTerm(a, e) != sep) return false;
        if (p == '{') {
            unsigned short inner = 0;
            if (!measureSet(a, base + spent + 1, &inner)) return false;
            spent += 1 + inner;
        } else {
            stepsAt_[a] = static_cast<unsigned short>(base + spent + 1);
            spent += 1;
        }
        const int next = sep < e && pattern[sep] == ',' ? sep + 1 : sep;  // as nextAlternative
        if (next >= e) break;
        a = next;
    }
    *miss = static_cast<unsigned short>(spent);
    return true;
}

// The item of the set opening at open that takes c, or -1.
int TPXPictureValidator::firstLeaf(int open, char c) const {
    const int e = close_[open];
    int a = open + 1;
    for (;;) {
        const char p = pattern[a];
        if (p == '{') {
            const int leaf = firstLeaf(a, c);
            if (leaf >= 0) return leaf;
        } else {
            char out = 0;
            const bool escaped = p == ';';
            if (matchChar(escaped ? pattern[a + 1] : p, escaped, c, out)) return a;
        }
        const int sep = sepAfter_[a] < e ? sepAfter_[a] : e;
        const int next = sep < e && pattern[sep] == ',' ? sep + 1 : sep;
        if (next >= e) return -1;
        a = next;
    }
}

// One character against the set opening at open, which has a table: the item that takes it, or
// -1 after adding the steps of a miss. A hit adds the steps up to the item; when they exceed the
// budget the hit becomes a miss, since the match would have stopped before writing.
int TPXPictureValidator::lookupSet(int open, char c) {
    const int t = setOf_[open] - 1;
    const int leaf = setTable_[t][static_cast<unsigned char>(c)];
    if (leaf == kNoLeaf) {
        steps_ += missSteps_[t];
        return -1;
    }
    steps_ += stepsAt_[leaf];
    return steps_ > kMaxSteps ? -1 : leaf;
}

// What the item at leaf stores for c (which it takes).
char TPXPictureValidator::leafOut(int leaf, char c) const {
    const char p = pattern[leaf];
    char out = 0;
    if (p == ';') {
        matchChar(pattern[leaf + 1], true, c, out);
    } else {
        matchChar(p, false, c, out);
    }
    return out;
}

short TPXPictureValidator::skipTerm(int i, int e) const {
    if (i >= e) return static_cast<short>(e);
    const char c = pattern[i];
    if (c == '[' || c == '{') {
        const int j = close_[i] + 1;
        return static_cast<short>(j < e ? j : e);
    }
    if (c == ';') return static_cast<short>(i + 2 < e ? i + 2 : e);
    if (c != ']' && c != '}') return static_cast<short>(i + 1);
    int square = 0;
    int curly = 0;
    do {
        if (i >= e) return static_cast<short>(e);
        switch (pattern[i]) {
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
                ++i;
                break;
            default:
                break;
        }
        ++i;
    } while (square != 0 || curly != 0);
    return static_cast<short>(i < e ? i : e);
}

short TPXPictureValidator::termEnd(int e) const {
    return skipTerm(patternPos, e);
}

Boolean TPXPictureValidator::nextAlternative(int e) {
    const int next = patternPos < e ? sepAfter_[patternPos] : e;
    patternPos = static_cast<short>(next < e ? next : e);
    if (patternPos < e && pattern[patternPos] == ',') ++patternPos;
    return patternPos < e;
}

void TPXPictureValidator::accept(char c, char* input) {
    input[inputPos] = c;
    ++patternPos;
    ++inputPos;
}

PictureResult TPXPictureValidator::matchSequence(char* input, int e) {
    PictureResult state = Empty;
    while (patternPos < e && pattern[patternPos] != ',') {
        if (++steps_ > kMaxSteps) return Mismatch;
        if (inputPos >= inputLen_) return optionalRest(state, e);
        const char c = input[inputPos];
        char p = pattern[patternPos];
        PictureResult r;
        switch (p) {
            case '#':
                if (!isDigit(static_cast<unsigned char>(c))) return Mismatch;
                accept(c, input);
                break;
            case '?':
                if (!isLetter(static_cast<unsigned char>(c))) return Mismatch;
                accept(c, input);
                break;
            case '&':
                if (!isLetter(static_cast<unsigned char>(c))) return Mismatch;
                accept(upCase(c), input);
                break;
            case '!':
                accept(upCase(c), input);
                break;
            case '@':
                accept(c, input);
                break;
            case '*':
                r = matchRepeat(input, e);
                if (!isCompleted(r)) return r;
                state = r;
                break;
            case '{':
                if (setOf_[patternPos] != 0) {
                    const int leaf = lookupSet(patternPos, c);
                    patternPos = static_cast<short>(close_[patternPos] + 1);
                    if (leaf < 0) return Mismatch;
                    input[inputPos++] = leafOut(leaf, c);
                    break;
                }
                r = matchGroup(input, e);
                if (!isCompleted(r)) return r;
                state = r;
                break;
            case '[':
                if (setOf_[patternPos] != 0) {
                    const int leaf = lookupSet(patternPos, c);
                    patternPos = static_cast<short>(close_[patternPos] + 1);
                    if (leaf < 0) {
                        state = CompleteOpen;  // skipped
                    } else {
                        input[inputPos++] = leafOut(leaf, c);
                    }
                    break;
                }
                r = matchGroup(input, e);
                if (isUnfinished(r)) return r;
                if (r == Mismatch) r = CompleteOpen;
                state = r;
                break;
            default:
                if (p == ';' && patternPos + 1 < e) p = pattern[++patternPos];
                if (upCase(p) != upCase(c) && c != ' ') return Mismatch;
                accept(p, input);
                break;
        }
        state = state == CompleteOpen ? PartialNoFill : Partial;
    }
    return state == PartialNoFill ? CompleteOpen : Complete;
}

PictureResult TPXPictureValidator::optionalRest(PictureResult state, int e) {
    if (!isUnfinished(state)) return state;
    int j = patternPos;
    while (j < e) {
        if (pattern[j] == '*') {
            // An open repetition is stepped over with its term; a counted one only by its "*",
            // so the walk stops at its count.
            if (!(j + 1 < e && isDigit(static_cast<unsigned char>(pattern[j + 1])))) ++j;
            j = skipTerm(j, e);
        } else if (pattern[j] == '[') {
            j = skipTerm(j, e);
        } else {
            break;
        }
    }
    return j >= e ? CompleteOpen : state;
}

PictureResult TPXPictureValidator::matchGroup(char* input, int e) {
    const short stop = termEnd(e);
    ++patternPos;
    const PictureResult r = matchAlternatives(input, stop - 1);
    if (!isUnfinished(r)) patternPos = stop;
    return r;
}

PictureResult TPXPictureValidator::matchRepeat(char* input, int e) {
    ++patternPos;
    int count = 0;
    while (patternPos < e && isDigit(static_cast<unsigned char>(pattern[patternPos]))) {
        const int digit = pattern[patternPos] - '0';
        count = count > (32767 - digit) / 10 ? 32767 : count * 10 + digit;
        ++patternPos;
    }
    const short start = patternPos;
    const short stop = termEnd(e);
    // A term of one character (or one escape pair): the passes run here, with the steps, cursor
    // moves and rewrites that matchAlternatives would make for them.
    const char p0 = start < e ? pattern[start] : '\0';
    const bool escaped = p0 == ';' && stop == start + 2;
    if (escaped || (stop == start + 1 && p0 != ';' && p0 != '{' && p0 != '[')) {
        const char p = escaped ? pattern[start + 1] : p0;
        // The cursors and the step count live in locals here: the writes to input could
        // otherwise alias them and force a reload on every pass.
        long steps = steps_;
        int pos = inputPos;
        const int len = inputLen_;
        PictureResult r = count > 0 ? Complete : CompleteOpen;
        short at = stop;
        for (int pass = 0; count == 0 || pass < count; ++pass) {
            const bool over = ++steps > kMaxSteps;
            if (!over && pos >= len) {
                if (count > 0) {
                    at = start;
                    r = Partial;
                }
                break;
            }
            char out = 0;
            if (over || !matchChar(p, escaped, input[pos], out)) {
                if (count > 0) r = Mismatch;
                break;
            }
            input[pos++] = out;
        }
        steps_ = steps;
        inputPos = static_cast<short>(pos);
        patternPos = at;
        return r;
    }
    if (start < e && setOf_[start] != 0) {
        // A set: each pass takes one character or, for "[", ends the repetition on a miss, as
        // the pass would complete open without consuming anything.
        const bool optional = p0 == '[';
        for (int pass = 0; count == 0 || pass < count; ++pass) {
            const bool over = ++steps_ > kMaxSteps;
            if (!over && inputPos >= inputLen_) {
                if (count == 0) break;
                patternPos = start;
                return Partial;
            }
            const int leaf = over ? -1 : lookupSet(start, input[inputPos]);
            if (leaf < 0) {
                patternPos = stop;
                return count == 0 || (optional && !over) ? CompleteOpen : Mismatch;
            }
            input[inputPos] = leafOut(leaf, input[inputPos]);
            ++inputPos;
        }
        patternPos = stop;
        return count > 0 ? Complete : CompleteOpen;
    }
    PictureResult r = Complete;
    if (count > 0) {
        for (int pass = 0; pass < count; ++pass) {
            patternPos = start;
            const short before = inputPos;
            r = matchAlternatives(input, stop);
            if (!isCompleted(r)) return r == Empty ? Partial : r;
            if (inputPos == before) break;  // every further pass would repeat this one
        }
    } else {
        short before;
        do {
            patternPos = start;
            before = inputPos;
            r = matchAlternatives(input, stop);
        } while (r == Complete && inputPos != before);
        // Out of input, no match, or a pass that consumed nothing: the repetition is over and
        // could still take more occurrences.
        if (r == Empty || r == Mismatch || r == Complete) r = CompleteOpen;
    }
    patternPos = stop;
    return r;
}

// Whether the alternative at patternPos fails on its first item, a character item or a set with
// a table, on the input character there; adds the steps matchSequence takes to find that out.
bool TPXPictureValidator::firstItemFails(const char* input, int e) {
    if (patternPos >= e || inputPos >= inputLen_) return false;
    const char p = pattern[patternPos];
    const char c = input[inputPos];
    char out = 0;
    switch (p) {
        case ',':
        case '*':
        case '[':  // a miss skips it
        case ']':
        case '}':
            return false;
        case '{': {
            const int t = setOf_[patternPos] - 1;
            if (t < 0 || setTable_[t][static_cast<unsigned char>(c)] != kNoLeaf) return false;
            steps_ += 1 + missSteps_[t];
            return true;
        }
        case ';':
            if (matchChar(pattern[patternPos + 1], true, c, out)) return false;
            break;
        default:
            if (matchChar(p, false, c, out)) return false;
            break;
    }
    ++steps_;
    return true;
}

PictureResult TPXPictureValidator::matchAlternatives(char* input, int e) {
    bool saved = false;
    short savedPattern = 0;
    short savedInput = 0;
    short startPattern = patternPos;
    const short startInput = inputPos;
    for (;;) {
        PictureResult r;
        if (firstItemFails(input, e)) {
            r = Mismatch;  // what matchSequence would answer, with the same steps and no writes
        } else {
            r = matchSequence(input, e);
        }
        if (r == Complete && saved && inputPos < savedInput) r = Partial;
        if (r != Mismatch && r != Partial) return r == Complete && saved ? CompleteOpen : r;
        if (r == Partial && !saved) {
            saved = true;
            savedPattern = patternPos;
            savedInput = inputPos;
        }
        patternPos = startPattern;
        inputPos = startInput;
        if (!nextAlternative(e)) {
            if (!saved) return Mismatch;
            patternPos = savedPattern;
            inputPos = savedInput;
            return Partial;
        }
        startPattern = patternPos;
    }
}

PictureResult TPXPictureValidator::picture(char* input, Boolean autoFill) {
    if (!checkSyntax()) return BadPicture;
    if (input == nullptr || input[0] == '\0') return Empty;
    const std::size_t n = strnlen(input, kBufferSize);
    if (n >= kBufferSize) return Mismatch;
    inputLen_ = static_cast<short>(n);
    steps_ = 0;
    inputPos = 0;
    patternPos = 0;
    PictureResult r = matchAlternatives(input, patternLen_);
    if (r != Mismatch && inputPos < inputLen_) r = Mismatch;
    if (steps_ > kMaxSteps) return Mismatch;

    if (r == Partial && autoFill) {
        bool appended = false;
        while (patternPos < patternLen_ && !isSpecial(pattern[patternPos]) &&
               inputLen_ < kBufferSize - 1) {
            if (pattern[patternPos] == ';') ++patternPos;  // never the last: checkSyntax
            input[inputLen_++] = pattern[patternPos++];
            input[inputLen_] = '\0';
            appended = true;
        }
        inputPos = 0;
        patternPos = 0;
        if (appended) {
            r = matchAlternatives(input, patternLen_);
            if (r != Mismatch && inputPos < inputLen_) r = Mismatch;
            if (steps_ > kMaxSteps) return Mismatch;
        }
    }

    if (r == CompleteOpen) return Complete;
    if (r == PartialNoFill) return Partial;
    return r;
}
