// Running a picture's program: one procedure per kind of part. Each leaves the cursors where the
// match of the notation leaves them, so that auto-fill starts where it should.
#include <algorithm>
#include <climits>
#include <cstring>

#include <valdemo/validation/picture_program.h>
#include "validation/picture_memo.h"

namespace valdemo {

using namespace picture_notation;

// Run<false> gives up beyond kSwitchSteps (run() then starts again with Run<true>). Run<true>
// remembers the answers of ranges and repetitions (PictureMemo) and gives up beyond the budget,
// kMaxSteps. A match that gives up answers Mismatch.
template <bool Memo>
class PictureProgram::Run {
  public:
    static constexpr long kLimit = Memo ? kMaxSteps : kSwitchSteps;
    static constexpr int kLongRun = 4;  // character items that a run loop takes

    Run(const PictureProgram& p, char* input, int len, PictureMemo* memo = nullptr)
        : p_(p), input_(input), len_(len), memo_(memo) {}

    PictureResult whole() {
        in_ = 0;
        pos_ = 0;
        const PictureResult r = wholeRange();
        if (steps_ > kLimit) return Mismatch;
        return r != Mismatch && in_ < len_ ? Mismatch : r;
    }
    [[gnu::always_inline]] inline PictureResult fill(PictureResult r);

    const PictureProgram& p_;
    char* const input_;
    int len_;
    int in_ = 0;
    int pos_ = 0;
    long steps_ = 0;

  private:
    // What sequence keeps in locals while it matches an alternative: the writes to the input
    // could otherwise alias the members and force reloads.
    struct Cursor {
        char* input;
        int len;
        int in;
        long steps;
        PictureResult state;  // of the alternative so far
    };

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
    // The hot procedures start on a cache line, so that their speed does not depend on where the
    // linker happens to place them (it moved by 15 per cent on some pictures).
    [[gnu::aligned(64)]] PictureResult sequence(const Alt& a);
    [[gnu::always_inline]] bool characters(const Op*& op, Cursor& c);
    [[gnu::always_inline]] bool byTable(const Op& op, Cursor& c, PictureResult& r);
    [[gnu::always_inline]] bool part(const Op& op, PictureResult& r);
    // The cursors handed back from c, the picture cursor at pos; r.
    PictureResult leave(const Cursor& c, int pos, PictureResult r) {
        pos_ = pos;
        in_ = c.in;
        steps_ = c.steps;
        return r;
    }
    const DispatchTable* dispatchOf(const Op& op) const {
        return op.table != kNoTable ? &p_.dispatches_[op.table] : nullptr;
    }
    [[gnu::aligned(64)]] PictureResult runPass(const Op& op);
    PictureResult alternatives(int range);
    [[gnu::aligned(64)]] PictureResult alternativesRun(int range);
    PictureResult repeat(const Op& op);
    [[gnu::aligned(64)]] PictureResult repeatRun(const Op& op);
    [[gnu::aligned(64)]] PictureResult repeatSet(const Op& op);
    [[gnu::always_inline]] PictureResult repeatChars(const Op& op, int& in, long& steps, int& at);
    template <typename Work>
    PictureResult remembered(int id, Work work);
    PictureMemo::Answer answer(PictureResult r) const;
    // The memo's id of the repetition at op (ranges take the ids below).
    int repeatId(const Op& op) const {
        return PictureMemo::kIds / 2 + static_cast<int>(&op - p_.ops_);
    }
    void keepMarks(int id, int from, PictureResult r);

    // Every byte the match stores goes through here: in memo mode a changed byte starts a new
    // epoch, which retires every answer kept so far (and only a changed byte is written).
    void put(char* at, char out) {
        if constexpr (Memo) {
            if (*at != out) {
                ++epoch_;
                *at = out;
            }
        } else {
            *at = out;
        }
    }

