/*
 * Translates between code page 437 bytes, Unicode, ASCII look-alikes and alternate character set
 * names, and handles the byte forms of UTF-8. The forward tables are the main source: the reverse
 * table is built from them at compile time, joined by a few look-alikes, and sorted so that
 * unicodeToCp437 can search it. A string conversion simply chains the byte lookup with the UTF-8
 * writer. The tables are constant and the functions keep no state between calls.
 */
#include <valdemo/terminal/cp437.h>

#include <algorithm>
#include <array>
#include <utility>

namespace valdemo {

namespace {

// Byte 0x00 shares the space with 0x20, so a NUL shows as a blank and converting back gives 0x20.
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr char32_t kHouse = 0x2302;  // 7F

constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

// Look-alikes accepted on input in addition to the exact table.
constexpr std::pair<char32_t, uchar> kAliases[] = {
    {0x03B2, 0xE1},  // Greek small beta -> sharp s
    {0x03BC, 0xE6},  // Greek small mu -> micro sign
    {0x2126, 0xEA},  // ohm sign -> capital omega
    {0x2211, 0xE4},  // n-ary summation -> capital sigma
    {0x2208, 0xEE},  // element of -> small epsilon
    {0x03D5, 0xED},  // phi symbol -> small phi
};

// This comes to 31 + 1 + 128 + 6 = 166 entries. A slot left unfilled would stay {0, 0}, sort to
// the front and fail the check on the first code point.
constexpr std::size_t kReverseSize = 32 + 1 + 128 + std::size(kAliases) - 1;  // 0x00 is not listed

// Non-ASCII characters sorted by code point, for a binary search.
constexpr auto kReverse = [] {
    std::array<std::pair<char32_t, uchar>, kReverseSize> table{};
    std::size_t n = 0;
    // Starts at 1 because kLow[0] is the ASCII space, which unicodeToCp437 answers without a
    // search.
    for (int i = 1; i < 32; ++i) table[n++] = {kLow[i], static_cast<uchar>(i)};
    table[n++] = {kHouse, 0x7F};
    for (int i = 0; i < 128; ++i) table[n++] = {kHigh[i], static_cast<uchar>(0x80 + i)};
    for (const auto& alias : kAliases) table[n++] = alias;
    std::sort(table.begin(), table.end());
    return table;
}();

// Equal code points are neighbours after the sort, so comparing each pair finds a duplicate, for
// instance an alias that repeats an entry of kHigh. With duplicates the search result would depend
// on the byte order.
constexpr bool reverseIsStrictlySorted() {
    for (std::size_t i = 1; i < kReverse.size(); ++i)
        if (!(kReverse[i - 1].first < kReverse[i].first)) return false;
    return kReverse.front().first > 0x7E;
}
static_assert(reverseIsStrictlySorted(), "every code point appears once and none is ASCII");

// ASCII look-alikes for 0x00-0x1F, 0x7F and 0x80-0xFF.
constexpr char kAsciiLow[33] = " @@*****#o#mfdd*><|!PS_|^v><L-^v";
// Sixteen characters to a row, so byte 0x9C reads index 28, the 'L' for the pound sign. Inserting
// or dropping a character shifts all those after it.
constexpr char kAsciiHigh[129] =
    "CueaaaaceeeiiiAA"   // 80-8F
    "EaAooouuyOUcLYPf"   // 90-9F
    "aiounNao?--%%!<>"   // A0-AF
    ":::|++++++|+++++"   // B0-BF
    "++++-++++++++-++"   // C0-CF
    "+++++++++++#####"   // D0-DF
    "aBGpSsutFOOd8fen"   // E0-EF
    "=+><||/~o..vn2# ";  // F0-FF
static_assert(sizeof(kAsciiLow) == 33 && sizeof(kAsciiHigh) == 129);

// Alternate character set names for the CP437 bytes that have one.
struct AcsEntry {
    uchar ch;
    const char* names;
};
constexpr AcsEntry kAcs[] = {
    {0x04, "`"},                                            // diamond
    {0x10, "+"},  {0x11, ","},  {0x18, "-"},  {0x19, "."},  // triangles and arrows
    {0x1A, "+"},  {0x1B, ","},  {0x1E, "-"},  {0x1F, "."},  //
    {0x9C, "}"},                                            // pound sign
    {0xB0, "ah"}, {0xB1, "ah"}, {0xB2, "ah"},               // shades
    {0xB3, "x"},  {0xB4, "u"},  {0xB5, "u"},  {0xB6, "u"},  {0xB7, "k"},  {0xB8, "k"},
    {0xB9, "Gu"}, {0xBA, "Yx"}, {0xBB, "Bk"}, {0xBC, "Aj"}, {0xBD, "j"},  {0xBE, "j"},
    {0xBF, "k"},  {0xC0, "m"},  {0xC1, "v"},  {0xC2, "w"},  {0xC3, "t"},  {0xC4, "q"},
    {0xC5, "n"},  {0xC6, "t"},  {0xC7, "t"},  {0xC8, "Dm"}, {0xC9, "Cl"}, {0xCA, "Hv"},
    {0xCB, "Iw"}, {0xCC, "Ft"}, {0xCD, "Rq"}, {0xCE, "En"}, {0xCF, "v"},  {0xD0, "v"},
    {0xD1, "w"},  {0xD2, "w"},  {0xD3, "m"},  {0xD4, "m"},  {0xD5, "l"},  {0xD6, "l"},
    {0xD7, "n"},  {0xD8, "n"},  {0xD9, "j"},  {0xDA, "l"},  {0xDB, "0"},  // full block
    {0xE3, "{"},                                                          // pi
    {0xF1, "g"},  {0xF2, "z"},  {0xF3, "y"},  {0xF8, "f"},  // plus-minus, >=, <=, degree
    {0xF9, "~"},  {0xFA, "~"},  {0xFE, "0"},                // bullets, small square
};

}  // namespace

// Searches the table from the front and returns a string literal the caller must not free. A byte
// without an entry gives an empty string, not null.
const char* cp437ToAcs(uchar ch) {
    for (const AcsEntry& e : kAcs)
        if (e.ch == ch) return e.names;
    return "";
}

char32_t cp437ToUnicode(uchar ch) {
    if (ch < 0x20) return kLow[ch];
    if (ch < 0x7F) return ch;
    if (ch == 0x7F) return kHouse;
    // For example 0xB3 reads kHigh[0x33], which is U+2502, the vertical line.
    return kHigh[ch - 0x80];
}

// Returns the byte, or -1 when the code page has no match. Aliases make this lossy: U+03B2 gives
// 0xE1, which cp437ToUnicode turns into U+00DF.
int unicodeToCp437(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
    // The lowest code point in kReverse is 0xA0, so control codes, DEL and the C1 range end here.
    if (ch < 0xA0) return -1;
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), ch,
                               [](const auto& entry, char32_t key) { return entry.first < key; });
    // lower_bound stops at the first entry not below ch, which may be a different character, so
    // equality has to be tested as well.
    if (it == kReverse.end() || it->first != ch) return -1;
    return it->second;
}

