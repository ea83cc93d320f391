#include "support/picture_reference.h"

#include <cstring>

#include "validation/picture_syntax.h"

namespace valdemo {

using namespace picture_notation;

// Every range end e passed around lies within [0, picture length]; the picture has passed the
// syntax check, so its brackets nest and no ";" is last.

// One alternative, from the picture cursor to e or to the next ",".
PictureResult PictureReference::matchSequence(int e) {
    short& pos = patternPos_;
    PictureResult state = Empty;
    for (;;) {
        if (pos >= e || pattern_[pos] == ',')
            return state == PartialNoFill ? CompleteOpen : Complete;
        if (++steps_ > maxSteps_) return Mismatch;
        if (inputPos_ >= inputLen_) return optionalRest(state, e);
        const PictureItem item = itemAt(pattern_, pos, e);
        PictureResult r = Partial;
        switch (item.kind) {
            case ItemKind::repeat:
            case ItemKind::group:
                r = item.kind == ItemKind::repeat ? matchRepeat(e) : matchGroup(e);
                if (!isCompleted(r)) return r;
                break;
            case ItemKind::optional:
                r = matchGroup(e);
                if (isUnfinished(r)) return r;
                if (r == Mismatch) r = CompleteOpen;  // the optional group is skipped
                break;
            default: {
                // A class or a literal: the picture's character is stored for a literal. A
                // refusal leaves the cursor on the picture's character.
                char out = 0;
                const bool escaped = item.kind == ItemKind::escaped;
                if (!matchChar(item.c, escaped, input_[inputPos_], out)) {
                    pos = static_cast<short>(item.end - 1);
                    return Mismatch;
                }
                input_[inputPos_++] = out;
                pos = static_cast<short>(item.end);
                break;
            }
        }
        // After a repetition or group that ended open, nothing may be filled.
        state = r == CompleteOpen ? PartialNoFill : Partial;
    }
}

// The input ran out inside a range: CompleteOpen when all that is left of it is optional.
PictureResult PictureReference::optionalRest(PictureResult state, int e) const {
    if (!isUnfinished(state)) return state;
    return optionalFrom(pattern_, patternPos_, e) ? CompleteOpen : state;
}

PictureResult PictureReference::matchGroup(int e) {
    const auto stop = static_cast<short>(itemAt(pattern_, patternPos_, e).end);
    ++patternPos_;
    const PictureResult r = matchAlternatives(stop - 1);
    if (!isUnfinished(r)) patternPos_ = stop;
    return r;
}

// A pass that completes without consuming input ends the repetition: every further pass would
// start exactly where it did.
PictureResult PictureReference::matchRepeat(int e) {
    const PictureItem item = itemAt(pattern_, patternPos_, e);
    const int count = item.count;
    const auto start = static_cast<short>(item.inner);
    const auto stop = static_cast<short>(item.end);
    PictureResult r = Complete;
    if (count > 0) {
        for (int pass = 0; pass < count; ++pass) {
            patternPos_ = start;
            const short before = inputPos_;
            r = matchAlternatives(stop);
            if (!isCompleted(r)) return r == Empty ? Partial : r;
            if (inputPos_ == before) break;
        }
    } else {
        short before;
        do {
            patternPos_ = start;
            before = inputPos_;
            r = matchAlternatives(stop);
        } while (r == Complete && inputPos_ != before);
        // Out of input, no match, or a pass that consumed nothing: the repetition is over and
        // could still take more occurrences.
        if (r == Empty || r == Mismatch || r == Complete) r = CompleteOpen;
    }
    patternPos_ = stop;
    return r;
}

// The first alternative that completes wins; a complete alternative after a partial one gives
// CompleteOpen (or Partial when it got less far into the input), so nothing is filled after it.
PictureResult PictureReference::matchAlternatives(int e) {
    bool saved = false;
    short savedPattern = 0;
    short savedInput = 0;
    short startPattern = patternPos_;
    const short startInput = inputPos_;
    for (;;) {
        PictureResult r = matchSequence(e);
        if (r == Complete && saved && inputPos_ < savedInput) r = Partial;
        if (r != Mismatch && r != Partial) return r == Complete && saved ? CompleteOpen : r;
        if (r == Partial && !saved) {
            saved = true;
            savedPattern = patternPos_;
            savedInput = inputPos_;
        }
        patternPos_ = static_cast<short>(nextAlternative(pattern_, startPattern, e));
        inputPos_ = startInput;
        if (patternPos_ >= e) {
            if (!saved) return Mismatch;
            patternPos_ = savedPattern;
            inputPos_ = savedInput;
            return Partial;
        }
        startPattern = patternPos_;
    }
}

// The whole picture against the whole input, from the start; input left over when the picture
// is used up is a Mismatch, and so is a match that went over the step budget.
PictureResult PictureReference::matchWhole() {
    inputPos_ = 0;
    patternPos_ = 0;
    const PictureResult r = matchAlternatives(patternLen_);
    if (steps_ > maxSteps_) return Mismatch;
    return r != Mismatch && inputPos_ < inputLen_ ? Mismatch : r;
}

PictureResult PictureReference::run(char* input, bool autoFill) {
    patternLen_ = pictureSyntax(pattern_);
    if (patternLen_ == 0) return BadPicture;
    if (input == nullptr || input[0] == '\0') return Empty;
    const std::size_t n = strnlen(input, kBufferSize);
    if (n >= kBufferSize) return Mismatch;
    input_ = input;
    inputLen_ = static_cast<int>(n);
    PictureResult r = matchWhole();

    if (r == Partial && autoFill) {
        const bool appended = appendLiterals(pattern_, patternLen_, patternPos_, input, inputLen_);
        inputPos_ = 0;
        patternPos_ = 0;
        if (appended) r = matchWhole();
    }

    if (r == CompleteOpen) return Complete;
    if (r == PartialNoFill) return Partial;
    return r;
}

}  // namespace valdemo
