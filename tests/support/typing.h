// Emulates an input line typing at the end of its text: the edit check with suppressFill true on
// the text as it is, then (when accepted) the character inserted if the line has room, then the
// edit check again with suppressFill false. A refusal restores the text from before the key; an
// accepted buffer longer than maxLen is cut to maxLen.
#pragma once

#include <cstring>
#include <string>

#include <valdemo/validation/validator.h>

namespace valdemo {

class TypedLine {
  public:
    TypedLine(TValidator& v, int maxLen) : v_(v), maxLen_(maxLen) {}

    const std::string& text() const { return text_; }

    void type(const std::string& keys) {
        for (char c : keys) key(c);
    }

    void key(char c) {
        const std::string saved = text_;
        if (!check(true)) {
            text_ = saved;
            return;
        }
        if (static_cast<int>(text_.size()) < maxLen_) text_ += c;
        if (!check(false)) text_ = saved;
    }

  private:
    bool check(bool suppressFill) {
        char buf[256] = {};
        std::memcpy(buf, text_.data(), text_.size());
        if (!v_.isValidInput(buf, suppressFill)) return false;
        if (static_cast<int>(std::strlen(buf)) > maxLen_) buf[maxLen_] = '\0';
        text_ = buf;
        return true;
    }

    TValidator& v_;
    int maxLen_;
    std::string text_;
};

// The text a line of maxLen characters holds after keys are typed into it, empty at first.
inline std::string typeInto(TValidator& v, const std::string& keys, int maxLen = 10) {
    TypedLine line(v, maxLen);
    line.type(keys);
    return line.text();
}

}  // namespace valdemo
