/*
 * Finds which characters a validator takes at a point of an input line by typing them on copies,
 * and words the answer to fit a width. Typing has two halves: clearForCharacter removes what the
 * character replaces, insertCharacter puts it in, and both go through editCheck, where the
 * validator may refuse or change the text. tryKinds runs the first half once and the second for
 * one character of each kind, collecting a TNextKeys. The describing functions then offer phrases
 * to Forms, wordy ones first. expectedAt joins the two steps, leaving both to the validator if
 * there is one.
 */
#include <valdemo/validation/next_keys.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace valdemo {

namespace {

constexpr int kMaxText = kEditBufferSize - 1;

inline int textLength(const char* s) {
    return static_cast<int>(strnlen(s, kMaxText));
}

inline bool isLower(uchar c) {
    return c >= 'a' && c <= 'z';
}
inline uchar upCase(uchar c) {
    return isLower(c) ? static_cast<uchar>(c - 32) : c;
}

// The ends may come in either order. With "abcdef" and a selection from 4 to 1, the three bytes
// "ef" and the terminator move to position 1, leaving "aef" with the cursor at 1. An empty
// selection leaves text and cursor alone.
void deleteSelection(TEditState& line) {
    const int len = line.length();
    const int s = std::clamp(std::min(line.selStart, line.selEnd), 0, len);
    const int e = std::clamp(std::max(line.selStart, line.selEnd), 0, len);
    if (s < e) {
        std::memmove(line.text + s, line.text + e, static_cast<std::size_t>(len - e) + 1);
        line.cursor = s;
    }
    line.selStart = line.selEnd = line.cursor;
}

// The identity: every character its own kind.
struct Identity {
    uchar kind[256];
    constexpr Identity() : kind() {
        for (int c = 0; c < 256; ++c) kind[c] = static_cast<uchar>(c);
    }
};
constexpr Identity kIdentity;

// Whether the second half of typing takes any character of its kind on `line`.
bool takesAny(TValidator* v, const TEditState& line, const uchar (&kind)[256]) {
    for (int c = kFirstTypedChar; c < 256; ++c) {
        if (kind[c] != c) continue;
        // A fresh copy for each try, because insertCharacter changes the line even when the
        // validator refuses.
        TEditState t = line;
        if (insertCharacter(v, t, static_cast<uchar>(c)) == TypedResult::inserted) return true;
    }
    return false;
}

// kind[c] names the character that is tried in place of c. It must be its own kind and not lie
// below kFirstTypedChar, or its whole group is left out. The representatives are all tried before
// the others are filled in, since a representative may have a higher code than its followers.
TNextKeys tryKinds(TValidator* v, const TEditState& at, const uchar (&kind)[256]) {
    TNextKeys out;
    // Rebuilding the state through the constructor brings the limit, cursor and selection back
    // into range, whatever the caller left in them.
    TEditState base(std::string_view(at.text, strnlen(at.text, kEditBufferSize)), at.maxLen,
                    at.cursor, at.selStart, at.selEnd, at.overwrite);
    out.maxLen = base.maxLen;
    // What is removed does not depend on the character typed, so this half runs once, and a
    // refusal here rules out all keys.
    if (!clearForCharacter(v, base)) {
        out.refused = true;
        return out;
    }
    const int baseLen = base.length();
    if (baseLen >= base.maxLen) {
        out.full = true;
    } else {
        // The same clamp as in insertCharacter, so at0 is where the typed character goes in.
        const int at0 = std::clamp(base.cursor, 0, baseLen);
        bool anyFill = false;
        for (int c = kFirstTypedChar; c < 256; ++c) {
            if (kind[c] != c) continue;
            const auto ch = static_cast<uchar>(c);
            TEditState t = base;
            if (insertCharacter(v, t, ch) != TypedResult::inserted) continue;
            out.keys.add(ch);
            const int len = t.length();
            // The validator may have replaced the character, for instance 'a' by 'A', so the
            // result is read back from the line. If the text became too short for that, the
            // character itself is noted.
            out.stored[c] = at0 < len ? static_cast<uchar>(t.text[at0]) : ch;
            // One character more than before is the typed one; what lies beyond counts as filled
            // in. If "12" becomes "123-" after typing 3, the length 4 exceeds 3 and "-" is the
            // fill. It is copied without a terminator, so fill has to start out zeroed.
            if (len > baseLen + 1) {
                const char* appended = t.text + baseLen + 1;
                if (!anyFill) {
                    std::memcpy(out.fill, appended, static_cast<std::size_t>(len - baseLen - 1));
                    anyFill = true;
                } else if (std::strcmp(out.fill, appended) != 0) {
                    out.sameFill = false;
                }
                out.filling.add(ch);
            }
        }
        // Every other character as its kind's: the same answer, the character itself stored.
        for (int c = kFirstTypedChar; c < 256; ++c) {
            const uchar k = kind[c];
            if (k == c || !out.keys.has(k)) continue;
            const auto ch = static_cast<uchar>(c);
            out.keys.add(ch);
            const uchar s = out.stored[k];
            // If the representative was stored unchanged, so is this character. If a small letter
            // was stored as its capital, this one is raised too: with 'a' stored as 'A', 'q' gives
            // 'Q'. Any other replacement is taken to be the same for the whole kind.
            out.stored[c] = s == k ? ch : (s == upCase(k) && isLower(k)) ? upCase(ch) : s;
            if (out.filling.has(k)) out.filling.add(ch);
        }
    }
    if (out.keys.empty() && v != nullptr) {
        bool more = false;
        if (out.full) {
            // Would the validator take more with room? Only then is the line merely full.
            more = base.maxLen >= kMaxText;
            // A line already at kMaxText cannot be tried with more room, so it counts as merely
            // full.
            if (!more) {
                TEditState roomy = base;
                roomy.maxLen = kMaxText;
                more = takesAny(v, roomy, kind);
            }
        }
        // The question is about the line as it stands, so at.text is judged and not base, which
        // has lost its selection or overwritten character.
        out.complete = !more && v->isValid(at.text) != False;
    }
    return out;
}

// ---- phrases -----------------------------------------------------------------------------------

// The longest-preferred form that fits: forms are offered from the most to the least wordy.
class Forms {
  public:
    explicit Forms(int maxWidth) : width_(std::max(maxWidth, 0)) {}
    // The first form that fits wins, so callers must offer the longest first. At width 12 "nothing
    // fits here" (17) is passed over and "nothing fits" (12) is kept.
    void offer(const std::string& form) {
        if (!found_ && static_cast<int>(form.size()) <= width_) {
            best_ = form;
            found_ = true;
        }
        last_ = form;
    }
    // Lets a caller return an empty string where a cut phrase would mislead.
    bool found() const { return found_; }
    // The form that fits, or the last one offered cut to the width (without the blanks and
    // commas the cut leaves at its end).
    std::string result() const {
        if (found_) return best_;
        std::string s = last_.substr(0, static_cast<std::size_t>(width_));
        while (!s.empty() && (s.back() == ' ' || s.back() == ',')) s.pop_back();
        return s;
    }

