#include <valdemo/terminal/key_decoder.h>

#include <algorithm>
#include <array>

#include <valdemo/terminal/cp437.h>
#include "terminal/key_sequences.h"

namespace valdemo {

namespace {

constexpr uchar kBel = 0x07;

// The second byte of the control strings OSC, DCS, APC and PM.
bool isStringIntroducer(uchar b) {
    return b == ']' || b == 'P' || b == '_' || b == '^';
}

bool isFinal(uchar b) {
    return b >= 0x40 && b <= 0x7E;
}

}  // namespace

bool TKeyDecoder::addSequence(std::string_view bytes, ushort keyCode, ushort controlKeyState) {
    if (bytes.size() < 2 || bytes.size() > kMaxSequence || static_cast<uchar>(bytes[0]) != kEsc ||
        keyCode == 0)
        return false;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const uchar b = static_cast<uchar>(bytes[i]);
        if (b < 0x20 || b >= 0x7F) return false;  // such a sequence could never be matched
    }
    for (Extra& e : extras_) {
        if (e.bytes == bytes) {
            e.keyCode = keyCode;
            e.controlKeyState = controlKeyState;
            return true;
        }
    }
    if (extras_.size() >= kMaxExtraSequences) return false;
    extras_.push_back(Extra{std::string(bytes), keyCode, controlKeyState});
    return true;
}

void TKeyDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    for (char c : bytes) feed(static_cast<uchar>(c), nowMs);
}

void TKeyDecoder::feed(uchar b, std::uint64_t nowMs) {
    now_ = nowMs;
    switch (state_) {
        case State::ground:
            ground(b);
            break;
        case State::esc:
            escByte(b);
            break;
        case State::stringIntro:
        case State::string:
        case State::stringEsc:
            stringByte(b);
            break;
        default:
            sequenceByte(b);
            break;
    }
}

void TKeyDecoder::timeout() {
    if (state_ == State::esc) {
        key(kbEsc);
    } else if (state_ == State::csi && seq_.size() == 2) {
        key(altKey('['), kbAltShift);
    } else if (state_ == State::ss3 && seq_.size() == 2) {
        key(altKey('O'), kbAltShift);
    } else if (state_ == State::stringIntro) {
        key(altKey(static_cast<uchar>(seq_[1])), kbAltShift);  // nothing followed: a typed key
    }
    abortSequence();
    utf8Need_ = 0;
    utf8Alt_ = false;
}

