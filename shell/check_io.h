// The checker's input and output: results gathered into one buffer and written in large
// pieces, and the input split into lines as it arrives. Header only: the reader is a template
// over the sink that judges each line.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace valdemo {

namespace check_io {

constexpr std::size_t kMaxText = 255;  // what a field holds; its buffer has one byte more
// The most bytes 255 characters of code page 437 take in UTF-8 (three each at most).
constexpr std::size_t kMaxUtf8Text = 3 * kMaxText;
constexpr std::size_t kReadSize = 1 << 18;    // bytes read from the input at a time
constexpr std::size_t kOutputSize = 1 << 16;  // bytes of results gathered before a write

// The results, gathered in one buffer and written when it is full and at the end; nothing at all
// when quiet. After the first failed write nothing more is written.
class Output {
  public:
    Output(std::FILE* f, bool quiet) : f_(f), quiet_(quiet) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool ready() const { return quiet_ || buf_ != nullptr; }

    void put(const char* p, std::size_t n) {
        if (quiet_ || n == 0) return;
        if (n > kOutputSize - used_) {
            flush();
            if (n > kOutputSize) {
                write(p, n);
                return;
            }
        }
        std::memcpy(buf_.get() + used_, p, n);
        used_ += n;
    }
    void put(char c) { put(&c, 1); }
    // word, a tab, the text and a newline.
    // word, a tab, the text and, when note is not empty, a tab and the note; then a newline.
    void putLine(std::string_view word, const char* text, std::size_t n,
                 std::string_view note = {}) {
        if (quiet_) return;
        const std::size_t extra = note.empty() ? 0 : note.size() + 1;
        const std::size_t total = word.size() + n + 2 + extra;
        if (total > kOutputSize - used_) {
            flush();
            if (total > kOutputSize) {
                put(word.data(), word.size());
                put('\t');
                put(text, n);
                if (!note.empty()) {
                    put('\t');
                    put(note.data(), note.size());
                }
                put('\n');
                return;
            }
        }
        char* at = buf_.get() + used_;
        std::memcpy(at, word.data(), word.size());
        at += word.size();
        *at++ = '\t';
        std::memcpy(at, text, n);
        at += n;
        if (!note.empty()) {
            *at++ = '\t';
            std::memcpy(at, note.data(), note.size());
            at += note.size();
        }
        *at = '\n';
        used_ += total;
    }

    // Hands what is gathered to the stream and the stream's buffer to the system.
    void flush() {
        if (quiet_) return;
        if (used_ > 0) write(buf_.get(), used_);
        used_ = 0;
        if (ok_ && std::fflush(f_) != 0) fail();
    }
    // Everything written, without an error on the way.
    bool finish() {
        flush();
        return ok_;
    }
    bool failed() const { return !ok_; }
    // The errno of the failed write.
    int error() const { return error_; }

  private:
    void write(const char* p, std::size_t n) {
        if (ok_ && std::fwrite(p, 1, n, f_) != n) fail();
    }
    void fail() {
        ok_ = false;
        error_ = errno != 0 ? errno : EIO;
    }

    std::FILE* const f_;
    const bool quiet_;
    std::unique_ptr<char[]> buf_{quiet_ ? nullptr : new (std::nothrow) char[kOutputSize]};
    std::size_t used_ = 0;
    bool ok_ = true;
    int error_ = 0;
};

// Splits the input into lines of at most maxLine bytes (255, or kMaxUtf8Text for UTF-8 input)
// for a sink:
//   line(p, n, nul)       a whole line of at most maxLine bytes, newline and trailing CR removed;
//                         nul false when it certainly holds no NUL byte;
//   longPart(p, n, first) the bytes of a longer line, in pieces, the trailing CR removed;
//   longEnd()             the end of such a line;
//   idle()                the input has nothing more for now (the next read may wait);
//   stopped()             true when nothing more is wanted: no line after it, no more reads.
// The last line counts whether or not it ends in a newline. false for a read error. A stream
// with a descriptor is read with read(2), so lines are handed on as they arrive; others (memory
// streams) through fread.
class LineReader {
  public:
    explicit LineReader(std::size_t maxLine = kMaxText)
        : maxLine_(maxLine < kMaxUtf8Text ? maxLine : kMaxUtf8Text) {}

