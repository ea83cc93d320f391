#include "validation/picture_index.h"

#include <cstring>

using namespace picture_notation;

// A stack of the open brackets checks their order; it cannot overflow, since the picture has at
// most 255 characters.
int pictureSyntax(const char* picture) {
    if (picture == nullptr) return 0;
    // Looking one character past the limit is enough to tell 255 from too long without scanning
    // further.
    const int n = static_cast<int>(strnlen(picture, kMaxPictureLength + 1));
    if (n == 0 || n > kMaxPictureLength || picture[n - 1] == ';') return 0;
    char open[kMaxPictureLength];
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        const char c = picture[i];
        switch (c) {
            case ';':
                ++i;  // the escaped character is never the terminator: the last is not ';'
                break;
            case '[':
            case '{':
                open[depth++] = c;
                break;
            case ']':
            case '}':
                // In "[{]}" the "]" meets "{" on top of the stack, so the picture is refused
                // although its counts balance.
                if (depth == 0 || open[depth - 1] != (c == ']' ? '[' : '{')) return 0;
                --depth;
                break;
            case '*': {
                // Only j moves ahead; i stays on the "*", so a bracket that opens the term is
                // still pushed by the main loop.
                int j = i + 1;
                while (j < n && isDigit(picture[j])) ++j;
                if (j == n) return 0;
                const char t = picture[j];
                if (t == ',' || t == ']' || t == '}' || t == '*') return 0;
                break;
            }
            default:
                break;
        }
    }
    return depth == 0 ? n : 0;
}

int PictureIndex::checkAndBuild(const char* picture) {
    length_ = 0;
    const int n = pictureSyntax(picture);
    if (n > 0) build(picture, n);
    return n;
}

// Partners and separators in one walk: term starts wait on a stack for the next "," or closing
// bracket of their level; base[d] is where level d's entries begin.
void PictureIndex::build(const char* picture, int n) {
    short open[kMaxPictureLength];
    short pending[kMaxPictureLength];
    int base[kMaxPictureLength + 1];
    int top = 0;
    int depth = 0;
    base[0] = 0;
    auto resolve = [&](int at) {
        while (top > base[depth]) sepAfter_[pending[--top]] = static_cast<short>(at);
    };
    for (int i = 0; i < n; ++i) {
        switch (picture[i]) {
            case ';':
                pending[top++] = static_cast<short>(i);
                ++i;
                break;
            case '[':
            case '{':
                pending[top++] = static_cast<short>(i);
                open[depth++] = static_cast<short>(i);
                base[depth] = top;
                break;
            case ']':
            case '}':
                resolve(i);
                close_[open[--depth]] = static_cast<short>(i);
                break;
            case ',':
                resolve(i);
                pending[top++] = static_cast<short>(i);
                break;
            default:
                pending[top++] = static_cast<short>(i);
                break;
        }
    }
    resolve(n);
    std::memcpy(picture_, picture, static_cast<std::size_t>(n));
    picture_[n] = '\0';
    findSets(n);
    length_ = static_cast<short>(n);
}

// The outermost sets get a table while tables are left.
void PictureIndex::findSets(int n) {
    std::memset(setOf_, 0, sizeof setOf_);
    int tables = 0;
    for (int i = 0; i < n && tables < kMaxSets; ++i) {
        const char c = picture_[i];
        if (c == ';') {
            ++i;
        } else if ((c == '{' || c == '[') && measureSet(i, 0, &missSteps_[tables])) {
            for (int b = 0; b < 256; ++b) {
                const int item = firstItem(i, static_cast<char>(b));
                setTable_[tables][b] = static_cast<unsigned char>(item < 0 ? kNoItem : item);
            }
            setOf_[i] = static_cast<unsigned char>(++tables);
            i = close_[i];
        }
    }
}

// Whether the group opening at open is a set. Records for each of its items the steps from the
// group's first alternative up to and including that item's match (base: steps before the
// group), and in *miss the steps of a character that no alternative takes.
bool PictureIndex::measureSet(int open, int base, unsigned short* miss) {
    const int e = close_[open];
    int a = open + 1;
    int spent = 0;
    if (a >= e) return false;
    for (;;) {
        const char p = picture_[a];
        const int sep = sepAfter_[a] < e ? sepAfter_[a] : e;
        if (p == ',' || p == '*' || p == '[') return false;
        // One term up to the separator: a character, an escape pair or a whole "{" group.
        const int end = p == '{' ? close_[a] + 1 : (p == ';' ? a + 2 : a + 1);
        if (end != sep) return false;
        if (p == '{') {
            unsigned short inner = 0;
            if (!measureSet(a, base + spent + 1, &inner)) return false;
            spent += 1 + inner;
        } else {
            stepsAt_[a] = static_cast<unsigned short>(base + spent + 1);
            spent += 1;
        }
        const int next = sep < e && picture_[sep] == ',' ? sep + 1 : sep;  // as nextAlternative
        if (next >= e) break;
        a = next;
    }
    *miss = static_cast<unsigned short>(spent);
    return true;
}

// The item of the set opening at open that takes c, or -1.
int PictureIndex::firstItem(int open, char c) const {
    const int e = close_[open];
    int a = open + 1;
    for (;;) {
        const char p = picture_[a];
        if (p == '{') {
            const int item = firstItem(a, c);
            if (item >= 0) return item;
        } else {
            char out = 0;
            const bool escaped = p == ';';
            if (matchChar(escaped ? picture_[a + 1] : p, escaped, c, out)) return a;
        }
        const int sep = sepAfter_[a] < e ? sepAfter_[a] : e;
        const int next = sep < e && picture_[sep] == ',' ? sep + 1 : sep;
        if (next >= e) return -1;
        a = next;
    }
}
