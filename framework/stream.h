// Object streams: little-endian integers, length-prefixed strings and tagged object references.
//
// Object reference framing:
//   0                                   null reference
//   1, index (16-bit)                   object already written to / read from this stream
//   2, '[', name (stream string), fields as the object's write() produces them, ']'
// A stream string is a length byte and that many characters (no terminator); the single byte
// 255 is the null string, so a stored string holds at most 254 characters.
//
// Reading never trusts the bytes: a truncated record, an unknown class name, a back-reference
// out of range, a missing ']' or nesting deeper than kMaxNesting puts the stream into the
// failed state, after which every read yields zero/null and nothing more is consumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/types.h"

// Marker for the stream constructors that build an empty object for read() to fill.
enum StreamableInit { streamableInit };

class ipstream;
class opstream;

class TStreamable {
public:
    virtual ~TStreamable() = default;
    // Writes the object's fields (the framing around them is the stream's).
    virtual void write(opstream& os) = 0;
    // Reads the object's fields into this object; returns the object's own address.
    virtual void* read(ipstream& is) = 0;
    // The registered class name.
    virtual const char* streamableName() const = 0;
};

using BUILDER = TStreamable* (*)();

// A registration record: creating one registers a class with the object stream. Records are
// static objects; the registry keeps them in the order they were created.
class TStreamableClass {
public:
    TStreamableClass(const char* name, BUILDER build, std::ptrdiff_t delta);
    TStreamableClass(const TStreamableClass&) = delete;
    TStreamableClass& operator=(const TStreamableClass&) = delete;

    const char* const name;
    const BUILDER build;
    // Distance from the start of an object of the class to its TStreamable part.
    const std::ptrdiff_t delta;

    // The record registered under `name`, or null.
    static const TStreamableClass* lookup(const char* name);
    // All records in registration order.
    static std::size_t count();
    static const TStreamableClass* at(std::size_t index);
};

// The distance from a T to its TStreamable part.
template <class T>
std::ptrdiff_t streamableDelta();

class pstream {
public:
    bool good() const { return !failed_; }
    bool fail() const { return failed_; }
    void setFail() { failed_ = true; }

protected:
    bool failed_ = false;
};

class opstream : public pstream {
public:
    opstream() = default;

    const std::vector<uchar>& bytes() const { return buf_; }

    void writeByte(uchar v);
    void writeWord(ushort v);
    void writeLong(std::uint32_t v);
    void writeDouble(double v);  // 8 bytes, IEEE 754, little-endian
    void writeBytes(const void* data, std::size_t n);
    // Stream string; null writes 255; a longer string is cut to its first 254 characters.
    void writeString(const char* s);
    // Object reference with its framing; an object already written becomes a back-reference.
    void writeObject(const TStreamable* obj);

    opstream& operator<<(uchar v) { writeByte(v); return *this; }
    opstream& operator<<(ushort v) { writeWord(v); return *this; }
    opstream& operator<<(short v) { writeWord(static_cast<ushort>(v)); return *this; }
    opstream& operator<<(std::int32_t v) { writeLong(static_cast<std::uint32_t>(v)); return *this; }
    opstream& operator<<(std::uint32_t v) { writeLong(v); return *this; }
    opstream& operator<<(double v) { writeDouble(v); return *this; }
    opstream& operator<<(const TStreamable* obj) { writeObject(obj); return *this; }

private:
    std::vector<uchar> buf_;
    std::vector<const TStreamable*> written_;
};

class ipstream : public pstream {
public:
    static constexpr int kMaxNesting = 32;

    ipstream(const void* data, std::size_t size);
    ~ipstream();

    std::size_t remaining() const { return size_ - pos_; }

    uchar readByte();
    ushort readWord();
    std::uint32_t readLong();
    double readDouble();
    bool readBytes(void* data, std::size_t n);  // false (and failed) if fewer than n bytes remain
    // A stream string as a new[] copy (caller delete[]s it); null for 255 or on failure.
    char* readString();
    // A stream string into buf (always terminated, cut to bufSize - 1); returns buf, or null for
    // the null string or on failure.
    char* readString(char* buf, std::size_t bufSize);

    // An object reference. Returns the object's TStreamable part (null for a null reference or on
    // failure). A back-reference yields the very object read earlier in this stream. An object
    // whose own read leaves the stream failed is destroyed and null is returned.
    TStreamable* readObject();
    // An object that the caller will own: like readObject, but a back-reference is refused (an
    // owned object cannot have two owners), and an object that is not a T is destroyed; both fail
    // the stream and give null.
    template <class T>
    T* readOwned();
    // A non-owning reference to an object of type T (back-references allowed; a newly built
    // object of another type is destroyed).
    template <class T>
    T* readRef();

    ipstream& operator>>(uchar& v) { v = readByte(); return *this; }
    ipstream& operator>>(ushort& v) { v = readWord(); return *this; }
    ipstream& operator>>(short& v) { v = static_cast<short>(readWord()); return *this; }
    ipstream& operator>>(std::int32_t& v) { v = static_cast<std::int32_t>(readLong()); return *this; }
    ipstream& operator>>(std::uint32_t& v) { v = readLong(); return *this; }
    ipstream& operator>>(double& v) { v = readDouble(); return *this; }

private:
    TStreamable* readObjectImpl(bool allowBackReference);
    // Destroys an object that was built by this stream but not handed to anyone.
    void discard(TStreamable* obj);
    // Whether the last readObjectImpl built `obj` (rather than resolving a back-reference).
    bool builtLast(const TStreamable* obj) const { return obj == lastBuilt_; }

    const uchar* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<TStreamable*> read_;  // objects read so far, by back-reference index
    TStreamable* lastBuilt_ = nullptr;
};

template <class T>
std::ptrdiff_t streamableDelta() {
    // Only the address of the never-constructed storage is used, to measure the base offset.
    alignas(T) static unsigned char probe[sizeof(T)];
    T* obj = reinterpret_cast<T*>(probe);
    return reinterpret_cast<unsigned char*>(static_cast<TStreamable*>(obj)) - probe;
}

template <class T>
T* ipstream::readOwned() {
    TStreamable* s = readObjectImpl(false);
    if (s == nullptr) return nullptr;
    T* t = dynamic_cast<T*>(s);
    if (t == nullptr) {
        discard(s);
        setFail();
    }
    return t;
}

template <class T>
T* ipstream::readRef() {
    TStreamable* s = readObjectImpl(true);
    if (s == nullptr) return nullptr;
    T* t = dynamic_cast<T*>(s);
    if (t == nullptr) {
        if (builtLast(s)) discard(s);
        setFail();
    }
    return t;
}
