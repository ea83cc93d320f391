#include <valdemo/terminal/key_decoder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace valdemo;

namespace {

// One event as text: "K:1E61" (key code, then "/shift state" when not 0), "D:9,4 b1" (mouse
// down at x,y with buttons), "U:..." up, "M:..." move; " dbl" marks a double click.
std::string describe(const TEvent& ev) {
    char buf[64];
    if (ev.what == evKeyDown) {
        std::snprintf(buf, sizeof buf, "K:%04X", ev.keyDown.keyCode);
        std::string s = buf;
        if (ev.keyDown.controlKeyState != 0) {
            std::snprintf(buf, sizeof buf, "/%X", ev.keyDown.controlKeyState);
            s += buf;
        }
        return s;
    }
    if (ev.what == evBroadcast && ev.message.command == cmUntypableChar) {
        std::snprintf(buf, sizeof buf, "untypable:U+%04lX",
                      static_cast<unsigned long>(ev.message.infoLong));
        return buf;
    }
    const char* kind = ev.what == evMouseDown   ? "D"
                       : ev.what == evMouseUp   ? "U"
                       : ev.what == evMouseMove ? "M"
                                                : "?";
    std::snprintf(buf, sizeof buf, "%s:%d,%d b%d", kind, ev.mouse.where.x, ev.mouse.where.y,
                  ev.mouse.buttons);
    std::string s = buf;
    if (ev.mouse.controlKeyState != 0) {
        std::snprintf(buf, sizeof buf, "/%X", ev.mouse.controlKeyState);
        s += buf;
    }
    if (ev.mouse.eventFlags & meDoubleClick) s += " dbl";
    return s;
}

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
    TKeyDecoder whole(utf8);
    whole.feed(input);
    if (thenTimeout) whole.timeout();
    std::vector<std::string> a = drain(whole);

    TKeyDecoder split(utf8);
    for (char c : input) split.feed(static_cast<uchar>(c));
    if (thenTimeout) split.timeout();
    std::vector<std::string> b = drain(split);
    EXPECT_EQ(a, b) << "split reads differ for input of " << input.size() << " bytes";
    return a;
}

using Events = std::vector<std::string>;

struct Case {
    const char* name;
    std::string input;
    Events expected;
};

void runTable(const std::vector<Case>& cases, bool utf8 = true, bool thenTimeout = false) {
    for (const Case& c : cases) EXPECT_EQ(decode(c.input, utf8, thenTimeout), c.expected) << c.name;
}

std::string x10(int cb, int x, int y) {
    return std::string("\x1b[M") + static_cast<char>(32 + cb) + static_cast<char>(33 + x) +
           static_cast<char>(33 + y);
}

}  // namespace

TEST(KeyDecoder, SingleBytes) {
    runTable({
        {"letter", "a", {"K:1E61"}},
        {"capital", "Z", {"K:2C5A"}},
        {"space", " ", {"K:3920"}},
        {"digits and punctuation", "1.", {"K:0231", "K:342E"}},
        {"CR is Enter", "\r", {"K:1C0D"}},
        {"LF is Enter", "\n", {"K:1C0D"}},
        {"DEL is Backspace", "\x7f", {"K:0E08"}},
        {"BS is Backspace", "\x08", {"K:0E08"}},
        {"Tab", "\t", {"K:0F09"}},
        {"Ctrl+Y", "\x19", {"K:1519"}},
        {"Ctrl+A", "\x01", {"K:1E01"}},
        {"Ctrl+Z", "\x1a", {"K:2C1A"}},
        {"NUL and Ctrl+\\ are no keys", std::string("\0\x1c\x1f", 3), {}},
        {"mixed run", "ab\x1b[Ac", {"K:1E61", "K:3062", "K:4800", "K:2E63"}},
    });
}

