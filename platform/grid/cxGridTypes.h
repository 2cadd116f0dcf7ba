// Small value types the data grid shares with everyone who reads it: rectangles and points in
// pixels, alignments, grid-line settings, sort orders and the visual parameters of an element.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/rtl/CellSides.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

struct TcxPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TcxPoint&) const = default;
};

// A rectangle in whole pixels with exclusive right and bottom edges.
struct TcxRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  static TcxRect FromSize(int ALeft, int ATop, int AWidth, int AHeight) {
    return TcxRect{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
  }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TcxPoint APoint) const {
    return APoint.X >= Left && APoint.X < Right && APoint.Y >= Top && APoint.Y < Bottom;
  }
  TcxRect Offset(int ADX, int ADY) const {
    return TcxRect{Left + ADX, Top + ADY, Right + ADX, Bottom + ADY};
  }
  TcxRect Inflate(int ADX, int ADY) const {
    return TcxRect{Left - ADX, Top - ADY, Right + ADX, Bottom + ADY};
  }
  TcxRect Intersect(const TcxRect& ARect) const {
    TcxRect x{std::max(Left, ARect.Left), std::max(Top, ARect.Top), std::min(Right, ARect.Right),
              std::min(Bottom, ARect.Bottom)};
    if (x.IsEmpty()) return TcxRect{};
    return x;
  }
  bool operator==(const TcxRect&) const = default;
};

enum class TcxAlignmentHorz : uint8_t { taLeftJustify, taRightJustify, taCenter };

// Which lines separate the cells of a view.
enum class TcxGridLines : uint8_t { glBoth, glNone, glVertical, glHorizontal };

// The sides drawn for a grid-line setting: both -> all four, vertical -> left and right,
// horizontal -> top and bottom, none -> none.
constexpr TcxBorders GridLinesToBorders(TcxGridLines ALines) {
  switch (ALines) {
    case TcxGridLines::glBoth: return cxBordersAll;
    case TcxGridLines::glVertical: return bLeft | bRight;
    case TcxGridLines::glHorizontal: return bTop | bBottom;
    case TcxGridLines::glNone: break;
  }
  return TcxBorders{};
}

enum class TcxDataSortOrder : uint8_t { soNone, soAscending, soDescending };

// The visual parameters of one element of a view: background, text colour and font. Colours
// may be system colours (resolve them with ColorToRGB); Bitmap is not used by this grid.
struct TcxViewParams {
  const void* Bitmap = nullptr;
  TColor Color = clWindow;
  TFontDesc Font;
  TColor TextColor = clWindowText;
  bool operator==(const TcxViewParams&) const = default;
};

}  // namespace halvenk
