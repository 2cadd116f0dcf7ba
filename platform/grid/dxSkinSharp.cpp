/*
 * Builds the program's one skin lazily and finds it by name. MakeSharp assigns every palette
 * entry, every grid element, the three line and mark colours and the font. Most values are system
 * colours resolved later by ColorToRGB, plus four fixed tints. Those tints are shared between the
 * palette and the header, group-row, selection and indicator elements.
 */
#include "platform/grid/dxSkinSharp.h"

namespace halvenk {

namespace {

TdxSkin MakeSharp() {
  // Every field is assigned below, so none of them keeps the struct defaults (Hot and Pressed
  // would otherwise stay 0).
  TdxSkin s;
  s.Name = u"Sharp";
  // One accent (the desktop highlight) over neutral greys; frames one pixel, corners square.
  constexpr TColor kHot = RGB(0xE5, 0xF1, 0xFB);      // light accent tint
  constexpr TColor kPressed = RGB(0xCC, 0xE4, 0xF7);  // stronger accent tint
  constexpr TColor kGroupRow = RGB(0xF5, 0xF5, 0xF5);
  constexpr TColor kHeader = RGB(0xE9, 0xE9, 0xE9);

  s.Palette.Window = clBtnFace;
  s.Palette.WindowText = clWindowText;
  s.Palette.Base = clWindow;
  // The group-row grey doubles as the alternate background of lists.
  s.Palette.AlternateBase = kGroupRow;
  s.Palette.Text = clWindowText;
  // Buttons and column headers share one background.
  s.Palette.Button = kHeader;
  s.Palette.ButtonText = clBtnText;
  s.Palette.Highlight = clHighlight;
  s.Palette.HighlightedText = clHighlightText;
  s.Palette.Light = clBtnHighlight;
  s.Palette.Mid = clBtnShadow;
  s.Palette.Dark = cl3DDkShadow;
  s.Palette.Frame = clBtnShadow;
  s.Palette.DisabledText = clGrayText;
  s.Palette.ToolTipBase = clInfoBk;
  s.Palette.ToolTipText = clInfoText;
  s.Palette.Link = clHotLight;
  s.Palette.Accent = clHighlight;
  // The same two tints serve HeaderHot and HeaderPressed, so hovered and pressed buttons and
  // headers match.
  s.Palette.Hot = kHot;
  s.Palette.Pressed = kPressed;

  // The fields go in order: background, text, border and font style. A clNone border means no
  // frame is drawn.
  s.Background = {clWindow, clWindowText, clNone, 0};
  s.Content = {clWindow, clWindowText, clNone, 0};
  s.Header = {kHeader, clBtnText, clBtnShadow, 0};
  s.HeaderHot = {kHot, clBtnText, clHighlight, 0};
  s.HeaderPressed = {kPressed, clBtnText, clHighlight, 0};
  s.GroupByBox = {clBtnFace, clGrayText, clBtnShadow, 0};
  // Group rows are the only element with a bold font.
  s.GroupRow = {kGroupRow, clWindowText, clBtnShadow, fsBold};
  s.Footer = {clBtnFace, clWindowText, clBtnShadow, 0};
  s.FooterCell = {clBtnFace, clWindowText, clBtnShadow, 0};
  s.Selection = {clHighlight, clHighlightText, clNone, 0};
  // Without the focus, the focused row keeps the pressed tint and ordinary text instead of the
  // system highlight.
  s.InactiveSelection = {kPressed, clWindowText, clNone, 0};
  s.Indicator = {kHeader, clBtnText, clBtnShadow, 0};
  s.ExpandButton = {clWindow, clWindowText, clBtnShadow, 0};
  s.FilterButton = {clNone, clGrayText, clNone, 0};
  s.FilterButtonActive = {clNone, clHighlight, clNone, 0};
  s.SortMarkColor = clBtnText;
  s.GridLineColor = clBtnShadow;
  s.FooterSeparatorColor = clBtnShadow;
  // The window font: Roboto, 13 pixels, Turkish character set.
  s.Font = TFontDesc::FromPixels(u"Roboto", 13, 0, 162);
  return s;
}

}  // namespace

const TdxSkin& dxSkinSharp() {
  // A function-local static is built on the first call, and its initialisation is thread-safe.
  // Every later call returns the same object, so references and pointers to it never dangle.
  static const TdxSkin skin = MakeSharp();
  return skin;
}

const TdxSkin* dxSkinByName(UStringView AName) {
  // Any name other than the skin's own, ignoring case, gives nullptr.
  if (AnsiSameText(AName, dxSkinSharp().Name)) return &dxSkinSharp();
  return nullptr;
}

}  // namespace halvenk
