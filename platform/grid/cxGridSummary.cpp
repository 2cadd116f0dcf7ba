#include "platform/grid/cxGridSummary.h"

#include <algorithm>
#include <cmath>

#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridDataController.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

UString TcxGridTableSummaryItem::FormatValue(const Variant& value, bool is_footer) const {
  UString text;
  if (!value.IsEmptyOrNull()) {
    if (!Format.empty() && (value.IsNumeric() || value.VarType() == varFMTBcd ||
                            value.VarType() == varDate))
      text = FormatFloat(Format, value.AsDouble());
    else if (value.VarType() == varDouble)
      text = FloatToStr(value.RawDouble());
    else
      text = value.AsString();
  }
  if (OnGetText) OnGetText(*this, value, is_footer, text);
  return text;
}

// --- TcxDataSummaryItems -----------------------------------------------------------------------

TcxGridTableSummaryItem* TcxDataSummaryItems::Add() {
  items_.push_back(std::make_unique<TcxGridTableSummaryItem>());
  items_.back()->index_ = int(items_.size()) - 1;
  Changed();
  return items_.back().get();
}

TcxGridTableSummaryItem* TcxDataSummaryItems::Add(TcxGridColumn* column, TcxSummaryPosition position,
                                                  TcxSummaryKind kind, UStringView format) {
  TcxGridTableSummaryItem* item = Add();
  item->Column = column;
  item->Position = position;
  item->Kind = kind;
  item->Format = UString(format);
  Changed();
  return item;
}

void TcxDataSummaryItems::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  items_.erase(items_.begin() + index);
  for (int i = 0; i < Count(); ++i) items_[size_t(i)]->index_ = i;
  Changed();
}

void TcxDataSummaryItems::Clear() {
  items_.clear();
  Changed();
}

TcxGridTableSummaryItem* TcxDataSummaryItems::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return items_[size_t(index)].get();
}

void TcxDataSummaryItems::ColumnRemoved(const TcxGridColumn* column) {
  for (auto& item : items_)
    if (item->Column == column) item->Column = nullptr;
  Changed();
}

void TcxDataSummaryItems::Changed() {
  controller_.Summary().Invalidate();
  controller_.GridView().LayoutChanged();
}

// --- TcxDataSummary ----------------------------------------------------------------------------

TcxDataSummary::TcxDataSummary(TcxGridDataController& controller)
    : FooterSummaryItems(controller), DefaultGroupSummaryItems(controller), controller_(controller) {}

void TcxDataSummary::Invalidate() {
  footer_valid_ = false;
  footer_values_.clear();
  group_values_.clear();
  group_valid_.clear();
}

Variant TcxDataSummary::Compute(const TcxGridTableSummaryItem& item, int begin, int end) const {
  if (item.Kind == TcxSummaryKind::skNone) return Variant::Null();
  if (item.Kind == TcxSummaryKind::skCount) return Variant(end - begin);
  IDataSet* ds = controller_.DataSet();
  if (!ds) return Variant::Null();
  int field = -1;
  if (item.Column) field = item.Column->DataBinding().FieldIndex();
  else if (!item.FieldName.empty()) field = ds->FieldIndex(item.FieldName);
  if (field < 0) return Variant::Null();
  TFieldType type = ds->FieldDef(field).DataType;
  if (!IsNumericField(type) && !IsDateTimeField(type)) return Variant::Null();
  const std::vector<int32_t>& order = controller_.DisplayOrder();
  double sum = 0, lo = 0, hi = 0;
  int n = 0;
  for (int pos = begin; pos < end; ++pos) {
    int row = order[size_t(pos)];
    if (ds->IsNull(row, field)) continue;
    double v = ds->NumberValue(row, field);
    if (n == 0) lo = hi = v;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    ++n;
  }
  if (n == 0) return Variant::Null();
  auto typed = [&](double v) {
    return IsDateTimeField(type) ? Variant::FromDate(v) : Variant(v);
  };
  switch (item.Kind) {
    case TcxSummaryKind::skSum: return Variant(sum);
    case TcxSummaryKind::skMin: return typed(lo);
    case TcxSummaryKind::skMax: return typed(hi);
    case TcxSummaryKind::skAverage: return typed(sum / n);
    default: return Variant::Null();
  }
}

std::vector<TcxDataSummary::Signature> TcxDataSummary::SignatureOf(const TcxDataSummaryItems& items) {
  std::vector<Signature> sig;
  for (int i = 0; i < items.Count(); ++i) {
    const TcxGridTableSummaryItem& item = *items.Items(i);
    sig.push_back(Signature{item.Kind, item.Column, item.FieldName});
  }
  return sig;
}

Variant TcxDataSummary::FooterSummaryValues(int index) const {
  FooterSummaryItems.Items(index);  // range check
  std::vector<Signature> sig = SignatureOf(FooterSummaryItems);
  if (!footer_valid_ || sig != footer_signature_) {
    footer_signature_ = std::move(sig);
    footer_values_.clear();
    for (int i = 0; i < FooterSummaryItems.Count(); ++i)
      footer_values_.push_back(Compute(*FooterSummaryItems.Items(i), 0, controller_.FilteredRecordCount()));
    footer_valid_ = true;
  }
  return footer_values_[size_t(index)];
}

UString TcxDataSummary::FooterSummaryTexts(int index) const {
  return FooterSummaryItems.Items(index)->FormatValue(FooterSummaryValues(index), true);
}

Variant TcxDataSummary::GroupSummaryValues(int group_index, int item_index) const {
  DefaultGroupSummaryItems.Items(item_index);  // range check
  const auto& groups = controller_.Groups();
  if (group_index < 0 || group_index >= int(groups.size())) RaiseListIndexError(group_index);
  std::vector<Signature> sig = SignatureOf(DefaultGroupSummaryItems);
  if (group_values_.size() != groups.size() || sig != group_signature_) {
    group_signature_ = std::move(sig);
    group_values_.assign(groups.size(), {});
    group_valid_.assign(groups.size(), false);
  }
  if (!group_valid_[size_t(group_index)] ||
      group_values_[size_t(group_index)].size() != size_t(DefaultGroupSummaryItems.Count())) {
    auto& values = group_values_[size_t(group_index)];
    values.clear();
    const TcxDataGroupInfo& g = groups[size_t(group_index)];
    for (int i = 0; i < DefaultGroupSummaryItems.Count(); ++i)
      values.push_back(Compute(*DefaultGroupSummaryItems.Items(i), g.BeginRow, g.EndRow));
    group_valid_[size_t(group_index)] = true;
  }
  return group_values_[size_t(group_index)][size_t(item_index)];
}

UString TcxDataSummary::GroupSummaryTexts(int group_index, int item_index) const {
  return DefaultGroupSummaryItems.Items(item_index)->FormatValue(
      GroupSummaryValues(group_index, item_index), false);
}

}  // namespace halvenk
