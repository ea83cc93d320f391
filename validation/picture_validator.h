// The picture validator: matches a text against a picture (a small mask notation) while the user
// types and when the whole text is judged, normalising letter case and literals in place and,
// with voFill, typing the picture's certain literal characters for the user.
//
// Picture characters (unescaped):
//   #  a digit                      ?  a letter                 &  a letter, stored upper case
//   !  any character, lower-case letters stored upper case      @  any character
//   *  repetition: an optional decimal count, then one term     ;  the next character is literal
//   {...} group: one alternative must match    [...] optional group    ,  separates alternatives
//   anything else: that literal, typed in either case or as a space; the picture's own character
//   is stored.
// A term is one character, an escape pair, or a whole bracketed group. Digits and letters are
// ASCII only; upper case lowers bytes 'a'..'z' by 32 and nothing else.
//
// Syntax check. A picture is usable when it is not null or empty, has at most 255 characters,
// does not end in ";" (even an escaped one), its brackets nest properly ("[" closes with "]" and
// "{" with "}", never crossing), and every "*" (after its count digits) is followed by a term:
// not by the end of the picture, ",", "]", "}" or another "*". Pictures that fail give
// BadPicture for every input and vsSyntax at construction.
//
// Guarantees of the match, whatever the picture and the input:
//   - It allocates nothing and reads only the picture and the input up to its terminator (at
//     most 256 bytes of it: a longer input is a Mismatch). Auto-fill appends only while input
//     length + appended characters <= 255, so the text and its terminator stay inside a 256-byte
//     buffer.
//   - Repetitions terminate: an open repetition ends when a pass does not match, completes open,
//     or completes without consuming input; a counted one runs at most its count of passes
//     (counts saturate at 32767) and also ends after a pass that completes without consuming
//     input, since every further pass would start exactly where that one did.
//   - Recursion depth follows bracket and repetition nesting of the picture (each level starts at
//     a "{", "[" or "*" of its own, so at most 255 levels), never the input.
//   - Work is bounded: a match that needs more than kMaxSteps item steps gives up and answers
//     Mismatch (only contrived pictures nesting repetitions of alternatives come near it; the
//     program's pictures take a few hundred steps at most).
//
// What the syntax check keeps for the match (recomputed only when the picture text changes; the
// check compares the text with the copy that passed, so a pattern assigned or edited in place by a
// derived class is noticed):
//   - close_: the closing bracket of each "[" or "{"; sepAfter_: for each term start, the next
//     "," or closing bracket of its level. skipTerm and nextAlternative read them instead of
//     walking over the picture.
//   - Sets: a group each of whose alternatives is a single character item (class, literal or
//     escape pair) or a "{" group that is itself a set. Matching one takes exactly one character
//     or nothing, writes only that character, and its steps depend on the character alone, so
//     the outermost sets (at most kMaxSets) get a table from each byte to the item that takes it
//     (the first alternative in order, so a space goes to the first literal, as in
//     matchAlternatives), with the steps up to each item (stepsAt_) and the steps of a miss.
//     matchSequence takes a "{" or "[" set with one lookup, and matchRepeat runs a repetition of
//     a set, like one of a single character, in one loop.
//   - matchAlternatives skips an alternative whose first item, a character item or a "{" set,
//     refuses the input character, adding the steps matchSequence would have taken.
// Every shortcut counts the same steps as the procedure it replaces and writes nothing that the
// procedure would not, so the step budget ends a match at the same point.
//
// The match follows these rules:
//   - The first alternative that completes wins, not the longest; a complete alternative after a
//     partial one gives CompleteOpen, so nothing is filled after it.
//   - Rewrites (case, literals) stay in the text whatever the result, Mismatch included.
//   - At most one auto-fill per call, only after a plain Partial; the filled text is matched
//     again. The left-over-input test (input left when the picture is used up gives Mismatch) is
//     applied after that second match too: without it, a text whose beginning completes an
//     earlier alternative could be reported as matching although characters are left that the
//     picture never consumed.
#pragma once

#include "validation/validator.h"

