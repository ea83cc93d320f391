// Object streams: little-endian integers, length-prefixed strings and tagged object references.
//
// Object reference framing:
//   0                                   null reference
//   1, index (16-bit)                   object already written to / read from this stream
//   2, '[', name (stream string), fields as the object's write() produces them, ']'
// A stream string is a length byte and that many characters (no terminator); the single byte
// 255 is the null string, so a stored string holds at most 254 characters. Wider integers are
// little-endian; a double is its 8 IEEE 754 bytes, little-endian.
//
// Back-reference indices count the objects of one stream in the order their records begin: an
// object enters the table before its fields, so a reference inside it may point back to it.
//
// Reading never trusts the bytes. Any of these puts the stream into the failed state:
//   - fewer bytes left than a value needs (the partial value is not consumed);
//   - a tag other than 0/1/2, a missing '[' or ']', a null or unregistered class name;
//   - a registration without a builder, a builder that fails (no memory) or that builds an object
//     whose name or adjustment does not match the registration;
//   - a back-reference index not yet in the table;
//   - nesting of object records deeper than kMaxNesting;
//   - readOwned meeting a back-reference, readRef meeting a new object, either meeting an object
//     that is not a T;
//   - an object's read() answering null, or anything an object's read() itself refuses.
// The failed state is permanent: every later read yields zero/null and consumes nothing.
//
// Ownership while reading: an object whose record fails (inside its fields or at its ']') is
// destroyed by the stream and null is returned, so the caller never sees it. An object that was
// read completely belongs to whoever receives it; an outer object that sees the stream fail while
// reading its own fields has already stored null for whatever failed, and is destroyed in turn by
// its own reader. "Destroyed" means TObject::destroy for a TObject, delete otherwise (see
// destroyStreamable). Objects read stay in the table for the stream's lifetime: while reading
// from a stream goes on, do not destroy an object that a later back-reference could name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <valdemo/export.h>
#include <valdemo/objects/types.h>

namespace valdemo {

// Marker for the stream constructors that build an empty object for read() to fill.
enum StreamableInit { streamableInit };

class ipstream;
class opstream;

class VALDEMO_API TStreamable {
  public:
    virtual ~TStreamable() = default;
    // Writes the object's fields (the framing around them is the stream's).
    virtual void write(opstream& os) = 0;
    // Reads the object's fields into this object; returns the object's own address, or null to
    // refuse the record (the stream then fails and destroys the object).
    virtual void* read(ipstream& is) = 0;
    // The registered class name.
    virtual const char* streamableName() const = 0;
};

// Destroys an object through its streamable part: TObject::destroy when it is a TObject,
// delete otherwise; null does nothing.
VALDEMO_API void destroyStreamable(TStreamable* obj);

using BUILDER = TStreamable* (*)();

// A registration record: creating one registers a class with the object stream. Records are
// static objects; the registry keeps them in the order they were created (the registry itself
// needs no initialisation, so records in any translation unit may register at any time). When two
// records carry the same name, lookup finds the first.
class VALDEMO_API TStreamableClass {
  public:
    TStreamableClass(const char* name, BUILDER build, std::ptrdiff_t delta);
    TStreamableClass(const TStreamableClass&) = delete;
    TStreamableClass& operator=(const TStreamableClass&) = delete;

    const char* const name;
    const BUILDER build;
    // Distance from the start of an object of the class to its TStreamable part.
    const std::ptrdiff_t delta;

    // The record registered under `name`, or null (also for a null name).
    static const TStreamableClass* lookup(const char* name);
    // All records in registration order; at() is null for an index out of range.
    static std::size_t count();
    static const TStreamableClass* at(std::size_t index);

  private:
    const TStreamableClass* next_ = nullptr;
};

// The distance from a T to its TStreamable part (T: a concrete class with TStreamable as an
// unambiguous, non-virtual base).
template <class T>
std::ptrdiff_t streamableDelta();

class VALDEMO_API pstream {
  public:
    bool good() const { return !failed_; }
    bool fail() const { return failed_; }
    void setFail() { failed_ = true; }

  protected:
    bool failed_ = false;
};

class VALDEMO_API opstream : public pstream {
  public:
    // Back-reference indices are 16-bit: a stream holds at most this many distinct objects.
    static constexpr std::size_t kMaxObjects = 0x10000;

    opstream() = default;

    const std::vector<uchar>& bytes() const { return buf_; }

    // After a failure the write functions add nothing.
    void writeByte(uchar v);
    void writeWord(ushort v);
    void writeLong(std::uint32_t v);
    void writeDouble(double v);  // 8 bytes, IEEE 754, little-endian
    void writeBytes(const void* data, std::size_t n);
    // Stream string; null writes 255; a longer string is cut to its first 254 characters.
    void writeString(const char* s);
    // Object reference with its framing; an object already written becomes a back-reference.
    // An object whose streamableName is not registered, or one beyond kMaxObjects, fails the
    // stream (it could not be read back).
    void writeObject(const TStreamable* obj);

