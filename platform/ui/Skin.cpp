#include "platform/ui/Skin.h"

namespace halvenk {

namespace {

TSkinPalette& Current() {
  static TSkinPalette palette;
  return palette;
}

}  // namespace

const TSkinPalette& SkinPalette() { return Current(); }

void SetSkinPalette(const TSkinPalette& palette) { Current() = palette; }

}  // namespace halvenk
