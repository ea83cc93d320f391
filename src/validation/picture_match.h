// The match procedures: a recursive descent over the picture, driven by a picture cursor and an
// input cursor, that tries the alternatives of each range from left to right, rewrites the text in
// place as it goes and counts one step per item it looks at.
//
// The procedures walk the picture text themselves on every call. They are the reference that the
// compiled program (picture_program.h) is checked against.
#pragma once

#include <valdemo/export.h>
#include <valdemo/validation/picture_notation.h>

namespace valdemo {

// The state of a running match of the plain procedures.
struct PictureScan {
    const char* pattern = nullptr;  // the picture, which has passed the syntax check
    char* input = nullptr;          // the text, rewritten in place
    int inputLen = 0;
    short patternPos = 0;  // picture cursor
    short inputPos = 0;    // input cursor
    long steps = 0;        // item steps taken; the match gives up beyond its budget
};

class VALDEMO_API PictureMatch {
  public:
    // pattern: the picture, may be null. maxSteps: the budget; a larger one lets checks see what
    // the procedures answer for a match the budget would cut off.
    explicit PictureMatch(const char* pattern, long maxSteps = picture_notation::kMaxSteps)
        : maxSteps_(maxSteps) {
        s_.pattern = pattern;
    }

    // The whole match (TPXPictureValidator::picture): BadPicture for a picture that fails the
    // syntax check, Empty for a null or empty input, Mismatch for an input of 256 characters or
    // more; otherwise Complete, Partial or Mismatch. Auto-fill appends at most up to 255
    // characters and happens at most once, after a plain Partial; the filled text is matched
    // again, the left-over-input test included.
    PictureResult run(char* input, bool autoFill);

    short patternPos() const { return s_.patternPos; }
    short inputPos() const { return s_.inputPos; }
    // Item steps of the run, the budget + 1 for any run that went over it.
    long steps() const { return s_.steps > maxSteps_ ? maxSteps_ + 1 : s_.steps; }

  private:
    PictureResult matchWhole();
    PictureResult matchSequence(int e);
    PictureResult optionalRest(PictureResult state, int e) const;
    PictureResult matchGroup(int e);
    PictureResult matchRepeat(int e);
    PictureResult matchAlternatives(int e);

    PictureScan s_;
    int patternLen_ = 0;
    long maxSteps_;
};

}  // namespace valdemo
