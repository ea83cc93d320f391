#include <valdemo/framework/drawbuf.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace valdemo {

namespace {

constexpr TScreenCell kBlankRow[TDrawBuffer::maxWidth] = {};

}  // namespace

TDrawBuffer::TDrawBuffer() {
    std::memcpy(cells_, kBlankRow, sizeof cells_);
}

void TDrawBuffer::moveChar(int indent, uchar c, uchar attr, int count) {
    const int from = std::max(indent, 0);
    const int to = std::min(indent + count, maxWidth);
    for (int i = from; i < to; ++i) {
        if (c != 0) cells_[i].ch = c;
        if (attr != 0) cells_[i].attr = attr;
    }
}

int TDrawBuffer::moveStr(int indent, const char* str, uchar attr, int maxCount) {
    if (str == nullptr) return 0;
    int n = 0;
    for (; str[n] != '\0' && n < maxCount; ++n) {
        const int i = indent + n;
        if (i >= maxWidth) break;
        if (i < 0) continue;
        cells_[i].ch = static_cast<uchar>(str[n]);
        if (attr != 0) cells_[i].attr = attr;
    }
    return n;
}

int TDrawBuffer::moveCStr(int indent, const char* str, ushort attrs, int maxCount) {
    if (str == nullptr) return 0;
    bool hot = false;
    int n = 0;
    for (const char* p = str; *p != '\0' && n < maxCount; ++p) {
        if (*p == '~') {
            hot = !hot;
            continue;
        }
        const int i = indent + n++;
        if (i >= maxWidth) break;
        if (i < 0) continue;
        cells_[i].ch = static_cast<uchar>(*p);
        const uchar a = static_cast<uchar>(hot ? attrs >> 8 : attrs & 0xFF);
        if (a != 0) cells_[i].attr = a;
    }
    return n;
}

void TDrawBuffer::moveBuf(int indent, const TScreenCell* src, int count) {
    if (src == nullptr) return;
    for (int k = 0; k < count; ++k) {
        const int i = indent + k;
        if (i >= maxWidth) break;
        if (i >= 0) cells_[i] = src[k];
    }
}

void TDrawBuffer::putAttribute(int indent, uchar attr) {
    if (indent >= 0 && indent < maxWidth) cells_[indent].attr = attr;
}

void TDrawBuffer::putChar(int indent, uchar c) {
    if (indent >= 0 && indent < maxWidth) cells_[indent].ch = c;
}

int cstrlen(const char* s) {
    if (s == nullptr) return 0;
    int n = 0;
    for (; *s != '\0'; ++s)
        if (*s != '~') ++n;
    return n;
}

char hotKey(const char* s) {
    if (s == nullptr) return 0;
    for (const char* p = s; *p != '\0'; ++p)
        if (*p == '~' && p[1] != '\0' && p[1] != '~')
            return static_cast<char>(std::toupper(static_cast<uchar>(p[1])));
    return 0;
}

}  // namespace valdemo
