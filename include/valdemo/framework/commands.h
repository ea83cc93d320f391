// Command values carried by evCommand and evBroadcast events.
#pragma once

#include <valdemo/terminal/event.h>

namespace valdemo {

constexpr ushort cmValid = 0;
constexpr ushort cmQuit = 1;
constexpr ushort cmError = 2;
constexpr ushort cmMenu = 3;
constexpr ushort cmClose = 4;
constexpr ushort cmZoom = 5;
constexpr ushort cmResize = 6;
constexpr ushort cmNext = 7;
constexpr ushort cmPrev = 8;
constexpr ushort cmHelp = 9;
constexpr ushort cmOK = 10;
constexpr ushort cmCancel = 11;
constexpr ushort cmYes = 12;
constexpr ushort cmNo = 13;
constexpr ushort cmDefault = 14;

// Broadcasts.
constexpr ushort cmReceivedFocus = 50;
constexpr ushort cmReleasedFocus = 51;
constexpr ushort cmCommandSetChanged = 52;
// cmScreenChanged (58) is the screen driver's, in valdemo/terminal/event.h.
// An input line refused a typed character: infoPtr is the line (a TInputLine), whose
// expectedPhrase says what it takes there; a null infoPtr takes the hint back (the line lost the
// focus). Sent to the whole view tree, for the status line.
constexpr ushort cmKeyRefused = 60;

// Help contexts.
constexpr ushort hcNoContext = 0;
constexpr ushort hcDragging = 1;  // a window is being moved: the status line says how

}  // namespace valdemo
