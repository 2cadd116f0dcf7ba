/*
 * Keeps the outline groups of a row or column list as a tree under a root spanning 0..INT_MAX,
 * each node's children disjoint and sorted by start. Find walks down from the root by binary
 * search to the innermost group holding an index. Add uses Find to cut a range into pieces that
 * nest inside whatever already covers each position. Every change that alters the groups or the
 * button position asks the owning list's view for a layout update.
 */
#include "export/workbook/dxSpreadSheetOutline.h"

#include <algorithm>
#include <climits>

#include "export/workbook/dxSpreadSheetTableView.h"

namespace halvenk {

TdxSpreadSheetTableItemGroup::TdxSpreadSheetTableItemGroup(TdxSpreadSheetTableItemGroups& AOwner,
                                                           TdxSpreadSheetTableItemGroup* AParent,
                                                           int AStartIndex, int AFinishIndex)
    : FFinishIndex(AFinishIndex), FOwner(AOwner), FParent(AParent), FStartIndex(AStartIndex) {}

// Counts parents recursively: the root, having no parent, is -1, so its direct children are 0.
int TdxSpreadSheetTableItemGroup::Level() const { return FParent ? FParent->Level() + 1 : -1; }

TdxSpreadSheetTableItemGroups::TdxSpreadSheetTableItemGroups(TdxSpreadSheetTableItems& AOwner)
    : FOwner(AOwner),
      FRoot(std::make_unique<TdxSpreadSheetTableItemGroup>(*this, nullptr, 0, INT_MAX)) {}

void TdxSpreadSheetTableItemGroups::SetExpandButtonPosition(
    TdxSpreadSheetTableItemGroupExpandButtonPosition AValue) {
  if (FExpandButtonPosition == AValue) return;
  FExpandButtonPosition = AValue;
  FOwner.View().AddChanges({sscLayout});
}

TdxSpreadSheetTableItemGroup* TdxSpreadSheetTableItemGroups::Find(int AIndex) const {
  TdxSpreadSheetTableItemGroup* result = nullptr;
  TdxSpreadSheetTableItemGroup* level = FRoot.get();
  for (;;) {
    // Children are disjoint and in index order: the last one starting at or before the index.
    auto& children = level->FChildren;
    auto it =
        std::upper_bound(children.begin(), children.end(), AIndex,
                         [](int index, const std::unique_ptr<TdxSpreadSheetTableItemGroup>& g) {
                           return index < g->FStartIndex;
                         });
    // No child starts at or before the index, so the group reached last is the innermost one
    // holding it.
    if (it == children.begin()) return result;
    TdxSpreadSheetTableItemGroup* candidate = std::prev(it)->get();
    // The last child starting before the index ends before it, so the index lies in a gap between
    // siblings.
    if (!candidate->Contains(AIndex)) return result;
    result = level = candidate;
  }
}

// Example: with one group 5..10 under the root, Add(3,12) inserts 3..4 under the root (cut off
// before 5..10), then 5..10 inside 5..10, then 11..12 under the root, and stops once the position
// reaches 13.
void TdxSpreadSheetTableItemGroups::Add(int AStartIndex, int AFinishIndex) {
  int position = AStartIndex;
  while (position <= AFinishIndex) {
    TdxSpreadSheetTableItemGroup* parent = Find(position);
    if (!parent) parent = FRoot.get();
    int finish = AFinishIndex;
    // The root's finish is not a limit, since it spans every index.
    if (parent != FRoot.get()) finish = std::min(finish, parent->FFinishIndex);
    auto& children = parent->FChildren;
    auto next = std::find_if(children.begin(), children.end(),
                             [position](const std::unique_ptr<TdxSpreadSheetTableItemGroup>& g) {
                               return g->FStartIndex >= position;
                             });
    // The first sibling starting at or after the position caps the new group, keeping siblings
    // disjoint, and is also where the new group is inserted to keep start order.
    if (next != children.end()) finish = std::min(finish, (*next)->FStartIndex - 1);
    children.insert(
        next, std::make_unique<TdxSpreadSheetTableItemGroup>(*this, parent, position, finish));
    // Stopping here keeps finish + 1 from overflowing when the range runs to the end.
    if (finish == INT_MAX) break;
    position = finish + 1;
  }
  FOwner.View().AddChanges({sscLayout});
}

bool TdxSpreadSheetTableItemGroups::GetRange(int& AStartIndex, int& AFinishIndex) const {
  if (FRoot->FChildren.empty()) return false;
  AStartIndex = FRoot->FChildren.front()->FStartIndex;
  AFinishIndex = FRoot->FChildren.back()->FFinishIndex;
  return true;
}

void TdxSpreadSheetTableItemGroups::Clear() {
  if (FRoot->FChildren.empty()) return;
  FRoot->FChildren.clear();
  FOwner.View().AddChanges({sscLayout});
}

}  // namespace halvenk
