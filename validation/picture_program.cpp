// Compiling a picture into its program and running the program. One file of about 800 lines on
// purpose: the compiler and the runner share the item layout, the class tables and take(), and
// both must keep to the plain procedures' steps and cursors exactly; split, that promise would
// rest on two files.
#include "validation/picture_program.h"

#include <algorithm>
#include <climits>
#include <new>

#include "validation/picture_index.h"
#include "validation/picture_match.h"
#include "validation/picture_memo.h"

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

// The position after the term at i (a character, an escape pair or a whole group), at most e, as
// the procedures' walk finds it.
short PictureProgram::walkTerm(int i, int e) const {
    int depth = 0;
    do {
        if (i >= e) return static_cast<short>(e);
        switch (picture_[i]) {
            case '[':
            case '{':
                ++depth;
                break;
            case ']':
            case '}':
                --depth;
                break;
            case ';':
                ++i;
                break;
            default:
                break;
        }
        ++i;
    } while (depth != 0);
    return static_cast<short>(i < e ? i : e);
}

// Whether the input running out at j leaves only optional parts up to e: open repetitions with
// their terms and optional groups. A counted repetition is stepped over by its "*" only, so the
// walk stops at its count.
bool PictureProgram::optionalRest(int j, int e) const {
    while (j < e) {
        if (picture_[j] == '*') {
            if (!(j + 1 < e && isDigit(picture_[j + 1]))) ++j;
            j = walkTerm(j, e);
        } else if (picture_[j] == '[') {
            j = walkTerm(j, e);
        } else {
            break;
        }
    }
    return j >= e;
}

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
            j = walkTerm(j, e);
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
        j = walkTerm(j, e);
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
        op.restOptional = optionalRest(pos, e);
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
            op.count = static_cast<short>(n);
            op.termSrc = static_cast<short>(t);
            op.stop = walkTerm(t, e);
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

// The match over the program, one procedure per kind of part, as the plain procedures do it.
// Run<false> gives up beyond kSwitchSteps; Run<true> remembers the answers of ranges and
// repetitions (PictureMemo) and gives up beyond the budget, counting for a remembered part the
// steps it counted when it was worked out: it gives the plain procedures' results, texts and step
// counts, however often a part is asked for again.
template <bool Memo>
class PictureProgram::Run {
  public:
    static constexpr long kLimit = Memo ? kMaxSteps : kSwitchSteps;

    Run(const PictureProgram& p, char* input, int len, PictureMemo* memo = nullptr)
        : p_(p), input_(input), len_(len), memo_(memo) {}

    PictureResult whole() {
        in_ = 0;
        pos_ = 0;
        const PictureResult r = wholeRange();
        if (steps_ > kLimit) return Mismatch;
        return r != Mismatch && in_ < len_ ? Mismatch : r;
    }
    [[gnu::noinline]] PictureResult fill(PictureResult r);
    // The steps the plain procedures would have counted: those taken, and those of the
    // remembered parts (saturated far beyond the budget).
    long counted() const { return steps_ + saved_; }

    const PictureProgram& p_;
    char* const input_;
    int len_;
    int in_ = 0;
    int pos_ = 0;
    long steps_ = 0;

  private:
    // alternatives(0), with the usual picture of one alternative run without that call.
    PictureResult wholeRange() {
        const Range& rg = p_.ranges_[0];
        if (rg.altCount != 1) return alternatives(0);
        const PictureResult r = sequence(p_.alts_[rg.firstAlt]);
        if (r == Mismatch) {
            in_ = 0;
            pos_ = rg.end;
        }
        return r;
    }
    bool dispatch(const Op& op, char& out, long& steps) const;
    PictureResult runPass(const Op& op);
    PictureResult sequence(const Alt& a);
    PictureResult alternatives(int range);
    PictureResult alternativesRun(int range);
    PictureResult repeat(const Op& op);
    PictureResult repeatRun(const Op& op);
    PictureResult repeatItem(const Op& op);
    template <typename Work>
    PictureResult remembered(int id, Work work);
    PictureMemo::Answer answer(PictureResult r, long steps) const;
    void keepMarks(int id, int from, PictureResult r);

