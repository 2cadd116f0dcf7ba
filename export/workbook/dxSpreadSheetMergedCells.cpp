/*
 * Keeps merged areas in a std::list, whose iterators stay valid across inserts and erases, and
 * indexes them in a multimap from top row to list iterator. FMaxHeight bounds how far above a row
 * an area reaching that row can start, so lookups visit only the index keys from ATop - FMaxHeight
 * + 1 to ABottom. Add, Delete and Clear keep the list and the index in step and fire the change
 * handler.
 */
#include "export/workbook/dxSpreadSheetMergedCells.h"

#include <algorithm>
#include <vector>

namespace halvenk {

// With FMaxHeight 3, ATop 10 and ABottom 12, keys 8..12 are visited. Candidates need not
// intersect, so callers test each one.
template <class F>
void TdxSpreadSheetMergedCellList::ForEachCandidate(int ATop, int ABottom, F&& AProc) const {
  // An area that reaches row ATop starts at most FMaxHeight - 1 rows above it.
  long long from = (long long)ATop - FMaxHeight + 1;
  auto it = FByTop.lower_bound(from < INT32_MIN ? INT32_MIN : int(from));
  for (; it != FByTop.end() && it->first <= ABottom; ++it) AProc(it->second);
}

TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::Add(const TdxSpreadSheetArea& AArea,
                                                            bool AKeepIntersecting) {
  if (!AArea.IsValid() || AArea.IsSingleCell()) return nullptr;
  if (!AKeepIntersecting) {
    // Matches are collected first because Delete erases index entries while ForEachCandidate is
    // still walking the index.
    std::vector<TItems::iterator> doomed;
    ForEachCandidate(AArea.Top, AArea.Bottom, [&](TItems::iterator item) {
      if (item->Area().Intersects(AArea)) doomed.push_back(item);
    });
    for (TItems::iterator item : doomed) Delete(&*item);
  }
  FItems.emplace_back(*this, AArea);
  auto item = std::prev(FItems.end());
  FByTop.emplace(AArea.Top, item);
  // FMaxHeight only grows (Delete never lowers it), which can widen scans but never skips an area;
  // Clear resets it.
  FMaxHeight = std::max(FMaxHeight, AArea.Bottom - AArea.Top + 1);
  Changed();
  return &*item;
}

void TdxSpreadSheetMergedCellList::Delete(const TdxSpreadSheetMergedCell* AItem) {
  // Searches only the areas with the same top row and matches by address. An item not in this list
  // changes nothing and fires no event.
  auto range = FByTop.equal_range(AItem->Area().Top);
  for (auto it = range.first; it != range.second; ++it) {
    if (&*it->second != AItem) continue;
    FItems.erase(it->second);
    FByTop.erase(it);
    Changed();
    return;
  }
}

void TdxSpreadSheetMergedCellList::Clear() {
  if (FItems.empty()) return;
  FItems.clear();
  FByTop.clear();
  FMaxHeight = 0;
  Changed();
}

const TdxSpreadSheetMergedCell* TdxSpreadSheetMergedCellList::FindCell(int ARow,
                                                                       int AColumn) const {
  const TdxSpreadSheetMergedCell* result = nullptr;
  ForEachCandidate(ARow, ARow, [&](TItems::iterator item) {
    // The first match in index order wins: by top row, and by insertion order among equal tops.
    if (!result && item->Area().Contains(ARow, AColumn)) result = &*item;
  });
  return result;
}

bool TdxSpreadSheetMergedCellList::GetBounds(TdxSpreadSheetArea& ABounds) const {
  if (FItems.empty()) return false;
  // Seeded with the first area so the min and max start from a real area.
  ABounds = FItems.front().Area();
  for (const TdxSpreadSheetMergedCell& item : FItems) {
    const TdxSpreadSheetArea& a = item.Area();
    ABounds.Left = std::min(ABounds.Left, a.Left);
    ABounds.Top = std::min(ABounds.Top, a.Top);
    ABounds.Right = std::max(ABounds.Right, a.Right);
    ABounds.Bottom = std::max(ABounds.Bottom, a.Bottom);
  }
  return true;
}

}  // namespace halvenk
