// Rows and columns of a table sheet: sparse lists sorted by index holding only the items that
// were touched; an absent item has the default size and the default style.
#pragma once

#include <memory>

#include "export/workbook/dxHashTable.h"
#include "export/workbook/dxSpreadSheetCells.h"
#include "export/workbook/dxSpreadSheetOutline.h"

namespace halvenk {

class TdxSpreadSheetCellStyle;
class TdxSpreadSheetTableItems;
class TdxSpreadSheetTableView;

// A row or a column. The writer reads FVisible, FDefaultSize, FIsCustomSize and FSize as they
// are; best fit sets them directly.
class TdxSpreadSheetTableItem : public TdxDynamicListItem {
 public:
  ~TdxSpreadSheetTableItem() override;

  TdxSpreadSheetTableItems& Items() const;
  TdxSpreadSheetTableView& View() const;

  // 0 when hidden, the list's default size while FDefaultSize is set, else FSize.
  int GetSize() const;
  // When FDefaultSize is set or the size differs from the effective one: FSize := ASize,
  // not default, custom, visible.
  void SetSize(int ASize);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  int GetDefaultSize() const;

  TdxSpreadSheetCellStyleHandle* GetStyleHandle() const;
  void SetStyleHandle(TdxSpreadSheetCellStyleHandle* AHandle);
  // The item's mutable style wrapper, created on first use.
  TdxSpreadSheetCellStyle& Style();
  bool HasStyleObject() const { return (FStyleObject & 1) != 0; }

  bool FVisible = true;
  bool FDefaultSize = true;    // the item uses the list's default size
  bool FIsCustomSize = false;  // the size was set explicitly rather than by best fit
  int FSize = 0;               // pixels

 protected:
  TdxSpreadSheetTableItem(TdxSpreadSheetTableItems& AOwner, int AIndex);
  virtual void Changed(TdxSpreadSheetChanges AChanges);

 private:
  friend class TdxSpreadSheetCellStyleOfItem;
  uintptr_t FStyleObject;  // the handle, or the wrapper's address with bit 0 set
};

class TdxSpreadSheetTableItems : public TdxDynamicItemList {
 public:
  explicit TdxSpreadSheetTableItems(TdxSpreadSheetTableView& AView);
  ~TdxSpreadSheetTableItems() override;

  TdxSpreadSheetTableView& View() const { return FView; }
  TdxSpreadSheetTableItemGroups& Groups() const { return *FGroups; }
  // The sheet option: 85 for columns, 20 for rows.
  virtual int GetDefaultSize() const = 0;
  // 1048575 for rows, 16383 for columns.
  virtual int GetMaxItemIndex() const = 0;

  // The existing item, or a new one (EArgumentOutOfRangeException outside 0..GetMaxItemIndex).
  TdxSpreadSheetTableItem* CreateItem(int AIndex);
  // The item, or none.
  TdxSpreadSheetTableItem* GetItem(int AIndex) const {
    return static_cast<TdxSpreadSheetTableItem*>(FindItem(AIndex));
  }
  TdxSpreadSheetTableItem* GetFirst() const {
    return static_cast<TdxSpreadSheetTableItem*>(First());
  }
  TdxSpreadSheetTableItem* GetLast() const { return static_cast<TdxSpreadSheetTableItem*>(Last()); }
  TdxSpreadSheetTableItem* GetNext(const TdxSpreadSheetTableItem* AItem) const {
    return static_cast<TdxSpreadSheetTableItem*>(AItem->Next());
  }

 private:
  TdxSpreadSheetTableView& FView;
  std::unique_ptr<TdxSpreadSheetTableItemGroups> FGroups;
};

class TdxSpreadSheetTableRows;

class TdxSpreadSheetTableRow : public TdxSpreadSheetTableItem {
 public:
  TdxSpreadSheetTableRow(TdxSpreadSheetTableRows& AOwner, int AIndex);
  ~TdxSpreadSheetTableRow() override;

  TdxSpreadSheetTableRowCells& Cells() { return FCells; }
  const TdxSpreadSheetTableRowCells& Cells() const { return FCells; }
  // The existing cell, or a new one: the column item is created too, then DoCellCreated runs.
  // EArgumentOutOfRangeException for a column outside 0..16383.
  TdxSpreadSheetCell* CreateCell(int AColumn);
  TdxSpreadSheetCell* GetCell(int AColumn) const { return FCells.FindItem(AColumn); }