TEST(KeyDecoder, CursorEditingAndFunctionKeys) {
    runTable({
        {"up CSI", "\x1b[A", {"K:4800"}},     {"up SS3", "\x1bOA", {"K:4800"}},
        {"down", "\x1b[B", {"K:5000"}},       {"right", "\x1b[C", {"K:4D00"}},
        {"left SS3", "\x1bOD", {"K:4B00"}},   {"home H", "\x1b[H", {"K:4700"}},
        {"home SS3", "\x1bOH", {"K:4700"}},   {"home 1~", "\x1b[1~", {"K:4700"}},
        {"home rxvt", "\x1b[7~", {"K:4700"}}, {"end F", "\x1b[F", {"K:4F00"}},
        {"end SS3", "\x1bOF", {"K:4F00"}},    {"end 4~", "\x1b[4~", {"K:4F00"}},
        {"end rxvt", "\x1b[8~", {"K:4F00"}},  {"insert", "\x1b[2~", {"K:5200"}},
        {"delete", "\x1b[3~", {"K:5300"}},    {"page up", "\x1b[5~", {"K:4900"}},
        {"page down", "\x1b[6~", {"K:5100"}}, {"shift tab", "\x1b[Z", {"K:0F00/2"}},
        {"F1 SS3", "\x1bOP", {"K:3B00"}},     {"F4 SS3", "\x1bOS", {"K:3E00"}},
        {"F1 vt", "\x1b[11~", {"K:3B00"}},    {"F5", "\x1b[15~", {"K:3F00"}},
        {"F6", "\x1b[17~", {"K:4000"}},       {"F10", "\x1b[21~", {"K:4400"}},
        {"F1 linux", "\x1b[[A", {"K:3B00"}},  {"F5 linux", "\x1b[[E", {"K:3F00"}},
        {"F11 has no code", "\x1b[23~", {}},  {"keypad 5 has no code", "\x1b[E", {}},
    });
}

TEST(KeyDecoder, Modifiers) {
    runTable({
        {"ctrl left xterm", "\x1b[1;5D", {"K:7300/4"}},
        {"ctrl right xterm", "\x1b[1;5C", {"K:7400/4"}},
        {"ctrl left rxvt", "\x1bOd", {"K:7300/4"}},
        {"shift up xterm", "\x1b[1;2A", {"K:4800/2"}},
        {"shift up rxvt", "\x1b[a", {"K:4800/2"}},
        {"alt home", "\x1b[1;3H", {"K:4700/8"}},
        {"ctrl delete", "\x1b[3;5~", {"K:5300/4"}},
        {"shift insert rxvt", "\x1b[2$", {"K:5200/2"}},
        {"ctrl delete rxvt", "\x1b[3^", {"K:5300/4"}},
        {"shift F1 xterm", "\x1b[1;2P", {"K:3B00/2"}},
        // Ctrl+F5 moves a dialog: xterm, st and tmux send the first form, rxvt the second.
        {"ctrl F5 xterm", "\x1b[15;5~", {"K:3F00/4"}},
        {"ctrl F5 rxvt", "\x1b[15^", {"K:3F00/4"}},
        {"ctrl up SS3 with modifier", "\x1bO5A", {"K:4800/4"}},
        {"keypad enter", "\x1bOM", {"K:1C0D"}},
        {"keypad digit", "\x1bOp", {"K:0B30"}},
        {"keypad plus", "\x1bOk", {"K:0D2B"}},
    });
}

TEST(KeyDecoder, AltAndEsc) {
    runTable({
        {"alt x", "\x1bx", {"K:2D00/8"}},
        {"alt X", "\x1bX", {"K:2D00/8"}},
        {"alt v", "\x1bv", {"K:2F00/8"}},
        {"alt 1",
         "\x1b"
         "1",
         {"K:7800/8"}},
        {"alt 0",
         "\x1b"
         "0",
         {"K:8100/8"}},
        {"alt backspace", "\x1b\x7f", {"K:0E08/8"}},
        {"alt period", "\x1b.", {"K:342E/8"}},
        {"esc esc: the first stands alone", "\x1b\x1bx", {"K:011B", "K:2D00/8"}},
    });
    // Nothing is delivered while the Esc delay runs; timeout() decides.
    runTable(
        {
            {"lone esc", "\x1b", {"K:011B"}},
            {"esc then esc", "\x1b\x1b", {"K:011B", "K:011B"}},
            {"alt O", "\x1bO", {"K:1800/8"}},
            {"alt [", "\x1b[", {"K:1A5B/8"}},
            {"unfinished CSI is dropped", "\x1b[1;", {}},
            {"unfinished mouse report is dropped", "\x1b[<0;1", {}},
            {"unfinished X10 report is dropped", "\x1b[M !", {}},
            {"nothing pending", "a", {"K:1E61"}},
        },
        true, true);
}

TEST(KeyDecoder, PendingOnlyWhileASequenceIsOpen) {
    struct P {
        std::string input;
        bool pending;
    };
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
            EXPECT_EQ(d.queued(), 0u);
            d.timeout();
            EXPECT_FALSE(d.pending());
        }
    }
}

