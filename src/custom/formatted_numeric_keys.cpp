#include <valdemo/custom/formatted_numeric_keys.h>

#include <cstring>

#include <valdemo/terminal/event.h>

namespace valdemo {

TNextKeys formattedNumericKeys(const TFormattedNumeric& line) {
    TNextKeys out;
    out.maxLen = line.maxLen;
    TFormattedNumeric scratch(TRect(0, 0, line.size.x, 1), line.maxLen + 1, nullptr, line.decimals);
    if (scratch.maxLen != line.maxLen) {
        // The scratch line's buffers could not be allocated: nothing is known to go in.
        out.refused = true;
        return out;
    }
    // The text the line shows: an empty text is the 0 it turns into at its next event.
    char shown[kEditBufferSize] = {};
    std::memcpy(shown, line.data, strnlen(line.data, static_cast<std::size_t>(line.maxLen)));
    if (shown[0] == '\0' && line.maxLen >= 1) shown[0] = '0';
    scratch.state |= sfSelected;
    for (int c = kFirstTypedChar; c < 256; ++c) {
        const auto ch = static_cast<uchar>(c);
        const ushort key = keyCodeForChar(ch);
        if (charOf(key) != ch) continue;  // a character the keyboard sends as another key
        std::memcpy(scratch.data, shown, static_cast<std::size_t>(scratch.maxLen) + 1);
        scratch.data[scratch.maxLen] = '\0';
        TEvent event;
        event.what = evKeyDown;
        event.keyDown.keyCode = key;
        event.keyDown.controlKeyState = 0;
        scratch.handleEvent(event);
        if (std::strcmp(scratch.data, shown) != 0) {
            out.keys.add(ch);
            out.stored[c] = ch;
        }
    }
    // No digit goes in: with a point because the fraction has its places, without one because
    // the display text would grow past maxLen.
    TCharSet digits;
    digits.addRange('0', '9');
    out.full = (out.keys & digits).empty() && std::strchr(shown, '.') == nullptr;
    return out;
}

std::string describeFormattedNumericKeys(const TNextKeys& keys, int maxWidth) {
    if (keys.full) {
        TNextKeys full;
        full.full = true;
        full.maxLen = keys.maxLen;
        return describeKeySet(full, maxWidth);
    }
    return describeKeySet(keys, maxWidth);
}

}  // namespace valdemo
