#include "platform/grid/cxGridColumn.h"

#include <algorithm>

#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

TcxValueType ValueTypeOfField(TFieldType type) {
  if (IsTextField(type)) return TcxValueType::vtString;
  if (IsDateTimeField(type)) return TcxValueType::vtDateTime;
  switch (type) {
    case TFieldType::ftBoolean: return TcxValueType::vtBoolean;
    case TFieldType::ftCurrency: return TcxValueType::vtCurrency;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return TcxValueType::vtFMTBcd;
    case TFieldType::ftFloat:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle: return TcxValueType::vtFloat;
    default: break;
  }
  if (IsNumericField(type)) return TcxValueType::vtInteger;
  return TcxValueType::vtVariant;
}

// --- TcxGridItemDBDataBinding ----------------------------------------------------------------

void TcxGridItemDBDataBinding::SetFieldName(UStringView name) {
  if (field_name_ == name) return;
  field_name_ = UString(name);
  column_.GridView().DataController().ResolveBindings();
  column_.Changed(true);
}

const TFieldDef* TcxGridItemDBDataBinding::Field() const {
  if (!dataset_ || field_index_ < 0 || field_index_ >= dataset_->FieldCount()) return nullptr;
  return &dataset_->FieldDef(field_index_);
}

TcxValueType TcxGridItemDBDataBinding::ValueType() const {
  const TFieldDef* f = Field();
  return f ? ValueTypeOfField(f->DataType) : TcxValueType::vtVariant;
}

// --- TcxGridColumn ---------------------------------------------------------------------------

TcxGridColumn::TcxGridColumn(TcxGridTableView& view) : view_(view) {}
TcxGridColumn::~TcxGridColumn() = default;

void TcxGridColumn::Changed(bool layout) {
  if (layout) view_.LayoutChanged();
}

void TcxGridColumn::SetCaption(UStringView caption) {
  if (caption_ == caption) return;
  caption_ = UString(caption);
  Changed(true);
}

UString TcxGridColumn::CaptionText() const {
  if (!caption_.empty()) return caption_;
  return DataBinding().FieldName();
}

void TcxGridColumn::SetAlternateCaption(UStringView caption) {
  alternate_caption_ = UString(caption);
  Changed(true);
}

int TcxGridColumn::Width() const {
  if (width_ > 0) return std::max(width_, min_width_);
  // The default: the field's display width in average characters of the view's font.
  const TFieldDef* field = DataBinding().Field();
  if (!field) return std::max(64, min_width_);
  int chars = std::max(1, field->DisplayWidth());
  int w = chars * TextMeasurer().Metrics(view_.Font()).AverageCharWidth + 2 * cxGridCellTextOffset + 1;
  return std::max(w, min_width_);
}

void TcxGridColumn::SetWidth(int width) {
  width = std::max(0, width);
  if (width_ == width) return;
  width_ = width;
  Changed(true);
}

void TcxGridColumn::SetMinWidth(int width) {
  min_width_ = std::max(0, width);
  Changed(true);
}

void TcxGridColumn::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed(true);
}

int TcxGridColumn::Index() const {
  for (int i = 0; i < view_.ColumnCount(); ++i)
    if (view_.Columns(i) == this) return i;
  return -1;
}

void TcxGridColumn::SetIndex(int index) { view_.MoveColumn(*this, index); }

bool TcxGridColumn::IsShownInHeader() const {
  if (!visible_) return false;
  return !(group_index_ >= 0 && view_.OptionsCustomize().ColumnHidingOnGrouping);
}

int TcxGridColumn::VisibleIndex() const {
  if (!IsShownInHeader()) return -1;
  int visible = 0;
  for (int i = 0; i < view_.ColumnCount(); ++i) {
    const TcxGridColumn* c = view_.Columns(i);
    if (c == this) return visible;
    if (c->IsShownInHeader()) ++visible;
  }
  return -1;
}

void TcxGridColumn::SetHeaderAlignmentHorz(TcxAlignmentHorz a) {
  header_alignment_ = a;
  Changed(true);
}

void TcxGridColumn::SetFooterAlignmentHorz(TcxAlignmentHorz a) {
  footer_alignment_ = a;
  Changed(true);
}

TcxCustomEditProperties& TcxGridColumn::SetPropertiesKind(TcxEditPropertiesKind kind) {
  properties_ = std::make_unique<TcxCustomEditProperties>(kind);
  const TFieldDef* field = DataBinding().Field();
  if (field && IsNumericField(field->DataType))
    properties_->Alignment.Horz = TcxAlignmentHorz::taRightJustify;
  Changed(true);
  return *properties_;
}

const TcxCustomEditProperties& TcxGridColumn::GetProperties() const {
  if (properties_) return *properties_;
  const TFieldDef* field = DataBinding().Field();
  TFieldType type = field ? field->DataType : TFieldType::ftUnknown;
  if (!default_properties_ || default_properties_field_ != type) {
    default_properties_ = std::make_unique<TcxCustomEditProperties>(DefaultEditPropertiesKind(type));
    // Numbers and amounts line up on the right, everything else on the left.
    if (IsNumericField(type)) default_properties_->Alignment.Horz = TcxAlignmentHorz::taRightJustify;
    default_properties_field_ = type;
  }
  return *default_properties_;
}

const TcxCustomEditProperties& TcxGridColumn::GetProperties(const TcxCustomGridRecord*) const {
  return GetProperties();
}

void TcxGridColumn::SetSortOrder(TcxDataSortOrder order) {
  view_.ColumnSortChanged(*this, order, true);
}

int TcxGridColumn::SortIndex() const {
  for (int i = 0; i < view_.SortedColumnCount(); ++i)
    if (view_.SortedColumns(i) == this) return i;
  return -1;
}

void TcxGridColumn::SetGroupIndex(int index) { view_.ColumnGroupChanged(*this, index); }

UString TcxGridColumn::GetDisplayText(const TcxCustomGridRecord& record) const {
  UString text = record.DisplayTexts(*this);
  if (OnGetDisplayText) OnGetDisplayText(*this, &record, text);
  return text;
}

bool TcxGridColumn::DoCompareValuesForCellMerging(const TcxCustomGridRecord& record1,
                                                  const TcxCustomGridRecord& record2) const {
  if (!record1.IsData() || !record2.IsData()) return false;
  bool equal = record1.Values(*this) == record2.Values(*this);
  if (OnCompareRowValuesForCellMerging) OnCompareRowValuesForCellMerging(*this, record1, record2, equal);
  return equal;
}

Variant TcxGridColumn::GetEditValue() const {
  int record = view_.Controller().FocusedRecordIndex();
  if (record < 0) return Variant();
  const TcxGridDataController& dc = view_.DataController();
  if (DataBinding().FieldIndex() < 0) return Variant();
  if (dc.IsNull(record, *this)) return Variant::Null();
  if (GetProperties().GetEditValueSource() == TcxEditValueSource::evsValue)
    return dc.Values(record, *this);
  return Variant(dc.EditTexts(record, *this));
}

TcxValueType TcxGridColumn::ValueType() const { return DataBinding().ValueType(); }

}  // namespace halvenk
