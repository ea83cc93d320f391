#include "shell/check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <valdemo/custom/picture_variants.h>
#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/picture_syntax_error.h>
#include <valdemo/validation/picture_validator.h>
#include "shell/check_io.h"
#include "shell/string_index.h"
#include "shell/text_encoding.h"
#include "shell/typing_replay.h"

namespace valdemo {

namespace {

using check_io::kMaxText;
using check_io::kMaxUtf8Text;
using check_io::LineReader;
using check_io::Output;

// The most characters of what --explain says is expected: wide enough for every long form of
// the phrases and a few entries of a list.
constexpr int kExplainWidth = 72;

// "N: expected <phrase>" for the column N (1-based) at which a text stops fitting.
std::string expectedNote(std::size_t column, const std::string& phrase) {
    return std::to_string(column) + ": expected " + phrase;
}

// What a line of maxLen 255 holding the first n characters of text takes after them.
std::string expectedAfter(TValidator& v, const char* text, std::size_t n) {
    const TEditState at(std::string_view(text, n), static_cast<int>(kMaxText), static_cast<int>(n));
    return expectedAt(&v, at, kExplainWidth).phrase;
}

// The validator of a run: judges a text in a field-sized buffer, which it may rewrite.
class Judge {
  public:
    // The words are kept as views, not copies, so they must outlive the judge; the derived classes
    // pass string literals.
    Judge(std::string_view pass, std::string_view fail) : pass_(pass), fail_(fail) {}
    virtual ~Judge() = default;
    Judge(const Judge&) = delete;
    Judge& operator=(const Judge&) = delete;

    // The result word; passed when the text counts as good. note, empty unless the judge has
    // something to add, becomes a third column.
    virtual std::string_view judge(char* text, bool& passed, std::string& note) = 0;
    // The word for a text that no field can hold.
    std::string_view refusal() const { return fail_; }

  protected:
    std::string_view word(bool passed) const { return passed ? pass_ : fail_; }

  private:
    const std::string_view pass_;
    const std::string_view fail_;
};

// With fill the text is typed into the line key by key, as the dialogs' lines take it with
// auto-fill; the result is that of the line's text then, and a refused key is a Mismatch at its
// column. Explained: a Mismatch at the first character that no longer fits (the refused key with
// fill), what the picture takes there; a Partial or Empty text what it takes after its end.
class PictureJudge : public Judge {
  public:
    PictureJudge(const char* picture, bool fill, bool explain)
        : Judge("Complete", "Mismatch"),
          v_(picture, fill ? True : False),
          fill_(fill),
          explain_(explain) {}
    bool usable() const { return v_.status == vsOk; }
    std::string_view judge(char* text, bool& passed, std::string& note) override {
        const std::size_t keys = strnlen(text, kMaxText);
        char given[kMaxText + 1];
        std::memcpy(given, text, keys + 1);
        if (fill_) {
            const TypingReplay typed = replayTyping(v_, text, static_cast<int>(kMaxText));
            std::memcpy(text, typed.text, sizeof typed.text);
            if (typed.refused != 0) {
                passed = false;
                note = std::to_string(typed.refused) + ": refused";
                if (explain_) {
                    // The keys before the refused one were all taken: the line as they left it.
                    const TypingReplay before = replayTyping(
                        v_, std::string_view(given, typed.refused - 1), static_cast<int>(kMaxText));
                    note += ", expected " +
                            expectedAfter(v_, before.text, strnlen(before.text, kMaxText));
                }
                return pictureResultName(Mismatch);
            }
        }
        const PictureResult r = v_.picture(text, False);
        passed = r == Complete;
        if (explain_ && !passed) {
            if (fill_) {
                note = expectedNote(keys + 1, expectedAfter(v_, text, strnlen(text, kMaxText)));
            } else {
                const std::size_t fits =
                    r == Mismatch ? static_cast<std::size_t>(v_.fittingLength(given)) : keys;
                note = expectedNote(fits + 1, expectedAfter(v_, given, fits));
            }
        }
        // The picture passed the syntax check, so the match answers one of the first four.
        return pictureResultName(r);
    }

