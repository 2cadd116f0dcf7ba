// The table view of the data grid: columns over the rows of a dataset, with the header
// panel, the group-by box, group rows, a focused row and a footer with summaries.
//
// Setting up a view (the grid owns its levels and views; a widget paints the active one):
//
//   TcxGrid grid;                                 // or TcxGridWidget::Grid()
//   TcxGridLevel& level = grid.AddLevel(u"cxGrid1Level1");
//   auto& view = level.CreateView<TcxGridDBTableView>(u"cxGrid1DBTableView1");
//   view.DataController().SetDataSource(&ds_gss);
//   TcxGridDBColumn& dosya = view.CreateColumn(u"cxGrid1DBTableView1DOSYA_NO");
//   dosya.DataBinding().SetFieldName(u"DOSYA_NO");
//   dosya.SetCaption(u"Dosya");
//   dosya.SetWidth(75);
//   view.OptionsData().Editing = false;
//   view.OptionsView().ColumnAutoWidth = true;
//   view.OptionsView().Footer = true;
//   view.OptionsView().GroupByBox = false;
//   view.DataController().Summary().FooterSummaryItems.Add(&dosya,
//       TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
//   view.LayoutChanged();                         // after changing options of a shown view
//   ...
//   view.ApplyBestFit();                          // after each run of the query
//   Variant v = dosya.GetEditValue();             // the focused row's value for copying
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridDataController.h"
#include "platform/grid/cxGridTypes.h"
#include "platform/grid/cxGridViewData.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class TcxGrid;
class TcxGridLevel;
class TcxGridTableViewInfo;
struct TdxSkin;

enum class TcxGridViewKind : uint8_t {
  gvkTable,
  gvkBandedTable,
  gvkCard,
  gvkChart,
  gvkLayout,
  gvkWinExplorer
};

// What changed in a view; listeners hear each kind at most once per update lock, in this order.
enum class TcxGridViewChange : uint8_t {
  gvcReloaded,  // the dataset opened, closed or its rows changed
  gvcFiltered,
  gvcSorted,
  gvcGrouped,
  gvcExpanded,  // a group was expanded or collapsed
  gvcSummary,   // summary values changed
  gvcLayout,    // columns, widths, options, size
  gvcFocus,     // the focused row moved
  gvcSelection,
  gvcScrolled,  // top row or horizontal position
};
const char16_t* GridViewChangeName(TcxGridViewChange AChange);  // "reloaded", "sorted", ...

class IcxGridViewListener {
 public:
  virtual ~IcxGridViewListener() = default;
  virtual void GridViewChanged(TcxGridTableView& AView, TcxGridViewChange AChange) = 0;
};

struct TcxGridTableOptionsData {
  bool Editing = true;
  bool Inserting = true;
  bool Deleting = true;
  bool DeletingConfirmation = true;
  bool CancelOnExit = true;
  bool operator==(const TcxGridTableOptionsData&) const = default;
};

struct TcxGridTableOptionsView {
  // The columns share the whole width of the view in proportion to their widths.
  bool ColumnAutoWidth = false;
  bool Footer = false;
  // Several footer items of one column stack in footer lines instead of showing the first.
  bool FooterMultiSummaries = false;
  bool GroupByBox = true;
  TcxGridLines GridLines = TcxGridLines::glBoth;
  TColor GridLineColor = clDefault;  // clDefault: the skin's grid-line colour
  bool Header = true;
  bool Indicator = false;
  int IndicatorWidth = 12;
  // Heights in pixels; 0 means computed from the fonts.
  int DataRowHeight = 0;
  int GroupRowHeight = 0;
  int HeaderHeight = 0;
  UString MergedGroupSeparator = u";";
  bool operator==(const TcxGridTableOptionsView&) const = default;
};

struct TcxGridTableOptionsCustomize {
  bool ColumnFiltering = true;
  bool ColumnSorting = true;
  bool ColumnGrouping = true;
  bool ColumnMoving = true;
  bool ColumnHorzSizing = true;
  // A grouped column leaves the header panel (it is shown in the group-by box).
  bool ColumnHidingOnGrouping = true;
  bool operator==(const TcxGridTableOptionsCustomize&) const = default;
};

