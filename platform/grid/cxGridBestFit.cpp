// Best fit: the widest of a column's header caption, its footer texts and the display texts of
// every record that passes the filter. A field that has keys (it was sorted, grouped or
// filtered) is measured once per distinct value; otherwise texts are measured where they lie
// (a text seen again is found in a memo) and whole numbers are written into a small buffer,
// so no row allocates.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/grid/cxGridFieldKeys.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

namespace {

constexpr int kCellPadding = 2 * cxGridCellTextOffset + 1;  // text insets and the grid line

// Widths of the texts measured so far, found by hash: the texts of a column repeat (names,
// departments, institutions), and hashing and comparing a text costs a fraction of measuring
// it. A column whose texts hardly repeat (numbers kept as text) stops consulting the memo once
// it has missed more often than it hit.
class TTextWidthMemo {
 public:
  TTextWidthMemo(ITextMeasurer& AMeasurer, const TFontDesc& AFont)
      : FMeasurer(AMeasurer), FFont(AFont), FSlots(kSlots) {}

  int Width(UStringView AText) {
    if (!FEnabled) return FMeasurer.TextWidth(FFont, AText);
    const uint64_t hash = cxHashText(AText);
    TSlot& slot = FSlots[size_t(hash & (kSlots - 1))];
    if (slot.Hash == hash && slot.Text.size() == AText.size() && slot.Text == AText) {
      ++FHits;
      return slot.Width;
    }
    const int width = FMeasurer.TextWidth(FFont, AText);
    slot = TSlot{hash, AText, width};
    if (++FMisses == kTrial && FHits < FMisses) FEnabled = false;
    return width;
  }

 private:
  static constexpr size_t kSlots = 8192;
  static constexpr int kTrial = 8192;
  struct TSlot {
    uint64_t Hash = 0;
    UStringView Text;  // points into the dataset, valid while it is open
    int Width = 0;
  };
  ITextMeasurer& FMeasurer;
  const TFontDesc& FFont;
  std::vector<TSlot> FSlots;
  int FHits = 0;
  int FMisses = 0;
  bool FEnabled = true;
};

// Whether a field's display text is its plain general number form, which can be written into
// a small buffer without building a string.
bool IsPlainNumberField(const TFieldDef& ADef) {
  if (!IsNumericField(ADef.DataType) || !ADef.DisplayFormat.empty() || ADef.Currency) return false;
  return ADef.DataType != TFieldType::ftCurrency && ADef.DataType != TFieldType::ftBCD &&
         ADef.DataType != TFieldType::ftFMTBcd;
}

}  // namespace

int TcxGridTableView::GetColumnBestFitWidth(const TcxGridColumn& AColumn) const {
  return BestFitWidth(AColumn, GetColumnContentWidth(AColumn));
}

int TcxGridTableView::BestFitWidth(const TcxGridColumn& AColumn, int AContentWidth) const {
  ITextMeasurer& measurer = TextMeasurer();
  int width = 0;
  // The header: caption, sort mark and filter button.
  {
    TcxViewParams hp = GetHeaderParams(&AColumn);
    int w = measurer.TextWidth(hp.Font, AColumn.CaptionText()) + kCellPadding;
    if (OptionsCustomize().ColumnFiltering && AColumn.Options.Filtering) w += cxGridFilterButtonWidth + 1;
    if (AColumn.SortOrder() != TcxDataSortOrder::soNone) w += cxGridSortMarkWidth + cxGridSortMarkSpacing;
    width = std::max(width, w);
  }
  // The footer texts of the column's summary items that the footer shows.
  if (OptionsView().Footer) {
    const TcxDataSummary& summary = DataController().Summary();
    for (int i = 0; i < summary.FooterSummaryItems.Count(); ++i) {
      const TcxGridTableSummaryItem* item = summary.FooterSummaryItems.Items(i);
      if (item->Column != &AColumn || item->Position != TcxSummaryPosition::spFooter) continue;
      TcxViewParams fp = GetFooterParams(nullptr, &AColumn, item);
      width = std::max(width, measurer.TextWidth(fp.Font, summary.FooterSummaryTexts(i)) + kCellPadding +
                                  cxGridWholeTextRoom(fp.Font));
      if (!OptionsView().FooterMultiSummaries) break;
    }
  }
  if (AContentWidth > 0) {
    int content = AContentWidth;
    // The first column's cells start after the group indents.
    if (GroupedColumnCount() > 0 && VisibleColumnCount() > 0 && VisibleColumns(0) == &AColumn)
      content += GroupedColumnCount() * cxGridLevelIndent;
    width = std::max(width, content);
  }
  return std::max(width, AColumn.MinWidth());
}

