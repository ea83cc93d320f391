// TKeyDecoder: turns the bytes a terminal sends into keyboard and mouse events with the PC key
// codes of valdemo/terminal/event.h. Pure: no terminal calls and no clock of its own (the
// caller passes the time of each read and says when the Esc delay has run out), so it is tested
// and fuzzed on byte strings.
//
// Understood:
// - printable ASCII, Ctrl+letter (0x01-0x1A; 0x08 and 0x7F are Backspace, 0x09 Tab, CR and LF
//   Enter), Esc;
// - CSI and SS3 key sequences of xterm, VT220, rxvt and the Linux console: arrows, Home, End,
//   Insert, Delete, PgUp, PgDn, F1-F10, Shift+Tab, with xterm modifier parameters (";2" Shift,
//   ";3" Alt, ";5" Ctrl) and rxvt's '$' '^' '@' forms; the keypad in application mode;
// - extra sequences the caller adds from the terminal's description (addSequence), which win
//   over the built-in ones;
// - Alt+key as Esc followed by the key (Alt+letter gives the letter's Alt code, other keys their
//   own code with kbAltShift set); an Esc alone is delivered only when timeout() is called;
// - the progressive keyboard enhancement protocol's key forms, which a terminal sends once the
//   driver has pushed "disambiguate escape codes" ("Esc [ > 1 u"): "Esc [ code ; mods u" for
//   Esc, Enter, Tab, Backspace, Alt, Ctrl and Shift with a character key and the keypad, with the
//   protocol's modifier bits (Meta counts as Alt; keys with Super or Hyper and releases are
//   swallowed), and the legacy "Esc [ n ~" and "Esc [ 1 ; mods X" forms for the other keys;
// - its answers to the driver's query: "Esc [ ? flags u" says the terminal speaks that protocol,
//   the primary device attributes "Esc [ ? ... c" (asked for right after it) that the query got
//   no other answer; both are swallowed and only change keyboardProtocol();
// - the answer to a DECRQSS request for the cursor style ("Esc P 1 $ r Ps SP q Esc \"), read
//   from the control string it comes in: cursorStyleReply() and cursorStyle();
// - SGR mouse reports (CSI < b ; x ; y M/m) and the older X10 form (CSI M b x y), as evMouseDown,
//   evMouseUp and evMouseMove with 0-based screen coordinates; a second press of the same button
//   at the same place within the double-click time carries meDoubleClick;
// - in UTF-8 mode, UTF-8 characters that code page 437 has; otherwise bytes 0xA0-0xFF are read
//   as ISO 8859-1 and mapped the same way. Characters outside CP437, characters whose CP437 form
//   is a control code (those codes are the Ctrl keys), and malformed UTF-8 are dropped.
// Unknown or malformed sequences are swallowed whole; a sequence longer than kMaxSequence is
// discarded up to its final byte. Mouse wheel reports are swallowed (the framework has no wheel).
//
// Control strings (OSC "Esc ]", DCS "Esc P", APC "Esc _", PM "Esc ^"), which terminals send as
// replies and which arrive in pasted text, are swallowed whole with their payload. The same two
// bytes are also what Alt+], Alt+Shift+P, Alt+_ and Alt+^ send, alone: so the introducer starts
// a string only when more bytes follow it before the Esc delay runs out (in one burst of input);
// otherwise timeout() makes it that Alt key. A string ends at
// - its terminator, BEL or ST ("Esc \"), swallowed with it;
// - an Esc followed by anything but '\': the string is over and that Esc starts a new sequence
//   (so keys typed after an unterminated string still arrive);
// - the end of the burst: timeout() (the caller's Esc delay passing without input) drops it;
// - kMaxControlString bytes of payload; what follows is read as keys again.
// The payload is counted; only the first few bytes of a DCS string are kept, for the cursor
// style reply. SOS ("Esc X") is no string: it stays Alt+X.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <valdemo/export.h>
#include <valdemo/terminal/event.h>

namespace valdemo {

class VALDEMO_API TKeyDecoder {
  public:
    static constexpr std::size_t kMaxSequence = 32;
    // Room for window titles, hyperlinks, colour and capability replies.
    static constexpr std::size_t kMaxControlString = 4096;
    static constexpr std::size_t kMaxExtraSequences = 64;
    static constexpr unsigned kDefaultDoubleClickMs = 400;

    explicit TKeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    void setUtf8(bool utf8) { utf8_ = utf8; }
    void setDoubleClickMs(unsigned ms) { doubleClickMs_ = ms; }

    // Adds a key sequence of this terminal. It must start with Esc and be 2 to kMaxSequence bytes
    // long; returns false (and adds nothing) otherwise or when the table is full.
    bool addSequence(std::string_view bytes, ushort keyCode, ushort controlKeyState = 0);

    // Decodes bytes read at time nowMs (any monotonic millisecond clock).
    void feed(std::string_view bytes, std::uint64_t nowMs = 0);
    void feed(uchar byte, std::uint64_t nowMs = 0);

