/*
 * Feeds TKeyDecoder the bytes terminals send and compares the resulting events, written as text,
 * with expected lists. For table rows, runTable calls decode, which runs the input through two
 * fresh decoders, one fed whole and one byte by byte; drain and describe turn their queues into
 * names. Tests that need read boundaries, click times, added sequences or the decoder's own state
 * drive a decoder directly. An open sequence stays undecided until more bytes, timeout() or
 * reset() come, so the order of these calls matters. The last test ties the names to key codes,
 * since the tables rest on them.
 */
#include <valdemo/terminal/key_decoder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/key_names.h"

using namespace valdemo;
using namespace valdemo::key_names;

namespace {

// One event as text: a key by its name ("a", "Up", "Ctrl+Left": support/key_names.h),
// "D:9,4 b1" (mouse down at x,y with buttons, then "/shift state" when not 0), "U:..." up,
// "M:..." move; " dbl" marks a double click.
std::string describe(const TEvent& ev) {
    char buf[64];
    if (ev.what == evKeyDown) return keyName(ev.keyDown.keyCode, ev.keyDown.controlKeyState);
    if (ev.what == evBroadcast && ev.message.command == cmUntypableChar) {
        // At least four digits are printed, so U+A9 reads U+00A9 while U+1F600 keeps its five. The
        // cast matches the %lX format whatever integer type infoLong has.
        std::snprintf(buf, sizeof buf, "untypable:U+%04lX",
                      static_cast<unsigned long>(ev.message.infoLong));
        return buf;
    }
    // An event of an unexpected kind becomes "?", so it shows up as a mismatch in the list instead
    // of being lost.
    const char* kind = ev.what == evMouseDown   ? "D"
                       : ev.what == evMouseUp   ? "U"
                       : ev.what == evMouseMove ? "M"
                                                : "?";
    std::snprintf(buf, sizeof buf, "%s:%d,%d b%d", kind, ev.mouse.where.x, ev.mouse.where.y,
                  ev.mouse.buttons);
    // The text is copied out here because buf is used again for the shift state.
    std::string s = buf;
    if (ev.mouse.controlKeyState != 0) {
        std::snprintf(buf, sizeof buf, "/%X", ev.mouse.controlKeyState);
        s += buf;
    }
    if (ev.mouse.eventFlags & meDoubleClick) s += " dbl";
    return s;
}

// Empties the queue through next(). MotionRunsMerge has a loop of its own because it must call
// nextMerged() instead.
std::vector<std::string> drain(TKeyDecoder& d) {
    std::vector<std::string> out;
    TEvent ev;
    while (d.next(ev)) out.push_back(describe(ev));
    return out;
}

// Decodes `input` in one read, and again one byte per read; both must give the same events.
// With `thenTimeout` the Esc delay runs out after the last byte.
std::vector<std::string> decode(const std::string& input, bool utf8 = true,
                                bool thenTimeout = false) {
    // Each pass gets its own decoder, since a decoder carries open sequences and held mouse
    // buttons from one feed to the next.
    TKeyDecoder whole(utf8);
    whole.feed(input);
    if (thenTimeout) whole.timeout();
    std::vector<std::string> a = drain(whole);

    TKeyDecoder split(utf8);
    // The cast keeps bytes from 0x80 up positive where char is signed.
    for (char c : input) split.feed(static_cast<uchar>(c));
    // The timeout comes after the last byte and not between bytes; in between it would cut the
    // very sequences whose splitting is being tested.
    if (thenTimeout) split.timeout();
    std::vector<std::string> b = drain(split);
    // A mismatch is reported without stopping, and the result of the whole read still goes back to
    // be compared with the table.
    EXPECT_EQ(a, b) << "split reads differ for input of " << input.size() << " bytes";
    return a;
}

using Events = std::vector<std::string>;

// The input is a std::string so that a row can hold a NUL byte: such a row passes the length
// explicitly, as a bare literal would end at the NUL.
struct Case {
    const char* name;
    std::string input;
    Events expected;
};

// No state passes between rows, because decode builds new decoders for each one; rows can be added
// or moved freely.
void runTable(const std::vector<Case>& cases, bool utf8 = true, bool thenTimeout = false) {
    for (const Case& c : cases) EXPECT_EQ(decode(c.input, utf8, thenTimeout), c.expected) << c.name;
}

// An X10 mouse report with zero-based x and y. The button code is sent plus 32 and the coordinates
// plus 33, which is the offset 32 and one for counting from 1. x10(0, 9, 4) ends in the bytes 32,
// 42 and 37, and must decode to "D:9,4 b1".
std::string x10(int cb, int x, int y) {
    return std::string("\x1b[M") + static_cast<char>(32 + cb) + static_cast<char>(33 + x) +
           static_cast<char>(33 + y);
}

}  // namespace

// A control byte names the letter at its place in the alphabet: 0x19 is 25, hence Y. Bytes 0x08,
// 0x09, 0x0A and 0x0D would be Ctrl+H, I, J and M by that rule, but the table expects the editing
// keys. The "^Y" form is the code with shift state 0, unlike "Ctrl+A" in the keyboard protocol
// table, which carries the Ctrl state.
TEST(KeyDecoder, SingleBytes) {
    runTable({
        {"letter", "a", {"a"}},
        {"capital", "Z", {"Z"}},
        {"space", " ", {"Space"}},
        {"digits and punctuation", "1.", {"1", "."}},
        {"CR is Enter", "\r", {"Enter"}},
        {"LF is Enter", "\n", {"Enter"}},
        {"DEL is Backspace", "\x7f", {"Backspace"}},
        {"BS is Backspace", "\x08", {"Backspace"}},
        {"Tab", "\t", {"Tab"}},
        {"Ctrl+Y", "\x19", {"^Y"}},
        {"Ctrl+A", "\x01", {"^A"}},
        {"Ctrl+Z", "\x1a", {"^Z"}},
        {"NUL and Ctrl+\\ are no keys", std::string("\0\x1c\x1f", 3), {}},
        {"mixed run", "ab\x1b[Ac", {"a", "b", "Up", "c"}},
    });
}