TEST(KeyDecoder, Utf8Input) {
    runTable({
        {"e acute", "\xC3\xA9", {"K:0082"}},
        {"u umlaut", "\xC3\xBC", {"K:0081"}},
        {"box line", "\xE2\x94\x80", {"K:00C4"}},
        {"greek pi", "\xCF\x80", {"K:00E3"}},
        {"euro has no CP437 form", "\xE2\x82\xAC", {"untypable:U+20AC"}},
        {"smiley is a control code in CP437", "\xE2\x98\xBA", {"untypable:U+263A"}},
        {"emoji", "\xF0\x9F\x98\x80", {"untypable:U+1F600"}},
        {"C1 control", "\xC2\x85", {}},
        {"broken sequence keeps the next byte",
         "\xC3"
         "a",
         {"K:1E61"}},
        {"overlong slash", "\xC0\xAF", {}},
        {"overlong three bytes", "\xE0\x80\xAF", {}},
        {"surrogate", "\xED\xA0\x80", {}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {}},
        {"stray continuation",
         "\x80"
         "b",
         {"K:3062"}},
        {"alt e acute", "\x1b\xC3\xA9", {"K:0082/8"}},
        {"esc breaks a character",
         "\xC3\x1b"
         "x",
         {"K:2D00/8"}},
    });
}

TEST(KeyDecoder, Latin1InputInANonUtf8Locale) {
    runTable(
        {
            {"e acute", "\xE9", {"K:0082"}},
            {"pound", "\xA3", {"K:009C"}},
            {"C1 control", "\x85", {}},
            {"UTF-8 bytes are two Latin-1 characters without CP437 forms",
             "\xC3\xA9",
             {"untypable:U+00C3", "untypable:U+00A9"}},
            {"alt e acute", "\x1b\xE9", {"K:0082/8"}},
        },
        false);
}

// A run of motion reports decoded from one read comes out as its last report; anything else
// ends the run and is kept.
TEST(KeyDecoder, MotionRunsMerge) {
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
         {"M:1,0 b0", "K:1E61", "M:4,4 b0"}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKeyDecoder d(true);
        d.feed(c.input);
        std::vector<std::string> got;
        TEvent ev;
        while (d.nextMerged(ev)) got.push_back(describe(ev));
        EXPECT_EQ(got, c.expected);
    }
}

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
    const std::vector<std::vector<Click>> cases = {
        {{press, 1000, false}, {press, 1300, true}},
        {{press, 1000, false}, {press, 1300, true}, {press, 1500, false}},  // no triple
        {{press, 1000, false}, {press, 1401, false}},                       // too slow
        {{press, 1000, false}, {"\x1b[<0;6;5M", 1100, false}},              // moved
        {{press, 1000, false}, {"\x1b[<2;5;5M", 1100, false}},              // other button
        {{press, 1000, false}, {press, 900, false}},                        // clock went back
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        TKeyDecoder d;
        for (const Click& c : cases[i]) {
            d.feed(c.down, c.atMs);
            d.feed(release, c.atMs + 50);
            TEvent down, up;
            ASSERT_TRUE(d.next(down));
            ASSERT_TRUE(d.next(up));
            EXPECT_EQ(down.what, evMouseDown);
            EXPECT_EQ((down.mouse.eventFlags & meDoubleClick) != 0, c.dbl)
                << "case " << i << " at " << c.atMs;
        }
    }
}

TEST(KeyDecoder, MalformedSequencesAreSwallowed) {
    runTable({
        {"unknown tilde code", "\x1b[99~x", {"K:2D78"}},
        {"device attributes reply", "\x1b[?1;2c", {}},
        {"too many parameters", "\x1b[1;2;3;4;5A", {}},
        {"colon parameters", "\x1b[1:5A", {}},
        {"modifier on a non-1 key", "\x1b[3;5A", {}},
        {"unknown SS3", "\x1bOz", {}},
        {"unknown linux key", "\x1b[[Z", {}},
        {"control byte breaks and counts", "\x1b[12\x03", {"K:2E03"}},
        {"esc restarts", "\x1b[1\x1b[A", {"K:4800"}},
        {"non-ASCII breaks a sequence", "\x1b[1\xC3\xA9", {"K:0082"}},
        {"X10 with a control byte", "\x1b[M \x01", {"K:1E01"}},
    });
}