  private:
    int width_;
    bool found_ = false;
    std::string best_;
    std::string last_;
};

// A blank would be invisible in a list of characters, so it is spelled out.
std::string charName(uchar c) {
    if (c == ' ') return "space";
    return std::string(1, static_cast<char>(c));
}

// One part of a set's phrase in three forms: alone ("digits 0-9"), among others ("a digit"),
// and as a symbol ("0-9").
struct Part {
    std::string alone;
    std::string among;
    std::string symbol;
};

std::string joinAmong(const std::vector<Part>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Commas between the parts and "or" before the last, as in "a digit, a capital letter or
        // -".
        if (i > 0) s += i + 1 == parts.size() ? " or " : ", ";
        s += parts[i].among;
    }
    return s;
}

std::string joinSymbols(const std::vector<Part>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) s += ' ';
        s += parts[i].symbol;
    }
    return s;
}

// A space or a letter that the line stores as another character of the set: named by that one.
bool standsForAnother(const TNextKeys& k, uchar c) {
    const uchar s = k.stored[c];
    // The last test requires the other character to be stored as itself. Without it, two
    // characters stored as each other would both be left out of the phrase.
    return s != c && k.keys.has(s) && k.stored[s] == s;
}

Part listing(const std::vector<uchar>& chars) {
    if (chars.size() == 1) {
        // A lone letter reads as a word ("expected a"): it is named as a letter.
        const uchar c = chars[0];
        const std::string n = charName(c);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return {letter ? "the letter " + n : n, letter ? "the letter " + n : n, n};
    }
    std::string names;
    for (uchar c : chars) {
        if (!names.empty()) names += ' ';
        names += charName(c);
    }
    return {"one of " + names, "one of " + names, names};
}

