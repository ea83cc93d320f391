#include "shell/try_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <valdemo/framework/button.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/framework/label.h>
#include <valdemo/framework/program.h>
#include <valdemo/framework/statictext.h>
#include <valdemo/framework/statusline.h>
#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/picture_notation.h>
#include <valdemo/validation/picture_syntax_error.h>
#include <valdemo/validation/picture_validator.h>
#include "shell/check_command.h"
#include "shell/text_encoding.h"

namespace valdemo {

namespace {

constexpr int kMaxText = kEditBufferSize - 1;

// ---- the longest form --------------------------------------------------------------------------

using picture_notation::itemAt;
using picture_notation::ItemKind;
using picture_notation::PictureItem;

int saturated(long n) {
    return static_cast<int>(std::min<long>(n, kMaxText));
}

int longestAlternative(const char* p, int b, int e);

// The items of one alternative, from b to its "," or e. Recursion follows the picture's nesting
// only.
int longestSequence(const char* p, int b, int e) {
    long total = 0;
    for (int i = b; i < e && p[i] != ',' && total < kMaxText;) {
        const PictureItem item = itemAt(p, i, e);
        if (item.kind == ItemKind::repeat) {
            const int term = longestSequence(p, item.inner, item.end);
            if (term > 0)
                total += item.count == 0 ? kMaxText : static_cast<long>(item.count) * term;
        } else if (item.kind == ItemKind::group || item.kind == ItemKind::optional) {
            total += longestAlternative(p, item.inner, item.close);
        } else {
            total += 1;  // a picture character, an escape pair or a literal
        }
        i = item.end;
    }
    return saturated(total);
}

// The longest of the alternatives of [b, e): every one between two commas of the range counts.
int longestAlternative(const char* p, int b, int e) {
    int best = 0;
    for (int start = b;; ++start) {
        best = std::max(best, longestSequence(p, start, e));
        start = picture_notation::alternativeEnd(p, start, e);
        if (start >= e) return best;
    }
}

// ---- the dialog --------------------------------------------------------------------------------

// The picture validator, noting what auto-fill appended during the last edit check that allowed it
// and the text that check left, and saying on OK what a refusal means here: the text is not
// complete yet.
class TTryValidator : public TPXPictureValidator {
  public:
    TTryValidator(const char* picture, bool autoFill) : TPXPictureValidator(picture, autoFill) {}

    std::string errorMessage() const override { return incompleteTextMessage(pattern); }

    Boolean isValidInput(char* s, Boolean suppressFill) override {
        const std::size_t before = strnlen(s, kEditBufferSize);
        const Boolean ok = TPXPictureValidator::isValidInput(s, suppressFill);
        if (ok && !suppressFill) {
            const std::size_t after = strnlen(s, kEditBufferSize - 1);
            if (after > before) {
                std::memcpy(filled, s + before, after - before);
                filled[after - before] = '\0';
                std::memcpy(filledText, s, after + 1);
            }
        }
        return ok;
    }

    // What auto-fill appended for the text line holds, or "": a fill counts only while the line
    // holds the text it left, since working out the next keys types other texts through the
    // same checks (the status line's hint after a refused key does; the playground's own row
    // keeps the record aside while it works).
    const char* fillOf(const TInputLine& line) const {
        const std::size_t n = std::min(strnlen(filledText, sizeof filledText - 1),
                                       static_cast<std::size_t>(std::max(line.maxLen, 0)));
        const bool same =
            strnlen(line.data, n + 1) == n && std::strncmp(line.data, filledText, n) == 0;
        return same ? filled : "";
    }

    char filled[kEditBufferSize] = {};
    char filledText[kEditBufferSize] = {};
};

// A static text whose text the dialog replaces.
class TReportText : public TStaticText {
  public:
    explicit TReportText(const TRect& bounds) : TStaticText(bounds, "") {}
    const char* getText() const override { return report; }

    void setReport(const char* text) {
        // The dialog reports after every event, so an unchanged text must not cause a redraw.
        if (std::strcmp(text, report) == 0) return;
        std::snprintf(report, sizeof report, "%s", text);
        drawView();
    }