// One key arrives in several forms, depending on the terminal and its mode, and all of them must
// give the same name. The Linux console's "Esc [ [ A" is F1, so the second "[" must not end the
// sequence; otherwise the "A" would be typed as a letter. Keys without a code, such as F11, must
// vanish whole and leave no stray characters.
TEST(KeyDecoder, CursorEditingAndFunctionKeys) {
    runTable({
        {"up CSI", "\x1b[A", {"Up"}},        {"up SS3", "\x1bOA", {"Up"}},
        {"down", "\x1b[B", {"Down"}},        {"right", "\x1b[C", {"Right"}},
        {"left SS3", "\x1bOD", {"Left"}},    {"home H", "\x1b[H", {"Home"}},
        {"home SS3", "\x1bOH", {"Home"}},    {"home 1~", "\x1b[1~", {"Home"}},
        {"home rxvt", "\x1b[7~", {"Home"}},  {"end F", "\x1b[F", {"End"}},
        {"end SS3", "\x1bOF", {"End"}},      {"end 4~", "\x1b[4~", {"End"}},
        {"end rxvt", "\x1b[8~", {"End"}},    {"insert", "\x1b[2~", {"Ins"}},
        {"delete", "\x1b[3~", {"Del"}},      {"page up", "\x1b[5~", {"PgUp"}},
        {"page down", "\x1b[6~", {"PgDn"}},  {"shift tab", "\x1b[Z", {"Shift+Tab"}},
        {"F1 SS3", "\x1bOP", {"F1"}},        {"F4 SS3", "\x1bOS", {"F4"}},
        {"F1 vt", "\x1b[11~", {"F1"}},       {"F5", "\x1b[15~", {"F5"}},
        {"F6", "\x1b[17~", {"F6"}},          {"F10", "\x1b[21~", {"F10"}},
        {"F1 linux", "\x1b[[A", {"F1"}},     {"F5 linux", "\x1b[[E", {"F5"}},
        {"F11 has no code", "\x1b[23~", {}}, {"keypad 5 has no code", "\x1b[E", {}},
    });
}

// The xterm modifier number is 1 plus a sum of bits, Shift 1, Alt 2 and Ctrl 4: so 5 is Ctrl, 3 is
// Alt and 2 is Shift. The rxvt rows carry the modifier in the last byte instead, a small letter
// for cursor keys and "$" or "^" in place of "~". The keypad rows follow "Esc O" with the
// character's code plus 0x40: "p" (0x70) is "0" (0x30), "k" (0x6B) is "+" (0x2B).
TEST(KeyDecoder, Modifiers) {
    runTable({
        {"ctrl left xterm", "\x1b[1;5D", {"Ctrl+Left"}},
        {"ctrl right xterm", "\x1b[1;5C", {"Ctrl+Right"}},
        {"ctrl left rxvt", "\x1bOd", {"Ctrl+Left"}},
        {"shift up xterm", "\x1b[1;2A", {"Shift+Up"}},
        {"shift up rxvt", "\x1b[a", {"Shift+Up"}},
        {"alt home", "\x1b[1;3H", {"Alt+Home"}},
        {"ctrl delete", "\x1b[3;5~", {"Ctrl+Del"}},
        {"shift insert rxvt", "\x1b[2$", {"Shift+Ins"}},
        {"ctrl delete rxvt", "\x1b[3^", {"Ctrl+Del"}},
        {"shift F1 xterm", "\x1b[1;2P", {"Shift+F1"}},
        // Ctrl+F5 moves a dialog: xterm, st and tmux send the first form, rxvt the second.
        {"ctrl F5 xterm", "\x1b[15;5~", {"Ctrl+F5"}},
        {"ctrl F5 rxvt", "\x1b[15^", {"Ctrl+F5"}},
        {"ctrl up SS3 with modifier", "\x1bO5A", {"Ctrl+Up"}},
        {"keypad enter", "\x1bOM", {"Enter"}},
        {"keypad digit", "\x1bOp", {"0"}},
        {"keypad plus", "\x1bOk", {"+"}},
    });
}

// An Esc may be the key itself, the Alt prefix of the next byte or the start of a sequence. The
// first table holds inputs that later bytes settle without a timeout. The second ends in
// timeout(): a lone introducer such as "Esc [" then becomes Alt with that character, but once a
// parameter has followed it, the sequence is dropped and none of its bytes come out as keys.
TEST(KeyDecoder, AltAndEsc) {
    // Literals are split after a hex escape when the next character is a hex digit, since the
    // escape would take that digit in: "\x1b1" is not Esc followed by "1".
    runTable({
        {"alt x", "\x1bx", {"Alt+X"}},
        {"alt X", "\x1bX", {"Alt+X"}},
        {"alt v", "\x1bv", {"Alt+V"}},
        {"alt 1",
         "\x1b"
         "1",
         {"Alt+1"}},
        {"alt 0",
         "\x1b"
         "0",
         {"Alt+0"}},
        {"alt backspace", "\x1b\x7f", {"Alt+Backspace"}},
        {"alt period", "\x1b.", {"Alt+."}},
        {"esc esc: the first stands alone", "\x1b\x1bx", {"Esc", "Alt+X"}},
    });
    // Nothing is delivered while the Esc delay runs; timeout() decides.
    runTable(
        {
            {"lone esc", "\x1b", {"Esc"}},
            {"esc then esc", "\x1b\x1b", {"Esc", "Esc"}},
            {"alt O", "\x1bO", {"Alt+O"}},
            {"alt [", "\x1b[", {"Alt+["}},
            {"unfinished CSI is dropped", "\x1b[1;", {}},
            {"unfinished mouse report is dropped", "\x1b[<0;1", {}},
            {"unfinished X10 report is dropped", "\x1b[M !", {}},
            {"nothing pending", "a", {"a"}},
        },
        true, true);
}

