/*
 * Formats summary values, keeps the two collections of summary items, and computes footer and
 * group values lazily with caches. Every edit made through a collection calls Changed, which drops
 * the summary caches and asks the view for a new layout. TcxDataSummary works over positions in
 * the data controller's display order: the footer covers positions 0 to FilteredRecordCount, and
 * each group covers its BeginRow to EndRow. A signature of each item's kind, column and field name
 * is stored with the cached values, so changes made directly to an item's fields cause a
 * recompute. Invalidate drops every cached value.
 */
#include "platform/grid/cxGridSummary.h"

#include <algorithm>
#include <cmath>

#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridDataController.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

// Empty or Null values give empty text. A format applies to numeric, FMTBcd and date variants
// through AsDouble. Without a format, a varDouble is printed with FloatToStr, and other values,
// such as a count's integer, go through AsString.
UString TcxGridTableSummaryItem::FormatValue(const Variant& AValue, bool AIsFooter) const {
  UString text;
  if (!AValue.IsEmptyOrNull()) {
    if (!Format.empty() &&
        (AValue.IsNumeric() || AValue.VarType() == varFMTBcd || AValue.VarType() == varDate))
      text = FormatFloat(Format, AValue.AsDouble());
    else if (AValue.VarType() == varDouble) text = FloatToStr(AValue.RawDouble());
    else text = AValue.AsString();
  }
  // The handler also runs for empty values, so it can supply text for Null.
  if (OnGetText) OnGetText(*this, AValue, AIsFooter, text);
  return text;
}

// --- TcxDataSummaryItems -----------------------------------------------------------------------

TcxGridTableSummaryItem* TcxDataSummaryItems::Add() {
  FItems.push_back(std::make_unique<TcxGridTableSummaryItem>());
  // Add only appends, so the new item's index is its position, size - 1.
  FItems.back()->FIndex = int(FItems.size()) - 1;
  Changed();
  return FItems.back().get();
}

TcxGridTableSummaryItem* TcxDataSummaryItems::Add(TcxGridColumn* AColumn,
                                                  TcxSummaryPosition APosition,
                                                  TcxSummaryKind AKind, UStringView AFormat) {
  TcxGridTableSummaryItem* item = Add();
  item->Column = AColumn;
  item->Position = APosition;
  item->Kind = AKind;
  item->Format = UString(AFormat);
  // The Changed inside Add ran before these fields were set; this call reports the configured
  // item.
  Changed();
  return item;
}

void TcxDataSummaryItems::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
  FItems.erase(FItems.begin() + AIndex);
  // Renumbers every remaining item so that Index stays equal to its position after the erase.
  for (int i = 0; i < Count(); ++i) FItems[size_t(i)]->FIndex = i;
  Changed();
}

void TcxDataSummaryItems::Clear() {
  FItems.clear();
  Changed();
}

TcxGridTableSummaryItem* TcxDataSummaryItems::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
  return FItems[size_t(AIndex)].get();
}

// Keeps the item and only clears its link. Afterwards the item summarises FieldName if it has one;
// otherwise Compute gives Null for every kind except skCount.
void TcxDataSummaryItems::ColumnRemoved(const TcxGridColumn* AColumn) {
  for (auto& item : FItems)
    if (item->Column == AColumn) item->Column = nullptr;
  Changed();
}

void TcxDataSummaryItems::Changed() {
  FController.Summary().Invalidate();
  FController.GridView().LayoutChanged();
}

// --- TcxDataSummary ----------------------------------------------------------------------------

TcxDataSummary::TcxDataSummary(TcxGridDataController& AController)
    : FooterSummaryItems(AController),
      DefaultGroupSummaryItems(AController),
      FController(AController) {}

void TcxDataSummary::Invalidate() {
  FFooterValid = false;
  FFooterValues.clear();
  FGroupValues.clear();
  FGroupValid.clear();
}

