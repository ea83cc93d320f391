#include <valdemo/validation/picture_validator.h>

#include <cstring>
#include <new>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/next_keys.h>

namespace valdemo {

// The matcher works on the input line's edit buffer.
static_assert(picture_notation::kBufferSize == kEditBufferSize);

using picture_notation::kBufferSize;

TPXPictureValidator::TPXPictureValidator(const char* aPic, Boolean autoFill)
    : pattern(newStr(aPic)), patternPos(0), inputPos(0) {
    if (autoFill) options |= voFill;
    char empty[1] = {'\0'};
    if (TPXPictureValidator::picture(empty, False) != Empty) status = vsSyntax;
}

TPXPictureValidator::TPXPictureValidator(StreamableInit s)
    : TValidator(s), pattern(nullptr), patternPos(0), inputPos(0) {}

TPXPictureValidator::~TPXPictureValidator() {
    delete[] pattern;
}

std::string TPXPictureValidator::errorMessage() const {
    std::string text = "Error in picture format.\n ";
    text += pattern != nullptr ? pattern : "";
    if (text.size() > kMaxErrorLength) text.resize(kMaxErrorLength);
    return text;
}

Boolean TPXPictureValidator::isValidInput(char* s, Boolean suppressFill) {
    if (pattern == nullptr) return True;
    const Boolean fill = (options & voFill) != 0 && !suppressFill;
    return picture(s, fill) != Mismatch;
}

Boolean TPXPictureValidator::isValid(const char* s) {
    if (pattern == nullptr) return True;
    char copy[kBufferSize];
    const std::size_t n = s != nullptr ? strnlen(s, kBufferSize) : 0;
    if (n >= kBufferSize) return False;  // cannot be judged in the buffer, so never passes
    if (n > 0) std::memcpy(copy, s, n);
    copy[n] = '\0';
    return picture(copy, False) == Complete;
}

TNextKeys TPXPictureValidator::nextKeys(const TEditState& at) {
    using picture_notation::isDigit;
    using picture_notation::isLetter;
    using picture_notation::upCase;
    // Every picture character that is not special might be a literal, and so is every escaped
    // one (count digits and ';' included: a kind too many costs a try, never a wrong answer).
    bool literal[256] = {};
    if (pattern != nullptr) {
        for (const char* p = pattern; *p != '\0'; ++p) {
            if (*p == ';' && p[1] != '\0') literal[static_cast<uchar>(upCase(*++p))] = true;
            if (!picture_notation::isSpecial(*p)) literal[static_cast<uchar>(upCase(*p))] = true;
        }
    }
    enum { digit, capital, small, other, kinds };
    int first[kinds] = {-1, -1, -1, -1};
    uchar kind[256];
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        kind[c] = static_cast<uchar>(c);
        // Control characters are never typed: a kind's character must be one that is.
        if (c < kFirstTypedChar || ch == ' ' || literal[static_cast<uchar>(upCase(ch))]) continue;
        const int k = isDigit(ch)        ? digit
                      : !isLetter(ch)    ? other
                      : upCase(ch) == ch ? capital
                                         : small;
        if (first[k] < 0) first[k] = c;
        kind[c] = static_cast<uchar>(first[k]);
    }
    return tryKeyKinds(this, at, kind);
}

void TPXPictureValidator::write(opstream& os) {
    TValidator::write(os);
    os.writeString(pattern);
}

void* TPXPictureValidator::read(ipstream& is) {
    TValidator::read(is);
    delete[] pattern;
    pattern = is.readString();
    patternPos = 0;
    inputPos = 0;
    return this;
}

TStreamable* TPXPictureValidator::build() {
    return new (std::nothrow) TPXPictureValidator(streamableInit);
}

// The cursors are the match's scratch state; they are left where the match left them.
PictureResult TPXPictureValidator::picture(char* input, Boolean autoFill) {
    PictureProgram::Cursors c;
    const PictureResult r = program_.run(pattern, input, autoFill != False, c);
    if (program_.outOfMemory()) status = vsSyntax;  // no matcher: the validator is unusable
    patternPos = c.patternPos;
    inputPos = c.inputPos;
    return r;
}

}  // namespace valdemo
