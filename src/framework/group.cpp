#include <valdemo/framework/group.h>

#include <algorithm>

#include <valdemo/framework/palette.h>

namespace valdemo {

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable;
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    while (!subviews.empty()) {
        TView* p = subviews.back();
        remove(p);
        TObject::destroy(p);
    }
}

void TGroup::shutDown() {
    while (!subviews.empty()) {
        TView* p = subviews.back();
        remove(p);
        TObject::destroy(p);
    }
    current = nullptr;
    TView::shutDown();
}

void TGroup::insert(TView* p) {
    if (p == nullptr || p == this) return;
    if (p->owner != nullptr) p->owner->remove(p);
    centreView(p);
    subviews.push_back(p);
    p->owner = this;
    if ((p->options & ofSelectable) != 0 && (p->state & sfVisible) != 0 &&
        (p->state & sfDisabled) == 0)
        setCurrent(p, normalSelect);
}

void TGroup::centreView(TView* p) {
    if ((p->options & ofCenterX) != 0) p->origin.x = (size.x - p->size.x) / 2;
    if ((p->options & ofCenterY) != 0) p->origin.y = (size.y - p->size.y) / 2;
}

void TGroup::remove(TView* p) {
    auto it = std::find(subviews.begin(), subviews.end(), p);
    if (it == subviews.end()) return;
    if (current == p) setCurrent(nullptr, normalSelect);
    subviews.erase(std::find(subviews.begin(), subviews.end(), p));
    p->owner = nullptr;
}

void TGroup::removeAll() {
    setCurrent(nullptr, normalSelect);
    for (TView* p : subviews) p->owner = nullptr;
    subviews.clear();
}

int TGroup::indexOf(const TView* p) const {
    for (std::size_t i = 0; i < subviews.size(); ++i)
        if (subviews[i] == p) return static_cast<int>(i);
    return -1;
}

TView* TGroup::at(int index) const {
    return (index >= 0 && index < count()) ? subviews[static_cast<std::size_t>(index)] : nullptr;
}

TView* TGroup::findNext(Boolean backwards) const {
    const int n = count();
    if (n == 0) return nullptr;
    int start = current != nullptr ? indexOf(current) : (backwards ? 0 : n - 1);
    if (start < 0) start = backwards ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        const int i = ((start + (backwards ? -k : k)) % n + n) % n;
        TView* p = subviews[static_cast<std::size_t>(i)];
        if (p != current && (p->state & (sfVisible | sfDisabled)) == sfVisible &&
            (p->options & ofSelectable) != 0)
            return p;
    }
    return nullptr;
}

Boolean TGroup::focusNext(Boolean backwards) {
    TView* p = findNext(backwards);
    return p != nullptr ? p->focus() : True;
}

void TGroup::selectNext(Boolean backwards) {
    TView* p = findNext(backwards);
    if (p != nullptr) p->select();
}

void TGroup::setCurrent(TView* p, selectMode mode) {
    if (current == p) return;
    TView* old = current;
    if (old != nullptr && (state & sfFocused) != 0) old->setState(sfFocused, False);
    if (mode != enterSelect && old != nullptr) old->setState(sfSelected, False);
    current = p;
    if (mode != leaveSelect && p != nullptr) p->setState(sfSelected, True);
    if (p != nullptr && (state & sfFocused) != 0) p->setState(sfFocused, True);
}

void TGroup::draw() {
    // Subviews are drawn in insertion order: the later ones lie on top. Drawing changes no
    // subview list, so none is copied; the index is bounded on every step all the same.
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        TView* p = subviews[i];
        if ((p->state & sfVisible) != 0) drawSubView(p);
    }
}

void TGroup::drawSubView(TView* p) {
    const TDrawContext* const own = drawContext();
    if (own == nullptr) return;
    const TDrawContext& ctx = *own;
    const TPoint g = p->makeGlobal(TPoint(0, 0));
    const TRect area(g, g + p->size);
    TDrawContext sub = ctx;
    sub.clip = area;
    sub.clip.intersect(ctx.clip);
    if (!sub.clip.isEmpty()) p->drawIn(sub);
    if ((p->state & sfShadow) == 0 || ctx.cells == nullptr) return;
    // The shadow: two columns to the right and one row below, offset by (2, 1), dimmed.
    TRect shadow(area.a.x + 2, area.a.y + 1, area.b.x + 2, area.b.y + 1);
    shadow.intersect(ctx.clip);
    shadow.intersect(TRect(0, 0, ctx.size.x, ctx.size.y));
    const uchar attr = colorOf(ColorRole::shadow, ColorScheme::normal, ctx.mode);
    for (int y = shadow.a.y; y < shadow.b.y; ++y) {
        // Beside the view only the columns right of it; below it the whole width.
        const int from = y < area.b.y ? std::max(shadow.a.x, area.b.x) : shadow.a.x;
        TScreenCell* row = ctx.cells + y * ctx.size.x;
        for (int x = from; x < shadow.b.x; ++x) row[x].attr = attr;
    }
}

