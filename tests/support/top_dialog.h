// The dialog on top of the desktop in a headless session and its input lines, by number.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/framework/msgbox.h>
#include <valdemo/framework/program.h>
#include "support/message_log.h"

namespace valdemo {

namespace shell_ui {

// The modal dialog on the desktop (the current view of the desktop), or null.
inline TDialog* topDialog() {
    if (TProgram::deskTop == nullptr) return nullptr;
    return dynamic_cast<TDialog*>(TProgram::deskTop->current);
}

// The n-th input line (1-based, insertion order) of the top dialog, or null.
inline TInputLine* line(int n) {
    TDialog* d = topDialog();
    if (d == nullptr) return nullptr;
    for (TView* v : d->views()) {
        auto* l = dynamic_cast<TInputLine*>(v);
        if (l != nullptr && --n == 0) return l;
    }
    return nullptr;
}

inline std::string text(int n) {
    TInputLine* l = line(n);
    return l != nullptr ? std::string(l->data) : std::string("<no line>");
}

// The 1-based number of the focused input line of the top dialog, 0 when the focus is elsewhere.
inline int focusedLine() {
    TDialog* d = topDialog();
    if (d == nullptr) return 0;
    int n = 0;
    for (TView* v : d->views()) {
        if (dynamic_cast<TInputLine*>(v) != nullptr) {
            ++n;
            if (v == d->current && (v->state & sfFocused) != 0) return n;
        }
    }
    return 0;
}

inline std::string title() {
    TDialog* d = topDialog();
    return d != nullptr && d->title != nullptr ? d->title : "";
}

// After an OK that a line's check refused: exactly one message, `message`, was shown as an error
// with an OK button; the dialog titled `dialogTitle` is still open, and its input line n has the
// focus and still holds `typed`.
inline void expectRefused(const MessageLog& log, const char* message, const char* dialogTitle,
                          int n, const char* typed) {
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, message);
    EXPECT_EQ(log.boxes[0].options, mfError | mfOKButton);
    EXPECT_EQ(title(), dialogTitle) << "the dialog must stay open";
    EXPECT_EQ(focusedLine(), n);
    EXPECT_EQ(text(n), typed);
}

// The screen position of a view's top-left corner.
inline TPoint screenOrigin(const TView* v) {
    return v->makeGlobal(TPoint(0, 0));
}

}  // namespace shell_ui

}  // namespace valdemo
