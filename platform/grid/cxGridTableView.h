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
  gvkTable, gvkBandedTable, gvkCard, gvkChart, gvkLayout, gvkWinExplorer
};

// What changed in a view; listeners hear each kind at most once per update lock, in this order.
enum class TcxGridViewChange : uint8_t {
  gvcReloaded,   // the dataset opened, closed or its rows changed
  gvcFiltered,
  gvcSorted,
  gvcGrouped,
  gvcExpanded,   // a group was expanded or collapsed
  gvcSummary,    // summary values changed
  gvcLayout,     // columns, widths, options, size
  gvcFocus,      // the focused row moved
  gvcSelection,
  gvcScrolled,   // top row or horizontal position
};
const char16_t* GridViewChangeName(TcxGridViewChange change);  // "reloaded", "sorted", ...

class IcxGridViewListener {
 public:
  virtual ~IcxGridViewListener() = default;
  virtual void GridViewChanged(TcxGridTableView& view, TcxGridViewChange change) = 0;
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
  std::function<void(const TcxCustomGridRecord* record, const TcxGridColumn* column,
                     const TcxStyle*& style)> OnGetContentStyle;
};

// Focus, selection and scrolling of a view.
class TcxGridTableController {
 public:
  explicit TcxGridTableController(TcxGridTableView& view) : view_(view) {}

  // The focused row (an index into the view data), -1 when the view has no rows.
  int FocusedRowIndex() const { return focused_row_; }
  void SetFocusedRowIndex(int index);  // clamped to the rows; makes the row visible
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
  TcxCustomGridRecord* SelectedRecords(int index) const;  // visible selected rows in order
  bool IsRecordSelected(int record_index) const;
  void SelectRecord(int record_index, bool selected);
  void ClearSelection();

  // The first row shown at the top of the rows area.
  int TopRowIndex() const { return top_row_; }
  void SetTopRowIndex(int index);
  // The horizontal scroll position in pixels (0 with column auto width).
  int LeftPos() const { return left_pos_; }
  void SetLeftPos(int pos);
  void MakeFocusedRowVisible();

 private:
  friend class TcxGridTableView;
  friend class TcxGridDataController;
  void RowsRebuilt(bool reset_focus);
  void DataSetMoved(int record_index);
  void Remember();
  void SyncDataSet();
  TcxGridTableView& view_;
  int focused_row_ = -1;
  int top_row_ = 0;
  int left_pos_ = 0;
  // What the focus stays on across rebuilds: a data record, or the group at a level that
  // holds that record (the group's first record).
  int focused_record_ = -1;
  int focused_level_ = -1;  // -1: the data row itself
  int anchor_row_ = -1;     // start of a Shift range
  std::vector<bool> selected_;  // per dataset row (multi-selection)
  int selected_count_ = 0;
};

class TcxCustomGridView {
 public:
  virtual ~TcxCustomGridView() = default;
  virtual TcxGridViewKind ViewKind() const = 0;
  UString Name;
  TcxGrid* Grid() const { return grid_; }
  TcxGridLevel* Level() const { return level_; }

 private:
  friend class TcxGrid;
  TcxGrid* grid_ = nullptr;
  TcxGridLevel* level_ = nullptr;
};

class TcxGridTableView : public TcxCustomGridView {
 public:
  TcxGridTableView();
  ~TcxGridTableView() override;
  TcxGridTableView(const TcxGridTableView&) = delete;
  TcxGridTableView& operator=(const TcxGridTableView&) = delete;

  TcxGridViewKind ViewKind() const override { return TcxGridViewKind::gvkTable; }

  // --- columns ---
  int ColumnCount() const { return int(columns_.size()); }
  TcxGridColumn* Columns(int index) const;  // EListError when out of range
  TcxGridColumn* FindColumnByName(UStringView name) const;
  TcxGridColumn* FindColumnByFieldName(UStringView field_name) const;
  void DeleteColumn(TcxGridColumn* column);
  // Columns shown in the header panel, in display order.
  int VisibleColumnCount() const;
  TcxGridColumn* VisibleColumns(int index) const;
  int GroupedColumnCount() const { return int(grouped_.size()); }
  TcxGridColumn* GroupedColumns(int index) const { return grouped_[size_t(index)]; }
  int SortedColumnCount() const { return int(sorted_.size()); }
  TcxGridColumn* SortedColumns(int index) const { return sorted_[size_t(index)]; }

  TcxGridDataController& DataController() { return data_controller_; }
  const TcxGridDataController& DataController() const { return data_controller_; }
  TcxGridViewData& ViewData() { return view_data_; }
  const TcxGridViewData& ViewData() const { return view_data_; }
  TcxGridTableController& Controller() { return controller_; }
  const TcxGridTableController& Controller() const { return controller_; }

