#include "shell/check_command.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include <valdemo/custom/picture_variants.h>
#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include "shell/check_io.h"
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_syntax_error.h>
#include <valdemo/validation/picture_validator.h>

namespace valdemo {

const char kCheckSynopsis[] =
    "       valdemo check [--fill] [--quiet] [--] PICTURE [TEXT...]\n"
    "       valdemo check [--quiet] --range MIN MAX [--] [TEXT...]\n"
    "       valdemo check [--quiet] [--ignore-case] --list FILE [--] [TEXT...]\n";

namespace {

using check_io::kMaxText;
using check_io::LineReader;
using check_io::Output;

// The validator of a run: judges a text in a field-sized buffer, which it may rewrite.
class Judge {
  public:
    Judge(std::string_view pass, std::string_view fail) : pass_(pass), fail_(fail) {}
    virtual ~Judge() = default;
    Judge(const Judge&) = delete;
    Judge& operator=(const Judge&) = delete;

    // The result word; passed when the text counts as good.
    virtual std::string_view judge(char* text, bool& passed) = 0;
    // The word for a text that no field can hold.
    std::string_view refusal() const { return fail_; }

  protected:
    std::string_view word(bool passed) const { return passed ? pass_ : fail_; }

  private:
    const std::string_view pass_;
    const std::string_view fail_;
};

class PictureJudge : public Judge {
  public:
    PictureJudge(const char* picture, bool fill)
        : Judge("Complete", "Mismatch"), v_(picture, False), fill_(fill) {}
    bool usable() const { return v_.status == vsOk; }
    std::string_view judge(char* text, bool& passed) override {
        const PictureResult r = v_.picture(text, fill_ ? True : False);
        passed = r == Complete;
        // The picture passed the syntax check, so the match answers one of the first four.
        return pictureResultName(r);
    }

  private:
    TPXPictureValidator v_;
    const bool fill_;
};

class RangeJudge : public Judge {
  public:
    RangeJudge(std::int32_t min, std::int32_t max) : Judge("Valid", "Invalid"), v_(min, max) {}
    std::string_view judge(char* text, bool& passed) override {
        passed = v_.isValid(text) != False;
        return word(passed);
    }

  private:
    TRangeValidator v_;
};

// Owns its validator, which owns the list.
class ListJudge : public Judge {
  public:
    ListJudge(TStringLookupValidator* v, bool ignoreCase)
        : Judge("Valid", "Invalid"), v_(v), ignoreCase_(ignoreCase) {}
    ~ListJudge() override { TObject::destroy(v_); }
    std::string_view judge(char* text, bool& passed) override {
        // As typed into the field: the text takes the case of the entry it begins.
        if (ignoreCase_) v_->isValidInput(text, False);
        passed = v_->isValid(text) != False;
        return word(passed);
    }

  private:
    TStringLookupValidator* const v_;
    const bool ignoreCase_;
};

// Judges each text and prints its line; remembers whether every text passed.
class Checker {
  public:
    Checker(Judge& judge, Output& out, bool quiet) : judge_(judge), out_(out), quiet_(quiet) {}

    void line(const char* p, std::size_t n, bool nul) {
        if (nul && std::memchr(p, '\0', n) != nullptr) {
            allPassed_ = false;
            out_.putLine(judge_.refusal(), p, n);
            return;
        }
        char text[kMaxText + 1];
        std::memcpy(text, p, n);
        text[n] = '\0';
        bool passed = false;
        const std::string_view word = judge_.judge(text, passed);
        if (!passed) allPassed_ = false;
        if (!quiet_) out_.putLine(word, text, strnlen(text, kMaxText));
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

    bool allPassed() const { return allPassed_; }

  private:
    Judge& judge_;
    Output& out_;
    const bool quiet_;
    bool allPassed_ = true;
};

// Fills a string list from a file's lines; stops taking lines at the first fault.
class ListLoader {
  public:
    explicit ListLoader(TStringCollection& list) : list_(list) {}