    // Every byte the match stores goes through here: in memo mode a changed byte starts a new
    // epoch, which retires every answer kept so far.
    void put(char* at, char out) {
        if constexpr (Memo) {
            if (*at != out) ++epoch_;
        }
        *at = out;
    }

    PictureMemo* const memo_;
    std::uint32_t epoch_ = 1;
    long saved_ = 0;
    static constexpr long kSavedCap = 1L << 40;
};

// One alternative; see PictureMatch::matchSequence. The input cursor and the step count live in
// locals while character items are matched, since the writes to the input could otherwise alias
// them and force reloads; they are handed back before another procedure runs.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::sequence(const Alt& a) {
    PictureResult state = Empty;
    const Op* op = p_.ops_ + a.firstOp;
    const Op* const end = op + a.opCount;
    char* const input = input_;
    const int len = len_;
    int in = in_;
    long steps = steps_;
    for (; op != end; ++op) {
        if (++steps > kLimit) {
            pos_ = op->src;
            in_ = in;
            steps_ = steps;
            return Mismatch;
        }
        if (in >= len) {
            pos_ = op->src;
            in_ = in;
            steps_ = steps;
            if (state == Empty) return Empty;
            return op->restOptional ? CompleteOpen : state;
        }
        const Kind kind = op->kind;
        if (kind <= kLiteral) {
            // The run of character items from here takes what it can in one loop, each item
            // counting its step; the item that refuses, or that finds the input used up, is
            // then met by the next round as it would have been.
            const int n = std::min(static_cast<int>(op->run), len - in);
            int taken = 0;
            if (steps + n - 1 <= kLimit) {
                for (; taken < n; ++taken) {
                    const char out = op[taken].map[static_cast<unsigned char>(input[in + taken])];
                    if (out == 0) break;
                    put(input + in + taken, out);
                }
            } else if (const char out = take(*op, input[in]); out != 0) {
                put(input + in, out);
                taken = 1;
            }
            if (taken == 0) {
                pos_ = op->failPos;
                in_ = in;
                steps_ = steps;
                return Mismatch;
            }
            in += taken;
            steps += taken - 1;
            op += taken - 1;
            state = Partial;
            continue;
        }
        PictureResult r = Complete;
        if (kind == kSet || kind == kOptionalSet) {
            const SetTable& t = p_.sets_[op->arg];
            const auto b = static_cast<unsigned char>(input[in]);
            steps += t.steps[b];
            const char out = steps > kLimit ? 0 : t.out[b];
            if (out != 0) {
                put(input + in++, out);
            } else if (kind == kOptionalSet) {
                r = CompleteOpen;  // the optional group is skipped
            } else {
                pos_ = op->stop;
                in_ = in;
                steps_ = steps;
                return Mismatch;
            }
        } else {
            in_ = in;
            steps_ = steps;
            char out = 0;
            long after = steps;
            if (op->table != kNoTable && dispatch(*op, out, after)) {
                steps = after;
                if (out != 0) {
                    put(input + in++, out);
                } else if (kind == kOptional) {
                    r = CompleteOpen;  // the optional group is skipped
                } else {
                    pos_ = op->stop;
                    steps_ = steps;
                    return Mismatch;
                }
                state = r == CompleteOpen ? PartialNoFill : Partial;
                continue;
            }
            switch (kind) {
                case kGroup:
                    r = alternatives(op->body);
                    if (!isUnfinished(r)) pos_ = op->stop;
                    if (!isCompleted(r)) return r;
                    break;
                case kOptional:
                    r = alternatives(op->body);
                    if (isUnfinished(r)) return r;
                    if (r == Mismatch) r = CompleteOpen;  // the optional group is skipped
                    break;
                case kRepeat:
                    r = repeat(*op);
                    if (!isCompleted(r)) return r;
                    break;
                default:
                    r = repeatItem(*op);
                    if (!isCompleted(r)) return r;
                    break;
            }
            in = in_;
            steps = steps_;
        }
        state = r == CompleteOpen ? PartialNoFill : Partial;
    }
    pos_ = a.endSrc;
    in_ = in;
    steps_ = steps;
    return state == PartialNoFill ? CompleteOpen : Complete;
}

