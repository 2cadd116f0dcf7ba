// The skin "Sharp": flat elements with square corners drawn from one palette. The values are
// plain colours and font styles (no window toolkit), so the grid's layout, the widget that
// paints it and the export all read the same numbers. System colours (clBtnFace, clWindow, ...)
// stand where the desktop colour is meant; ColorToRGB resolves them.
//
// Ordinary widgets of the window take their colours from `Palette`; the grid widget folder
// turns it into a toolkit palette (platform/grid/widget/dxSkinQt.h).
#pragma once

#include "platform/rtl/Colors.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

// Colours of one painted element; BorderColor is clNone where the element draws no frame.
struct TdxSkinElement {
  TColor Color = clNone;
  TColor TextColor = clWindowText;
  TColor BorderColor = clNone;
  TFontStyles FontStyle = 0;
};

// The colours of ordinary controls (forms, panels, edits, buttons, lists, menus).
struct TdxSkinPalette {
  TColor Window = clBtnFace;  // form and panel background
  TColor WindowText = clWindowText;
  TColor Base = clWindow;  // edit and list background
  TColor AlternateBase = clBtnFace;
  TColor Text = clWindowText;
  TColor Button = clBtnFace;
  TColor ButtonText = clBtnText;
  TColor Highlight = clHighlight;
  TColor HighlightedText = clHighlightText;
  TColor Light = clBtnHighlight;
  TColor Mid = clBtnShadow;
  TColor Dark = cl3DDkShadow;
  TColor Frame = clBtnShadow;  // one-pixel frames of edits, buttons and panels
  TColor DisabledText = clGrayText;
  TColor ToolTipBase = clInfoBk;
  TColor ToolTipText = clInfoText;
  TColor Link = clHotLight;
  TColor Accent = clHighlight;  // hovered and pressed frames
  TColor Hot = 0;               // background of a hovered button or header
  TColor Pressed = 0;           // background of a pressed button or header
};

struct TdxSkin {
  UString Name;
  TdxSkinPalette Palette;

  // Grid elements.
  TdxSkinElement Background;          // the view's empty area
  TdxSkinElement Content;             // data cells
  TdxSkinElement Header;              // column headers
  TdxSkinElement HeaderHot;           // a header under the mouse
  TdxSkinElement HeaderPressed;       // a header being pressed or dragged
  TdxSkinElement GroupByBox;          // the strip above the headers; TextColor for its hint
  TdxSkinElement GroupRow;            // group rows (every level)
  TdxSkinElement Footer;              // the footer band
  TdxSkinElement FooterCell;          // a summary cell in the footer
  TdxSkinElement Selection;           // the focused row while the grid has the keyboard focus
  TdxSkinElement InactiveSelection;   // the focused row otherwise
  TdxSkinElement Indicator;           // the indicator column
  TdxSkinElement ExpandButton;        // the +/- box of a group row
  TdxSkinElement FilterButton;        // a header's filter drop-down button
  TdxSkinElement FilterButtonActive;  // the same while a filter on that column is active
  TColor SortMarkColor = clBtnText;
  // The colour of grid lines when a view leaves its grid-line colour at clDefault.
  TColor GridLineColor = clBtnShadow;
  // The frame of footer summary cells.
  TColor FooterSeparatorColor = clBtnShadow;
  // The window font the grid uses unless a view sets another.
  TFontDesc Font;
};

// The one skin of this program.
const TdxSkin& dxSkinSharp();
// The skin of that name (letters compared without case), or nullptr.
const TdxSkin* dxSkinByName(UStringView AName);

}  // namespace halvenk
