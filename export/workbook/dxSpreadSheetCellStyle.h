// Mutable style wrappers: an object around one interned style handle whose setters restyle
// by cloning the handle, changing the clone and interning it; and the workbook's wrapper of
// the default style, which changes the default handle in place.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "export/workbook/dxSpreadSheetCellStyles.h"

namespace halvenk {

class TdxSpreadSheetCellStyle;

class TdxSpreadSheetCellFont {
 public:
  explicit TdxSpreadSheetCellFont(TdxSpreadSheetCellStyle& AOwner) : FOwner(AOwner) {}
  const TdxSpreadSheetFontHandle& Handle() const;

  const UString& Name() const { return Handle().Name; }
  int Size() const { return Handle().Size; }
  TColor Color() const { return Handle().Color; }
  TFontStyles Style() const { return Handle().Style; }
  uint8_t Charset() const { return Handle().Charset; }
  TdxFontPitch Pitch() const { return Handle().Pitch; }
  TdxSpreadSheetFontScript Script() const { return Handle().Script; }

  void SetName(const UString& AValue);
  void SetSize(int AValue);
  void SetColor(TColor AValue);
  void SetStyle(TFontStyles AValue);
  void SetCharset(uint8_t AValue);
  void SetPitch(TdxFontPitch AValue);
  void SetScript(TdxSpreadSheetFontScript AValue);
  void Assign(const TdxSpreadSheetFontData& AValue);

 private:
  void Change(const std::function<void(TdxSpreadSheetFontData&)>& AChange);
  TdxSpreadSheetCellStyle& FOwner;
};

class TdxSpreadSheetCellBrush {
 public:
  explicit TdxSpreadSheetCellBrush(TdxSpreadSheetCellStyle& AOwner) : FOwner(AOwner) {}
  const TdxSpreadSheetBrushHandle& Handle() const;

  TColor BackgroundColor() const { return Handle().BackgroundColor; }
  TColor ForegroundColor() const { return Handle().ForegroundColor; }
  TdxSpreadSheetCellFillStyle Style() const { return Handle().Style; }
  void SetBackgroundColor(TColor AValue);
  void SetForegroundColor(TColor AValue);
  void SetStyle(TdxSpreadSheetCellFillStyle AValue);
  void Assign(const TdxSpreadSheetBrushData& AValue);

 private:
  void Change(const std::function<void(TdxSpreadSheetBrushData&)>& AChange);
  TdxSpreadSheetCellStyle& FOwner;
};

// One side of the style's border set.
class TdxSpreadSheetCellBorder {
 public:
  TdxSpreadSheetCellBorder(TdxSpreadSheetCellStyle& AOwner, TcxBorder ASide)
      : FOwner(AOwner), FSide(ASide) {}
  const TdxSpreadSheetBordersHandle& Handle() const;

  TcxBorder Side() const { return FSide; }
  TColor Color() const { return Handle().BorderColor[FSide]; }
  bool IsAuto() const { return Handle().BorderIsAuto[FSide]; }
  TdxSpreadSheetCellBorderStyle Style() const { return Handle().BorderStyle[FSide]; }
  void SetColor(TColor AValue);
  void SetIsAuto(bool AValue);
  void SetStyle(TdxSpreadSheetCellBorderStyle AValue);

 private:
  void Change(const std::function<void(TdxSpreadSheetBordersData&)>& AChange);
  TdxSpreadSheetCellStyle& FOwner;
  TcxBorder FSide;
};

class TdxSpreadSheetCellDataFormat {
 public:
  explicit TdxSpreadSheetCellDataFormat(TdxSpreadSheetCellStyle& AOwner) : FOwner(AOwner) {}
  const TdxSpreadSheetFormatHandle& Handle() const;

  const UString& FormatCode() const { return Handle().FormatCode(); }
  int FormatCodeID() const { return Handle().FormatCodeID(); }
  bool IsDateTime() const { return Handle().GetIsDateTime(); }
  bool IsText() const { return Handle().GetIsText(); }
  // The built-in id when the code is one of the built-in codes, else a format of its own.
  void SetFormatCode(const UString& AValue);
  // The built-in format with the id; EArgumentOutOfRangeException for an unknown id.
  void SetFormatCodeID(int AValue);

