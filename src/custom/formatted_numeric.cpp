#include <valdemo/custom/formatted_numeric.h>

#include <algorithm>
#include <cstring>
#include <new>

#include <valdemo/custom/formatted_numeric_keys.h>
#include <valdemo/terminal/event.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

namespace {

TStreamableClass registerTFormattedNumeric("TFormattedNumeric", &TFormattedNumeric::build,
                                           streamableDelta<TFormattedNumeric>());

constexpr int kMaxText = kEditBufferSize - 1;  // no input line holds more
// A text of kMaxText characters with kMaxDecimals places, every comma and a sign fits.
constexpr int kScratch = 1 + kMaxText + kMaxText / 3 + 1 + TFormattedNumeric::kMaxDecimals + 1;

inline bool isSign(char c) {
    return c == '+' || c == '-';
}

// Keys the dialog and the program act on, which the line lets through although they are not in
// its table: Alt+letter (the hot letters of buttons and labels, Alt-X) and the function keys
// with any shift state (F10 opens the menu, Ctrl+F5 moves the window).
bool isDialogKey(ushort key) {
    if (getAltChar(key) != 0) return true;
    return charOf(key) == 0 && key >= kbF1 && key <= kbF10;
}

// Builds the display text of `text` (see TFormattedNumeric::formatNumber) into out.
int formatText(const char* text, int decimals, char* out, int& fracLen, bool group) {
    fracLen = 0;
    std::size_t n = strnlen(text, kMaxText);
    if (n == 0) {
        text = "0";
        n = 1;
    }
    const bool hasSign = isSign(text[0]);
    const char* digits = text + (hasSign ? 1 : 0);
    const int workLen0 = static_cast<int>(n) - (hasSign ? 1 : 0);

    char work[kScratch];
    int len = workLen0;
    std::memcpy(work, digits, static_cast<std::size_t>(len));
    int intEnd = len;  // where grouping starts, walking towards the front
    if (decimals > 0) {
        const void* point = std::memchr(work, '.', static_cast<std::size_t>(len));
        if (point != nullptr) {
            intEnd = static_cast<int>(static_cast<const char*>(point) - work);
            fracLen = len - intEnd;
        } else {
            work[len++] = '.';
        }
        while (len - intEnd - 1 < decimals) work[len++] = '0';
    }

    char full[kScratch + kMaxText / 3];
    int f = 0;
    if (hasSign) full[f++] = text[0];
    const int commas = (group && intEnd > 0) ? (intEnd - 1) / 3 : 0;
    int nextComma = intEnd - 3 * commas;  // length of the first group
    for (int i = 0; i < len; ++i) {
        if (commas > 0 && i == nextComma && i < intEnd) {
            full[f++] = ',';
            nextComma += 3;
        }
        full[f++] = work[i];
    }

    const int keep = std::min(f, TFormattedNumeric::kDisplaySize - 1);
    std::memcpy(out, full + (f - keep), static_cast<std::size_t>(keep));
    out[keep] = '\0';
    return f - (hasSign ? 1 : 0);
}

}  // namespace

TFormattedNumeric::TFormattedNumeric(const TRect& bounds, int aMaxLen, TValidator* aValid,
                                     short aDecimals)
    : TInputLine(bounds, aMaxLen, aValid),
      decimals(std::clamp<short>(aDecimals, 0, kMaxDecimals)) {}

TFormattedNumeric::TFormattedNumeric(StreamableInit s) : TInputLine(s), decimals(0) {}

int TFormattedNumeric::formatNumber(char* out, int& fracLen, Boolean group) const {
    return formatText(data, decimals, out, fracLen, group);
}

void TFormattedNumeric::draw() {
    // The focus shows as on a plain input line, so the cursor lies on the focused colour.
    const uchar color = static_cast<uchar>(getColor((state & sfFocused) != 0 ? 2 : 1));
    const int width = size.x;
    TDrawBuffer b;
    b.moveChar(0, ' ', color, width);
    char display[kDisplaySize];
    int fracLen = 0;
    formatNumber(display, fracLen, True);
    const int len = static_cast<int>(std::strlen(display));
    int start = width - 1 - len;  // the last character lands in column width - 2
    const int skip = start < 0 ? -start : 0;
    start = std::max(start, 0);
    if (skip < len) b.moveStr(start, display + skip, color, width - start);
    writeLine(0, 0, width, size.y, b);
    const int x = std::min(width - 2 - decimals + fracLen, width - 2);
    setCursor(std::max(x, 0), 0);
}

void TFormattedNumeric::zeroIfEmpty() {
    if (maxLen >= 1 && data[0] == '\0') {
        data[0] = '0';
        data[1] = '\0';
    }
}

