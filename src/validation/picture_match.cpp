#include "validation/picture_match.h"

#include <cstring>

namespace valdemo {

using namespace picture_notation;

// Every range end e passed around lies within [0, picture length]; the picture has passed the
// syntax check, so its brackets nest and no ";" is last.

// Moves the picture cursor over whole terms to the next "," of the range and past it; whether
// another alternative follows.
bool PictureMatch::nextAlternative(int e) {
    short& pos = s_.patternPos;
    do {
        pos = pictureWalkTerm(s_.pattern, pos, e);
    } while (pos < e && s_.pattern[pos] != ',');
    if (pos < e && s_.pattern[pos] == ',') ++pos;
    return pos < e;
}

// One alternative, from the picture cursor to e or to the next ",". The cursors and the step
// count live in locals while character items are matched, since writes to the input could
// otherwise alias them and force reloads; they are handed back before another procedure runs.
PictureResult PictureMatch::matchSequence(int e) {
    const char* const pattern = s_.pattern;
    char* const input = s_.input;
    int pos = s_.patternPos;
    int in = s_.inputPos;
    long steps = s_.steps;
    const long maxSteps = maxSteps_;
    auto handBack = [&] {
        s_.patternPos = static_cast<short>(pos);
        s_.inputPos = static_cast<short>(in);
        s_.steps = steps;
    };
    PictureResult state = Empty;
    PictureResult answer;
    for (;;) {
        if (pos >= e || pattern[pos] == ',') {
            answer = state == PartialNoFill ? CompleteOpen : Complete;
            break;
        }
        if (++steps > maxSteps) {
            answer = Mismatch;
            break;
        }
        if (in >= s_.inputLen) {
            handBack();
            return optionalRest(state, e);
        }
        char p = pattern[pos];
        if (p == '*' || p == '{' || p == '[') {
            handBack();
            PictureResult r = p == '*' ? matchRepeat(e) : matchGroup(e);
            pos = s_.patternPos;
            in = s_.inputPos;
            steps = s_.steps;
            if (p == '[') {
                if (isUnfinished(r)) return r;
                if (r == Mismatch) r = CompleteOpen;  // the optional group is skipped
            } else if (!isCompleted(r)) {
                return r;
            }
            state = r;
        } else {
            // A class or a literal: the picture's character is stored for a literal.
            const bool escaped = p == ';' && pos + 1 < e;
            if (escaped) p = pattern[++pos];
            char out = 0;
            if (!matchChar(p, escaped, input[in], out)) {
                answer = Mismatch;
                break;
            }
            input[in++] = out;
            ++pos;
        }
        // After a repetition or group that ended open, nothing may be filled.
        state = state == CompleteOpen ? PartialNoFill : Partial;
    }
    handBack();
    return answer;
}

// The input ran out inside a range: CompleteOpen when all that is left of it is optional.
PictureResult PictureMatch::optionalRest(PictureResult state, int e) const {
    if (!isUnfinished(state)) return state;
    return pictureOptionalFrom(s_.pattern, s_.patternPos, e) ? CompleteOpen : state;
}

PictureResult PictureMatch::matchGroup(int e) {
    const short stop = pictureWalkTerm(s_.pattern, s_.patternPos, e);
    ++s_.patternPos;
    const PictureResult r = matchAlternatives(stop - 1);
    if (!isUnfinished(r)) s_.patternPos = stop;
    return r;
}

// A count saturates at 32767. A pass that completes without consuming input ends the repetition:
// every further pass would start exactly where it did.
PictureResult PictureMatch::matchRepeat(int e) {
    ++s_.patternPos;
    int count = 0;
    while (s_.patternPos < e && isDigit(s_.pattern[s_.patternPos])) {
        const int digit = s_.pattern[s_.patternPos] - '0';
        count = count > (32767 - digit) / 10 ? 32767 : count * 10 + digit;
        ++s_.patternPos;
    }
    const short start = s_.patternPos;
    const short stop = pictureWalkTerm(s_.pattern, start, e);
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
        s_.patternPos = startPattern;
        s_.inputPos = startInput;
        if (!nextAlternative(e)) {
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
        bool appended = false;
        short& pos = s_.patternPos;
        while (pos < patternLen_ && !isSpecial(s_.pattern[pos]) && s_.inputLen < kBufferSize - 1) {
            if (s_.pattern[pos] == ';') ++pos;  // never the last character
            input[s_.inputLen++] = s_.pattern[pos++];
            input[s_.inputLen] = '\0';
            appended = true;
        }
        s_.inputPos = 0;
        s_.patternPos = 0;
        if (appended) r = matchWhole();
    }

    if (r == CompleteOpen) return Complete;
    if (r == PartialNoFill) return Partial;
    return r;
}

}  // namespace valdemo