// A complete alternative after a partial one gives CompleteOpen (or Partial when it got less far
// into the input), so nothing is filled after it. An alternative whose first item is a character
// item refusing the input character is passed over with the one step it would count.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::alternatives(int range) {
    if constexpr (Memo) {
        return remembered(range, [this, range] { return alternativesRun(range); });
    } else {
        return alternativesRun(range);
    }
}

template <bool Memo>
PictureResult PictureProgram::Run<Memo>::alternativesRun(int range) {
    const Range& rg = p_.ranges_[range];
    const int startInput = in_;
    const Alt* a = p_.alts_ + rg.firstAlt;
    if (rg.altCount == 1) {
        const PictureResult r = sequence(*a);
        if (r == Mismatch) {
            in_ = startInput;
            pos_ = rg.end;
        }
        return r;
    }
    const Alt* const end = a + rg.altCount;
    if (rg.skip != kNoTable && in_ < len_) {
        const int k = p_.skips_[rg.skip].count[static_cast<unsigned char>(input_[in_])];
        a += k;
        steps_ += k;
    }
    bool saved = false;
    int savedPattern = 0;
    int savedInput = 0;
    for (; a != end; ++a) {
        if (a->opCount > 0 && in_ < len_) {
            const Op& first = p_.ops_[a->firstOp];
            if (first.kind <= kLiteral && take(first, input_[in_]) == 0) {
                ++steps_;
                continue;
            }
        }
        PictureResult r = sequence(*a);
        if (r == Complete && saved && in_ < savedInput) r = Partial;
        if (r != Mismatch && r != Partial) return r == Complete && saved ? CompleteOpen : r;
        if (r == Partial && !saved) {
            saved = true;
            savedPattern = pos_;
            savedInput = in_;
        }
        in_ = startInput;
    }
    if (!saved) {
        pos_ = rg.end;
        return Mismatch;
    }
    pos_ = savedPattern;
    in_ = savedInput;
    return Partial;
}

// The group at op (with a table) against the character at the input cursor, the step count
// before the group in steps: whether the table decides it within the budget; if so, the byte
// stored in out (0 where the group fails or is skipped) and the steps after the group in steps.
template <bool Memo>
inline bool PictureProgram::Run<Memo>::dispatch(const Op& op, char& out, long& steps) const {
    const SetTable& t = p_.sets_[op.table];
    const auto b = static_cast<unsigned char>(input_[in_]);
    if (t.steps[b] == kGeneral || steps + t.steps[b] > kLimit) return false;
    steps += t.steps[b];
    out = t.out[b];
    return true;
}

