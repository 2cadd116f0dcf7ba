// The colours the toolkit layer's own controls paint with (the navigation bar's headers and
// links, the page control's pages). The window sets them from its skin, so these controls match
// the data grid and the ordinary widgets, which the skin controller colours.
#pragma once

#include <QColor>

namespace halvenk {

struct TSkinPalette {
  QColor Face{0xF0, 0xF0, 0xF0};     // window and control faces
  QColor Content{0xFF, 0xFF, 0xFF};  // edits, lists, the body of navigation groups
  QColor Text{0x00, 0x00, 0x00};
  QColor DisabledText{0x6D, 0x6D, 0x6D};
  QColor Border{0xA0, 0xA0, 0xA0};  // one-pixel frames
  QColor Accent{0x00, 0x78, 0xD7};  // the selected link, the group marker
  QColor AccentText{0xFF, 0xFF, 0xFF};
  QColor HeaderFace{0xE9, 0xE9, 0xE9};  // group headers
  QColor HeaderText{0x00, 0x00, 0x00};
  QColor Hot{0xE5, 0xF1, 0xFB};   // the element under the mouse
  QColor Link{0x00, 0x66, 0xCC};  // navigation links
};

// The colours in use.
const TSkinPalette& SkinPalette();
// Replaces them (before the controls are created).
void SetSkinPalette(const TSkinPalette& APalette);

}  // namespace halvenk
