// Sheets: the custom view with caption and visibility, and the table sheet with its rows,
// columns, cells, merged areas, frozen panes, selection, used range and packing.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "export/workbook/dxSpreadSheetMergedCells.h"
#include "export/workbook/dxSpreadSheetTableItems.h"
#include "export/workbook/dxSpreadSheetTypes.h"

namespace halvenk {

class TdxCustomSpreadSheet;
class TdxSpreadSheetCustomView;

// A sheet class: creates a sheet of one kind for a workbook.
using TdxSpreadSheetCustomViewClass =
    std::unique_ptr<TdxSpreadSheetCustomView> (*)(TdxCustomSpreadSheet& AOwner);

template <class TView>
std::unique_ptr<TdxSpreadSheetCustomView> dxCreateSheetOfClass(TdxCustomSpreadSheet& AOwner) {
  return std::make_unique<TView>(AOwner);
}

class TdxSpreadSheetTableViewOptions {
 public:
  explicit TdxSpreadSheetTableViewOptions(TdxSpreadSheetCustomView& AView) : FView(AView) {}

  int DefaultColumnWidth() const { return FDefaultColumnWidth; }
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  int ZoomFactor() const { return FZoomFactor; }
  TdxDefaultBoolean GridLines() const { return FGridLines; }
  TdxDefaultBoolean Headers() const { return FHeaders; }
  TdxDefaultBoolean HorizontalScrollBar() const { return FHorizontalScrollBar; }
  TdxDefaultBoolean VerticalScrollBar() const { return FVerticalScrollBar; }
  TdxDefaultBoolean RightToLeftLayout() const { return FRightToLeftLayout; }
  TdxDefaultBoolean ShowFormulas() const { return FShowFormulas; }
  TdxDefaultBoolean ZeroValues() const { return FZeroValues; }

  void SetDefaultColumnWidth(int AValue);
  void SetDefaultRowHeight(int AValue);
  void SetZoomFactor(int AValue);
  void SetGridLines(TdxDefaultBoolean AValue);
  void SetHeaders(TdxDefaultBoolean AValue);
  void SetHorizontalScrollBar(TdxDefaultBoolean AValue);
  void SetVerticalScrollBar(TdxDefaultBoolean AValue);
  void SetRightToLeftLayout(TdxDefaultBoolean AValue);
  void SetShowFormulas(TdxDefaultBoolean AValue);
  void SetZeroValues(TdxDefaultBoolean AValue);

  // The values in effect: an option left at bDefault takes the workbook's value (right-to-left
  // layout defaults to false).
  bool ActualGridLines() const;
  bool ActualHeaders() const;
  bool ActualHorizontalScrollBar() const;
  bool ActualVerticalScrollBar() const;
  bool ActualRightToLeftLayout() const;
  bool ActualShowFormulas() const;
  bool ActualZeroValues() const;

 private:
  void Changed(TdxSpreadSheetChanges AChanges);
  template <class T>
  void Assign(T& AField, T AValue, TdxSpreadSheetChanges AChanges) {
    if (AField == AValue) return;
    AField = AValue;
    Changed(AChanges);
  }

  TdxSpreadSheetCustomView& FView;
  int FDefaultColumnWidth = 85;
  int FDefaultRowHeight = 20;
  int FZoomFactor = 100;
  TdxDefaultBoolean FGridLines = bDefault;
  TdxDefaultBoolean FHeaders = bDefault;
  TdxDefaultBoolean FHorizontalScrollBar = bDefault;
  TdxDefaultBoolean FVerticalScrollBar = bDefault;
  TdxDefaultBoolean FRightToLeftLayout = bDefault;
  TdxDefaultBoolean FShowFormulas = bDefault;
  TdxDefaultBoolean FZeroValues = bDefault;
};

// A sheet of the workbook.
class TdxSpreadSheetCustomView {
 public:
  explicit TdxSpreadSheetCustomView(TdxCustomSpreadSheet& AOwner);
  virtual ~TdxSpreadSheetCustomView();
  TdxSpreadSheetCustomView(const TdxSpreadSheetCustomView&) = delete;
  TdxSpreadSheetCustomView& operator=(const TdxSpreadSheetCustomView&) = delete;

