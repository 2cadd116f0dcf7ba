// The text-measuring service on the window toolkit's font engine. Glyph advances are cached
// per font, so measuring the cells of a whole list costs a table lookup per character.
//
// Threads: any thread may measure (a list's run fits its columns on a worker). The toolkit's
// QFont and QFontMetricsF are reentrant and resolve fonts through the font database under its
// own lock, but an instance must not be shared between threads; so each thread keeps its own
// fonts and caches, made on first use in that thread and freed when it ends.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/rtl/TextMeasurer.h"

class QFont;

namespace halvenk {

// The toolkit font for a font description: family, pixel size, bold/italic/underline/strike-out.
QFont ToQFont(const TFontDesc& AFont);

class TQtTextMeasurer : public ITextMeasurer {
 public:
  TQtTextMeasurer();
  ~TQtTextMeasurer() override;

  int TextWidth(const TFontDesc& AFont, UStringView AText) override;
  int TextHeight(const TFontDesc& AFont, UStringView AText) override;
  TFontMetrics Metrics(const TFontDesc& AFont) override;

  // Installs one measurer for the whole process (after the application object exists).
  static void Install();
  // Frees the calling thread's fonts now: a worker that measured calls it before the toolkit
  // may go, rather than leave them to the thread's end.
  static void ReleaseThreadFonts();

 private:
  struct FontCache;
  struct ThreadCaches;
  static ThreadCaches& CachesOfThisThread();
  static FontCache& CacheFor(const TFontDesc& AFont);
};

}  // namespace halvenk
