/*
 * Numbers objects by identity. FItems holds them in first-add order, and FSlots is an
 * open-addressed index from pointer to position that Add and IndexOf probe. Add takes a reference
 * on each new object and the destructor drops them.
 */
#include "export/xlsx/dxSpreadSheetXLSXResourceList.h"

#include "platform/rtl/Exceptions.h"

namespace halvenk {

namespace {

size_t HashPointer(const void* p) {
  // Mixes high pointer bits into the low ones, which the mask keeps; aligned pointers alone would
  // share their low bits.
  uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(p));
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return size_t(x);
}

}  // namespace

TdxSpreadSheetXLSXWriterResourceList::TdxSpreadSheetXLSXWriterResourceList() {
  // The list reserves its room (address space, not memory, until used); the index by identity
  // starts small and doubles with the list, as a full-size index would be touched at once.
  FItems.reserve(InitialCapacity);
  FSlots.resize(InitialSlots);
  FMask = FSlots.size() - 1;
}

TdxSpreadSheetXLSXWriterResourceList::~TdxSpreadSheetXLSXWriterResourceList() {
  for (const TdxHashTableItem* item : FItems) item->Release();
}

size_t TdxSpreadSheetXLSXWriterResourceList::SlotOf(const TdxHashTableItem* AObject) const {
  size_t i = HashPointer(AObject) & FMask;
  while (FSlots[i].Key != nullptr && FSlots[i].Key != AObject) i = (i + 1) & FMask;
  return i;
}

void TdxSpreadSheetXLSXWriterResourceList::Rehash(size_t ASlots) {
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(ASlots, TSlot());
  FMask = FSlots.size() - 1;
  for (const TSlot& s : old)
    if (s.Key) FSlots[SlotOf(s.Key)] = s;
}

void TdxSpreadSheetXLSXWriterResourceList::Reserve(size_t ACount) {
  FItems.reserve(ACount);
  size_t slots = FSlots.size();
  while (ACount * 2 > slots) slots *= 2;
  if (slots != FSlots.size()) Rehash(slots);
}

int TdxSpreadSheetXLSXWriterResourceList::Add(const TdxHashTableItem* AObject) {
  if (AObject == FLastKey) return FLastIndex;
  size_t i = SlotOf(AObject);
  if (FSlots[i].Key == nullptr) {
    // Grows before inserting. With 64 slots the 32nd object still fits, since (31 + 1) * 2 = 64,
    // but the 33rd gives 66 and doubles the table to 128.
    if ((FItems.size() + 1) * 2 > FSlots.size()) {
      Rehash(FSlots.size() * 2);
      i = SlotOf(AObject);
    }
    AObject->AddRef();
    FSlots[i].Key = AObject;
    FSlots[i].Index = int(FItems.size());
    FItems.push_back(AObject);
  }
  FLastKey = AObject;
  FLastIndex = FSlots[i].Index;
  return FLastIndex;
}

int TdxSpreadSheetXLSXWriterResourceList::IndexOf(const TdxHashTableItem* AObject) const {
  if (AObject != nullptr) {
    const TSlot& s = FSlots[SlotOf(AObject)];
    if (s.Key == AObject) return s.Index;
  }
  RaiseListIndexError(-1);
}

}  // namespace halvenk
