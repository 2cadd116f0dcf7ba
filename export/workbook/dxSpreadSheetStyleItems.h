// The interned sub-items of a cell style: fonts, fills (brushes) and border sets, each with its
// value key (the fields that make up its identity, with == and the hash over the same fields)
// and its table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "export/workbook/dxHashTable.h"
#include "export/workbook/dxSpreadSheetTypes.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

enum TdxSpreadSheetFontScript : uint8_t { fsNone, fsSuperscript, fsSubscript };
enum TdxFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// Identity of a font. Style uses the bits of TFontStyle (bold, italic, underline, strike-out).
struct TdxSpreadSheetFontData {
  uint8_t Charset = 1;
  TColor Color = clDefault;
  UString Name = u"Calibri";
  TdxFontPitch Pitch = fpDefault;
  TdxSpreadSheetFontScript Script = fsNone;
  int32_t Size = 11;  // points
  TFontStyles Style = 0;

  // Names compare exactly, as the hash covers the name as stored.
  bool operator==(const TdxSpreadSheetFontData&) const = default;
  // Name (code-page bytes), charset, colour, size, pitch, style, script.
  uint32_t Hash() const;
};

class TdxSpreadSheetFontHandle : public TdxHashTableItem, public TdxSpreadSheetFontData {
 public:
  TdxSpreadSheetFontHandle() = default;
  explicit TdxSpreadSheetFontHandle(const TdxSpreadSheetFontData& AData)
      : TdxSpreadSheetFontData(AData) {}
  const TdxSpreadSheetFontData& Data() const { return *this; }
  // The font for measuring: the name, the size in pixels at 96 dots per inch, the style bits.
  TFontDesc GetFontDesc() const;

 protected:
  uint32_t DoCalculateHash() const override { return Hash(); }
  bool DoIsEqual(const TdxHashTableItem& AItem) const override;
};

// Fill patterns; sscfsSolid is the plain fill.
enum TdxSpreadSheetCellFillStyle : uint8_t {
  sscfsSolid,
  sscfsGray75,
  sscfsGray50,
  sscfsGray25,
  sscfsGray12,
  sscfsGray6,
  sscfsHorzStrip,
  sscfsVertStrip,
  sscfsRevDiagonalStrip,
  sscfsDiagonalStrip,
  sscfsDiagCrossHatch,
  sscfsThickCrossHatch,
  sscfsThinHorzStrip,
  sscfsThinVertStrip,
  sscfsThinRevDiagonalStrip,
  sscfsThinDiagonalStrip,
  sscfsThinDiagCrossHatch,
  sscfsThinThickCrossHatch
};

struct TdxSpreadSheetBrushData {
  TColor BackgroundColor = clDefault;
  TColor ForegroundColor = clDefault;
  TdxSpreadSheetCellFillStyle Style = sscfsSolid;

  bool operator==(const TdxSpreadSheetBrushData&) const = default;
  // Foreground, background, style.
  uint32_t Hash() const;
};

class TdxSpreadSheetBrushHandle : public TdxHashTableItem, public TdxSpreadSheetBrushData {
 public:
  TdxSpreadSheetBrushHandle() = default;
  explicit TdxSpreadSheetBrushHandle(const TdxSpreadSheetBrushData& AData)
      : TdxSpreadSheetBrushData(AData) {}
  const TdxSpreadSheetBrushData& Data() const { return *this; }

 protected:
  uint32_t DoCalculateHash() const override { return Hash(); }
  bool DoIsEqual(const TdxHashTableItem& AItem) const override;
};

enum TdxSpreadSheetCellBorderStyle : uint8_t {
  sscbsDefault,
  sscbsHair,
  sscbsDotted,
  sscbsDashDotDot,
  sscbsDashDot,
  sscbsDashed,
  sscbsThin,
  sscbsMediumDashDotDot,
  sscbsSlantedDashDot,
  sscbsMediumDashDot,
  sscbsMediumDashed,
  sscbsMedium,
  sscbsThick,
  sscbsDouble,
  sscbsNone
};

// The four sides, indexed by TcxBorder (bLeft, bTop, bRight, bBottom).
struct TdxSpreadSheetBordersData {
  std::array<TColor, 4> BorderColor{clDefault, clDefault, clDefault, clDefault};
  std::array<bool, 4> BorderIsAuto{false, false, false, false};
  std::array<TdxSpreadSheetCellBorderStyle, 4> BorderStyle{sscbsDefault, sscbsDefault, sscbsDefault,
                                                           sscbsDefault};

  bool operator==(const TdxSpreadSheetBordersData&) const = default;
  // Per side in order: auto flag, colour, style.
  uint32_t Hash() const;
};

class TdxSpreadSheetBordersHandle : public TdxHashTableItem, public TdxSpreadSheetBordersData {
 public:
  TdxSpreadSheetBordersHandle() = default;
  explicit TdxSpreadSheetBordersHandle(const TdxSpreadSheetBordersData& AData)
      : TdxSpreadSheetBordersData(AData) {}
  const TdxSpreadSheetBordersData& Data() const { return *this; }

 protected:
  uint32_t DoCalculateHash() const override { return Hash(); }
  bool DoIsEqual(const TdxHashTableItem& AItem) const override;
};

// Each table holds its default item (interned, one reference kept by the table). Create*
// returns an un-interned copy of the default to be changed and then interned with Add*, which
// returns the equal item already held (destroying the candidate) or the candidate itself.
class TdxSpreadSheetFonts : public TdxHashTable {
 public:
  TdxSpreadSheetFonts();
  ~TdxSpreadSheetFonts() override;
  TdxSpreadSheetFontHandle* DefaultFont() const { return FDefaultFont; }
  std::unique_ptr<TdxSpreadSheetFontHandle> CreateFont() const;
  TdxSpreadSheetFontHandle* AddFont(std::unique_ptr<TdxSpreadSheetFontHandle> AFont);

 private:
  TdxSpreadSheetFontHandle* FDefaultFont = nullptr;
};

class TdxSpreadSheetBrushes : public TdxHashTable {
 public:
  TdxSpreadSheetBrushes();
  ~TdxSpreadSheetBrushes() override;
  TdxSpreadSheetBrushHandle* DefaultBrush() const { return FDefaultBrush; }
  std::unique_ptr<TdxSpreadSheetBrushHandle> CreateBrush() const;
  TdxSpreadSheetBrushHandle* AddBrush(std::unique_ptr<TdxSpreadSheetBrushHandle> ABrush);

 private:
  TdxSpreadSheetBrushHandle* FDefaultBrush = nullptr;
};

class TdxSpreadSheetBorders : public TdxHashTable {
 public:
  TdxSpreadSheetBorders();
  ~TdxSpreadSheetBorders() override;
  TdxSpreadSheetBordersHandle* DefaultBorders() const { return FDefaultBorders; }
  std::unique_ptr<TdxSpreadSheetBordersHandle> CreateBorders() const;
  TdxSpreadSheetBordersHandle* AddBorders(std::unique_ptr<TdxSpreadSheetBordersHandle> ABorders);

 private:
  TdxSpreadSheetBordersHandle* FDefaultBorders = nullptr;
};

}  // namespace halvenk
