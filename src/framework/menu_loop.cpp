// The modal loop of an open menu: TMenuBar::runMenu reads events until an item is chosen or the
// menu is closed, handing keys to the key step and the mouse to the mouse step.
#include <algorithm>
#include <cctype>

#include <valdemo/framework/menu.h>

namespace valdemo {

struct TMenuBar::Run {
    std::vector<TMenuItem*> bar;  // the bar's entries, for Left and Right
    ushort result = 0;
    bool done = false;

    // Ends the run with p's command, when p can be chosen and carries one.
    void choose(const TMenuItem* p) {
        if (p == nullptr || !p->choosable() || p->command == 0) return;
        result = p->command;
        done = true;
    }
};

void TMenuBar::moveTo(TMenuItem* entry) {
    if (entry == nullptr || entry == current) return;
    current = entry;
    openBox();
}

void TMenuBar::keyStep(Run& run, const TEvent& e) {
    const ushort key = e.keyDown.keyCode;
    const uchar ch = e.keyDown.charScan.charCode;
    if (key == kbEsc) {
        run.done = true;
    } else if (key == kbLeft || key == kbRight) {
        // The neighbouring entry, wrapping round; its box opens even when it is the same one.
        auto it = std::find(run.bar.begin(), run.bar.end(), current);
        int i = it == run.bar.end() ? 0 : static_cast<int>(it - run.bar.begin());
        const int n = static_cast<int>(run.bar.size());
        i = ((i + (key == kbLeft ? -1 : 1)) % n + n) % n;
        current = run.bar[static_cast<std::size_t>(i)];
        openBox();
    } else if (box_ != nullptr && (key == kbUp || key == kbDown)) {
        box_->select(box_->nextItem(box_->current, key == kbUp));
    } else if (box_ != nullptr && (key == kbHome || key == kbEnd)) {
        box_->select(box_->nextItem(nullptr, key == kbEnd));
    } else if (box_ != nullptr && (key == kbPgUp || key == kbPgDn)) {
        box_->select(box_->pageItem(box_->current, key == kbPgUp));
    } else if (key == kbEnter || key == kbDown) {
        run.choose(box_ != nullptr ? box_->current : current);
    } else if (TMenuItem* alt = findHotLetter(menu, getAltChar(key))) {
        moveTo(alt);
        if (box_ == nullptr) run.choose(alt);  // an entry without a box is a command itself
    } else if (ch >= 0x20 && box_ != nullptr) {
        run.choose(findHotLetter(box_->menu, static_cast<char>(std::toupper(ch))));
    } else {
        run.choose(hotKey(key));
    }
}

void TMenuBar::mouseStep(Run& run, const TEvent& e) {
    const TPoint where = e.mouse.where;
    const bool pressed = e.what == evMouseDown;
    const bool released = e.what == evMouseUp;
    // Moving with a button held follows the pointer as a press does.
    const bool follows = pressed || e.mouse.buttons != 0;
    if (mouseInView(where)) {
        TMenuItem* p = itemAt(makeLocal(where).x);
        if (p != nullptr && p == current) {
            if (pressed && current->subMenu != nullptr)
                run.done = true;  // a second click on the open entry closes the menu
            else if (released && current->subMenu == nullptr)
                run.choose(current);  // an entry without a box is a command itself
        } else if (p != nullptr && follows) {
            moveTo(p);
        }
    } else if (box_ != nullptr && box_->mouseInView(where)) {
        const int y = box_->makeLocal(where).y;
        TMenuItem* p = box_->itemAtRow(y);
        if (released) {
            run.choose(p);
        } else if (p != nullptr && follows) {
            box_->select(p);
        } else if (follows && (y == 0 || y == box_->size.y - 1)) {
            // A press or a drag on a frame line with items beyond it: one item further that way.
            if (TMenuItem* q = box_->itemBeyond(y == 0)) box_->select(q);
        }
    } else if (pressed) {
        run.done = true;  // a click outside closes the menu
    }
}

ushort TMenuBar::runMenu(TMenuItem* item) {
    Run run;
    for (const Entry& e : entries()) run.bar.push_back(e.item);
    if (run.bar.empty() || open_) return 0;
    current = item != nullptr ? item : run.bar.front();
    open_ = true;
    openBox();

    while (!run.done) {
        TEvent e;
        getEvent(e);
        if (inputEnded()) break;
        switch (e.what) {
            case evKeyDown:
                keyStep(run, e);
                break;
            case evMouseDown:
            case evMouseUp:
            case evMouseMove:
                mouseStep(run, e);
                break;
            case evCommand:
                // Commands from the status line: F10 closes the menu, others go on after it.
                if (e.message.command != cmMenu) putEvent(e);
                run.done = true;
                break;
            case evBroadcast:
                // The screen was laid out anew: the box is placed again for the new size and
                // keeps the item the user had moved to.
                if (e.message.command == cmScreenChanged) {
                    TMenuItem* const highlighted = box_ != nullptr ? box_->current : nullptr;
                    openBox();
                    if (box_ != nullptr && highlighted != nullptr) box_->select(highlighted);
                }
                break;
            default:
                break;
        }
    }
    closeBox();
    open_ = false;
    current = nullptr;
    if (run.result != 0) {
        TEvent c = messageEvent(evCommand, run.result);
        putEvent(c);
    }
    return run.result;
}

}  // namespace valdemo
