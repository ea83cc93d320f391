// Collections: a growable array of pointers, an owning streamable variant, a sorted one, and the
// sorted collection of heap strings.
#pragma once

#include "framework/object.h"
#include "framework/stream.h"
#include "framework/types.h"

using ccIndex = int;
using ccTestFunc = bool (*)(void* item, void* arg);
using ccAppFunc = void (*)(void* item, void* arg);

// No collection grows beyond this many items (inserts beyond it fail; stream reads refuse it).
constexpr ccIndex maxCollectionSize = 16384;

// Array of untyped pointers. With shouldDelete (the default) the collection frees its items
// through freeItem when it is destroyed or on free/freeAll/atFree.
class TNSCollection : public TObject {
public:
    TNSCollection(ccIndex aLimit, ccIndex aDelta);
    ~TNSCollection() override;
    void shutDown() override;

    ccIndex getCount() const { return count; }
    void* at(ccIndex index);  // null when index is out of range
    virtual ccIndex indexOf(void* item);

    void atFree(ccIndex index);
    void atRemove(ccIndex index);
    void remove(void* item);
    void removeAll();
    void free(void* item);
    void freeAll();

    // Insert/put fail (returning -1 / doing nothing) at maxCollectionSize or on a bad index.
    bool atInsert(ccIndex index, void* item);
    void atPut(ccIndex index, void* item);
    virtual ccIndex insert(void* item);  // appends; the index, or -1 when it failed

    void* firstThat(ccTestFunc test, void* arg);
    void* lastThat(ccTestFunc test, void* arg);
    void forEach(ccAppFunc action, void* arg);

    void pack();
    virtual void setLimit(ccIndex aLimit);

    bool shouldDelete = true;

protected:
    TNSCollection();
    virtual void freeItem(void* item);

    void** items = nullptr;
    ccIndex count = 0;
    ccIndex limit = 0;
    ccIndex delta = 0;
};

// Streamable collection: items are written and read by the virtual writeItem/readItem.
class TCollection : public TNSCollection, public TStreamable {
public:
    TCollection(ccIndex aLimit, ccIndex aDelta) : TNSCollection(aLimit, aDelta) {}

    void write(opstream& os) override;
    void* read(ipstream& is) override;

protected:
    explicit TCollection(StreamableInit) {}

private:
    virtual void writeItem(void* item, opstream& os) = 0;
    virtual void* readItem(ipstream& is) = 0;
};

// Kept in key order by compare(); without `duplicates`, an item whose key is already present is
// not inserted: insert then returns -1 and the caller keeps the item.
class TSortedCollection : public TCollection {
public:
    TSortedCollection(ccIndex aLimit, ccIndex aDelta) : TCollection(aLimit, aDelta) {}

    ccIndex indexOf(void* item) override;
    ccIndex insert(void* item) override;
    virtual bool search(void* key, ccIndex& index);
    virtual void* keyOf(void* item) { return item; }

    bool duplicates = false;

protected:
    explicit TSortedCollection(StreamableInit s) : TCollection(s) {}

private:
    virtual int compare(void* key1, void* key2) = 0;
};

// Heap strings (new[]-allocated char arrays, owned), sorted by byte comparison.
class TStringCollection : public TSortedCollection {
public:
    TStringCollection(ccIndex aLimit, ccIndex aDelta) : TSortedCollection(aLimit, aDelta) {}

    const char* streamableName() const override { return "TStringCollection"; }
    static TStreamable* build();

protected:
    explicit TStringCollection(StreamableInit s) : TSortedCollection(s) {}

private:
    int compare(void* key1, void* key2) override;
    void freeItem(void* item) override;
    void writeItem(void* item, opstream& os) override;
    void* readItem(ipstream& is) override;
};
