// Best fit: the widest of a column's header caption, its footer texts and the display texts of
// every record that passes the filter. A field that has keys (it was sorted, grouped or
// filtered) is measured once per distinct value; otherwise texts are measured where they lie
// (a text seen again is found in a memo) and plain numbers are written into a small buffer,
// so no row allocates.
#include <algorithm>
#include <vector>

#include "platform/grid/cxGridFieldKeys.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"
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

// Whether a field's display text is its plain general number form, which the runtime writes
// into a small buffer without building a string.
bool IsPlainNumberField(const TFieldDef& ADef) {
  if (!IsNumericField(ADef.DataType) || !ADef.DisplayFormat.empty() || ADef.Currency) return false;
  return ADef.DataType != TFieldType::ftCurrency && ADef.DataType != TFieldType::ftBCD &&
         ADef.DataType != TFieldType::ftFMTBcd;
}

// The header: caption, sort mark and filter button.
int HeaderWidth(const TcxGridTableView& AView, const TcxGridColumn& AColumn,
                ITextMeasurer& AMeasurer) {
  const TcxViewParams params = AView.GetHeaderParams(&AColumn);
  int width = AMeasurer.TextWidth(params.Font, AColumn.CaptionText()) + kCellPadding;
  if (AView.OptionsCustomize().ColumnFiltering && AColumn.Options.Filtering)
    width += cxGridFilterButtonWidth + 1;
  if (AColumn.SortOrder() != TcxDataSortOrder::soNone)
    width += cxGridSortMarkWidth + cxGridSortMarkSpacing;
  return width;
}

// The footer texts of the column's summary items that the footer shows (0 without a footer).
int FooterWidth(const TcxGridTableView& AView, const TcxGridColumn& AColumn,
                ITextMeasurer& AMeasurer) {
  if (!AView.OptionsView().Footer) return 0;
  const TcxDataSummary& summary = AView.DataController().Summary();
  int width = 0;
  for (int i = 0; i < summary.FooterSummaryItems.Count(); ++i) {
    const TcxGridTableSummaryItem* item = summary.FooterSummaryItems.Items(i);
    if (item->Column != &AColumn || item->Position != TcxSummaryPosition::spFooter) continue;
    const TcxViewParams params = AView.GetFooterParams(nullptr, &AColumn, item);
    width = std::max(width, AMeasurer.TextWidth(params.Font, summary.FooterSummaryTexts(i)) +
                                kCellPadding + cxGridWholeTextRoom(params.Font));
    if (!AView.OptionsView().FooterMultiSummaries) break;
  }
  return width;
}

// Texts or fonts that a handler decides per record: each record's text measured in its font.
int WidestPerRecord(const TcxGridTableView& AView, const TcxGridColumn& AColumn,
                    ITextMeasurer& AMeasurer) {
  const TcxGridDataController& dc = AView.DataController();
  TcxGridViewData& data = const_cast<TcxGridTableView&>(AView).ViewData();
  int widest = 0;
  for (int pos = 0; pos < dc.FilteredRecordCount(); ++pos) {
    const int record = dc.FilteredRecordIndex(pos);
    TcxCustomGridRecord* row = data.GetRecordByRecordIndex(record);
    UString text = dc.DisplayTexts(record, AColumn);
    if (AColumn.OnGetDisplayText) AColumn.OnGetDisplayText(AColumn, row, text);
    widest =
        std::max(widest, AMeasurer.TextWidth(AView.GetContentParams(row, &AColumn).Font, text));
  }
  return widest;
}

