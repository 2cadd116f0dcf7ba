/*
 * Maps field types to value kinds, binds columns to dataset fields and implements the column's
 * setters, most of which request a new layout through Changed(true). The editor settings in force
 * are the column's own, or a default that is built lazily and rebuilt when the bound field's type
 * changes. Header place and sort place are found by scanning the view's column lists. Display
 * text, cell-merging equality and the edit value read the view's data controller for each record.
 */
#include "platform/grid/cxGridColumn.h"

#include <algorithm>

#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

TcxValueType ValueTypeOfField(TFieldType AType) {
  // Text and date-time checks come first, so those types never reach the switch. Unlisted numeric
  // types fall to vtInteger, and all remaining types give vtVariant.
  if (IsTextField(AType)) return TcxValueType::vtString;
  if (IsDateTimeField(AType)) return TcxValueType::vtDateTime;
  switch (AType) {
    case TFieldType::ftBoolean: return TcxValueType::vtBoolean;
    case TFieldType::ftCurrency: return TcxValueType::vtCurrency;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return TcxValueType::vtFMTBcd;
    case TFieldType::ftFloat:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle: return TcxValueType::vtFloat;
    default: break;
  }
  if (IsNumericField(AType)) return TcxValueType::vtInteger;
  return TcxValueType::vtVariant;
}

// --- TcxGridItemDBDataBinding ----------------------------------------------------------------

void TcxGridItemDBDataBinding::SetFieldName(UStringView AName) {
  if (FFieldName == AName) return;
  FFieldName = UString(AName);
  // The field index is resolved again before the re-layout, so the layout sees the new field.
  FColumn.GridView().DataController().ResolveBindings();
  FColumn.Changed(true);
}

const TFieldDef* TcxGridItemDBDataBinding::Field() const {
  // Guards against a dataset that is not set and an index past FieldCount.
  if (!FDataset || FFieldIndex < 0 || FFieldIndex >= FDataset->FieldCount()) return nullptr;
  return &FDataset->FieldDef(FFieldIndex);
}

TcxValueType TcxGridItemDBDataBinding::ValueType() const {
  const TFieldDef* f = Field();
  return f ? ValueTypeOfField(f->DataType) : TcxValueType::vtVariant;
}

// --- TcxGridColumn ---------------------------------------------------------------------------

TcxGridColumn::TcxGridColumn(TcxGridTableView& AView) : FView(AView) {}
TcxGridColumn::~TcxGridColumn() = default;

void TcxGridColumn::Changed(bool ALayout) {
  if (ALayout) FView.LayoutChanged();
}

void TcxGridColumn::SetCaption(UStringView ACaption) {
  if (FCaption == ACaption) return;
  FCaption = UString(ACaption);
  Changed(true);
}

UString TcxGridColumn::CaptionText() const {
  if (!FCaption.empty()) return FCaption;
  return DataBinding().FieldName();
}

void TcxGridColumn::SetAlternateCaption(UStringView ACaption) {
  FAlternateCaption = UString(ACaption);
  Changed(true);
}

int TcxGridColumn::Width() const {
  // A stored width is still floored at the minimum: width 10 with minimum 20 gives 20.
  if (FWidth > 0) return std::max(FWidth, FMinWidth);
  // The default: the field's display width in average characters of the view's font.
  const TFieldDef* field = DataBinding().Field();
  // An unbound column defaults to 64, or its minimum if that is larger.
  if (!field) return std::max(64, FMinWidth);
  // A display width below 1 counts as 1. For example, 10 characters at an average width of 7, with
  // a text offset of 2, give 70+4+1=75.
  int chars = std::max(1, field->DisplayWidth());
  int w =
      chars * TextMeasurer().Metrics(FView.Font()).AverageCharWidth + 2 * cxGridCellTextOffset + 1;
  return std::max(w, FMinWidth);
}

void TcxGridColumn::SetWidth(int AWidth) {
  // A negative width becomes 0, which returns the column to its default width; an unchanged value
  // skips the re-layout.
  AWidth = std::max(0, AWidth);
  if (FWidth == AWidth) return;
  FWidth = AWidth;
  Changed(true);
}

void TcxGridColumn::SetMinWidth(int AWidth) {
  // Unlike the other setters, this one re-lays out even when the value is unchanged.
  FMinWidth = std::max(0, AWidth);
  Changed(true);
}

void TcxGridColumn::SetContentWidth(int AWidth) {
  AWidth = std::max(0, AWidth);
  if (FContentWidth == AWidth) return;
  FContentWidth = AWidth;
  Changed(true);
}

void TcxGridColumn::SetVisible(bool AVisible) {
  if (FVisible == AVisible) return;
  FVisible = AVisible;
  Changed(true);
}

int TcxGridColumn::Index() const {
  for (int i = 0; i < FView.ColumnCount(); ++i)
    if (FView.Columns(i) == this) return i;
  return -1;
}