    // True while an Esc, an escape sequence or a control string is incomplete: the caller waits
    // the Esc delay for more bytes and calls timeout() when none came (and none are waiting to be
    // read). Then a lone Esc becomes kbEsc, "Esc O" and "Esc [" become Alt+O and Alt+[, a lone
    // string introducer its Alt key, and any other unfinished sequence or string is dropped.
    bool pending() const { return state_ != State::ground; }
    void timeout();

    // Takes the next decoded event; false when there is none.
    bool next(TEvent& event);
    // As next, but a run of mouse motion reports already decoded (with the same buttons and
    // modifiers) gives only its last one: a drag or a pointer that moves in one burst of input
    // needs only where it ended. Presses, releases and keys are never merged or skipped.
    bool nextMerged(TEvent& event);
    std::size_t queued() const { return events_.size(); }

    // Drops everything half-decoded and every queued event (the terminal was handed back). What
    // the terminal said of the keyboard protocol is kept.
    void reset();

    // True while the only thing pending is one Esc byte: a terminal in the keyboard protocol
    // sends the Esc key as "Esc [ 27 u", so such a byte needs no Esc delay there.
    bool loneEscPending() const { return state_ == State::esc; }

    // What the terminal's replies said of the keyboard protocol: unknown until "Esc [ ? flags u"
    // (supported) or a device attributes reply before one (unsupported) has arrived; then fixed.
    enum class KeyboardProtocol { unknown, supported, unsupported };
    KeyboardProtocol keyboardProtocol() const { return keyboardProtocol_; }

    // What the terminal said of its cursor style: unknown until a DECRQSS reply (reported: the
    // style in cursorStyle(), 0 to 6 as in "CSI Ps SP q"; unanswered: the terminal does not know
    // the request) or a device attributes reply before one (unanswered); then fixed.
    enum class CursorStyleReply { unknown, reported, unanswered };
    CursorStyleReply cursorStyleReply() const { return cursorStyleReply_; }
    int cursorStyle() const { return cursorStyle_; }

    // Bytes held for an unfinished sequence (never more than kMaxSequence).
    std::size_t bufferedBytes() const { return seq_.size(); }

  private:
    // stringIntro: "Esc ]" (or P, _, ^) waiting for a first byte; string: inside a control
    // string; stringEsc: an Esc inside one, which may begin ST.
    enum class State {
        ground,
        esc,
        csi,
        ss3,
        linuxFn,
        x10Mouse,
        discard,
        stringIntro,
        string,
        stringEsc
    };
    struct Extra {
        std::string bytes;
        ushort keyCode;
        ushort controlKeyState;
    };

    void ground(uchar b);
    void escByte(uchar b);
    void sequenceByte(uchar b);
    void stringByte(uchar b);
    void finishString();
    void utf8Byte(uchar b);
    void finishSequence();
    void finishCsi(const std::string& seq, uchar finalByte, std::string_view body);
    void finishSs3(uchar finalByte, std::string_view body);
    void finishX10();
    void finishReply(uchar finalByte, std::string_view body);
    void protocolKey(std::string_view body);
    bool matchExtra();
    void character(char32_t ch, ushort controlKeyState);
    void key(ushort keyCode, ushort controlKeyState = 0);
    void mouse(int button, int x, int y, bool press, bool motion, ushort controlKeyState);
    void abortSequence() {
        seq_.clear();
        state_ = State::ground;
        stringBytes_ = 0;
    }

    bool utf8_;
    unsigned doubleClickMs_ = kDefaultDoubleClickMs;
    std::uint64_t now_ = 0;
    State state_ = State::ground;
    std::string seq_;              // the unfinished sequence, Esc included
    std::size_t stringBytes_ = 0;  // payload of the control string so far

    // UTF-8 (or, after an Esc, an Alt+character) being assembled.
    char32_t utf8Value_ = 0;
    int utf8Need_ = 0;
    uchar utf8Lower_ = 0x80, utf8Upper_ = 0xBF;  // bounds of the next continuation byte
    bool utf8Alt_ = false;

    // Mouse state for button masks and double clicks.
    uchar held_ = 0;
    uchar lastDownButton_ = 0;
    TPoint lastDownWhere_{-1, -1};
    std::uint64_t lastDownTime_ = 0;
    bool lastDownWasDouble_ = false;

    KeyboardProtocol keyboardProtocol_ = KeyboardProtocol::unknown;
    CursorStyleReply cursorStyleReply_ = CursorStyleReply::unknown;
    int cursorStyle_ = 0;
    // The control string being read: its introducer and the start of its payload (a length past
    // the array's size marks a payload too long to be a reply).
    uchar stringKind_ = 0;
    std::array<char, 8> reply_{};
    std::size_t replyLength_ = 0;

    std::vector<Extra> extras_;
    std::deque<TEvent> events_;
};

}  // namespace valdemo
