/*
 * Implements the mutable style wrappers. The font, brush, border-side and number-format
 * sub-wrappers each read their piece from the owning style's current handle. To change a value, a
 * sub-wrapper builds the new data, interns a sub-item through the styles' tables, and passes it to
 * the owner's ChangeHandle, which sets it on a clone of the style handle. The style interns that
 * clone and swaps its counted reference, either at once or at the outermost EndUpdate. The default
 * style overrides SetHandle so the interned result is copied into the workbook's default handle
 * rather than replacing it.
 */
#include "export/workbook/dxSpreadSheetCellStyle.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

// --- sub-wrappers ------------------------------------------------------------------------

const TdxSpreadSheetFontHandle& TdxSpreadSheetCellFont::Handle() const {
  return *FOwner.Current().Font();
}

// Copies the current font data, applies the change, and returns early when nothing differs, so
// setting the value already there neither interns a font nor clones the style. Otherwise the new
// data goes to the fonts table and the returned font handle is set on the style's clone.
void TdxSpreadSheetCellFont::Change(const std::function<void(TdxSpreadSheetFontData&)>& AChange) {
  TdxSpreadSheetFontData data = Handle().Data();
  AChange(data);
  if (data == Handle().Data()) return;
  TdxSpreadSheetFonts& fonts = FOwner.Styles().Fonts();
  TdxSpreadSheetFontHandle* font = fonts.AddFont(std::make_unique<TdxSpreadSheetFontHandle>(data));
  FOwner.ChangeHandle([font](TdxSpreadSheetCellStyleHandle& AHandle) { AHandle.SetFont(font); });
}

void TdxSpreadSheetCellFont::SetName(const UString& AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d.Name = AValue; });
}
void TdxSpreadSheetCellFont::SetSize(int AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d.Size = AValue; });
}
void TdxSpreadSheetCellFont::SetColor(TColor AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d.Color = AValue; });
}
void TdxSpreadSheetCellFont::SetStyle(TFontStyles AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d.Style = AValue; });
}
void TdxSpreadSheetCellFont::SetCharset(uint8_t AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d.Charset = AValue; });
}
void TdxSpreadSheetCellFont::SetPitch(TdxFontPitch AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d.Pitch = AValue; });
}
void TdxSpreadSheetCellFont::SetScript(TdxSpreadSheetFontScript AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d.Script = AValue; });
}
void TdxSpreadSheetCellFont::Assign(const TdxSpreadSheetFontData& AValue) {
  Change([&](TdxSpreadSheetFontData& d) { d = AValue; });
}

const TdxSpreadSheetBrushHandle& TdxSpreadSheetCellBrush::Handle() const {
  return *FOwner.Current().Brush();
}

// Same pattern as the font: compare the changed copy with the current brush data first, and only
// then intern a brush and restyle.
void TdxSpreadSheetCellBrush::Change(const std::function<void(TdxSpreadSheetBrushData&)>& AChange) {
  TdxSpreadSheetBrushData data = Handle().Data();
  AChange(data);
  if (data == Handle().Data()) return;
  TdxSpreadSheetBrushHandle* brush =
      FOwner.Styles().Brushes().AddBrush(std::make_unique<TdxSpreadSheetBrushHandle>(data));
  FOwner.ChangeHandle([brush](TdxSpreadSheetCellStyleHandle& AHandle) { AHandle.SetBrush(brush); });
}

void TdxSpreadSheetCellBrush::SetBackgroundColor(TColor AValue) {
  Change([&](TdxSpreadSheetBrushData& d) { d.BackgroundColor = AValue; });
}
void TdxSpreadSheetCellBrush::SetForegroundColor(TColor AValue) {
  Change([&](TdxSpreadSheetBrushData& d) { d.ForegroundColor = AValue; });
}
void TdxSpreadSheetCellBrush::SetStyle(TdxSpreadSheetCellFillStyle AValue) {
  Change([&](TdxSpreadSheetBrushData& d) { d.Style = AValue; });
}
void TdxSpreadSheetCellBrush::Assign(const TdxSpreadSheetBrushData& AValue) {
  Change([&](TdxSpreadSheetBrushData& d) { d = AValue; });
}

const TdxSpreadSheetBordersHandle& TdxSpreadSheetCellBorder::Handle() const {
  return *FOwner.Current().Borders();
}