 private:
  TdxSpreadSheetCellStyle& FOwner;
};

// A mutable style around one handle, for a cell, a row or a column. Each setter produces a new
// interned handle; inside BeginUpdate/EndUpdate the changes gather on one clone that is
// interned once at the outermost EndUpdate.
class TdxSpreadSheetCellStyle {
 public:
  // Counts a reference on AHandle.
  TdxSpreadSheetCellStyle(TdxSpreadSheetCellStyles& AStyles,
                          TdxSpreadSheetCellStyleHandle* AHandle);
  virtual ~TdxSpreadSheetCellStyle();
  TdxSpreadSheetCellStyle(const TdxSpreadSheetCellStyle&) = delete;
  TdxSpreadSheetCellStyle& operator=(const TdxSpreadSheetCellStyle&) = delete;

  TdxSpreadSheetCellStyles& Styles() const { return FStyles; }
  TdxSpreadSheetCellStyleHandle* Handle() const { return FHandle; }
  // Replaces the counted handle reference (and reports the change to the owner).
  virtual void SetHandle(TdxSpreadSheetCellStyleHandle* AHandle);
  // The handle is the workbook's default style handle.
  bool IsDefault() const { return FHandle == FStyles.DefaultStyle(); }

  void BeginUpdate();
  void EndUpdate();

  TdxSpreadSheetDataAlignHorz AlignHorz() const { return Current().AlignHorz(); }
  int AlignHorzIndent() const { return Current().AlignHorzIndent(); }
  TdxSpreadSheetDataAlignVert AlignVert() const { return Current().AlignVert(); }
  int Rotation() const { return Current().Rotation(); }
  TdxSpreadSheetCellStates States() const { return Current().States(); }
  bool Hidden() const { return Current().HasState(csHidden); }
  bool Locked() const { return Current().HasState(csLocked); }
  bool ShrinkToFit() const { return Current().HasState(csShrinkToFit); }
  bool WordWrap() const { return Current().HasState(csWordWrap); }

  void SetAlignHorz(TdxSpreadSheetDataAlignHorz AValue);
  void SetAlignHorzIndent(int AValue);
  void SetAlignVert(TdxSpreadSheetDataAlignVert AValue);
  void SetRotation(int AValue);
  void SetStates(TdxSpreadSheetCellStates AValue);
  void SetHidden(bool AValue) { SetState(csHidden, AValue); }
  void SetLocked(bool AValue) { SetState(csLocked, AValue); }
  void SetShrinkToFit(bool AValue) { SetState(csShrinkToFit, AValue); }
  void SetWordWrap(bool AValue) { SetState(csWordWrap, AValue); }
  void SetState(TdxSpreadSheetCellState AState, bool AOn);

  TdxSpreadSheetCellBorder& Borders(TcxBorder ASide) { return FBorders[ASide]; }
  TdxSpreadSheetCellBrush& Brush() { return FBrush; }
  TdxSpreadSheetCellDataFormat& DataFormat() { return FDataFormat; }
  TdxSpreadSheetCellFont& Font() { return FFont; }

  // The handle the getters read: the pending clone inside an update, else the handle.
  const TdxSpreadSheetCellStyleHandle& Current() const;
  // Applies a change to a clone of the current handle; outside an update the clone is
  // interned and becomes the handle at once.
  void ChangeHandle(const std::function<void(TdxSpreadSheetCellStyleHandle&)>& AChange);

 protected:
  // The style's handle was replaced (owners record a style change).
  virtual void Changed() {}

 private:
  TdxSpreadSheetCellStyles& FStyles;
  std::array<TdxSpreadSheetCellBorder, 4> FBorders;
  TdxSpreadSheetCellBrush FBrush;
  TdxSpreadSheetCellDataFormat FDataFormat;
  TdxSpreadSheetCellFont FFont;
  TdxSpreadSheetCellStyleHandle* FPrevHandle = nullptr;
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> FPending;
  int FUpdateLockCount = 0;
  TdxSpreadSheetCellStyleHandle* FHandle = nullptr;
};

// The workbook's wrapper of its default style handle. SetHandle with another handle copies that
// handle's fields and sub-items into the default handle (whose key stays the one computed when
// the styles table was created), so every cell, row and column that still uses the default
// style takes on the new appearance.
class TdxSpreadSheetDefaultCellStyle : public TdxSpreadSheetCellStyle {
 public:
  explicit TdxSpreadSheetDefaultCellStyle(TdxSpreadSheetCellStyles& AStyles);
  void SetHandle(TdxSpreadSheetCellStyleHandle* AHandle) override;
  // Called after the default handle changed.
  std::function<void()> OnChange;

 protected:
  void Changed() override;
};

}  // namespace halvenk