  private:
    TPXPictureValidator v_;
    const bool fill_;
    const bool explain_;
};

// Explained: the first character from which no text is a number within the bounds, and the
// bounds.
class RangeJudge : public Judge {
  public:
    RangeJudge(std::int32_t min, std::int32_t max, bool explain)
        : Judge("Valid", "Invalid"), v_(min, max), explain_(explain) {}
    std::string_view judge(char* text, bool& passed, std::string& note) override {
        passed = v_.isValid(text) != False;
        if (explain_ && !passed) {
            const auto fits = static_cast<std::size_t>(v_.fittingLength(text));
            note = expectedNote(fits + 1, expectedAfter(v_, text, fits));
        }
        return word(passed);
    }

  private:
    TRangeValidator v_;
    const bool explain_;
};

// The list's answers come from an index that gives the lookup validators' answers (see
// string_index.h), so that a list of any size is looked up without a walk through it.
// Explained: the first character that no entry continues the text with (with --ignore-case, in
// either case), and the entries that complete the text before it.
class ListJudge : public Judge {
  public:
    ListJudge(const StringIndex& index, bool explain)
        : Judge("Valid", "Invalid"), index_(index), explain_(explain) {}
    std::string_view judge(char* text, bool& passed, std::string& note) override {
        const std::size_t n = strnlen(text, kMaxText);
        // As typed into the field: the text takes the case of the entry it begins. An entry
        // equal to the text begins with it, so retyping would leave such a text as it is.
        passed = index_.contains(std::string_view(text, n));
        if (!passed && index_.mode() == StringIndex::Mode::ignoreCase && index_.retype(text, n))
            passed = index_.contains(std::string_view(text, n));
        if (explain_ && !passed) note = explain(text, n);
        return word(passed);
    }

  private:
    // An entry begins with the first k characters of text (in either case with --ignore-case).
    bool begun(const char* text, std::size_t k) const {
        char copy[kMaxText + 1];
        std::memcpy(copy, text, k);
        return index_.retype(copy, k);
    }

