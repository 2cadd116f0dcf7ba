/*
 * Hashes bytes and interns equal items. dxLookup3Hash mixes the input in 12-byte blocks, and
 * TdxHashBuilder chains calls to it, seeding each one with the value so far. TdxDynamicItemList
 * keeps items in two parallel vectors sorted by index and remembers a position to speed up
 * repeated and in-order lookups. TdxHashTable files reference-counted items into bucket lists,
 * using each item's hash as its index; CheckAndAddItem returns an equal item that is already
 * stored instead of adding a second one, and an item unlinks itself from the table when it is
 * destroyed.
 */
#include "export/workbook/dxHashTable.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/rtl/Exceptions.h"

namespace halvenk {

namespace {

// Rotates left by k; every caller passes k between 1 and 31, so neither shift is by 32.
constexpr uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= c;
  a ^= Rot(c, 4);
  c += b;
  b -= a;
  b ^= Rot(a, 6);
  a += c;
  c -= b;
  c ^= Rot(b, 8);
  b += a;
  a -= c;
  a ^= Rot(c, 16);
  c += b;
  b -= a;
  b ^= Rot(a, 19);
  a += c;
  c -= b;
  c ^= Rot(b, 4);
  b += a;
}

inline void Final(uint32_t& a, uint32_t& b, uint32_t& c) {
  c ^= b;
  c -= Rot(b, 14);
  a ^= c;
  a -= Rot(c, 11);
  b ^= a;
  b -= Rot(a, 25);
  c ^= b;
  c -= Rot(b, 16);
  a ^= c;
  a -= Rot(c, 4);
  b ^= a;
  b -= Rot(a, 14);
  c ^= b;
  c -= Rot(b, 24);
}

// Characters of code page 1254 outside Latin-1's identity range, with their bytes.
struct TAnsiMapping {
  char16_t Char;
  uint8_t Byte;
};
constexpr TAnsiMapping kCp1254[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96},
    {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
    {0x0178, 0x9F}, {0x011E, 0xD0}, {0x0130, 0xDD}, {0x015E, 0xDE}, {0x011F, 0xF0}, {0x0131, 0xFD},
    {0x015F, 0xFE},
};

uint8_t AnsiByte(char16_t c) {
  if (c < 0x80) return uint8_t(c);
  for (const TAnsiMapping& m : kCp1254)
    if (m.Char == c) return m.Byte;
  // Latin-1 letters keep their byte, except the six places the Turkish page reassigns.
  if (c >= 0xA0 && c <= 0xFF && c != 0xD0 && c != 0xDD && c != 0xDE && c != 0xF0 && c != 0xFD &&
      c != 0xFE)
    return uint8_t(c);
  // Anything else, including the six reassigned Latin-1 positions, becomes '?'.
  return uint8_t('?');
}

}  // namespace