// One pass of a repetition: its term's range, or, for a term that is a group with a table which
// decides the character, what that range would give: the pass's item step, then the group's.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::runPass(const Op& op) {
    if (op.item >= 0 && in_ < len_) {
        const Op& g = p_.ops_[op.item];
        char out = 0;
        long after = steps_ + 1;
        if (g.table != kNoTable && after <= kLimit && dispatch(g, out, after)) {
            steps_ = after;
            if (out != 0) {
                put(input_ + in_++, out);
                return Complete;
            }
            pos_ = op.stop;
            return g.kind == kOptional ? CompleteOpen : Mismatch;
        }
        if (g.kind == kGroup || g.kind == kOptional) {
            // The term's range holds this group alone: what its one alternative (sequence) and
            // the range (alternatives) would make of the group's result, without the two calls.
            const Range& body = p_.ranges_[op.body];
            if (++steps_ > kLimit) {
                pos_ = body.end;
                return Mismatch;
            }
            const int start = in_;
            PictureResult r = alternatives(g.body);
            if (g.kind == kOptional) {
                if (isUnfinished(r)) return r;
                if (r == Mismatch) r = CompleteOpen;  // the optional group is skipped
            } else {
                if (!isUnfinished(r)) pos_ = g.stop;
                if (r == Mismatch) {
                    in_ = start;
                    pos_ = body.end;
                }
                if (!isCompleted(r)) return r;
            }
            pos_ = p_.alts_[body.firstAlt].endSrc;
            return r == CompleteOpen ? CompleteOpen : Complete;
        }
    }
    return alternatives(op.body);
}

// A pass that completes without consuming input ends the repetition: every further pass would
// start exactly where it did.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::repeat(const Op& op) {
    if constexpr (Memo) {
        return remembered(PictureMemo::kIds / 2 + static_cast<int>(&op - p_.ops_),
                          [this, &op] { return repeatRun(op); });
    } else {
        return repeatRun(op);
    }
}

template <bool Memo>
PictureResult PictureProgram::Run<Memo>::repeatRun(const Op& op) {
    // A term that is one group with a table: the passes whose character the table decides and
    // takes run in one loop (each counts the pass's step and the group's); the others, and the
    // pass that ends the repetition, run whole.
    const SetTable* const table =
        op.item >= 0 && p_.ops_[op.item].table != kNoTable ? &p_.sets_[p_.ops_[op.item].table]
                                                          : nullptr;
    const int count = op.count;
    const int marks = Memo ? memo_->marks() : 0;
    // In memo mode each pass start of an open repetition is marked: the rest of the repetition
    // from there is the repetition started there.
    const bool marking = Memo && count == 0;
    PictureResult r = Complete;
    int pass = 0;
    for (;;) {
        if (table != nullptr) {
            // Locals, since the writes to the input could otherwise alias the members.
            char* const input = input_;
            const int len = len_;
            const int last = count > 0 ? count : INT_MAX;
            int in = in_;
            long steps = steps_;
            const int first = pass;
            while (pass < last && in < len) {
                const auto b = static_cast<unsigned char>(input[in]);
                const int spent = 1 + table->steps[b];
                const char out = table->out[b];
                if (table->steps[b] == kGeneral || out == 0 || steps + spent > kLimit) break;
                if (marking) memo_->mark(in, epoch_, steps + saved_);
                steps += spent;
                put(input + in++, out);
                ++pass;
            }
            if (pass != first) r = Complete;
            in_ = in;
            steps_ = steps;
        }
        if (count > 0 && pass >= count) break;
        const int before = in_;
        if (marking) memo_->mark(in_, epoch_, counted());
        const Alt& first = p_.alts_[p_.ranges_[op.body].firstAlt];
        if (in_ >= len_ && first.opCount > 0 && steps_ < kLimit) {
            // A pass at the end of the input: the term's first alternative counts its first
            // item's step and finds the input used up, so the pass is Empty, the picture cursor
            // on that item.
            ++steps_;
            pos_ = p_.ops_[first.firstOp].src;
            if (count > 0) return Partial;
            r = CompleteOpen;
            break;
        }
        r = runPass(op);
        ++pass;
        if (count > 0) {
            if (!isCompleted(r)) return r == Empty ? Partial : r;
            if (in_ == before) break;
        } else if (r != Complete || in_ == before) {
            if (r == Empty || r == Mismatch || r == Complete) r = CompleteOpen;
            break;
        }
    }
    pos_ = op.stop;
    if constexpr (Memo) {
        if (marking) keepMarks(PictureMemo::kIds / 2 + static_cast<int>(&op - p_.ops_), marks, r);
    }
    return r;
}

