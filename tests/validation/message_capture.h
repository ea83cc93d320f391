// Captures every message box (text, options) while it is in scope; no box is shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/commands.h"
#include "framework/msgbox.h"

class MessageCapture {
  public:
    using Box = std::pair<std::string, ushort>;

    MessageCapture() : previous_(setMessageBoxHook(&record)) { boxes().clear(); }
    ~MessageCapture() { setMessageBoxHook(previous_); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    static std::vector<Box>& boxes() {
        static std::vector<Box> list;
        return list;
    }

  private:
    static ushort record(const char* text, ushort options) {
        boxes().emplace_back(text, options);
        return cmOK;
    }

    MessageBoxHook previous_;
};