    template <class Sink>
    bool run(std::FILE* in, Sink& sink);

  private:
    template <class Sink>
    void endLine(const char* p, std::size_t n, Sink& sink);
    template <class Sink>
    void stream(const char* p, std::size_t n, bool last, Sink& sink);
    // Up to n bytes into buf: the count, 0 at the end of the input, -1 for an error.
    static long readSome(std::FILE* in, int fd, char* buf, std::size_t n);

    const std::size_t maxLine_;
    char line_[kMaxUtf8Text + 1];  // a line met in two reads: up to maxLine_ bytes and a CR
    std::size_t lineLen_ = 0;
    bool long_ = false;     // inside a line over maxLine_ bytes, streamed to the sink
    bool heldCR_ = false;   // a CR ended the last piece streamed: dropped if the line ends there
    bool blockNul_ = true;  // the block being split may hold a NUL byte
};

// A complete line of n bytes from p (the part of it not already held in line_).
template <class Sink>
void LineReader::endLine(const char* p, std::size_t n, Sink& sink) {
    bool nul = blockNul_;
    if (!long_ && lineLen_ > 0 && lineLen_ + n <= maxLine_ + 1) {
        std::memcpy(line_ + lineLen_, p, n);
        p = line_;
        n += lineLen_;
        lineLen_ = 0;
        nul = true;  // its beginning came from another block
    }
    if (!long_ && lineLen_ == 0) {
        if (n > 0 && p[n - 1] == '\r') --n;
        if (n <= maxLine_) {
            sink.line(p, n, nul);
        } else {
            sink.longPart(p, n, true);
            sink.longEnd();
        }
        return;
    }
    stream(p, n, true, sink);
    sink.longEnd();
    long_ = false;
    heldCR_ = false;
}

// Bytes of a line over maxLine_ bytes; last when the line ends after them.
template <class Sink>
void LineReader::stream(const char* p, std::size_t n, bool last, Sink& sink) {
    if (!long_) {
        sink.longPart(line_, lineLen_, true);
        lineLen_ = 0;
        long_ = true;
    }
    if (n == 0) return;
    if (heldCR_) sink.longPart("\r", 1, false);
    heldCR_ = p[n - 1] == '\r';
    if (heldCR_) --n;
    if (last) heldCR_ = false;
    sink.longPart(p, n, false);
}

inline long LineReader::readSome(std::FILE* in, int fd, char* buf, std::size_t n) {
    if (fd < 0) {
        const std::size_t got = std::fread(buf, 1, n, in);
        return got == 0 && std::ferror(in) ? -1 : static_cast<long>(got);
    }
    for (;;) {
        const ssize_t got = ::read(fd, buf, n);
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
    }
}

template <class Sink>
bool LineReader::run(std::FILE* in, Sink& sink) {
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kReadSize]);
    if (buf == nullptr) {
        errno = ENOMEM;
        return false;
    }
    const int fd = fileno(in);
    while (!sink.stopped()) {
        const long got = readSome(in, fd, buf.get(), kReadSize);
        if (got < 0) return false;
        if (got == 0) break;
        const char* p = buf.get();
        const char* const end = p + got;
        // One look for NUL bytes in the block spares one in each of its lines.
        blockNul_ = std::memchr(p, '\0', static_cast<std::size_t>(got)) != nullptr;
        while (p < end && !sink.stopped()) {
            const auto* nl =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (nl != nullptr) {
                endLine(p, static_cast<std::size_t>(nl - p), sink);
                p = nl + 1;
                continue;
            }
            // The rest of the read is the beginning of a line.
            const std::size_t n = static_cast<std::size_t>(end - p);
            if (!long_ && lineLen_ + n <= maxLine_ + 1) {
                std::memcpy(line_ + lineLen_, p, n);
                lineLen_ += n;
            } else {
                stream(p, n, false, sink);
            }
            p = end;
        }
        if (static_cast<std::size_t>(got) < kReadSize) sink.idle();
    }
    blockNul_ = true;
    if ((long_ || lineLen_ > 0) && !sink.stopped()) endLine("", 0, sink);
    return true;
}

}  // namespace check_io

}  // namespace valdemo
