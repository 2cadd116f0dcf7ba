// The numbering tables through which worksheets, styles and shared strings refer to each
// other: objects in first-registration order with an index by identity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "export/workbook/dxHashTable.h"

namespace halvenk {

// Identity, not equality, decides: the workbook interns its resources, so equal values are one
// object. The list counts one reference on each object it holds (released when the list goes),
// so nothing it numbers can disappear while the package is written.
class TdxSpreadSheetXLSXWriterResourceList {
 public:
  static constexpr size_t InitialCapacity = 10240;

  TdxSpreadSheetXLSXWriterResourceList();
  ~TdxSpreadSheetXLSXWriterResourceList();
  TdxSpreadSheetXLSXWriterResourceList(const TdxSpreadSheetXLSXWriterResourceList&) = delete;
  TdxSpreadSheetXLSXWriterResourceList& operator=(const TdxSpreadSheetXLSXWriterResourceList&) =
      delete;

  // Makes room for ACount objects at once: a list that knows how many it will number is spared
  // the rebuilding of its index as it grows.
  void Reserve(size_t ACount);
  // The position of the object, appending it first when it is not listed yet (0-based).
  int Add(const TdxHashTableItem* AObject);
  // The position of a listed object; EListError for an object that was never added.
  int IndexOf(const TdxHashTableItem* AObject) const;
  int Count() const { return int(FItems.size()); }
  const TdxHashTableItem* Items(int AIndex) const { return FItems[size_t(AIndex)]; }
  const std::vector<const TdxHashTableItem*>& List() const { return FItems; }

 private:
  static constexpr size_t InitialSlots = 64;  // a power of two
  // Open addressing over pointer keys, linear probing; load kept below one half.
  struct TSlot {
    const TdxHashTableItem* Key = nullptr;
    int Index = -1;
  };
  size_t SlotOf(const TdxHashTableItem* AObject) const;
  void Rehash(size_t ASlots);  // a power of two above twice the count

  std::vector<const TdxHashTableItem*> FItems;
  std::vector<TSlot> FSlots;
  size_t FMask = 0;
  // The last object found: cells of a column share styles, so this often answers at once.
  const TdxHashTableItem* FLastKey = nullptr;
  int FLastIndex = -1;
};

}  // namespace halvenk
