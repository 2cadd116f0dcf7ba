// The text-measuring service on the window toolkit's font engine. Glyph advances are cached
// per font, so measuring the cells of a whole list costs a table lookup per character.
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

 private:
  struct FontCache;
  FontCache& CacheFor(const TFontDesc& AFont);

  std::unordered_map<std::u16string, std::unique_ptr<FontCache>> FCaches;
  FontCache* FLast = nullptr;
  TFontDesc FLastFont;
};

}  // namespace halvenk
