// Compiling a picture into its program: the item layout, the character tables and the tables
// that decide groups by their first character. picture_run.cpp runs the program.
#include <valdemo/validation/picture_program.h>

#include <algorithm>
#include <new>

#include "validation/picture_syntax.h"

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
    ops_ = scratch.ops;
    alts_ = scratch.alts;
    ranges_ = scratch.ranges;
    sets_ = scratch.sets;
    dispatches_ = scratch.dispatches;
    skips_ = scratch.skips;
    opCount_ = 0;
    altCount_ = 0;
    rangeCount_ = 0;
    setCount_ = 0;
    dispatchCount_ = 0;
    skipCount_ = 0;
    repeats_ = false;
    compileRange(0, n);
    buildSkips();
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
    DispatchTable* dispatches =
        dispatchCount_ > 0 ? new (std::nothrow) DispatchTable[dispatchCount_] : nullptr;
    SkipTable* skips = skipCount_ > 0 ? new (std::nothrow) SkipTable[skipCount_] : nullptr;
    const bool allocated = ops != nullptr && alts != nullptr && ranges != nullptr &&
                           (setCount_ == 0 || sets != nullptr) &&
                           (dispatchCount_ == 0 || dispatches != nullptr) &&
                           (skipCount_ == 0 || skips != nullptr);
    if (allocated) {
        std::copy(ops_, ops_ + opCount_, ops);
        std::copy(alts_, alts_ + altCount_, alts);
        std::copy(ranges_, ranges_ + rangeCount_, ranges);
        std::copy(sets_, sets_ + setCount_, sets);
        std::copy(dispatches_, dispatches_ + dispatchCount_, dispatches);
        std::copy(skips_, skips_ + skipCount_, skips);
    }
    ops_ = ops;
    alts_ = alts;
    ranges_ = ranges;
    sets_ = sets;
    dispatches_ = dispatches;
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
    delete[] dispatches_;
    delete[] skips_;
    ops_ = nullptr;
    alts_ = nullptr;
    ranges_ = nullptr;
    sets_ = nullptr;
    dispatches_ = nullptr;
    skips_ = nullptr;
}

// The alternatives of the range [b, e), as the procedures try them (nextAlternative).
int PictureProgram::compileRange(int b, int e) {
    const int r = rangeCount_++;
    short starts[kMaxItems];
    int count = 0;
    for (int a = b; a < e || count == 0; a = nextAlternative(picture_, a, e)) {
        starts[count++] = static_cast<short>(a);
    }
    ranges_[r].firstAlt = altCount_;
    ranges_[r].altCount = static_cast<short>(count);
    ranges_[r].end = static_cast<short>(e);
    const int first = altCount_;
    altCount_ = static_cast<short>(altCount_ + count);
    for (int k = 0; k < count; ++k) compileAlt(first + k, starts[k], e);
    return r;
}

// The items of the alternative from b to its "," or e. Its items take their places in ops_
// first: the ranges inside them are compiled after them.
void PictureProgram::compileAlt(int alt, int b, int e) {
    int count = 0;
    int end = b;
    for (; end < e && picture_[end] != ','; end = itemAt(picture_, end, e).end) ++count;
    Alt& a = alts_[alt];
    a.firstOp = opCount_;
    a.opCount = static_cast<short>(count);
    a.endSrc = static_cast<short>(end);
    const int first = opCount_;
    opCount_ = static_cast<short>(opCount_ + count);
    for (int k = 0, pos = b; k < count; ++k) {
        const PictureItem item = itemAt(picture_, pos, e);
        ops_[first + k] = compileItem(item, e);
        pos = item.end;
    }
    markRuns(first, count);
}

// One item of a range ending at e.
PictureProgram::Op PictureProgram::compileItem(const PictureItem& item, int e) {
    Op op;
    op.src = static_cast<short>(item.begin);
    op.stop = static_cast<short>(item.end);
    op.restOptional = optionalFrom(picture_, item.begin, e);
    switch (item.kind) {
        case ItemKind::repeat:
            compileRepeat(item, op);
            break;
        case ItemKind::group:
        case ItemKind::optional:
            compileGroup(item, op);
            break;
        default:
            compileCharacter(item, op);
            break;
    }
    return op;
}

// A class or a literal: the picture's character is stored for a literal, and a refused
// character leaves the picture cursor on the picture's character.
void PictureProgram::compileCharacter(const PictureItem& item, Op& op) {
    op.failPos = static_cast<short>(item.end - 1);
    const int cls = item.kind == ItemKind::escaped ? -1 : classOf(item.c);
    if (cls >= 0) {
        op.kind = kClass;
        op.map = kClasses.out[cls];
        op.keeps = true;
        for (int b = 1; b < 256; ++b) {
            const auto stored = static_cast<unsigned char>(op.map[b]);
            op.keeps = op.keeps && (stored == 0 || stored == b);
        }
    } else {
        op.kind = kLiteral;
        op.map = kLiterals.out[static_cast<unsigned char>(item.c)];
    }
}

