// What a match that has run long remembers, so that it does not work out the same part twice:
// for the alternatives of a range, or a repetition, started at an input position, what they gave
// (result and cursors after them). A part's answer depends only on where
// it starts and on the text from there on, so an answer stays good as long as no byte of the text
// has changed value since it was kept: each answer carries the count of changed bytes (the epoch)
// at which it holds.
//
// The slots are a fixed cache (an answer may push out another, which is then worked out again);
// nothing is allocated. An open repetition also keeps the start of each of its passes (marks): the
// rest of an open repetition from a pass start is the repetition started there, so when it ends,
// each mark gives an answer too.
#pragma once

#include <cstdint>

namespace valdemo {

class PictureMemo {
  public:
    static constexpr int kIds = 512;  // ranges, then 256 + the item index of a repetition

    struct Answer {
        std::uint8_t result = 0;
        std::uint8_t in = 0;   // input cursor after the part
        std::uint8_t pos = 0;  // picture cursor after the part
    };

    // The answer kept for the part id started at in, valid at epoch.
    bool find(int id, int in, std::uint32_t epoch, Answer& a) const {
        const Slot& s = slots_[index(id, in)];
        if (s.tag != tag(id, in) || s.epoch != epoch) return false;
        a = s.answer;
        return true;
    }
    void keep(int id, int in, std::uint32_t epoch, const Answer& a) {
        Slot& s = slots_[index(id, in)];
        s.tag = tag(id, in);
        s.epoch = epoch;
        s.answer = a;
    }

    // Pass starts of the open repetitions in progress, innermost last; marks beyond the room are
    // not kept.
    struct Mark {
        std::uint8_t in = 0;
        std::uint32_t epoch = 0;
    };
    int marks() const { return top_; }
    void mark(int in, std::uint32_t epoch) {
        if (top_ < kMarks) marks_[top_++] = Mark{static_cast<std::uint8_t>(in), epoch};
    }
    const Mark& markAt(int i) const { return marks_[i]; }
    void dropMarks(int from) { top_ = from; }

  private:
    static constexpr int kSlots = 2048;
    static constexpr int kMarks = 512;  // a pass consumes input, so at most 256 + nesting depth

    static int index(int id, int in) { return ((id << 8) | in) & (kSlots - 1); }
    static std::uint32_t tag(int id, int in) {
        return static_cast<std::uint32_t>((id << 8) | in) + 1u;  // 0: an empty slot
    }

    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t epoch = 0;
        Answer answer;
    };
    Slot slots_[kSlots];
    Mark marks_[kMarks];
    int top_ = 0;
};

}  // namespace valdemo
