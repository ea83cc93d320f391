// How a failed whole-text check reaches the user. A validator's error() hands its message to
// the reporter the program has installed: the framework's program installs one that shows it in
// a message box. Without a reporter nothing is shown, and the caller reads the text from the
// validator itself (TValidator::errorMessage).
#pragma once

#include <cstddef>

#include <valdemo/export.h>

namespace valdemo {

// The longest message a validator reports: a longer one is cut.
constexpr std::size_t kMaxErrorLength = 255;

// The button that dismisses the message.
enum class ErrorButton : unsigned char { ok, cancel };

class VALDEMO_API TErrorReporter {
  public:
    virtual ~TErrorReporter() = default;
    // text: the message, at most kMaxErrorLength characters, never null.
    virtual void report(const char* text, ErrorButton button) = 0;
};

// Installs reporter (null: none) for the whole process and returns the one it replaces.
VALDEMO_API TErrorReporter* setErrorReporter(TErrorReporter* reporter);
// The reporter installed, or null.
VALDEMO_API TErrorReporter* errorReporter();
// Hands text (cut to kMaxErrorLength characters) to the installed reporter, if any.
VALDEMO_API void reportError(const char* text, ErrorButton button);

}  // namespace valdemo
