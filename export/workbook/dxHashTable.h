// Interning machinery: the lookup3 hash, the sorted dynamic list that buckets, rows and
// columns are built on, and the hash table of shared, reference-counted items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/Strings.h"

namespace halvenk {

// Bob Jenkins' lookup3 hash, 32-bit little-endian variant: data, length and an initial value.
uint32_t dxLookup3Hash(const void* AData, size_t ALength, uint32_t AInitValue);

// Feeds fields one after another into lookup3, each with the running result as its initial
// value (the first initial value is 0). Multi-byte numbers go in little-endian order.
class TdxHashBuilder {
 public:
  TdxHashBuilder& Add(const void* AData, size_t ALength);
  TdxHashBuilder& AddByte(uint8_t AValue) { return Add(&AValue, 1); }
  TdxHashBuilder& AddBoolean(bool AValue) { return AddByte(AValue ? 1 : 0); }
  TdxHashBuilder& AddInt32(int32_t AValue);
  // UTF-16 code units, two bytes each.
  TdxHashBuilder& AddString(UStringView AValue);
  // The text in the Turkish ANSI code page (1254), one byte per character, '?' for characters
  // the code page lacks.
  TdxHashBuilder& AddAnsiString(UStringView AValue);
  // An object's identity, folded to 32 bits.
  TdxHashBuilder& AddIdentity(const void* AObject);
  uint32_t Value() const { return value_; }

 private:
  uint32_t value_ = 0;
};

// The text as single bytes of the Turkish ANSI code page (1254); '?' where it has no byte.
std::string dxToAnsiCodePage(UStringView AText);

class TdxDynamicItemList;

// An item of a TdxDynamicItemList: its sort index and the list that holds it.
class TdxDynamicListItem {
 public:
  virtual ~TdxDynamicListItem();
  TdxDynamicListItem(const TdxDynamicListItem&) = delete;
  TdxDynamicListItem& operator=(const TdxDynamicListItem&) = delete;

  int Index() const { return FIndex; }
  TdxDynamicItemList* Owner() const { return FOwner; }
  // Neighbours in index order (none at the ends or outside a list).
  TdxDynamicListItem* Next() const;
  TdxDynamicListItem* Prev() const;

 protected:
  explicit TdxDynamicListItem(int AIndex = 0) : FIndex(AIndex) {}
  // Only while the item is in no list.
  void SetIndex(int AIndex);

 private:
  friend class TdxDynamicItemList;
  int FIndex;
  TdxDynamicItemList* FOwner = nullptr;
};

// A list of items kept sorted by index (items of equal index keep their insertion order),
// owning them. It remembers the position of the item found last, so that appending in
// increasing order and revisiting the last position cost constant time; other look-ups
// search in logarithmic time.
class TdxDynamicItemList {
 public:
  TdxDynamicItemList() = default;
  virtual ~TdxDynamicItemList();
  TdxDynamicItemList(const TdxDynamicItemList&) = delete;
  TdxDynamicItemList& operator=(const TdxDynamicItemList&) = delete;

