// The picture playground, "valdemo try [--fill] [--] PICTURE": the full-screen program with one
// dialog whose input line is guarded by that picture, a line showing the picture and a live
// report of the match after every key. OK runs the whole-text check as the other dialogs do; an
// accepted text is handed back to the caller, which prints it once the terminal is given back.
#pragma once

#include <valdemo/framework/application.h>
#include <valdemo/terminal/geometry.h>
#include <valdemo/validation/validator.h>
#include "shell/arguments.h"

namespace valdemo {

class TStatusLine;

struct TryOptions {
    const char* picture = nullptr;
    bool autoFill = false;
};

// What the dialog ended with: accepted only when OK passed the whole-text check; text then holds
// the line's text.
struct TryOutcome {
    bool accepted = false;
    char text[kEditBufferSize] = {};
};

// The arguments after "try". Returns kRunProgram with options set when they name one usable
// picture; otherwise prints to standard error (a usage error, or "valdemo: picture error at column N: <why>")
// and returns 2. Before "--", "--fill" is the only option and any other argument starting with
// '-' is refused; after it, the next argument is the picture whatever it starts with.
int parseTryArguments(int argc, char** argv, TryOptions& options);

// The length of the longest text a form of the picture can have, at most 255: alternatives give
// their longest, an optional group its content, a repetition with count N that many times its
// term; one without a count (or with count 0) is unbounded, so 255 unless its term is empty.
int longestPictureForm(const char* picture);

class TTryApp : public TApplication {
  public:
    // options.picture must pass the syntax check; outcome is written when run() returns.
    TTryApp(const TryOptions& options, TryOutcome& outcome);

    // Runs the playground dialog once: OK with a valid text accepts it; Esc, Cancel, Alt-X and
    // the end of input leave the outcome not accepted.
    void run() override;

    // Bottom row of r: "~Esc~ Cancel" and "~Alt-X~ Exit".
    static TStatusLine* initStatusLine(TRect r);

  private:
    TryOptions options_;
    TryOutcome& outcome_;
};

}  // namespace valdemo