std::string countOf(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int TCharSet::count() const {
    return std::popcount(bits_[0]) + std::popcount(bits_[1]) + std::popcount(bits_[2]) +
           std::popcount(bits_[3]);
}

TEditState::TEditState(std::string_view aText, int aMaxLen, int aCursor, int aSelStart, int aSelEnd,
                       bool aOverwrite)
    : maxLen(std::clamp(aMaxLen, 0, kMaxText)), overwrite(aOverwrite) {
    // A NUL in the text ends it, as in the line's buffer.
    const std::size_t given = aText.empty() ? 0 : strnlen(aText.data(), aText.size());
    // The text is cut to maxLen before the positions are clamped: with "abcdef" and a limit of 4,
    // a cursor of 6 becomes 4.
    const std::size_t n = std::min(given, static_cast<std::size_t>(maxLen));
    if (n > 0) std::memcpy(text, aText.data(), n);
    text[n] = '\0';
    const int len = static_cast<int>(n);
    cursor = std::clamp(aCursor, 0, len);
    selStart = std::clamp(aSelStart, 0, len);
    selEnd = std::clamp(aSelEnd, 0, len);
}

int TEditState::length() const {
    return textLength(text);
}

// Lets the validator look at a copy of the text and change it; the line takes the result only on
// acceptance, so a refusal here leaves it as it was. Without a validator everything passes.
bool editCheck(TValidator* validator, TEditState& line, bool suppressFill) {
    if (validator == nullptr) return true;
    const int oldLen = line.length();
    // The validator gets a zeroed buffer of full size, which gives it room to append and supplies
    // the terminator that the copy below omits.
    char buf[kEditBufferSize] = {};
    std::memcpy(buf, line.text, static_cast<std::size_t>(oldLen));
    if (!validator->isValidInput(buf, suppressFill ? True : False)) return false;
    buf[kEditBufferSize - 1] = '\0';
    int newLen = static_cast<int>(std::strlen(buf));
    if (newLen > line.maxLen) {
        buf[line.maxLen] = '\0';
        newLen = line.maxLen;
    }
    std::memcpy(line.text, buf, static_cast<std::size_t>(newLen) + 1);
    // A cursor at the end follows text the validator appended: after "123" becomes "123-" it moves
    // from 3 to 4. A cursor inside the text stays where it is.
    if (line.cursor >= oldLen && newLen > oldLen) line.cursor = newLen;
    return true;
}

// The line is changed before the validator is asked, so after a refusal the selection or
// overwritten character is already gone. A caller that wants the old line back must keep a copy.
bool clearForCharacter(TValidator* validator, TEditState& line) {
    deleteSelection(line);
    const int len = line.length();
    if (line.overwrite && line.cursor < len) {
        std::memmove(line.text + line.cursor, line.text + line.cursor + 1,
                     static_cast<std::size_t>(len - line.cursor));
    }
    // Filling is suppressed, since otherwise the validator could put back at once what was just
    // removed.
    return editCheck(validator, line, true);
}

// Expects clearForCharacter to have run. On a refusal the character stays in the line, because
// editCheck does not undo the insertion. A full line is still checked, with filling allowed, and
// reports dropped if the validator accepts it.
TypedResult insertCharacter(TValidator* validator, TEditState& line, uchar ch) {
    const int len = line.length();
    // A validator that shortened the text leaves no cursor beyond its end.
    line.cursor = std::clamp(line.cursor, 0, len);
    const bool room = len < line.maxLen;
    if (room) {
        // The tail moves with its terminator; the test for room keeps the longer text within
        // maxLen and so within the buffer.
        std::memmove(line.text + line.cursor + 1, line.text + line.cursor,
                     static_cast<std::size_t>(len - line.cursor) + 1);
        line.text[line.cursor++] = static_cast<char>(ch);
    }
    if (!editCheck(validator, line, false)) return TypedResult::refused;
    return room ? TypedResult::inserted : TypedResult::dropped;
}

// Runs the two halves that tryKinds tries separately; a change to the order here must be made
// there too, or the predicted keys no longer match real typing.
TypedResult typeCharacter(TValidator* validator, TEditState& line, uchar ch) {
    if (!clearForCharacter(validator, line)) return TypedResult::refused;
    return insertCharacter(validator, line, ch);
}

TNextKeys tryEveryKey(TValidator* validator, const TEditState& at) {
    return tryKinds(validator, at, kIdentity.kind);
}

// Saves validator calls by trying one character per kind. The answer is right only if the
// validator treats the characters of a kind alike.
TNextKeys tryKeyKinds(TValidator* validator, const TEditState& at, const uchar (&kind)[256]) {
    return tryKinds(validator, at, kind);
}

namespace {

// The phrase for a set with no key: complete, full, or nothing fitting.
std::string describeNoKey(const TNextKeys& k, int maxWidth) {
    Forms f(maxWidth);
    // Complete is tested before full because a line can be both, and then that the text is
    // finished says more.
    if (k.complete) {
        f.offer("nothing more: the text is complete");
        f.offer("nothing more: text complete");
        f.offer("nothing more");
        f.offer("done");
    } else if (k.full) {
        const std::string n =
            countOf(static_cast<std::size_t>(k.maxLen), "character", "characters");
        f.offer("the line is full (" + n + ")");
        f.offer("line full (" + n + ")");
        f.offer("the line is full");
        f.offer("line full");
        f.offer("full");
    } else {
        f.offer("nothing fits here");
        f.offer("nothing fits");
        f.offer("none");
    }
    return f.result();
}

// The parts of a phrase: ranges named ("digits 0-9", "capital letters A-Z") and the other
// characters listed one by one.
class PartsOfSet {
  public:
    explicit PartsOfSet(const TNextKeys& k) : k_(k) {
        digits_.addRange('0', '9');
        capitals_.addRange('A', 'Z');
        smalls_.addRange('a', 'z');
    }

    // Named ranges come first and the single characters last, as one part. The steps for digits
    // and letters also add to listed_ when a range is incomplete, so the list is sorted only after
    // all of them. Meant to run once per object, since the parts accumulate.
    std::vector<Part> build() {
        addDigits(k_.keys & digits_);
        addLetters();
        listEach(k_.keys - digits_ - capitals_ - smalls_);
        std::sort(listed_.begin(), listed_.end());
        if (!listed_.empty()) parts_.push_back(listing(listed_));
        if (parts_.empty()) {
            // Only characters that stand for others: name them all.
            for (int c = 0; c < 256; ++c)
                if (k_.keys.has(static_cast<uchar>(c))) listed_.push_back(static_cast<uchar>(c));
            parts_.push_back(listing(listed_));
        }
        return parts_;
    }

  private:
    void listEach(const TCharSet& set) {
        for (int c = 0; c < 256; ++c) {
            const auto ch = static_cast<uchar>(c);
            if (set.has(ch) && !standsForAnother(k_, ch)) listed_.push_back(ch);
        }
    }

    // All ten digits, a run of three or more, or each one listed.
    void addDigits(const TCharSet& d) {
        if (d == digits_) {
            parts_.push_back({"digits 0-9", "a digit", "0-9"});
            return;
        }
        // The run is checked by assuming it starts at the lowest digit: 2, 3 and 4 give "2-4",
        // while 1, 5 and 9 would have to end at 3, and the missing 2 sends them to the list.
        if (d.count() >= 3) {
            int lo = '0';
            while (!d.has(static_cast<uchar>(lo))) ++lo;
            const int hi = lo + d.count() - 1;
            bool contiguous = hi <= '9';
            for (int c = lo; contiguous && c <= hi; ++c) contiguous = d.has(static_cast<uchar>(c));
            if (contiguous) {
                const std::string r = std::string(1, static_cast<char>(lo)) + "-" +
                                      std::string(1, static_cast<char>(hi));
                parts_.push_back({"digits " + r, "a digit " + r, r});
                return;
            }
        }
        listEach(d);
    }

    // Whole alphabets by name, the letters of a part of one listed.
    void addLetters() {
        const bool allCapitals = (k_.keys & capitals_) == capitals_;
        const bool allSmalls = (k_.keys & smalls_) == smalls_;
        if (allCapitals && allSmalls) {
            parts_.push_back({"a letter", "a letter", "A-Z a-z"});
            return;
        }
        if (allCapitals)
            parts_.push_back({"capital letters A-Z", "a capital letter", "A-Z"});
        else
            listEach(k_.keys & capitals_);
        if (allSmalls)
            parts_.push_back({"small letters a-z", "a small letter", "a-z"});
        else
            listEach(k_.keys & smalls_);
    }

    const TNextKeys& k_;
    TCharSet digits_, capitals_, smalls_;
    std::vector<Part> parts_;
    std::vector<uchar> listed_;
};

}  // namespace

std::string describeKeySet(const TNextKeys& k, int maxWidth) {
    if (k.keys.empty()) return describeNoKey(k, maxWidth);
    Forms f(maxWidth);
    TCharSet typed;
    typed.addRange(kFirstTypedChar, 0xFF);
    if (k.keys.includes(typed)) {
        f.offer("any character");
        f.offer("anything");
        return f.result();
    }
    const std::vector<Part> parts = PartsOfSet(k).build();
    if (parts.size() == 1) {
        f.offer(parts[0].alone);
        f.offer(parts[0].among);
    } else {
        // For digits and a minus sign this offers "a digit or -", and the symbols below give "0-9
        // -".
        f.offer(joinAmong(parts));
    }
    f.offer(joinSymbols(parts));
    return f.result();
}

// Gives an empty string when even the short form does not fit, since a number cut in the middle
// would be a wrong bound. For 1 and 100, width 22 takes the long form and width 10 gives "1 to
// 100".
std::string describeNumberRange(std::string_view min, std::string_view max, int maxWidth) {
    Forms f(maxWidth);
    const std::string span = std::string(min) + " to " + std::string(max);
    f.offer("a number from " + span);
    f.offer(span);
    return f.found() ? f.result() : std::string();
}

std::string describeChoices(std::span<const std::string_view> shown, std::size_t count,
                            int maxWidth) {
    if (count == 0) return std::string();
    Forms f(maxWidth);
    const std::size_t n = std::min(shown.size(), count);
    if (count == 1 && n == 1) f.offer(std::string(shown[0]));
    // Each round names one choice fewer. With 6 choices and 4 shown, the forms run from "one of 6:
    // a, b, c, d, ..." down to "one of 6: a, ...", and after them the bare count.
    for (std::size_t k = n; k >= 1; --k) {
        std::string s = k == count ? "one of: " : "one of " + std::to_string(count) + ": ";
        for (std::size_t i = 0; i < k; ++i) {
            if (i > 0) s += ", ";
            s += shown[i];
        }
        if (k < count) s += ", ...";
        f.offer(s);
    }
    f.offer("one of " + countOf(count, "entry", "entries"));
    f.offer(countOf(count, "entry", "entries"));
    return f.result();
}

std::string describeFill(const TNextKeys& k, int maxWidth) {
    if (k.filling.empty()) return std::string();
    Forms f(maxWidth);
    // Appended in place: gcc 12 at -O3 warns of overlapping copies in "\"" + std::string(...).
    std::string quoted(1, '"');
    quoted.append(k.fill, strnlen(k.fill, sizeof k.fill));
    quoted += '"';
    // Tested first because fill holds just the first text found, which must not be quoted when
    // keys fill in different ones.
    if (!k.sameFill) {
        f.offer("some keys fill more in");
        f.offer("some fill");
    } else if (k.filling == k.keys) {
        f.offer("then " + quoted + " (filled for you)");
        f.offer("then " + quoted + " filled");
        f.offer("fills " + quoted);
    } else {
        f.offer("some keys fill " + quoted);
        f.offer("some fill " + quoted);
    }
    return f.found() ? f.result() : std::string();
}

// The keys are found first because the phrase is made from them; both refer to the same state.
TExpected expectedAt(TValidator* validator, const TEditState& at, int maxWidth) {
    TExpected e;
    if (validator != nullptr) {
        e.keys = validator->nextKeys(at);
        e.phrase = validator->describeNextKeys(at, e.keys, maxWidth);
    } else {
        e.keys = tryEveryKey(nullptr, at);
        e.phrase = describeKeySet(e.keys, maxWidth);
    }
    return e;
}

}  // namespace valdemo
