// The message box's observer, for tests (defined with the message box in framework/msgbox.cpp):
// when set, every message box is reported to it (text, options) before it is shown. If the hook
// returns non-zero, that command is returned and no box is shown.
#pragma once

#include "framework/terminal/types.h"

using MessageBoxHook = ushort (*)(const char* text, ushort options);
// Installs hook (null: none) and returns the one it replaces.
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);
