// Looking into a running application's view tree from a test: the modal view, the focused view,
// the dialogs on the desktop, every input line; and checks of the tree's invariants.
#pragma once

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/group.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/framework/menu.h>
#include <valdemo/framework/program.h>

namespace valdemo {

namespace view_tree {

// Every view below (and including) v in preorder: a group before its subviews, subviews in
// insertion order.
inline void forEach(TView* v, const std::function<void(TView*)>& f) {
    if (v == nullptr) return;
    f(v);
    if (auto* g = dynamic_cast<TGroup*>(v))
        for (TView* p : g->views()) forEach(p, f);
}

// The view whose modal loop runs innermost: the last view in preorder with sfModal (a dialog or
// message box inserted later lies above the one that opened it). The application when none.
inline TView* modalView() {
    TView* modal = nullptr;
    forEach(TProgram::application, [&](TView* v) {
        if ((v->state & sfModal) != 0) modal = v;
    });
    return modal;
}

// The end of the chain of current views that starts at the application.
inline TView* focusedView() {
    TView* v = TProgram::application;
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (g->current == nullptr) break;
        v = g->current;
    }
    return v;
}

inline bool isWithin(const TView* v, const TView* ancestor) {
    for (; v != nullptr; v = v->owner)
        if (v == ancestor) return true;
    return false;
}

// The modal dialogs on the desktop, bottom to top.
inline std::vector<TDialog*> modalDialogs() {
    std::vector<TDialog*> out;
    if (TProgram::deskTop == nullptr) return out;
    for (TView* p : TProgram::deskTop->views())
        if (auto* d = dynamic_cast<TDialog*>(p); d != nullptr && (d->state & sfModal) != 0)
            out.push_back(d);
    return out;
}

inline std::string titleOf(const TDialog* d) {
    return d != nullptr && d->title != nullptr ? d->title : "";
}

inline bool menuOpen() {
    return TProgram::menuBar != nullptr && TProgram::menuBar->isOpen();
}

// True at the desktop: no dialog and no menu open.
inline bool atDesktop() {
    return modalDialogs().empty() && !menuOpen();
}

// What is wrong with the tree now, one line per fault; empty when all is well:
// the application and the last frame have the size asked for, the focused view lies inside the
// modal view, and every input line's text is terminated within maxLen with its cursor and
// selection inside the text.
inline std::string invariantFaults(TPoint asked, TPoint frameSize) {
    std::ostringstream out;
    TProgram* app = TProgram::application;
    if (app == nullptr) return "no application\n";
    if (app->size != asked)
        out << "application is " << app->size.x << "x" << app->size.y << ", asked " << asked.x
            << "x" << asked.y << "\n";
    if (frameSize != asked)
        out << "frame is " << frameSize.x << "x" << frameSize.y << ", asked " << asked.x << "x"
            << asked.y << "\n";
    TView* modal = modalView();
    TView* focused = focusedView();
    if (modal == nullptr)
        out << "no modal view\n";
    else if (!isWithin(focused, modal))
        out << "the focused view lies outside the modal view\n";
    forEach(app, [&](TView* v) {
        auto* line = dynamic_cast<TInputLine*>(v);
        if (line == nullptr) return;
        if (line->data == nullptr || line->maxLen < 0) {
            out << "input line without a text buffer\n";
            return;
        }
        const std::size_t cap = static_cast<std::size_t>(line->maxLen) + 1;
        const std::size_t len = strnlen(line->data, cap);
        if (len > static_cast<std::size_t>(line->maxLen)) {
            out << "input line text longer than maxLen " << line->maxLen << "\n";
            return;
        }
        const int n = static_cast<int>(len);
        if (line->curPos < 0 || line->curPos > n || line->selStart < 0 ||
            line->selStart > line->selEnd || line->selEnd > n || line->firstPos < 0 ||
            line->firstPos > n)
            out << "input line \"" << line->data << "\": curPos " << line->curPos << " firstPos "
                << line->firstPos << " selection " << line->selStart << ".." << line->selEnd
                << " outside the text\n";
    });
    return out.str();
}

}  // namespace view_tree

}  // namespace valdemo
