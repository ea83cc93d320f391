// Heap copies of strings for tests, and string collections filled with them.
#pragma once

#include <cstring>
#include <initializer_list>

#include <valdemo/objects/collection.h>

namespace valdemo {

// A new[] copy of s, which a collection or an object that owns its strings frees with delete[].
inline char* heapCopy(const char* s) {
    char* copy = new char[std::strlen(s) + 1];
    std::strcpy(copy, s);
    return copy;
}

// Inserts a new[] copy of each text into list and answers list.
inline TStringCollection* fillList(TStringCollection* list,
                                   std::initializer_list<const char*> items) {
    for (const char* s : items) list->insert(heapCopy(s));
    return list;
}

// A new sorted collection (limit 5, delta 5) holding copies of the texts.
inline TStringCollection* stringList(std::initializer_list<const char*> items) {
    return fillList(new TStringCollection(5, 5), items);
}

}  // namespace valdemo
