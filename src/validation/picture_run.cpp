// Running a picture's program: one procedure per kind of part, as the plain procedures
// (picture_match.cpp) do it, with the same steps and cursors.
#include <algorithm>
#include <climits>
#include <cstring>

#include <valdemo/validation/picture_program.h>
#include "validation/picture_match.h"
#include "validation/picture_memo.h"

namespace valdemo {

using namespace picture_notation;

// Run<false> gives up beyond kSwitchSteps (run() then starts again with Run<true>). Run<true>
// remembers the answers of ranges and repetitions (PictureMemo), counts for a reused part the
// steps the part counted when it was worked out, and gives up only when the steps it takes itself
// pass the budget: within the budget it gives the plain procedures' results, texts and step
// counts, beyond it what they would give without one.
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
    bool dispatch(const Op& op, unsigned char b, char& out, long& steps) const;
    PictureResult runPass(const Op& op);
    PictureResult sequence(const Alt& a);
    PictureResult alternatives(int range);
    PictureResult alternativesRun(int range);
    PictureResult repeat(const Op& op);
    PictureResult repeatRun(const Op& op);
    PictureResult repeatSet(const Op& op);
    [[gnu::always_inline]] PictureResult repeatChars(const Op& op, int& in, long& steps, int& at);
    template <typename Work>
    PictureResult remembered(int id, Work work);
    PictureMemo::Answer answer(PictureResult r, long steps) const;
    // The memo's id of the repetition at op (ranges take the ids below).
    int repeatId(const Op& op) const {
        return PictureMemo::kIds / 2 + static_cast<int>(&op - p_.ops_);
    }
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
            // A long run of character items from here takes what it can in one loop, each item
            // counting its step; the item that refuses, or that finds the input used up, is then
            // met by the next round as it would have been. (For short runs the loop costs more
            // than it saves.)
            if (op->run >= kLongRun) {
                const int n = std::min(static_cast<int>(op->run), len - in);
                if (n > 1 && steps + n - 1 <= kLimit) {
                    int taken = 0;
                    for (; taken < n; ++taken) {
                        const char out =
                            op[taken].map[static_cast<unsigned char>(input[in + taken])];
                        if (out == 0) break;
                        put(input + in + taken, out);
                    }
                    if (taken > 0) {
                        in += taken;
                        steps += taken - 1;
                        op += taken - 1;
                        state = Partial;
                        continue;
                    }
                }
            }
            const char out = take(*op, input[in]);
            if (out == 0) {
                pos_ = op->failPos;
                in_ = in;
                steps_ = steps;
                return Mismatch;
            }
            put(input + in++, out);
            state = Partial;
            continue;
        }
        PictureResult r = Complete;
        if (kind == kRepeatItem && p_.ops_[op->item].kind <= kLiteral) {
            // A repetition of one character item, on the locals.
            int at = 0;
            r = repeatChars(*op, in, steps, at);
            pos_ = at;
            if (!isCompleted(r)) {
                in_ = in;
                steps_ = steps;
                return r;
            }
            state = r == CompleteOpen ? PartialNoFill : Partial;
            continue;
        }
        // A set, or a group whose table decides this byte: one lookup gives the steps of the
        // alternatives it stands for and what is stored (0 where it fails or is skipped).
        const auto b = static_cast<unsigned char>(input[in]);
        char out = 0;
        bool decided = false;
        if (kind == kSet || kind == kOptionalSet) {
            const SetTable& t = p_.sets_[op->arg];
            steps += t.steps[b];
            out = steps > kLimit ? 0 : t.out[b];
            decided = true;
        } else if (op->table != kNoTable) {
            decided = dispatch(*op, b, out, steps);
        }
        if (decided) {
            if (out != 0) {
                put(input + in++, out);
            } else if (kind == kOptionalSet || kind == kOptional) {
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
                    r = repeatSet(*op);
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

// The group at op (with a table) against the byte b at the input cursor, the step count before
// the group in steps: whether the table decides it within the budget; if so, the byte stored in
// out (0 where the group fails or is skipped) and the steps after the group in steps.
template <bool Memo>
inline bool PictureProgram::Run<Memo>::dispatch(const Op& op, unsigned char b, char& out,
                                                long& steps) const {
    const SetTable& t = p_.sets_[op.table];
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
        if (g.table != kNoTable && after <= kLimit &&
            dispatch(g, static_cast<unsigned char>(input_[in_]), out, after)) {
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
        return remembered(repeatId(op), [this, &op] { return repeatRun(op); });
    } else {
        return repeatRun(op);
    }
}

template <bool Memo>
PictureResult PictureProgram::Run<Memo>::repeatRun(const Op& op) {
    // A term that is one group with a table: the passes whose character the table decides and
    // takes run in one loop (each counts the pass's step and the group's); the others, and the
    // pass that ends the repetition, run whole.
    const SetTable* const table = op.item >= 0 && p_.ops_[op.item].table != kNoTable
                                      ? &p_.sets_[p_.ops_[op.item].table]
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
        if (marking) keepMarks(repeatId(op), marks, r);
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
    a.steps = steps < static_cast<long>(PictureMemo::kMaxSteps) ? static_cast<std::uint32_t>(steps)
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

// The passes of a repetition of one character item, on the caller's input cursor and step count;
// at gets the picture position where the repetition leaves the cursor.
template <bool Memo>
inline PictureResult PictureProgram::Run<Memo>::repeatChars(const Op& op, int& in, long& steps,
                                                            int& at) {
    const Op& item = p_.ops_[op.item];
    const int count = op.count;
    const int len = len_;
    char* const input = input_;
    PictureResult r = count > 0 ? Complete : CompleteOpen;
    at = op.stop;
    // The passes that take a character, in one loop while no pass can go over the budget; the
    // pass that ends the repetition is then made below.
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
    return r;
}

// The passes of a repetition of one set, in one loop, counting the step of each pass's item as
// the procedures do: each pass takes one character or, for "[", ends the repetition on a miss,
// as the pass completes open without consuming anything. (A repetition of a character item runs
// in its alternative's loop, repeatChars.) The cursors and the step count live in locals, since
// the writes to the input could otherwise alias them.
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
        return runWithout(picture, input, autoFill, out);
    // Short texts, the usual case, are measured here; a library call costs more than they do.
    std::size_t len = 1;
    while (len < 16 && input[len] != '\0') ++len;
    if (len == 16) len += strnlen(input + 16, kBufferSize - 16);
    if (len >= kBufferSize) {
        out = Cursors{};
        return Mismatch;
    }
    // Without repetitions every item of the picture counts at most one step in each of the two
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

}  // namespace valdemo
