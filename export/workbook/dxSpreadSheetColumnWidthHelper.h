// Column width conversion between pixels and the file's character widths, measured through
// the runtime's text-measuring service in one font (the workbook's default font at 96 dpi).
#pragma once

#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

class TdxSpreadSheetFontHandle;

class TdxSpreadSheetExcelColumnWidthHelper {
 public:
  TdxSpreadSheetExcelColumnWidthHelper();

  const TFontDesc& Font() const { return FFont; }
  // Changing the font clears both cached measures.
  void SetFont(const TFontDesc& AFont);
  void SetFont(const TdxSpreadSheetFontHandle& AFont);

  // The widest of the ten digit glyphs in pixels (at least 1).
  int MaxDigitWidth();
  // Text ascent plus descent of the font in pixels (at least 1).
  int TwoSpaceWidth();

  // trunc(px / MDW * 256) / 256.
  double PixelsToWidth(int APixels);
  // trunc((n * MDW + 5) / MDW * 256) / 256.
  double CharsNumberToWidth(double ACharsNumber);
  // trunc((trunc(128 / MDW) + w * 256) / 256 * MDW).
  int WidthToPixels(double AWidth);
  // trunc((WidthToPixels(w) - 5) / MDW * 100 + 0.5) / 100.
  double WidthToCharsNumber(double AWidth);
  // px * 2 / two-space width and n * two-space width / 2, by integer multiply-divide rounded to
  // the nearest whole number.
  int PixelsToSpacesNumber(int APixels);
  int SpacesNumberToPixels(int ASpacesNumber);

 private:
  TFontDesc FFont;
  int FMaxDigitWidth = 0;  // 0: not measured yet
  int FTwoSpaceWidth = 0;
};

}  // namespace halvenk
