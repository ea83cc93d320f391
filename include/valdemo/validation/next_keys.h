// What an input line takes as its next typed key, and a short phrase for it.
//
// The typing step. An input line applies a typed character (code 0x20 or above) to its text in
// two halves, each ending in the edit check (editCheck): first the selection is deleted and, in
// overwrite mode, the character under the cursor, and the check runs with auto-fill suppressed
// on that text (clearForCharacter); then the character is inserted at the cursor when the line
// has room, and the check runs again with auto-fill allowed (insertCharacter). A refusal of either
// check undoes the key. The framework's TInputLine applies its printable keys through these
// functions, so what is computed here is what the line does.
//
// The next keys. For a line's text, cursor, selection, mode and maximum length, the set of
// characters that the typing step would take there (TNextKeys): tryEveryKey types each of the 224
// characters from 0x20 to 0xFF into a copy of the line; TValidator::nextKeys gives that answer
// unless a validator answers faster itself (the picture validator types one character of each
// kind its picture tells apart). A key taken on a full line inserts nothing, so it is not in the
// set.
//
// The phrases. describeKeySet names a set in a few words ("digits 0-9", "capital letters A-Z",
// "a letter", "a digit or a letter", "one of + - .", "nothing more: the text is complete", "the
// line is full (10 characters)"); TValidator::describeNextKeys is that unless a validator knows
// better (a range gives its bounds, a string list the entries that complete the text). Every
// phrase function takes the most characters the phrase may have and picks the longest of its
// forms that fits ("digits 0-9", "a digit", "0-9"), cutting the shortest when none does. Phrases
// are code page text, ASCII but for the characters they list. expectedAt does all of it for a
// line: the set and its phrase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <valdemo/export.h>
#include <valdemo/objects/types.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

// A set of characters of the 8-bit code page.
class VALDEMO_API TCharSet {
  public:
    constexpr TCharSet() = default;

    constexpr bool has(uchar c) const { return ((bits_[c >> 6] >> (c & 63)) & 1) != 0; }
    constexpr void add(uchar c) { bits_[c >> 6] |= std::uint64_t{1} << (c & 63); }
    constexpr void remove(uchar c) { bits_[c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }
    // The characters from first to last, both included.
    constexpr void addRange(uchar first, uchar last) {
        for (int c = first; c <= last; ++c) add(static_cast<uchar>(c));
    }
    constexpr bool empty() const { return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0; }
    int count() const;
    // Every character of other is in this set.
    constexpr bool includes(const TCharSet& other) const {
        for (int i = 0; i < 4; ++i)
            if ((other.bits_[i] & ~bits_[i]) != 0) return false;
        return true;
    }
    constexpr TCharSet operator&(const TCharSet& o) const {
        TCharSet r;
        for (int i = 0; i < 4; ++i) r.bits_[i] = bits_[i] & o.bits_[i];
        return r;
    }
    constexpr TCharSet operator-(const TCharSet& o) const {
        TCharSet r;
        for (int i = 0; i < 4; ++i) r.bits_[i] = bits_[i] & ~o.bits_[i];
        return r;
    }
    constexpr bool operator==(const TCharSet&) const = default;

  private:
    std::uint64_t bits_[4] = {};
};

// The characters a line can be typed: 0x20 to 0xFF (the line leaves control characters alone).
constexpr uchar kFirstTypedChar = 0x20;

// The state of an input line that a typed character depends on and changes.
struct VALDEMO_API TEditState {
    TEditState() = default;
    // The text is cut to maxLen (clamped to 0..kEditBufferSize - 1); the cursor and the
    // selection are clamped to the text.
    TEditState(std::string_view aText, int aMaxLen, int aCursor, int aSelStart = 0, int aSelEnd = 0,
               bool aOverwrite = false);

    int length() const;