    char report[kEditBufferSize + 64] = {};
};

// "Next: " and what the line takes at its cursor, with what auto-fill would add after it, in at
// most width characters.
std::string nextReport(TTryValidator& v, const TEditState& at, int width) {
    constexpr char kLabel[] = "Next: ";
    const int room = width - static_cast<int>(sizeof kLabel - 1);
    if (room <= 0) return std::string();
    // The texts tried would stand in for what the last key's auto-fill added: kept aside.
    char filled[sizeof v.filled];
    char filledText[sizeof v.filledText];
    std::memcpy(filled, v.filled, sizeof filled);
    std::memcpy(filledText, v.filledText, sizeof filledText);
    const TExpected e = expectedAt(&v, at, room);
    std::memcpy(v.filled, filled, sizeof filled);
    std::memcpy(v.filledText, filledText, sizeof filledText);
    std::string text = kLabel + e.phrase;
    const int rest = room - static_cast<int>(e.phrase.size()) - 2;
    const std::string fill = rest > 0 ? describeFill(e.keys, rest) : std::string();
    if (!fill.empty()) text += ", " + fill;
    return text;
}

// After every event: the match of the line's text and, after a key that made auto-fill add
// characters, what it added; below it what the line takes next.
class TTryDialog : public TDialog {
  public:
    TTryDialog(const TRect& bounds, TInputLine* aLine, TTryValidator* v, TReportText* r,
               TReportText* n)
        : TDialog(bounds, "Picture Playground"), line(aLine), validator(v), report(r), next(n) {}

    void handleEvent(TEvent& event) override {
        if (event.what == evKeyDown && validator != nullptr) validator->filled[0] = '\0';
        if ((event.what & (evKeyDown | evMouseDown)) != 0) untypable = 0;
        if (event.what == evBroadcast && event.message.command == cmUntypableChar) {
            // A character the terminal sent that the code page cannot hold: the line cannot
            // take it, so the report says so until the next key or click.
            untypable = event.message.infoLong;
        }
        TDialog::handleEvent(event);
        showReport();
    }

    void setData(void* rec) override {
        TDialog::setData(rec);
        showReport();
    }

    void showReport() {
        if (line == nullptr || validator == nullptr || report == nullptr) return;
        char text[kEditBufferSize] = {};
        std::snprintf(text, sizeof text, "%s", line->data);
        const PictureResult r = validator->picture(text, False);
        char buf[sizeof report->report];
        if (untypable != 0) {
            // The report is code page text: the character is named by its code.
            std::snprintf(buf, sizeof buf, "Status: %s (U+%04lX cannot be typed here)",
                          pictureResultName(r), static_cast<unsigned long>(untypable));
        } else if (const char* fill = validator->fillOf(*line); fill[0] != '\0') {
            std::snprintf(buf, sizeof buf, "Status: %s (auto-fill added \"%s\")",
                          pictureResultName(r), fill);
        } else {
            std::snprintf(buf, sizeof buf, "Status: %s", pictureResultName(r));
        }
        report->setReport(buf);
        showNext();
    }

    // The phrase fits the part of the row the screen shows, so that a narrow screen cuts no
    // phrase in the middle.
    void showNext() {
        if (next == nullptr) return;
        int width = next->size.x;
        if (TProgram::application != nullptr) {
            const int shown = TProgram::application->size.x - next->makeGlobal(TPoint(0, 0)).x;
            width = std::clamp(shown, 0, width);
        }
        next->setReport(nextReport(*validator, line->editState(), width).c_str());
    }

