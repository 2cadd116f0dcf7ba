// Outline groups of a rows or columns list: nested index ranges with an expand button.
#pragma once

#include <memory>
#include <vector>

namespace halvenk {

class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableItemGroups;

enum TdxSpreadSheetTableItemGroupExpandButtonPosition : uint8_t { gebpGroupStart, gebpGroupFinish };

class TdxSpreadSheetTableItemGroup {
 public:
  TdxSpreadSheetTableItemGroup(TdxSpreadSheetTableItemGroups& AOwner,
                               TdxSpreadSheetTableItemGroup* AParent, int AStartIndex,
                               int AFinishIndex);
  TdxSpreadSheetTableItemGroup(const TdxSpreadSheetTableItemGroup&) = delete;
  TdxSpreadSheetTableItemGroup& operator=(const TdxSpreadSheetTableItemGroup&) = delete;

  int FinishIndex() const { return FFinishIndex; }
  int StartIndex() const { return FStartIndex; }
  TdxSpreadSheetTableItemGroups& Owner() const { return FOwner; }
  TdxSpreadSheetTableItemGroup* Parent() const { return FParent; }
  int Count() const { return int(FChildren.size()); }
  TdxSpreadSheetTableItemGroup* Items(int AIndex) const { return FChildren[size_t(AIndex)].get(); }
  bool CollapsedByUser() const { return FCollapsedByUser; }
  void SetCollapsedByUser(bool AValue) { FCollapsedByUser = AValue; }
  // -1 for the root, 0 directly under the root, one more per nesting step.
  int Level() const;
  bool Contains(int AIndex) const { return AIndex >= FStartIndex && AIndex <= FFinishIndex; }

 private:
  friend class TdxSpreadSheetTableItemGroups;
  int FFinishIndex;
  TdxSpreadSheetTableItemGroups& FOwner;
  TdxSpreadSheetTableItemGroup* FParent;
  int FStartIndex;
  std::vector<std::unique_ptr<TdxSpreadSheetTableItemGroup>> FChildren;  // in index order
  bool FCollapsedByUser = false;
};

class TdxSpreadSheetTableItemGroups {
 public:
  explicit TdxSpreadSheetTableItemGroups(TdxSpreadSheetTableItems& AOwner);
  TdxSpreadSheetTableItemGroups(const TdxSpreadSheetTableItemGroups&) = delete;
  TdxSpreadSheetTableItemGroups& operator=(const TdxSpreadSheetTableItemGroups&) = delete;

  TdxSpreadSheetTableItems& Owner() const { return FOwner; }
  TdxSpreadSheetTableItemGroupExpandButtonPosition ExpandButtonPosition() const {
    return FExpandButtonPosition;
  }
  void SetExpandButtonPosition(TdxSpreadSheetTableItemGroupExpandButtonPosition AValue);
  TdxSpreadSheetTableItemGroup& Root() const { return *FRoot; }
  // Number of groups directly under the root.
  int Count() const { return FRoot->Count(); }
  // Covers start..finish with new groups nested inside the innermost existing group at each
  // position: from the start, each new group ends at the end of the group that contains its
  // start, or just before the next sibling, and the next one begins after it, until the finish
  // is passed. A range with the finish before the start adds nothing.
  void Add(int AStartIndex, int AFinishIndex);
  // The innermost group containing the index, or none.
  TdxSpreadSheetTableItemGroup* Find(int AIndex) const;
  // The lowest start and highest finish of all groups (false when there are none).
  bool GetRange(int& AStartIndex, int& AFinishIndex) const;
  void Clear();

 private:
  TdxSpreadSheetTableItemGroupExpandButtonPosition FExpandButtonPosition = gebpGroupFinish;
  TdxSpreadSheetTableItems& FOwner;
  std::unique_ptr<TdxSpreadSheetTableItemGroup> FRoot;
};

}  // namespace halvenk
