// Merged areas of a table sheet, kept in the order they were added, with an index by top row
// for finding the areas that intersect an area or contain a cell.
#pragma once

#include <list>
#include <map>

#include "export/workbook/dxSpreadSheetTypes.h"

namespace halvenk {

class TdxSpreadSheetMergedCellList;

class TdxSpreadSheetMergedCell {
 public:
  TdxSpreadSheetMergedCell(TdxSpreadSheetMergedCellList& AOwner, const TdxSpreadSheetArea& AArea)
      : FArea(AArea), FOwner(AOwner) {}
  const TdxSpreadSheetArea& Area() const { return FArea; }
  TdxSpreadSheetMergedCellList& Owner() const { return FOwner; }

 private:
  TdxSpreadSheetArea FArea;
  TdxSpreadSheetMergedCellList& FOwner;
};

class TdxSpreadSheetMergedCellList {
 public:
  TdxSpreadSheetMergedCellList() = default;
  TdxSpreadSheetMergedCellList(const TdxSpreadSheetMergedCellList&) = delete;
  TdxSpreadSheetMergedCellList& operator=(const TdxSpreadSheetMergedCellList&) = delete;

  // Ignores an invalid area and an area of a single cell (returns none). Otherwise, unless
  // AKeepIntersecting (loading), deletes every area that intersects the new one, then appends
  // the new one and returns it.
  TdxSpreadSheetMergedCell* Add(const TdxSpreadSheetArea& AArea, bool AKeepIntersecting = false);
  void Delete(const TdxSpreadSheetMergedCell* AItem);
  void Clear();
  int Count() const { return int(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // The area containing the cell, or none.
  const TdxSpreadSheetMergedCell* FindCell(int ARow, int AColumn) const;
  // The union of all areas (false when there are none).
  bool GetBounds(TdxSpreadSheetArea& ABounds) const;
  // Called after the list changed.
  void SetOnChange(void (*AHandler)(void*), void* AData) {
    FOnChange = AHandler;
    FOnChangeData = AData;
  }

  // Walking in list order.
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  using TItems = std::list<TdxSpreadSheetMergedCell>;
  template <class F>
  void ForEachCandidate(int ATop, int ABottom, F&& AProc) const;
  void Changed() const {
    if (FOnChange) FOnChange(FOnChangeData);
  }

  TItems FItems;
  std::multimap<int, TItems::iterator> FByTop;  // top row -> area
  int FMaxHeight = 0;                           // tallest area ever added (rows)
  void (*FOnChange)(void*) = nullptr;
  void* FOnChangeData = nullptr;
};

}  // namespace halvenk
