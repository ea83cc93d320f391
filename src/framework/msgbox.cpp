#include <valdemo/framework/msgbox.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

#include <valdemo/framework/button.h>
#include <valdemo/framework/commands.h>
#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/program.h>
#include <valdemo/framework/statictext.h>
#include "framework/message_box_hook.h"

namespace valdemo {

namespace {

MessageBoxHook gHook = nullptr;

constexpr int kWidth = 40;
constexpr int kHeight = 9;
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

// The centred text is cut at this size: room for a formatted message whose every character is a
// line break (each of them gets a centring mark), and for longer literal texts.
constexpr std::size_t kShownSize = 600;

const char* const kTitles[4] = {"Warning", "Error", "Information", "Confirm"};
const char* const kButtonNames[4] = {"~Y~es", "~N~o", "O~K~", "Cancel"};
constexpr ushort kButtonCommands[4] = {cmYes, cmNo, cmOK, cmCancel};

// The text with every line marked for centring, cut to fit outSize.
void centredText(const char* text, char* out, std::size_t outSize) {
    std::size_t n = 0;
    auto put = [&](char c) {
        if (n + 1 < outSize) out[n++] = c;
    };
    put('\x03');
    for (const char* p = text; *p != '\0'; ++p) {
        put(*p);
        if (*p == '\n') put('\x03');
    }
    out[n] = '\0';
}

}  // namespace

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook old = gHook;
    gHook = hook;
    return old;
}

ushort messageBox(const char* text, ushort options) {
    if (text == nullptr) text = "";
    if (gHook != nullptr) {
        const ushort answer = gHook(text, options);
        if (answer != 0) return answer;
    }
    // Without an application (unit tests of validators) nothing can be shown.
    if (TProgram::application == nullptr || TProgram::deskTop == nullptr) return cmCancel;

    TDialog* dialog =
        new (std::nothrow) TDialog(TRect(0, 0, kWidth, kHeight), kTitles[options & 3]);
    if (dialog == nullptr) return cmCancel;
    dialog->options |= ofCentered;
    if ((options & 3) == mfError || (options & 3) == mfWarning) dialog->scheme = ColorScheme::alert;

    // Buttons on the two interior rows above the bottom frame line, centred as a group.
    TButton* buttons[4] = {};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if ((options & (mfYesButton << i)) == 0) continue;
        buttons[count] = new (std::nothrow)
            TButton(TRect(0, 0, kButtonWidth, 2), kButtonNames[i], kButtonCommands[i], bfNormal);
        if (buttons[count] != nullptr) ++count;
    }
    const int rowWidth = count > 0 ? count * kButtonWidth + (count - 1) * kButtonGap : 0;
    const int buttonRow = kHeight - 3;

    // The text, wrapped and centred in the rows between the title line and the buttons.
    char shown[kShownSize];
    centredText(text, shown, sizeof shown);
    const int textLeft = 3;
    const int textWidth = kWidth - 2 * textLeft;
    const int top = 1;
    const int rows = (count > 0 ? buttonRow : kHeight - 1) - top;
    const int lines = TStaticText::wrap(shown, textWidth, [](const char*, int, bool) {});
    const int y = top + std::max(0, (rows - std::min(lines, rows)) / 2);
    dialog->insert(new (std::nothrow)
                       TStaticText(TRect(textLeft, y, textLeft + textWidth, top + rows), shown));

    int x = (kWidth - rowWidth) / 2;
    for (int i = 0; i < count; ++i) {
        buttons[i]->moveTo(x, buttonRow);
        dialog->insert(buttons[i]);
        x += kButtonWidth + kButtonGap;
    }
    dialog->selectNext(False);
    const ushort result = TProgram::deskTop->execView(dialog);
    TObject::destroy(dialog);
    return result;
}

ushort messageBox(ushort options, const char* format, ...) {
    char buf[kMaxMessageLength + 1];
    buf[0] = '\0';
    if (format != nullptr) {
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(buf, sizeof buf, format, ap);
        va_end(ap);
    }
    return messageBox(static_cast<const char*>(buf), options);
}

void TMessageBoxReporter::report(const char* text, ErrorButton button) {
    messageBox(text, mfError | (button == ErrorButton::cancel ? mfCancelButton : mfOKButton));
}

}  // namespace valdemo