char cp437ToAscii(uchar ch) {
    if (ch < 0x20) return kAsciiLow[ch];
    if (ch < 0x7F) return static_cast<char>(ch);
    if (ch == 0x7F) return '^';
    return kAsciiHigh[ch - 0x80];
}

// Gives the number of continuation bytes, the payload bits of the lead, and the limits for the
// first continuation byte. The decoder widens those limits to 0x80-0xBF after that byte. Bytes
// that cannot lead a multi-byte character leave the result as constructed.
Utf8Lead utf8Lead(uchar b) {
    Utf8Lead lead;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        lead.need = 1;
        lead.value = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        lead.need = 2;
        lead.value = b & 0x0F;
        // A smaller second byte would encode a value below 0x800, which belongs in two bytes.
        if (b == 0xE0) lead.lower = 0xA0;
        // From 0xA0 on, the second byte would lead into the surrogates U+D800 to U+DFFF.
        if (b == 0xED) lead.upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        lead.need = 3;
        lead.value = b & 0x07;
        // Below 0x90 the value would be under 0x10000 and fit in three bytes.
        if (b == 0xF0) lead.lower = 0x90;
        // 0xF4 0x90 would already be 0x110000, past the last code point.
        if (b == 0xF4) lead.upper = 0x8F;
    }
    return lead;
}

void appendUtf8(std::string& out, char32_t ch) {
    // Surrogates and values past U+10FFFF have no valid UTF-8 form; the replacement character
    // keeps the output well formed.
    if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) ch = 0xFFFD;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        // U+2502 takes this branch and becomes 0xE2 0x94 0x82.
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string cp437ToUtf8(std::string_view cp437) {
    std::string out;
    // One byte per character is exact for ASCII only; other characters need two or three, and the
    // string grows as required.
    out.reserve(cp437.size());
    for (char c : cp437) appendUtf8(out, cp437ToUnicode(static_cast<uchar>(c)));
    return out;
}

}  // namespace valdemo
