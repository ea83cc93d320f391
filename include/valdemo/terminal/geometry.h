// Points and rectangles in screen cells. A TRect's b corner is exclusive.
#pragma once

#include <valdemo/export.h>

#include <algorithm>

namespace valdemo {

// Integer cell arithmetic for positions and half-open areas, usable in constant expressions. The
// compound operations change the object itself and return it, so calls chain, while binary + and -
// work on a copy. Corners are never reordered, so a rectangle can end up crossed; isEmpty detects
// that.
class VALDEMO_API TPoint {
  public:
    int x = 0;
    int y = 0;

    constexpr TPoint() = default;
    constexpr TPoint(int ax, int ay) : x(ax), y(ay) {}

    constexpr TPoint& operator+=(const TPoint& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr TPoint& operator-=(const TPoint& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    friend constexpr TPoint operator+(TPoint l, const TPoint& r) { return l += r; }
    friend constexpr TPoint operator-(TPoint l, const TPoint& r) { return l -= r; }
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

class VALDEMO_API TRect {
  public:
    TPoint a;
    TPoint b;

    constexpr TRect() = default;
    constexpr TRect(int ax, int ay, int bx, int by) : a(ax, ay), b(bx, by) {}
    constexpr TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    constexpr TRect& move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Both sides move, so the width changes by 2 * dx: (2,2)-(8,6) grown by (-1,-1) is
    // (3,3)-(7,5).
    constexpr TRect& grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Disjoint rectangles leave crossed corners: x ranges 0-2 and 5-8 give a.x 5, b.x 2, width -3.
    constexpr TRect& intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        return *this;
    }
    // Empty operands still count: a default rectangle stretches the result to the origin.
    constexpr TRect& Union(const TRect& r) {
        a.x = std::min(a.x, r.a.x);
        a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x);
        b.y = std::max(b.y, r.b.y);
        return *this;
    }
    constexpr bool contains(const TPoint& p) const {
        return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y;
    }
    // When this holds, contains is false for every point.
    constexpr bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    constexpr int width() const { return b.x - a.x; }
    constexpr int height() const { return b.y - a.y; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace valdemo
