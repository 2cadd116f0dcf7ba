// Summaries of a table view: footer items (one value over all rows that pass the filter, shown
// in the footer cell under the linked column) and default group items (one value per group).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TcxGridColumn;
class TcxGridDataController;

enum class TcxSummaryKind : uint8_t { skNone, skSum, skMin, skMax, skCount, skAverage };
// Footer items always sit in the footer. Group items sit in the group row (spGroup) or in the
// group footer (spFooter).
enum class TcxSummaryPosition : uint8_t { spGroup, spFooter };

class TcxGridTableSummaryItem {
 public:
  // Replaces the text made of a value (`AText` arrives holding the formatted value).
  using TGetTextEvent = std::function<void(const TcxGridTableSummaryItem& ASender,
                                           const Variant& AValue, bool AIsFooter, UString& AText)>;

  TcxSummaryKind Kind = TcxSummaryKind::skNone;
  // The column the item is shown under and whose values it summarises; may be nullptr.
  TcxGridColumn* Column = nullptr;
  // The field summarised when the item has no column; empty for none.
  UString FieldName;
  // A number format applied with FormatFloat; empty shows the plain number.
  UString Format;
  TcxSummaryPosition Position = TcxSummaryPosition::spFooter;
  TGetTextEvent OnGetText;

  bool HasTextHandler() const { return bool(OnGetText); }
  // The text shown for a value: Null gives the empty text; with a format, FormatFloat of the
  // value; without one, the plain number (whole counts without decimals); then OnGetText.
  UString FormatValue(const Variant& AValue, bool AIsFooter) const;
  // Position in its collection.
  int Index() const { return FIndex; }

 private:
  friend class TcxDataSummaryItems;
  int FIndex = 0;
};

class TcxDataSummaryItems {
 public:
  explicit TcxDataSummaryItems(TcxGridDataController& AController) : FController(AController) {}
  TcxDataSummaryItems(const TcxDataSummaryItems&) = delete;
  TcxDataSummaryItems& operator=(const TcxDataSummaryItems&) = delete;

  TcxGridTableSummaryItem* Add();
  TcxGridTableSummaryItem* Add(TcxGridColumn* AColumn, TcxSummaryPosition APosition,
                               TcxSummaryKind AKind, UStringView AFormat = u"");
  void Delete(int AIndex);
  void Clear();
  int Count() const { return int(FItems.size()); }
  TcxGridTableSummaryItem* Items(int AIndex) const;  // EListError when out of range
  // Removes every link to a column that is being destroyed.
  void ColumnRemoved(const TcxGridColumn* AColumn);

 private:
  void Changed();
  TcxGridDataController& FController;
  std::vector<std::unique_ptr<TcxGridTableSummaryItem>> FItems;
};

// The summary values are computed on demand over the rows that pass the filter, and again
// after every reload, filter, grouping and change of the items.
class TcxDataSummary {
 public:
  explicit TcxDataSummary(TcxGridDataController& AController);
  TcxDataSummary(const TcxDataSummary&) = delete;
  TcxDataSummary& operator=(const TcxDataSummary&) = delete;

  TcxDataSummaryItems FooterSummaryItems;
  TcxDataSummaryItems DefaultGroupSummaryItems;

  // A count is the number of rows (every row counts, also one whose linked value is empty);
  // sum, minimum, maximum and average take the non-NULL numbers; no numbers give Null.
  Variant FooterSummaryValues(int AIndex) const;
  UString FooterSummaryTexts(int AIndex) const;
  // The value of a group item over the rows of one group (an index into the data
  // controller's groups).
  Variant GroupSummaryValues(int AGroupIndex, int AItemIndex) const;
  UString GroupSummaryTexts(int AGroupIndex, int AItemIndex) const;

  // Drops every cached value; the data controller calls it after each change of rows.
  void Invalidate();

 private:
  Variant Compute(const TcxGridTableSummaryItem& AItem, int ABegin, int AEnd) const;
  // What a cached value was computed for; items are plain structs that callers may change.
  struct TSignature {
    TcxSummaryKind Kind;
    const TcxGridColumn* Column;
    UString FieldName;
    bool operator==(const TSignature&) const = default;
  };
  static std::vector<TSignature> SignatureOf(const TcxDataSummaryItems& AItems);
  TcxGridDataController& FController;
  mutable std::vector<Variant> FFooterValues;
  mutable std::vector<TSignature> FFooterSignature;
  mutable std::vector<TSignature> FGroupSignature;
  mutable bool FFooterValid = false;
  mutable std::vector<std::vector<Variant>> FGroupValues;  // per group, filled on demand
  mutable std::vector<bool> FGroupValid;
};

}  // namespace halvenk
