/*
 * Keeps growable arrays of untyped pointers, with sorted and string variants built on the same
 * storage. Entries occupy slots 0 to count - 1 of an array with room for limit, and setLimit alone
 * replaces that array. Insertion ends in atInsert, which asks setLimit for delta more slots when
 * the array is full. The sorted variant chooses the slot by binary search first, so its searches
 * rely on the entries staying in key order. For streams, write and read handle the sizes and leave
 * each entry to writeItem and readItem.
 */
#include <valdemo/objects/collection.h>

#include <cstring>
#include <new>

namespace valdemo {

namespace {

ccIndex clampSize(ccIndex n) {
    if (n < 0) return 0;
    return n > maxCollectionSize ? maxCollectionSize : n;
}

// Constructing this record registers the class, so the stream reader can find its builder by name.
// The name must equal what a built object reports as its streamable name, or the reader refuses
// the object.
const TStreamableClass RStringCollection("TStringCollection", TStringCollection::build,
                                         streamableDelta<TStringCollection>());

}  // namespace

// ---- TNSCollection --------------------------------------------------------------------------

TNSCollection::TNSCollection() = default;

// A delta of 0 fixes the capacity: once full, atInsert asks for a limit equal to count, gets no
// extra slot and returns false.
TNSCollection::TNSCollection(ccIndex aLimit, ccIndex aDelta) : delta(clampSize(aDelta)) {
    setLimit(aLimit);
}

// A derived freeItem is out of reach here (see the class comment): only the array is released.
TNSCollection::~TNSCollection() {
    delete[] items;
}

// The entries go before setLimit(0), because setLimit does not shrink below count and would
// otherwise keep the array.
void TNSCollection::shutDown() {
    if (shouldDelete) {
        freeAll();
    } else {
        removeAll();
    }
    setLimit(0);
    TObject::shutDown();
}

void* TNSCollection::at(ccIndex index) {
    if (index < 0 || index >= count) return nullptr;
    return items[index];
}

ccIndex TNSCollection::indexOf(void* item) {
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] == item) return i;
    return -1;
}

void TNSCollection::atFree(ccIndex index) {
    if (index < 0 || index >= count) return;
    // The pointer is taken out of the array before freeItem runs, so the collection does not hold
    // an item that is being freed.
    void* item = items[index];
    atRemove(index);
    freeItem(item);
}

void TNSCollection::atRemove(ccIndex index) {
    if (index < 0 || index >= count) return;
    --count;
    // count is already reduced, so count - index is the number of entries behind the gap. Removing
    // index 1 of 5 moves 4 - 1 = 3 pointers.
    std::memmove(items + index, items + index + 1, sizeof(void*) * (count - index));
}

void TNSCollection::remove(void* item) {
    // An unknown item gives index -1, which atRemove ignores.
    atRemove(indexOf(item));
}

void TNSCollection::removeAll() {
    count = 0;
}

void TNSCollection::free(void* item) {
    // A sorted collection finds items by key: free what the collection holds, never the argument.
    atFree(indexOf(item));
}

void TNSCollection::freeAll() {
    ccIndex n = count;
    // Emptied first, so code reached from freeItem sees no entries. The array itself and limit
    // stay for reuse.
    count = 0;
    for (ccIndex i = 0; i < n; ++i) freeItem(items[i]);
}

bool TNSCollection::atInsert(ccIndex index, void* item) {
    if (index < 0 || index > count) return false;
    if (count == limit) {
        // With count and limit 10 and delta 5 the new limit is 15. An unchanged limit means no
        // growth was possible, through a zero delta, the maximum size or a failed allocation.
        setLimit(count + delta);
        if (count == limit) return false;
    }
    std::memmove(items + index + 1, items + index, sizeof(void*) * (count - index));
    items[index] = item;
    ++count;
    return true;
}

void TNSCollection::atPut(ccIndex index, void* item) {
    if (index < 0 || index >= count) return;
    // The old pointer is overwritten without being freed, and a sorted collection's order is not
    // checked.
    items[index] = item;
}

ccIndex TNSCollection::insert(void* item) {
    return atInsert(count, item) ? count - 1 : -1;
}

void* TNSCollection::firstThat(ccTestFunc test, void* arg) {
    if (test == nullptr) return nullptr;
    for (ccIndex i = 0; i < count; ++i)
        if (test(items[i], arg)) return items[i];
    return nullptr;
}

void* TNSCollection::lastThat(ccTestFunc test, void* arg) {
    if (test == nullptr) return nullptr;
    for (ccIndex i = count - 1; i >= 0; --i)
        if (test(items[i], arg)) return items[i];
    return nullptr;
}

void TNSCollection::forEach(ccAppFunc action, void* arg) {
    if (action == nullptr) return;
    // count is read again at each step. If action removes the current entry, the next one slides
    // into its slot and is passed over.
    for (ccIndex i = 0; i < count; ++i) action(items[i], arg);
}

void TNSCollection::pack() {
    // kept never runs ahead of i, so packing in place overwrites no entry that is still to be
    // read.
    ccIndex kept = 0;
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] != nullptr) items[kept++] = items[i];
    count = kept;
}