void TFormattedNumeric::handleEvent(TEvent& event) {
    zeroIfEmpty();
    if ((state & sfSelected) != 0) {
        if ((event.what & evMouse) != 0) {
            clearEvent(event);
        } else if (event.what == evKeyDown) {
            if (keyStep(event.keyDown.keyCode)) clearEvent(event);
            drawView();
        }
    }
    TInputLine::handleEvent(event);
}

bool TFormattedNumeric::keyStep(ushort key) {
    // The edit is made on a copy with room for one character more than the line holds.
    char t[kMaxText + 2];
    std::size_t n = strnlen(data, static_cast<std::size_t>(maxLen));
    std::memcpy(t, data, n);
    t[n] = '\0';
    if (!editCopy(t, n, key)) return false;
    char before[kMaxText + 1];
    std::memcpy(before, data, strnlen(data, static_cast<std::size_t>(maxLen)) + 1);
    // The length check: the display text within maxLen, the fraction within decimals; otherwise
    // the last character goes again.
    char display[kDisplaySize];
    int fracLen = 0;
    const int len = formatText(t, decimals, display, fracLen, true);
    const void* point = std::memchr(t, '.', n);
    const bool longFraction =
        point != nullptr &&
        static_cast<int>(t + n - static_cast<const char*>(point)) - 1 > decimals;
    if ((len > maxLen || longFraction) && n > 0) t[--n] = '\0';
    if (static_cast<int>(n) <= maxLen) {
        std::memcpy(data, t, n + 1);
        curPos = static_cast<int>(n);
        firstPos = selStart = selEnd = 0;
    }
    // A typed character that changed nothing was refused.
    if (charOf(key) >= 0x20 && std::strcmp(before, data) == 0) announceRefusal();
    return true;
}

bool TFormattedNumeric::editCopy(char* t, std::size_t& n, ushort key) const {
    const uchar ch = charOf(key);
    const char c = static_cast<char>(ch);
    if (ch == charOf(kbBack)) {
        if (n > 0) t[--n] = '\0';
        if (n == 1 && isSign(t[0])) t[--n] = '\0';
    } else if (ch == charOf(kbCtrlY)) {
        t[0] = '\0';
        n = 0;
    } else if (isSign(c)) {
        if (!isSign(t[0])) {
            if (std::strcmp(t, "0") == 0) {
                t[0] = '\0';
                n = 0;
            }
            std::memmove(t + 1, t, n + 1);  // room at the front
            ++n;
            t[0] = '\0';
        }
        if (t[0] == c) {
            std::memmove(t, t + 1, n);  // the same sign again: removed
            --n;
        } else {
            t[0] = c;
        }
    } else if (c == '.') {
        if (decimals > 0 && std::memchr(t, '.', n) == nullptr) {
            t[n++] = '.';
            t[n] = '\0';
        }
    } else if (c >= '0' && c <= '9') {
        if (std::strcmp(t, "0") == 0) {
            t[0] = '\0';
            n = 0;
        }
        if (!(c == '0' && n == 1 && isSign(t[0]))) {
            t[n++] = c;
            t[n] = '\0';
        }
    } else if (key == kbEnter || key == kbEsc || key == kbTab || key == kbShiftTab ||
               isDialogKey(key)) {
        return false;  // the dialog's keys go on to it
    }
    return true;  // every other key is swallowed with no effect
}

std::string TFormattedNumeric::expectedPhrase(int maxWidth) const {
    return describeFormattedNumericKeys(formattedNumericKeys(*this), maxWidth);
}

void TFormattedNumeric::setState(ushort aState, Boolean enable) {
    TInputLine::setState(aState, enable);
    // A click elsewhere moves the focus without giving this line another event: the emptied
    // text must not reach the dialog's check as "" while the line shows 0.
    if ((aState == sfFocused || aState == sfSelected) && !enable) zeroIfEmpty();
    if (aState != sfFocused || !enable || data[0] == '\0') return;
    int i = static_cast<int>(strnlen(data, static_cast<std::size_t>(maxLen))) - 1;
    while (i > 0 && data[i] == '0') --i;
    if (data[i] == '.') {
        data[i] = '\0';
        curPos = std::min(curPos, i);
        selStart = std::min(selStart, i);
        selEnd = std::min(selEnd, i);
        drawView();
    }
}

Boolean TFormattedNumeric::valid(ushort command) {
    zeroIfEmpty();
    return TInputLine::valid(command);
}

void TFormattedNumeric::getData(void* rec) {
    zeroIfEmpty();
    TInputLine::getData(rec);
}

void TFormattedNumeric::write(opstream& os) {
    TInputLine::write(os);
    os << decimals;
}

void* TFormattedNumeric::read(ipstream& is) {
    TInputLine::read(is);
    is >> decimals;
    decimals = std::clamp<short>(decimals, 0, kMaxDecimals);
    return this;
}

TStreamable* TFormattedNumeric::build() {
    return new (std::nothrow) TFormattedNumeric(streamableInit);
}

}  // namespace valdemo
