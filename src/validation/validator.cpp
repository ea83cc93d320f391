#include <valdemo/validation/validator.h>

#include <new>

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
    status = vsOk;
    return this;
}

TStreamable* TValidator::build() {
    return new (std::nothrow) TValidator(streamableInit);
}

}  // namespace valdemo