// The answer of a part that gave r, the cursors where they are and steps counted.
template <bool Memo>
PictureMemo::Answer PictureProgram::Run<Memo>::answer(PictureResult r, long steps) const {
    PictureMemo::Answer a;
    a.result = static_cast<std::uint8_t>(r);
    a.in = static_cast<std::uint8_t>(in_);
    a.pos = static_cast<std::uint8_t>(pos_);
    a.steps = steps < static_cast<long>(PictureMemo::kMaxSteps)
                  ? static_cast<std::uint32_t>(steps)
                  : PictureMemo::kMaxSteps;
    return a;
}

// The answer kept for part id (worked out by work() when there is none), so that the match
// continues as if the part had run: its cursors, its result, and its steps counted.
template <bool Memo>
template <typename Work>
PictureResult PictureProgram::Run<Memo>::remembered(int id, Work work) {
    PictureMemo::Answer a;
    if (memo_->find(id, in_, epoch_, a)) {
        in_ = a.in;
        pos_ = a.pos;
        saved_ = std::min(saved_ + static_cast<long>(a.steps), kSavedCap);
        return static_cast<PictureResult>(a.result);
    }
    const int start = in_;
    const std::uint32_t epoch = epoch_;
    const long before = counted();
    const PictureResult r = work();
    // A part cut off by the budget, or one that changed a byte, gives no answer to keep.
    if (epoch_ == epoch && steps_ <= kLimit)
        memo_->keep(id, start, epoch, answer(r, counted() - before));
    return r;
}

// The open repetition id has ended with r: each of its pass starts since mark from, where no
// byte has changed value after it, gives the answer of the repetition started there.
template <bool Memo>
void PictureProgram::Run<Memo>::keepMarks(int id, int from, PictureResult r) {
    if (steps_ <= kLimit) {
        for (int i = from; i < memo_->marks(); ++i) {
            const PictureMemo::Mark& m = memo_->markAt(i);
            if (m.epoch == epoch_) memo_->keep(id, m.in, epoch_, answer(r, counted() - m.steps));
        }
    }
    memo_->dropMarks(from);
}

// The passes of a repetition of one character item or one set, in one loop, counting the step
// of each pass's item as the procedures do; the cursors and the step count live in locals, since
// the writes to the input could otherwise alias them.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::repeatItem(const Op& op) {
    const Op& item = p_.ops_[op.item];
    const int count = op.count;
    long steps = steps_;
    int in = in_;
    const int len = len_;
    char* const input = input_;
    PictureResult r = count > 0 ? Complete : CompleteOpen;
    int at = op.stop;
    if (item.kind == kClass || item.kind == kLiteral) {
        // The passes that take a character, in one loop while no pass can go over the budget;
        // the pass that ends the repetition is then made below.
        const char* const map = item.map;
        int pass = 0;
        if (steps + (len - in) + 1 <= kLimit) {
            const int limit = count > 0 ? std::min(count, len - in) : len - in;
            while (pass < limit) {
                const char out = map[static_cast<unsigned char>(input[in])];
                if (out == 0) break;
                put(input + in++, out);
                ++pass;
            }
            steps += pass;
        }
        for (; count == 0 || pass < count; ++pass) {
            const bool over = ++steps > kLimit;
            if (!over && in >= len) {
                if (count > 0) {
                    at = op.termSrc;
                    r = Partial;
                }
                break;
            }
            const char out = over ? 0 : take(item, input[in]);
            if (out == 0) {
                if (count > 0) r = Mismatch;
                break;
            }
            put(input + in++, out);
        }
    } else {
        // A set: each pass takes one character or, for "[", ends the repetition on a miss, as
        // the pass completes open without consuming anything.
        const SetTable& t = p_.sets_[item.arg];
        const bool optional = item.kind == kOptionalSet;
        for (int pass = 0; count == 0 || pass < count; ++pass) {
            const bool over = ++steps > kLimit;
            if (!over && in >= len) {
                if (count > 0) {
                    at = op.termSrc;
                    r = Partial;
                }
                break;
            }
            char out = 0;
            if (!over) {
                const auto b = static_cast<unsigned char>(input[in]);
                steps += t.steps[b];
                out = steps > kLimit ? 0 : t.out[b];
            }
            if (out == 0) {
                r = count == 0 || (optional && !over) ? CompleteOpen : Mismatch;
                break;
            }
            put(input + in++, out);
        }
    }
    steps_ = steps;
    in_ = in;
    pos_ = at;
    return r;
}

