#include "export/provider/dxSpreadSheetTextService.h"

#include <algorithm>

#include "export/workbook/dxSpreadSheetCells.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

namespace {
TdxSpreadSheetTextService* g_installed = nullptr;
}  // namespace

bool TdxSpreadSheetTextService::SetAsRTF(TdxSpreadSheetCell&, UStringView) { return false; }

void TdxSpreadSheetTextService::MeasureCell(TdxSpreadSheetCell& cell, int& width, int& height) {
  TdxSpreadSheetCellStyleHandle* style = cell.GetStyleHandle();
  const TFontDesc font = style->Font()->GetFontDesc();
  const UString& text = cell.GetDisplayText();
  ITextMeasurer& measurer = TextMeasurer();
  width = 0;
  int lines = 1;
  if (!text.empty()) {
    size_t start = 0;
    while (true) {
      size_t end = text.find_first_of(u"\r\n", start);
      UStringView line = UStringView(text).substr(start, end == UString::npos ? UString::npos : end - start);
      width = std::max(width, measurer.TextWidth(font, line));
      if (end == UString::npos) break;
      // "\r\n" is one line break.
      start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
      ++lines;
    }
    width += 2 * ContentMarginHorz + style->AlignHorzIndent();
  }
  height = measurer.LineHeight(font) * lines + 2 * ContentMarginVert;
}

TdxSpreadSheetTextService& SpreadSheetTextService() {
  static TdxSpreadSheetFormattedTextService start_up;
  return g_installed ? *g_installed : start_up;
}

void SetSpreadSheetTextService(TdxSpreadSheetTextService* service) { g_installed = service; }

}  // namespace halvenk
