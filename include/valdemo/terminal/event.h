// Events and the 16-bit PC keyboard codes (scan code in the high byte, character code in the low).
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/types.h>
#include <valdemo/terminal/geometry.h>

namespace valdemo {

// Event classes (TEvent::what).
constexpr ushort evNothing = 0x0000;
constexpr ushort evMouseDown = 0x0001;
constexpr ushort evMouseUp = 0x0002;
constexpr ushort evMouseMove = 0x0004;
constexpr ushort evMouseAuto = 0x0008;
constexpr ushort evKeyDown = 0x0010;
constexpr ushort evCommand = 0x0100;
constexpr ushort evBroadcast = 0x0200;

// Event masks.
constexpr ushort evMouse = 0x000F;
constexpr ushort evKeyboard = 0x0010;
constexpr ushort evMessage = 0xFF00;

// Mouse buttons and flags.
constexpr uchar mbLeftButton = 0x01;
constexpr uchar mbRightButton = 0x02;
constexpr uchar mbMiddleButton = 0x04;
constexpr ushort meMouseMoved = 0x01;
constexpr ushort meDoubleClick = 0x02;

// Shift states (controlKeyState).
constexpr ushort kbRightShift = 0x0001;
constexpr ushort kbLeftShift = 0x0002;
constexpr ushort kbShift = kbLeftShift | kbRightShift;
constexpr ushort kbCtrlShift = 0x0004;
constexpr ushort kbAltShift = 0x0008;

struct VALDEMO_API MouseEventType {
    TPoint where;       // screen coordinates
    ushort eventFlags;  // meMouseMoved, meDoubleClick
    ushort controlKeyState;
    uchar buttons;  // mb... bits held down
};

struct VALDEMO_API CharScanType {
    uchar charCode;
    uchar scanCode;
};

struct VALDEMO_API KeyDownEvent {
    union {
        ushort keyCode;
        CharScanType charScan;  // little-endian: charCode is the low byte of keyCode
    };
    ushort controlKeyState;
};

struct VALDEMO_API MessageEvent {
    ushort command;
    union {
        void* infoPtr;
        long infoLong;
        ushort infoWord;
        short infoInt;
        uchar infoByte;
        char infoChar;
    };
};

struct VALDEMO_API TEvent {
    ushort what;
    union {
        MouseEventType mouse;
        KeyDownEvent keyDown;
        MessageEvent message;
    };

    TEvent() : what(evNothing), message{0, {nullptr}} {}
};

// The broadcast a screen driver delivers when the screen was resized or must be drawn again in
// full. The framework's other command values are in framework/commands.h.
constexpr ushort cmScreenChanged = 58;
// The broadcast a key decoder delivers for a character typed that the code page has no form of
// (message.infoLong: its Unicode value), so that a view may say why nothing appeared; the
// framework's views ignore it.
constexpr ushort cmUntypableChar = 59;

// A message event (evCommand, evBroadcast, ...) carrying command and infoPtr.
inline TEvent messageEvent(ushort what, ushort command, void* infoPtr = nullptr) {
    TEvent e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    return e;
}

// Key codes.
constexpr ushort kbNoKey = 0x0000;
constexpr ushort kbEsc = 0x011B;
constexpr ushort kbBack = 0x0E08;
constexpr ushort kbTab = 0x0F09;
constexpr ushort kbShiftTab = 0x0F00;
constexpr ushort kbEnter = 0x1C0D;
constexpr ushort kbCtrlY = 0x1519;
constexpr ushort kbSpace = 0x3920;

constexpr ushort kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00,
                 kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
constexpr ushort kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4B00, kbRight = 0x4D00,
                 kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100, kbIns = 0x5200, kbDel = 0x5300;
constexpr ushort kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400;

constexpr ushort kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300,
                 kbAltT = 0x1400, kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700,
                 kbAltO = 0x1800, kbAltP = 0x1900, kbAltA = 0x1E00, kbAltS = 0x1F00,
                 kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300,
                 kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600, kbAltZ = 0x2C00,
                 kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000,
                 kbAltN = 0x3100, kbAltM = 0x3200;

// Alt plus a letter (either case) as its key code; 0 for anything that is not an ASCII letter.
VALDEMO_API ushort getAltCode(char c);
// The upper-case letter of an Alt+letter key code; 0 when the code is not one.
VALDEMO_API char getAltChar(ushort keyCode);
// The key code a PC keyboard gives for a character: the character with its US-layout scan code
// (control characters 1 to 26 as Ctrl+letter, with Backspace, Tab, Enter and Esc as their keys).
VALDEMO_API ushort keyCodeForChar(uchar c);
// The character code of a key code (its low byte).
inline uchar charOf(ushort keyCode) {
    return static_cast<uchar>(keyCode & 0xFF);
}

}  // namespace valdemo
