/*
 * Holds one reporter for the whole program and passes it error texts cut to kMaxErrorLength; with
 * no reporter set, an error is dropped.
 */
#include <valdemo/validation/error_reporter.h>

#include <cstring>

namespace valdemo {

namespace {

TErrorReporter* gReporter = nullptr;

}  // namespace

// Returns the previous reporter, so that a caller can restore it.
TErrorReporter* setErrorReporter(TErrorReporter* reporter) {
    TErrorReporter* old = gReporter;
    gReporter = reporter;
    return old;
}

TErrorReporter* errorReporter() {
    return gReporter;
}

void reportError(const char* text, ErrorButton button) {
    if (gReporter == nullptr) return;
    if (text == nullptr) text = "";
    char cut[kMaxErrorLength + 1];
    const std::size_t n = strnlen(text, kMaxErrorLength);
    std::memcpy(cut, text, n);
    cut[n] = '\0';
    gReporter->report(cut, button);
}

}  // namespace valdemo
