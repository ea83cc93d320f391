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
//   - It allocates nothing (the program is allocated once per picture; a match that runs long
//     keeps what its parts gave in some 30 KB of stack) and reads only the picture and the input up
//     to its terminator (at most 256 bytes of it: a longer input is a Mismatch). Auto-fill appends
//     only while input length + appended characters <= 255, so the text and its terminator stay
//     inside a 256-byte buffer.
//   - Repetitions terminate: an open repetition ends when a pass does not match, completes open,
//     or completes without consuming input; a counted one runs at most its count of passes
//     (counts saturate at 32767) and also ends after a pass that completes without consuming
//     input, since every further pass would start exactly where that one did.
//   - Recursion depth follows bracket and repetition nesting of the picture (each level starts at
//     a "{", "[" or "*" of its own, so at most 255 levels), never the input.
//   - Work is bounded by the budget kMaxSteps (picture_notation.h says what a step is): a
//     match that needs more gives up and answers Mismatch. A match that runs long starts again
//     remembering what each group and repetition gave at each input position, so pictures that
//     rescan the text get their answer.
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
//
// The picture is compiled once into a program (picture_program.h), which the match runs. When
// the program's memory cannot be had, the validator is unusable: status becomes vsSyntax (a
// dialog holding it is not shown) and the match answers BadPicture until the program can be
// allocated.
#pragma once

#include <valdemo/export.h>
#include <valdemo/validation/picture_notation.h>
#include <valdemo/validation/picture_program.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

class VALDEMO_API TPXPictureValidator : public TValidator {
  public:
    static constexpr int kMaxPictureLength = picture_notation::kMaxPictureLength;
    static constexpr long kMaxSteps = picture_notation::kMaxSteps;

    // The picture is copied (null stays null); autoFill sets voFill. status becomes vsSyntax
    // when the picture fails the syntax check (null and empty pictures included) or its copy or
    // its program cannot be allocated.
    TPXPictureValidator(const char* aPic, Boolean autoFill);
    ~TPXPictureValidator() override;
    TPXPictureValidator(const TPXPictureValidator&) = delete;
    TPXPictureValidator& operator=(const TPXPictureValidator&) = delete;

    // "Error in picture format.\n %s" with the pattern.
    std::string errorMessage() const override;
    // Runs picture on s itself (s must be a 256-byte buffer), with auto-fill when voFill is set
    // and suppressFill is false; true unless the result is Mismatch. A null pattern accepts
    // everything and leaves s alone.
    Boolean isValidInput(char* s, Boolean suppressFill) override;
    // picture on a private 256-byte copy without auto-fill; true exactly for Complete. A null
    // pattern accepts everything; a text longer than 255 characters is refused.
    Boolean isValid(const char* s) override;
    // tryEveryKey's answer, typing one character of each kind the picture tells apart: a
    // character is looked at only as a digit, a letter, its upper case, a space and as equal to
    // a literal, so every character of the picture's own (in either case) and the space are
    // kinds of their own, and the other digits, capitals, small letters and other characters
    // are one kind each. At most 15 or so tries where tryEveryKey makes 224. A class whose
    // isValidInput judges characters otherwise answers nextKeys itself.
    TNextKeys nextKeys(const TEditState& at) override;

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
    // values); BadPicture also while the picture's program cannot be allocated, which makes
    // status vsSyntax.
    virtual PictureResult picture(char* input, Boolean autoFill);

    char* pattern;     // owned, new[]; may be null
    short patternPos;  // picture cursor during a match
    short inputPos;    // input cursor during a match

  protected:
    explicit TPXPictureValidator(StreamableInit);

  private:
    PictureProgram program_;  // kept while the picture stays the same
};

}  // namespace valdemo