    char text[kEditBufferSize] = {};   // zero-terminated, at most maxLen characters
    int maxLen = kEditBufferSize - 1;  // the most characters the line holds
    int cursor = 0;                    // where a typed character goes
    int selStart = 0;                  // the selection a typed character replaces: from the
    int selEnd = 0;                    // lesser to the greater, none when equal
    bool overwrite = false;            // a typed character replaces the one under the cursor
};

// The edit check: the validator sees a copy of the text in a kEditBufferSize-byte buffer and may
// rewrite it. On acceptance the text becomes the copy, cut to maxLen; when the cursor stood at or
// beyond the end of the old text and the text grew, the cursor moves to its new end (over what
// auto-fill appended). A refusal changes nothing. Without a validator every edit stands.
VALDEMO_API bool editCheck(TValidator* validator, TEditState& line, bool suppressFill);

// The first half of typing a character: deletes the selection (the cursor goes to its start)
// and, in overwrite mode, the character under the cursor, then runs the edit check with auto-fill
// suppressed. False when the check refuses: the key then ends, and the caller restores the line.
VALDEMO_API bool clearForCharacter(TValidator* validator, TEditState& line);

enum class TypedResult : uchar {
    inserted,  // the character is in the text
    dropped,   // the line was full: nothing inserted, but the checks ran and took the text
    refused,   // a check refused: the caller restores the line as it was before the key
};

// The second half: inserts ch at the cursor when the text is shorter than maxLen (the cursor
// then follows it), then runs the edit check with auto-fill allowed.
VALDEMO_API TypedResult insertCharacter(TValidator* validator, TEditState& line, uchar ch);

// Both halves: what an input line does with a typed character ch (0x20 or above). After a
// refusal line is left part way; the caller keeps its own copy to restore.
VALDEMO_API TypedResult typeCharacter(TValidator* validator, TEditState& line, uchar ch);

// What the line takes as its next key at a point.
struct TNextKeys {
    TCharSet keys;     // the characters the typing step would insert there
    TCharSet filling;  // those of keys after which auto-fill appends characters
    // For each character of keys, the character the line holds for it at the cursor: the key
    // itself, its upper case, or the literal of the picture a space or a letter of the other
    // case stands for.
    uchar stored[256] = {};
    char fill[kEditBufferSize] = {};  // what auto-fill appends after the first key of filling
    bool sameFill = true;             // every key of filling appends that same text
    bool full = false;                // the text (less the selection) has maxLen characters
    bool refused = false;             // the first half of typing refuses the text: no key can go in
    bool complete = false;  // no key goes in, not even with room, and the text passes isValid
    int maxLen = 0;         // the line's
};

// The generic answer: each character from 0x20 to 0xFF typed into a copy of the line at `at`
// (the first half once, the second half for each character). Then, when no key goes in, whether
// the text is complete: no key would go in on a line with room for 255 characters either, and
// the validator's isValid passes it. Without a validator every key goes in unless the line is
// full.
VALDEMO_API TNextKeys tryEveryKey(TValidator* validator, const TEditState& at);

// The same answer from one character of each kind: kind[c] names a character that the validator
// treats exactly as c, up to c itself in place of it: whatever the text, typing c gives the
// answer of typing kind[c] with kind[c] replaced by c at the cursor (by the upper case of c
// where kind[c] was stored in upper case). Each kind's own character must be its kind
// (kind[kind[c]] == kind[c]). Only the kinds' characters are typed.
VALDEMO_API TNextKeys tryKeyKinds(TValidator* validator, const TEditState& at,
                                  const uchar (&kind)[256]);

// The phrase for a set: for the empty set "nothing more: the text is complete", "the line is
// full (N characters)" or "nothing fits here"; for the others the digits, the letters and the
// rest by name ("digits 0-9", "a digit 0-5 or /", "capital letters A-Z", "a letter", "one of
// + - ."). A space or a letter that stands for a literal the set also holds is not named
// separately. At most maxWidth characters.
VALDEMO_API std::string describeKeySet(const TNextKeys& keys, int maxWidth);

// The phrase for the numbers from min to max as text: "a number from 10 to 90", "10 to 90".
// Empty when even the shortest form is longer than maxWidth, so that the caller can fall back on
// the set.
VALDEMO_API std::string describeNumberRange(std::string_view min, std::string_view max,
                                            int maxWidth);

// The phrase for a choice among count entries of which shown are the first few: "Pentium",
// "one of: Intel386, Intel486, Pentium", "one of 7: 8086, 8088, ...", "one of 7 entries". At most
// maxWidth characters; count 0 gives "".
VALDEMO_API std::string describeChoices(std::span<const std::string_view> shown, std::size_t count,
                                        int maxWidth);

// What auto-fill adds after the next key, for after the set's phrase: `then "-" (filled for
// you)` when every key appends the same text, `some keys fill "/"` when only some do, "" when
// none does or no form fits maxWidth.
VALDEMO_API std::string describeFill(const TNextKeys& keys, int maxWidth);

// The next keys of a line guarded by validator (which may be null) and their phrase in at most
// maxWidth characters: what an input line shows as "Expected: <phrase>" after a refused key.
struct TExpected {
    TNextKeys keys;
    std::string phrase;
};
VALDEMO_API TExpected expectedAt(TValidator* validator, const TEditState& at, int maxWidth);

}  // namespace valdemo