  TdxCustomSpreadSheet& SpreadSheet() const { return FOwner; }
  // Position in the workbook's sheet list.
  int Index() const;
  // "TdxSpreadSheetTableView" and so on: the class name that error messages quote.
  virtual UString ClassName() const = 0;

  const UString& Caption() const { return FCaption; }
  // Each of #0, #3, * / : ? [ \ ] becomes a space; cut to 31 characters; leading and trailing
  // apostrophes removed. A result equal to the current caption ignoring letter case changes
  // nothing; otherwise it becomes the caption (a layout and modified change).
  void SetCaption(UStringView AValue);
  // The caption repair of SetCaption.
  static UString RepairCaption(UStringView AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  TdxSpreadSheetTableViewOptions& Options() { return FOptions; }
  const TdxSpreadSheetTableViewOptions& Options() const { return FOptions; }

  void BeginUpdate();
  void EndUpdate();
  bool IsLocked() const { return FLockCount > 0; }
  // Collects changes; outside an update they are processed at once: the sheet handles its own
  // and passes data, style, modified and bidi-mode changes on to the workbook.
  void AddChanges(TdxSpreadSheetChanges AChanges);
  TdxSpreadSheetChanges Changes() const { return FChanges; }

  // Removes what holds nothing; the base sheet has nothing to remove.
  virtual void Pack() {}

 protected:
  virtual void DoProcessChanges(TdxSpreadSheetChanges AChanges);

 private:
  void ProcessChanges();

  TdxCustomSpreadSheet& FOwner;
  UString FCaption;
  bool FVisible = true;
  int FLockCount = 0;
  TdxSpreadSheetTableViewOptions FOptions;
  TdxSpreadSheetChanges FChanges;
};

// The selected areas and the focused cell. A new sheet selects A1 and focuses it.
class TdxSpreadSheetTableViewSelection {
 public:
  TdxSpreadSheetTableViewSelection();
  int Count() const { return int(FAreas.size()); }
  const TdxSpreadSheetArea& Areas(int AIndex) const { return FAreas[size_t(AIndex)]; }
  int FocusedRow() const { return FFocusedRow; }
  int FocusedColumn() const { return FFocusedColumn; }
  void Clear();
  void Add(const TdxSpreadSheetArea& AArea);
  // Replaces the selection with one cell, focused.
  void SetFocused(int ARow, int AColumn);

 private:
  std::vector<TdxSpreadSheetArea> FAreas;
  int FFocusedRow = 0;
  int FFocusedColumn = 0;
};

class TdxSpreadSheetTableView;
using TdxSpreadSheetTableRowsClass =
    std::unique_ptr<TdxSpreadSheetTableRows> (*)(TdxSpreadSheetTableView& AView);

class TdxSpreadSheetTableView : public TdxSpreadSheetCustomView {
 public:
  explicit TdxSpreadSheetTableView(TdxCustomSpreadSheet& AOwner);
  ~TdxSpreadSheetTableView() override;
  UString ClassName() const override { return u"TdxSpreadSheetTableView"; }

  TdxSpreadSheetTableColumns& Columns() { return *FColumns; }
  const TdxSpreadSheetTableColumns& Columns() const { return *FColumns; }
  TdxSpreadSheetTableRows& Rows() { return *FRows; }
  const TdxSpreadSheetTableRows& Rows() const { return *FRows; }
  TdxSpreadSheetMergedCellList& MergedCells() { return FMergedCells; }
  const TdxSpreadSheetMergedCellList& MergedCells() const { return FMergedCells; }
  TdxSpreadSheetTableViewSelection& Selection() { return FSelection; }
  const TdxSpreadSheetTableViewSelection& Selection() const { return FSelection; }
  TdxSpreadSheetCellPool& CellPool() { return FCellPool; }
  const TdxSpreadSheetCellPool& CellPool() const { return FCellPool; }

