// Compiled into every program that links the custom library (CMake adds it to the target's
// users): it names the anchor defined beside the library's stream registration records, so that
// a static link takes the records in and a shared one keeps the library, although the program
// may name no class of it and meet one only in a stream.
namespace valdemo {

class TStreamable;
extern TStreamable* (*const kCustomStreamsLink)();

namespace {

[[gnu::used]] TStreamable* (*const* const customStreamsLink)() = &kCustomStreamsLink;

}  // namespace

}  // namespace valdemo
