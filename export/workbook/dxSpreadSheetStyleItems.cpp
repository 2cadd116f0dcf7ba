/*
 * Hashes, compares and interns the three style sub-items: fonts, brushes and border sets. Each
 * data struct hashes exactly the fields its defaulted == compares, so equal keys always give equal
 * hashes. Each handle returns that hash and compares by Data() once it knows the other item is of
 * its own class. Each table interns a default item in its constructor and keeps one reference to
 * it until the destructor releases it ahead of Clear. Create* copies the default's values for the
 * caller to change, and Add* hashes the candidate before CheckAndAddItem.
 */
#include "export/workbook/dxSpreadSheetStyleItems.h"

namespace halvenk {

// --- keys --------------------------------------------------------------------------------

uint32_t TdxSpreadSheetFontData::Hash() const {
  return TdxHashBuilder()
      .AddAnsiString(Name)
      .AddByte(Charset)
      .AddInt32(Color)
      .AddInt32(Size)
      .AddByte(Pitch)
      .AddByte(Style)
      .AddByte(Script)
      .Value();
}

uint32_t TdxSpreadSheetBrushData::Hash() const {
  return TdxHashBuilder()
      .AddInt32(ForegroundColor)
      .AddInt32(BackgroundColor)
      .AddByte(Style)
      .Value();
}

uint32_t TdxSpreadSheetBordersData::Hash() const {
  TdxHashBuilder h;
  // Steps through the sides as integers from bLeft to bBottom, so all four array slots are fed in
  // side order. The same values placed on different sides therefore give different input
  // sequences.
  for (int side = bLeft; side <= bBottom; ++side)
    h.AddBoolean(BorderIsAuto[side]).AddInt32(BorderColor[side]).AddByte(BorderStyle[side]);
  return h.Value();
}

// --- handles -----------------------------------------------------------------------------

TFontDesc TdxSpreadSheetFontHandle::GetFontDesc() const {
  return TFontDesc::FromPoints(Name, Size, Style, Charset);
}

bool TdxSpreadSheetFontHandle::DoIsEqual(const TdxHashTableItem& AItem) const {
  // dynamic_cast yields null for an item of any other class, so a font handle never equals a brush
  // or border handle; only then do the value keys decide.
  auto* other = dynamic_cast<const TdxSpreadSheetFontHandle*>(&AItem);
  return other && Data() == other->Data();
}

bool TdxSpreadSheetBrushHandle::DoIsEqual(const TdxHashTableItem& AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetBrushHandle*>(&AItem);
  return other && Data() == other->Data();
}

bool TdxSpreadSheetBordersHandle::DoIsEqual(const TdxHashTableItem& AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetBordersHandle*>(&AItem);
  return other && Data() == other->Data();
}

// --- tables ------------------------------------------------------------------------------

TdxSpreadSheetFonts::TdxSpreadSheetFonts() {
  // The default is interned through AddFont like any other item, so it gets its hash and the table
  // holds it.
  FDefaultFont = AddFont(std::make_unique<TdxSpreadSheetFontHandle>());
  // This extra reference keeps the default alive for the table's whole life. The destructor gives
  // it back before Clear.
  FDefaultFont->AddRef();
}

TdxSpreadSheetFonts::~TdxSpreadSheetFonts() {
  FDefaultFont->Release();
  Clear();
}

std::unique_ptr<TdxSpreadSheetFontHandle> TdxSpreadSheetFonts::CreateFont() const {
  auto font = std::make_unique<TdxSpreadSheetFontHandle>(FDefaultFont->Data());
  // The copy starts from the default's values, so the caller changes only what differs. Charset is
  // then set to 1 whatever the default holds.
  font->Charset = 1;
  return font;
}

TdxSpreadSheetFontHandle* TdxSpreadSheetFonts::AddFont(
    std::unique_ptr<TdxSpreadSheetFontHandle> AFont) {
  // The hash is taken from the candidate's final values before CheckAndAddItem looks for an equal
  // item.
  AFont->CalculateHash();
  return static_cast<TdxSpreadSheetFontHandle*>(CheckAndAddItem(std::move(AFont)));
}

TdxSpreadSheetBrushes::TdxSpreadSheetBrushes() {
  FDefaultBrush = AddBrush(std::make_unique<TdxSpreadSheetBrushHandle>());
  FDefaultBrush->AddRef();
}

TdxSpreadSheetBrushes::~TdxSpreadSheetBrushes() {
  FDefaultBrush->Release();
  Clear();
}

std::unique_ptr<TdxSpreadSheetBrushHandle> TdxSpreadSheetBrushes::CreateBrush() const {
  return std::make_unique<TdxSpreadSheetBrushHandle>(FDefaultBrush->Data());
}

TdxSpreadSheetBrushHandle* TdxSpreadSheetBrushes::AddBrush(
    std::unique_ptr<TdxSpreadSheetBrushHandle> ABrush) {
  // As with fonts, the hash must exist before the lookup for an equal brush.
  ABrush->CalculateHash();
  return static_cast<TdxSpreadSheetBrushHandle*>(CheckAndAddItem(std::move(ABrush)));
}

TdxSpreadSheetBorders::TdxSpreadSheetBorders() {
  FDefaultBorders = AddBorders(std::make_unique<TdxSpreadSheetBordersHandle>());
  FDefaultBorders->AddRef();
}

TdxSpreadSheetBorders::~TdxSpreadSheetBorders() {
  FDefaultBorders->Release();
  Clear();
}

std::unique_ptr<TdxSpreadSheetBordersHandle> TdxSpreadSheetBorders::CreateBorders() const {
  return std::make_unique<TdxSpreadSheetBordersHandle>(FDefaultBorders->Data());
}

TdxSpreadSheetBordersHandle* TdxSpreadSheetBorders::AddBorders(
    std::unique_ptr<TdxSpreadSheetBordersHandle> ABorders) {
  // As with fonts, the hash must exist before the lookup for an equal border set.
  ABorders->CalculateHash();
  return static_cast<TdxSpreadSheetBordersHandle*>(CheckAndAddItem(std::move(ABorders)));
}

}  // namespace halvenk
