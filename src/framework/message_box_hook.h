// The message box's observer, for the project's tests (not installed; defined with the message
// box in msgbox.cpp): when set, every message box is reported to it (text, options) before it is
// shown. If the hook returns non-zero, that command is returned and no box is shown.
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/types.h>

namespace valdemo {

using MessageBoxHook = ushort (*)(const char* text, ushort options);
// Installs hook (null: none) and returns the one it replaces.
VALDEMO_API MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

}  // namespace valdemo
