// The reference the picture validator's compiled program is checked against: the match
// procedures as the notation defines them, a recursive descent over the picture text, driven by
// a picture cursor and an input cursor, that tries the alternatives of each range from left to
// right, rewrites the text in place as it goes and counts one step per item it looks at. They
// read the picture through the notation's walk (picture_notation.h) on every call, and give up
// when their steps pass a budget.
#pragma once

#include <valdemo/validation/picture_notation.h>
#include <valdemo/validation/picture_validator.h>

namespace valdemo {

class PictureReference {
  public:
    // pattern: the picture, may be null. maxSteps: the budget; a larger one lets checks see what
    // the procedures answer for a match the budget would cut off.
    explicit PictureReference(const char* pattern, long maxSteps = picture_notation::kMaxSteps)
        : pattern_(pattern), maxSteps_(maxSteps) {}

    // The whole match (TPXPictureValidator::picture): BadPicture for a picture that fails the
    // syntax check, Empty for a null or empty input, Mismatch for an input of 256 characters or
    // more; otherwise Complete, Partial or Mismatch. Auto-fill appends at most up to 255
    // characters and happens at most once, after a plain Partial; the filled text is matched
    // again, the left-over-input test included.
    PictureResult run(char* input, bool autoFill);

    short patternPos() const { return patternPos_; }
    short inputPos() const { return inputPos_; }
    // Item steps of the run, the budget + 1 for any run that went over it.
    long steps() const { return steps_ > maxSteps_ ? maxSteps_ + 1 : steps_; }

  private:
    PictureResult matchWhole();
    PictureResult matchSequence(int e);
    PictureResult optionalRest(PictureResult state, int e) const;
    PictureResult matchGroup(int e);
    PictureResult matchRepeat(int e);
    PictureResult matchAlternatives(int e);

    const char* pattern_;  // has passed the syntax check while a match runs
    char* input_ = nullptr;
    int inputLen_ = 0;
    int patternLen_ = 0;
    short patternPos_ = 0;
    short inputPos_ = 0;
    long steps_ = 0;
    long maxSteps_;
};

// A picture validator whose match is the reference: every check (isValidInput, isValid) goes
// through it, as it goes through the compiled program in the validator itself.
class ReferenceValidator : public TPXPictureValidator {
  public:
    using TPXPictureValidator::TPXPictureValidator;

    PictureResult picture(char* input, Boolean autoFill) override {
        PictureReference match(pattern);
        const PictureResult r = match.run(input, autoFill != False);
        patternPos = match.patternPos();
        inputPos = match.inputPos();
        lastSteps = match.steps();
        return r;
    }

    long lastSteps = 0;  // the reference's steps in the last call (PictureReference::steps)
};

}  // namespace valdemo