  int Count() const { return int(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TdxDynamicListItem* First() const { return FItems.empty() ? nullptr : FItems.front(); }
  TdxDynamicListItem* Last() const { return FItems.empty() ? nullptr : FItems.back(); }
  // The item at a position 0..Count()-1 in index order.
  TdxDynamicListItem* ItemAt(int APosition) const { return FItems[size_t(APosition)]; }
  // The first item with the index, or none.
  TdxDynamicListItem* FindItem(int AIndex) const;
  // The item with the index, created through DoCreateItem and inserted in order when missing.
  TdxDynamicListItem* ItemNeeded(int AIndex);
  // Takes ownership and inserts after the items of equal index.
  void Insert(std::unique_ptr<TdxDynamicListItem> AItem);
  // Takes the item out of the list without destroying it.
  std::unique_ptr<TdxDynamicListItem> Extract(TdxDynamicListItem* AItem);
  // Destroys the item.
  void Delete(TdxDynamicListItem* AItem);
  // Destroys every item.
  void Clear();
  // Destroys, from the last item to the first, every item for which APredicate holds, in one
  // pass; returns how many.
  template <class F>
  int DeleteIf(F&& APredicate) {
    int deleted = 0;
    for (size_t pos = FItems.size(); pos-- > 0;)
      if (APredicate(FItems[pos])) {
        DeleteAt(pos);
        ++deleted;
      }
    Compact();
    return deleted;
  }

  // The first item with the index for which APredicate holds, or none; the items with other
  // indexes are passed over by a binary search.
  template <class F>
  TdxDynamicListItem* FindIf(int AIndex, F&& APredicate) const {
    for (size_t pos = LowerBound(AIndex); pos < FItems.size() && FIndexes[pos] == AIndex; ++pos)
      if (APredicate(*FItems[pos])) return FItems[pos];
    return nullptr;
  }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  // Creates an item of the list's item class for ItemNeeded; the base list has none and
  // raises EInvalidOperation.
  virtual std::unique_ptr<TdxDynamicListItem> DoCreateItem(int AIndex);

 private:
  friend class TdxDynamicListItem;
  // Position of the item in FItems, or -1.
  int PositionOf(const TdxDynamicListItem* AItem) const;
  // First position whose index is not below AIndex.
  size_t LowerBound(int AIndex) const;
  // For DeleteIf: destroys the item at the position and leaves a hole; Compact closes holes.
  void DeleteAt(size_t APosition);
  void Compact();

  std::vector<TdxDynamicListItem*> FItems;
  // The items' indexes, position for position: a search reads them side by side instead of
  // visiting each item where it lies in memory.
  std::vector<int> FIndexes;
  mutable size_t FCurrent = 0;
};

class TdxHashTable;

// A shared resource: kept once per distinct value in a TdxHashTable, found again by its
// 32-bit key (held as the item's list index) and freed when its last reference goes.
class TdxHashTableItem : public TdxDynamicListItem {
 public:
  ~TdxHashTableItem() override;

  uint32_t Key() const { return uint32_t(Index()); }
  int RefCount() const { return FRefCount; }
  // The table that interned the item, or none.
  TdxHashTable* OwnerTable() const { return FTable; }
  bool IsInterned() const { return FTable != nullptr; }

  // Counts a reference (and the table's total). Release drops one and destroys the item when
  // its count falls to 0 or below; destroying it takes it out of its table.
  void AddRef() const;
  void Release() const;

  // Computes and stores the key; only before the item is interned.
  void CalculateHash();
  // Same object, or equal by DoIsEqual.
  bool IsEqual(const TdxHashTableItem& AItem) const;

 protected:
  TdxHashTableItem() = default;
  virtual uint32_t DoCalculateHash() const = 0;
  // Field-by-field comparison with an item of the same table.
  virtual bool DoIsEqual(const TdxHashTableItem& AItem) const = 0;

 private:
  friend class TdxHashTable;
  mutable int32_t FRefCount = 0;
  TdxHashTable* FTable = nullptr;
};

// Replaces a counted reference: nothing when AValue is the current one; otherwise stores it,
// counts a reference on it and releases the old one. True when the reference changed.
template <class T>
bool dxChangeHandle(T*& AField, T* AValue) {
  if (AField == AValue) return false;
  T* old = AField;
  AField = AValue;
  if (AValue) AValue->AddRef();
  if (old) old->Release();
  return true;
}

// A table of interned items: 65535 buckets, each a list of items in key order, created on
// first use. Count is the sum of the reference counts of the items it holds.
class TdxHashTable {
 public:
  static constexpr uint32_t BucketCount = 65535;

  TdxHashTable();
  virtual ~TdxHashTable();
  TdxHashTable(const TdxHashTable&) = delete;
  TdxHashTable& operator=(const TdxHashTable&) = delete;

  int Count() const { return FCount; }
  // Number of distinct items held in the buckets.
  int ItemCount() const { return FItemCount; }
  // Destroys every item held in the buckets, whatever its count.
  void Clear();

 protected:
  // Interns a candidate whose key is computed: returns the equal item already held (the
  // candidate is destroyed) or inserts the candidate in key order and returns it. Reference
  // counts do not change; whoever keeps the result calls AddRef.
  TdxHashTableItem* CheckAndAddItem(std::unique_ptr<TdxHashTableItem> AItem);
  // The item with the key for which AIsEqual holds, or none (without a candidate object).
  template <class F>
  TdxHashTableItem* Find(uint32_t AKey, F&& AIsEqual) const {
    if (!FBuckets) return nullptr;
    const TdxDynamicItemList* bucket = FBuckets[AKey % BucketCount];
    if (!bucket) return nullptr;
    return static_cast<TdxHashTableItem*>(
        bucket->FindIf(int(AKey), [&](const TdxDynamicListItem& AItem) {
          return AIsEqual(static_cast<const TdxHashTableItem&>(AItem));
        }));
  }
  // Records the table as the owner of an item kept outside the buckets (a default item).
  void Adopt(TdxHashTableItem& AItem) { AItem.FTable = this; }

 private:
  friend class TdxHashTableItem;
  void Unlink(TdxHashTableItem& AItem);

  // The bucket lists (each created on first use, owned here) in a block allocated zeroed on
  // first use: a zeroed block's untouched pages take no memory, and most tables hold few items.
  struct TBucketsDeleter {
    void operator()(TdxDynamicItemList** ABuckets) const;
  };
  std::unique_ptr<TdxDynamicItemList*[], TBucketsDeleter> FBuckets;
  int FCount = 0;
  int FItemCount = 0;
  bool FClearing = false;
};

}  // namespace halvenk
