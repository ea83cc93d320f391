// Modal message boxes.
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/types.h>
#include <valdemo/validation/error_reporter.h>

namespace valdemo {

// Title (low two bits).
constexpr ushort mfWarning = 0x0000;
constexpr ushort mfError = 0x0001;
constexpr ushort mfInformation = 0x0002;
constexpr ushort mfConfirmation = 0x0003;
// Buttons, shown in this order.
constexpr ushort mfYesButton = 0x0100;
constexpr ushort mfNoButton = 0x0200;
constexpr ushort mfOKButton = 0x0400;
constexpr ushort mfCancelButton = 0x0800;
constexpr ushort mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr ushort mfOKCancel = mfOKButton | mfCancelButton;

// The longest text the formatted form shows: a longer one is cut.
constexpr int kMaxMessageLength = 255;

// Shows `text` literally (never as a format) in a 40x9 box centred on the desktop, runs it
// modally and returns the command of the button that closed it (cmCancel on Esc).
VALDEMO_API ushort messageBox(const char* text, ushort options);
// printf-style: formats into a buffer of kMaxMessageLength characters, then as above.
VALDEMO_API ushort messageBox(ushort options, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The reporter the program installs: a validator's message in a box titled "Error" with an OK or
// a Cancel button (mfError | mfOKButton or mfError | mfCancelButton).
class VALDEMO_API TMessageBoxReporter : public TErrorReporter {
  public:
    void report(const char* text, ErrorButton button) override;
};

}  // namespace valdemo