// Each side writes only its own slot of the shared border data. For example, SetColor on bTop
// changes BorderColor[bTop] while the other three sides are carried over from the current borders
// handle.
void TdxSpreadSheetCellBorder::Change(
    const std::function<void(TdxSpreadSheetBordersData&)>& AChange) {
  TdxSpreadSheetBordersData data = Handle().Data();
  AChange(data);
  if (data == Handle().Data()) return;
  TdxSpreadSheetBordersHandle* borders =
      FOwner.Styles().Borders().AddBorders(std::make_unique<TdxSpreadSheetBordersHandle>(data));
  FOwner.ChangeHandle(
      [borders](TdxSpreadSheetCellStyleHandle& AHandle) { AHandle.SetBorders(borders); });
}

void TdxSpreadSheetCellBorder::SetColor(TColor AValue) {
  Change([&](TdxSpreadSheetBordersData& d) { d.BorderColor[FSide] = AValue; });
}
void TdxSpreadSheetCellBorder::SetIsAuto(bool AValue) {
  Change([&](TdxSpreadSheetBordersData& d) { d.BorderIsAuto[FSide] = AValue; });
}
void TdxSpreadSheetCellBorder::SetStyle(TdxSpreadSheetCellBorderStyle AValue) {
  Change([&](TdxSpreadSheetBordersData& d) { d.BorderStyle[FSide] = AValue; });
}

const TdxSpreadSheetFormatHandle& TdxSpreadSheetCellDataFormat::Handle() const {
  return *FOwner.Current().DataFormat();
}

void TdxSpreadSheetCellDataFormat::SetFormatCode(const UString& AValue) {
  // Compares with the current code first. The predefined lookup gives AddFormat the built-in id
  // when the code is a built-in one.
  if (AValue == Handle().FormatCode()) return;
  TdxSpreadSheetFormats& formats = FOwner.Styles().Formats();
  TdxSpreadSheetFormatHandle* format =
      formats.AddFormat(AValue, formats.PredefinedFormats().GetIDByFormatCode(AValue));
  FOwner.ChangeHandle(
      [format](TdxSpreadSheetCellStyleHandle& AHandle) { AHandle.SetDataFormat(format); });
}

void TdxSpreadSheetCellDataFormat::SetFormatCodeID(int AValue) {
  TdxSpreadSheetFormatHandle* format =
      FOwner.Styles().Formats().PredefinedFormats().GetFormatHandleByID(AValue);
  // An id with no built-in format raises instead of leaving the style unchanged silently.
  if (!format)
    throw EArgumentOutOfRangeException(Format(u"There is no built-in number format %d", {AValue}));
  // Returns without cloning when the style already points at that very handle.
  if (format == &Handle()) return;
  FOwner.ChangeHandle(
      [format](TdxSpreadSheetCellStyleHandle& AHandle) { AHandle.SetDataFormat(format); });
}

// --- TdxSpreadSheetCellStyle -------------------------------------------------------------

TdxSpreadSheetCellStyle::TdxSpreadSheetCellStyle(TdxSpreadSheetCellStyles& AStyles,
                                                 TdxSpreadSheetCellStyleHandle* AHandle)
    : FStyles(AStyles),
      FBorders{TdxSpreadSheetCellBorder(*this, bLeft), TdxSpreadSheetCellBorder(*this, bTop),
               TdxSpreadSheetCellBorder(*this, bRight), TdxSpreadSheetCellBorder(*this, bBottom)},
      FBrush(*this),
      FDataFormat(*this),
      FFont(*this) {
  // Counts a reference on the given handle, or on the default style handle when none is passed, so
  // Current() always has a handle to read.
  dxChangeHandle(FHandle, AHandle ? AHandle : AStyles.DefaultStyle());
}

TdxSpreadSheetCellStyle::~TdxSpreadSheetCellStyle() {
  // The template argument is spelled out because a bare nullptr cannot deduce T. Releasing may
  // destroy an interned handle whose last reference this was.
  dxChangeHandle<TdxSpreadSheetCellStyleHandle>(FHandle, nullptr);
}

void TdxSpreadSheetCellStyle::SetHandle(TdxSpreadSheetCellStyleHandle* AHandle) {
  // Changed is reported only when the pointer actually differs, so setting the same interned
  // handle again stays silent.
  if (dxChangeHandle(FHandle, AHandle)) Changed();
}

const TdxSpreadSheetCellStyleHandle& TdxSpreadSheetCellStyle::Current() const {
  // Reading the pending clone lets getters and the setters' comparisons see changes made earlier
  // in the same update.
  return FPending ? *FPending : *FHandle;
}

