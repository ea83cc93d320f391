// The worst-case picture families of the benchmarks: long pictures built to make the matcher
// work hard, each with the inputs that do. Shared by picture_bench (the match) and hint_bench
// (what a line takes next).
#pragma once

#include <string>
#include <vector>

namespace valdemo::bench {

// One benchmark case: a fixed picture paired with the function that builds its input at whatever
// length the caller asks for, so the length can vary while the picture stays the same.
struct Family {
    const char* name;
    std::string picture;
    std::string (*input)(int length);
    const char* what;
};

// Appends whole units until the length is reached, then cuts the surplus: "00000000y" at 12 gives
// "00000000y000". The unit must not be empty, or the loop never ends, and length must not be
// negative.
inline std::string repeatTo(const std::string& unit, int length) {
    std::string s;
    while (static_cast<int>(s.size()) < length) s += unit;
    s.resize(static_cast<std::size_t>(length));
    return s;
}

inline std::string digits(int n) {
    return repeatTo("0123456789", n);
}
// The b takes the last of the n places, so n must be at least 1. It ends the digits without being
// the a that "*#a" needs.
inline std::string digitsThenB(int n) {
    return digits(n - 1) + "b";
}
inline std::string digitsThenC(int n) {
    return digits(n - 1) + "c";
}
inline std::string digitsThenD(int n) {
    return digits(n - 1) + "d";
}
inline std::string zipBlocks(int n) {
    return repeatTo("00000000y", n);
}

inline std::string repeatStr(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// Only the last character tells the alternatives apart: joined(25, 'a') runs from "########a" to
// "########y", hence the y in zipBlocks.
inline std::string joined(int count, char first) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        out += "########";
        out += static_cast<char>(first + i);
    }
    return out;
}

inline const std::vector<Family>& families() {
    // Built once, on the first call. The repeat counts bring each picture to between 252 and 255
    // characters.
    static const std::vector<Family> kFamilies = {
        {"deep", "*{" + repeatStr("x,{", 62) + "#" + repeatStr("}", 62) + "}", digits,
         "a group nested 63 deep, each level an alternative that fails first; digits"},
        {"wide", "*{" + joined(25, 'a') + "}", zipBlocks,
         "25 alternatives sharing an 8-digit prefix, the last one matching; blocks 00000000y"},
        {"counted", "*{*4{*4{" + repeatStr("z,", 121) + "#}}}", digits,
         "counted repetitions of 122 alternatives, the last one matching; digits"},
        {"rescan", "*{" + repeatStr("z,", 123) + "*#a,@}", digitsThenB,
         "each pass rescans the digits to the end, then takes one; digits then b"},
        {"rescan2", "*{" + repeatStr("z,", 60) + "*{" + repeatStr("z,", 59) + "*#a,#}b,@}",
         digitsThenC, "the rescanning pass nested in another one; digits then c"},
        {"scan", "*{*{*{[x" + repeatStr("y", 236) + "]#}b,#}c,@}", digitsThenD,
         "three nested repetitions, each innermost pass entering a 239-character optional group "
         "that fails at once; digits then d"},
    };
    return kFamilies;
}

}  // namespace valdemo::bench
