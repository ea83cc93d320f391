#include <valdemo/framework/desktop.h>

#include <algorithm>

#include <valdemo/framework/window.h>

namespace valdemo {

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {}

TPalette TDeskTop::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::desktop};
    return TPalette{roles, 1};
}

void TDeskTop::draw() {
    TDrawBuffer b;
    b.moveChar(0, pattern, static_cast<uchar>(getColor(1)), size.x);
    writeLine(0, 0, size.x, size.y, b);
    TGroup::draw();
}

void TDeskTop::centreView(TView* p) {
    if ((p->options & ofCenterX) != 0) p->origin.x = std::max((size.x - p->size.x) / 2, 0);
    if ((p->options & ofCenterY) != 0) p->origin.y = std::max((size.y - p->size.y) / 2, 0);
}

void TDeskTop::recentre() {
    for (TView* p : views()) {
        TWindow* w = dynamic_cast<TWindow*>(p);
        if (w != nullptr && w->moved)
            w->keepReachable();
        else
            centreView(p);
        if (w != nullptr) w->keepInSight(w->current);
    }
}

}  // namespace valdemo
