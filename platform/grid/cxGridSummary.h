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
  // Replaces the text made of a value (`text` arrives holding the formatted value).
  using TGetTextEvent = std::function<void(const TcxGridTableSummaryItem& sender,
                                           const Variant& value, bool is_footer, UString& text)>;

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
  UString FormatValue(const Variant& value, bool is_footer) const;
  // Position in its collection.
  int Index() const { return index_; }

 private:
  friend class TcxDataSummaryItems;
  int index_ = 0;
};

class TcxDataSummaryItems {
 public:
  explicit TcxDataSummaryItems(TcxGridDataController& controller) : controller_(controller) {}
  TcxDataSummaryItems(const TcxDataSummaryItems&) = delete;
  TcxDataSummaryItems& operator=(const TcxDataSummaryItems&) = delete;

  TcxGridTableSummaryItem* Add();
  TcxGridTableSummaryItem* Add(TcxGridColumn* column, TcxSummaryPosition position,
                               TcxSummaryKind kind, UStringView format = u"");
  void Delete(int index);
  void Clear();
  int Count() const { return int(items_.size()); }
  TcxGridTableSummaryItem* Items(int index) const;  // EListError when out of range
  // Removes every link to a column that is being destroyed.
  void ColumnRemoved(const TcxGridColumn* column);

 private:
  void Changed();
  TcxGridDataController& controller_;
  std::vector<std::unique_ptr<TcxGridTableSummaryItem>> items_;
};

// The summary values are computed on demand over the rows that pass the filter, and again
// after every reload, filter, grouping and change of the items.
class TcxDataSummary {
 public:
  explicit TcxDataSummary(TcxGridDataController& controller);
  TcxDataSummary(const TcxDataSummary&) = delete;
  TcxDataSummary& operator=(const TcxDataSummary&) = delete;

  TcxDataSummaryItems FooterSummaryItems;
  TcxDataSummaryItems DefaultGroupSummaryItems;

  // A count is the number of rows (every row counts, also one whose linked value is empty);
  // sum, minimum, maximum and average take the non-NULL numbers; no numbers give Null.
  Variant FooterSummaryValues(int index) const;
  UString FooterSummaryTexts(int index) const;
  // The value of a group item over the rows of one group (an index into the data
  // controller's groups).
  Variant GroupSummaryValues(int group_index, int item_index) const;
  UString GroupSummaryTexts(int group_index, int item_index) const;

  // Drops every cached value; the data controller calls it after each change of rows.
  void Invalidate();

 private:
  Variant Compute(const TcxGridTableSummaryItem& item, int begin, int end) const;
  // What a cached value was computed for; items are plain structs that callers may change.
  struct Signature {
    TcxSummaryKind Kind;
    const TcxGridColumn* Column;
    UString FieldName;
    bool operator==(const Signature&) const = default;
  };
  static std::vector<Signature> SignatureOf(const TcxDataSummaryItems& items);
  TcxGridDataController& controller_;
  mutable std::vector<Variant> footer_values_;
  mutable std::vector<Signature> footer_signature_;
  mutable std::vector<Signature> group_signature_;
  mutable bool footer_valid_ = false;
  mutable std::vector<std::vector<Variant>> group_values_;  // per group, filled on demand
  mutable std::vector<bool> group_valid_;
};

}  // namespace halvenk