    opstream& operator<<(uchar v) {
        writeByte(v);
        return *this;
    }
    opstream& operator<<(ushort v) {
        writeWord(v);
        return *this;
    }
    opstream& operator<<(short v) {
        writeWord(static_cast<ushort>(v));
        return *this;
    }
    opstream& operator<<(std::int32_t v) {
        writeLong(static_cast<std::uint32_t>(v));
        return *this;
    }
    opstream& operator<<(std::uint32_t v) {
        writeLong(v);
        return *this;
    }
    opstream& operator<<(double v) {
        writeDouble(v);
        return *this;
    }
    opstream& operator<<(const TStreamable* obj) {
        writeObject(obj);
        return *this;
    }

  private:
    void writeLittleEndian(std::uint64_t v, std::size_t bytes);

    std::vector<uchar> buf_;
    std::unordered_map<const TStreamable*, ushort> written_;  // back-reference index by object
};

class VALDEMO_API ipstream : public pstream {
  public:
    static constexpr int kMaxNesting = 32;

    // The bytes are not copied: they must outlive the stream. data may be null when size is 0.
    ipstream(const void* data, std::size_t size);
    ~ipstream();
    ipstream(const ipstream&) = delete;
    ipstream& operator=(const ipstream&) = delete;

    std::size_t remaining() const { return size_ - pos_; }

    uchar readByte();
    ushort readWord();
    std::uint32_t readLong();
    double readDouble();
    // false (failed, and data zeroed) if fewer than n bytes remain.
    bool readBytes(void* data, std::size_t n);
    // A stream string as a new[] copy (caller delete[]s it); null for 255 or on failure.
    char* readString();
    // A stream string into buf (always terminated, cut to bufSize - 1, the rest of the string is
    // skipped); returns buf, or null for the null string (buf then holds "") or on failure. A
    // bufSize of 0 fails the stream.
    char* readString(char* buf, std::size_t bufSize);

    // An object reference. Returns the object's TStreamable part (null for a null reference or on
    // failure). A back-reference yields the very object read earlier in this stream, which belongs
    // to its first reader; a new object belongs to the caller. Use readOwned or readRef when the
    // difference matters.
    TStreamable* readObject();
    // An object that the caller will own: like readObject, but a back-reference is refused (an
    // owned object cannot have two owners), and an object that is not a T is destroyed; both fail
    // the stream and give null.
    template <class T>
    T* readOwned();
    // A non-owning reference to an object of type T that an owner read earlier in this stream:
    // null, or a back-reference. A new object record is refused before anything is built (no one
    // would own it), as is an object that is not a T; both fail the stream and give null. Writers
    // therefore write an object through its owner before any plain reference to it.
    template <class T>
    T* readRef();

    ipstream& operator>>(uchar& v) {
        v = readByte();
        return *this;
    }
    ipstream& operator>>(ushort& v) {
        v = readWord();
        return *this;
    }
    ipstream& operator>>(short& v) {
        v = static_cast<short>(readWord());
        return *this;
    }
    ipstream& operator>>(std::int32_t& v) {
        v = static_cast<std::int32_t>(readLong());
        return *this;
    }
    ipstream& operator>>(std::uint32_t& v) {
        v = readLong();
        return *this;
    }
    ipstream& operator>>(double& v) {
        v = readDouble();
        return *this;
    }

  private:
    // The next `bytes` bytes as a little-endian number; 0 (and the stream failed) when fewer
    // remain.
    std::uint64_t readLittleEndian(std::size_t bytes);
    enum class Accept { any, newOnly, backReferenceOnly };
    TStreamable* readObjectImpl(Accept accept);
    // Destroys an object that was built by this stream but not handed to anyone.
    static void discard(TStreamable* obj) { destroyStreamable(obj); }

    const uchar* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<TStreamable*> read_;  // objects read so far, by back-reference index
};

template <class T>
std::ptrdiff_t streamableDelta() {
    static_assert(std::is_base_of_v<TStreamable, T>, "T must be streamable");
    static_assert(
        requires(TStreamable * p) { static_cast<T*>(p); },
        "TStreamable must be an unambiguous, non-virtual base of T");
    // Storage for a T that is never constructed: only its address is formed and converted to the
    // non-virtual base, which is a fixed offset and reads nothing (no vptr, no field).
    union Storage {
        Storage() {}
        ~Storage() {}
        T object;
    } storage;
    const TStreamable* base = std::addressof(storage.object);
    return reinterpret_cast<const unsigned char*>(base) -
           reinterpret_cast<const unsigned char*>(std::addressof(storage));
}

template <class T>
T* ipstream::readOwned() {
    TStreamable* s = readObjectImpl(Accept::newOnly);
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
    TStreamable* s = readObjectImpl(Accept::backReferenceOnly);
    if (s == nullptr) return nullptr;
    T* t = dynamic_cast<T*>(s);
    if (t == nullptr) setFail();
    return t;
}

}  // namespace valdemo
