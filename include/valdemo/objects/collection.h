// Collections: a growable array of pointers, an owning streamable variant, a sorted one, and the
// sorted collection of heap strings.
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/object.h>
#include <valdemo/objects/stream.h>
#include <valdemo/objects/types.h>

namespace valdemo {

using ccIndex = int;
using ccTestFunc = bool (*)(void* item, void* arg);
using ccAppFunc = void (*)(void* item, void* arg);

// No collection grows beyond this many items (inserts beyond it fail; stream reads refuse it).
constexpr ccIndex maxCollectionSize = 16384;

// Array of untyped pointers, `count` of them in use out of room for `limit`; a full collection
// grows by `delta` (a delta of 0 makes it fixed-size). free/freeAll/atFree free items through
// freeItem; with shouldDelete (the default) shutDown frees the items too, otherwise it only forgets
// them.
//
// freeItem is virtual and the base version frees nothing (it cannot know what an item is). A
// class that owns its items overrides freeItem and frees them in its own destructor as well,
// since a base destructor no longer reaches the derived freeItem; TObject::destroy (shutDown,
// then delete) frees them in either case.
class VALDEMO_API TNSCollection : public TObject {
  public:
    TNSCollection(ccIndex aLimit, ccIndex aDelta);
    ~TNSCollection() override;
    TNSCollection(const TNSCollection&) = delete;
    TNSCollection& operator=(const TNSCollection&) = delete;
    // Frees the items when shouldDelete (else only forgets them) and releases the array.
    void shutDown() override;

    ccIndex getCount() const { return count; }
    ccIndex getLimit() const { return limit; }
    void* at(ccIndex index);  // null when index is out of range
    // Position of the item (by pointer here, by key in sorted collections), or -1.
    virtual ccIndex indexOf(void* item);

    void atFree(ccIndex index);    // removes the item at index and frees it
    void atRemove(ccIndex index);  // removes the item at index without freeing it
    void remove(void* item);       // removes the item found by indexOf, without freeing it
    void removeAll();              // forgets every item without freeing
    // Removes the item found by indexOf and frees what the collection held there; an item that is
    // not found is left alone.
    void free(void* item);
    void freeAll();  // frees every item and empties the collection

    // Insert/put fail (returning false / -1 / doing nothing) at maxCollectionSize, when the
    // collection cannot grow, or on a bad index. atPut replaces without freeing the old item.
    bool atInsert(ccIndex index, void* item);
    void atPut(ccIndex index, void* item);
    virtual ccIndex insert(void* item);  // appends; the index, or -1 when it failed

    // First / last item for which test answers true, or null; forEach visits in order.
    void* firstThat(ccTestFunc test, void* arg);
    void* lastThat(ccTestFunc test, void* arg);
    void forEach(ccAppFunc action, void* arg);

    void pack();  // removes the null items
    // Resizes the array to aLimit, kept within [count, maxCollectionSize]; on allocation failure
    // the array stays as it was.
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
//
// Stream form: count, limit and delta as 16-bit words, then `count` items as writeItem writes
// them. read() refuses (failing the stream) a count or limit beyond maxCollectionSize, a limit
// below the count, a delta beyond maxCollectionSize, and a count larger than the bytes left (every
// item takes at least one byte). Items go in through insert(), so a sorted collection re-sorts
// them; an item that insert refuses is freed. readItem answers null on failure.
class VALDEMO_API TCollection : public TNSCollection, public TStreamable {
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
// not inserted: insert then returns -1 and the caller keeps the item. With duplicates a new item
// goes after the items of equal key.
class VALDEMO_API TSortedCollection : public TCollection {
  public:
    TSortedCollection(ccIndex aLimit, ccIndex aDelta) : TCollection(aLimit, aDelta) {}

    // Without duplicates: the position of the item's key. With duplicates: the position of this
    // very item among those of equal key. -1 when not found.
    ccIndex indexOf(void* item) override;
    ccIndex insert(void* item) override;
    // Binary search: true when key is present, index then being its first position; otherwise
    // index is where key would be inserted.
    virtual bool search(void* key, ccIndex& index);
    virtual void* keyOf(void* item) { return item; }

    bool duplicates = false;

  protected:
    explicit TSortedCollection(StreamableInit s) : TCollection(s) {}

  private:
    virtual int compare(void* key1, void* key2) = 0;
};

// Heap strings (new[]-allocated char arrays, owned, freed with delete[]), sorted by byte
// comparison as unsigned chars. A null item is refused by insert; one met while reading is
// dropped, and so is a duplicate (freed). Items travel as stream strings (at most 254 characters
// each). Registered as "TStringCollection".
class VALDEMO_API TStringCollection : public TSortedCollection {
  public:
    TStringCollection(ccIndex aLimit, ccIndex aDelta) : TSortedCollection(aLimit, aDelta) {}
    ~TStringCollection() override;

    ccIndex insert(void* item) override;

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

}  // namespace valdemo
