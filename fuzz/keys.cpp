// The key decoder on any bytes. The first byte picks the mode (bit 0: UTF-8; bit 1: a few extra
// terminal sequences); the rest is a series of chunks, each a length byte (low 5 bits), that
// many input bytes and a byte whose bit 0 lets the Esc delay run out after the chunk and whose
// other bits advance the clock. Checked: the buffer stays bounded, every event is a well-formed
// key or mouse event (or the notice of a character without a typable form), the keyboard protocol's
// answer never changes once known, and after a timeout the decoder reads a plain key as that key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <valdemo/terminal/key_decoder.h>

using namespace valdemo;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void drainAndCheck(TKeyDecoder& d) {
    TEvent ev;
    while (d.next(ev)) {
        if (ev.what == evKeyDown) {
            check(ev.keyDown.keyCode != kbNoKey);
        } else if (ev.what == evBroadcast) {
            // A character without a typable form: a printable code point, never a control code.
            check(ev.message.command == cmUntypableChar);
            check(ev.message.infoLong >= 0xA0 && ev.message.infoLong <= 0x10FFFF);
        } else {
            check(ev.what == evMouseDown || ev.what == evMouseUp || ev.what == evMouseMove);
            check(ev.mouse.where.x >= 0 && ev.mouse.where.y >= 0);
            check(ev.mouse.where.x < 10000 && ev.mouse.where.y < 10000);
            check((ev.mouse.buttons & ~(mbLeftButton | mbRightButton | mbMiddleButton)) == 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TKeyDecoder d((data[0] & 1) != 0);
    if (data[0] & 2) {
        d.addSequence(
            "\x1b"
            "A",
            kbUp);
        d.addSequence("\x1b[2~", kbF5);
        d.addSequence("\x1b[[Q", kbF10);
        d.addSequence("\x1bOw", kbHome, kbCtrlShift);
    }
    std::uint64_t now = 0;
    TKeyDecoder::KeyboardProtocol answer = TKeyDecoder::KeyboardProtocol::unknown;
    std::size_t i = 1;
    while (i < size) {
        const std::size_t length = data[i++] & 0x1F;
        const std::size_t n = length < size - i ? length : size - i;
        d.feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now);
        i += n;
        check(d.bufferedBytes() <= TKeyDecoder::kMaxSequence);
        check(answer == TKeyDecoder::KeyboardProtocol::unknown || d.keyboardProtocol() == answer);
        answer = d.keyboardProtocol();
        drainAndCheck(d);
        if (i < size) {
            const std::uint8_t control = data[i++];
            now += control >> 1;
            if (control & 1) {
                d.timeout();
                check(!d.pending());
            }
            drainAndCheck(d);
        }
    }
    // Whatever came before, a timeout and a plain letter give exactly that letter.
    d.timeout();
    drainAndCheck(d);
    d.feed('k', now);
    TEvent ev;
    check(d.next(ev) && ev.what == evKeyDown && ev.keyDown.keyCode == 0x256B);
    check(!d.next(ev) && !d.pending());
    return 0;
}
