// Records every message box (text and options) while in scope. Each box is answered with
// `answer`: cmOK by default, so that no box is shown; with kShow the box is shown as usual and the
// script must close it. Logs nest: the innermost one records, and the outer one is back when it
// goes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <valdemo/framework/commands.h>
#include <valdemo/framework/msgbox.h>
#include "framework/message_box_hook.h"

namespace valdemo {

class MessageLog {
  public:
    struct Box {
        std::string text;
        ushort options;
        bool operator==(const Box&) const = default;
    };

    static constexpr ushort kShow = 0;  // an answer of 0 lets the box be shown

    explicit MessageLog(ushort reply = cmOK)
        : answer(reply), outer_(current()), previous_(setMessageBoxHook(&record)) {
        current() = this;
    }
    ~MessageLog() {
        setMessageBoxHook(previous_);
        current() = outer_;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Forgets what was recorded so far.
    void clear() { boxes.clear(); }

    std::vector<Box> boxes;
    ushort answer;
    // Runs as each box is reported, before it is shown (to look at the program's state then).
    std::function<void(const Box&)> onBox;

  private:
    static MessageLog*& current() {
        static MessageLog* log = nullptr;
        return log;
    }
    static ushort record(const char* text, ushort options) {
        MessageLog* log = current();
        if (log == nullptr) return 0;
        log->boxes.push_back({text != nullptr ? text : "", options});
        if (log->onBox) log->onBox(log->boxes.back());
        return log->answer;
    }

    MessageLog* outer_;
    MessageBoxHook previous_;
};

}  // namespace valdemo
