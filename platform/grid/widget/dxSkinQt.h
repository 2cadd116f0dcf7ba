// The skin's colours for the window toolkit: the same numbers the grid's layout and the export
// read (platform/grid/dxSkinSharp.h), turned into toolkit colours and a palette that ordinary
// widgets of the window use.
#pragma once

#include <QColor>
#include <QPalette>

#include "platform/grid/dxSkinSharp.h"
#include "platform/rtl/Colors.h"

class QApplication;

namespace halvenk {

// A colour resolved through the runtime's palette (system colours included); clNone and
// clDefault give an invalid colour.
QColor ToQColor(TColor AColor);

// The palette of ordinary widgets (forms, panels, edits, buttons, lists, menus) in a skin.
QPalette SkinQPalette(const TdxSkin& ASkin);

// Applies a skin to the whole application: the toolkit's plain cross-platform style, drawn
// flat, with the skin's palette (`NativeStyle` on keeps the platform's own look instead).
class TdxSkinController {
 public:
  UString SkinName = u"Sharp";
  bool NativeStyle = false;
  bool ShowFormShadow = true;  // the window manager draws window shadows; kept for callers
  // Raises EArgumentException for an unknown skin name.
  void Apply(QApplication& AApp) const;
};

}  // namespace halvenk