void TcxGridColumn::SetIndex(int AIndex) { FView.MoveColumn(*this, AIndex); }

bool TcxGridColumn::IsShownInHeader() const {
  if (!FVisible) return false;
  // A grouped column is hidden only while the view hides grouped columns.
  return !(FGroupIndex >= 0 && FView.OptionsCustomize().ColumnHidingOnGrouping);
}

int TcxGridColumn::VisibleIndex() const {
  // Counts the shown columns that come before this one; it returns -1 when the column is not
  // shown.
  if (!IsShownInHeader()) return -1;
  int visible = 0;
  for (int i = 0; i < FView.ColumnCount(); ++i) {
    const TcxGridColumn* c = FView.Columns(i);
    if (c == this) return visible;
    if (c->IsShownInHeader()) ++visible;
  }
  return -1;
}

void TcxGridColumn::SetHeaderAlignmentHorz(TcxAlignmentHorz AAlignment) {
  FHeaderAlignment = AAlignment;
  Changed(true);
}

void TcxGridColumn::SetFooterAlignmentHorz(TcxAlignmentHorz AAlignment) {
  FFooterAlignment = AAlignment;
  Changed(true);
}

TcxCustomEditProperties& TcxGridColumn::SetPropertiesKind(TcxEditPropertiesKind AKind) {
  // Replaces any earlier settings. Number fields are right-aligned only here at creation; binding
  // a different field later does not change the alignment.
  FProperties = std::make_unique<TcxCustomEditProperties>(AKind);
  const TFieldDef* field = DataBinding().Field();
  if (field && IsNumericField(field->DataType))
    FProperties->Alignment.Horz = TcxAlignmentHorz::taRightJustify;
  Changed(true);
  return *FProperties;
}

const TcxCustomEditProperties& TcxGridColumn::GetProperties() const {
  if (FProperties) return *FProperties;
  const TFieldDef* field = DataBinding().Field();
  TFieldType type = field ? field->DataType : TFieldType::ftUnknown;
  // The cache is keyed on field type, and an unbound column uses ftUnknown. Rebinding from a text
  // field to an integer field rebuilds it, which invalidates references returned earlier.
  if (!FDefaultProperties || FDefaultPropertiesField != type) {
    FDefaultProperties = std::make_unique<TcxCustomEditProperties>(DefaultEditPropertiesKind(type));
    // Numbers and amounts line up on the right, everything else on the left.
    if (IsNumericField(type)) FDefaultProperties->Alignment.Horz = TcxAlignmentHorz::taRightJustify;
    FDefaultPropertiesField = type;
  }
  return *FDefaultProperties;
}

const TcxCustomEditProperties& TcxGridColumn::GetProperties(const TcxCustomGridRecord*) const {
  // The record is ignored, so every record gets the same settings.
  return GetProperties();
}

void TcxGridColumn::SetSortOrder(TcxDataSortOrder AOrder) {
  FView.ColumnSortChanged(*this, AOrder, true);
}

int TcxGridColumn::SortIndex() const {
  for (int i = 0; i < FView.SortedColumnCount(); ++i)
    if (FView.SortedColumns(i) == this) return i;
  return -1;
}

void TcxGridColumn::SetGroupIndex(int AIndex) { FView.ColumnGroupChanged(*this, AIndex); }

UString TcxGridColumn::GetDisplayText(const TcxCustomGridRecord& ARecord) const {
  UString text = ARecord.DisplayTexts(*this);
  if (OnGetDisplayText) OnGetDisplayText(*this, &ARecord, text);
  return text;
}

bool TcxGridColumn::DoCompareValuesForCellMerging(const TcxCustomGridRecord& ARecord1,
                                                  const TcxCustomGridRecord& ARecord2) const {
  // Non-data records never merge, and the handler is not consulted for them.
  if (!ARecord1.IsData() || !ARecord2.IsData()) return false;
  bool equal = ARecord1.Values(*this) == ARecord2.Values(*this);
  // The handler receives the default equality and may overwrite it.
  if (OnCompareRowValuesForCellMerging)
    OnCompareRowValuesForCellMerging(*this, ARecord1, ARecord2, equal);
  return equal;
}

Variant TcxGridColumn::GetEditValue() const {
  int record = FView.Controller().FocusedRecordIndex();
  // With no focused record, or an unbound column, the result is Empty; a NULL field gives Null.
  if (record < 0) return Variant();
  const TcxGridDataController& dc = FView.DataController();
  if (DataBinding().FieldIndex() < 0) return Variant();
  if (dc.IsNull(record, *this)) return Variant::Null();
  // Only evsValue returns the raw value; evsText and evsKey both return the edit text as a string.
  if (GetProperties().GetEditValueSource() == TcxEditValueSource::evsValue)
    return dc.Values(record, *this);
  return Variant(dc.EditTexts(record, *this));
}

TcxValueType TcxGridColumn::ValueType() const { return DataBinding().ValueType(); }

}  // namespace halvenk
