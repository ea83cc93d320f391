// The picture playground, "valdemo try [--fill] [--] PICTURE": the full-screen program with one
// dialog whose input line is guarded by that picture, a line showing the picture, a live report
// of the match after every key and, under it, what the line takes next at its cursor
// ("Next: digits 0-9, then "-" (filled for you)") in a form that the screen shows whole. OK runs
// the whole-text check as the other dialogs do (its refusal says that the text is not complete); an
// accepted text is handed back to the caller, which prints it once the terminal is given back.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include <valdemo/framework/application.h>
#include <valdemo/terminal/geometry.h>
#include <valdemo/validation/validator.h>
#include "shell/arguments.h"

namespace valdemo {

class TStatusLine;

struct TryOptions {
    TryOptions() = default;
    TryOptions(std::string aPicture, bool fill) : picture(std::move(aPicture)), autoFill(fill) {}

    std::string picture;  // in the code page (converted from UTF-8 when utf8)
    bool autoFill = false;
    // The arguments and the accepted text are UTF-8 (the locale's codeset).
    bool utf8 = false;
};

// What the dialog ended with: accepted only when OK passed the whole-text check; text then holds
// the line's text.
struct TryOutcome {
    bool accepted = false;
    char text[kEditBufferSize] = {};
};

// The arguments after "try", by the rules of command_line.h. Returns kRunProgram with options set
// when they name one usable picture; for "--help" prints the help to standard output and returns
// 0 (2 after a write error); otherwise prints to standard error (a usage error, or "valdemo: try:
// picture error at column N: <why>") and returns 2. With utf8 the picture is read as UTF-8 and
// converted to the code page; a character the code page lacks is a picture error at its column.
int parseTryArguments(int argc, char** argv, TryOptions& options, bool utf8 = false);

// What OK says of a text the picture does not accept as a whole: "Text not complete for the
// picture" (one row of the message box), a newline and the picture, at most kMaxErrorLength
// characters.
std::string incompleteTextMessage(const char* picture);

// The status of the playground once it is over: 1 when nothing was accepted; else the accepted
// text (converted to UTF-8 with utf8) and a newline on out, and 0, or 2 after "valdemo: try:
// write error: <reason>" on err.
int printAcceptedText(const TryOutcome& outcome, std::FILE* out, std::FILE* err, bool utf8 = false);

// The length of the longest text a form of the picture can have, at most 255: alternatives give
// their longest, an optional group its content, a repetition with count N that many times its
// term; one without a count (or with count 0) is unbounded, so 255 unless its term is empty. 0
// for a picture that fails the syntax check.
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
