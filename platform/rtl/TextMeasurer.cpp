#include "platform/rtl/TextMeasurer.h"

#include <cmath>

namespace halvenk {

namespace {
ITextMeasurer* g_measurer = nullptr;

TFixedTextMeasurer& DefaultMeasurer() {
  static TFixedTextMeasurer fixed;
  return fixed;
}
}  // namespace

TFontDesc TFontDesc::FromPoints(UStringView name, double points, TFontStyles style,
                                uint8_t charset) {
  return TFontDesc{UString(name), points * 96.0 / 72.0, style, charset};
}

TFontDesc TFontDesc::FromPixels(UStringView name, double pixels, TFontStyles style,
                                uint8_t charset) {
  return TFontDesc{UString(name), pixels, style, charset};
}

int TFontDesc::PointSize() const { return int(std::floor(PixelSize * 72.0 / 96.0 + 0.5)); }

ITextMeasurer& TextMeasurer() { return g_measurer ? *g_measurer : DefaultMeasurer(); }
void SetTextMeasurer(ITextMeasurer* measurer) { g_measurer = measurer; }

int TFixedTextMeasurer::CharWidth(const TFontDesc& font) {
  int w = int(std::floor(font.PixelSize / 2.0));
  if (font.Style & fsBold) ++w;
  return w < 1 ? 1 : w;
}

int TFixedTextMeasurer::TextWidth(const TFontDesc& font, UStringView text) {
  // The widest line counts; line breaks do not advance.
  int widest = 0, current = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      widest = std::max(widest, current);
      current = 0;
      continue;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // second half of a pair
    ++current;
  }
  widest = std::max(widest, current);
  return widest * CharWidth(font);
}

int TFixedTextMeasurer::TextHeight(const TFontDesc& font, UStringView text) {
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
      ++lines;
  }
  return lines * Metrics(font).Height;
}

TFontMetrics TFixedTextMeasurer::Metrics(const TFontDesc& font) {
  TFontMetrics m;
  m.Ascent = int(std::ceil(font.PixelSize));
  m.Descent = int(std::ceil(font.PixelSize / 4.0));
  m.Height = m.Ascent + m.Descent;
  m.LineSpacing = m.Height;
  m.MaxDigitWidth = CharWidth(font);
  m.AverageCharWidth = CharWidth(font);
  return m;
}

TScopedTextMeasurer::TScopedTextMeasurer(ITextMeasurer& measurer) : previous_(g_measurer) {
  g_measurer = &measurer;
}
TScopedTextMeasurer::~TScopedTextMeasurer() { g_measurer = previous_; }

}  // namespace halvenk
