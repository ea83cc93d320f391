// Fuzz target for the picture matcher. Input layout: one length byte n, then n bytes of picture
// (any bytes; a zero byte ends the picture early), then the text (cut to 255 characters).
// Every entry point runs on a heap buffer of exactly 256 bytes, so that any write or read past
// it is caught, and the answers are checked against each other. Each call is also made on a
// validator whose match is the tests' reference procedures (support/picture_reference.h), which
// must give the same answer and leave the same bytes in the buffer, unless the reference gives
// up at the step budget: then the validator's answer to picture() must be the one the reference
// gives with a larger budget (when it finishes within it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/picture_validator.h>
#include "support/picture_reference.h"

using namespace valdemo;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

struct Buffer {
    Buffer() : data(new char[256]) {}
    ~Buffer() { delete[] data; }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    void set(const char* text, std::size_t n) {
        std::memcpy(data, text, n);
        data[n] = '\0';
    }
    char* data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t picLen = bytes[0] < size - 1 ? bytes[0] : size - 1;
    char picture[256];
    std::memcpy(picture, bytes + 1, picLen);
    picture[picLen] = '\0';

    const char* rest = reinterpret_cast<const char*>(bytes + 1 + picLen);
    std::size_t textLen = size - 1 - picLen;
    if (textLen > 255) textLen = 255;
    const void* nul = std::memchr(rest, '\0', textLen);
    if (nul != nullptr) textLen = static_cast<std::size_t>(static_cast<const char*>(nul) - rest);

    TPXPictureValidator v(picture, True);
    const bool usable = v.status == vsOk;
    Buffer buf;

    ReferenceValidator reference(picture, True);
    require(reference.status == v.status);
    Buffer referenceBuf;
    // Runs call on both validators, each on its own buffer holding the text and the same bytes
    // after it; false when the reference gave up at the budget (fast: the validator's answer,
    // buf its buffer).
    int fast = 0;
    auto bothWays = [&](auto call) {
        std::memset(buf.data, 'Z', 256);
        std::memset(referenceBuf.data, 'Z', 256);
        buf.set(rest, textLen);
        referenceBuf.set(rest, textLen);
        fast = call(v, buf.data);
        const int slow = call(reference, referenceBuf.data);
        if (reference.lastSteps > TPXPictureValidator::kMaxSteps) return false;
        require(slow == fast);
        require(std::memcmp(buf.data, referenceBuf.data, 256) == 0);
        return true;
    };
    for (bool autoFill : {false, true}) {
        if (bothWays([&](TPXPictureValidator& w, char* s) { return int(w.picture(s, autoFill)); }))
            continue;
        // Beyond the budget: against the reference with a larger one.
        PictureReference larger(picture, 1L << 22);
        Buffer largerBuf;
        std::memset(largerBuf.data, 'Z', 256);
        largerBuf.set(rest, textLen);
        const PictureResult r = larger.run(largerBuf.data, autoFill);
        if (larger.steps() > (1L << 22)) continue;
        require(int(r) == fast);
        require(std::memcmp(buf.data, largerBuf.data, 256) == 0);
    }
    bothWays([](TPXPictureValidator& w, char* s) { return int(w.isValid(s)); });
    for (bool suppress : {false, true}) {
        bothWays([&](TPXPictureValidator& w, char* s) { return int(w.isValidInput(s, suppress)); });
    }

    for (bool autoFill : {false, true}) {
        buf.set(rest, textLen);
        const PictureResult r = v.picture(buf.data, autoFill);
        require(r <= BadPicture);
        require((r == BadPicture) == !usable);
        require((r == Empty) == (usable && textLen == 0));
        const std::size_t after = std::strlen(buf.data);
        require(after <= 255);
        // Without auto-fill the match may rewrite characters but never changes the length.
        if (!autoFill || r == BadPicture) require(after == textLen);
    }

    buf.set(rest, textLen);
    const bool valid = v.isValid(buf.data);
    require(std::memcmp(buf.data, rest, textLen) == 0);  // isValid never touches the text
    buf.set(rest, textLen);
    const PictureResult plain = v.picture(buf.data, false);
    require(valid == (plain == Complete));

    buf.set(rest, textLen);
    const bool input = v.isValidInput(buf.data, True);
    require(input == (plain != Mismatch));
    require(std::strlen(buf.data) == textLen);
    buf.set(rest, textLen);
    v.isValidInput(buf.data, False);
    require(std::strlen(buf.data) <= 255);

    // A validator kept across inputs whose pattern is replaced as a derived class does (a new
    // block, or the old one rewritten in place when the length allows) answers like the fresh
    // one: what it keeps from earlier pictures must not survive a change.
    static TPXPictureValidator reused("#", True);
    if (reused.pattern != nullptr && std::strlen(reused.pattern) == picLen && picLen > 0) {
        std::memcpy(reused.pattern, picture, picLen);
    } else {
        delete[] reused.pattern;
        reused.pattern = newStr(picture);
    }
    for (bool autoFill : {false, true}) {
        buf.set(rest, textLen);
        const PictureResult fresh = v.picture(buf.data, autoFill);
        char expected[256];
        std::memcpy(expected, buf.data, std::strlen(buf.data) + 1);
        buf.set(rest, textLen);
        const PictureResult kept = reused.picture(buf.data, autoFill);
        require(kept == fresh);
        require(std::strcmp(buf.data, expected) == 0);
    }
    return 0;
}