void TdxSpreadSheetCellStyle::BeginUpdate() {
  // Only the outermost BeginUpdate records the previous handle; nested calls just count.
  if (FUpdateLockCount++ == 0) FPrevHandle = FHandle;
}

void TdxSpreadSheetCellStyle::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the lock count never goes below
  // zero.
  if (FUpdateLockCount == 0) return;
  if (--FUpdateLockCount > 0) return;
  FPrevHandle = nullptr;
  // The gathered changes are interned once here. For example, SetAlignVert and SetRotation inside
  // one update lead to a single AddStyle call instead of two.
  if (FPending) SetHandle(FStyles.AddStyle(std::move(FPending)));
}

void TdxSpreadSheetCellStyle::ChangeHandle(
    const std::function<void(TdxSpreadSheetCellStyleHandle&)>& AChange) {
  // The first change clones FHandle, and later changes within the same update reuse that clone, so
  // they accumulate on one object.
  if (!FPending) FPending = FHandle->Clone();
  AChange(*FPending);
  if (FUpdateLockCount == 0) SetHandle(FStyles.AddStyle(std::move(FPending)));
}

void TdxSpreadSheetCellStyle::SetAlignHorz(TdxSpreadSheetDataAlignHorz AValue) {
  // Each setter compares with Current() before calling ChangeHandle, so an unchanged value neither
  // clones nor interns.
  if (AlignHorz() != AValue)
    ChangeHandle([=](TdxSpreadSheetCellStyleHandle& h) { h.SetAlignHorz(AValue); });
}
void TdxSpreadSheetCellStyle::SetAlignHorzIndent(int AValue) {
  if (AlignHorzIndent() != AValue)
    ChangeHandle([=](TdxSpreadSheetCellStyleHandle& h) { h.SetAlignHorzIndent(AValue); });
}
void TdxSpreadSheetCellStyle::SetAlignVert(TdxSpreadSheetDataAlignVert AValue) {
  if (AlignVert() != AValue)
    ChangeHandle([=](TdxSpreadSheetCellStyleHandle& h) { h.SetAlignVert(AValue); });
}
void TdxSpreadSheetCellStyle::SetRotation(int AValue) {
  if (Rotation() != AValue)
    ChangeHandle([=](TdxSpreadSheetCellStyleHandle& h) { h.SetRotation(AValue); });
}
void TdxSpreadSheetCellStyle::SetStates(TdxSpreadSheetCellStates AValue) {
  if (States() != AValue)
    ChangeHandle([=](TdxSpreadSheetCellStyleHandle& h) { h.SetStates(AValue); });
}
void TdxSpreadSheetCellStyle::SetState(TdxSpreadSheetCellState AState, bool AOn) {
  // Acts only when the flag differs. For example, SetWordWrap(true) on a style whose states lack
  // csWordWrap gives Contains false != true, so a clone gets the state.
  if (States().Contains(AState) != AOn)
    ChangeHandle([=](TdxSpreadSheetCellStyleHandle& h) { h.SetState(AState, AOn); });
}

// --- TdxSpreadSheetDefaultCellStyle ------------------------------------------------------

TdxSpreadSheetDefaultCellStyle::TdxSpreadSheetDefaultCellStyle(TdxSpreadSheetCellStyles& AStyles)
    : TdxSpreadSheetCellStyle(AStyles, AStyles.DefaultStyle()) {}

void TdxSpreadSheetDefaultCellStyle::SetHandle(TdxSpreadSheetCellStyleHandle* AHandle) {
  TdxSpreadSheetCellStyleHandle* def = Styles().DefaultStyle();
  // A null handle or the default handle itself is ignored; copying the default into itself would
  // change nothing.
  if (!AHandle || AHandle == def) return;
  // The handle may be an interned one nobody else holds: keep it alive while copying.
  AHandle->AddRef();
  // Copying into the default handle keeps FHandle pointing at the default, so every cell, row and
  // column using it sees the change. A handle no one else counts goes from 0 to 1 and back to 0
  // here, which destroys it once copied.
  def->Assign(*AHandle);
  AHandle->Release();
  Changed();
}

void TdxSpreadSheetDefaultCellStyle::Changed() {
  // OnChange is optional; an empty function is skipped.
  if (OnChange) OnChange();
}

}  // namespace halvenk
