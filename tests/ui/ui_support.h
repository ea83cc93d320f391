// Helpers for the headless sessions of the real program: the dialog on top of the desktop, its
// input lines, and a message box hook that records every message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/inputline.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "framework/terminal/memory_screen.h"
#include "shell/myapp.h"
#include "support/message_box_hook.h"
#include "support/ui_harness.h"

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

// Records every message box. With `show` the box is shown (and the script must close it);
// otherwise it is answered with cmOK at once.
class MessageLog {
  public:
    explicit MessageLog(bool show = false) {
        self() = this;
        show_ = show;
        previous_ = setMessageBoxHook(&MessageLog::hook);
    }
    ~MessageLog() {
        setMessageBoxHook(previous_);
        self() = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<std::string> texts;
    std::vector<ushort> options;

    // Forgets what was recorded so far.
    void clear() {
        texts.clear();
        options.clear();
    }

  private:
    static MessageLog*& self() {
        static MessageLog* p = nullptr;
        return p;
    }
    static ushort hook(const char* text, ushort opts) {
        MessageLog* log = self();
        if (log == nullptr) return 0;
        log->texts.emplace_back(text != nullptr ? text : "");
        log->options.push_back(opts);
        return log->show_ ? 0 : cmOK;
    }

    bool show_ = false;
    MessageBoxHook previous_ = nullptr;
};

// After an OK that a line's check refused: exactly one message, `message`, was shown as an error
// with an OK button; the dialog titled `dialogTitle` is still open, and its input line n has the
// focus and still holds `typed`.
inline void expectRefused(const MessageLog& log, const char* message, const char* dialogTitle,
                          int n, const char* typed) {
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], message);
    EXPECT_EQ(log.options[0], mfError | mfOKButton);
    EXPECT_EQ(title(), dialogTitle) << "the dialog must stay open";
    EXPECT_EQ(focusedLine(), n);
    EXPECT_EQ(text(n), typed);
}

// The screen position of a view's top-left corner.
inline TPoint screenOrigin(const TView* v) {
    return v->makeGlobal(TPoint(0, 0));
}

}  // namespace shell_ui