// A field with keys: each distinct value among the records shown, measured once.
int WidestDistinctValue(const TcxGridDataController& ADc, const TcxGridColumn& AColumn, int AField,
                        ITextMeasurer& AMeasurer, const TFontDesc& AFont) {
  const IDataSet& ds = *ADc.DataSet();
  const bool text_field = IsTextField(ds.FieldDef(AField).DataType);
  const TcxFieldKeys& keys = ADc.FieldKeys(AField);
  // The ranks that occur among the records shown.
  std::vector<uint8_t> used(keys.RankCount(), 0);
  if (ADc.FilteredRecordCount() == ADc.RecordCount()) {
    for (uint32_t r = 0; r < keys.RankCount(); ++r) used[r] = keys.RowCount(r) > 0;
  } else {
    for (int32_t record : ADc.DisplayOrder()) used[keys.Rank(record)] = 1;
  }
  int widest = 0;
  for (uint32_t r = 1; r < keys.RankCount(); ++r) {
    if (!used[r]) continue;
    const int row = keys.FirstRow(r);
    widest =
        std::max(widest, text_field ? AMeasurer.TextWidth(AFont, ds.TextValue(row, AField))
                                    : AMeasurer.TextWidth(AFont, ADc.DisplayTexts(row, AColumn)));
  }
  return widest;
}

// Texts without keys: each row's text where it lies, a repeated text measured once.
int WidestText(const TcxGridDataController& ADc, int AField, ITextMeasurer& AMeasurer,
               const TFontDesc& AFont) {
  const IDataSet& ds = *ADc.DataSet();
  TTextWidthMemo memo(AMeasurer, AFont);
  int widest = 0;
  for (int32_t record : ADc.DisplayOrder())
    widest = std::max(widest, memo.Width(ds.TextValue(record, AField)));
  return widest;
}

// Plain numbers: each value's general form written into a buffer by the runtime.
int WidestPlainNumber(const TcxGridDataController& ADc, int AField, ITextMeasurer& AMeasurer,
                      const TFontDesc& AFont) {
  const IDataSet& ds = *ADc.DataSet();
  const TFormatSettings& settings = FormatSettings();
  char16_t buffer[FloatTextSize];
  int widest = 0;
  for (int32_t record : ADc.DisplayOrder()) {
    if (ds.IsNull(record, AField)) continue;
    const size_t length = FloatToText(ds.NumberValue(record, AField), buffer, settings);
    widest = std::max(widest, AMeasurer.TextWidth(AFont, UStringView(buffer, length)));
  }
  return widest;
}

}  // namespace

int TcxGridTableView::GetColumnBestFitWidth(const TcxGridColumn& AColumn) const {
  return BestFitWidth(AColumn, GetColumnContentWidth(AColumn));
}

int TcxGridTableView::BestFitWidth(const TcxGridColumn& AColumn, int AContentWidth) const {
  ITextMeasurer& measurer = TextMeasurer();
  int width =
      std::max(HeaderWidth(*this, AColumn, measurer), FooterWidth(*this, AColumn, measurer));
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
  const TcxGridDataController& dc = DataController();
  const int field = AColumn.DataBinding().FieldIndex();
  if (field < 0 || dc.FilteredRecordCount() == 0) return 0;
  const TFieldDef& def = dc.DataSet()->FieldDef(field);
  int content = 0;
  if (AColumn.OnGetDisplayText || Styles().OnGetContentStyle) {
    content = WidestPerRecord(*this, AColumn, measurer);
  } else {
    const TFontDesc font = GetContentParams(nullptr, &AColumn).Font;
    const bool text_field = IsTextField(def.DataType);
    if (dc.HasFieldKeys(field) || (!text_field && !IsPlainNumberField(def)))
      content = WidestDistinctValue(dc, AColumn, field, measurer, font);
    else if (text_field) content = WidestText(dc, field, measurer, font);
    else content = WidestPlainNumber(dc, field, measurer, font);
  }
  if (content == 0) return 0;
  content += kCellPadding;
  if (AColumn.Options.KeepTextWhole)
    content += cxGridWholeTextRoom(GetContentParams(nullptr, &AColumn).Font);
  return content;
}

void TcxGridTableView::ApplyBestFit(TcxGridColumn* AColumn, bool ACheckSizingAbility, bool) {
  BeginUpdate();
  for (int i = 0; i < ColumnCount(); ++i) {
    TcxGridColumn* c = Columns(i);
    if (AColumn && c != AColumn) continue;
    if (ACheckSizingAbility && !(OptionsCustomize().ColumnHorzSizing && c->Options.HorzSizing))
      continue;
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
