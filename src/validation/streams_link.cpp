// Compiled into every program that links the validation library (CMake adds it to the target's
// users): it names the anchor defined beside the library's stream registration records, so that
// a static link takes the records in and a shared one keeps the library, although the program
// may name no validator class and meet one only in a stream.
namespace valdemo {

extern const int kValidationStreamsLink;

namespace {

[[gnu::used]] const int* const validationStreamsLink = &kValidationStreamsLink;

}  // namespace

}  // namespace valdemo
