// Records every message box (text and options) while in scope; no box is shown.
#pragma once

#include <string>
#include <vector>

#include "framework/commands.h"
#include "framework/msgbox.h"
#include "support/message_box_hook.h"

struct Box {
    std::string text;
    ushort options;
    bool operator==(const Box&) const = default;
};

class Messages {
  public:
    // Empties the list that all instances share, so a nested Messages also discards what the outer
    // one recorded.
    Messages() : previous_(setMessageBoxHook(&record)) { boxes().clear(); }
    ~Messages() { setMessageBoxHook(previous_); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // Static because the hook is a plain function pointer with no object; the records outlive the
    // Messages.
    static std::vector<Box>& boxes() {
        static std::vector<Box> list;
        return list;
    }

  private:
    static ushort record(const char* text, ushort options) {
        boxes().push_back({text, options});
        // Non-zero, so the caller gets this command without a box.
        return cmOK;
    }

    MessageBoxHook previous_;
};
