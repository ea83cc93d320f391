#include "validation/picture_match.h"

#include <cstring>

#include "validation/picture_syntax.h"

namespace valdemo {

using namespace picture_notation;

// Every range end e passed around lies within [0, picture length]; the picture has passed the
// syntax check, so its brackets nest and no ";" is last.

// One alternative, from the picture cursor to e or to the next ",".
PictureResult PictureMatch::matchSequence(int e) {
    short& pos = s_.patternPos;
    PictureResult state = Empty;
    for (;;) {
        if (pos >= e || s_.pattern[pos] == ',')
            return state == PartialNoFill ? CompleteOpen : Complete;
        if (++s_.steps > maxSteps_) return Mismatch;
        if (s_.inputPos >= s_.inputLen) return optionalRest(state, e);
        const PictureItem item = itemAt(s_.pattern, pos, e);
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
                if (!matchChar(item.c, escaped, s_.input[s_.inputPos], out)) {
                    pos = static_cast<short>(item.end - 1);
                    return Mismatch;
                }
                s_.input[s_.inputPos++] = out;
                pos = static_cast<short>(item.end);
                break;
            }
        }
        // After a repetition or group that ended open, nothing may be filled.
        state = r == CompleteOpen ? PartialNoFill : Partial;
    }
}

// The input ran out inside a range: CompleteOpen when all that is left of it is optional.
PictureResult PictureMatch::optionalRest(PictureResult state, int e) const {
    if (!isUnfinished(state)) return state;
    return optionalFrom(s_.pattern, s_.patternPos, e) ? CompleteOpen : state;
}

PictureResult PictureMatch::matchGroup(int e) {
    const auto stop = static_cast<short>(itemAt(s_.pattern, s_.patternPos, e).end);
    ++s_.patternPos;
    const PictureResult r = matchAlternatives(stop - 1);
    if (!isUnfinished(r)) s_.patternPos = stop;
    return r;
}

// A pass that completes without consuming input ends the repetition: every further pass would
// start exactly where it did.
PictureResult PictureMatch::matchRepeat(int e) {
    const PictureItem item = itemAt(s_.pattern, s_.patternPos, e);
    const int count = item.count;
    const auto start = static_cast<short>(item.inner);
    const auto stop = static_cast<short>(item.end);
    PictureResult r = Complete;
    if (count > 0) {
        for (int pass = 0; pass < count; ++pass) {
            s_.patternPos = start;
            const short before = s_.inputPos;
            r = matchAlternatives(stop);
            if (!isCompleted(r)) return r == Empty ? Partial : r;
            if (s_.inputPos == before) break;
        }
    } else {
        short before;
        do {
            s_.patternPos = start;
            before = s_.inputPos;
            r = matchAlternatives(stop);
        } while (r == Complete && s_.inputPos != before);
        // Out of input, no match, or a pass that consumed nothing: the repetition is over and
        // could still take more occurrences.
        if (r == Empty || r == Mismatch || r == Complete) r = CompleteOpen;
    }
    s_.patternPos = stop;
    return r;
}

// The first alternative that completes wins; a complete alternative after a partial one gives
// CompleteOpen (or Partial when it got less far into the input), so nothing is filled after it.
PictureResult PictureMatch::matchAlternatives(int e) {
    bool saved = false;
    short savedPattern = 0;
    short savedInput = 0;
    short startPattern = s_.patternPos;
    const short startInput = s_.inputPos;
    for (;;) {
        PictureResult r = matchSequence(e);
        if (r == Complete && saved && s_.inputPos < savedInput) r = Partial;
        if (r != Mismatch && r != Partial) return r == Complete && saved ? CompleteOpen : r;
        if (r == Partial && !saved) {
            saved = true;
            savedPattern = s_.patternPos;
            savedInput = s_.inputPos;
        }
        s_.patternPos = static_cast<short>(nextAlternative(s_.pattern, startPattern, e));
        s_.inputPos = startInput;
        if (s_.patternPos >= e) {
            if (!saved) return Mismatch;
            s_.patternPos = savedPattern;
            s_.inputPos = savedInput;
            return Partial;
        }
        startPattern = s_.patternPos;
    }
}

// The whole picture against the whole input, from the start; input left over when the picture
// is used up is a Mismatch, and so is a match that went over the step budget.
PictureResult PictureMatch::matchWhole() {
    s_.inputPos = 0;
    s_.patternPos = 0;
    const PictureResult r = matchAlternatives(patternLen_);
    if (s_.steps > maxSteps_) return Mismatch;
    return r != Mismatch && s_.inputPos < s_.inputLen ? Mismatch : r;
}

PictureResult PictureMatch::run(char* input, bool autoFill) {
    patternLen_ = pictureSyntax(s_.pattern);
    if (patternLen_ == 0) return BadPicture;
    if (input == nullptr || input[0] == '\0') return Empty;
    const std::size_t n = strnlen(input, kBufferSize);
    if (n >= kBufferSize) return Mismatch;
    s_.input = input;
    s_.inputLen = static_cast<int>(n);
    PictureResult r = matchWhole();

    if (r == Partial && autoFill) {
        const bool appended =
            appendLiterals(s_.pattern, patternLen_, s_.patternPos, input, s_.inputLen);
        s_.inputPos = 0;
        s_.patternPos = 0;
        if (appended) r = matchWhole();
    }

    if (r == CompleteOpen) return Complete;
    if (r == PartialNoFill) return Partial;
    return r;
}

}  // namespace valdemo