TEST(KeyDecoder, PendingOnlyWhileASequenceIsOpen) {
    struct P {
        std::string input;
        bool pending;
    };
    // An unfinished UTF-8 character (0xC3) doesn't count as pending; an open escape sequence or
    // control string does. The Esc at the end of "Esc ] 0 ; t Esc" leaves the string open, as it
    // may be the first half of the terminator "Esc \", while BEL closes the string at once.
    const P cases[] = {{"", false},
                       {"\x1b", true},
                       {"\x1b[", true},
                       {"\x1b[1;5", true},
                       {"\x1b[1;5D", false},
                       {"\x1bx", false},
                       {"\xC3", false},
                       {"\x1b[<0;2;2", true},
                       {"\x1b[<0;2;2M", false},
                       {"\x1b]", true},
                       {"\x1b]0;t", true},
                       {"\x1b]0;t\x1b", true},
                       {"\x1b]0;t\x07", false},
                       {"\x1b]0;t\x1b\\", false},
                       {"\x1bX", false}};
    for (const P& c : cases) {
        TKeyDecoder d;
        d.feed(c.input);
        EXPECT_EQ(d.pending(), c.pending) << testing::PrintToString(c.input);
        if (c.pending) {
            // Nothing may be queued while the sequence is undecided. Afterwards timeout() must
            // close it, whether the bytes become a key or are dropped.
            EXPECT_EQ(d.queued(), 0u);
            d.timeout();
            EXPECT_FALSE(d.pending());
        }
    }
}

// Valid characters come out as their CP437 byte: C3 A9 is U+00E9, byte 0x82. The smiley has a
// CP437 form, but it is byte 0x01, a control code, so it is reported as untypable. Malformed input
// gives no event at all, not even a replacement: C0 AF would be an overlong "/", ED A0 80 is
// U+D800 and F4 90 80 80 is U+110000. Only the bad bytes go; the "a" after a lone 0xC3 is still a
// key.
TEST(KeyDecoder, Utf8Input) {
    runTable({
        {"e acute", "\xC3\xA9", {"cp437:82"}},
        {"u umlaut", "\xC3\xBC", {"cp437:81"}},
        {"box line", "\xE2\x94\x80", {"cp437:C4"}},
        {"greek pi", "\xCF\x80", {"cp437:E3"}},
        {"euro has no CP437 form", "\xE2\x82\xAC", {"untypable:U+20AC"}},
        {"smiley is a control code in CP437", "\xE2\x98\xBA", {"untypable:U+263A"}},
        {"emoji", "\xF0\x9F\x98\x80", {"untypable:U+1F600"}},
        {"C1 control", "\xC2\x85", {}},
        {"broken sequence keeps the next byte",
         "\xC3"
         "a",
         {"a"}},
        {"overlong slash", "\xC0\xAF", {}},
        {"overlong three bytes", "\xE0\x80\xAF", {}},
        {"surrogate", "\xED\xA0\x80", {}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {}},
        {"stray continuation",
         "\x80"
         "b",
         {"b"}},
        {"alt e acute", "\x1b\xC3\xA9", {"Alt+cp437:82"}},
        {"esc breaks a character",
         "\xC3\x1b"
         "x",
         {"Alt+X"}},
    });
}

TEST(KeyDecoder, Latin1InputInANonUtf8Locale) {
    // With utf8 false a byte is a code point by itself: 0xA3 is U+00A3, CP437 byte 0x9C. No byte
    // waits for a continuation, so C3 A9 gives two events where the UTF-8 table expects one.
    runTable(
        {
            {"e acute", "\xE9", {"cp437:82"}},
            {"pound", "\xA3", {"cp437:9C"}},
            {"C1 control", "\x85", {}},
            {"UTF-8 bytes are two Latin-1 characters without CP437 forms",
             "\xC3\xA9",
             {"untypable:U+00C3", "untypable:U+00A9"}},
            {"alt e acute", "\x1b\xE9", {"Alt+cp437:82"}},
        },
        false);
}

