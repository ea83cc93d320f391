// Object-stream helpers for tests: an owning pointer that frees a streamable as the stream's
// reader would, the bytes of one written object, the round trip of an object through the
// registry, and where a class stands in the registry.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include <valdemo/objects/stream.h>

namespace valdemo {

struct StreamableDeleter {
    void operator()(TStreamable* s) const { destroyStreamable(s); }
};
using Owned = std::unique_ptr<TStreamable, StreamableDeleter>;

// The bytes writeObject gives for obj.
inline std::vector<uchar> bytesOf(const TStreamable& obj) {
    opstream os;
    os.writeObject(&obj);
    EXPECT_TRUE(os.good());
    return os.bytes();
}

// Writes obj and reads it back with readObject; the object read must be a T, and the record
// must be read to its end. Null when it is not a T.
template <class T>
std::unique_ptr<T, StreamableDeleter> roundTrip(const TStreamable& obj) {
    const std::vector<uchar> bytes = bytesOf(obj);
    ipstream is(bytes.data(), bytes.size());
    Owned read(is.readObject());
    EXPECT_TRUE(is.good());
    EXPECT_EQ(is.remaining(), 0u);
    T* t = dynamic_cast<T*>(read.get());
    EXPECT_NE(t, nullptr) << obj.streamableName();
    if (t != nullptr) read.release();
    return std::unique_ptr<T, StreamableDeleter>(t);
}

// The position of the class registered as `name` in the registry (TStreamableClass::at); a name
// that is not registered fails the test and gets TStreamableClass::count().
inline std::size_t registryPosition(const char* name) {
    const TStreamableClass* cls = TStreamableClass::lookup(name);
    EXPECT_NE(cls, nullptr) << name << " is not registered";
    std::size_t index = 0;
    while (index < TStreamableClass::count() && TStreamableClass::at(index) != cls) ++index;
    return index;
}

}  // namespace valdemo
