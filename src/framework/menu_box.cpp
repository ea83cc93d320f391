#include <algorithm>

#include <valdemo/framework/menu.h>
#include "framework/box_glyphs.h"

namespace valdemo {

namespace {

constexpr uchar kSubMenuMark = 0x10;  // right-pointing triangle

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
    int x = where.x;
    if (x + w > limits.b.x) x = std::max(limits.b.x - w, limits.a.x);
    return TRect(x, where.y, x + w, where.y + h);
}

TMenuBox::TMenuBox(TPoint where, const TRect& limits, TMenu* aMenu)
    : TMenuView(boundsFor(where, limits, aMenu), aMenu) {
    state |= sfShadow;
    current = nextItem(nullptr, false);
}

TMenuBox::~TMenuBox() {
    menu = nullptr;
}  // the menu belongs to the bar entry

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

TMenuItem* TMenuBox::itemAtRow(int y) const {
    const std::vector<TMenuItem*> v = menuItems(menu);
    if (y < 1 || y > static_cast<int>(v.size())) return nullptr;
    TMenuItem* p = v[static_cast<std::size_t>(y - 1)];
    return p->isSeparator() ? nullptr : p;
}

int TMenuBox::rowOf(const TMenuItem* item) const {
    const std::vector<TMenuItem*> v = menuItems(menu);
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == item) return static_cast<int>(i) + 1;
    return -1;
}

void TMenuBox::draw() {
    const ushort normal = getColor(0x0301);
    const ushort selected = getColor(0x0402);
    const ushort disabled = getColor(0x0505);
    const uchar frame = static_cast<uchar>(getColor(6));
    const int w = std::min(size.x, TDrawBuffer::maxWidth);
    if (w <= 0 || size.y <= 0) return;

    auto line = [&](int y, TBoxPart left, TBoxPart right) {
        TDrawBuffer b;
        b.moveChar(0, kSingleBox[boxHorizontal], frame, w);
        b.putChar(0, kSingleBox[left]);
        b.putChar(w - 1, kSingleBox[right]);
        writeBuf(0, y, w, 1, b);
    };
    line(0, boxTopLeft, boxTopRight);
    int y = 1;
    for (TMenuItem* p : menuItems(menu)) {
        if (y >= size.y - 1) break;
        if (p->isSeparator()) {
            line(y, boxTeeLeft, boxTeeRight);
        } else {
            const ushort c = p == current ? selected : (p->disabled ? disabled : normal);
            TDrawBuffer b;
            b.moveChar(0, ' ', static_cast<uchar>(c & 0xFF), w);
            b.moveChar(0, kSingleBox[boxVertical], frame, 1);
            b.moveChar(w - 1, kSingleBox[boxVertical], frame, 1);
            b.moveCStr(2, p->name, c, w - 4);
            if (p->keyText != nullptr) {
                const int kl = cstrlen(p->keyText);
                b.moveCStr(w - 2 - kl, p->keyText,
                           static_cast<ushort>((c & 0xFF) | (c & 0xFF) << 8), kl);
            } else if (p->subMenu != nullptr) {
                b.moveChar(w - 3, kSubMenuMark, static_cast<uchar>(c & 0xFF), 1);
            }
            writeBuf(0, y, w, 1, b);
        }
        ++y;
    }
    line(size.y - 1, boxBottomLeft, boxBottomRight);
}

}  // namespace valdemo
