// The bytes of object-stream records, spelled out for tests that compare what a stream wrote or
// hand a reader bytes of their own. Numbers are little-endian; a string is its length byte, then
// its characters; a record is 2 '[' name, its fields, ']':
//
//   record("TStringCollection", word(2) + word(3) + word(5) + str("a") + str("b"))
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <valdemo/objects/types.h>

namespace valdemo {

namespace stream_bytes {

using Bytes = std::vector<uchar>;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes word(ushort v) {
    return {static_cast<uchar>(v & 0xFF), static_cast<uchar>(v >> 8)};
}

inline Bytes lng(std::uint32_t v) {
    return {static_cast<uchar>(v), static_cast<uchar>(v >> 8), static_cast<uchar>(v >> 16),
            static_cast<uchar>(v >> 24)};
}

// A double as the stream holds it: its eight bytes in the machine's order (little-endian here).
inline Bytes dbl(double v) {
    Bytes b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// The length byte is the size cut to 8 bits, as a hand-made record may want it wrong.
inline Bytes str(const std::string& s) {
    return Bytes{static_cast<uchar>(s.size())} + Bytes(s.begin(), s.end());
}

inline Bytes record(const std::string& name, const Bytes& fields) {
    return Bytes{2, '['} + str(name) + fields + Bytes{']'};
}

}  // namespace stream_bytes

}  // namespace valdemo
