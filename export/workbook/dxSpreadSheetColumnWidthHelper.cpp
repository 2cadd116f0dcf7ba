#include "export/workbook/dxSpreadSheetColumnWidthHelper.h"

#include <algorithm>
#include <cmath>

#include "export/workbook/dxSpreadSheetStyleItems.h"

namespace halvenk {

TdxSpreadSheetExcelColumnWidthHelper::TdxSpreadSheetExcelColumnWidthHelper()
    : FFont(TFontDesc::FromPoints(u"Calibri", 11)) {}

void TdxSpreadSheetExcelColumnWidthHelper::SetFont(const TFontDesc& AFont) {
  FFont = AFont;
  FMaxDigitWidth = 0;
  FTwoSpaceWidth = 0;
}

void TdxSpreadSheetExcelColumnWidthHelper::SetFont(const TdxSpreadSheetFontHandle& AFont) {
  SetFont(AFont.GetFontDesc());
}

int TdxSpreadSheetExcelColumnWidthHelper::MaxDigitWidth() {
  // A measurer that reports no width would make every conversion divide by zero.
  if (FMaxDigitWidth == 0) FMaxDigitWidth = std::max(1, TextMeasurer().MaxDigitWidth(FFont));
  return FMaxDigitWidth;
}

int TdxSpreadSheetExcelColumnWidthHelper::TwoSpaceWidth() {
  if (FTwoSpaceWidth == 0) {
    TFontMetrics m = TextMeasurer().Metrics(FFont);
    FTwoSpaceWidth = std::max(1, m.Ascent + m.Descent);
  }
  return FTwoSpaceWidth;
}

double TdxSpreadSheetExcelColumnWidthHelper::PixelsToWidth(int APixels) {
  // CharsNumberToWidth((px - 5) / MDW) simplifies to trunc(px / MDW * 256) / 256; computed in
  // whole numbers so that exact multiples do not fall one step short.
  int64_t steps = int64_t(APixels) * 256 / MaxDigitWidth();
  return double(steps) / 256;
}

double TdxSpreadSheetExcelColumnWidthHelper::CharsNumberToWidth(double ACharsNumber) {
  double mdw = MaxDigitWidth();
  return std::trunc((ACharsNumber * mdw + 5) / mdw * 256) / 256;
}

int TdxSpreadSheetExcelColumnWidthHelper::WidthToPixels(double AWidth) {
  int mdw = MaxDigitWidth();
  return int(std::trunc((std::trunc(128.0 / mdw) + AWidth * 256) / 256 * mdw));
}

double TdxSpreadSheetExcelColumnWidthHelper::WidthToCharsNumber(double AWidth) {
  double mdw = MaxDigitWidth();
  return std::trunc((WidthToPixels(AWidth) - 5) / mdw * 100 + 0.5) / 100;
}

namespace {

// A x B / C rounded to the nearest whole number, halves away from zero, as the platform's
// integer multiply-divide rounds; C is positive.
int MulDiv(int64_t A, int64_t B, int64_t C) {
  const int64_t product = A * B;
  const int64_t quotient = (2 * (product < 0 ? -product : product) + C) / (2 * C);
  return int(product < 0 ? -quotient : quotient);
}

}  // namespace

int TdxSpreadSheetExcelColumnWidthHelper::PixelsToSpacesNumber(int APixels) {
  return MulDiv(APixels, 2, TwoSpaceWidth());
}

int TdxSpreadSheetExcelColumnWidthHelper::SpacesNumberToPixels(int ASpacesNumber) {
  return MulDiv(ASpacesNumber, TwoSpaceWidth(), 2);
}

}  // namespace halvenk
