// A column of a table view: which dataset field it shows, its header caption, width, place,
// alignments, editor settings, sorting, grouping and filtering state.
#pragma once

#include <functional>
#include <memory>

#include "platform/db/DataSet.h"
#include "platform/grid/cxEditProperties.h"
#include "platform/grid/cxGridTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TcxCustomGridRecord;
class TcxGridColumn;
class TcxGridTableView;

// The kind of value a column holds, from its field.
enum class TcxValueType : uint8_t {
  vtString,
  vtInteger,
  vtFloat,
  vtCurrency,
  vtFMTBcd,
  vtDateTime,
  vtBoolean,
  vtVariant
};
TcxValueType ValueTypeOfField(TFieldType AType);

struct TcxGridColumnOptions {
  bool Filtering = true;
  bool Sorting = true;
  bool Grouping = true;
  bool Moving = true;
  bool HorzSizing = true;
  bool CellMerging = false;  // equal neighbouring cells of this column are drawn as one
  // The column's cell texts are never cut (numbers, dates, telephone numbers): column auto
  // width keeps it at least as wide as its widest cell text, as the last best fit measured it,
  // and lets the other columns give up the width (they cut their texts with an ellipsis).
  bool KeepTextWhole = false;
  bool operator==(const TcxGridColumnOptions&) const = default;
};

// The dataset field a column is bound to, by name (letters compared without case). The field
// is resolved when the dataset opens; an unknown name leaves the column unbound (empty cells).
class TcxGridItemDBDataBinding {
 public:
  explicit TcxGridItemDBDataBinding(TcxGridColumn& AColumn) : FColumn(AColumn) {}
  const UString& FieldName() const { return FFieldName; }
  void SetFieldName(UStringView AName);
  // The bound field's index in the dataset, or -1.
  int FieldIndex() const { return FFieldIndex; }
  // The bound field's definition, or nullptr while unbound.
  const TFieldDef* Field() const;
  TcxValueType ValueType() const;

 private:
  friend class TcxGridDataController;
  TcxGridColumn& FColumn;
  UString FFieldName;
  const IDataSet* FDataset = nullptr;
  int FFieldIndex = -1;
};

class TcxGridColumn {
 public:
  using TGetDisplayTextEvent = std::function<void(
      const TcxGridColumn& ASender, const TcxCustomGridRecord* ARecord, UString& AText)>;
  // Sets `AEqual` for two records' cells of a column with cell merging; called with the
  // records and the editor settings used for them.
  using TCompareValuesEvent =
      std::function<void(const TcxGridColumn& ASender, const TcxCustomGridRecord& ARecord1,
                         const TcxCustomGridRecord& ARecord2, bool& AEqual)>;

  explicit TcxGridColumn(TcxGridTableView& AView);
  virtual ~TcxGridColumn();
  TcxGridColumn(const TcxGridColumn&) = delete;
  TcxGridColumn& operator=(const TcxGridColumn&) = delete;

  TcxGridTableView& GridView() const { return FView; }

  UString Name;  // the component name, e.g. cxGrid1DBTableView1DOSYA_NO

  const UString& Caption() const { return FCaption; }
  void SetCaption(UStringView ACaption);
  // The header's text: the caption as given (blanks kept), or the field name when the caption
  // is empty.
  UString CaptionText() const;
  const UString& AlternateCaption() const { return FAlternateCaption; }
  void SetAlternateCaption(UStringView ACaption);

