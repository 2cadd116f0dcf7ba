/*
 * Keeps the installed text service and measures cell text. MeasureCell cuts the display text at
 * line breaks, takes the widest line in the style's font, and adds the margins.
 * SpreadSheetTextService returns the installed service, or else a formatted-text service built on
 * first use.
 */
#include "export/provider/dxSpreadSheetTextService.h"

#include <algorithm>

#include "export/workbook/dxSpreadSheetCells.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

namespace {
// Not owned; null means the start-up service is returned.
TdxSpreadSheetTextService* g_installed = nullptr;
}  // namespace

bool TdxSpreadSheetTextService::SetAsRTF(TdxSpreadSheetCell&, UStringView) { return false; }

void TdxSpreadSheetTextService::MeasureCell(TdxSpreadSheetCell& ACell, int& AWidth, int& AHeight) {
  TdxSpreadSheetCellStyleHandle* style = ACell.GetStyleHandle();
  const TFontDesc font = style->Font()->GetFontDesc();
  const UString& text = ACell.GetDisplayText();
  ITextMeasurer& measurer = TextMeasurer();
  AWidth = 0;
  int lines = 1;
  if (!text.empty()) {
    size_t start = 0;
    while (true) {
      size_t end = text.find_first_of(u"\r\n", start);
      UStringView line =
          UStringView(text).substr(start, end == UString::npos ? UString::npos : end - start);
      AWidth = std::max(AWidth, measurer.TextWidth(font, line));
      if (end == UString::npos) break;
      // "\r\n" is one line break.
      start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
      ++lines;
    }
    AWidth += 2 * ContentMarginHorz + style->AlignHorzIndent();
  }
  // An empty text still counts as one line: with a line height of 15 the height is 15 + 2 = 17.
  AHeight = measurer.LineHeight(font) * lines + 2 * ContentMarginVert;
}

TdxSpreadSheetTextService& SpreadSheetTextService() {
  static TdxSpreadSheetFormattedTextService start_up;
  return g_installed ? *g_installed : start_up;
}

void SetSpreadSheetTextService(TdxSpreadSheetTextService* AService) { g_installed = AService; }

}  // namespace halvenk