void TNSCollection::setLimit(ccIndex aLimit) {
    aLimit = clampSize(aLimit);
    // Entries are never cut off: a request below count becomes count.
    if (aLimit < count) aLimit = count;
    if (aLimit == limit) return;
    void** grown = nullptr;
    if (aLimit > 0) {
        grown = new (std::nothrow) void*[aLimit];
        // The old array and limit remain valid on failure; callers notice it by comparing limit.
        if (grown == nullptr) return;
        if (count > 0) std::memcpy(grown, items, sizeof(void*) * count);
    }
    delete[] items;
    items = grown;
    limit = aLimit;
}

void TNSCollection::freeItem(void*) {}

// ---- TCollection ----------------------------------------------------------------------------

void TCollection::write(opstream& os) {
    // read expects these three words in the same order, followed by the entries.
    os.writeWord(static_cast<ushort>(count));
    os.writeWord(static_cast<ushort>(limit));
    os.writeWord(static_cast<ushort>(delta));
    for (ccIndex i = 0; i < count; ++i) writeItem(items[i], os);
}

void* TCollection::read(ipstream& is) {
    if (shouldDelete) {
        freeAll();
    } else {
        removeAll();
    }
    ccIndex n = is.readWord();
    ccIndex aLimit = is.readWord();
    ccIndex aDelta = is.readWord();
    if (is.fail()) return this;
    // The sizes are checked before they are used. A count above the bytes left is refused, which
    // presumes at least one byte per entry, as a string's length byte gives.
    if (n > maxCollectionSize || aLimit > maxCollectionSize || aLimit < n ||
        aDelta > maxCollectionSize || static_cast<std::size_t>(n) > is.remaining()) {
        is.setFail();
        return this;
    }
    delta = aDelta;
    setLimit(aLimit);
    if (limit < aLimit) {  // allocation failed
        is.setFail();
        return this;
    }
    for (ccIndex i = 0; i < n; ++i) {
        void* item = readItem(is);
        if (is.fail()) {
            if (item != nullptr) freeItem(item);
            break;
        }
        // A refused entry, such as a repeated key where duplicates are off, has no owner and is
        // freed here.
        if (insert(item) < 0) freeItem(item);
    }
    return this;
}

// ---- TSortedCollection ----------------------------------------------------------------------

bool TSortedCollection::search(void* key, ccIndex& index) {
    ccIndex lo = 0;
    ccIndex hi = count - 1;
    bool found = false;
    // An equal key moves hi down as well, so lo ends at the first match, or at the insertion point
    // if there is none. In 3, 5, 5, 8 a search for 5 ends at index 1, and a search for 6 at index
    // 3 with found still false.
    while (lo <= hi) {
        ccIndex mid = lo + (hi - lo) / 2;
        int c = compare(keyOf(items[mid]), key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;
        }
    }
    index = lo;
    return found;
}

ccIndex TSortedCollection::indexOf(void* item) {
    void* key = keyOf(item);
    ccIndex i;
    if (!search(key, i)) return -1;
    // Without duplicates an equal key is enough, even if the stored pointer differs from item.
    // With duplicates the run of equal keys is scanned for the very same pointer.
    if (!duplicates) return i;
    for (; i < count && compare(keyOf(items[i]), key) == 0; ++i)
        if (items[i] == item) return i;
    return -1;
}

ccIndex TSortedCollection::insert(void* item) {
    void* key = keyOf(item);
    ccIndex i;
    // A duplicate goes behind its equals, which keeps them in order of insertion: another 5 in 3,
    // 5, 5, 8 lands at index 3.
    if (search(key, i)) {
        if (!duplicates) return -1;
        while (i < count && compare(keyOf(items[i]), key) == 0) ++i;
    }
    return atInsert(i, item) ? i : -1;
}

// ---- TStringCollection ----------------------------------------------------------------------

TStringCollection::~TStringCollection() {
    // freeItem of this class can still be called here, but no longer from the base destructor.
    // After shutDown count is 0 and nothing is freed twice.
    if (shouldDelete) freeAll();
}

ccIndex TStringCollection::insert(void* item) {
    if (item == nullptr) return -1;
    return TSortedCollection::insert(item);
}

TStreamable* TStringCollection::build() {
    return new (std::nothrow) TStringCollection(streamableInit);
}

int TStringCollection::compare(void* key1, void* key2) {
    // Null sorts first; it only gets here through atInsert/atPut, which bypass insert.
    if (key1 == nullptr || key2 == nullptr) return (key1 != nullptr) - (key2 != nullptr);
    // strcmp compares the bytes as unsigned char.
    return std::strcmp(static_cast<const char*>(key1), static_cast<const char*>(key2));
}

void TStringCollection::freeItem(void* item) {
    // Strings must come from new char[], as those made by the stream's readString do.
    delete[] static_cast<char*>(item);
}

void TStringCollection::writeItem(void* item, opstream& os) {
    os.writeString(static_cast<const char*>(item));
}

void* TStringCollection::readItem(ipstream& is) {
    return is.readString();
}

}  // namespace valdemo