    void line(const char* p, std::size_t n, bool nul) {
        ++lineNo_;
        if (fault_ != nullptr || n == 0) return;
        if (nul && std::memchr(p, '\0', n) != nullptr) return fail("a NUL byte");
        char text[kMaxText + 1];
        std::memcpy(text, p, n);
        text[n] = '\0';
        ccIndex at = 0;
        if (list_.search(text, at)) return;  // a duplicate
        if (list_.getCount() >= maxCollectionSize) return fail("more strings than a list holds");
        char* copy = newStr(text);
        if (copy == nullptr || list_.insert(copy) < 0) {
            delete[] copy;
            fail("out of memory");
        }
    }
    void longPart(const char*, std::size_t, bool first) {
        if (first) {
            ++lineNo_;
            if (fault_ == nullptr) fail("a string longer than 255 bytes");
        }
    }
    void longEnd() {}
    void idle() {}

    const char* fault() const { return fault_; }
    long faultLine() const { return faultLine_; }

  private:
    void fail(const char* why) {
        fault_ = why;
        faultLine_ = lineNo_;
    }

    TStringCollection& list_;
    long lineNo_ = 0;
    const char* fault_ = nullptr;
    long faultLine_ = 0;
};

int usageError(std::FILE* err, const char* what, const char* arg = nullptr) {
    std::fputs("valdemo: check: ", err);
    std::fputs(what, err);
    if (arg != nullptr) std::fprintf(err, " '%s'", arg);
    std::fputc('\n', err);
    std::fputs("Usage:\n", err);
    std::fputs(kCheckSynopsis, err);
    return 2;
}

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
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

struct Options {
    bool fill = false;
    bool quiet = false;
    bool ignoreCase = false;
    bool help = false;
    const char* min = nullptr;  // with --range
    const char* max = nullptr;
    const char* list = nullptr;  // with --list
    int operands = 0;            // index of the first operand
};

// The options; 0 when they are usable, else the status after the message.
int parseOptions(int argc, char** args, Options& o, std::FILE* err) {
    int i = 0;
    for (; i < argc; ++i) {
        const char* a = args[i] != nullptr ? args[i] : "";
        if (std::strcmp(a, "--") == 0) {
            ++i;
            break;
        }
        // "-" and anything starting with "-" and a digit are operands: no option looks like a
        // negative number.
        if (a[0] != '-' || a[1] == '\0' || (a[1] >= '0' && a[1] <= '9')) break;
        bool* flag = std::strcmp(a, "--fill") == 0          ? &o.fill
                     : std::strcmp(a, "--quiet") == 0       ? &o.quiet
                     : std::strcmp(a, "--ignore-case") == 0 ? &o.ignoreCase
                     : std::strcmp(a, "--help") == 0        ? &o.help
                                                            : nullptr;
        if (flag != nullptr) {
            if (*flag) return usageError(err, "repeated option", a);
            *flag = true;
        } else if (std::strcmp(a, "--range") == 0) {
            // The bounds are taken as they come, so that "-5" is a bound.
            if (o.min != nullptr) return usageError(err, "repeated option", a);
            if (i + 2 >= argc) return usageError(err, "--range needs MIN and MAX");
            o.min = args[++i];
            o.max = args[++i];
        } else if (std::strcmp(a, "--list") == 0) {
            if (o.list != nullptr) return usageError(err, "repeated option", a);
            if (i + 1 >= argc) return usageError(err, "--list needs a FILE");
            o.list = args[++i];
        } else {
            return usageError(err, "unknown option", a);
        }
    }
    o.operands = i;
    if (o.help) return 0;
    if (o.min != nullptr && o.list != nullptr) {
        return usageError(err, "--range and --list exclude each other");
    }
    if (o.fill && (o.min != nullptr || o.list != nullptr)) {
        return usageError(err, "--fill goes only with a picture");
    }
    if (o.ignoreCase && o.list == nullptr) return usageError(err, "--ignore-case needs --list");
    if (o.min == nullptr && o.list == nullptr && i >= argc) {
        return usageError(err, "missing PICTURE");
    }
    return 0;
}

// The list validator over the file's lines, or null after the message.
TStringLookupValidator* loadList(const char* path, bool ignoreCase, std::FILE* err, int& status) {
    status = 2;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::fprintf(err, "valdemo: check: cannot read '%s': %s\n", path, std::strerror(errno));
        return nullptr;
    }
    TStringCollection* list = new (std::nothrow) TStringCollection(64, 64);
    bool read = false;
    const char* fault = "out of memory";
    long faultLine = 0;
    if (list != nullptr) {
        ListLoader loader(*list);
        LineReader reader;
        read = reader.run(f, loader);
        fault = loader.fault();
        faultLine = loader.faultLine();
    }
    const int readErrno = errno;
    std::fclose(f);
    if (list != nullptr && !read) {
        std::fprintf(err, "valdemo: check: cannot read '%s': %s\n", path, std::strerror(readErrno));
        TObject::destroy(list);
        return nullptr;
    }
    if (fault != nullptr) {
        if (faultLine > 0) {
            std::fprintf(err, "valdemo: check: %s, line %ld: %s\n", path, faultLine, fault);
        } else {
            std::fprintf(err, "valdemo: check: %s\n", fault);
        }
        if (list != nullptr) TObject::destroy(list);
        return nullptr;
    }
    TStringLookupValidator* v = ignoreCase ? new (std::nothrow) TICStringLookupValidator(list)
                                           : new (std::nothrow) TStringLookupValidator(list);
    if (v == nullptr) {
        TObject::destroy(list);
        std::fputs("valdemo: check: out of memory\n", err);
        return nullptr;
    }
    status = 0;
    return v;
}

// The texts of the operands from first on, or the lines of in.
int checkTexts(Judge& judge, int argc, char** args, int first, std::FILE* in, std::FILE* out,
               std::FILE* err, bool quiet) {
    Output output(out, quiet);
    if (!output.ready()) {
        std::fputs("valdemo: check: out of memory\n", err);
        return 2;
    }
    Checker checker(judge, output, quiet);
    if (first < argc) {
        for (int i = first; i < argc; ++i) {
            const char* t = args[i] != nullptr ? args[i] : "";
            const std::size_t n = std::strlen(t);
            if (n <= kMaxText) {
                checker.line(t, n, false);
            } else {
                checker.longPart(t, n, true);
                checker.longEnd();
            }
        }
    } else {
        LineReader reader;
        if (!reader.run(in, checker)) {
            const int e = errno;
            output.finish();
            std::fprintf(err, "valdemo: check: cannot read the input: %s\n", std::strerror(e));
            return 2;
        }
    }
    if (!output.finish()) {
        std::fprintf(err, "valdemo: check: cannot write the results: %s\n", std::strerror(errno));
        return 2;
    }
    return checker.allPassed() ? 0 : 1;
}

}  // namespace

bool reportPictureError(const char* picture, std::FILE* err) {
    PictureSyntaxError fault;
    if (!describePictureError(picture, fault)) return false;
    std::fprintf(err, "valdemo: picture error at column %d: %s\n", fault.position + 1,
                 fault.reason);
    return true;
}

int runCheckCommand(int argc, char** args, std::FILE* in, std::FILE* out, std::FILE* err) {
    Options o;
    if (const int status = parseOptions(argc, args, o, err); status != 0) return status;
    if (o.help) {
        std::fputs("Usage:\n", out);
        std::fputs(kCheckSynopsis, out);
        return 0;
    }
    int first = o.operands;
    if (o.min != nullptr) {
        std::int32_t min = 0;
        std::int32_t max = 0;
        if (!parseBound(o.min, min)) return usageError(err, "bad bound", o.min);
        if (!parseBound(o.max, max)) return usageError(err, "bad bound", o.max);
        if (min > max) return usageError(err, "MIN is greater than MAX");
        RangeJudge judge(min, max);
        return checkTexts(judge, argc, args, first, in, out, err, o.quiet);
    }
    if (o.list != nullptr) {
        int status = 0;
        TStringLookupValidator* v = loadList(o.list, o.ignoreCase, err, status);
        if (v == nullptr) return status;
        ListJudge judge(v, o.ignoreCase);
        return checkTexts(judge, argc, args, first, in, out, err, o.quiet);
    }
    const char* picture = args[first] != nullptr ? args[first] : "";
    ++first;
    if (reportPictureError(picture, err)) return 2;
    PictureJudge judge(picture, o.fill);
    if (!judge.usable()) {
        std::fputs("valdemo: check: out of memory\n", err);
        return 2;
    }
    return checkTexts(judge, argc, args, first, in, out, err, o.quiet);
}

}  // namespace valdemo
