// Compiling a picture into its program: the item layout, the character tables and the tables
// that decide groups by their first character. picture_run.cpp runs the program.
#include <valdemo/validation/picture_program.h>

#include <algorithm>
#include <new>

#include "validation/picture_index.h"

namespace valdemo {

using namespace picture_notation;

namespace {

// The classes as tables from input byte to stored byte, 0 for a refused byte (the input never
// holds a 0 before its end).
struct ClassTables {
    char out[5][256];
    ClassTables() : out() {
        const char classes[5] = {'#', '?', '&', '!', '@'};
        for (int k = 0; k < 5; ++k) {
            for (int b = 1; b < 256; ++b) {
                char o = 0;
                out[k][b] = matchChar(classes[k], false, static_cast<char>(b), o) ? o : 0;
            }
        }
    }
};
const ClassTables kClasses;

// For each literal character, the table of what it takes (itself, its other case and a space),
// each storing the literal; as matchChar has it for an escaped character. Made at compile time,
// so only the pages of the literals in use are ever read in.
struct LiteralTables {
    char out[256][256];
    constexpr LiteralTables() : out() {
        auto up = [](int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        for (int lit = 0; lit < 256; ++lit) {
            for (int b = 1; b < 256; ++b) {
                if (up(lit) == up(b) || b == ' ') out[lit][b] = static_cast<char>(lit);
            }
        }
    }
};
constexpr LiteralTables kLiterals;

int classOf(char p) {
    switch (p) {
        case '#':
            return 0;
        case '?':
            return 1;
        case '&':
            return 2;
        case '!':
            return 3;
        case '@':
            return 4;
        default:
            return -1;
    }
}

}  // namespace

int PictureProgram::compile(const char* picture) {
    release();
    length_ = 0;
    noMemory_ = false;
    const int n = pictureSyntax(picture);
    if (n == 0) return 0;
    std::memcpy(picture_, picture, static_cast<std::size_t>(n));
    picture_[n] = '\0';
    Scratch scratch;
    short open[kMaxPictureLength];
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const char c = picture_[i];
        if (c == ';') {
            ++i;
        } else if (c == '[' || c == '{') {
            open[depth++] = static_cast<short>(i);
        } else if (c == ']' || c == '}') {
            scratch.close[open[--depth]] = static_cast<short>(i);
        }
    }
    close_ = scratch.close;
    ops_ = scratch.ops;
    alts_ = scratch.alts;
    ranges_ = scratch.ranges;
    sets_ = scratch.sets;
    skips_ = scratch.skips;
    opCount_ = 0;
    altCount_ = 0;
    rangeCount_ = 0;
    setCount_ = 0;
    skipCount_ = 0;
    repeats_ = false;
    compileRange(0, n);
    buildSkips();
    close_ = nullptr;
    if (!keep()) {
        noMemory_ = true;
        return n;
    }
    length_ = static_cast<short>(n);
    return n;
}

// Copies the scratch arrays (where the pointers point) into arrays of their used size.
bool PictureProgram::keep() {
    Op* ops = new (std::nothrow) Op[static_cast<std::size_t>(opCount_ > 0 ? opCount_ : 1)];
    Alt* alts = new (std::nothrow) Alt[static_cast<std::size_t>(altCount_)];
    Range* ranges = new (std::nothrow) Range[static_cast<std::size_t>(rangeCount_)];
    SetTable* sets = setCount_ > 0 ? new (std::nothrow) SetTable[setCount_] : nullptr;
    SkipTable* skips = skipCount_ > 0 ? new (std::nothrow) SkipTable[skipCount_] : nullptr;
    const bool allocated = ops != nullptr && alts != nullptr && ranges != nullptr &&
                           (setCount_ == 0 || sets != nullptr) &&
                           (skipCount_ == 0 || skips != nullptr);
    if (allocated) {
        std::copy(ops_, ops_ + opCount_, ops);
        std::copy(alts_, alts_ + altCount_, alts);
        std::copy(ranges_, ranges_ + rangeCount_, ranges);
        std::copy(sets_, sets_ + setCount_, sets);
        std::copy(skips_, skips_ + skipCount_, skips);
    }
    ops_ = ops;
    alts_ = alts;
    ranges_ = ranges;
    sets_ = sets;
    skips_ = skips;
    // Without all of them, the ones made go again and the program is empty.
    if (!allocated) release();
    return allocated;
}

void PictureProgram::release() {
    delete[] ops_;
    delete[] alts_;
    delete[] ranges_;
    delete[] sets_;
    delete[] skips_;
    ops_ = nullptr;
    alts_ = nullptr;
    ranges_ = nullptr;
    sets_ = nullptr;
    skips_ = nullptr;
}

// The alternatives of the range [b, e), as the procedures try them: one at b, then one after each
// "," that their walk over whole terms stops at, unless it is the range's last character.
int PictureProgram::compileRange(int b, int e) {
    const int r = rangeCount_++;
    short starts[kMaxItems];
    int count = 0;
    int a = b;
    for (;;) {
        starts[count++] = static_cast<short>(a);
        // Whole terms up to the next ",", at least one: after an empty alternative (at a ",")
        // that "," counts as a term, so the alternative after it is passed over.
        int j = a;
        do {
            j = pictureWalkTerm(picture_, j, e);
        } while (j < e && picture_[j] != ',');
        if (j < e) ++j;
        if (j >= e) break;
        a = j;
    }
    ranges_[r].firstAlt = altCount_;
    ranges_[r].altCount = static_cast<short>(count);
    ranges_[r].end = static_cast<short>(e);
    const int first = altCount_;
    altCount_ = static_cast<short>(altCount_ + count);
    for (int k = 0; k < count; ++k) compileAlt(first + k, starts[k], e);
    return r;
}

// The items of the alternative from b to the next "," of its level or e.
void PictureProgram::compileAlt(int alt, int b, int e) {
    int count = 0;
    int j = b;
    while (j < e && picture_[j] != ',') {
        if (picture_[j] == '*') {
            ++j;
            while (j < e && isDigit(picture_[j])) ++j;
        }
        j = pictureWalkTerm(picture_, j, e);
        ++count;
    }
    Alt& a = alts_[alt];
    a.firstOp = opCount_;
    a.opCount = static_cast<short>(count);
    a.endSrc = static_cast<short>(j);
    const int first = opCount_;
    opCount_ = static_cast<short>(opCount_ + count);
    int pos = b;
    for (int k = 0; k < count; ++k) {
        Op op;
        op.src = static_cast<short>(pos);
        op.restOptional = pictureOptionalFrom(picture_, pos, e);
        const char p = picture_[pos];
        if (p == '*') {
            int t = pos + 1;
            int n = 0;
            while (t < e && isDigit(picture_[t])) {
                const int digit = picture_[t] - '0';
                n = n > (32767 - digit) / 10 ? 32767 : n * 10 + digit;
                ++t;
            }
            op.kind = kRepeat;
            repeats_ = true;
            op.count = static_cast<short>(n);
            op.termSrc = static_cast<short>(t);
            op.stop = pictureWalkTerm(picture_, t, e);
            op.body = static_cast<short>(compileRange(t, op.stop));
            const Range& body = ranges_[op.body];
            const Alt& inner = alts_[body.firstAlt];
            if (body.altCount == 1 && inner.opCount == 1) {
                op.item = inner.firstOp;
                const Kind k1 = ops_[inner.firstOp].kind;
                if (k1 == kClass || k1 == kLiteral || k1 == kSet || k1 == kOptionalSet)
                    op.kind = kRepeatItem;
            }
        } else if (p == '{' || p == '[') {
            op.stop = static_cast<short>(close_[pos] + 1 < e ? close_[pos] + 1 : e);
            int spent = 0;
            std::uint8_t stepsAt[kMaxPictureLength] = {};
            if (setCount_ < kMaxSets && measureSet(pos, 0, spent, stepsAt)) {
                SetTable& t = sets_[setCount_];
                t.out[0] = 0;
                t.steps[0] = static_cast<std::uint8_t>(spent);
                for (int c = 1; c < 256; ++c) {
                    const int item = firstItem(pos, static_cast<char>(c));
                    char o = 0;
                    if (item >= 0) {
                        const bool escaped = picture_[item] == ';';
                        matchChar(picture_[item + (escaped ? 1 : 0)], escaped, static_cast<char>(c),
                                  o);
                    }
                    t.out[c] = o;
                    t.steps[c] = item >= 0 ? stepsAt[item] : static_cast<std::uint8_t>(spent);
                }
                op.kind = p == '{' ? kSet : kOptionalSet;
                op.arg = setCount_++;
            } else {
                op.kind = p == '{' ? kGroup : kOptional;
                op.body = static_cast<short>(compileRange(pos + 1, close_[pos]));
                if (setCount_ < kMaxSets && buildDispatch(op.body, sets_[setCount_]))
                    op.table = setCount_++;
            }
        } else {
            // A class or a literal: the picture's character is stored for a literal. A ";" is
            // always followed by its character inside the range in a usable picture; the
            // procedures take a lone one as the literal ";".
            const bool escaped = p == ';' && pos + 1 < e;
            const char c = escaped ? picture_[pos + 1] : p;
            op.stop = static_cast<short>(pos + (escaped ? 2 : 1));
            op.failPos = static_cast<short>(pos + (escaped ? 1 : 0));
            const int cls = escaped ? -1 : classOf(c);
            if (cls >= 0) {
                op.kind = kClass;
                op.map = kClasses.out[cls];
            } else {
                op.kind = kLiteral;
                op.map = kLiterals.out[static_cast<unsigned char>(c)];
            }
        }
        ops_[first + k] = op;
        pos = op.stop;
    }
    // The runs of character items, counted from their ends.
    int run = 0;
    for (int k = count - 1; k >= 0; --k) {
        Op& op = ops_[first + k];
        run = op.kind <= kLiteral ? std::min(run + 1, 255) : 0;
        op.run = static_cast<std::uint8_t>(run);
    }
}

// Whether the group opening at open is a set: each alternative one term that is a character item,
// an escape pair or a "{" set. Records for each item the steps from the group's first alternative
// up to and including that item's match (base: steps before the group), and in spent the steps of
// a byte no alternative takes.
bool PictureProgram::measureSet(int open, int base, int& spent, std::uint8_t* stepsAt) const {
    const int e = close_[open];
    int a = open + 1;
    spent = 0;
    if (a >= e) return false;
    for (;;) {
        const char p = picture_[a];
        if (p == ',' || p == '*' || p == '[') return false;
        const int end = p == '{' ? close_[a] + 1 : (p == ';' ? a + 2 : a + 1);
        if (end != e && picture_[end] != ',') return false;
        if (p == '{') {
            int inner = 0;
            if (!measureSet(a, base + spent + 1, inner, stepsAt)) return false;
            spent += 1 + inner;
        } else {
            stepsAt[a] = static_cast<std::uint8_t>(base + spent + 1);
            spent += 1;
        }
        const int next = end < e ? end + 1 : end;
        if (next >= e) break;
        a = next;
    }
    return true;
}

// The item of the set opening at open that takes c, or -1: the first in the order the
// alternatives are tried.
int PictureProgram::firstItem(int open, char c) const {
    const int e = close_[open];
    int a = open + 1;
    for (;;) {
        const char p = picture_[a];
        int end;
        if (p == '{') {
            const int item = firstItem(a, c);
            if (item >= 0) return item;
            end = close_[a] + 1;
        } else {
            char out = 0;
            const bool escaped = p == ';';
            if (matchChar(escaped ? picture_[a + 1] : p, escaped, c, out)) return a;
            end = a + (escaped ? 2 : 1);
        }
        const int next = end < e ? end + 1 : end;
        if (next >= e) return -1;
        a = next;
    }
}

// The skip tables of the first ranges of several alternatives where a byte passes over any.
void PictureProgram::buildSkips() {
    for (int r = 0; r < rangeCount_ && skipCount_ < kMaxSkips; ++r) {
        Range& rg = ranges_[r];
        if (rg.altCount < 2) continue;
        SkipTable& t = skips_[skipCount_];
        bool any = false;
        t.count[0] = 0;
        for (int b = 1; b < 256; ++b) {
            int k = 0;
            while (k < rg.altCount && k < 255) {
                const Alt& a = alts_[rg.firstAlt + k];
                if (a.opCount == 0) break;
                const Op& first = ops_[a.firstOp];
                if (first.kind > kLiteral || take(first, static_cast<char>(b)) != 0) break;
                ++k;
            }
            t.count[b] = static_cast<std::uint8_t>(k);
            any = any || k > 0;
        }
        if (any) rg.skip = skipCount_++;
    }
}

// The dispatch table of the group whose range is range (see SetTable); whether it decides any
// byte.
bool PictureProgram::buildDispatch(int range, SetTable& t) const {
    const Range& rg = ranges_[range];
    bool decides = false;
    t.out[0] = 0;
    t.steps[0] = kGeneral;
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        int steps = 0;
        char out = 0;
        bool general = true;
        int k = 0;
        for (; k < rg.altCount; ++k) {
            const Alt& a = alts_[rg.firstAlt + k];
            if (a.opCount == 0) break;
            const Op& first = ops_[a.firstOp];
            char o = 0;
            if (first.kind <= kLiteral) {
                o = take(first, c);
                steps += 1;
            } else if (first.kind == kSet) {
                o = sets_[first.arg].out[b];
                steps += 1 + sets_[first.arg].steps[b];
            } else {
                break;
            }
            if (o == 0) continue;  // the alternative fails on its first item
            if (a.opCount == 1) {
                out = o;
                general = false;
            }
            break;
        }
        if (k == rg.altCount) general = false;  // every alternative refuses the byte
        if (steps >= kGeneral) general = true;
        t.out[b] = general ? 0 : out;
        t.steps[b] = general ? kGeneral : static_cast<std::uint8_t>(steps);
        decides = decides || !general;
    }
    return decides;
}

}  // namespace valdemo