    PictureMemo* const memo_;
    std::uint32_t epoch_ = 1;
};

// One alternative: its items in turn, each in the phase for its kind (a run of character items,
// a repetition of one character item, a set or a group whose table decides the byte, or a part
// with a procedure of its own), each item counting a step. It ends at the first item that
// refuses (Mismatch) or finds the input used up (Empty before the first item; CompleteOpen when
// only optional parts are left; else what the alternative was), or after the last item.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::sequence(const Alt& a) {
    Cursor c{input_, len_, in_, steps_, Empty};
    const Op* op = p_.ops_ + a.firstOp;
    const Op* const end = op + a.opCount;
    for (; op != end; ++op) {
        if (++c.steps > kLimit) return leave(c, op->src, Mismatch);
        if (c.in >= c.len) {
            return leave(c, op->src, c.state != Empty && op->restOptional ? CompleteOpen : c.state);
        }
        PictureResult r = Complete;
        if (op->kind <= kLiteral) {
            if (!characters(op, c)) return leave(c, op->failPos, Mismatch);
            continue;
        }
        if (op->kind == kRepeatItem && p_.ops_[op->item].kind <= kLiteral) {
            int at = 0;
            r = repeatChars(*op, c.in, c.steps, at);
            pos_ = at;
            if (!isCompleted(r)) return leave(c, at, r);
        } else if (byTable(*op, c, r)) {
            if (r == Mismatch) return leave(c, op->stop, Mismatch);
        } else {
            in_ = c.in;
            steps_ = c.steps;
            const bool goOn = part(*op, r);
            c.in = in_;
            c.steps = steps_;
            if (!goOn) return r;
        }
        // After a repetition or group that ended open, nothing may be filled.
        c.state = r == CompleteOpen ? PartialNoFill : Partial;
    }
    return leave(c, a.endSrc, c.state == PartialNoFill ? CompleteOpen : Complete);
}

// A character item at op, the input not used up: false when it refuses the character (op then on
// it). A long run of character items from op takes what it can in one loop, each item counting
// its step, op then on the last item taken, or on the item that refuses; the item that finds the
// input used up is met by the next round. (For short runs the loop costs more than it saves.)
template <bool Memo>
inline bool PictureProgram::Run<Memo>::characters(const Op*& op, Cursor& c) {
    if (op->run >= kLongRun) {
        const int n = std::min(static_cast<int>(op->run), c.len - c.in);
        int taken = 0;
        for (; n > 1 && taken < n; ++taken) {
            const char out = op[taken].map[static_cast<unsigned char>(c.input[c.in + taken])];
            if (out == 0) break;
            put(c.input + c.in + taken, out);
        }
        if (taken > 0) {
            c.in += taken;
            c.steps += taken - 1;
            op += taken - 1;
            c.state = Partial;
            if (taken == n) return true;
            // The next item refuses its character: its step, and the alternative ends there.
            ++op;
            ++c.steps;
            return false;
        }
    }
    const char out = take(*op, c.input[c.in]);
    if (out == 0) return false;
    put(c.input + c.in++, out);
    c.state = Partial;
    return true;
}

// A set, or a group whose dispatch table decides the byte at the cursor: whether the table
// decides; then r is Complete with the byte stored, CompleteOpen for an optional group that is
// skipped, or Mismatch.
template <bool Memo>
inline bool PictureProgram::Run<Memo>::byTable(const Op& op, Cursor& c, PictureResult& r) {
    const auto b = static_cast<unsigned char>(c.input[c.in]);
    char out = 0;
    if (op.kind == kSet || op.kind == kOptionalSet) {
        out = p_.sets_[op.arg].out[b];
    } else if (const DispatchTable* t = dispatchOf(op); t != nullptr && t->decides[b]) {
        out = t->out[b];
    } else {
        return false;
    }
    c.steps += op.weight;
    if (out != 0) {
        put(c.input + c.in++, out);
        r = Complete;
    } else {
        r = op.kind == kOptionalSet || op.kind == kOptional ? CompleteOpen : Mismatch;
    }
    return true;
}

// A group, optional group or repetition run by its own procedure, on the members' cursors:
// whether the alternative goes on after it, with its result in r (an optional group that does
// not match is skipped: CompleteOpen).
template <bool Memo>
inline bool PictureProgram::Run<Memo>::part(const Op& op, PictureResult& r) {
    switch (op.kind) {
        case kGroup:
            r = alternatives(op.body);
            if (!isUnfinished(r)) pos_ = op.stop;
            return isCompleted(r);
        case kOptional:
            r = alternatives(op.body);
            if (isUnfinished(r)) return false;
            if (r == Mismatch) r = CompleteOpen;
            return true;
        case kRepeat:
            r = repeat(op);
            return isCompleted(r);
        default:
            r = repeatSet(op);
            return isCompleted(r);
    }
}

// A complete alternative after a partial one gives CompleteOpen (or Partial when it got less far
// into the input), so nothing is filled after it. An alternative whose first item is a character
// item refusing the input character is passed over with the one step it takes.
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

