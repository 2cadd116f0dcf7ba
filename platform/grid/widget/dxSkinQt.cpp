/*
 * Turns a skin's colours into toolkit colours and applies them to the application. ToQColor
 * resolves one colour through the runtime palette, and SkinQPalette fills one palette from the
 * skin's entries for every colour group. TdxSkinController::Apply looks up the named skin, then
 * sets the Fusion style and that palette on the application unless NativeStyle is on.
 */
#include "platform/grid/widget/dxSkinQt.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "platform/rtl/Exceptions.h"

namespace halvenk {

QColor ToQColor(TColor AColor) {
  // An unset colour becomes an invalid QColor, which the palette takes as is.
  if (!IsValidColor(AColor)) return QColor();
  TColor rgb = ColorToRGB(AColor);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QPalette SkinQPalette(const TdxSkin& ASkin) {
  const TdxSkinPalette& c = ASkin.Palette;
  QPalette p;
  // Setting a role for QPalette::All fills the active, inactive and disabled groups at once, so
  // the disabled overrides below have to come afterwards.
  auto set = [&](QPalette::ColorRole role, TColor color) {
    p.setColor(QPalette::All, role, ToQColor(color));
  };
  set(QPalette::Window, c.Window);
  set(QPalette::WindowText, c.WindowText);
  set(QPalette::Base, c.Base);
  set(QPalette::AlternateBase, c.AlternateBase);
  set(QPalette::Text, c.Text);
  set(QPalette::Button, c.Button);
  set(QPalette::ButtonText, c.ButtonText);
  set(QPalette::Highlight, c.Highlight);
  set(QPalette::HighlightedText, c.HighlightedText);
  set(QPalette::Light, c.Light);
  set(QPalette::Midlight, c.Light);
  set(QPalette::Mid, c.Mid);
  set(QPalette::Dark, c.Dark);
  set(QPalette::Shadow, c.Dark);
  set(QPalette::ToolTipBase, c.ToolTipBase);
  set(QPalette::ToolTipText, c.ToolTipText);
  set(QPalette::Link, c.Link);
  set(QPalette::PlaceholderText, c.DisabledText);
  // Only these three text roles get a separate disabled colour; every other role looks the same
  // when disabled.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, ToQColor(c.DisabledText));
  return p;
}

void TdxSkinController::Apply(QApplication& AApp) const {
  const TdxSkin* skin = dxSkinByName(SkinName);
  // The name is checked before NativeStyle, so an unknown skin raises even when the platform's
  // look is kept.
  if (!skin) throw EArgumentException(u"Unknown skin: " + SkinName);
  if (NativeStyle) return;
  // If no Fusion style can be created, the current style stays and the palette is still set.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) AApp.setStyle(style);
  AApp.setPalette(SkinQPalette(*skin));
}

}  // namespace halvenk
