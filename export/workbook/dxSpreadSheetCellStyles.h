// Cell style handles and their table: an interned, immutable combination of alignment, states
// and the four interned sub-items (font, number format, fill, borders).
#pragma once

#include <memory>

#include "export/workbook/dxHashTable.h"
#include "export/workbook/dxSpreadSheetNumberFormats.h"
#include "export/workbook/dxSpreadSheetStyleItems.h"
#include "export/workbook/dxSpreadSheetTypes.h"

namespace halvenk {

enum TdxSpreadSheetDataAlignHorz : uint8_t {
  ssahGeneral,
  ssahLeft,
  ssahCenter,
  ssahRight,
  ssahFill,
  ssahJustify,
  ssahDistributed
};
enum TdxSpreadSheetDataAlignVert : uint8_t {
  ssavTop,
  ssavCenter,
  ssavBottom,
  ssavJustify,
  ssavDistributed
};
enum TdxSpreadSheetCellState : uint8_t { csLocked, csHidden, csShrinkToFit, csWordWrap };
using TdxSpreadSheetCellStates = TdxSet<TdxSpreadSheetCellState, uint8_t>;

constexpr int dxSpreadSheetMaxAlignHorzIndent = 250;

// Identity of a cell style. The sub-items are interned, so each is compared and hashed by
// identity: equal sub-items of one workbook are one object.
struct TdxSpreadSheetCellStyleData {
  TdxSpreadSheetDataAlignHorz AlignHorz = ssahGeneral;
  int32_t AlignHorzIndent = 0;  // pixels, 0..250
  TdxSpreadSheetDataAlignVert AlignVert = ssavBottom;
  TdxSpreadSheetBordersHandle* Borders = nullptr;
  TdxSpreadSheetBrushHandle* Brush = nullptr;
  TdxSpreadSheetFormatHandle* DataFormat = nullptr;
  TdxSpreadSheetFontHandle* Font = nullptr;
  int32_t Rotation = 0;
  TdxSpreadSheetCellStates States{csLocked};

  bool operator==(const TdxSpreadSheetCellStyleData&) const = default;
  // Horizontal alignment (1 byte), indent (4), vertical alignment (1), font, number format,
  // fill, borders (identities, 4 bytes each), rotation (4), one byte per state bit 0..3.
  uint32_t Hash() const;
};

class TdxSpreadSheetCellStyles;

// A cell style. It is changed only before it is interned; to restyle a cell, Clone its handle,
// change the clone, intern it with AddStyle and give the result to the cell.
class TdxSpreadSheetCellStyleHandle : public TdxHashTableItem {
 public:
  // Takes one reference on each given sub-item.
  TdxSpreadSheetCellStyleHandle(TdxSpreadSheetFontHandle* AFont,
                                TdxSpreadSheetFormatHandle* AFormat,
                                TdxSpreadSheetBordersHandle* ABorders,
                                TdxSpreadSheetBrushHandle* ABrush);
  ~TdxSpreadSheetCellStyleHandle() override;

  const TdxSpreadSheetCellStyleData& Data() const { return FData; }
  TdxSpreadSheetDataAlignHorz AlignHorz() const { return FData.AlignHorz; }
  int AlignHorzIndent() const { return FData.AlignHorzIndent; }
  TdxSpreadSheetDataAlignVert AlignVert() const { return FData.AlignVert; }
  TdxSpreadSheetBordersHandle* Borders() const { return FData.Borders; }
  TdxSpreadSheetBrushHandle* Brush() const { return FData.Brush; }
  TdxSpreadSheetFormatHandle* DataFormat() const { return FData.DataFormat; }
  TdxSpreadSheetFontHandle* Font() const { return FData.Font; }
  int Rotation() const { return FData.Rotation; }
  TdxSpreadSheetCellStates States() const { return FData.States; }
  bool HasState(TdxSpreadSheetCellState AState) const { return FData.States.Contains(AState); }
  // True only for the workbook's default style handle.
  bool IsDefault() const { return FIsDefault; }

  void SetAlignHorz(TdxSpreadSheetDataAlignHorz AValue);
  void SetAlignHorzIndent(int AValue);  // clamped to 0..250
  void SetAlignVert(TdxSpreadSheetDataAlignVert AValue);
  void SetRotation(int AValue);
  void SetStates(TdxSpreadSheetCellStates AValue);
  void SetState(TdxSpreadSheetCellState AState, bool AOn);
  // Each replaces one counted reference; true when it changed.
  bool SetBorders(TdxSpreadSheetBordersHandle* AValue);
  bool SetBrush(TdxSpreadSheetBrushHandle* AValue);
  bool SetDataFormat(TdxSpreadSheetFormatHandle* AValue);
  bool SetFont(TdxSpreadSheetFontHandle* AValue);

  // A new, not interned handle with the same fields and its own references.
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> Clone() const;
  // Copies the fields and sub-item references of another handle, keeping this handle's key.
  void Assign(const TdxSpreadSheetCellStyleHandle& ASource);

 protected:
  uint32_t DoCalculateHash() const override { return FData.Hash(); }
  bool DoIsEqual(const TdxHashTableItem& AItem) const override;

 private:
  friend class TdxSpreadSheetCellStyles;
  void CheckChangeable() const;

  TdxSpreadSheetCellStyleData FData;
  bool FIsDefault = false;
};

// The workbook's cell styles with their sub-item tables. The default style handle is kept
// outside the buckets; AddStyle recognises it by its creation-time key and its fields.
class TdxSpreadSheetCellStyles : public TdxHashTable {
 public:
  explicit TdxSpreadSheetCellStyles(const TFormatSettings& ASettings = FormatSettings());
  ~TdxSpreadSheetCellStyles() override;

  TdxSpreadSheetBorders& Borders() const { return *FBorders; }
  TdxSpreadSheetBrushes& Brushes() const { return *FBrushes; }
  TdxSpreadSheetCellStyleHandle* DefaultStyle() const { return FDefaultStyle; }
  TdxSpreadSheetFonts& Fonts() const { return *FFonts; }
  TdxSpreadSheetFormats& Formats() const { return *FFormats; }

  // A new, not interned handle with the given sub-items, each missing one replaced by its
  // table's default item; alignment and states keep the handle defaults.
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> CreateStyle(
      TdxSpreadSheetFontHandle* AFont = nullptr, TdxSpreadSheetFormatHandle* AFormat = nullptr,
      TdxSpreadSheetBordersHandle* ABorders = nullptr, TdxSpreadSheetBrushHandle* ABrush = nullptr);
  // The default style handle for a candidate equal to it with its creation-time key; otherwise
  // the equal handle already held, or the candidate itself.
  TdxSpreadSheetCellStyleHandle* AddStyle(std::unique_ptr<TdxSpreadSheetCellStyleHandle> AStyle);

 private:
  // Declared in creation order: fonts, brushes, formats, borders.
  std::unique_ptr<TdxSpreadSheetFonts> FFonts;
  std::unique_ptr<TdxSpreadSheetBrushes> FBrushes;
  std::unique_ptr<TdxSpreadSheetFormats> FFormats;
  std::unique_ptr<TdxSpreadSheetBorders> FBorders;
  TdxSpreadSheetCellStyleHandle* FDefaultStyle = nullptr;
};

}  // namespace halvenk