    std::string explain(const char* text, std::size_t n) const {
        // Beginnings that an entry begins with get no longer once one is not: the longest is
        // found by halving.
        std::size_t fits = 0;
        for (std::size_t lo = 1, hi = n; lo <= hi;) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (begun(text, mid)) {
                fits = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        const std::string_view prefix(text, fits);
        std::string_view shown[4];
        const std::size_t count = index_.completions(prefix, shown);
        std::string phrase;
        if (count > 0) {
            phrase = describeChoices(std::span(shown, std::min(count, std::size(shown))), count,
                                     kExplainWidth);
        } else if (index_.size() == 0) {
            phrase = "nothing: the list is empty";
        } else {
            // The beginning is an entry that no other continues.
            TNextKeys ended;
            ended.complete = true;
            phrase = describeKeySet(ended, kExplainWidth);
        }
        return expectedNote(fits + 1, phrase);
    }

    const StringIndex& index_;
    const bool explain_;
};

// ASCII is the same in UTF-8 and in the code page: such a text needs no conversion.
bool isAscii(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// Judges each text and prints its line; remembers whether every text passed.
class Checker {
  public:
    Checker(Judge& judge, Output& out, bool quiet, bool utf8)
        : judge_(judge), out_(out), quiet_(quiet), utf8_(utf8) {}

    void line(const char* p, std::size_t n, bool nul) {
        if (nul && std::memchr(p, '\0', n) != nullptr) {
            allPassed_ = false;
            out_.putLine(judge_.refusal(), p, n);
            return;
        }
        std::string converted;
        if (utf8_ && !isAscii(p, n)) {
            // In the code page the text may be shorter, never longer.
            EncodingFault fault;
            if (!utf8ToCodePage(std::string_view(p, n), converted, fault)) {
                allPassed_ = false;
                if (!quiet_) {
                    const std::string note =
                        std::to_string(fault.column) + ": " + describeEncodingFault(fault);
                    out_.putLine(judge_.refusal(), p, n, note);
                }
                return;
            }
            if (converted.size() > kMaxText) {
                // More characters than a field holds: reported as a long line is.
                longPart(p, n, true);
                longEnd();
                return;
            }
            p = converted.data();
            n = converted.size();
        }
        char text[kMaxText + 1];
        std::memcpy(text, p, n);
        text[n] = '\0';
        bool passed = false;
        std::string note;
        const std::string_view word = judge_.judge(text, passed, note);
        if (!passed) allPassed_ = false;
        if (quiet_) return;
        // A note may name characters of the text or of the list.
        if (utf8_ && !isAscii(note.data(), note.size())) note = codePageToUtf8(note);
        const std::string_view result(text, strnlen(text, kMaxText));
        if (utf8_ && !isAscii(result.data(), result.size())) {
            const std::string shown = codePageToUtf8(result);
            out_.putLine(word, shown.data(), shown.size(), note);
        } else {
            out_.putLine(word, result.data(), result.size(), note);
        }
    }
    void longPart(const char* p, std::size_t n, bool first) {
        if (first) {
            allPassed_ = false;
            out_.put("TooLong\t", 8);
        }
        out_.put(p, n);
    }
    void longEnd() { out_.put('\n'); }
    // Results wait no longer than the input does.
    void idle() { out_.flush(); }
    // Nothing more is read once a write has failed.
    bool stopped() const { return out_.failed(); }

    // Starts out true, so an input without any lines gives status 0.
    bool allPassed() const { return allPassed_; }

  private:
    Judge& judge_;
    Output& out_;
    const bool quiet_;
    const bool utf8_;
    bool allPassed_ = true;
};

// Fills the index from a file's lines (converted from UTF-8 with utf8); stops taking lines at
// the first fault.
class ListLoader {
  public:
    ListLoader(StringIndex& index, bool utf8) : index_(index), utf8_(utf8) {}

    void line(const char* p, std::size_t n, bool nul) {
        ++lineNo_;
        if (fault_ != nullptr || n == 0) return;
        if (nul && std::memchr(p, '\0', n) != nullptr) return fail("a NUL byte");
        std::string converted;
        if (utf8_) {
            EncodingFault fault;
            if (!utf8ToCodePage(std::string_view(p, n), converted, fault)) {
                why_ =
                    "column " + std::to_string(fault.column) + ": " + describeEncodingFault(fault);
                return fail(why_.c_str());
            }
            p = converted.data();
            n = converted.size();
            if (n > kMaxText) return fail("a string longer than 255 characters");
        }
        if (!index_.add(std::string_view(p, n))) fail("out of memory");
    }
    void longPart(const char*, std::size_t, bool first) {
        if (first) {
            ++lineNo_;
            if (fault_ == nullptr) {
                fail(utf8_ ? "a string longer than 255 characters"
                           : "a string longer than 255 bytes");
            }
        }
    }
    void longEnd() {}
    void idle() {}
    bool stopped() const { return false; }

    const char* fault() const { return fault_; }
    long faultLine() const { return faultLine_; }

  private:
    void fail(const char* why) {
        fault_ = why;
        faultLine_ = lineNo_;
    }

    StringIndex& index_;
    const bool utf8_;
    long lineNo_ = 0;
    const char* fault_ = nullptr;
    std::string why_;
    long faultLine_ = 0;
};

// A decimal bound: an optional sign and digits, within 32 bits.
bool parseBound(const char* s, std::int32_t& value) {
    if (s == nullptr) return false;
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    if (*s == '\0') return false;
    std::int64_t v = 0;
    for (; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9') return false;
        v = v * 10 + (*s - '0');
        // Stopping here keeps v far from overflowing 64 bits however many digits follow. The limit
        // is one above INT32_MAX because the sign is applied later: 2147483648 gets through the
        // loop and is refused below, while -2147483648 is accepted.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Loads the file's lines into index and seals it; false after the message.
bool loadList(const char* path, StringIndex& index, bool utf8, std::FILE* err) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::fprintf(err, "valdemo: check: cannot read '%s': %s\n", path, std::strerror(errno));
        return false;
    }
    ListLoader loader(index, utf8);
    LineReader reader(utf8 ? kMaxUtf8Text : kMaxText);
    const bool read = reader.run(f, loader);
    const int readErrno = errno;
    std::fclose(f);
    if (!read) {
        std::fprintf(err, "valdemo: check: cannot read '%s': %s\n", path, std::strerror(readErrno));
        return false;
    }
    if (loader.fault() != nullptr) {
        std::fprintf(err, "valdemo: check: %s, line %ld: %s\n", path, loader.faultLine(),
                     loader.fault());
        return false;
    }
    if (!index.seal()) {
        std::fputs("valdemo: check: out of memory\n", err);
        return false;
    }
    return true;
}

// The texts of the operands from first on, or the lines of in.
int checkTexts(Judge& judge, int argc, char** args, int first, std::FILE* in, std::FILE* out,
               std::FILE* err, bool quiet, bool utf8) {
    Output output(out, quiet);
    if (!output.ready()) {
        std::fputs("valdemo: check: out of memory\n", err);
        return 2;
    }
    Checker checker(judge, output, quiet, utf8);
    if (first < argc) {
        for (int i = first; i < argc && !checker.stopped(); ++i) {
            const char* t = args[i] != nullptr ? args[i] : "";
            const std::size_t n = std::strlen(t);
            if (n <= (utf8 ? kMaxUtf8Text : kMaxText)) {
                checker.line(t, n, false);
            } else {
                checker.longPart(t, n, true);
                checker.longEnd();
            }
        }
    } else {
        LineReader reader(utf8 ? kMaxUtf8Text : kMaxText);
        if (!reader.run(in, checker)) {
            const int e = errno;
            if (!output.finish()) return writeError(kCheckForm.prefix, output.error(), err);
            std::fprintf(err, "valdemo: check: cannot read the input: %s\n", std::strerror(e));
            return 2;
        }
    }
    if (!output.finish()) return writeError(kCheckForm.prefix, output.error(), err);
    return checker.allPassed() ? 0 : 1;
}

}  // namespace

bool reportPictureError(const char* picture, const char* prefix, std::FILE* err) {
    PictureSyntaxError fault;
    if (!describePictureError(picture, fault)) return false;
    std::fprintf(err, "%spicture error at column %d: %s\n", prefix, fault.position + 1,
                 fault.reason);
    return true;
}

bool convertPicture(const char* picture, std::string& out, const char* prefix, std::FILE* err) {
    EncodingFault fault;
    if (utf8ToCodePage(picture != nullptr ? picture : "", out, fault)) return true;
    std::fprintf(err, "%spicture error at column %zu: %s\n", prefix, fault.column,
                 describeEncodingFault(fault).c_str());
    return false;
}

int runCheckCommand(int argc, char** args, std::FILE* in, std::FILE* out, std::FILE* err,
                    bool utf8) {
    namespace o = check_option;
    CommandLine line(kCheckForm, argc, args);
    if (const int status = line.parse(err); status != 0) return status;
    if (line.has(o::help)) return printHelp(kCheckForm, out, err);
    const bool ranged = line.has(o::range);
    const bool listed = line.has(o::list);
    if (ranged && listed) return line.usageError(err, "--range and --list exclude each other");
    if (line.has(o::fill) && (ranged || listed)) {
        return line.usageError(err, "--fill goes only with a picture");
    }
    if (line.has(o::ignoreCase) && !listed) {
        return line.usageError(err, "--ignore-case needs --list");
    }
    if (!ranged && !listed && line.operandCount() == 0) {
        return line.usageError(err, "missing PICTURE");
    }
    const bool quiet = line.has(o::quiet);
    const bool explain = line.has(o::explain);
    int first = line.firstOperand();
    if (ranged) {
        std::int32_t min = 0;
        std::int32_t max = 0;
        const char* const minText = line.argument(o::range, 0);
        const char* const maxText = line.argument(o::range, 1);
        if (!parseBound(minText, min)) return line.usageError(err, "bad bound", minText);
        if (!parseBound(maxText, max)) return line.usageError(err, "bad bound", maxText);
        if (min > max) return line.usageError(err, "MIN is greater than MAX");
        RangeJudge judge(min, max, explain);
        return checkTexts(judge, argc, args, first, in, out, err, quiet, utf8);
    }
    if (listed) {
        StringIndex index(line.has(o::ignoreCase) ? StringIndex::Mode::ignoreCase
                                                  : StringIndex::Mode::exact);
        if (!loadList(line.argument(o::list), index, utf8, err)) return 2;
        ListJudge judge(index, explain);
        return checkTexts(judge, argc, args, first, in, out, err, quiet, utf8);
    }
    const char* picture = args[first] != nullptr ? args[first] : "";
    ++first;
    std::string converted;
    if (utf8) {
        if (!convertPicture(picture, converted, kCheckForm.prefix, err)) return 2;
        picture = converted.c_str();
    }
    if (reportPictureError(picture, kCheckForm.prefix, err)) return 2;
    PictureJudge judge(picture, line.has(o::fill), explain);
    if (!judge.usable()) {
        std::fputs("valdemo: check: out of memory\n", err);
        return 2;
    }
    return checkTexts(judge, argc, args, first, in, out, err, quiet, utf8);
}

}  // namespace valdemo
