// Live heap bytes of the process, for tests that look for memory growth. Under AddressSanitizer
// the sanitizer's own count of allocated user bytes; otherwise glibc's bytes in use (small chunks
// from the arena plus large mapped chunks).
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VALDEMO_HEAP_BYTES_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDEMO_HEAP_BYTES_ASAN 1
#endif
#endif

#ifdef VALDEMO_HEAP_BYTES_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

namespace heap_bytes {

inline std::size_t live() {
#ifdef VALDEMO_HEAP_BYTES_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// The name of what live() measures, for reports.
inline const char* source() {
#ifdef VALDEMO_HEAP_BYTES_ASAN
    return "__sanitizer_get_current_allocated_bytes";
#else
    return "mallinfo2 uordblks + hblkhd";
#endif
}

}  // namespace heap_bytes