// A repetition, with the range of its term; one whose term is a single character item or set
// runs as one loop.
void PictureProgram::compileRepeat(const PictureItem& item, Op& op) {
    op.kind = kRepeat;
    repeats_ = true;
    op.count = static_cast<short>(item.count);
    op.termSrc = static_cast<short>(item.inner);
    op.body = static_cast<short>(compileRange(item.inner, item.end));
    const Range& body = ranges_[op.body];
    const Alt& inner = alts_[body.firstAlt];
    if (body.altCount == 1 && inner.opCount == 1) {
        op.item = inner.firstOp;
        const Kind k = ops_[inner.firstOp].kind;
        if (k == kClass || k == kLiteral || k == kSet || k == kOptionalSet) op.kind = kRepeatItem;
    }
}

// A group or optional group: a set when it is one, otherwise its range, with a dispatch table
// when its first character decides some bytes.
void PictureProgram::compileGroup(const PictureItem& item, Op& op) {
    const bool optional = item.kind == ItemKind::optional;
    const int steps = setSteps(item.inner, item.close);
    if (tableFree() && steps > 0) {
        compileSet(item, sets_[setCount_]);
        op.kind = optional ? kOptionalSet : kSet;
        op.arg = setCount_++;
        op.weight = static_cast<std::uint8_t>(std::min(steps, 255));
        return;
    }
    op.kind = optional ? kOptional : kGroup;
    op.body = static_cast<short>(compileRange(item.inner, item.close));
    if (tableFree() && buildDispatch(op.body, dispatches_[dispatchCount_])) {
        op.table = dispatchCount_++;
        op.weight = static_cast<std::uint8_t>(std::min<int>(ranges_[op.body].altCount, 255));
    }
}

// The set table of the group item, a set.
void PictureProgram::compileSet(const PictureItem& item, SetTable& t) const {
    t.out[0] = 0;
    for (int c = 1; c < 256; ++c) {
        char out = 0;
        const int at = firstItem(item.inner, item.close, static_cast<char>(c), out);
        t.out[c] = at >= 0 ? out : 0;
    }
}

// The runs of character items of the alternative whose items start at ops_[first], counted from
// their ends.
void PictureProgram::markRuns(int first, int count) {
    int run = 0;
    for (int k = count - 1; k >= 0; --k) {
        Op& op = ops_[first + k];
        run = op.kind <= kLiteral ? std::min(run + 1, 255) : 0;
        op.run = static_cast<std::uint8_t>(run);
    }
}

// Whether the group inside [b, e) is a set (each alternative one term that is a character item,
// an escape pair or a "{" set): the steps of trying all its items, or 0 when it is not one.
int PictureProgram::setSteps(int b, int e) const {
    if (b >= e) return 0;
    int steps = 0;
    for (int a = b;;) {
        const PictureItem item = itemAt(picture_, a, e);
        if (item.kind == ItemKind::comma || item.kind == ItemKind::repeat ||
            item.kind == ItemKind::optional)
            return 0;
        if (item.end != e && picture_[item.end] != ',') return 0;
        if (item.kind == ItemKind::group) {
            const int inner = setSteps(item.inner, item.close);
            if (inner == 0) return 0;
            steps += inner;
        }
        steps += 1;
        const int next = item.end < e ? item.end + 1 : item.end;
        if (next >= e) break;
        a = next;
    }
    return steps;
}

// The item of the set inside [b, e) that takes c, or -1: the first in the order the alternatives
// are tried; out gets what it stores.
int PictureProgram::firstItem(int b, int e, char c, char& out) const {
    for (int a = b;;) {
        const PictureItem item = itemAt(picture_, a, e);
        if (item.kind == ItemKind::group) {
            const int at = firstItem(item.inner, item.close, c, out);
            if (at >= 0) return at;
        } else if (matchChar(item.c, item.kind == ItemKind::escaped, c, out)) {
            return a;
        }
        const int next = item.end < e ? item.end + 1 : item.end;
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

// The dispatch table of the group whose range is range; whether it decides any byte.
bool PictureProgram::buildDispatch(int range, DispatchTable& t) const {
    const Range& rg = ranges_[range];
    bool any = false;
    t.out[0] = 0;
    t.decides[0] = false;
    for (int b = 1; b < 256; ++b) {
        char out = 0;
        bool decides = false;
        int k = 0;
        for (; k < rg.altCount; ++k) {
            const Alt& a = alts_[rg.firstAlt + k];
            if (a.opCount == 0) break;
            const Op& first = ops_[a.firstOp];
            char o = 0;
            if (first.kind <= kLiteral) {
                o = take(first, static_cast<char>(b));
            } else if (first.kind == kSet) {
                o = sets_[first.arg].out[b];
            } else {
                break;
            }
            if (o == 0) continue;  // the alternative fails on its first item
            if (a.opCount == 1) {
                out = o;
                decides = true;
            }
            break;
        }
        if (k == rg.altCount) decides = true;  // every alternative refuses the byte
        t.out[b] = decides ? out : 0;
        t.decides[b] = decides;
        any = any || decides;
    }
    return any;
}

}  // namespace valdemo