int TcxGridTableView::GetColumnContentWidth(const TcxGridColumn& AColumn) const {
  ITextMeasurer& measurer = TextMeasurer();
  // The content of every record.
  const TcxGridDataController& dc = DataController();
  const int field = AColumn.DataBinding().FieldIndex();
  int content = 0;
  if (field >= 0 && dc.FilteredRecordCount() > 0) {
    const IDataSet& ds = *dc.DataSet();
    const TFieldDef& def = ds.FieldDef(field);
    const bool per_record = bool(AColumn.OnGetDisplayText) || bool(Styles().OnGetContentStyle);
    if (per_record) {
      // Texts or fonts that a handler decides per record are measured per record.
      TcxGridViewData& data = const_cast<TcxGridTableView*>(this)->ViewData();
      for (int pos = 0; pos < dc.FilteredRecordCount(); ++pos) {
        int record = dc.FilteredRecordIndex(pos);
        TcxCustomGridRecord* row = data.GetRecordByRecordIndex(record);
        UString text = dc.DisplayTexts(record, AColumn);
        if (AColumn.OnGetDisplayText) AColumn.OnGetDisplayText(AColumn, row, text);
        TcxViewParams cp = GetContentParams(row, &AColumn);
        content = std::max(content, measurer.TextWidth(cp.Font, text));
      }
    } else {
      const TFontDesc font = GetContentParams(nullptr, &AColumn).Font;
      const bool text_field = IsTextField(def.DataType);
      if (dc.HasFieldKeys(field) || (!text_field && !IsPlainNumberField(def))) {
        const TcxFieldKeys& keys = dc.FieldKeys(field);
        // The ranks that occur among the records shown, each measured once.
        std::vector<uint8_t> used(keys.RankCount(), 0);
        if (dc.FilteredRecordCount() == dc.RecordCount()) {
          for (uint32_t r = 0; r < keys.RankCount(); ++r) used[r] = keys.RowCount(r) > 0;
        } else {
          for (int32_t record : dc.DisplayOrder()) used[keys.Rank(record)] = 1;
        }
        for (uint32_t r = 1; r < keys.RankCount(); ++r) {
          if (!used[r]) continue;
          int w = text_field ? measurer.TextWidth(font, ds.TextValue(keys.FirstRow(r), field))
                             : measurer.TextWidth(font, dc.DisplayTexts(keys.FirstRow(r), AColumn));
          content = std::max(content, w);
        }
      } else if (text_field) {
        // Texts without keys: each row's text where it lies, a repeated text measured once.
        TTextWidthMemo memo(measurer, font);
        for (int32_t record : dc.DisplayOrder())
          content = std::max(content, memo.Width(ds.TextValue(record, field)));
      } else {
        // Plain numbers: whole numbers written straight into a buffer, others through the
        // general form.
        char16_t buffer[32];
        char digits[24];
        for (int32_t record : dc.DisplayOrder()) {
          if (ds.IsNull(record, field)) continue;
          double v = ds.NumberValue(record, field);
          if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
            auto end = std::to_chars(digits, digits + sizeof digits, int64_t(v)).ptr;
            size_t len = size_t(end - digits);
            for (size_t i = 0; i < len; ++i) buffer[i] = char16_t(digits[i]);
            content = std::max(content, measurer.TextWidth(font, UStringView(buffer, len)));
          } else {
            content = std::max(content, measurer.TextWidth(font, dc.DisplayTexts(record, AColumn)));
          }
        }
      }
    }
  }
  if (content == 0) return 0;
  content += kCellPadding;
  if (AColumn.Options.KeepTextWhole) content += cxGridWholeTextRoom(GetContentParams(nullptr, &AColumn).Font);
  return content;
}

void TcxGridTableView::ApplyBestFit(TcxGridColumn* AColumn, bool ACheckSizingAbility, bool) {
  BeginUpdate();
  for (int i = 0; i < ColumnCount(); ++i) {
    TcxGridColumn* c = Columns(i);
    if (AColumn && c != AColumn) continue;
    if (ACheckSizingAbility && !(OptionsCustomize().ColumnHorzSizing && c->Options.HorzSizing)) continue;
    // A column that keeps its text whole is never fitted narrower than its widest text; one
    // hidden by grouping is measured too, for when it comes back.
    const bool shown = c->IsShownInHeader();
    if (!shown && !c->Options.KeepTextWhole) continue;
    const int content = GetColumnContentWidth(*c);
    if (shown) c->SetWidth(BestFitWidth(*c, content));
    c->SetContentWidth(c->Options.KeepTextWhole ? content : 0);
  }
  EndUpdate();
}

}  // namespace halvenk