bool TKeyDecoder::next(TEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

bool TKeyDecoder::nextMerged(TEvent& event) {
    if (!next(event)) return false;
    while (event.what == evMouseMove && !events_.empty()) {
        const TEvent& following = events_.front();
        if (following.what != evMouseMove || following.mouse.buttons != event.mouse.buttons ||
            following.mouse.controlKeyState != event.mouse.controlKeyState)
            break;
        event = following;
        events_.pop_front();
    }
    return true;
}

void TKeyDecoder::reset() {
    abortSequence();
    utf8Need_ = 0;
    utf8Alt_ = false;
    held_ = 0;
    lastDownWhere_ = TPoint(-1, -1);
    events_.clear();
}

void TKeyDecoder::ground(uchar b) {
    if (utf8Need_ > 0) {
        utf8Byte(b);
        return;
    }
    if (b == kEsc) {
        state_ = State::esc;
        seq_.assign(1, static_cast<char>(kEsc));
        return;
    }
    if (b < 0x80) {
        if (ushort code = plainKey(b); code != 0) key(code);
        return;
    }
    if (!utf8_) {
        character(b, 0);  // ISO 8859-1
        return;
    }
    // A UTF-8 lead byte and the range its first continuation byte must lie in.
    const Utf8Lead lead = utf8Lead(b);
    utf8Need_ = lead.need;
    utf8Value_ = lead.value;
    utf8Lower_ = lead.lower;
    utf8Upper_ = lead.upper;
    if (lead.need == 0) utf8Alt_ = false;  // a stray continuation byte or an invalid lead: dropped
}

void TKeyDecoder::utf8Byte(uchar b) {
    if (b < utf8Lower_ || b > utf8Upper_) {
        // Broken character: drop it and read the byte afresh.
        utf8Need_ = 0;
        utf8Alt_ = false;
        ground(b);
        return;
    }
    utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
    utf8Lower_ = 0x80;
    utf8Upper_ = 0xBF;
    if (--utf8Need_ == 0) {
        character(utf8Value_, utf8Alt_ ? kbAltShift : 0);
        utf8Alt_ = false;
    }
}

void TKeyDecoder::escByte(uchar b) {
    if (b == '[') {
        state_ = State::csi;
        seq_ += static_cast<char>(b);
        return;
    }
    if (b == 'O') {
        state_ = State::ss3;
        seq_ += static_cast<char>(b);
        return;
    }
    if (b == kEsc) {
        key(kbEsc);  // the first Esc stands alone; the second may start something
        return;
    }
    seq_ += static_cast<char>(b);
    if (matchExtra()) return;
    if (isStringIntroducer(b)) {
        state_ = State::stringIntro;
        return;
    }
    abortSequence();
    if (b < 0x80) {
        if (ushort code = altKey(b); code != 0) key(code, kbAltShift);
        return;
    }
    // Alt plus a character beyond ASCII.
    if (!utf8_) {
        character(b, kbAltShift);
        return;
    }
    utf8Alt_ = true;
    ground(b);
    if (utf8Need_ == 0) utf8Alt_ = false;
}

void TKeyDecoder::sequenceByte(uchar b) {
    if (state_ == State::x10Mouse) {
        if (b < 0x20) {
            abortSequence();
            ground(b);
            return;
        }
        seq_ += static_cast<char>(b);
        if (seq_.size() == 6) finishX10();
        return;
    }
    if (b < 0x20 || b >= 0x7F) {
        // A control byte or a non-ASCII byte breaks the sequence; it is a key of its own.
        abortSequence();
        ground(b);
        return;
    }
    if (state_ == State::discard) {
        if (isFinal(b)) abortSequence();
        return;
    }
    if (seq_.size() >= kMaxSequence) {
        seq_.clear();
        if (isFinal(b))
            state_ = State::ground;
        else
            state_ = State::discard;
        return;
    }
    if (state_ == State::linuxFn) {
        seq_ += static_cast<char>(b);
        if (!matchExtra() && b >= 'A' && b <= 'E') key(functionKey(b - 'A'));
        abortSequence();
        return;
    }
    if (state_ == State::csi && seq_.size() == 2 && b == '[') {
        state_ = State::linuxFn;
        seq_ += static_cast<char>(b);
        return;
    }
    seq_ += static_cast<char>(b);
    // rxvt ends Shift+editing keys with '$' ("Esc [ 2 $").
    const bool rxvtShift =
        state_ == State::csi && b == '$' && seq_.size() > 3 &&
        std::all_of(seq_.begin() + 2, seq_.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
    if (isFinal(b) || rxvtShift) finishSequence();
}

void TKeyDecoder::stringByte(uchar b) {
    if (state_ == State::stringEsc) {
        abortSequence();  // the string is over, by ST or by the start of something else
        if (b == '\\') {
            finishString();
            return;
        }
        state_ = State::esc;
        seq_.assign(1, static_cast<char>(kEsc));
        if (b != kEsc) escByte(b);
        return;
    }
    if (state_ == State::stringIntro) {
        stringKind_ = static_cast<uchar>(seq_[1]);
        replyLength_ = 0;
        seq_.clear();
        state_ = State::string;
    }
    if (b == kBel) {
        finishString();
        abortSequence();
    } else if (b == kEsc) {
        state_ = State::stringEsc;
    } else if (++stringBytes_ >= kMaxControlString) {
        abortSequence();
    } else if (replyLength_ < reply_.size()) {
        reply_[replyLength_++] = static_cast<char>(b);
    } else {
        replyLength_ = reply_.size() + 1;  // too long for any reply we read
    }
}

void TKeyDecoder::finishString() {
    // The one reply read: DECRQSS for the cursor style, "P 1 $ r Ps SP q" (older terminals
    // answered 0 for a valid request), or "P 0 $ r" for a request the terminal does not know.
    if (stringKind_ != 'P' || replyLength_ > reply_.size() ||
        cursorStyleReply_ != CursorStyleReply::unknown)
        return;
    const std::string_view r(reply_.data(), replyLength_);
    if (r.size() == 6 && (r[0] == '0' || r[0] == '1') && r.substr(1, 2) == "$r" && r[3] >= '0' &&
        r[3] <= '6' && r.substr(4) == " q") {
        cursorStyleReply_ = CursorStyleReply::reported;
        cursorStyle_ = r[3] - '0';
    } else if (r.substr(0, 3) == "0$r" || r.substr(0, 3) == "1$r") {
        cursorStyleReply_ = CursorStyleReply::unanswered;
    }
}

bool TKeyDecoder::matchExtra() {
    for (const Extra& e : extras_) {
        if (e.bytes == seq_) {
            key(e.keyCode, e.controlKeyState);
            abortSequence();
            return true;
        }
    }
    return false;
}

void TKeyDecoder::finishSequence() {
    if (matchExtra()) return;
    const bool csi = state_ == State::csi;
    const std::string seq = seq_;
    abortSequence();
    // The final byte, and what lies between the introducer and it.
    const uchar f = static_cast<uchar>(seq.back());
    const std::string_view body(seq.data() + 2, seq.size() - 3);
    if (csi)
        finishCsi(seq, f, body);
    else
        finishSs3(f, body);
}

void TKeyDecoder::mouse(int low, int x, int y, bool press, bool motion, ushort state) {
    const TPoint where(std::max(x, 0), std::max(y, 0));
    const uchar button = buttonBit(low);
    TEvent ev;
    ev.what = evMouseMove;
    ev.mouse.where = where;
    ev.mouse.eventFlags = 0;
    ev.mouse.controlKeyState = state;
    if (motion) {
        held_ = button == 0 ? 0 : static_cast<uchar>(held_ | button);
        ev.mouse.eventFlags = meMouseMoved;
    } else if (press) {
        if (button == 0) return;
        held_ |= button;
        ev.what = evMouseDown;
        const bool dbl = button == lastDownButton_ && where == lastDownWhere_ &&
                         now_ >= lastDownTime_ && now_ - lastDownTime_ <= doubleClickMs_ &&
                         !lastDownWasDouble_;
        if (dbl) ev.mouse.eventFlags = meDoubleClick;
        lastDownButton_ = button;
        lastDownWhere_ = where;
        lastDownTime_ = now_;
        lastDownWasDouble_ = dbl;
    } else {
        held_ = button == 0 ? 0 : static_cast<uchar>(held_ & ~button);
        ev.what = evMouseUp;
    }
    ev.mouse.buttons = held_;
    events_.push_back(ev);
}

void TKeyDecoder::character(char32_t ch, ushort state) {
    const int c = unicodeToCp437(ch);
    // Below 0x80 only control codes can come here (ASCII never arrives as a multi-byte form);
    // their CP437 glyphs cannot be typed because those codes are the Ctrl keys. A printable
    // character without a typable form is announced rather than dropped in silence; C1 control
    // codes (U+0080-U+009F) are dropped.
    if (c < 0x80) {
        if (ch >= 0xA0) {
            TEvent ev = messageEvent(evBroadcast, cmUntypableChar);
            ev.message.infoLong = static_cast<long>(ch);
            events_.push_back(ev);
        }
        return;
    }
    key(keyCodeForChar(static_cast<uchar>(c)), state);
}

void TKeyDecoder::key(ushort keyCode, ushort state) {
    TEvent ev;
    ev.what = evKeyDown;
    ev.keyDown.keyCode = keyCode;
    ev.keyDown.controlKeyState = state;
    events_.push_back(ev);
}

}  // namespace valdemo
