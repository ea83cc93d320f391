/*
 * Passes message text to the installed hook and returns its answer; the formatting overload builds
 * its text first, then goes through the plain one.
 */
#include "framework/msgbox.h"

#include <cstdarg>
#include <cstdio>

#include "framework/commands.h"

namespace {

MessageBoxHook gHook = nullptr;

}  // namespace

MessageBoxHook setMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook old = gHook;
    gHook = hook;
    return old;
}

ushort messageBox(const char* text, ushort options) {
    if (text == nullptr) text = "";
    if (gHook != nullptr) {
        // An answer of 0 counts as no answer and falls through to cmCancel.
        const ushort answer = gHook(text, options);
        if (answer != 0) return answer;
    }
    // Without an application (unit tests of validators) nothing can be shown.
    return cmCancel;
}

ushort messageBox(ushort options, const char* format, ...) {
    char buf[256];
    buf[0] = '\0';
    if (format != nullptr) {
        va_list ap;
        va_start(ap, format);
        // Output beyond 255 characters is cut, and the buffer stays terminated.
        std::vsnprintf(buf, sizeof buf, format, ap);
        va_end(ap);
    }
    return messageBox(static_cast<const char*>(buf), options);
}