// One pass of a repetition: its term's range, or, for a term that is a group with a dispatch
// table which decides the character, what that range would give.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::runPass(const Op& op) {
    if (op.item >= 0 && in_ < len_) {
        const Op& g = p_.ops_[op.item];
        const auto b = static_cast<unsigned char>(input_[in_]);
        if (const DispatchTable* t = dispatchOf(g); t != nullptr && t->decides[b]) {
            steps_ += 1 + g.weight;
            if (t->out[b] != 0) {
                put(input_ + in_++, t->out[b]);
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
        return remembered(repeatId(op), [this, &op] { return repeatRun(op); });
    } else {
        return repeatRun(op);
    }
}

template <bool Memo>
PictureResult PictureProgram::Run<Memo>::repeatRun(const Op& op) {
    // A term that is one group with a dispatch table: the passes whose character the table
    // decides and takes run in one loop; the others, and the pass that ends the repetition, run
    // whole.
    const DispatchTable* const table = op.item >= 0 ? dispatchOf(p_.ops_[op.item]) : nullptr;
    const int spent = op.item >= 0 ? 1 + p_.ops_[op.item].weight : 0;  // by a pass the table takes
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
                const char out = table->out[b];
                if (!table->decides[b] || out == 0) break;
                if (marking) memo_->mark(in, epoch_);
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
        if (marking) memo_->mark(in_, epoch_);
        const Alt& first = p_.alts_[p_.ranges_[op.body].firstAlt];
        if (in_ >= len_ && first.opCount > 0) {
            // A pass at the end of the input: the term's first alternative finds the input used
            // up at its first item, so the pass is Empty, the picture cursor on that item.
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
        if (marking) keepMarks(repeatId(op), marks, r);
    }
    return r;
}

// The answer of a part that gave r, the cursors where they are.
template <bool Memo>
PictureMemo::Answer PictureProgram::Run<Memo>::answer(PictureResult r) const {
    PictureMemo::Answer a;
    a.result = static_cast<std::uint8_t>(r);
    a.in = static_cast<std::uint8_t>(in_);
    a.pos = static_cast<std::uint8_t>(pos_);
    return a;
}

// The answer kept for part id (worked out by work() when there is none), so that the match
// continues as if the part had run: its cursors and its result.
template <bool Memo>
template <typename Work>
PictureResult PictureProgram::Run<Memo>::remembered(int id, Work work) {
    PictureMemo::Answer a;
    if (memo_->find(id, in_, epoch_, a)) {
        in_ = a.in;
        pos_ = a.pos;
        return static_cast<PictureResult>(a.result);
    }
    const int start = in_;
    const std::uint32_t epoch = epoch_;
    const PictureResult r = work();
    // A part cut off by the budget, or one that changed a byte, gives no answer to keep.
    if (epoch_ == epoch && steps_ <= kLimit) memo_->keep(id, start, epoch, answer(r));
    return r;
}

// The open repetition id has ended with r: each of its pass starts since mark from, where no
// byte has changed value after it, gives the answer of the repetition started there.
template <bool Memo>
void PictureProgram::Run<Memo>::keepMarks(int id, int from, PictureResult r) {
    if (steps_ <= kLimit) {
        for (int i = from; i < memo_->marks(); ++i) {
            const PictureMemo::Mark& m = memo_->markAt(i);
            if (m.epoch == epoch_) memo_->keep(id, m.in, epoch_, answer(r));
        }
    }
    memo_->dropMarks(from);
}

// The passes of a repetition of one character item, on the caller's input cursor and step count;
// at gets the picture position where the repetition leaves the cursor. The passes that take a
// character run in one loop, each counting its step; the pass that ends the repetition (the input
// used up, or a character refused) counts one more.
template <bool Memo>
inline PictureResult PictureProgram::Run<Memo>::repeatChars(const Op& op, int& in, long& steps,
                                                            int& at) {
    const Op& item = p_.ops_[op.item];
    const char* const map = item.map;
    const int count = op.count;
    const int len = len_;
    char* const input = input_;
    at = op.stop;
    const int start = in;
    const int limit = start + (count > 0 ? std::min(count, len - start) : len - start);
    int i = start;  // a local: the writes to the input could otherwise alias the caller's cursor
    if (item.keeps) {
        // "#", "?" or "@": nothing to write.
        while (i < limit && map[static_cast<unsigned char>(input[i])] != 0) ++i;
    } else {
        for (; i < limit; ++i) {
            const char out = map[static_cast<unsigned char>(input[i])];
            if (out == 0) break;
            put(input + i, out);
        }
    }
    in = i;
    const int pass = i - start;
    steps += pass;
    if (count > 0 && pass == count) return Complete;
    ++steps;
    if (in >= len) {
        if (count == 0) return CompleteOpen;
        at = op.termSrc;
        return Partial;
    }
    return count > 0 ? Mismatch : CompleteOpen;
}

// The passes of a repetition of one set, in one loop, each counting a step: each pass takes one
// character or, for "[", ends the repetition on a miss, as the pass completes open without
// consuming anything. (A repetition of a character item runs in its alternative's loop,
// repeatChars.) The cursors and the step count live in locals, since the writes to the input
// could otherwise alias them.
template <bool Memo>
PictureResult PictureProgram::Run<Memo>::repeatSet(const Op& op) {
    const Op& item = p_.ops_[op.item];
    const int count = op.count;
    long steps = steps_;
    int in = in_;
    const int len = len_;
    char* const input = input_;
    PictureResult r = count > 0 ? Complete : CompleteOpen;
    int at = op.stop;
    const SetTable& t = p_.sets_[item.arg];
    const bool optional = item.kind == kOptionalSet;
    for (int pass = 0; count == 0 || pass < count; ++pass) {
        ++steps;
        if (in >= len) {
            if (count > 0) {
                at = op.termSrc;
                r = Partial;
            }
            break;
        }
        const char out = t.out[static_cast<unsigned char>(input[in])];
        steps += item.weight;
        if (out == 0) {
            r = count == 0 || optional ? CompleteOpen : Mismatch;
            break;
        }
        put(input + in++, out);
    }
    steps_ = steps;
    in_ = in;
    pos_ = at;
    return r;
}

// The calls that run no program: a bad picture or one whose program could not be kept
// (BadPicture), an empty text (Empty).
PictureResult PictureProgram::runWithout(Cursors& out) const {
    out = Cursors{};
    return length_ == 0 ? BadPicture : Empty;
}

// Auto-fill after a plain Partial: the picture's literals from where the match stopped, then the
// filled text matched again.
template <bool Memo>
inline PictureResult PictureProgram::Run<Memo>::fill(PictureResult r) {
    const bool appended = appendLiterals(p_.picture_, p_.length_, pos_, input_, len_);
    in_ = 0;
    pos_ = 0;
    // The text is longer now: no answer kept so far holds for it.
    if constexpr (Memo) ++epoch_;
    return appended ? whole() : r;
}

PictureResult PictureProgram::run(const char* picture, char* input, bool autoFill, Cursors& out) {
    if (check(picture) == 0 || noMemory_ || input == nullptr || input[0] == '\0')
        return runWithout(out);
    // Short texts, the usual case, are measured here; a library call costs more than they do.
    std::size_t len = 1;
    while (len < 16 && input[len] != '\0') ++len;
    if (len == 16) len += strnlen(input + 16, kBufferSize - 16);
    if (len >= kBufferSize) {
        out = Cursors{};
        return Mismatch;
    }
    // Without repetitions every item of the picture takes at most one step in each of the two
    // matches (each alternative is tried at most once), far below kSwitchSteps: only a picture
    // with them can have to start again, so only then is the text as it came kept.
    static_assert(2 * kMaxPictureLength < kSwitchSteps);
    char original[kBufferSize];
    if (repeats_) std::memcpy(original, input, len + 1);
    Run<false> m(*this, input, static_cast<int>(len));
    PictureResult r = m.whole();
    if (r == Partial && autoFill) r = m.fill(r);
    if (m.steps_ > kSwitchSteps && repeats_)
        return runRemembering(original, len, input, autoFill, out);
    out.patternPos = static_cast<short>(m.pos_);
    out.inputPos = static_cast<short>(m.in_);
    return outward(r);
}

// A match that has run long starts again from the text as it came, remembering the answers of
// its parts (the memo, some 30 KB, lives on the stack for this call only).
PictureResult PictureProgram::runRemembering(const char* original, std::size_t len, char* input,
                                             bool autoFill, Cursors& out) {
    std::memcpy(input, original, len + 1);
    PictureMemo memo;
    Run<true> m(*this, input, static_cast<int>(len), &memo);
    PictureResult r = m.whole();
    if (r == Partial && autoFill) r = m.fill(r);
    out.patternPos = static_cast<short>(m.pos_);
    out.inputPos = static_cast<short>(m.in_);
    return outward(r);
}

}  // namespace valdemo
