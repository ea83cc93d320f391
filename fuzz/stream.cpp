// Reads object records from arbitrary bytes until the stream fails or runs out, then destroys
// everything read. Every class linked into the target has registered itself, so any record name
// the fuzzer finds reaches that class's read().
#include <valdemo/objects/stream.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include <valdemo/objects/collection.h>

using namespace valdemo;

// Keeps the string collection (and its registration) in the link even if nothing
// else refers to it; the validation libraries keep their own registrations linked, and the other
// streamable classes come in with the classes derived from them there.
[[maybe_unused]] static const BUILDER kStringCollectionBuilder = &TStringCollection::build;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ipstream is(data, size);
    // Objects stay alive until the end: a later back-reference may name any of them.
    std::vector<TStreamable*> objects;
    while (is.good() && is.remaining() > 0) {
        if (TStreamable* obj = is.readOwned<TStreamable>()) objects.push_back(obj);
    }
    // Later objects may refer to earlier ones: destroy them first.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) destroyStreamable(*it);
    return 0;
}