  TcxGridTableOptionsData& OptionsData() { return options_data_; }
  TcxGridTableOptionsView& OptionsView() { return options_view_; }
  TcxGridTableOptionsCustomize& OptionsCustomize() { return options_customize_; }
  TcxGridTableOptionsSelection& OptionsSelection() { return options_selection_; }
  const TcxGridTableOptionsData& OptionsData() const { return options_data_; }
  const TcxGridTableOptionsView& OptionsView() const { return options_view_; }
  const TcxGridTableOptionsCustomize& OptionsCustomize() const { return options_customize_; }
  const TcxGridTableOptionsSelection& OptionsSelection() const { return options_selection_; }
  TcxGridTableViewStyles& Styles() { return styles_; }
  const TcxGridTableViewStyles& Styles() const { return styles_; }

  // --- look ---
  const TdxSkin& Skin() const;
  // The view's font: the grid's font, or the skin's when the view is not in a grid.
  TFontDesc Font() const;
  // Visual parameters of the view's elements, the skin's values with the styles applied.
  TcxViewParams GetViewParams(int style_index, const TcxCustomGridRecord* record = nullptr,
                              const TcxGridColumn* column = nullptr) const;
  TcxViewParams GetContentParams(const TcxCustomGridRecord* record, const TcxGridColumn* column) const;
  TcxViewParams GetGroupParams(const TcxCustomGridRecord* record, int level) const;
  TcxViewParams GetFooterParams(const TcxCustomGridRecord* record = nullptr,
                                const TcxGridColumn* column = nullptr,
                                const TcxGridTableSummaryItem* item = nullptr) const;
  TcxViewParams GetHeaderParams(const TcxGridColumn* column) const;
  TcxViewParams GetSelectionParams(bool grid_has_focus) const;
  // The grid-line colour in force: the view's, or the skin's when left at clDefault.
  TColor GridLineColor() const;
  // The colour of footer cell frames.
  TColor FooterSeparatorColor() const;

  // --- size and layout ---
  // The view's client size in pixels; a grid sets it for its views.
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height);
  // The layout at the current size, computed when something changed since the last call.
  const TcxGridTableViewInfo& ViewInfo() const;
  // Tells the view that options or styles changed.
  void LayoutChanged();

  // Fits each visible column (or only `column`) to the widest of its header caption, its
  // footer texts (when the footer is shown) and the display texts of every record that passes
  // the filter, measured with the text-measuring service.
  void ApplyBestFit(TcxGridColumn* column = nullptr, bool check_sizing_ability = false,
                    bool fire_events = false);
  // The width that best fit gives a column.
  int GetColumnBestFitWidth(const TcxGridColumn& column) const;

  // --- updates and listeners ---
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdateLocked() const { return update_count_ > 0; }
  void AddListener(IcxGridViewListener* listener);
  void RemoveListener(IcxGridViewListener* listener);

  // Header click: sorts by the column, ascending, and toggles the order on the next click;
  // other sort columns are cleared unless `add` (the Shift key).
  void ToggleSortOrder(TcxGridColumn& column, bool add = false);
  void ClearSorting(bool keep_grouped = true);
  // Moves a column to a new header position; -1 from the view hides nothing.
  void MoveColumn(TcxGridColumn& column, int new_index);

 protected:
  virtual std::unique_ptr<TcxGridColumn> NewColumn() = 0;
  TcxGridColumn& AddColumn(UStringView name);

 private:
  friend class TcxGridColumn;
  friend class TcxGridDataController;
  friend class TcxGridViewData;
  friend class TcxGridTableController;
  friend class TcxGridItemDBDataBinding;
  friend class TcxGrid;
  void Notify(TcxGridViewChange change);
  void Flush();
  void ColumnSortChanged(TcxGridColumn& column, TcxDataSortOrder order, bool add);
  void ColumnGroupChanged(TcxGridColumn& column, int index);
  // After the data controller changed the records: rebuilds the rows, keeps or resets the
  // focus, drops cached summaries.
  void RowsRebuilt(bool reset_focus);

  std::vector<std::unique_ptr<TcxGridColumn>> columns_;
  std::vector<TcxGridColumn*> grouped_;
  std::vector<TcxGridColumn*> sorted_;
  TcxGridTableOptionsData options_data_;
  TcxGridTableOptionsView options_view_;
  TcxGridTableOptionsCustomize options_customize_;
  TcxGridTableOptionsSelection options_selection_;
  TcxGridTableViewStyles styles_;
  TcxGridDataController data_controller_;
  TcxGridViewData view_data_;
  TcxGridTableController controller_;
  mutable std::unique_ptr<TcxGridTableViewInfo> view_info_;
  mutable bool view_info_valid_ = false;
  mutable TcxGridTableOptionsView seen_options_view_;
  mutable TcxGridTableOptionsCustomize seen_options_customize_;
  int width_ = 0;
  int height_ = 0;
  int update_count_ = 0;
  std::vector<bool> pending_;  // per TcxGridViewChange while locked
  std::vector<IcxGridViewListener*> listeners_;
};

// A table view bound to a dataset through a data source.
class TcxGridDBTableView final : public TcxGridTableView {
 public:
  TcxGridDBColumn& CreateColumn(UStringView name = u"") {
    return static_cast<TcxGridDBColumn&>(AddColumn(name));
  }

 protected:
  std::unique_ptr<TcxGridColumn> NewColumn() override {
    return std::make_unique<TcxGridDBColumn>(*this);
  }
};

}  // namespace halvenk