// ABegin and AEnd form a half-open range of display positions. The column's binding is used before
// FieldName. Only numeric and date-time fields give values. For example, the values 3, NULL and 7
// give n = 2, a sum of 10, a minimum of 3, a maximum of 7 and an average of 5. The sum stays a
// plain double even for date fields.
Variant TcxDataSummary::Compute(const TcxGridTableSummaryItem& AItem, int ABegin, int AEnd) const {
  if (AItem.Kind == TcxSummaryKind::skNone) return Variant::Null();
  // Counts the rows of the range, NULLs included, without touching the dataset.
  if (AItem.Kind == TcxSummaryKind::skCount) return Variant(AEnd - ABegin);
  IDataSet* ds = FController.DataSet();
  if (!ds) return Variant::Null();
  int field = -1;
  if (AItem.Column) field = AItem.Column->DataBinding().FieldIndex();
  else if (!AItem.FieldName.empty()) field = ds->FieldIndex(AItem.FieldName);
  if (field < 0) return Variant::Null();
  TFieldType type = ds->FieldDef(field).DataType;
  if (!IsNumericField(type) && !IsDateTimeField(type)) return Variant::Null();
  const std::vector<int32_t>& order = FController.DisplayOrder();
  double sum = 0, lo = 0, hi = 0;
  int n = 0;
  for (int pos = ABegin; pos < AEnd; ++pos) {
    int row = order[size_t(pos)];
    if (ds->IsNull(row, field)) continue;
    double v = ds->NumberValue(row, field);
    // Seeds lo and hi from the first non-NULL value, so a range of all-negative values is not
    // capped at the starting 0.
    if (n == 0) lo = hi = v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    ++n;
  }
  if (n == 0) return Variant::Null();
  auto typed = [&](double v) { return IsDateTimeField(type) ? Variant::FromDate(v) : Variant(v); };
  switch (AItem.Kind) {
    case TcxSummaryKind::skSum: return Variant(sum);
    case TcxSummaryKind::skMin: return typed(lo);
    case TcxSummaryKind::skMax: return typed(hi);
    case TcxSummaryKind::skAverage: return typed(sum / n);
    default: return Variant::Null();
  }
}

// Format and Position are left out because they do not change the value. Format is applied afresh
// by every Texts call.
std::vector<TcxDataSummary::TSignature> TcxDataSummary::SignatureOf(
    const TcxDataSummaryItems& AItems) {
  std::vector<TSignature> sig;
  for (int i = 0; i < AItems.Count(); ++i) {
    const TcxGridTableSummaryItem& item = *AItems.Items(i);
    sig.push_back(TSignature{item.Kind, item.Column, item.FieldName});
  }
  return sig;
}

Variant TcxDataSummary::FooterSummaryValues(int AIndex) const {
  FooterSummaryItems.Items(AIndex);  // range check
  std::vector<TSignature> sig = SignatureOf(FooterSummaryItems);
  // For example, setting an item's Kind from skSum to skMax directly changes the signature and
  // recomputes all footer values together.
  if (!FFooterValid || sig != FFooterSignature) {
    FFooterSignature = std::move(sig);
    FFooterValues.clear();
    for (int i = 0; i < FooterSummaryItems.Count(); ++i)
      FFooterValues.push_back(
          Compute(*FooterSummaryItems.Items(i), 0, FController.FilteredRecordCount()));
    FFooterValid = true;
  }
  return FFooterValues[size_t(AIndex)];
}

UString TcxDataSummary::FooterSummaryTexts(int AIndex) const {
  return FooterSummaryItems.Items(AIndex)->FormatValue(FooterSummaryValues(AIndex), true);
}

Variant TcxDataSummary::GroupSummaryValues(int AGroupIndex, int AItemIndex) const {
  DefaultGroupSummaryItems.Items(AItemIndex);  // range check
  const auto& groups = FController.Groups();
  if (AGroupIndex < 0 || AGroupIndex >= int(groups.size())) RaiseListIndexError(AGroupIndex);
  std::vector<TSignature> sig = SignatureOf(DefaultGroupSummaryItems);
  // A different number of groups or a different item signature discards every group's cache.
  // Groups are then refilled one at a time as they are asked for.
  if (FGroupValues.size() != groups.size() || sig != FGroupSignature) {
    FGroupSignature = std::move(sig);
    FGroupValues.assign(groups.size(), {});
    FGroupValid.assign(groups.size(), false);
  }
  // Besides the valid flag, a length mismatch with the current item count also forces this group
  // to be recomputed.
  if (!FGroupValid[size_t(AGroupIndex)] ||
      FGroupValues[size_t(AGroupIndex)].size() != size_t(DefaultGroupSummaryItems.Count())) {
    auto& values = FGroupValues[size_t(AGroupIndex)];
    values.clear();
    const TcxDataGroupInfo& g = groups[size_t(AGroupIndex)];
    for (int i = 0; i < DefaultGroupSummaryItems.Count(); ++i)
      values.push_back(Compute(*DefaultGroupSummaryItems.Items(i), g.BeginRow, g.EndRow));
    FGroupValid[size_t(AGroupIndex)] = true;
  }
  // Both indexes were range-checked above, so this lookup is in bounds.
  return FGroupValues[size_t(AGroupIndex)][size_t(AItemIndex)];
}

UString TcxDataSummary::GroupSummaryTexts(int AGroupIndex, int AItemIndex) const {
  return DefaultGroupSummaryItems.Items(AItemIndex)
      ->FormatValue(GroupSummaryValues(AGroupIndex, AItemIndex), false);
}

}  // namespace halvenk
