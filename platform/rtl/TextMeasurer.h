// Measuring text in a font. One process-wide service: the grid lays itself out with it, best
// fit uses it, and the export reads that layout, so the workbook reproduces the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/Strings.h"

namespace halvenk {

// Font style bits.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

struct TFontDesc {
  UString Name = u"Tahoma";
  // Character (em) height in pixels at 96 dpi; a size of 11 pt is 11 * 96 / 72 px.
  double PixelSize = 13;
  TFontStyles Style = 0;
  uint8_t Charset = 1;  // 1 = default, 162 = Turkish

  static TFontDesc FromPoints(UStringView AName, double APoints, TFontStyles AStyle = 0,
                              uint8_t ACharset = 1);
  static TFontDesc FromPixels(UStringView AName, double APixels, TFontStyles AStyle = 0,
                              uint8_t ACharset = 1);
  // Whole points as the font dialog shows them (pixels * 72 / 96 rounded half up).
  int PointSize() const;
  bool operator==(const TFontDesc&) const = default;
};

// Over the fields == compares, so a font cache keyed by it tells fonts apart as == does.
struct TFontDescHash {
  size_t operator()(const TFontDesc& AFont) const;
};

struct TFontMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height = 0;         // ascent + descent
  int LineSpacing = 0;    // height + leading
  int MaxDigitWidth = 0;  // floor of the widest advance among '0'..'9'
  int AverageCharWidth = 0;
};

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Advance width of the text in whole pixels (rounded up).
  virtual int TextWidth(const TFontDesc& AFont, UStringView AText) = 0;
  // Height of the text's lines: the line height times the number of lines (at least one).
  virtual int TextHeight(const TFontDesc& AFont, UStringView AText) = 0;
  virtual TFontMetrics Metrics(const TFontDesc& AFont) = 0;

  int LineHeight(const TFontDesc& AFont) { return Metrics(AFont).Height; }
  int MaxDigitWidth(const TFontDesc& AFont) { return Metrics(AFont).MaxDigitWidth; }
};

// Calls AEachLine(UStringView) for each line of the text, in order: a line ends at "\r\n", "\r"
// or "\n", and the text after the last break is a line too (so a text without a break is one
// line, and a break at the end adds an empty one). Every measurer splits text by this rule.
// The length of the line break at APosition: 2 for "\r\n", 1 for a lone "\r" or "\n", 0 where
// the text goes on. A measurer that walks the characters anyway asks this at each one.
inline size_t LineBreakAt(UStringView AText, size_t APosition) {
  const char16_t c = AText[APosition];
  if (c == u'\n') return 1;
  if (c != u'\r') return 0;
  return APosition + 1 < AText.size() && AText[APosition + 1] == u'\n' ? 2 : 1;
}

template <class F>
void ForEachTextLine(UStringView AText, F&& AEachLine) {
  size_t start = 0;
  for (size_t i = 0; i < AText.size();) {
    const size_t line_break = LineBreakAt(AText, i);
    if (line_break == 0) {
      ++i;
      continue;
    }
    AEachLine(AText.substr(start, i - start));
    i += line_break;
    start = i;
  }
  AEachLine(AText.substr(start));
}

// The number of lines of the text by that rule (at least one).
int TextLineCount(UStringView AText);

// The service in use: the toolkit's measurer once the window layer installs it, otherwise the
// deterministic one.
ITextMeasurer& TextMeasurer();
void SetTextMeasurer(ITextMeasurer* AMeasurer);  // not owned; nullptr restores the default

// Deterministic metrics for tests: every character advances floor(PixelSize / 2) pixels
// (bold adds one), ascent = ceil(PixelSize), descent = ceil(PixelSize / 4), no leading.
// Calibri 11 pt (14.67 px) thus has a maximum digit width of 7 and a height of 19.
class TFixedTextMeasurer : public ITextMeasurer {
 public:
  int TextWidth(const TFontDesc& AFont, UStringView AText) override;
  int TextHeight(const TFontDesc& AFont, UStringView AText) override;
  TFontMetrics Metrics(const TFontDesc& AFont) override;
  static int CharWidth(const TFontDesc& AFont);
};

class TScopedTextMeasurer {
 public:
  explicit TScopedTextMeasurer(ITextMeasurer& AMeasurer);
  ~TScopedTextMeasurer();
  TScopedTextMeasurer(const TScopedTextMeasurer&) = delete;
  TScopedTextMeasurer& operator=(const TScopedTextMeasurer&) = delete;

 private:
  ITextMeasurer* FPrevious;
};

}  // namespace halvenk
