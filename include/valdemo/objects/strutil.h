// Heap copies of strings (new[], failure yields null), for the framework and the libraries on it.
#pragma once

#include <cstring>
#include <new>

namespace valdemo {

// A new[] copy of s, or null when s is null or memory is short.
inline char* newStr(const char* s) {
    if (s == nullptr) return nullptr;
    const std::size_t n = std::strlen(s);
    char* p = new (std::nothrow) char[n + 1];
    if (p != nullptr) std::memcpy(p, s, n + 1);
    return p;
}

}  // namespace valdemo