struct TcxGridTableOptionsSelection {
  bool MultiSelect = false;
  bool HideSelection = false;  // no highlight while the grid lacks the keyboard focus
  bool operator==(const TcxGridTableOptionsSelection&) const = default;
};

// A style overrides some visual parameters of an element; unset members keep the skin's.
struct TcxStyle {
  TColor Color = clDefault;
  TColor TextColor = clDefault;
  std::optional<TFontDesc> Font;
};

// Style indexes of a table view.
constexpr int vsBackground = 0;
constexpr int vsContent = 1;
constexpr int vsContentEven = 2;
constexpr int vsContentOdd = 3;
constexpr int vsFilterBox = 4;
constexpr int vsInactive = 5;
constexpr int vsIncSearch = 6;
constexpr int vsSelection = 7;
constexpr int vsFooter = 8;
constexpr int vsGroup = 9;
constexpr int vsGroupByBox = 10;
constexpr int vsHeader = 11;
constexpr int vsIndicator = 12;
constexpr int vsPreview = 13;

struct TcxGridTableViewStyles {
  const TcxStyle* Background = nullptr;
  const TcxStyle* Content = nullptr;
  const TcxStyle* Selection = nullptr;
  const TcxStyle* Inactive = nullptr;
  const TcxStyle* Footer = nullptr;
  const TcxStyle* Group = nullptr;
  const TcxStyle* GroupByBox = nullptr;
  const TcxStyle* Header = nullptr;
  const TcxStyle* Indicator = nullptr;
  // May pick a style for one data cell (record and column given).
  std::function<void(const TcxCustomGridRecord* ARecord, const TcxGridColumn* AColumn,
                     const TcxStyle*& AStyle)>
      OnGetContentStyle;
};

// Focus, selection and scrolling of a view.
class TcxGridTableController {
 public:
  explicit TcxGridTableController(TcxGridTableView& AView) : FView(AView) {}

  // The focused row (an index into the view data), -1 when the view has no rows.
  int FocusedRowIndex() const { return FFocusedRow; }
  void SetFocusedRowIndex(int AIndex);  // clamped to the rows; makes the row visible
  TcxCustomGridRecord* FocusedRecord() const;
  // The dataset row of the focused data row, -1 for a group row or none.
  int FocusedRecordIndex() const;
  void GoToFirst();
  void GoToLast();
  void GoToNext();
  void GoToPrev();
  void GoToNextPage();
  void GoToPrevPage();

  // Selected data records. Without multi-selection the focused data row is the selection.
  int SelectedRecordCount() const;
  TcxCustomGridRecord* SelectedRecords(int AIndex) const;  // visible selected rows in order
  bool IsRecordSelected(int ARecordIndex) const;
  void SelectRecord(int ARecordIndex, bool ASelected);
  void ClearSelection();

  // The first row shown at the top of the rows area.
  int TopRowIndex() const { return FTopRow; }
  void SetTopRowIndex(int AIndex);
  // The horizontal scroll position in pixels (0 with column auto width).
  int LeftPos() const { return FLeftPos; }
  void SetLeftPos(int APos);
  void MakeFocusedRowVisible();

 private:
  friend class TcxGridTableView;
  friend class TcxGridDataController;
  void RowsRebuilt(bool AResetFocus);
  void DataSetMoved(int ARecordIndex);
  void Remember();
  void SyncDataSet();
  TcxGridTableView& FView;
  int FFocusedRow = -1;
  int FTopRow = 0;
  int FLeftPos = 0;
  // What the focus stays on across rebuilds: a data record, or the group at a level that
  // holds that record (the group's first record).
  int FFocusedRecord = -1;
  int FFocusedLevel = -1;       // -1: the data row itself
  int FAnchorRow = -1;          // start of a Shift range
  std::vector<bool> FSelected;  // per dataset row (multi-selection)
  int FSelectedCount = 0;
};

class TcxCustomGridView {
 public:
  virtual ~TcxCustomGridView() = default;
  virtual TcxGridViewKind ViewKind() const = 0;
  UString Name;
  TcxGrid* Grid() const { return FGrid; }
  TcxGridLevel* Level() const { return FLevel; }