  TdxSpreadSheetTableRowCells FCells;
  bool FBestFitIsDirty = false;  // the row's automatic height must be recomputed

 protected:
  // Constructs the row's cell class in APlace (a pool slot). A derived cell class must add no
  // fields: use ConstructCell<TCell>.
  virtual TdxSpreadSheetCell* NewCell(void* APlace, int AColumn);
  // Runs after a cell was created in the row: the base row gives the new cell its row's style
  // when that is not the default, else its column's.
  virtual void DoCellCreated(TdxSpreadSheetCell& ACell);

  template <class TCell>
  TdxSpreadSheetCell* ConstructCell(void* APlace, int AColumn) {
    static_assert(sizeof(TCell) == sizeof(TdxSpreadSheetCell) &&
                      alignof(TCell) <= alignof(TdxSpreadSheetCell),
                  "a cell class must have the size of TdxSpreadSheetCell");
    return new (APlace) TCell(*this, AColumn);
  }
};

class TdxSpreadSheetTableRows : public TdxSpreadSheetTableItems {
 public:
  using TdxSpreadSheetTableItems::TdxSpreadSheetTableItems;
  int GetDefaultSize() const override;
  int GetMaxItemIndex() const override { return dxSpreadSheetMaxRowIndex; }

  TdxSpreadSheetTableRow* CreateItem(int AIndex) {
    return static_cast<TdxSpreadSheetTableRow*>(TdxSpreadSheetTableItems::CreateItem(AIndex));
  }
  TdxSpreadSheetTableRow* GetItem(int AIndex) const {
    return static_cast<TdxSpreadSheetTableRow*>(FindItem(AIndex));
  }
  TdxSpreadSheetTableRow* GetFirst() const { return static_cast<TdxSpreadSheetTableRow*>(First()); }
  TdxSpreadSheetTableRow* GetLast() const { return static_cast<TdxSpreadSheetTableRow*>(Last()); }
  TdxSpreadSheetTableRow* GetNext(const TdxSpreadSheetTableItem* AItem) const {
    return static_cast<TdxSpreadSheetTableRow*>(AItem->Next());
  }
  TdxSpreadSheetTableRow* Rows(int APosition) const {
    return static_cast<TdxSpreadSheetTableRow*>(ItemAt(APosition));
  }

 protected:
  // The list's row class.
  std::unique_ptr<TdxDynamicListItem> DoCreateItem(int AIndex) override;
};

class TdxSpreadSheetTableColumn : public TdxSpreadSheetTableItem {
 public:
  TdxSpreadSheetTableColumn(TdxSpreadSheetTableItems& AOwner, int AIndex)
      : TdxSpreadSheetTableItem(AOwner, AIndex) {}
};

class TdxSpreadSheetTableColumns : public TdxSpreadSheetTableItems {
 public:
  using TdxSpreadSheetTableItems::TdxSpreadSheetTableItems;
  int GetDefaultSize() const override;
  int GetMaxItemIndex() const override { return dxSpreadSheetMaxColumnIndex; }

  TdxSpreadSheetTableColumn* CreateItem(int AIndex) {
    return static_cast<TdxSpreadSheetTableColumn*>(TdxSpreadSheetTableItems::CreateItem(AIndex));
  }
  TdxSpreadSheetTableColumn* GetItem(int AIndex) const {
    return static_cast<TdxSpreadSheetTableColumn*>(FindItem(AIndex));
  }
  TdxSpreadSheetTableColumn* GetFirst() const {
    return static_cast<TdxSpreadSheetTableColumn*>(First());
  }
  TdxSpreadSheetTableColumn* GetLast() const {
    return static_cast<TdxSpreadSheetTableColumn*>(Last());
  }
  TdxSpreadSheetTableColumn* GetNext(const TdxSpreadSheetTableItem* AItem) const {
    return static_cast<TdxSpreadSheetTableColumn*>(AItem->Next());
  }

 protected:
  std::unique_ptr<TdxDynamicListItem> DoCreateItem(int AIndex) override;
};

}  // namespace halvenk