  private:
    TInputLine* line;
    TTryValidator* validator;
    TReportText* report;
    TReportText* next;
    long untypable = 0;  // the character last refused for want of a code, until the next key
};

constexpr int kDialogWidth = 66;
constexpr int kTextX = 3;
constexpr int kTextEndX = kDialogWidth - 3;
constexpr int kLineX = 10;
// Rows are 60 columns wide, so the label and the picture, cut to 271 characters by the buffer,
// fill at most 5.
constexpr int kMaxPictureRows = 5;

// The playground dialog, or null when a part of it cannot be created.
TDialog* newTryDialog(const TryOptions& options) {
    // The picture cut into rows of the text's width at any character, not at blanks, so that
    // each of its characters, blanks included, stays visible where it is.
    char labelled[kEditBufferSize + 16];
    std::snprintf(labelled, sizeof labelled, "Picture: %s", options.picture.c_str());
    constexpr int kWidth = kTextEndX - kTextX;
    char pictureText[sizeof labelled + sizeof labelled / kWidth + 1];
    int out = 0;
    for (int i = 0; labelled[i] != '\0'; ++i) {
        if (i > 0 && i % kWidth == 0) pictureText[out++] = '\n';
        pictureText[out++] = labelled[i];
    }
    pictureText[out] = '\0';
    const int rows = std::clamp(
        TStaticText::wrap(pictureText, kWidth, [](const char*, int, bool) {}), 1, kMaxPictureRows);
    const int lineY = 3 + rows;
    const int longest = longestPictureForm(options.picture.c_str());
    const int lineEndX = kLineX + std::clamp(longest + 2, 4, kTextEndX - kLineX);

    auto* validator = new (std::nothrow) TTryValidator(options.picture.c_str(), options.autoFill);
    TInputLine* line = validator != nullptr
                           ? new (std::nothrow)
                                 TInputLine(TRect(kLineX, lineY, lineEndX, lineY + 1),
                                            std::max(longest, 1) + 1, validator)
                           : nullptr;
    if (line == nullptr) {
        TObject::destroy(validator);
        return nullptr;
    }
    auto* report = new (std::nothrow) TReportText(TRect(kTextX, lineY + 2, kTextEndX, lineY + 3));
    auto* next = new (std::nothrow) TReportText(TRect(kTextX, lineY + 3, kTextEndX, lineY + 4));
    auto* dialog = report != nullptr && next != nullptr
                       ? new (std::nothrow) TTryDialog(TRect(0, 0, kDialogWidth, lineY + 7), line,
                                                       validator, report, next)
                       : nullptr;
    if (dialog == nullptr) {
        TObject::destroy(next);
        TObject::destroy(report);
        TObject::destroy(line);
        return nullptr;
    }
    dialog->options |= ofCentered;
    dialog->insert(new (std::nothrow)
                       TStaticText(TRect(kTextX, 2, kTextEndX, 2 + rows), pictureText));
    dialog->insert(line);
    dialog->insert(new (std::nothrow)
                       TLabel(TRect(kTextX, lineY, kLineX - 1, lineY + 1), "~T~ext", line));
    dialog->insert(report);
    dialog->insert(next);
    const int buttonY = lineY + 4;
    dialog->insert(new (std::nothrow)
                       TButton(TRect(20, buttonY, 30, buttonY + 2), "O~K~", cmOK, bfDefault));
    dialog->insert(new (std::nothrow)
                       TButton(TRect(32, buttonY, 44, buttonY + 2), "Cancel", cmCancel, bfNormal));
    dialog->selectNext(False);
    return dialog;
}

}  // namespace

int parseTryArguments(int argc, char** argv, TryOptions& options, bool utf8) {
    options = TryOptions();
    CommandLine line(kTryForm, argc, argv);
    if (const int status = line.parse(stderr); status != 0) return status;
    if (line.has(try_option::help)) return printHelp(kTryForm, stdout, stderr);
    if (line.operandCount() == 0) return line.usageError(stderr, "missing PICTURE");
    if (line.operandCount() > 1) {
        return line.usageError(stderr, "unexpected argument", line.operand(1));
    }
    options.autoFill = line.has(try_option::fill);
    options.utf8 = utf8;
    if (utf8) {
        if (!convertPicture(line.operand(0), options.picture, kTryForm.prefix, stderr)) return 2;
    } else {
        options.picture = line.operand(0);
    }
    if (reportPictureError(options.picture.c_str(), kTryForm.prefix, stderr)) return 2;
    return kRunProgram;
}

std::string incompleteTextMessage(const char* picture) {
    std::string text = "Text not complete for the picture\n ";
    text += picture != nullptr ? picture : "";
    if (text.size() > kMaxErrorLength) text.resize(kMaxErrorLength);
    return text;
}

int printAcceptedText(const TryOutcome& outcome, std::FILE* out, std::FILE* err, bool utf8) {
    if (!outcome.accepted) return 1;
    const std::string_view text(outcome.text, strnlen(outcome.text, kMaxText));
    const std::string shown = utf8 ? codePageToUtf8(text) : std::string(text);
    std::fwrite(shown.data(), 1, shown.size(), out);
    std::fputc('\n', out);
    return finishOutput(kTryForm.prefix, out, err);
}

int longestPictureForm(const char* picture) {
    PictureSyntaxError fault;
    if (describePictureError(picture, fault)) return 0;
    return longestAlternative(picture, 0, static_cast<int>(std::strlen(picture)));
}

TTryApp::TTryApp(const TryOptions& options, TryOutcome& outcome)
    : TProgInit(&TTryApp::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop),
      options_(options),
      outcome_(outcome) {}

void TTryApp::run() {
    // Reset first, so each early return below leaves the outcome not accepted.
    outcome_ = TryOutcome();
    TDialog* dialog = newTryDialog(options_);
    if (dialog == nullptr) return;
    char text[kEditBufferSize] = {};
    if (executeDialog(dialog, text) != cmOK) return;
    std::memcpy(outcome_.text, text, sizeof text);
    outcome_.text[kMaxText] = '\0';
    outcome_.accepted = true;
}

TStatusLine* TTryApp::initStatusLine(TRect r) {
    return newBottomStatusLine(r, {new (std::nothrow) TStatusItem("~Esc~ Cancel", kbEsc, cmCancel),
                                   new (std::nothrow) TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit)});
}

}  // namespace valdemo
