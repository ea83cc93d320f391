/*
 * Turns values and whole object graphs into bytes and back. Class records link themselves into a
 * registry by name; the writer refuses objects whose class is not there, and the reader uses it to
 * build new ones. An object is stored as a tag, an opening byte, its class name, its fields and a
 * closing byte, and a repeated one as its index among the objects met so far. Both sides must
 * number objects in the same order for those indexes to agree. Errors stick: after the first
 * failure reads yield zero or null and writes add nothing, so callers may check once after several
 * calls.
 */
#include <valdemo/objects/stream.h>

#include <cstring>
#include <new>

#include <valdemo/objects/object.h>

namespace valdemo {

namespace {

constexpr uchar kTagNull = 0;
constexpr uchar kTagBackReference = 1;
constexpr uchar kTagObject = 2;
constexpr uchar kOpen = '[';
constexpr uchar kClose = ']';
// This length byte marks a null string, which is why real strings stop at 254 characters.
constexpr uchar kNullString = 255;
constexpr std::size_t kMaxString = 254;

// The registry is an intrusive list through the records themselves. Its state is constant-
// initialised, so a record constructed during any translation unit's static initialisation finds
// it ready, and nothing is allocated or destroyed.
struct Registry {
    TStreamableClass* first = nullptr;
    TStreamableClass* last = nullptr;
    std::size_t count = 0;
};

Registry& registry() {
    static constinit Registry r;
    return r;
}

}  // namespace

// Accepts null. The dynamic cast finds objects that are also a TObject, which must end through
// TObject::destroy instead of a plain delete.
void destroyStreamable(TStreamable* obj) {
    if (obj == nullptr) return;
    if (TObject* o = dynamic_cast<TObject*>(obj)) {
        TObject::destroy(o);
    } else {
        delete obj;
    }
}

// ---- registration ---------------------------------------------------------------------------

TStreamableClass::TStreamableClass(const char* aName, BUILDER aBuild, std::ptrdiff_t aDelta)
    : name(aName), build(aBuild), delta(aDelta) {
    Registry& r = registry();
    // Records are appended, so the list keeps construction order. It holds the record's own
    // address, so a record must stay in place while the registry is in use.
    if (r.last == nullptr) {
        r.first = this;
    } else {
        r.last->next_ = this;
    }
    r.last = this;
    ++r.count;
}

const TStreamableClass* TStreamableClass::lookup(const char* aName) {
    if (aName == nullptr) return nullptr;
    // If two records share a name, the one registered first is found.
    for (const TStreamableClass* c = registry().first; c != nullptr; c = c->next_)
        if (c->name != nullptr && std::strcmp(c->name, aName) == 0) return c;
    return nullptr;
}

std::size_t TStreamableClass::count() {
    return registry().count;
}

const TStreamableClass* TStreamableClass::at(std::size_t index) {
    const TStreamableClass* c = registry().first;
    while (c != nullptr && index > 0) {
        c = c->next_;
        --index;
    }
    // Null when index is past the last record.
    return c;
}

// ---- output ---------------------------------------------------------------------------------

void opstream::writeByte(uchar v) {
    if (fail()) return;
    buf_.push_back(v);
}

void opstream::writeLittleEndian(std::uint64_t v, std::size_t bytes) {
    // The lowest byte goes first whatever the machine's own order: 0x1234 in two bytes becomes
    // 0x34, 0x12.
    for (std::size_t i = 0; i < bytes; ++i) writeByte(static_cast<uchar>(v >> (8 * i)));
}

void opstream::writeWord(ushort v) {
    writeLittleEndian(v, 2);
}

void opstream::writeLong(std::uint32_t v) {
    writeLittleEndian(v, 4);
}

void opstream::writeDouble(double v) {
    static_assert(sizeof(double) == 8, "doubles are stored as 8 bytes");
    std::uint64_t bits;
    // Copying the bits into an integer gives doubles the same fixed byte order as the other
    // numbers.
    std::memcpy(&bits, &v, sizeof bits);
    writeLittleEndian(bits, 8);
}

void opstream::writeBytes(const void* data, std::size_t n) {
    if (fail() || n == 0) return;
    const uchar* p = static_cast<const uchar*>(data);
    buf_.insert(buf_.end(), p, p + n);
}

void opstream::writeString(const char* s) {
    if (s == nullptr) {
        writeByte(kNullString);
        return;
    }
    std::size_t n = std::strlen(s);
    // Longer text is cut without an error: 300 characters are stored as length 254 and the first
    // 254 bytes.
    if (n > kMaxString) n = kMaxString;
    writeByte(static_cast<uchar>(n));
    writeBytes(s, n);
}

void opstream::writeObject(const TStreamable* obj) {
    if (fail()) return;
    if (obj == nullptr) {
        writeByte(kTagNull);
        return;
    }
    // An object already entered is written as its index alone. This preserves sharing and ends
    // cycles: if the first object holds a child that points back to it, the child stores index 0.
    if (auto found = written_.find(obj); found != written_.end()) {
        writeByte(kTagBackReference);
        writeWord(found->second);
        return;
    }
    const char* name = obj->streamableName();
    // An unregistered class fails here, at writing, because the reader would have no builder for
    // it.
    if (TStreamableClass::lookup(name) == nullptr || written_.size() >= kMaxObjects) {
        setFail();
        return;
    }
    // Entered before the fields, in the same order the reader enters it.
    written_.emplace(obj, static_cast<ushort>(written_.size()));
    writeByte(kTagObject);
    writeByte(kOpen);
    writeString(name);
    // write() is not const: the framework's objects write themselves through a non-const call.
    const_cast<TStreamable*>(obj)->write(*this);
    // The reader checks this byte to notice a read that took more or fewer bytes than write
    // produced.
    writeByte(kClose);
}

// ---- input ----------------------------------------------------------------------------------

ipstream::ipstream(const void* data, std::size_t size)
    : data_(static_cast<const uchar*>(data)), size_(data == nullptr ? 0 : size) {}

ipstream::~ipstream() = default;

uchar ipstream::readByte() {
    if (fail() || remaining() < 1) {
        setFail();
        return 0;
    }
    return data_[pos_++];
}

std::uint64_t ipstream::readLittleEndian(std::size_t bytes) {
    if (fail() || remaining() < bytes) {
        setFail();
        return 0;
    }
    std::uint64_t v = 0;
    // Starts at the last byte, the highest one: 0x34, 0x12 gives 0x12 first and then 0x1234.
    for (std::size_t i = bytes; i > 0; --i) v = (v << 8) | data_[pos_ + i - 1];
    pos_ += bytes;
    return v;
}

ushort ipstream::readWord() {
    return static_cast<ushort>(readLittleEndian(2));
}

std::uint32_t ipstream::readLong() {
    return static_cast<std::uint32_t>(readLittleEndian(4));
}

double ipstream::readDouble() {
    const std::uint64_t bits = readLittleEndian(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool ipstream::readBytes(void* data, std::size_t n) {
    if (fail() || remaining() < n) {
        setFail();
        // The destination is cleared on failure, so a caller that ignores the result does not work
        // with uninitialised bytes.
        if (data != nullptr && n > 0) std::memset(data, 0, n);
        return false;
    }
    if (n > 0) std::memcpy(data, data_ + pos_, n);
    pos_ += n;
    return true;
}

char* ipstream::readString() {
    uchar n = readByte();
    // Null stands for a stored null string as well as a failure; fail() tells them apart. An empty
    // string comes back as an allocated "", and the caller must release the result with delete[].
    if (fail() || n == kNullString) return nullptr;
    if (remaining() < n) {
        setFail();
        return nullptr;
    }
    char* s = new (std::nothrow) char[n + 1];
    if (s == nullptr) {
        // Returning null would read as the null string: report the loss instead.
        setFail();
        return nullptr;
    }
    std::memcpy(s, data_ + pos_, n);
    s[n] = '\0';
    pos_ += n;
    return s;
}

char* ipstream::readString(char* buf, std::size_t bufSize) {
    if (buf == nullptr || bufSize == 0) {
        setFail();
        return nullptr;
    }
    buf[0] = '\0';
    uchar n = readByte();
    if (fail() || n == kNullString) return nullptr;
    if (remaining() < n) {
        setFail();
        return nullptr;
    }
    // Text that does not fit is cut, yet the position moves past all of it so that the next read
    // starts correctly. With bufSize 5 and 8 stored characters, 4 are kept and 8 are skipped.
    std::size_t kept = n < bufSize - 1 ? n : bufSize - 1;
    std::memcpy(buf, data_ + pos_, kept);
    buf[kept] = '\0';
    pos_ += n;
    return buf;
}

TStreamable* ipstream::readObject() {
    return readObjectImpl(Accept::any);
}

TStreamable* ipstream::readObjectImpl(Accept accept) {
    uchar tag = readByte();
    if (fail()) return nullptr;
    switch (tag) {
        case kTagNull:
            return nullptr;
        case kTagBackReference: {
            ushort index = readWord();
            if (fail()) return nullptr;
            // The index must name an object already entered. With newOnly a back reference is
            // refused even if its index is valid.
            if (accept == Accept::newOnly || index >= read_.size()) {
                setFail();
                return nullptr;
            }
            // This object may still be reading its own fields, when a child refers back to its
            // parent.
            return read_[index];
        }
        case kTagObject:
            break;
        default:
            setFail();
            return nullptr;
    }
    // depth_ counts the read calls in progress, so the limit bounds the recursion through nested
    // objects. The opening byte is consumed only if the first two checks pass.
    if (accept == Accept::backReferenceOnly || depth_ >= kMaxNesting || readByte() != kOpen) {
        setFail();
        return nullptr;
    }
    // Holds the longest storable name and its terminator, so no class name is cut before the
    // lookup.
    char name[kMaxString + 1];
    const TStreamableClass* cls = TStreamableClass::lookup(readString(name, sizeof name));
    if (fail() || cls == nullptr || cls->build == nullptr) {
        setFail();
        return nullptr;
    }
    TStreamable* obj = cls->build();
    if (obj == nullptr) {  // allocation failed
        setFail();
        return nullptr;
    }
    // The object's own address, by the registered adjustment (in integers, so that a wrong one
    // forms no wild pointer). A record whose adjustment or builder does not match its class would
    // hand out a wrong object, so it is refused.
    const std::uintptr_t self =
        reinterpret_cast<std::uintptr_t>(obj) - static_cast<std::uintptr_t>(cls->delta);
    const char* builtName = obj->streamableName();
    // The dynamic cast to a void pointer yields the start of the complete object. With a delta of
    // 16 and obj at 0x1010, self is 0x1000 and must equal that start.
    if (self != reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(obj)) ||
        builtName == nullptr || std::strcmp(builtName, cls->name) != 0) {
        discard(obj);
        setFail();
        return nullptr;
    }
    // Entered before its fields are read, as the writer does. Entering it afterwards would number
    // children ahead of their parent and break back references to it.
    read_.push_back(obj);
    ++depth_;
    void* result = obj->read(*this);
    --depth_;
    // A null result, a stream error or a missing closing byte all mean the fields were not read as
    // written, so the half-read object is not returned.
    if (result == nullptr || fail() || readByte() != kClose) {
        discard(obj);
        setFail();
        return nullptr;
    }
    return obj;
}

}  // namespace valdemo