  // The used range: left 0 and top 0; right the largest column index of any cell, bottom the
  // index of the last row item; widened to cover every merged area; 0, 0, 0, 0 for a sheet
  // without row items and merged areas. Recomputed after changes.
  TdxSpreadSheetArea GetDimensions() const;

  // -1: nothing frozen; n >= 0: rows (columns) 0..n stay fixed.
  int FrozenColumn() const { return FFrozenColumn; }
  int FrozenRow() const { return FFrozenRow; }
  // Clamps the row to -1..1048575 and the column to -1..16383.
  void FreezePanes(int ARow, int AColumn);
  void UnfreezePanes() { FreezePanes(-1, -1); }

  // Creates the row item, the column item and the cell when missing.
  TdxSpreadSheetCell* CreateCell(int ARow, int AColumn);
  TdxSpreadSheetCell* GetCell(int ARow, int AColumn) const;
  // Deletes every cell and clears the merged areas and the row and column outline groups; row
  // and column items keep their sizes.
  void DeleteAllCells();
  // Removes blank cells that show nothing of their own, then unsized, unstyled, empty rows and
  // columns (see TdxSpreadSheetTableViewPackHelper).
  void Pack() override;
  // The same, telling AOnRowDone (rows done, rows in all) as it goes through the rows.
  void Pack(const std::function<void(int ADone, int ACount)>& AOnRowDone);

  // Cached display texts of cells (see TdxSpreadSheetCell::GetDisplayText).
  std::unordered_map<const TdxSpreadSheetCell*, UString>& DisplayValues() { return FDisplayValues; }
  // Marks the used range for recalculation.
  void DimensionsChanged() { FDimensionsValid = false; }

 protected:
  // For derived sheets with a rows list of their own class.
  TdxSpreadSheetTableView(TdxCustomSpreadSheet& AOwner, TdxSpreadSheetTableRowsClass ARowsClass);
  void DoProcessChanges(TdxSpreadSheetChanges AChanges) override;

 private:
  static void MergedCellsChanged(void* AView);

  TdxSpreadSheetCellPool FCellPool;  // first: cells live in it until the rows are gone
  std::unique_ptr<TdxSpreadSheetTableColumns> FColumns;
  mutable TdxSpreadSheetArea FDimensions;
  mutable bool FDimensionsValid = false;
  int FFrozenColumn = -1;
  int FFrozenRow = -1;
  TdxSpreadSheetMergedCellList FMergedCells;
  std::unique_ptr<TdxSpreadSheetTableRows> FRows;
  TdxSpreadSheetTableViewSelection FSelection;
  std::unordered_map<const TdxSpreadSheetCell*, UString> FDisplayValues;
};

// Removes what holds nothing and changes nothing that is visible:
// 1. a cell that is blank, outside every merged area, and whose style handle S equals its
//    row's R (unless R is the default and the column's C is not) or equals C while R is the
//    default (no pictures or other containers exist in this model to anchor to a cell);
// 2. from the last row to the first, a row with the default size, visible, with the default
//    style handle and without cells;
// 3. the columns by the same rule, a column having cells when a row within the used range
//    holds a cell in it;
// 4. records a layout change (and a data change when a cell was deleted).
class TdxSpreadSheetTableViewPackHelper {
 public:
  // Told after each row whose cells were looked at: the rows done and the rows in all.
  using TRowDone = std::function<void(int ADone, int ACount)>;
  explicit TdxSpreadSheetTableViewPackHelper(TdxSpreadSheetTableView& AView,
                                             TRowDone AOnRowDone = nullptr)
      : FView(AView), FOnRowDone(std::move(AOnRowDone)) {}
  void Pack();
  int DeletedCells() const { return FDeletedCells; }
  int DeletedRows() const { return FDeletedRows; }
  int DeletedColumns() const { return FDeletedColumns; }

 private:
  void PackCells();
  void PackRows();
  void PackColumns();

  TdxSpreadSheetTableView& FView;
  TRowDone FOnRowDone;
  int FDeletedCells = 0;
  int FDeletedRows = 0;
  int FDeletedColumns = 0;
};

}  // namespace halvenk
