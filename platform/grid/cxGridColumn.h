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
  vtString, vtInteger, vtFloat, vtCurrency, vtFMTBcd, vtDateTime, vtBoolean, vtVariant
};
TcxValueType ValueTypeOfField(TFieldType type);

struct TcxGridColumnOptions {
  bool Filtering = true;
  bool Sorting = true;
  bool Grouping = true;
  bool Moving = true;
  bool HorzSizing = true;
  bool CellMerging = false;  // equal neighbouring cells of this column are drawn as one
  bool operator==(const TcxGridColumnOptions&) const = default;
};

// The dataset field a column is bound to, by name (letters compared without case). The field
// is resolved when the dataset opens; an unknown name leaves the column unbound (empty cells).
class TcxGridItemDBDataBinding {
 public:
  explicit TcxGridItemDBDataBinding(TcxGridColumn& column) : column_(column) {}
  const UString& FieldName() const { return field_name_; }
  void SetFieldName(UStringView name);
  // The bound field's index in the dataset, or -1.
  int FieldIndex() const { return field_index_; }
  // The bound field's definition, or nullptr while unbound.
  const TFieldDef* Field() const;
  TcxValueType ValueType() const;

 private:
  friend class TcxGridDataController;
  TcxGridColumn& column_;
  UString field_name_;
  const IDataSet* dataset_ = nullptr;
  int field_index_ = -1;
};

class TcxGridColumn {
 public:
  using TGetDisplayTextEvent =
      std::function<void(const TcxGridColumn& sender, const TcxCustomGridRecord* record, UString& text)>;
  // Sets `equal` for two records' cells of a column with cell merging; called with the
  // records and the editor settings used for them.
  using TCompareValuesEvent = std::function<void(
      const TcxGridColumn& sender, const TcxCustomGridRecord& record1,
      const TcxCustomGridRecord& record2, bool& equal)>;

  explicit TcxGridColumn(TcxGridTableView& view);
  virtual ~TcxGridColumn();
  TcxGridColumn(const TcxGridColumn&) = delete;
  TcxGridColumn& operator=(const TcxGridColumn&) = delete;

  TcxGridTableView& GridView() const { return view_; }

  UString Name;  // the component name, e.g. cxGrid1DBTableView1DOSYA_NO

  const UString& Caption() const { return caption_; }
  void SetCaption(UStringView caption);
  // The header's text: the caption as given (blanks kept), or the field name when the caption
  // is empty.
  UString CaptionText() const;
  const UString& AlternateCaption() const { return alternate_caption_; }
  void SetAlternateCaption(UStringView caption);

  // The stored width; 0 means the default from the field's display width. With the view's
  // column auto width on, the widths are proportions and the view info holds the drawn widths.
  int Width() const;
  int StoredWidth() const { return width_; }
  void SetWidth(int width);
  int MinWidth() const { return min_width_; }
  void SetMinWidth(int width);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  // Position among the view's columns (the header order).
  int Index() const;
  void SetIndex(int index);
  // Position among the columns shown in the header, or -1 when not shown (hidden, or grouped
  // while the view hides grouped columns).
  int VisibleIndex() const;
  bool IsShownInHeader() const;

  TcxAlignmentHorz HeaderAlignmentHorz() const { return header_alignment_; }
  void SetHeaderAlignmentHorz(TcxAlignmentHorz a);
  TcxAlignmentHorz FooterAlignmentHorz() const { return footer_alignment_; }
  void SetFooterAlignmentHorz(TcxAlignmentHorz a);

  // Editor settings of the column's own, or nullptr; SetPropertiesKind creates them.
  TcxCustomEditProperties* Properties() const { return properties_.get(); }
  TcxCustomEditProperties& SetPropertiesKind(TcxEditPropertiesKind kind);
  // The settings in force: the column's own, or the default for its field (a mask editor,
  // right-aligned for number fields, when the column is unbound).
  const TcxCustomEditProperties& GetProperties() const;
  const TcxCustomEditProperties& GetProperties(const TcxCustomGridRecord* record) const;

  TcxGridColumnOptions Options;

  TcxDataSortOrder SortOrder() const { return sort_order_; }
  void SetSortOrder(TcxDataSortOrder order);  // adds the column after the current sort columns
  int SortIndex() const;                      // place among the sort columns, or -1
  int GroupIndex() const { return group_index_; }
  // Places the column at that grouping level (-1 ungroups); the other grouped columns move.
  void SetGroupIndex(int index);

  TGetDisplayTextEvent OnGetDisplayText;
  TCompareValuesEvent OnCompareRowValuesForCellMerging;

  // The text of a record's cell as drawn: the record's display text passed through
  // OnGetDisplayText.
  UString GetDisplayText(const TcxCustomGridRecord& record) const;
  // Whether two records' cells of this column count as equal for cell merging: both data rows
  // and the values equal, unless OnCompareRowValuesForCellMerging decides otherwise.
  bool DoCompareValuesForCellMerging(const TcxCustomGridRecord& record1,
                                     const TcxCustomGridRecord& record2) const;
  // The edit value of the view's focused row: the field's edit text (numbers in the general
  // form, FloatToStr), Null for a NULL field, Empty without a focused data row.
  Variant GetEditValue() const;

  TcxValueType ValueType() const;
  // Data binding; a table view of this grid is always dataset-bound.
  virtual TcxGridItemDBDataBinding& DataBinding() = 0;
  virtual const TcxGridItemDBDataBinding& DataBinding() const = 0;

 protected:
  void Changed(bool layout);

 private:
  friend class TcxGridTableView;
  friend class TcxGridItemDBDataBinding;
  friend class TcxGridDataController;
  TcxGridTableView& view_;
  UString caption_;
  UString alternate_caption_;
  int width_ = 0;
  int min_width_ = 20;
  bool visible_ = true;
  TcxAlignmentHorz header_alignment_ = TcxAlignmentHorz::taLeftJustify;
  TcxAlignmentHorz footer_alignment_ = TcxAlignmentHorz::taLeftJustify;
  std::unique_ptr<TcxCustomEditProperties> properties_;
  mutable std::unique_ptr<TcxCustomEditProperties> default_properties_;
  mutable TFieldType default_properties_field_ = TFieldType::ftUnknown;
  TcxDataSortOrder sort_order_ = TcxDataSortOrder::soNone;
  int group_index_ = -1;
};

// A column bound to a dataset field through the view's data source.
class TcxGridDBColumn final : public TcxGridColumn {
 public:
  explicit TcxGridDBColumn(TcxGridTableView& view) : TcxGridColumn(view), binding_(*this) {}
  TcxGridItemDBDataBinding& DataBinding() override { return binding_; }
  const TcxGridItemDBDataBinding& DataBinding() const override { return binding_; }

 private:
  TcxGridItemDBDataBinding binding_;
};

}  // namespace halvenk