// The calls that run no program: a bad picture, a program that could not be kept, an empty text.
PictureResult PictureProgram::runWithout(const char* picture, char* input, bool autoFill,
                                         Cursors& out) {
    out = Cursors{};
    if (length_ == 0 && !noMemory_) return BadPicture;
    if (noMemory_) {
        PictureMatch plain(picture);
        const PictureResult r = plain.run(input, autoFill);
        out.patternPos = plain.patternPos();
        out.inputPos = plain.inputPos();
        out.steps = plain.steps();
        return r;
    }
    return Empty;
}

// Auto-fill after a plain Partial: the picture's literals from where the match stopped, then the
// filled text matched again.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::fill(PictureResult r) {
    const char* const picture = p_.picture_;
    const int n = p_.length_;
    bool appended = false;
    int pos = pos_;
    while (pos < n && !isSpecial(picture[pos]) && len_ < kBufferSize - 1) {
        if (picture[pos] == ';') ++pos;  // never the last character
        input_[len_++] = picture[pos++];
        input_[len_] = '\0';
        appended = true;
    }
    in_ = 0;
    pos_ = 0;
    // The text is longer now: no answer kept so far holds for it.
    if constexpr (Memo) ++epoch_;
    return appended ? whole() : r;
}

PictureResult PictureProgram::run(const char* picture, char* input, bool autoFill, Cursors& out) {
    if (check(picture) == 0 || noMemory_ || input == nullptr || input[0] == '\0')
        return runWithout(picture, input, autoFill, out);
    // Short texts, the usual case, are measured and kept here; a library call costs more than
    // they do. The text as it came is kept for a match that must start again.
    char original[kBufferSize];
    std::size_t len = 0;
    while (len < 16 && (original[len] = input[len]) != '\0') ++len;
    if (len == 16) {
        len += strnlen(input + 16, kBufferSize - 16);
        if (len >= kBufferSize) {
            out = Cursors{};
            return Mismatch;
        }
        std::memcpy(original + 16, input + 16, len + 1 - 16);
    }
    Run<false> m(*this, input, static_cast<int>(len));
    PictureResult r = m.whole();
    if (r == Partial && autoFill) r = m.fill(r);
    if (m.steps_ > kSwitchSteps) return runRemembering(original, len, input, autoFill, out);
    out.patternPos = static_cast<short>(m.pos_);
    out.inputPos = static_cast<short>(m.in_);
    out.steps = m.steps_;
    return outward(r);
}

// A match that has run long starts again from the text as it came, remembering the answers of
// its parts (the memo, some 40 KB, lives on the stack for this call only).
PictureResult PictureProgram::runRemembering(const char* original, std::size_t len, char* input,
                                             bool autoFill, Cursors& out) {
    std::memcpy(input, original, len + 1);
    PictureMemo memo;
    Run<true> m(*this, input, static_cast<int>(len), &memo);
    PictureResult r = m.whole();
    if (r == Partial && autoFill) r = m.fill(r);
    out.patternPos = static_cast<short>(m.pos_);
    out.inputPos = static_cast<short>(m.in_);
    out.steps = m.steps_ > kMaxSteps || m.counted() > kMaxSteps ? kMaxSteps + 1 : m.counted();
    return outward(r);
}