void TGroup::doHandleEvent(TView* p, TEvent& event) {
    if (p == nullptr || event.what == evNothing) return;
    if ((p->state & sfDisabled) != 0 && (event.what & (positionalEvents | focusedEvents)) != 0)
        return;
    switch (phase) {
        case phPreProcess:
            if ((p->options & ofPreProcess) == 0) return;
            break;
        case phPostProcess:
            if ((p->options & ofPostProcess) == 0) return;
            break;
        default:
            break;
    }
    if ((event.what & p->eventMask) != 0) p->handleEvent(event);
}

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evNothing) return;
    // Handlers may insert or remove views: walk a copy and skip views that have gone.
    const std::vector<TView*> views = subviews;
    auto each = [&](phaseType ph) {
        phase = ph;
        for (TView* p : views) {
            if (event.what == evNothing) break;
            if (indexOf(p) >= 0) doHandleEvent(p, event);
        }
    };
    if ((event.what & focusedEvents) != 0) {
        each(phPreProcess);
        phase = phFocused;
        if (current != nullptr && indexOf(current) >= 0) doHandleEvent(current, event);
        each(phPostProcess);
    } else if ((event.what & positionalEvents) != 0) {
        phase = phFocused;
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            if ((*it)->containsMouse(event) && indexOf(*it) >= 0) {
                doHandleEvent(*it, event);
                break;
            }
        }
    } else {
        each(phFocused);
    }
    phase = phFocused;
}

void TGroup::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    if ((aState & (sfActive | sfDragging)) != 0) {
        const std::vector<TView*> views = subviews;
        for (TView* p : views) p->setState(aState & (sfActive | sfDragging), enable);
    }
    if ((aState & sfFocused) != 0 && current != nullptr) current->setState(sfFocused, enable);
}

void TGroup::endModal(ushort command) {
    if ((state & sfModal) != 0)
        endState = command;
    else
        TView::endModal(command);
}

ushort TGroup::execute() {
    for (;;) {
        endState = 0;
        do {
            TEvent event;
            getEvent(event);
            handleEvent(event);
            if (inputEnded()) {
                // Input is gone for good: close without asking anyone.
                endState = owner == nullptr ? cmQuit : cmCancel;
                return endState;
            }
        } while (endState == 0);
        if (valid(endState)) return endState;
    }
}

ushort TGroup::execView(TView* p) {
    if (p == nullptr) return cmCancel;
    const ushort saveOptions = p->options;
    TGroup* const saveOwner = p->owner;
    TView* const saveCurrent = current;
    p->options &= static_cast<ushort>(~ofSelectable);
    p->setState(sfModal, True);
    if (saveOwner == nullptr) insert(p);
    setCurrent(p, enterSelect);
    const ushort result = p->execute();
    if (saveOwner == nullptr) remove(p);
    if (indexOf(saveCurrent) >= 0)
        setCurrent(saveCurrent, leaveSelect);
    else
        setCurrent(nullptr, leaveSelect);
    p->setState(sfModal, False);
    p->options = saveOptions;
    return result;
}

Boolean TGroup::valid(ushort command) {
    if (command == cmReleasedFocus) {
        if (current != nullptr && (current->options & ofValidate) != 0)
            return current->valid(command);
        return True;
    }
    const std::vector<TView*> views = subviews;
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (indexOf(*it) >= 0 && !(*it)->valid(command)) return False;
    return True;
}

ushort TGroup::dataSize() {
    unsigned total = 0;
    for (TView* p : subviews) total += p->dataSize();
    return static_cast<ushort>(std::min(total, 0xFFFFu));
}

void TGroup::getData(void* rec) {
    if (rec == nullptr) return;
    char* p = static_cast<char*>(rec);
    for (TView* v : subviews) {
        v->getData(p);
        p += v->dataSize();
    }
}

void TGroup::setData(void* rec) {
    if (rec == nullptr) return;
    char* p = static_cast<char*>(rec);
    for (TView* v : subviews) {
        v->setData(p);
        p += v->dataSize();
    }
}

ushort TGroup::getHelpCtx() {
    ushort h = current != nullptr ? current->getHelpCtx() : hcNoContext;
    if (h == hcNoContext) h = helpCtx;
    return h;
}

}  // namespace valdemo
