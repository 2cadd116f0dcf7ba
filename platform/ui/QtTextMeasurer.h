// The text-measuring service on the window toolkit's font engine. Glyph advances are cached
// per font, so measuring the cells of a whole list costs a table lookup per character.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/rtl/TextMeasurer.h"

class QFont;

namespace halvenk {

// The toolkit font for a font description: family, pixel size, bold/italic/underline/strike-out.
QFont ToQFont(const TFontDesc& font);

class TQtTextMeasurer : public ITextMeasurer {
 public:
  TQtTextMeasurer();
  ~TQtTextMeasurer() override;

  int TextWidth(const TFontDesc& font, UStringView text) override;
  int TextHeight(const TFontDesc& font, UStringView text) override;
  TFontMetrics Metrics(const TFontDesc& font) override;

  // Installs one measurer for the whole process (after the application object exists).
  static void Install();

 private:
  struct FontCache;
  FontCache& CacheFor(const TFontDesc& font);

  std::unordered_map<std::u16string, std::unique_ptr<FontCache>> caches_;
  FontCache* last_ = nullptr;
  TFontDesc last_font_;
};

}  // namespace halvenk
