// String collections for tests, filled with heap copies of the texts given.
#pragma once

#include <cstring>
#include <initializer_list>

#include <valdemo/objects/collection.h>

namespace valdemo {

// Inserts a new[] copy of each text into list and answers list.
inline TStringCollection* fillList(TStringCollection* list,
                                   std::initializer_list<const char*> items) {
    for (const char* s : items) {
        char* copy = new char[std::strlen(s) + 1];
        std::strcpy(copy, s);
        list->insert(copy);
    }
    return list;
}

// A new sorted collection (limit 5, delta 5) holding copies of the texts.
inline TStringCollection* stringList(std::initializer_list<const char*> items) {
    return fillList(new TStringCollection(5, 5), items);
}

}  // namespace valdemo
