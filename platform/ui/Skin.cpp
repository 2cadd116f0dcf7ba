/*
 * One process-wide palette, default-built on first use and replaced whole by a copy.
 */
#include "platform/ui/Skin.h"

namespace halvenk {

namespace {

TSkinPalette& Current() {
  static TSkinPalette palette;
  return palette;
}

}  // namespace

const TSkinPalette& SkinPalette() { return Current(); }

void SetSkinPalette(const TSkinPalette& APalette) { Current() = APalette; }

}  // namespace halvenk