 private:
  friend class TcxGrid;
  TcxGrid* FGrid = nullptr;
  TcxGridLevel* FLevel = nullptr;
};

class TcxGridTableView : public TcxCustomGridView {
 public:
  TcxGridTableView();
  ~TcxGridTableView() override;
  TcxGridTableView(const TcxGridTableView&) = delete;
  TcxGridTableView& operator=(const TcxGridTableView&) = delete;

  TcxGridViewKind ViewKind() const override { return TcxGridViewKind::gvkTable; }

  // --- columns ---
  int ColumnCount() const { return int(FColumns.size()); }
  TcxGridColumn* Columns(int AIndex) const;  // EListError when out of range
  TcxGridColumn* FindColumnByName(UStringView AName) const;
  TcxGridColumn* FindColumnByFieldName(UStringView AFieldName) const;
  void DeleteColumn(TcxGridColumn* AColumn);
  // Columns shown in the header panel, in display order.
  int VisibleColumnCount() const;
  TcxGridColumn* VisibleColumns(int AIndex) const;
  int GroupedColumnCount() const { return int(FGrouped.size()); }
  TcxGridColumn* GroupedColumns(int AIndex) const { return FGrouped[size_t(AIndex)]; }
  int SortedColumnCount() const { return int(FSorted.size()); }
  TcxGridColumn* SortedColumns(int AIndex) const { return FSorted[size_t(AIndex)]; }

  TcxGridDataController& DataController() { return FDataController; }
  const TcxGridDataController& DataController() const { return FDataController; }
  TcxGridViewData& ViewData() { return FViewData; }
  const TcxGridViewData& ViewData() const { return FViewData; }
  TcxGridTableController& Controller() { return FController; }
  const TcxGridTableController& Controller() const { return FController; }

  TcxGridTableOptionsData& OptionsData() { return FOptionsData; }
  TcxGridTableOptionsView& OptionsView() { return FOptionsView; }
  TcxGridTableOptionsCustomize& OptionsCustomize() { return FOptionsCustomize; }
  TcxGridTableOptionsSelection& OptionsSelection() { return FOptionsSelection; }
  const TcxGridTableOptionsData& OptionsData() const { return FOptionsData; }
  const TcxGridTableOptionsView& OptionsView() const { return FOptionsView; }
  const TcxGridTableOptionsCustomize& OptionsCustomize() const { return FOptionsCustomize; }
  const TcxGridTableOptionsSelection& OptionsSelection() const { return FOptionsSelection; }
  TcxGridTableViewStyles& Styles() { return FStyles; }
  const TcxGridTableViewStyles& Styles() const { return FStyles; }

  // --- look ---
  const TdxSkin& Skin() const;
  // The view's font: the grid's font, or the skin's when the view is not in a grid.
  TFontDesc Font() const;
  // Visual parameters of the view's elements, the skin's values with the styles applied.
  TcxViewParams GetViewParams(int AStyleIndex, const TcxCustomGridRecord* ARecord = nullptr,
                              const TcxGridColumn* AColumn = nullptr) const;
  TcxViewParams GetContentParams(const TcxCustomGridRecord* ARecord,
                                 const TcxGridColumn* AColumn) const;
  TcxViewParams GetGroupParams(const TcxCustomGridRecord* ARecord, int ALevel) const;
  TcxViewParams GetFooterParams(const TcxCustomGridRecord* ARecord = nullptr,
                                const TcxGridColumn* AColumn = nullptr,
                                const TcxGridTableSummaryItem* AItem = nullptr) const;
  TcxViewParams GetHeaderParams(const TcxGridColumn* AColumn) const;
  TcxViewParams GetSelectionParams(bool AGridHasFocus) const;
  // The grid-line colour in force: the view's, or the skin's when left at clDefault.
  TColor GridLineColor() const;
  // The colour of footer cell frames.
  TColor FooterSeparatorColor() const;

  // --- size and layout ---
  // The view's client size in pixels; a grid sets it for its views.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int AWidth, int AHeight);
  // The layout at the current size, computed when something changed since the last call.
  const TcxGridTableViewInfo& ViewInfo() const;
  // Tells the view that options or styles changed.
  void LayoutChanged();

