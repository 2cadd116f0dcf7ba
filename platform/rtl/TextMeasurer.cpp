/*
 * Holds the process-wide measurer slot, font size conversion and the deterministic measurer. Sizes
 * are kept in pixels at 96 dpi: FromPoints converts once, and PointSize converts back for display.
 * The fixed measurer derives every metric from the pixel size and CharWidth, and splits text with
 * ForEachTextLine. Width is therefore the character count of the longest line times one advance,
 * and height is the line count times the line height.
 */
#include "platform/rtl/TextMeasurer.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Hashing.h"

namespace halvenk {

namespace {
ITextMeasurer* g_measurer = nullptr;

TFixedTextMeasurer& DefaultMeasurer() {
  static TFixedTextMeasurer fixed;
  return fixed;
}
}  // namespace

TFontDesc TFontDesc::FromPoints(UStringView AName, double APoints, TFontStyles AStyle,
                                uint8_t ACharset) {
  // Points to pixels at 96 dpi: 11 pt gives 11 * 96 / 72 = 14.67 px.
  return TFontDesc{UString(AName), APoints * 96.0 / 72.0, AStyle, ACharset};
}

TFontDesc TFontDesc::FromPixels(UStringView AName, double APixels, TFontStyles AStyle,
                                uint8_t ACharset) {
  return TFontDesc{UString(AName), APixels, AStyle, ACharset};
}

// Rounds half up: 14.67 px gives 11.0 + 0.5, floored to 11, and 13 px gives 9.75 + 0.5, floored to
// 10.
int TFontDesc::PointSize() const { return int(std::floor(PixelSize * 72.0 / 96.0 + 0.5)); }

size_t TFontDescHash::operator()(const TFontDesc& AFont) const {
  return HashValues(AFont.Name, AFont.PixelSize, AFont.Style, AFont.Charset);
}

ITextMeasurer& TextMeasurer() { return g_measurer ? *g_measurer : DefaultMeasurer(); }
void SetTextMeasurer(ITextMeasurer* AMeasurer) { g_measurer = AMeasurer; }

int TFixedTextMeasurer::CharWidth(const TFontDesc& AFont) {
  // 14.67 px gives 7, or 8 in bold; any size below 2 px still advances 1.
  int w = int(std::floor(AFont.PixelSize / 2.0));
  if (AFont.Style & fsBold) ++w;
  return w < 1 ? 1 : w;
}

int TextLineCount(UStringView AText) {
  int lines = 0;
  ForEachTextLine(AText, [&](UStringView) { ++lines; });
  return lines;
}

int TFixedTextMeasurer::TextWidth(const TFontDesc& AFont, UStringView AText) {
  // The widest line counts; line breaks do not advance.
  int widest = 0;
  ForEachTextLine(AText, [&](UStringView ALine) {
    int characters = 0;
    for (char16_t c : ALine)
      if (c < 0xDC00 || c > 0xDFFF) ++characters;  // the second half of a pair does not count
    widest = std::max(widest, characters);
  });
  // The characters of the widest line times the single advance, so "ab\r\nabcd" at 14.67 px
  // measures 4 * 7 = 28.
  return widest * CharWidth(AFont);
}

int TFixedTextMeasurer::TextHeight(const TFontDesc& AFont, UStringView AText) {
  return TextLineCount(AText) * Metrics(AFont).Height;
}

TFontMetrics TFixedTextMeasurer::Metrics(const TFontDesc& AFont) {
  TFontMetrics m;
  // For 14.67 px: ascent 15, descent ceil(3.67) = 4, height 19, and line spacing equal to height
  // because there is no leading.
  m.Ascent = int(std::ceil(AFont.PixelSize));
  m.Descent = int(std::ceil(AFont.PixelSize / 4.0));
  m.Height = m.Ascent + m.Descent;
  m.LineSpacing = m.Height;
  m.MaxDigitWidth = CharWidth(AFont);
  m.AverageCharWidth = CharWidth(AFont);
  return m;
}

// Only the previous pointer is saved, so the measurer must outlive this object, and nested scopes
// unwind in reverse order.
TScopedTextMeasurer::TScopedTextMeasurer(ITextMeasurer& AMeasurer) : FPrevious(g_measurer) {
  g_measurer = &AMeasurer;
}
TScopedTextMeasurer::~TScopedTextMeasurer() { g_measurer = FPrevious; }

}  // namespace halvenk