uint32_t dxLookup3Hash(const void* AData, size_t ALength, uint32_t AInitValue) {
  const uint8_t* k = static_cast<const uint8_t*>(AData);
  uint32_t a, b, c;
  // The length and the seed both go into the starting state.
  a = b = c = 0xDEADBEEFu + uint32_t(ALength) + AInitValue;
  auto word = [&](size_t at) {
    return uint32_t(k[at]) | (uint32_t(k[at + 1]) << 8) | (uint32_t(k[at + 2]) << 16) |
           (uint32_t(k[at + 3]) << 24);
  };
  // The test is strictly greater than 12, so 1 to 12 bytes are always left for the tail; 24 bytes
  // give one Mix and a 12-byte tail.
  while (ALength > 12) {
    a += word(0);
    b += word(4);
    c += word(8);
    Mix(a, b, c);
    ALength -= 12;
    k += 12;
  }
  // The last block of 1..12 bytes, added byte by byte in little-endian order.
  switch (ALength) {
    case 12: c += uint32_t(k[11]) << 24; [[fallthrough]];
    case 11: c += uint32_t(k[10]) << 16; [[fallthrough]];
    case 10: c += uint32_t(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    // Reached only for empty input: c is returned from the starting state without Final.
    case 0: return c;
  }
  Final(a, b, c);
  return c;
}

TdxHashBuilder& TdxHashBuilder::Add(const void* AData, size_t ALength) {
  // The pieces are hashed one after another, each seeded with the value so far, not as one joined
  // block.
  value_ = dxLookup3Hash(AData, ALength, value_);
  return *this;
}

TdxHashBuilder& TdxHashBuilder::AddInt32(int32_t AValue) {
  uint32_t v = uint32_t(AValue);
  // The bytes are written low byte first on every platform, so an int hashes the same on any host.
  uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return Add(bytes, 4);
}

TdxHashBuilder& TdxHashBuilder::AddString(UStringView AValue) {
  // On a little-endian host the UTF-16 units are already in the byte order that the loop below
  // builds, so they are hashed where they lie.
  if constexpr (std::endian::native == std::endian::little)
    return Add(AValue.data(), AValue.size() * sizeof(char16_t));
  std::string bytes;
  bytes.resize(AValue.size() * 2);
  for (size_t i = 0; i < AValue.size(); ++i) {
    bytes[2 * i] = char(AValue[i] & 0xFF);
    bytes[2 * i + 1] = char(AValue[i] >> 8);
  }
  return Add(bytes.data(), bytes.size());
}

TdxHashBuilder& TdxHashBuilder::AddAnsiString(UStringView AValue) {
  std::string bytes = dxToAnsiCodePage(AValue);
  return Add(bytes.data(), bytes.size());
}

TdxHashBuilder& TdxHashBuilder::AddIdentity(const void* AObject) {
  uint64_t v = uint64_t(reinterpret_cast<uintptr_t>(AObject));
  // Folds a 64-bit address into 32 bits by XOR of its halves; on a 32-bit host the high half is
  // zero.
  return AddInt32(int32_t(uint32_t(v) ^ uint32_t(v >> 32)));
}

std::string dxToAnsiCodePage(UStringView AText) {
  std::string result;
  result.reserve(AText.size());
  // Characters with no byte become '?', so different texts can give the same bytes and the same
  // hash.
  for (char16_t c : AText) result.push_back(char(AnsiByte(c)));
  return result;
}

// --- TdxDynamicListItem ------------------------------------------------------------------

TdxDynamicListItem::~TdxDynamicListItem() = default;

TdxDynamicListItem* TdxDynamicListItem::Next() const {
  // An item outside any list has no neighbours.
  if (!FOwner) return nullptr;
  int pos = FOwner->PositionOf(this);
  // Each step costs a PositionOf call, which the remembered position makes quick during a walk.
  return pos >= 0 && pos + 1 < FOwner->Count() ? FOwner->ItemAt(pos + 1) : nullptr;
}

TdxDynamicListItem* TdxDynamicListItem::Prev() const {
  if (!FOwner) return nullptr;
  int pos = FOwner->PositionOf(this);
  return pos > 0 ? FOwner->ItemAt(pos - 1) : nullptr;
}

void TdxDynamicListItem::SetIndex(int AIndex) {
  // The index is the sort key, so it may change only while the item is outside every list.
  if (FOwner) throw EInvalidOperation(u"The index of a listed item cannot change");
  FIndex = AIndex;
}

// --- TdxDynamicItemList ------------------------------------------------------------------

TdxDynamicItemList::~TdxDynamicItemList() { Clear(); }

size_t TdxDynamicItemList::LowerBound(int AIndex) const {
  return size_t(std::lower_bound(FIndexes.begin(), FIndexes.end(), AIndex) - FIndexes.begin());
}

int TdxDynamicItemList::PositionOf(const TdxDynamicListItem* AItem) const {
  // The item at the remembered position is checked first; otherwise the binary search lands on the
  // first entry with the item's index and scans that run, since several items may share an index.
  if (FCurrent < FItems.size() && FItems[FCurrent] == AItem) return int(FCurrent);
  for (size_t pos = LowerBound(AItem->FIndex); pos < FItems.size(); ++pos) {
    if (FIndexes[pos] != AItem->FIndex) break;
    if (FItems[pos] == AItem) {
      FCurrent = pos;
      return int(pos);
    }
  }
  return -1;
}

TdxDynamicListItem* TdxDynamicItemList::FindItem(int AIndex) const {
  // An empty list, or an index outside the first and last, gives null without a search.
  if (FIndexes.empty() || AIndex > FIndexes.back() || AIndex < FIndexes.front()) return nullptr;
  // The remembered position and its successor first: revisits and in-order walks.
  if (FCurrent < FItems.size()) {
    // The remembered item counts only if it is the first with its index, so repeated indexes
    // always resolve to the first of them.
    if (FIndexes[FCurrent] == AIndex && (FCurrent == 0 || FIndexes[FCurrent - 1] != AIndex))
      return FItems[FCurrent];
    if (FCurrent + 1 < FItems.size() && FIndexes[FCurrent + 1] == AIndex &&
        FIndexes[FCurrent] < AIndex) {
      ++FCurrent;
      return FItems[FCurrent];
    }
  }
  // lower_bound gives the first of the equal indexes.
  size_t pos = LowerBound(AIndex);
  if (pos < FItems.size() && FIndexes[pos] == AIndex) {
    FCurrent = pos;
    return FItems[pos];
  }
  return nullptr;
}

TdxDynamicListItem* TdxDynamicItemList::ItemNeeded(int AIndex) {
  if (TdxDynamicListItem* item = FindItem(AIndex)) return item;
  // No item has this index, so the subclass creates one and it is inserted in order; the base
  // DoCreateItem throws.
  std::unique_ptr<TdxDynamicListItem> item = DoCreateItem(AIndex);
  item->FIndex = AIndex;
  TdxDynamicListItem* result = item.get();
  Insert(std::move(item));
  return result;
}

void TdxDynamicItemList::Insert(std::unique_ptr<TdxDynamicListItem> AItem) {
  if (AItem->FOwner) throw EInvalidOperation(u"The item belongs to a list already");
  size_t pos;
  // Appending needs no search; otherwise upper_bound puts the new item after any with an equal
  // index.
  if (FIndexes.empty() || FIndexes.back() <= AItem->FIndex) pos = FItems.size();
  else
    pos = size_t(std::upper_bound(FIndexes.begin(), FIndexes.end(), AItem->FIndex) -
                 FIndexes.begin());
  // Room in both vectors first, so that the two insertions below cannot fail halfway.
  if (FItems.size() == FItems.capacity()) FItems.reserve(std::max<size_t>(4, FItems.size() * 2));
  if (FIndexes.size() == FIndexes.capacity())
    FIndexes.reserve(std::max<size_t>(4, FIndexes.size() * 2));
  AItem->FOwner = this;
  FIndexes.insert(FIndexes.begin() + std::ptrdiff_t(pos), AItem->FIndex);
  // From here the list owns the raw pointer and deletes it in Delete, DeleteAt or Clear.
  FItems.insert(FItems.begin() + std::ptrdiff_t(pos), AItem.release());
  FCurrent = pos;
}

std::unique_ptr<TdxDynamicListItem> TdxDynamicItemList::Extract(TdxDynamicListItem* AItem) {
  int pos = PositionOf(AItem);
  if (pos < 0) throw EListError(u"The item is not in the list");
  FItems.erase(FItems.begin() + pos);
  FIndexes.erase(FIndexes.begin() + pos);
  AItem->FOwner = nullptr;
  // The remembered position moves to the predecessor, which keeps a backward walk quick.
  FCurrent = pos > 0 ? size_t(pos - 1) : 0;
  return std::unique_ptr<TdxDynamicListItem>(AItem);
}

void TdxDynamicItemList::Delete(TdxDynamicListItem* AItem) {
  int pos = PositionOf(AItem);
  if (pos < 0) throw EListError(u"The item is not in the list");
  // Out of the list first, but still knowing its owner while its destructor runs.
  FItems.erase(FItems.begin() + pos);
  FIndexes.erase(FIndexes.begin() + pos);
  FCurrent = pos > 0 ? size_t(pos - 1) : 0;
  delete AItem;
}

void TdxDynamicItemList::Clear() {
  // Items are destroyed from the last one; each is taken out of the list first (keeping its
  // owner while its destructor runs), so a destructor sees a consistent list.
  while (!FItems.empty()) {
    TdxDynamicListItem* item = FItems.back();
    FItems.pop_back();
    FIndexes.pop_back();
    FCurrent = 0;
    delete item;
  }
  FCurrent = 0;
}

void TdxDynamicItemList::DeleteAt(size_t APosition) {
  TdxDynamicListItem* item = FItems[APosition];
  // The slot stays, with its index, until Compact; until then FindItem can return null for that
  // index.
  FItems[APosition] = nullptr;
  delete item;
}

void TdxDynamicItemList::Compact() {
  size_t kept = 0;
  // The surviving items move left in order and both vectors stay aligned; [A, null, B] becomes [A,
  // B].
  for (size_t pos = 0; pos < FItems.size(); ++pos)
    if (FItems[pos]) {
      FItems[kept] = FItems[pos];
      FIndexes[kept] = FIndexes[pos];
      ++kept;
    }
  FItems.resize(kept);
  FIndexes.resize(kept);
  FCurrent = 0;
}

std::unique_ptr<TdxDynamicListItem> TdxDynamicItemList::DoCreateItem(int) {
  // Lists that create items on demand override this; ItemNeeded on a plain list throws here.
  throw EInvalidOperation(u"The list has no item class");
}

// --- TdxHashTableItem --------------------------------------------------------------------

TdxHashTableItem::~TdxHashTableItem() {
  // An item still in a table is taken out of its bucket before it is freed.
  if (FTable) FTable->Unlink(*this);
}

void TdxHashTableItem::AddRef() const {
  ++FRefCount;
  // FCount follows the references held on interned items, while FItemCount counts the items
  // themselves.
  if (FTable) ++FTable->FCount;
}

void TdxHashTableItem::Release() const {
  if (FTable && FRefCount > 0) --FTable->FCount;
  // At zero references the item deletes itself, and its destructor unlinks it.
  if (--FRefCount <= 0) delete this;
}

void TdxHashTableItem::CalculateHash() {
  // The hash becomes the list index, which is the bucket's sort key, so it can be recomputed only
  // before interning.
  if (FTable) throw EInvalidOperation(u"An interned item cannot change");
  SetIndex(int(DoCalculateHash()));
}

bool TdxHashTableItem::IsEqual(const TdxHashTableItem& AItem) const {
  // The same object is equal to itself without a call to DoIsEqual.
  return this == &AItem || DoIsEqual(AItem);
}

// --- TdxHashTable ------------------------------------------------------------------------

void TdxHashTable::TBucketsDeleter::operator()(TdxDynamicItemList** ABuckets) const {
  std::free(ABuckets);  // the lists were deleted by Clear
}

TdxHashTable::TdxHashTable() = default;

TdxHashTable::~TdxHashTable() { Clear(); }

void TdxHashTable::Clear() {
  if (!FBuckets) return;
  // FClearing makes Unlink leave every bucket alone while the buckets are being deleted.
  FClearing = true;
  for (uint32_t i = 0; i < BucketCount; ++i) {
    if (!FBuckets[i]) continue;
    // The items leave the table before they are destroyed, so their counts no longer reach it.
    for (TdxDynamicListItem* item : *FBuckets[i])
      static_cast<TdxHashTableItem*>(item)->FTable = nullptr;
    delete FBuckets[i];
    FBuckets[i] = nullptr;
  }
  FClearing = false;
  FItemCount = 0;
  FCount = 0;
}

TdxHashTableItem* TdxHashTable::CheckAndAddItem(std::unique_ptr<TdxHashTableItem> AItem) {
  if (!FBuckets) {
    // Buckets are allocated on the first insertion and zeroed, so every bucket starts null.
    void* block = std::calloc(BucketCount, sizeof(TdxDynamicItemList*));
    if (!block) throw std::bad_alloc();
    FBuckets.reset(static_cast<TdxDynamicItemList**>(block));
  }
  uint32_t key = AItem->Key();
  // The key modulo BucketCount picks the bucket, and the same key, as an int, orders the items
  // inside it.
  TdxDynamicItemList*& bucket = FBuckets[key % BucketCount];
  if (!bucket) bucket = new TdxDynamicItemList();
  // A bucket of a large table holds tens of items in key order: only those with the key are
  // compared, and each look at an item is a read from elsewhere in memory.
  if (TdxDynamicListItem* existing =
          bucket->FindIf(int(key), [&](const TdxDynamicListItem& AListed) {
            return static_cast<const TdxHashTableItem&>(AListed).IsEqual(*AItem);
          }))
    return static_cast<TdxHashTableItem*>(existing);
  TdxHashTableItem* result = AItem.get();
  result->FTable = this;
  bucket->Insert(std::move(AItem));
  ++FItemCount;
  return result;
}

void TdxHashTable::Unlink(TdxHashTableItem& AItem) {
  AItem.FTable = nullptr;
  if (FClearing || !FBuckets) return;
  TdxDynamicItemList* bucket = FBuckets[AItem.Key() % BucketCount];
  if (!bucket || AItem.Owner() != bucket) return;  // kept outside the buckets
  bucket->Extract(&AItem).release();               // the item is being destroyed by its caller
  --FItemCount;
}

}  // namespace halvenk