  // The stored width; 0 means the default from the field's display width. With the view's
  // column auto width on, the widths are proportions and the view info holds the drawn widths.
  int Width() const;
  int StoredWidth() const { return FWidth; }
  void SetWidth(int AWidth);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int AWidth);
  // For a column that keeps its text whole: the widest cell text with the cell's insets and
  // the room of cxGridWholeTextRoom, as the last best fit measured it (0 before the first or
  // without rows); group indents not included. Column auto width keeps the column at least
  // this wide.
  int ContentWidth() const { return FContentWidth; }
  void SetContentWidth(int AWidth);

  bool Visible() const { return FVisible; }
  void SetVisible(bool AVisible);
  // Position among the view's columns (the header order).
  int Index() const;
  void SetIndex(int AIndex);
  // Position among the columns shown in the header, or -1 when not shown (hidden, or grouped
  // while the view hides grouped columns).
  int VisibleIndex() const;
  bool IsShownInHeader() const;

  TcxAlignmentHorz HeaderAlignmentHorz() const { return FHeaderAlignment; }
  void SetHeaderAlignmentHorz(TcxAlignmentHorz AAlignment);
  TcxAlignmentHorz FooterAlignmentHorz() const { return FFooterAlignment; }
  void SetFooterAlignmentHorz(TcxAlignmentHorz AAlignment);

  // Editor settings of the column's own, or nullptr; SetPropertiesKind creates them.
  TcxCustomEditProperties* Properties() const { return FProperties.get(); }
  TcxCustomEditProperties& SetPropertiesKind(TcxEditPropertiesKind AKind);
  // The settings in force: the column's own, or the default for its field (a mask editor,
  // right-aligned for number fields, when the column is unbound).
  const TcxCustomEditProperties& GetProperties() const;
  const TcxCustomEditProperties& GetProperties(const TcxCustomGridRecord* ARecord) const;

  TcxGridColumnOptions Options;

  TcxDataSortOrder SortOrder() const { return FSortOrder; }
  void SetSortOrder(TcxDataSortOrder AOrder);  // adds the column after the current sort columns
  int SortIndex() const;                       // place among the sort columns, or -1
  int GroupIndex() const { return FGroupIndex; }
  // Places the column at that grouping level (-1 ungroups); the other grouped columns move.
  void SetGroupIndex(int AIndex);

  TGetDisplayTextEvent OnGetDisplayText;
  TCompareValuesEvent OnCompareRowValuesForCellMerging;

  // The text of a record's cell as drawn: the record's display text passed through
  // OnGetDisplayText.
  UString GetDisplayText(const TcxCustomGridRecord& ARecord) const;
  // Whether two records' cells of this column count as equal for cell merging: both data rows
  // and the values equal, unless OnCompareRowValuesForCellMerging decides otherwise.
  bool DoCompareValuesForCellMerging(const TcxCustomGridRecord& ARecord1,
                                     const TcxCustomGridRecord& ARecord2) const;
  // The edit value of the view's focused row: the field's edit text (numbers in the general
  // form, FloatToStr), Null for a NULL field, Empty without a focused data row.
  Variant GetEditValue() const;

  TcxValueType ValueType() const;
  // Data binding; a table view of this grid is always dataset-bound.
  virtual TcxGridItemDBDataBinding& DataBinding() = 0;
  virtual const TcxGridItemDBDataBinding& DataBinding() const = 0;

 protected:
  void Changed(bool ALayout);

 private:
  friend class TcxGridTableView;
  friend class TcxGridItemDBDataBinding;
  friend class TcxGridDataController;
  TcxGridTableView& FView;
  UString FCaption;
  UString FAlternateCaption;
  int FWidth = 0;
  int FMinWidth = 20;
  int FContentWidth = 0;
  bool FVisible = true;
  TcxAlignmentHorz FHeaderAlignment = TcxAlignmentHorz::taLeftJustify;
  TcxAlignmentHorz FFooterAlignment = TcxAlignmentHorz::taLeftJustify;
  std::unique_ptr<TcxCustomEditProperties> FProperties;
  mutable std::unique_ptr<TcxCustomEditProperties> FDefaultProperties;
  mutable TFieldType FDefaultPropertiesField = TFieldType::ftUnknown;
  TcxDataSortOrder FSortOrder = TcxDataSortOrder::soNone;
  int FGroupIndex = -1;
};

// A column bound to a dataset field through the view's data source.
class TcxGridDBColumn final : public TcxGridColumn {
 public:
  explicit TcxGridDBColumn(TcxGridTableView& AView) : TcxGridColumn(AView), FBinding(*this) {}
  TcxGridItemDBDataBinding& DataBinding() override { return FBinding; }
  const TcxGridItemDBDataBinding& DataBinding() const override { return FBinding; }

 private:
  TcxGridItemDBDataBinding FBinding;
};

}  // namespace halvenk