TEST(KeyDecoder, ControlStringsAreSwallowedWhole) {
    runTable({
        {"OSC title ended by BEL", "\x1b]0;a title\x07x", {"K:2D78"}},
        {"OSC title ended by ST", "\x1b]2;a title\x1b\\x", {"K:2D78"}},
        {"OSC colour reply", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
        {"OSC hyperlink around text",
         "\x1b]8;;http://e.x/\x07"
         "ab\x1b]8;;\x07",
         {"K:1E61", "K:3062"}},
        {"DCS capability reply", "\x1bP1+r544e=787465726d\x1b\\", {}},
        {"DCS setting reply", "\x1bP1$r0m\x1b\\a", {"K:1E61"}},
        {"APC", "\x1b_Gi=1;OK\x1b\\", {}},
        {"PM", "\x1b^private\x07", {}},
        {"empty string", "\x1b]\x07", {}},
        {"UTF-8 payload", "\x1b]0;caf\xC3\xA9\x07", {}},
        {"control bytes in the payload", "\x1b]0;a\r\nb\t\x19\x07z", {"K:2C7A"}},
        {"keys after a string", "\x1b]0;t\x07\x1b[Aq\x1bx", {"K:4800", "K:1071", "K:2D00/8"}},
        {"two strings", "\x1b]0;a\x07\x1bP0\x1b\\", {}},
        // An Esc that does not begin ST ends the string and starts what follows.
        {"cut short by a key", "\x1b]0;title\x1b[A", {"K:4800"}},
        {"cut short by Alt+X", "\x1b]0;title\x1bx", {"K:2D00/8"}},
        {"cut short by another string",
         "\x1b]0;a\x1b]0;b\x07"
         "c",
         {"K:2E63"}},
        {"Esc Esc: the second one starts afresh", "\x1b]0;t\x1b\x1bx", {"K:2D00/8"}},
        // SOS is not taken as a string: Esc X is Alt+X, with Shift or Caps Lock too.
        {"SOS is Alt+X", "\x1bXab", {"K:2D00/8", "K:1E61", "K:3062"}},
    });
    runTable({{"8-bit payload",
               "\x1b]0;\xE9t\xE9\x07"
               "a",
               {"K:1E61"}}},
             false);
    // When the burst ends (the Esc delay runs out), a lone introducer is the Alt key typed,
    // and an unterminated string is dropped.
    runTable(
        {
            {"Alt+]", "\x1b]", {"K:1B5D/8"}},
            {"Alt+Shift+P", "\x1bP", {"K:1900/8"}},
            {"Alt+_", "\x1b_", {"K:0C5F/8"}},
            {"Alt+^", "\x1b^", {"K:075E/8"}},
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
        EXPECT_TRUE(d.pending());
        EXPECT_EQ(drain(d), Events{});
        d.timeout();
        EXPECT_FALSE(d.pending());
        d.feed("ok");
        EXPECT_EQ(drain(d), (Events{"K:186F", "K:256B"}));
    }
    {
        // A typed Alt+] and the next key in a later burst.
        TKeyDecoder d;
        d.feed("\x1b]");
        d.timeout();
        d.feed("a");
        EXPECT_EQ(drain(d), (Events{"K:1B5D/8", "K:1E61"}));
    }
    {
        TKeyDecoder d;
        d.feed("\x1bP");
        for (std::size_t i = 1; i < TKeyDecoder::kMaxControlString; ++i) {
            d.feed('a');
            ASSERT_LE(d.bufferedBytes(), TKeyDecoder::kMaxSequence);
        }
        EXPECT_TRUE(d.pending());
        d.feed('a');  // the last byte a string may hold
        EXPECT_FALSE(d.pending());
        d.feed("b");
        EXPECT_EQ(drain(d), Events{"K:3062"});
    }
}

TEST(KeyDecoder, OverlongSequenceIsBounded) {
    TKeyDecoder d;
    d.feed("\x1b[");
    for (int i = 0; i < 1000; ++i) {
        d.feed('1');
        ASSERT_LE(d.bufferedBytes(), TKeyDecoder::kMaxSequence);
    }
    EXPECT_TRUE(d.pending());
    d.feed("~b");  // '~' ends the discarded sequence
    EXPECT_EQ(drain(d), Events{"K:3062"});
    EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, TerminalSequencesWinOverBuiltIns) {
    TKeyDecoder d;
    EXPECT_TRUE(
        d.addSequence("\x1b"
                      "A",
                      kbUp));  // VT52 cursor up
    EXPECT_TRUE(d.addSequence("\x1b[2~", kbF5));
    EXPECT_TRUE(d.addSequence("\x1b[2~", kbF6));  // the later one replaces it
    EXPECT_TRUE(d.addSequence("\x1b[[Q", kbF10, kbCtrlShift));
    d.feed(
        "\x1b"
        "A\x1b"
        "a\x1b[2~\x1b[[Q\x1b[3~");
    EXPECT_EQ(drain(d), (Events{"K:4800", "K:1E00/8", "K:4000", "K:4400/4", "K:5300"}));

    const std::string rejected[] = {"",
                                    "x",
                                    "\x1b",
                                    "A\x1b",
                                    "\x1b\x01",
                                    "\x1b[\xC3",
                                    std::string("\x1b[") + std::string(40, '1') + "~"};
    for (const std::string& s : rejected)
        EXPECT_FALSE(d.addSequence(s, kbF1)) << testing::PrintToString(s);
    EXPECT_FALSE(d.addSequence("\x1b[9~", kbNoKey));
}

TEST(KeyDecoder, ResetDropsHalfDecodedInput) {
    TKeyDecoder d;
    d.feed("a\x1b[1;");
    d.reset();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.queued(), 0u);
    d.feed("5D");
    EXPECT_EQ(drain(d), (Events{"K:0635", "K:2044"}));
}

// What a terminal in the keyboard protocol with "disambiguate escape codes" sends: the same PC
// keys as the legacy bytes of those keys.
TEST(KeyDecoder, KeyboardProtocolKeys) {
    runTable({
        {"Esc", "\x1b[27u", {"K:011B"}},
        {"Esc then a letter", "\x1b[27ux", {"K:011B", "K:2D78"}},
        {"Shift+Esc", "\x1b[27;2u", {"K:011B/2"}},
        {"Alt+x", "\x1b[120;3u", {"K:2D00/8"}},
        {"Alt+Shift+x", "\x1b[120;4u", {"K:2D00/A"}},
        {"Alt+v", "\x1b[118;3u", {"K:2F00/8"}},
        {"Alt+1", "\x1b[49;3u", {"K:7800/8"}},
        {"Alt+[", "\x1b[91;3u", {"K:1A5B/8"}},
        {"Alt+period", "\x1b[46;3u", {"K:342E/8"}},
        {"Meta counts as Alt", "\x1b[120;33u", {"K:2D00/8"}},
        {"Ctrl+a", "\x1b[97;5u", {"K:1E01/4"}},
        {"Ctrl+z suspends as 0x1A does", "\x1b[122;5u", {"K:2C1A/4"}},
        {"Ctrl+[ is Esc", "\x1b[91;5u", {"K:011B/4"}},
        {"Ctrl+Alt+a", "\x1b[97;7u", {"K:1E01/C"}},
        {"Ctrl+space is no key, as NUL", "\x1b[32;5u", {}},
        {"Ctrl+1 keeps the digit", "\x1b[49;5u", {"K:0231/4"}},
        {"Shift+a", "\x1b[97;2u", {"K:1E41/2"}},
        {"plain letter", "\x1b[97u", {"K:1E61"}},
        {"Enter with Ctrl", "\x1b[13;5u", {"K:1C0D/4"}},
        {"Alt+Enter", "\x1b[13;3u", {"K:1C0D/8"}},
        {"Tab with Ctrl", "\x1b[9;5u", {"K:0F09/4"}},
        {"Shift+Tab", "\x1b[9;2u", {"K:0F00/2"}},
        {"Alt+Backspace", "\x1b[127;3u", {"K:0E08/8"}},
        {"Ctrl+Backspace", "\x1b[127;5u", {"K:0E08/4"}},
        {"Alt+e acute by code point", "\x1b[233;3u", {"K:0082/8"}},
        {"character without a CP437 form", "\x1b[8364;3u", {"untypable:U+20AC"}},
        {"keypad Enter", "\x1b[57414u", {"K:1C0D"}},
        {"keypad 5", "\x1b[57404u", {"K:0635"}},
        {"keypad plus", "\x1b[57413u", {"K:0D2B"}},
        {"keypad Ctrl+Left", "\x1b[57417;5u", {"K:7300/4"}},
        {"keypad Delete", "\x1b[57426u", {"K:5300"}},
        {"keypad Begin has no code", "\x1b[57427u", {}},
        {"F13 and private-use keys have no code", "\x1b[57376u\x1b[57441;2u", {}},
        {"lock modifiers are ignored", "\x1b[120;195u", {"K:2D00/8"}},
        {"Super and Hyper are swallowed", "\x1b[120;9u\x1b[120;17u", {}},
        {"a release is swallowed", "\x1b[27;1:3u", {}},
        {"press and repeat", "\x1b[27;1:1u\x1b[27;1:2u", {"K:011B", "K:011B"}},
        {"alternate keys are skipped", "\x1b[97:65;3u", {"K:1E00/8"}},
        {"empty alternate", "\x1b[97::97;5u", {"K:1E01/4"}},
        {"text field is skipped", "\x1b[97;3;97u", {"K:1E00/8"}},
        {"empty modifiers", "\x1b[27;u", {"K:011B"}},
        // The legacy forms it keeps for the other keys.
        {"F1 CSI", "\x1b[P", {"K:3B00"}},
        {"F3 as 13~", "\x1b[13~", {"K:3D00"}},
        {"Ctrl+F5", "\x1b[15;5~", {"K:3F00/4"}},
        {"Shift+F1", "\x1b[1;2P", {"K:3B00/2"}},
        {"Ctrl+Left", "\x1b[1;5D", {"K:7300/4"}},
        {"Alt+Delete", "\x1b[3;3~", {"K:5300/8"}},
    });
}

TEST(KeyDecoder, MalformedKeyboardProtocolKeysAreSwallowed) {
    runTable({
        {"no code",
         "\x1b[u"
         "a",
         {"K:1E61"}},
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
    struct R {
        const char* name;
        std::vector<std::string> reads;
        CR answer;
        int style;
        Events events;
    };
    const std::vector<R> cases = {
        {"nothing yet", {"a"}, CR::unknown, 0, {"K:1E61"}},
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
        {"keys around it", {"x\x1bP1$r5 q\x1b\\y"}, CR::reported, 5, {"K:2D78", "K:1579"}},
    };
    for (const R& c : cases) {
        TKeyDecoder d;
        for (const std::string& r : c.reads) d.feed(r);
        EXPECT_EQ(d.cursorStyleReply(), c.answer) << c.name;
        EXPECT_EQ(d.cursorStyle(), c.style) << c.name;
        EXPECT_EQ(drain(d), c.events) << c.name;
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
    const std::vector<R> cases = {
        {"nothing yet", {"a"}, KP::unknown, {"K:1E61"}},
        {"flags then attributes", {"\x1b[?0u\x1b[?62;22c"}, KP::supported, {}},
        {"flags alone", {"\x1b[?1u"}, KP::supported, {}},
        {"attributes alone", {"\x1b[?1;2c"}, KP::unsupported, {}},
        {"attributes first fix the answer", {"\x1b[?62c", "\x1b[?0u"}, KP::unsupported, {}},
        {"split reply", {"\x1b[", "?", "0", "u", "\x1b[?6", "2c"}, KP::supported, {}},
        {"keys around it",
         {"x\x1b[?0u\x1b[27u", "\x1b[?62;c\x1b[1;5D"},
         KP::supported,
         {"K:2D78", "K:011B", "K:7300/4"}},
        {"a malformed reply says nothing", {"\x1b[?0=u\x1b[?6?c"}, KP::unknown, {}},
    };
    for (const R& c : cases) {
        TKeyDecoder d;
        for (const std::string& r : c.reads) d.feed(r);
        EXPECT_EQ(d.keyboardProtocol(), c.answer) << c.name;
        EXPECT_EQ(drain(d), c.events) << c.name;
        EXPECT_FALSE(d.pending()) << c.name;
        d.reset();
        EXPECT_EQ(d.keyboardProtocol(), c.answer) << c.name << ": lost on reset";
    }
}

TEST(KeyDecoder, OnlyALoneEscIsALoneEsc) {
    struct P {
        std::string input;
        bool lone;
    };
    const P cases[] = {
        {"", false},         {"\x1b", true},   {"\x1b[", false},        {"\x1b[27", false},
        {"\x1b[27u", false}, {"\x1b]", false}, {"\x1b]0;t\x1b", false}, {"\x1b\x1b", true}};
    for (const P& c : cases) {
        TKeyDecoder d;
        d.feed(c.input);
        EXPECT_EQ(d.loneEscPending(), c.lone) << testing::PrintToString(c.input);
    }
}
