#include <algorithm>

#include <valdemo/framework/menu.h>
#include "framework/box_glyphs.h"

namespace valdemo {

namespace {

constexpr uchar kSubMenuMark = 0x10;  // right-pointing triangle
constexpr uchar kMoreAbove = 0x1E;    // up-pointing triangle
constexpr uchar kMoreBelow = 0x1F;    // down-pointing triangle

}  // namespace

TRect TMenuBox::boundsFor(TPoint where, const TRect& limits, const TMenu* aMenu) {
    int w = 0;
    int h = 2;
    for (TMenuItem* p : menuItems(aMenu)) {
        ++h;
        if (p->name == nullptr) continue;
        int l = cstrlen(p->name);
        if (p->keyText != nullptr)
            l += cstrlen(p->keyText) + 2;
        else if (p->subMenu != nullptr)
            l += 2;
        w = std::max(w, l);
    }
    w += 4;
    if (h > minRows) h = std::max(std::min(h, limits.b.y - where.y), minRows);
    int x = where.x;
    if (x + w > limits.b.x) x = std::max(limits.b.x - w, limits.a.x);
    return TRect(x, where.y, x + w, where.y + h);
}

TMenuBox::TMenuBox(TPoint where, const TRect& limits, TMenu* aMenu)
    : TMenuView(boundsFor(where, limits, aMenu), aMenu) {
    state |= sfShadow;
    select(nextItem(nullptr, false));
}

TMenuBox::~TMenuBox() {
    menu = nullptr;
}  // the menu belongs to the bar entry

void TMenuBox::select(TMenuItem* p) {
    current = p;
    const std::vector<TMenuItem*> v = menuItems(menu);
    const int n = static_cast<int>(v.size());
    const int rows = std::max(itemRows(), 1);
    const auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) {
        const int i = static_cast<int>(it - v.begin());
        if (i < first_) first_ = i;
        if (i >= first_ + rows) first_ = i - rows + 1;
    }
    first_ = std::clamp(first_, 0, std::max(n - rows, 0));
}

TMenuItem* TMenuBox::nextItem(TMenuItem* from, bool backwards) const {
    const std::vector<TMenuItem*> v = menuItems(menu);
    const int n = static_cast<int>(v.size());
    if (n == 0) return nullptr;
    int i = -1;
    for (int k = 0; k < n; ++k)
        if (v[static_cast<std::size_t>(k)] == from) i = k;
    if (i < 0) i = backwards ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        const int j = ((i + (backwards ? -k : k)) % n + n) % n;
        if (v[static_cast<std::size_t>(j)]->choosable()) return v[static_cast<std::size_t>(j)];
    }
    return from;
}

TMenuItem* TMenuBox::pageItem(TMenuItem* from, bool backwards) const {
    const std::vector<TMenuItem*> v = menuItems(menu);
    const int n = static_cast<int>(v.size());
    const auto it = std::find(v.begin(), v.end(), from);
    if (it == v.end()) return nextItem(nullptr, backwards);
    const int i = static_cast<int>(it - v.begin());
    const int step = backwards ? -1 : 1;
    // From a page away back towards `from`, the first item that can be chosen.
    for (int j = std::clamp(i + step * std::max(itemRows(), 1), 0, n - 1); j != i; j -= step)
        if (v[static_cast<std::size_t>(j)]->choosable()) return v[static_cast<std::size_t>(j)];
    return from;
}

TMenuItem* TMenuBox::itemBeyond(bool above) const {
    const std::vector<TMenuItem*> v = menuItems(menu);
    const int n = static_cast<int>(v.size());
    if (above) {
        for (int j = std::min(first_, n) - 1; j >= 0; --j)
            if (v[static_cast<std::size_t>(j)]->choosable()) return v[static_cast<std::size_t>(j)];
    } else {
        for (int j = first_ + itemRows(); j < n; ++j)
            if (v[static_cast<std::size_t>(j)]->choosable()) return v[static_cast<std::size_t>(j)];
    }
    return nullptr;
}

TMenuItem* TMenuBox::itemAtRow(int y) const {
    const std::vector<TMenuItem*> v = menuItems(menu);
    const int i = first_ + y - 1;
    if (y < 1 || y > itemRows() || i >= static_cast<int>(v.size())) return nullptr;
    TMenuItem* p = v[static_cast<std::size_t>(i)];
    return p->isSeparator() ? nullptr : p;
}

int TMenuBox::rowOf(const TMenuItem* item) const {
    const std::vector<TMenuItem*> v = menuItems(menu);
    const auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return -1;
    const int y = static_cast<int>(it - v.begin()) - first_ + 1;
    return y >= 1 && y <= itemRows() ? y : -1;
}

void TMenuBox::draw() {
    const ushort normal = getColor(0x0301);
    const ushort selected = getColor(0x0402);
    const ushort disabled = getColor(0x0505);
    const uchar frame = static_cast<uchar>(getColor(6));
    const int w = std::min(size.x, TDrawBuffer::maxWidth);
    if (w <= 0 || size.y <= 0) return;
    const std::vector<TMenuItem*> v = menuItems(menu);
    const int n = static_cast<int>(v.size());
    const int rows = itemRows();

    // A frame line; `more` marks items beyond it, at the column where the key texts end.
    auto line = [&](int y, TBoxPart left, TBoxPart right, bool more, uchar mark) {
        TDrawBuffer b;
        b.moveChar(0, kSingleBox[boxHorizontal], frame, w);
        b.putChar(0, kSingleBox[left]);
        b.putChar(w - 1, kSingleBox[right]);
        if (more && w >= 3) b.putChar(w - 3, mark);
        writeBuf(0, y, w, 1, b);
    };
    line(0, boxTopLeft, boxTopRight, first_ > 0, kMoreAbove);
    for (int y = 1; y <= rows; ++y) {
        const int i = first_ + y - 1;
        if (i >= n) break;
        const TMenuItem* p = v[static_cast<std::size_t>(i)];
        if (p->isSeparator()) {
            line(y, boxTeeLeft, boxTeeRight, false, 0);
            continue;
        }
        const ushort c = p == current ? selected : (p->disabled ? disabled : normal);
        TDrawBuffer b;
        b.moveChar(0, ' ', static_cast<uchar>(c & 0xFF), w);
        b.moveChar(0, kSingleBox[boxVertical], frame, 1);
        b.moveChar(w - 1, kSingleBox[boxVertical], frame, 1);
        b.moveCStr(2, p->name, c, w - 4);
        if (p->keyText != nullptr) {
            const int kl = cstrlen(p->keyText);
            b.moveCStr(w - 2 - kl, p->keyText, static_cast<ushort>((c & 0xFF) | (c & 0xFF) << 8),
                       kl);
        } else if (p->subMenu != nullptr) {
            b.moveChar(w - 3, kSubMenuMark, static_cast<uchar>(c & 0xFF), 1);
        }
        writeBuf(0, y, w, 1, b);
    }
    if (size.y > 1) line(size.y - 1, boxBottomLeft, boxBottomRight, first_ + rows < n, kMoreBelow);
}

}  // namespace valdemo