  // Fits each visible column (or only `AColumn`) to the widest of its header caption, its
  // footer texts (when the footer is shown) and the display texts of every record that passes
  // the filter, measured with the text-measuring service; footer texts and the texts of a
  // column that keeps its text whole with the room of cxGridWholeTextRoom. A column that keeps
  // its text whole, hidden or not, also keeps the width of its texts as its ContentWidth.
  void ApplyBestFit(TcxGridColumn* AColumn = nullptr, bool ACheckSizingAbility = false,
                    bool AFireEvents = false);
  // The width that best fit gives a column.
  int GetColumnBestFitWidth(const TcxGridColumn& AColumn) const;
  // The widest display text of a column's cells over the records that pass the filter, with
  // the cell's insets (and the room of cxGridWholeTextRoom when the column keeps its text
  // whole); 0 without such records. Group indents are not included.
  int GetColumnContentWidth(const TcxGridColumn& AColumn) const;

  // --- updates and listeners ---
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdateLocked() const { return FUpdateCount > 0; }
  void AddListener(IcxGridViewListener* AListener);
  void RemoveListener(IcxGridViewListener* AListener);

  // Header click: sorts by the column, ascending, and toggles the order on the next click;
  // other sort columns are cleared unless `AAdd` (the Shift key).
  void ToggleSortOrder(TcxGridColumn& AColumn, bool AAdd = false);
  void ClearSorting(bool AKeepGrouped = true);
  // Moves a column to a new header position; -1 from the view hides nothing.
  void MoveColumn(TcxGridColumn& AColumn, int ANewIndex);

 protected:
  virtual std::unique_ptr<TcxGridColumn> NewColumn() = 0;
  TcxGridColumn& AddColumn(UStringView AName);

 private:
  friend class TcxGridColumn;
  friend class TcxGridDataController;
  friend class TcxGridViewData;
  friend class TcxGridTableController;
  friend class TcxGridItemDBDataBinding;
  friend class TcxGrid;
  void Notify(TcxGridViewChange AChange);
  void Flush();
  void ColumnSortChanged(TcxGridColumn& AColumn, TcxDataSortOrder AOrder, bool AAdd);
  void ColumnGroupChanged(TcxGridColumn& AColumn, int AIndex);
  // After the data controller changed the records: rebuilds the rows, keeps or resets the
  // focus, drops cached summaries.
  void RowsRebuilt(bool AResetFocus);
  // Best fit's width for a column whose content measured `AContentWidth`.
  int BestFitWidth(const TcxGridColumn& AColumn, int AContentWidth) const;

  std::vector<std::unique_ptr<TcxGridColumn>> FColumns;
  std::vector<TcxGridColumn*> FGrouped;
  std::vector<TcxGridColumn*> FSorted;
  TcxGridTableOptionsData FOptionsData;
  TcxGridTableOptionsView FOptionsView;
  TcxGridTableOptionsCustomize FOptionsCustomize;
  TcxGridTableOptionsSelection FOptionsSelection;
  TcxGridTableViewStyles FStyles;
  TcxGridDataController FDataController;
  TcxGridViewData FViewData;
  TcxGridTableController FController;
  mutable std::unique_ptr<TcxGridTableViewInfo> FViewInfo;
  mutable bool FViewInfoValid = false;
  mutable TcxGridTableOptionsView FSeenOptionsView;
  mutable TcxGridTableOptionsCustomize FSeenOptionsCustomize;
  int FWidth = 0;
  int FHeight = 0;
  int FUpdateCount = 0;
  std::vector<bool> FPending;  // per TcxGridViewChange while locked
  std::vector<IcxGridViewListener*> FListeners;
};

// A table view bound to a dataset through a data source.
class TcxGridDBTableView final : public TcxGridTableView {
 public:
  TcxGridDBColumn& CreateColumn(UStringView AName = u"") {
    return static_cast<TcxGridDBColumn&>(AddColumn(AName));
  }

 protected:
  std::unique_ptr<TcxGridColumn> NewColumn() override {
    return std::make_unique<TcxGridDBColumn>(*this);
  }
};

}  // namespace halvenk
