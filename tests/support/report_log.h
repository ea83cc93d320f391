// Records every validator error report (text and button) while in scope, in place of the
// program's message boxes: the validation layer reports through the installed reporter alone.
// Logs nest: the innermost one records, and the outer reporter is back when it goes.
#pragma once

#include <string>
#include <vector>

#include <valdemo/validation/error_reporter.h>

namespace valdemo {

class ReportLog : public TErrorReporter {
  public:
    struct Box {
        std::string text;
        ErrorButton button;
        bool operator==(const Box&) const = default;
    };

    ReportLog() : previous_(setErrorReporter(this)) {}
    ~ReportLog() override { setErrorReporter(previous_); }
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    void report(const char* text, ErrorButton button) override { boxes.push_back({text, button}); }

    std::vector<Box> boxes;

  private:
    TErrorReporter* previous_;
};

}  // namespace valdemo
