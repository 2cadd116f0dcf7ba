/*
 * Implements interned cell styles. A handle bundles alignment, indent, rotation, state bits and
 * counted references to four sub-items: font, number format, borders and brush. A new handle gets
 * its sub-items from CreateStyle, where a missing one becomes its table's default. It can be
 * edited through its setters only while it is not interned, or while it is the default handle.
 * AddStyle then hashes it and either returns the default handle or passes it to CheckAndAddItem.
 * The style table owns the four sub-item tables and a default style kept outside its buckets, and
 * it releases its styles before it destroys those tables.
 */
#include "export/workbook/dxSpreadSheetCellStyles.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"

namespace halvenk {

// Sub-items enter the hash by identity, not content, which works only because each table interns
// them. The loop adds one boolean for each state from csLocked to csWordWrap.
uint32_t TdxSpreadSheetCellStyleData::Hash() const {
  TdxHashBuilder h;
  h.AddByte(AlignHorz)
      .AddInt32(AlignHorzIndent)
      .AddByte(AlignVert)
      .AddIdentity(Font)
      .AddIdentity(DataFormat)
      .AddIdentity(Brush)
      .AddIdentity(Borders)
      .AddInt32(Rotation);
  for (int state = csLocked; state <= csWordWrap; ++state)
    h.AddBoolean(States.Contains(TdxSpreadSheetCellState(state)));
  return h.Value();
}

// --- TdxSpreadSheetCellStyleHandle -------------------------------------------------------

TdxSpreadSheetCellStyleHandle::TdxSpreadSheetCellStyleHandle(TdxSpreadSheetFontHandle* AFont,
                                                             TdxSpreadSheetFormatHandle* AFormat,
                                                             TdxSpreadSheetBordersHandle* ABorders,
                                                             TdxSpreadSheetBrushHandle* ABrush) {
  // Each field starts as nullptr from the struct defaults, so each call only attaches the given
  // sub-item.
  dxChangeHandle(FData.Font, AFont);
  dxChangeHandle(FData.DataFormat, AFormat);
  dxChangeHandle(FData.Borders, ABorders);
  dxChangeHandle(FData.Brush, ABrush);
}

// Setting each sub-item field to nullptr gives back the reference taken in the constructor, in
// Assign or in a setter.
TdxSpreadSheetCellStyleHandle::~TdxSpreadSheetCellStyleHandle() {
  dxChangeHandle<TdxSpreadSheetBordersHandle>(FData.Borders, nullptr);
  dxChangeHandle<TdxSpreadSheetBrushHandle>(FData.Brush, nullptr);
  dxChangeHandle<TdxSpreadSheetFormatHandle>(FData.DataFormat, nullptr);
  dxChangeHandle<TdxSpreadSheetFontHandle>(FData.Font, nullptr);
}

// Every setter and Assign call this first, so a refused change throws EInvalidOperation before any
// field is touched.
void TdxSpreadSheetCellStyleHandle::CheckChangeable() const {
  // The default handle is changed in place by the workbook's default style wrapper (Assign);
  // every other interned handle is shared and must not change.
  if (IsInterned() && !FIsDefault)
    throw EInvalidOperation(u"An interned cell style cannot change; change a clone of it");
}

void TdxSpreadSheetCellStyleHandle::SetAlignHorz(TdxSpreadSheetDataAlignHorz AValue) {
  CheckChangeable();
  FData.AlignHorz = AValue;
}

void TdxSpreadSheetCellStyleHandle::SetAlignHorzIndent(int AValue) {
  CheckChangeable();
  // Out-of-range indents are clamped, not rejected: -5 is stored as 0 and 300 as 250.
  FData.AlignHorzIndent = std::clamp(AValue, 0, dxSpreadSheetMaxAlignHorzIndent);
}

void TdxSpreadSheetCellStyleHandle::SetAlignVert(TdxSpreadSheetDataAlignVert AValue) {
  CheckChangeable();
  FData.AlignVert = AValue;
}

void TdxSpreadSheetCellStyleHandle::SetRotation(int AValue) {
  CheckChangeable();
  FData.Rotation = AValue;
}

void TdxSpreadSheetCellStyleHandle::SetStates(TdxSpreadSheetCellStates AValue) {
  CheckChangeable();
  FData.States = AValue;
}

void TdxSpreadSheetCellStyleHandle::SetState(TdxSpreadSheetCellState AState, bool AOn) {
  CheckChangeable();
  FData.States.Set(AState, AOn);
}

bool TdxSpreadSheetCellStyleHandle::SetBorders(TdxSpreadSheetBordersHandle* AValue) {
  CheckChangeable();
  return dxChangeHandle(FData.Borders, AValue);
}

bool TdxSpreadSheetCellStyleHandle::SetBrush(TdxSpreadSheetBrushHandle* AValue) {
  CheckChangeable();
  return dxChangeHandle(FData.Brush, AValue);
}

bool TdxSpreadSheetCellStyleHandle::SetDataFormat(TdxSpreadSheetFormatHandle* AValue) {
  CheckChangeable();
  return dxChangeHandle(FData.DataFormat, AValue);
}

bool TdxSpreadSheetCellStyleHandle::SetFont(TdxSpreadSheetFontHandle* AValue) {
  CheckChangeable();
  return dxChangeHandle(FData.Font, AValue);
}

// The constructor takes fresh references on the same four sub-items, and the plain fields are then
// copied. The clone keeps FIsDefault false and gets no CalculateHash call here, so it can be
// changed and then interned with AddStyle.
std::unique_ptr<TdxSpreadSheetCellStyleHandle> TdxSpreadSheetCellStyleHandle::Clone() const {
  auto clone = std::make_unique<TdxSpreadSheetCellStyleHandle>(FData.Font, FData.DataFormat,
                                                               FData.Borders, FData.Brush);
  clone->FData.AlignHorz = FData.AlignHorz;
  clone->FData.AlignHorzIndent = FData.AlignHorzIndent;
  clone->FData.AlignVert = FData.AlignVert;
  clone->FData.Rotation = FData.Rotation;
  clone->FData.States = FData.States;
  return clone;
}

// The changeability check runs before the self-assignment test, so an interned non-default handle
// throws even when it is assigned to itself. The key is not recalculated, which leaves the default
// handle with its creation-time key.
void TdxSpreadSheetCellStyleHandle::Assign(const TdxSpreadSheetCellStyleHandle& ASource) {
  CheckChangeable();
  if (&ASource == this) return;
  dxChangeHandle(FData.Font, ASource.FData.Font);
  dxChangeHandle(FData.DataFormat, ASource.FData.DataFormat);
  dxChangeHandle(FData.Borders, ASource.FData.Borders);
  dxChangeHandle(FData.Brush, ASource.FData.Brush);
  FData.AlignHorz = ASource.FData.AlignHorz;
  FData.AlignHorzIndent = ASource.FData.AlignHorzIndent;
  FData.AlignVert = ASource.FData.AlignVert;
  FData.Rotation = ASource.FData.Rotation;
  FData.States = ASource.FData.States;
}

// Compares the whole of FData with the defaulted operator==, so sub-items match by pointer; an
// item that is not a style handle never matches.
bool TdxSpreadSheetCellStyleHandle::DoIsEqual(const TdxHashTableItem& AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetCellStyleHandle*>(&AItem);
  return other && FData == other->FData;
}

// --- TdxSpreadSheetCellStyles --------------------------------------------------------------

TdxSpreadSheetCellStyles::TdxSpreadSheetCellStyles(const TFormatSettings& ASettings)
    : FFonts(std::make_unique<TdxSpreadSheetFonts>()),
      FBrushes(std::make_unique<TdxSpreadSheetBrushes>()),
      FFormats(std::make_unique<TdxSpreadSheetFormats>(ASettings, this)),
      FBorders(std::make_unique<TdxSpreadSheetBorders>()) {
  auto style = CreateStyle();
  style->FIsDefault = true;
  // The key is computed once, here; later Assign calls change the fields but not this key.
  style->CalculateHash();
  FDefaultStyle = style.release();
  Adopt(*FDefaultStyle);
  // This extra reference is the table's own, and it is the first thing the destructor gives back.
  FDefaultStyle->AddRef();
}

TdxSpreadSheetCellStyles::~TdxSpreadSheetCellStyles() {
  // The default style first, then every bucket; the sub-item tables go last, as the styles
  // hold references into them.
  FDefaultStyle->Release();
  FDefaultStyle = nullptr;
  Clear();
  // The sub-item tables are reset in the reverse of their creation order.
  FBorders.reset();
  FFormats.reset();
  FBrushes.reset();
  FFonts.reset();
}

std::unique_ptr<TdxSpreadSheetCellStyleHandle> TdxSpreadSheetCellStyles::CreateStyle(
    TdxSpreadSheetFontHandle* AFont, TdxSpreadSheetFormatHandle* AFormat,
    TdxSpreadSheetBordersHandle* ABorders, TdxSpreadSheetBrushHandle* ABrush) {
  // Each null argument falls back to its table's default item; for example, CreateStyle(font)
  // gives that font with the default format, borders and brush.
  return std::make_unique<TdxSpreadSheetCellStyleHandle>(
      AFont ? AFont : FFonts->DefaultFont(), AFormat ? AFormat : FFormats->DefaultFormat(),
      ABorders ? ABorders : FBorders->DefaultBorders(), ABrush ? ABrush : FBrushes->DefaultBrush());
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCellStyles::AddStyle(
    std::unique_ptr<TdxSpreadSheetCellStyleHandle> AStyle) {
  // The default style is not in the buckets, so it is checked first. On a match the candidate is
  // destroyed with its unique_ptr and FDefaultStyle is returned. The comparison uses the key the
  // default had at construction, so after Assign has changed the default's fields, only a
  // candidate whose hash equals that old key can match it.
  AStyle->CalculateHash();
  if (AStyle->Key() == FDefaultStyle->Key() && AStyle->IsEqual(*FDefaultStyle))
    return FDefaultStyle;
  // CheckAndAddItem takes ownership. The cast relies on every item given to this table being a
  // style handle.
  return static_cast<TdxSpreadSheetCellStyleHandle*>(CheckAndAddItem(std::move(AStyle)));
}

}  // namespace halvenk