// A run of motion reports decoded from one read comes out as its last report; anything else
// ends the run and is kept.
TEST(KeyDecoder, MotionRunsMerge) {
    // The first field of these reports adds 32 for motion and 16 for Ctrl to the button in the low
    // two bits, where 3 means none: 35 is a plain move, 32 a drag with the left button and 51 a
    // move with Ctrl. In the drag row the moves to columns 2, 3 and 9 shrink to "M:8,0 b1", while
    // the press and the release around them stay.
    struct MergeCase {
        const char* name;
        const char* input;
        std::vector<std::string> expected;
    };
    const MergeCase cases[] = {
        {"moves without a button", "\x1b[<35;1;1M\x1b[<35;2;1M\x1b[<35;3;2M", {"M:2,1 b0"}},
        {"a drag",
         "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<32;9;1M\x1b[<0;9;1m",
         {"D:0,0 b1", "M:8,0 b1", "U:8,0 b0"}},
        {"other buttons end a run",
         "\x1b[<35;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<35;4;1M",
         {"M:0,0 b0", "M:2,0 b1", "M:3,0 b0"}},
        {"a modifier ends a run", "\x1b[<35;1;1M\x1b[<51;2;1M", {"M:0,0 b0", "M:1,0 b0/4"}},
        {"a key ends a run",
         "\x1b[<35;1;1M\x1b[<35;2;1Ma\x1b[<35;5;5M",
         {"M:1,0 b0", "a", "M:4,4 b0"}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKeyDecoder d(true);
        // The whole input goes in as one read, the case in which moves are merged.
        d.feed(c.input);
        std::vector<std::string> got;
        TEvent ev;
        while (d.nextMerged(ev)) got.push_back(describe(ev));
        EXPECT_EQ(got, c.expected);
    }
}

// Reports number the buttons 0 left, 1 middle, 2 right, but events hold a mask with left 1, right
// 2 and middle 4. The mask tells what is held after the event, so the decoder must remember
// earlier presses: left then right gives b1 and b3, and releasing left leaves b2. Coordinates
// count from 1 in a report and from 0 in an event. A 0 becomes 0 instead of -1, and a huge column
// stops at 9999, which gives 9998. An X10 release has code 3 and names no button; it leaves b0
// here.
TEST(KeyDecoder, MouseReports) {
    runTable({
        {"SGR press", "\x1b[<0;10;5M", {"D:9,4 b1"}},
        {"SGR press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {"D:9,4 b1", "U:9,4 b0"}},
        {"SGR drag", "\x1b[<0;1;1M\x1b[<32;2;1M", {"D:0,0 b1", "M:1,0 b1"}},
        {"SGR right button", "\x1b[<2;80;25M", {"D:79,24 b2"}},
        {"SGR middle button", "\x1b[<1;3;3M", {"D:2,2 b4"}},
        {"two buttons held",
         "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m",
         {"D:0,0 b1", "D:0,0 b3", "U:0,0 b2"}},
        {"ctrl click", "\x1b[<16;3;3M", {"D:2,2 b1/4"}},
        {"motion without buttons", "\x1b[<35;7;8M", {"M:6,7 b0"}},
        {"zero coordinates clamp", "\x1b[<0;0;0M", {"D:0,0 b1"}},
        {"huge coordinates are capped", "\x1b[<0;123456789;5M", {"D:9998,4 b1"}},
        {"wheel is swallowed", "\x1b[<64;1;1M\x1b[<65;1;1M", {}},
        {"too few fields", "\x1b[<0;10M", {}},
        {"bad final", "\x1b[<0;10;5A", {}},
        {"X10 press and release", x10(0, 9, 4) + x10(3, 9, 4), {"D:9,4 b1", "U:9,4 b0"}},
        {"X10 drag", x10(0, 1, 1) + x10(32, 2, 1), {"D:1,1 b1", "M:2,1 b1"}},
    });
}

TEST(KeyDecoder, DoubleClick) {
    const std::string press = "\x1b[<0;5;5M", release = "\x1b[<0;5;5m";
    struct Click {
        std::string down;
        std::uint64_t atMs;
        bool dbl;
    };
    // A press is a double click when the same button goes down at the same cell soon enough after
    // the last one: 300 ms passes and 401 ms doesn't. The press at 1500 is just 200 ms after the
    // second but stays single, because a double click uses up its pair. A time running backwards
    // must not count as a short gap; with unsigned times, 900 minus 1000 would wrap to a huge
    // number.
    const std::vector<std::vector<Click>> cases = {
        {{press, 1000, false}, {press, 1300, true}},
        {{press, 1000, false}, {press, 1300, true}, {press, 1500, false}},  // no triple
        {{press, 1000, false}, {press, 1401, false}},                       // too slow
        {{press, 1000, false}, {"\x1b[<0;6;5M", 1100, false}},              // moved
        {{press, 1000, false}, {"\x1b[<2;5;5M", 1100, false}},              // other button
        {{press, 1000, false}, {press, 900, false}},                        // clock went back
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The decoder lives for one case, so its clicks see each other but not those of the case
        // before.
        TKeyDecoder d;
        for (const Click& c : cases[i]) {
            d.feed(c.down, c.atMs);
            // The release is that of the left button at 5;5 in all cases, even after a right
            // press. It is taken from the queue so that the next press comes first again; its
            // contents are not checked.
            d.feed(release, c.atMs + 50);
            TEvent down, up;
            // ASSERT rather than EXPECT: without an event, the checks below would read fields that
            // were not filled in.
            ASSERT_TRUE(d.next(down));
            ASSERT_TRUE(d.next(up));
            EXPECT_EQ(down.what, evMouseDown);
            EXPECT_EQ((down.mouse.eventFlags & meDoubleClick) != 0, c.dbl)
                << "case " << i << " at " << c.atMs;
        }
    }
}

// What can't be understood must disappear up to its final byte, and what follows must survive:
// "Esc [ 99 ~ x" leaves "x". A control byte, an Esc or a non-ASCII byte inside a sequence can't
// belong to it, so it ends the sequence and is decoded afresh, as Ctrl+C is after "Esc [ 12". The
// same holds in an X10 report, whose bytes start at 32.
TEST(KeyDecoder, MalformedSequencesAreSwallowed) {
    runTable({
        {"unknown tilde code", "\x1b[99~x", {"x"}},
        {"device attributes reply", "\x1b[?1;2c", {}},
        {"too many parameters", "\x1b[1;2;3;4;5A", {}},
        {"colon parameters", "\x1b[1:5A", {}},
        {"modifier on a non-1 key", "\x1b[3;5A", {}},
        {"unknown SS3", "\x1bOz", {}},
        {"unknown linux key", "\x1b[[Z", {}},
        {"control byte breaks and counts", "\x1b[12\x03", {"^C"}},
        {"esc restarts", "\x1b[1\x1b[A", {"Up"}},
        {"non-ASCII breaks a sequence", "\x1b[1\xC3\xA9", {"cp437:82"}},
        {"X10 with a control byte", "\x1b[M \x01", {"^A"}},
    });
}

// OSC, DCS, APC and PM strings begin with Esc and "]", "P", "_" or "^", and end with BEL or with
// ST, which is "Esc \". Their payload must not reach the application as typing: the 0x19 in one
// row would otherwise be Ctrl+Y, and the letters of a title would land in an input line.
TEST(KeyDecoder, ControlStringsAreSwallowedWhole) {
    runTable({
        {"OSC title ended by BEL", "\x1b]0;a title\x07x", {"x"}},
        {"OSC title ended by ST", "\x1b]2;a title\x1b\\x", {"x"}},
        {"OSC colour reply", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
        {"OSC hyperlink around text",
         "\x1b]8;;http://e.x/\x07"
         "ab\x1b]8;;\x07",
         {"a", "b"}},
        {"DCS capability reply", "\x1bP1+r544e=787465726d\x1b\\", {}},
        {"DCS setting reply", "\x1bP1$r0m\x1b\\a", {"a"}},
        {"APC", "\x1b_Gi=1;OK\x1b\\", {}},
        {"PM", "\x1b^private\x07", {}},
        {"empty string", "\x1b]\x07", {}},
        {"UTF-8 payload", "\x1b]0;caf\xC3\xA9\x07", {}},
        {"control bytes in the payload", "\x1b]0;a\r\nb\t\x19\x07z", {"z"}},
        {"keys after a string", "\x1b]0;t\x07\x1b[Aq\x1bx", {"Up", "q", "Alt+X"}},
        {"two strings", "\x1b]0;a\x07\x1bP0\x1b\\", {}},
        // An Esc that does not begin ST ends the string and starts what follows.
        {"cut short by a key", "\x1b]0;title\x1b[A", {"Up"}},
        {"cut short by Alt+X", "\x1b]0;title\x1bx", {"Alt+X"}},
        {"cut short by another string",
         "\x1b]0;a\x1b]0;b\x07"
         "c",
         {"c"}},
        {"Esc Esc: the second one starts afresh", "\x1b]0;t\x1b\x1bx", {"Alt+X"}},
        // SOS is not taken as a string: Esc X is Alt+X, with Shift or Caps Lock too.
        {"SOS is Alt+X", "\x1bXab", {"Alt+X", "a", "b"}},
    });
    // In a non-UTF-8 locale 0xE9 is a complete character. Inside a string it must be swallowed as
    // payload all the same, and the key after BEL kept.
    runTable({{"8-bit payload",
               "\x1b]0;\xE9t\xE9\x07"
               "a",
               {"a"}}},
             false);
    // When the burst ends (the Esc delay runs out), a lone introducer is the Alt key typed,
    // and an unterminated string is dropped.
    runTable(
        {
            {"Alt+]", "\x1b]", {"Alt+]"}},
            {"Alt+Shift+P", "\x1bP", {"Alt+P"}},
            {"Alt+_", "\x1b_", {"Alt+_"}},
            {"Alt+^", "\x1b^", {"Alt+^"}},
            {"unterminated OSC", "\x1b]0;a title", {}},
            {"unfinished ST", "\x1b]0;a title\x1b", {}},
            {"unterminated DCS", "\x1bP1$r", {}},
        },
        true, true);
}

TEST(KeyDecoder, ControlStringEndsWithTheBurstOrItsLength) {
    {
        // Split between reads, the string goes on; the end of the burst ends it.
        TKeyDecoder d;
        d.feed("\x1b]");
        d.feed("0;a ti");
        d.feed("tle");
        // Being split over three reads doesn't end the string. Nothing may come out yet, or the
        // payload would show up as keys.
        EXPECT_TRUE(d.pending());
        EXPECT_EQ(drain(d), Events{});
        d.timeout();
        EXPECT_FALSE(d.pending());
        // These letters must be typed ones: if timeout() had left the string open, they would be
        // taken as more payload.
        d.feed("ok");
        EXPECT_EQ(drain(d), (Events{"o", "k"}));
    }
    {
        // A typed Alt+] and the next key in a later burst.
        TKeyDecoder d;
        // With nothing after the introducer, timeout() takes the two bytes as a typed key, unlike
        // the case above, where payload had arrived and all of it was dropped.
        d.feed("\x1b]");
        d.timeout();
        d.feed("a");
        EXPECT_EQ(drain(d), (Events{"Alt+]", "a"}));
    }
    {
        TKeyDecoder d;
        d.feed("\x1bP");
        // Starting at 1, the loop feeds one byte fewer than the limit, so the string is still open
        // after it. With a limit of 4 it would feed three bytes, and the fourth, fed below, would
        // end the string without a terminator.
        for (std::size_t i = 1; i < TKeyDecoder::kMaxControlString; ++i) {
            d.feed('a');
            // The payload is counted but not kept in full: what is buffered stays within the limit
            // for ordinary sequences. ASSERT stops at the first excess instead of reporting it for
            // every further byte.
            ASSERT_LE(d.bufferedBytes(), TKeyDecoder::kMaxSequence);
        }
        EXPECT_TRUE(d.pending());
        d.feed('a');  // the last byte a string may hold
        EXPECT_FALSE(d.pending());
        d.feed("b");
        EXPECT_EQ(drain(d), Events{"b"});
    }
}

TEST(KeyDecoder, OverlongSequenceIsBounded) {
    TKeyDecoder d;
    d.feed("\x1b[");
    // The digits past kMaxSequence can't all be stored, yet the decoder must stay inside the
    // sequence until a final byte comes. If it gave up at the limit, the remaining digits would be
    // typed as "1" keys.
    for (int i = 0; i < 1000; ++i) {
        d.feed('1');
        ASSERT_LE(d.bufferedBytes(), TKeyDecoder::kMaxSequence);
    }
    EXPECT_TRUE(d.pending());
    d.feed("~b");  // '~' ends the discarded sequence
    EXPECT_EQ(drain(d), Events{"b"});
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, TerminalSequencesWinOverBuiltIns) {
    TKeyDecoder d;
    EXPECT_TRUE(
        d.addSequence("\x1b"
                      "A",
                      kbUp));  // VT52 cursor up
    // This sequence is also built in, as Ins; the added one has to win.
    EXPECT_TRUE(d.addSequence("\x1b[2~", kbF5));
    EXPECT_TRUE(d.addSequence("\x1b[2~", kbF6));  // the later one replaces it
    EXPECT_TRUE(d.addSequence("\x1b[[Q", kbF10, kbCtrlShift));
    // Five sequences in one read. "Esc A" is now Up, but "Esc a" is still Alt+A, so an added
    // sequence matches by exact case. "Esc [ 3 ~" was not added and still gives the built-in Del.
    d.feed(
        "\x1b"
        "A\x1b"
        "a\x1b[2~\x1b[[Q\x1b[3~");
    EXPECT_EQ(drain(d), (Events{"Up", "Alt+A", "F6", "Ctrl+F10", "Del"}));

    // An added sequence needs an Esc in front, at least one byte after it, no control or non-ASCII
    // bytes there, and a bounded length; the last entry has 43 bytes.
    const std::string rejected[] = {"",
                                    "x",
                                    "\x1b",
                                    "A\x1b",
                                    "\x1b\x01",
                                    "\x1b[\xC3",
                                    std::string("\x1b[") + std::string(40, '1') + "~"};
    for (const std::string& s : rejected)
        EXPECT_FALSE(d.addSequence(s, kbF1)) << testing::PrintToString(s);
    // The sequence is well formed here; the refusal is due to kbNoKey.
    EXPECT_FALSE(d.addSequence("\x1b[9~", kbNoKey));
}

TEST(KeyDecoder, ResetDropsHalfDecodedInput) {
    TKeyDecoder d;
    // The "a" is already decoded and queued, while the rest is an open sequence. reset() has to
    // drop both.
    d.feed("a\x1b[1;");
    d.reset();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.queued(), 0u);
    // These bytes would have completed Ctrl+Left. After the reset they are two ordinary keys.
    d.feed("5D");
    EXPECT_EQ(drain(d), (Events{"5", "D"}));
}

// What a terminal in the keyboard protocol with "disambiguate escape codes" sends: the same PC
// keys as the legacy bytes of those keys.
TEST(KeyDecoder, KeyboardProtocolKeys) {
    // The form is "Esc [ code ; modifiers u". The modifiers are 1 plus bits: Shift 1, Alt 2, Ctrl
    // 4, Super 8, Hyper 16, Meta 32, Caps Lock 64, Num Lock 128. So 195 is 1 + 2 + 64 + 128, Alt
    // with both locks on, and must equal plain Alt; 9 and 17 are Super and Hyper, which give no
    // key. After a colon the modifiers may carry an event type, 1 press, 2 repeat, 3 release; a
    // release must not act as a second key press. Alternates after the code and a third field with
    // text are skipped.
    runTable({
        {"Esc", "\x1b[27u", {"Esc"}},
        {"Esc then a letter", "\x1b[27ux", {"Esc", "x"}},
        {"Shift+Esc", "\x1b[27;2u", {"Shift+Esc"}},
        {"Alt+x", "\x1b[120;3u", {"Alt+X"}},
        {"Alt+Shift+x", "\x1b[120;4u", {"Alt+Shift+X"}},
        {"Alt+v", "\x1b[118;3u", {"Alt+V"}},
        {"Alt+1", "\x1b[49;3u", {"Alt+1"}},
        {"Alt+[", "\x1b[91;3u", {"Alt+["}},
        {"Alt+period", "\x1b[46;3u", {"Alt+."}},
        {"Meta counts as Alt", "\x1b[120;33u", {"Alt+X"}},
        {"Ctrl+a", "\x1b[97;5u", {"Ctrl+A"}},
        {"Ctrl+z suspends as 0x1A does", "\x1b[122;5u", {"Ctrl+Z"}},
        {"Ctrl+[ is Esc", "\x1b[91;5u", {"Ctrl+Esc"}},
        {"Ctrl+Alt+a", "\x1b[97;7u", {"Ctrl+Alt+A"}},
        {"Ctrl+space is no key, as NUL", "\x1b[32;5u", {}},
        {"Ctrl+1 keeps the digit", "\x1b[49;5u", {"Ctrl+1"}},
        {"Shift+a", "\x1b[97;2u", {"Shift+A"}},
        {"plain letter", "\x1b[97u", {"a"}},
        {"Enter with Ctrl", "\x1b[13;5u", {"Ctrl+Enter"}},
        {"Alt+Enter", "\x1b[13;3u", {"Alt+Enter"}},
        {"Tab with Ctrl", "\x1b[9;5u", {"Ctrl+Tab"}},
        {"Shift+Tab", "\x1b[9;2u", {"Shift+Tab"}},
        {"Alt+Backspace", "\x1b[127;3u", {"Alt+Backspace"}},
        {"Ctrl+Backspace", "\x1b[127;5u", {"Ctrl+Backspace"}},
        {"Alt+e acute by code point", "\x1b[233;3u", {"Alt+cp437:82"}},
        {"character without a CP437 form", "\x1b[8364;3u", {"untypable:U+20AC"}},
        {"keypad Enter", "\x1b[57414u", {"Enter"}},
        {"keypad 5", "\x1b[57404u", {"5"}},
        {"keypad plus", "\x1b[57413u", {"+"}},
        {"keypad Ctrl+Left", "\x1b[57417;5u", {"Ctrl+Left"}},
        {"keypad Delete", "\x1b[57426u", {"Del"}},
        {"keypad Begin has no code", "\x1b[57427u", {}},
        {"F13 and private-use keys have no code", "\x1b[57376u\x1b[57441;2u", {}},
        {"lock modifiers are ignored", "\x1b[120;195u", {"Alt+X"}},
        {"Super and Hyper are swallowed", "\x1b[120;9u\x1b[120;17u", {}},
        {"a release is swallowed", "\x1b[27;1:3u", {}},
        {"press and repeat", "\x1b[27;1:1u\x1b[27;1:2u", {"Esc", "Esc"}},
        {"alternate keys are skipped", "\x1b[97:65;3u", {"Alt+A"}},
        {"empty alternate", "\x1b[97::97;5u", {"Ctrl+A"}},
        {"text field is skipped", "\x1b[97;3;97u", {"Alt+A"}},
        {"empty modifiers", "\x1b[27;u", {"Esc"}},
        // The legacy forms it keeps for the other keys.
        {"F1 CSI", "\x1b[P", {"F1"}},
        {"F3 as 13~", "\x1b[13~", {"F3"}},
        {"Ctrl+F5", "\x1b[15;5~", {"Ctrl+F5"}},
        {"Shift+F1", "\x1b[1;2P", {"Shift+F1"}},
        {"Ctrl+Left", "\x1b[1;5D", {"Ctrl+Left"}},
        {"Alt+Delete", "\x1b[3;3~", {"Alt+Del"}},
    });
}

TEST(KeyDecoder, MalformedKeyboardProtocolKeysAreSwallowed) {
    // One count past what is accepted is enough to refuse a key: a fourth field, a fourth code in
    // the first field or a third part in the second. Code points without a character are refused
    // too: 133 is the C1 control U+0085, 55296 is U+D800 and 1114112 is U+110000. The numbers too
    // large for any key must not wrap round into a valid one. The "a" in the first row shows that
    // swallowing stops at the "u".
    runTable({
        {"no code",
         "\x1b[u"
         "a",
         {"a"}},
        {"empty code with modifiers", "\x1b[;3u", {}},
        {"four fields", "\x1b[97;3;97;1u", {}},
        {"three alternates", "\x1b[97:1:2:3;3u", {}},
        {"two event types", "\x1b[97;3:1:1u", {}},
        {"other bytes in a field", "\x1b[9=;3u", {}},
        {"huge code", "\x1b[99999999999;3u", {}},
        {"huge modifiers", "\x1b[97;99999999u", {}},
        {"C1 control code point", "\x1b[133u", {}},
        {"surrogate code point", "\x1b[55296u", {}},
        {"past U+10FFFF", "\x1b[1114112u", {}},
        {"other private forms", "\x1b[>1u\x1b[=5u\x1b[?1;2$y", {}},
    });
}

// The terminal's answers to "Esc [ ? u" and the device attributes request behind it: swallowed,
// whole or in pieces, between keys; only the first answer decides.
// The answer to DECRQSS for the cursor style comes in a DCS string, which types nothing.
TEST(KeyDecoder, CursorStyleReplies) {
    using CR = TKeyDecoder::CursorStyleReply;
    // The reads are fed one after another, so an answer can be cut at any byte. The style is 0
    // unless the answer is CR::reported.
    struct R {
        const char* name;
        std::vector<std::string> reads;
        CR answer;
        int style;
        Events events;
    };
    // An accepted payload is "1$r" or "0$r", a style digit, a space and "q". A device attributes
    // reply that comes first settles the question as unanswered, and a style arriving after it
    // changes nothing. Another setting's answer also settles it, but a payload that is too long,
    // or one in an OSC string, leaves the state unknown.
    const std::vector<R> cases = {
        {"nothing yet", {"a"}, CR::unknown, 0, {"a"}},
        {"steady underline", {"\x1bP1$r4 q\x1b\\\x1b[?62c"}, CR::reported, 4, {}},
        {"older terminals say 0 for valid", {"\x1bP0$r6 q\x1b\\"}, CR::reported, 6, {}},
        {"ended by BEL", {"\x1bP1$r3 q\x07"}, CR::reported, 3, {}},
        {"split between reads", {"\x1bP", "1$r", "2 ", "q\x1b", "\\"}, CR::reported, 2, {}},
        {"the first answer counts", {"\x1bP1$r4 q\x1b\\\x1bP1$r2 q\x1b\\"}, CR::reported, 4, {}},
        {"request not known", {"\x1bP0$r\x1b\\"}, CR::unanswered, 0, {}},
        {"attributes first", {"\x1b[?62;22c", "\x1bP1$r4 q\x1b\\"}, CR::unanswered, 0, {}},
        {"a style out of range is not used", {"\x1bP1$r9 q\x1b\\"}, CR::unanswered, 0, {}},
        {"another setting's answer", {"\x1bP1$r0m\x1b\\"}, CR::unanswered, 0, {}},
        {"a longer payload is no answer", {"\x1bP1$r4 qqqqqqqq\x1b\\"}, CR::unknown, 0, {}},
        {"an OSC string is no answer", {"\x1b]1$r4 q\x1b\\"}, CR::unknown, 0, {}},
        {"keys around it", {"x\x1bP1$r5 q\x1b\\y"}, CR::reported, 5, {"x", "y"}},
    };
    for (const R& c : cases) {
        TKeyDecoder d;
        for (const std::string& r : c.reads) d.feed(r);
        EXPECT_EQ(d.cursorStyleReply(), c.answer) << c.name;
        EXPECT_EQ(d.cursorStyle(), c.style) << c.name;
        EXPECT_EQ(drain(d), c.events) << c.name;
        // A reply must not leave the decoder in an open string, or the user's next keys would be
        // lost in it.
        EXPECT_FALSE(d.pending()) << c.name;
    }
}

TEST(KeyDecoder, KeyboardProtocolReplies) {
    using KP = TKeyDecoder::KeyboardProtocol;
    struct R {
        const char* name;
        std::vector<std::string> reads;
        KP answer;
        Events events;
    };
    // A flags reply means support whatever its number, so "?0u" counts like "?1u". Attributes
    // arriving first mean the flags request was passed over, and a later flags reply no longer
    // changes that. A malformed reply decides nothing either way.
    const std::vector<R> cases = {
        {"nothing yet", {"a"}, KP::unknown, {"a"}},
        {"flags then attributes", {"\x1b[?0u\x1b[?62;22c"}, KP::supported, {}},
        {"flags alone", {"\x1b[?1u"}, KP::supported, {}},
        {"attributes alone", {"\x1b[?1;2c"}, KP::unsupported, {}},
        {"attributes first fix the answer", {"\x1b[?62c", "\x1b[?0u"}, KP::unsupported, {}},
        {"split reply", {"\x1b[", "?", "0", "u", "\x1b[?6", "2c"}, KP::supported, {}},
        {"keys around it",
         {"x\x1b[?0u\x1b[27u", "\x1b[?62;c\x1b[1;5D"},
         KP::supported,
         {"x", "Esc", "Ctrl+Left"}},
        {"a malformed reply says nothing", {"\x1b[?0=u\x1b[?6?c"}, KP::unknown, {}},
    };
    for (const R& c : cases) {
        TKeyDecoder d;
        for (const std::string& r : c.reads) d.feed(r);
        EXPECT_EQ(d.keyboardProtocol(), c.answer) << c.name;
        EXPECT_EQ(drain(d), c.events) << c.name;
        EXPECT_FALSE(d.pending()) << c.name;
        // reset() drops half-decoded input, but what is known about the terminal must outlive it.
        d.reset();
        EXPECT_EQ(d.keyboardProtocol(), c.answer) << c.name << ": lost on reset";
    }
}

TEST(KeyDecoder, OnlyALoneEscIsALoneEsc) {
    struct P {
        std::string input;
        bool lone;
    };
    // Narrower than pending(): any further byte of a sequence makes the answer false. With two
    // Escs the first is already delivered and the second waits alone, hence true. The Esc at the
    // end of an open string may begin its terminator, hence false.
    const P cases[] = {
        {"", false},         {"\x1b", true},   {"\x1b[", false},        {"\x1b[27", false},
        {"\x1b[27u", false}, {"\x1b]", false}, {"\x1b]0;t\x1b", false}, {"\x1b\x1b", true}};
    for (const P& c : cases) {
        TKeyDecoder d;
        d.feed(c.input);
        EXPECT_EQ(d.loneEscPending(), c.lone) << testing::PrintToString(c.input);
    }
}

// The names the tables above use, against the codes of a PC keyboard (shift state 2 Shift,
// 4 Ctrl, 8 Alt): a decoder test that passes with names passes only with these codes.
TEST(KeyNames, StandForThePcKeyboardsCodes) {
    struct Named {
        const char* name;
        ushort code;
        ushort state;
    };
    // The high byte of a code is the key's scan code and the low byte its character: "a" is 0x1E
    // with 0x61, Ctrl+A has 0x01 there and Alt+A has 0. Ctrl+Left has a code of its own, 0x7300,
    // while Ctrl+Up keeps 0x4800 and differs from Up by the state alone. States add up: Ctrl+Alt
    // is 4 + 8 = 12, Alt+Shift 8 + 2 = 10.
    const Named named[] = {
        {"a", 0x1E61, 0},
        {"Z", 0x2C5A, 0},
        {"1", 0x0231, 0},
        {"0", 0x0B30, 0},
        {".", 0x342E, 0},
        {"+", 0x0D2B, 0},
        {"^", 0x075E, 0},
        {"\\", 0x2B5C, 0},
        {"\"", 0x2822, 0},
        {"Space", 0x3920, 0},
        {"Esc", 0x011B, 0},
        {"Enter", 0x1C0D, 0},
        {"Tab", 0x0F09, 0},
        {"Backspace", 0x0E08, 0},
        {"Up", 0x4800, 0},
        {"Down", 0x5000, 0},
        {"Left", 0x4B00, 0},
        {"Right", 0x4D00, 0},
        {"Home", 0x4700, 0},
        {"End", 0x4F00, 0},
        {"PgUp", 0x4900, 0},
        {"PgDn", 0x5100, 0},
        {"Ins", 0x5200, 0},
        {"Del", 0x5300, 0},
        {"F1", 0x3B00, 0},
        {"F2", 0x3C00, 0},
        {"F3", 0x3D00, 0},
        {"F4", 0x3E00, 0},
        {"F5", 0x3F00, 0},
        {"F6", 0x4000, 0},
        {"F7", 0x4100, 0},
        {"F8", 0x4200, 0},
        {"F9", 0x4300, 0},
        {"F10", 0x4400, 0},
        {"^A", 0x1E01, 0},
        {"^C", 0x2E03, 0},
        {"^Y", 0x1519, 0},
        {"^Z", 0x2C1A, 0},
        {"cp437:82", 0x0082, 0},
        {"Ctrl+A", 0x1E01, 4},
        {"Ctrl+Z", 0x2C1A, 4},
        {"Ctrl+1", 0x0231, 4},
        {"Ctrl+Left", 0x7300, 4},
        {"Ctrl+Right", 0x7400, 4},
        {"Ctrl+Up", 0x4800, 4},
        {"Ctrl+F5", 0x3F00, 4},
        {"Ctrl+Esc", 0x011B, 4},
        {"Alt+A", 0x1E00, 8},
        {"Alt+O", 0x1800, 8},
        {"Alt+P", 0x1900, 8},
        {"Alt+V", 0x2F00, 8},
        {"Alt+X", 0x2D00, 8},
        {"Alt+1", 0x7800, 8},
        {"Alt+0", 0x8100, 8},
        {"Alt+-", 0x8200, 8},
        {"Alt+=", 0x8300, 8},
        {"Alt+[", 0x1A5B, 8},
        {"Alt+_", 0x0C5F, 8},
        {"Alt+.", 0x342E, 8},
        {"Alt+Home", 0x4700, 8},
        {"Alt+cp437:82", 0x0082, 8},
        {"Shift+Tab", 0x0F00, 2},
        {"Shift+A", 0x1E41, 2},
        {"Shift+a", 0x1E61, 2},
        {"Shift+Up", 0x4800, 2},
        {"Ctrl+Alt+A", 0x1E01, 12},
        {"Alt+Shift+X", 0x2D00, 10},
        // Codes and states that no name stands for.
        {"K:2D00", 0x2D00, 0},
        {"K:0F00", 0x0F00, 0},
        {"K:4800/1", 0x4800, 1},
    };
    for (const Named& k : named) {
        EXPECT_EQ(keyName(k.code, k.state), k.name);
        // Names starting with "K:" work one way: keyName writes them for codes without a name, but
        // parseKey refuses them, as "K:4800" below shows.
        if (k.name[0] != 'K' || k.name[1] != ':') {
            EXPECT_EQ(parseKey(k.name), (NamedKey{k.code, k.state})) << k.name;
        }
    }
    // Near misses must be refused, so that a typing slip in a test fails instead of standing for
    // another key: wrong case, modifiers in another order, a missing key after "+", or a byte
    // written as cp437 that has a plain name.
    for (const char* notAName : {"", "x+", "Alt+x", "Ctrl+a", "Shift+Ctrl+A", "Ctrl+", "F11", "^a",
                                 "cp437:41", "K:4800", "up"}) {
        // The two functions differ in how they refuse: parseKey returns an empty optional,
        // namedKey throws.
        EXPECT_EQ(parseKey(notAName), std::nullopt) << notAName;
        EXPECT_THROW(namedKey(notAName), std::invalid_argument) << notAName;
    }
}