enum PictureResult : ushort {
    Complete = 0,       // the text matches a whole form of the picture
    Partial = 1,        // a proper beginning of a form; more input needed
    Empty = 2,          // empty or null text
    Mismatch = 3,       // cannot be continued into any form
    BadPicture = 4,     // the picture fails the syntax check
    CompleteOpen = 5,   // inside the match only: complete, but more input could follow here
    PartialNoFill = 6,  // inside the match only: incomplete, reached through an open part
};

class TPXPictureValidator : public TValidator {
  public:
    static constexpr int kMaxPictureLength = 255;
    static constexpr long kMaxSteps = 1L << 20;

    // The picture is copied (null stays null); autoFill sets voFill. status becomes vsSyntax
    // when the picture fails the syntax check (null and empty pictures included) or its copy
    // cannot be allocated.
    TPXPictureValidator(const char* aPic, Boolean autoFill);
    ~TPXPictureValidator() override;
    TPXPictureValidator(const TPXPictureValidator&) = delete;
    TPXPictureValidator& operator=(const TPXPictureValidator&) = delete;

    // "Error in picture format.\n %s" with the pattern (mfError | mfOKButton).
    void error() override;
    // Runs picture on s itself (s must be a 256-byte buffer), with auto-fill when voFill is set
    // and suppressFill is false; true unless the result is Mismatch. A null pattern accepts
    // everything and leaves s alone.
    Boolean isValidInput(char* s, Boolean suppressFill) override;
    // picture on a private 256-byte copy without auto-fill; true exactly for Complete. A null
    // pattern accepts everything; a text longer than 255 characters is refused.
    Boolean isValid(const char* s) override;

    // Stream form: options, then pattern as a stream string (255 for null). Reading does not
    // repeat the syntax check (status stays vsOk); picture still answers BadPicture for a bad
    // picture.
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TPXPictureValidator"; }
    static TStreamable* build();

    // The match. input: writable zero-terminated text, may be null. It may be rewritten in
    // place; with autoFill it may also be lengthened, so it must then live in a buffer of 256
    // bytes. Answers Complete, Partial, Empty, Mismatch or BadPicture (never the two inner
    // values).
    virtual PictureResult picture(char* input, Boolean autoFill);

    char* pattern;     // owned, new[]; may be null
    short patternPos;  // picture cursor during a match
    short inputPos;    // input cursor during a match

  protected:
    explicit TPXPictureValidator(StreamableInit);

  private:
    // The procedures of the match. They are meaningful only inside picture(), which sets the
    // lengths and the step budget; every range end e lies within [0, pattern length].
    Boolean checkSyntax();
    bool samePicture() const;
    short skipTerm(int i, int e) const;
    short termEnd(int e) const;
    Boolean nextAlternative(int e);
    void accept(char c, char* input);
    PictureResult matchSequence(char* input, int e);
    PictureResult optionalRest(PictureResult state, int e);
    PictureResult matchGroup(char* input, int e);
    PictureResult matchRepeat(char* input, int e);
    PictureResult matchAlternatives(char* input, int e);
    bool firstItemFails(const char* input, int e);
    // Sets of one-character alternatives (see findSets).
    void findSets(int n);
    bool measureSet(int open, int base, unsigned short* miss);
    int firstLeaf(int open, char c) const;
    int lookupSet(int open, char c);
    char leafOut(int leaf, char c) const;

    short patternLen_ = 0;
    short inputLen_ = 0;
    long steps_ = 0;
    // Filled by a successful syntax check, kept while the picture stays the same
    // (the whole validator takes about 3.6 KB).
    short close_[kMaxPictureLength] = {};  // for each "[" or "{": where its closing bracket is
    short sepAfter_[kMaxPictureLength] =
        {};  // for each term start: next "," or closer of its level
    char checked_[kMaxPictureLength + 1] = {};  // the picture that passed, terminated
    short checkedLen_ = -1;                     // its length; -1 for none
    static constexpr int kMaxSets = 6;
    static constexpr unsigned char kNoLeaf = 0xFF;
    unsigned char setOf_[kMaxPictureLength] = {};     // for each set's opening bracket: table + 1
    unsigned short stepsAt_[kMaxPictureLength] = {};  // for each item of a set: steps to take it
    unsigned short missSteps_[kMaxSets] = {};         // per table: steps of a character it lacks
    unsigned char setTable_[kMaxSets][256] = {};      // per table: byte -> item taking it
};
