/*
 * Measures text on the toolkit's font engine, with caches kept per thread. CacheFor finds or makes
 * the calling thread's FontCache for a font and takes a shortcut for the font asked last.
 * TextWidth adds cached advances line by line, and Metrics fills a font's summary once.
 * ReleaseThreadFonts drops the thread's caches.
 */
#include "platform/ui/QtTextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <cmath>
#include <vector>

namespace halvenk {

// Kerning is off, so a text's width is the sum of its characters' advances, which is what the
// cache adds up; the pixel size is rounded and kept at least 1 (0.4 gives 0, then 1).
QFont ToQFont(const TFontDesc& AFont) {
  QFont f(QString::fromUtf16(AFont.Name.data(), qsizetype(AFont.Name.size())));
  f.setPixelSize(std::max(1, int(std::lround(AFont.PixelSize))));
  f.setBold(AFont.Style & fsBold);
  f.setItalic(AFont.Style & fsItalic);
  f.setUnderline(AFont.Style & fsUnderline);
  f.setStrikeOut(AFont.Style & fsStrikeOut);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// Advances of the basic multilingual plane filled lazily in blocks of 256 code units; other
// code points (surrogate pairs) are measured one by one.
struct TQtTextMeasurer::FontCache {
  explicit FontCache(const QFont& AFont) : Metrics(AFont) {}
  QFontMetricsF Metrics;
  std::array<std::unique_ptr<std::array<float, 256>>, 256> Blocks;
  TFontMetrics Summary;
  bool HasSummary = false;

  float Advance(char16_t AChar) {
    // The high byte picks the block and the low byte the entry: U+015F reads block 1, entry 0x5F,
    // and a first miss there fills U+0100 to U+01FF.
    auto& block = Blocks[AChar >> 8];
    if (!block) {
      block = std::make_unique<std::array<float, 256>>();
      for (int i = 0; i < 256; ++i) {
        char16_t ch = char16_t((AChar & 0xFF00) | i);
        // Lone surrogate code units count 0; pairs are measured whole in TextWidth.
        bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
        (*block)[size_t(i)] = surrogate ? 0.0f : float(Metrics.horizontalAdvance(QChar(ch)));
      }
    }
    return (*block)[AChar & 0xFF];
  }
};

// The fonts of one thread; measurers share them, since a cache depends on the font alone.
struct TQtTextMeasurer::ThreadCaches {
  std::unordered_map<TFontDesc, std::unique_ptr<FontCache>, TFontDescHash> Caches;
  FontCache* Last = nullptr;
  TFontDesc LastFont;
};

TQtTextMeasurer::TQtTextMeasurer() = default;
TQtTextMeasurer::~TQtTextMeasurer() = default;

TQtTextMeasurer::ThreadCaches& TQtTextMeasurer::CachesOfThisThread() {
  thread_local ThreadCaches caches;
  return caches;
}

void TQtTextMeasurer::ReleaseThreadFonts() {
  ThreadCaches& caches = CachesOfThisThread();
  // Cleared before the map, so the shortcut in CacheFor cannot return a freed cache.
  caches.Last = nullptr;
  caches.Caches.clear();
}

TQtTextMeasurer::FontCache& TQtTextMeasurer::CacheFor(const TFontDesc& AFont) {
  ThreadCaches& caches = CachesOfThisThread();
  if (caches.Last && AFont == caches.LastFont) return *caches.Last;
  // Each cache is its own heap object, so Last stays valid when the map rehashes on adding a font.
  auto& slot = caches.Caches[AFont];
  if (!slot) slot = std::make_unique<FontCache>(ToQFont(AFont));
  caches.Last = slot.get();
  caches.LastFont = AFont;
  return *slot;
}

int TQtTextMeasurer::TextWidth(const TFontDesc& AFont, UStringView AText) {
  FontCache& cache = CacheFor(AFont);
  // One walk over the characters, the lines' breaks found on the way (a cell's text is measured
  // for every row of a list).
  double widest = 0, current = 0;
  for (size_t i = 0; i < AText.size();) {
    // LineBreakAt gives the length of the break at i, zero when none; each finished line is
    // compared and the widest kept.
    if (const size_t line_break = LineBreakAt(AText, i)) {
      widest = std::max(widest, current);
      current = 0;
      i += line_break;
      continue;
    }
    const char16_t c = AText[i];
    // A high surrogate followed by a unit that starts no break is measured together with it as one
    // character.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && LineBreakAt(AText, i + 1) == 0) {
      current += cache.Metrics.horizontalAdvance(QString::fromUtf16(AText.data() + i, 2));
      i += 2;
      continue;
    }
    current += cache.Advance(c);
    ++i;
  }
  widest = std::max(widest, current);
  // The small tolerance keeps rounding noise from adding a pixel: 24.0000001 gives 24, while 24.3
  // gives 25.
  return int(std::ceil(widest - 1e-6));
}

int TQtTextMeasurer::TextHeight(const TFontDesc& AFont, UStringView AText) {
  return TextLineCount(AText) * Metrics(AFont).Height;
}

TFontMetrics TQtTextMeasurer::Metrics(const TFontDesc& AFont) {
  FontCache& cache = CacheFor(AFont);
  if (!cache.HasSummary) {
    TFontMetrics& m = cache.Summary;
    m.Ascent = int(std::ceil(cache.Metrics.ascent()));
    m.Descent = int(std::ceil(cache.Metrics.descent()));
    m.Height = m.Ascent + m.Descent;
    m.LineSpacing = int(std::ceil(cache.Metrics.lineSpacing()));
    double widest_digit = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
      widest_digit = std::max(widest_digit, double(cache.Advance(d)));
    // The spreadsheet application takes the whole pixels of the widest digit.
    m.MaxDigitWidth = int(std::floor(widest_digit));
    m.AverageCharWidth = int(std::lround(cache.Metrics.averageCharWidth()));
    cache.HasSummary = true;
  }
  return cache.Summary;
}

void TQtTextMeasurer::Install() {
  // Lives until the process ends, so the pointer handed over stays valid.
  static TQtTextMeasurer measurer;
  SetTextMeasurer(&measurer);
}

}  // namespace halvenk
