/*
 * Supplies the behaviour of a validator that accepts everything, has no error text and transfers
 * no data. Derived classes replace single steps of it: validate asks isValid and on refusal calls
 * error, which shows what errorMessage returns. An empty text shows nothing.
 */
#include <valdemo/validation/validator.h>

#include <cstring>
#include <new>

#include <valdemo/validation/next_keys.h>

namespace valdemo {

TValidator::TValidator() : status(vsOk), options(0) {}

TValidator::TValidator(StreamableInit) : status(vsOk), options(0) {}

void TValidator::error() {
    const std::string text = errorMessage();
    if (!text.empty()) reportError(text.c_str(), ErrorButton::ok);
}

std::string TValidator::errorMessage() const {
    return std::string();
}

Boolean TValidator::isValidInput(char*, Boolean) {
    return True;
}

Boolean TValidator::isValid(const char*) {
    return True;
}

ushort TValidator::transfer(char*, void*, ushort) {
    return 0;
}

TNextKeys TValidator::nextKeys(const TEditState& at) {
    return tryEveryKey(this, at);
}

std::string TValidator::describeNextKeys(const TEditState&, const TNextKeys& keys, int maxWidth) {
    return describeKeySet(keys, maxWidth);
}

// Grows the prefix one character at a time until isValidInput refuses it. Each try gets a fresh
// copy, since the check takes a writable buffer. If "12" passes and "12x" does not, the result is
// 2; null gives 0.
int TValidator::fittingLength(const char* s) {
    const int n = s != nullptr ? static_cast<int>(strnlen(s, kEditBufferSize - 1)) : 0;
    for (int k = 1; k <= n; ++k) {
        char buf[kEditBufferSize] = {};
        std::memcpy(buf, s, static_cast<std::size_t>(k));
        if (!isValidInput(buf, True)) return k - 1;
    }
    return n;
}

Boolean TValidator::validate(const char* s) {
    if (isValid(s)) return True;
    error();
    return False;
}

void TValidator::write(opstream& os) {
    os.writeWord(options);
}

void* TValidator::read(ipstream& is) {
    options = is.readWord();
    // The status is not in the stream, so it starts afresh.
    status = vsOk;
    return this;
}

TStreamable* TValidator::build() {
    return new (std::nothrow) TValidator(streamableInit);
}

}  // namespace valdemo
