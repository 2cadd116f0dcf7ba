/*
 * Holds a sheet's cell values and styles, together with the per-row lists the cells live in. A
 * cell stores a tagged value (blank, boolean, error, currency, float, date-time, integer or shared
 * string) and a style word. That word is either a counted style handle or, once Style() has been
 * called, a bit-0-tagged pointer to a wrapper that holds the handle. Value setters release the old
 * value, store the new one, drop the view's cached display text and report a change to the view.
 * Cells are built in pool slots, linked in each row in column order through slot numbers, and
 * destroyed in place. Text input is parsed into typed values unless the cell's number format is a
 * text format.
 */
#include "export/workbook/dxSpreadSheetCells.h"

#include <cmath>
#include <new>

#include "export/workbook/dxSpreadSheetCellStyle.h"
#include "export/workbook/dxSpreadSheetCore.h"
#include "export/workbook/dxSpreadSheetNumberFormatter.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

// The wrapper a cell creates on demand: a replaced handle is a style change of the cell.
class TdxSpreadSheetCellStyleOfCell : public TdxSpreadSheetCellStyle {
 public:
  TdxSpreadSheetCellStyleOfCell(TdxSpreadSheetCell& ACell, TdxSpreadSheetCellStyles& AStyles,
                                TdxSpreadSheetCellStyleHandle* AHandle)
      : TdxSpreadSheetCellStyle(AStyles, AHandle), FCell(ACell) {}

 protected:
  // When the wrapper's handle is replaced, the cached display text is dropped because the format
  // may differ, and a style change is reported.
  void Changed() override {
    FCell.ReleaseDisplayValue();
    FCell.Changed({sscStyle});
  }

 private:
  // The wrapper never outlives its cell, since the cell deletes it in its destructor.
  TdxSpreadSheetCell& FCell;
};

namespace {

// Parses a whole number of optional sign and decimal digits that fits 32 bits.
bool TryParseInteger(UStringView AText, int32_t& AValue) {
  // For example, "+12" parses to 12, while "", "-" and "1.5" all fail.
  UString text = Trim(AText);
  size_t i = 0;
  bool negative = false;
  // negative is set only for '-'; a leading '+' is consumed and ignored.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return false;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    value = value * 10 + (text[i] - u'0');
    // The bound is INT32_MAX + 1 so that "-2147483648" parses, while "2147483648" fails the final
    // range check. Stopping early also keeps a long digit string from overflowing int64.
    if (value > int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  AValue = int32_t(value);
  return true;
}

// The text as a value under the regional settings: a whole number, a number, a date-time or a
// boolean; Empty when it is none of these.
Variant ParseText(UStringView AText, const TFormatSettings& ASettings) {
  int32_t integer;
  // The parsers are tried in order: integer, float, date-time, boolean. So "12" becomes an
  // integer, "12.5" a float under the regional decimal separator, and only text that is neither
  // can become a date.
  if (TryParseInteger(AText, integer)) return Variant(int(integer));
  double number;
  if (TryStrToFloat(AText, number, ASettings)) return Variant(number);
  TDateTime date;
  // Blank text is never handed to the date parser.
  if (!Trim(AText).empty() && TryStrToDateTime(AText, date, ASettings))
    return Variant::FromDate(date);
  UString trimmed = Trim(AText);
  // Matched case-insensitively after trimming, so " true " becomes true.
  if (SameText(trimmed, u"TRUE")) return Variant(true);
  if (SameText(trimmed, u"FALSE")) return Variant(false);
  return Variant();
}

// A cell's style object is its counted style handle, or the address of its style wrapper with
// bit 0 set (HasStyleObject).
TdxSpreadSheetCellStyle* StyleWrapper(uintptr_t AStyleObject) {
  // Clearing bit 0 recovers the wrapper address. This relies on wrappers and handles being at
  // least 2-byte aligned, which leaves bit 0 free for the tag.
  return reinterpret_cast<TdxSpreadSheetCellStyle*>(AStyleObject & ~uintptr_t(1));
}
TdxSpreadSheetCellStyleHandle* StyleHandle(uintptr_t AStyleObject) {
  return reinterpret_cast<TdxSpreadSheetCellStyleHandle*>(AStyleObject);
}
}  // namespace

// --- TdxSpreadSheetCell ------------------------------------------------------------------

TdxSpreadSheetCell::TdxSpreadSheetCell(TdxSpreadSheetTableRow& ARow, int AColumnIndex)
    : FRow(&ARow), FNext(TdxSpreadSheetCellPool::None), FIndex(uint16_t(AColumnIndex)) {
  // Each new cell takes its own reference on the default style, which is given back in the
  // destructor or when the style is replaced.
  TdxSpreadSheetCellStyleHandle* handle = SpreadSheet().CellStyles().DefaultStyle();
  handle->AddRef();
  FStyleObject = reinterpret_cast<uintptr_t>(handle);
}

TdxSpreadSheetCell::~TdxSpreadSheetCell() {
  ReleaseDisplayValue();
  // When the whole workbook goes, its string table destroys every string whatever its count,
  // so the cells leave the counts alone: releasing would visit every string once more, out of
  // cache, for nothing.
  if (FDataType == cdtString && !SpreadSheet().IsDestroying()) FData.AsSharedString->Release();
  // Once Style() has run, the wrapper holds the handle reference, so only the wrapper is deleted;
  // otherwise the word is the handle itself and is released directly.
  if (HasStyleObject()) delete StyleWrapper(FStyleObject);
  else StyleHandle(FStyleObject)->Release();
}

int TdxSpreadSheetCell::GetRowIndex() const { return FRow->Index(); }

TdxSpreadSheetTableView& TdxSpreadSheetCell::View() const { return FRow->View(); }

TdxCustomSpreadSheet& TdxSpreadSheetCell::SpreadSheet() const { return FRow->View().SpreadSheet(); }

// Numbers are true when nonzero; strings, errors and blanks are false.
bool TdxSpreadSheetCell::GetAsBoolean() const {
  switch (FDataType) {
    case cdtBoolean: return FData.AsByte != 0;
    case cdtCurrency:
    case cdtFloat:
    case cdtDateTime:
    case cdtInteger: return GetAsFloat() != 0;
    default: return false;
  }
}

TdxSpreadSheetCellErrorCode TdxSpreadSheetCell::GetAsError() const {
  return FDataType == cdtError ? TdxSpreadSheetCellErrorCode(FData.AsByte) : ecNone;
}

int64_t TdxSpreadSheetCell::GetAsCurrencyScaled() const {
  return FDataType == cdtCurrency ? FData.AsCurrency : 0;
}

double TdxSpreadSheetCell::GetAsCurrency() const { return CurrToDouble(GetAsCurrencyScaled()); }

TDateTime TdxSpreadSheetCell::GetAsDateTime() const {
  // Other types go through GetAsFloat without the serial shift, so integer 45 gives 45.0. A stored
  // serial of 44 reads back as 45, while a serial of 60 stays 60.
  if (FDataType != cdtDateTime) return GetAsFloat();
  double serial = FData.AsFloat;
  // Serial numbers 1..59.x came from day counts one higher (1900-01-01 is serial 1 but day
  // count 2); a serial below 1 is read as a time of day.
  return serial >= 1 && serial < 60 ? serial + 1 : serial;
}

double TdxSpreadSheetCell::GetAsFloat() const {
  switch (FDataType) {
    case cdtBoolean: return FData.AsByte ? 1 : 0;
    case cdtCurrency: return CurrToDouble(FData.AsCurrency);
    case cdtFloat:
    case cdtDateTime: return FData.AsFloat;
    case cdtInteger: return FData.AsInteger;
    default: return 0;
  }
}

// Non-integers are truncated toward zero and saturated: 3.9 gives 3, -3.9 gives -3, and 1e10 gives
// INT32_MAX.
int32_t TdxSpreadSheetCell::GetAsInteger() const {
  if (FDataType == cdtInteger) return FData.AsInteger;
  double v = std::trunc(GetAsFloat());
  if (!(v >= INT32_MIN)) return INT32_MIN;  // also NaN
  if (v > INT32_MAX) return INT32_MAX;
  return int32_t(v);
}

TdxSpreadSheetSharedString* TdxSpreadSheetCell::GetAsSharedString() const {
  return FDataType == cdtString ? FData.AsSharedString : nullptr;
}

UString TdxSpreadSheetCell::GetAsString() const {
  // Only string cells give text; a number gives an empty string, not its display text (see
  // GetDisplayText).
  return FDataType == cdtString ? FData.AsSharedString->Value() : UString();
}

Variant TdxSpreadSheetCell::GetAsVariant() const {
  switch (FDataType) {
    case cdtBoolean: return Variant(FData.AsByte != 0);
    // An error becomes its text, and SetAsVariant can turn that text back into the code through
    // SetText.
    case cdtError: return Variant(dxSpreadSheetErrorCodeToString(GetAsError()));
    case cdtCurrency: return Variant::FromCurrency(FData.AsCurrency);
    case cdtFloat: return Variant(FData.AsFloat);
    case cdtDateTime: return Variant::FromDate(GetAsDateTime());
    case cdtInteger: return Variant(int(FData.AsInteger));
    case cdtString: return Variant(FData.AsSharedString->Value());
    default: return Variant();
  }
}

// Gives up the string reference but reports nothing; SetValue, which calls this, does the
// reporting.
void TdxSpreadSheetCell::ReleaseValue() {
  if (FDataType == cdtString) FData.AsSharedString->Release();
  FDataType = cdtBlank;
  FData.Raw = 0;
}

void TdxSpreadSheetCell::SetValue(TdxSpreadSheetCellDataType AType, TdxSpreadSheetCellData AData) {
  // The old string reference is released before the new data is stored. So a caller storing the
  // same shared string again must already have taken its new reference, as SetAsSharedString does.
  ReleaseValue();
  FDataType = AType;
  FData = AData;
  ReleaseDisplayValue();
  Changed({sscData});
}

void TdxSpreadSheetCell::SetAsBoolean(bool AValue) {
  // An unchanged value returns early, so no change is reported and the cached display text
  // survives.
  if (FDataType == cdtBoolean && (FData.AsByte != 0) == AValue) return;
  TdxSpreadSheetCellData data;
  data.AsByte = AValue ? 1 : 0;
  SetValue(cdtBoolean, data);
}

void TdxSpreadSheetCell::SetAsError(TdxSpreadSheetCellErrorCode AValue) {
  if (FDataType == cdtError && FData.AsByte == AValue) return;
  TdxSpreadSheetCellData data;
  data.AsByte = AValue;
  SetValue(cdtError, data);
}

void TdxSpreadSheetCell::SetAsFloat(double AValue) {
  TdxSpreadSheetCellData data;
  data.AsFloat = AValue;
  // Compared by bit pattern, so 0.0 and -0.0 count as different and a NaN equals the same NaN
  // bits.
  if (FDataType == cdtFloat && FData.Raw == data.Raw) return;
  SetValue(cdtFloat, data);
}

void TdxSpreadSheetCell::SetAsInteger(int32_t AValue) {
  if (FDataType == cdtInteger && FData.AsInteger == AValue) return;
  TdxSpreadSheetCellData data;
  data.AsInteger = AValue;
  SetValue(cdtInteger, data);
}

void TdxSpreadSheetCell::SetAsCurrency(double AValue) {
  int64_t scaled;
  if (!TryDoubleToCurr(AValue, scaled))
    throw EConvertError(FloatToStr(AValue) + u" is not a valid currency value");
  SetAsCurrencyScaled(scaled);
}

void TdxSpreadSheetCell::SetAsCurrencyScaled(int64_t AScaledValue) {
  if (FDataType == cdtCurrency && FData.AsCurrency == AScaledValue) return;
  TdxSpreadSheetCellData data;
  data.AsCurrency = AScaledValue;
  SetValue(cdtCurrency, data);
  // After the value is stored, currency and date-time values may also switch the cell's number
  // format.
  CheckDefaultCellFormat();
}

void TdxSpreadSheetCell::SetAsDateTime(TDateTime AValue) {
  TdxSpreadSheetCellData data;
  // Day counts from 1899-12-30 become 1900-system serial numbers, in which serial 60 is the
  // 1900-02-29 that never was: days 1..60 move down by one.
  data.AsFloat = AValue >= 1 && AValue <= 60 ? AValue - 1 : AValue;
  if (FDataType == cdtDateTime && FData.Raw == data.Raw) return;
  SetValue(cdtDateTime, data);
  CheckDefaultCellFormat();
}

void TdxSpreadSheetCell::SetAsString(UStringView AValue) {
  // Overlong text is cut to the limit, and the workbook is told that text was cut. If the cut
  // would split a UTF-16 surrogate pair (a high surrogate last and a low surrogate next), one unit
  // fewer is kept.
  if (AValue.size() > size_t(dxSpreadSheetMaxCellTextLength)) [[unlikely]] {
    size_t length = size_t(dxSpreadSheetMaxCellTextLength);
    const char16_t last = AValue[length - 1], next = AValue[length];
    if (last >= 0xD800 && last <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) --length;
    AValue = AValue.substr(0, length);
    SpreadSheet().NoteCutCellText();
  }
  SetAsSharedString(SpreadSheet().StringTable().Add(AValue));
}

void TdxSpreadSheetCell::SetAsSharedString(TdxSpreadSheetSharedString* AValue) {
  // A null string clears the cell instead.
  if (!AValue) {
    Clear();
    return;
  }
  if (FDataType == cdtString && FData.AsSharedString == AValue) return;
  // The reference is taken before SetValue, because SetValue runs ReleaseValue first.
  AValue->AddRef();
  TdxSpreadSheetCellData data;
  data.AsSharedString = AValue;
  SetValue(cdtString, data);
}

void TdxSpreadSheetCell::SetAsVariant(const Variant& AValue) {
  const TFormatSettings& fs = SpreadSheet().FormatSettings().Data;
  switch (AValue.VarType()) {
    case varEmpty:
    case varNull: Clear(); break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    // Small integer types become integers; varUInt32 and varInt64 are stored as floats, since
    // their values may not fit in 32 bits.
    case varWord: SetAsInteger(AValue.AsInteger(fs)); break;
    case varSingle:
    case varDouble:
    case varUInt32:
    case varInt64: SetAsFloat(AValue.AsDouble(fs)); break;
    case varCurrency: SetAsCurrencyScaled(AValue.AsCurrency(fs)); break;
    case varDate: SetAsDateTime(AValue.AsDateTime(fs)); break;
    case varBoolean: SetAsBoolean(AValue.AsBoolean(fs)); break;
    default:
      // String variants other than varString are taken raw. varString and every remaining type are
      // converted with the regional settings, and the resulting text is then parsed by SetText.
      SetText(AValue.IsStr() && AValue.VarType() != varString ? AValue.RawString()
                                                              : AValue.AsString(fs),
              true);
      break;
  }
}

void TdxSpreadSheetCell::SetText(UStringView AText, bool ACheckFormulas) {
  TdxSpreadSheetCellErrorCode code;
  // Error texts are recognised first, even in text-formatted cells.
  if (dxSpreadSheetTryTextToErrorCode(AText, code)) {
    SetAsError(code);
    return;
  }
  // Under a text format the input stays a string, so "007" is kept as "007" instead of becoming
  // the integer 7.
  if (!GetStyleHandle()->DataFormat()->GetIsText()) {
    Variant value = ParseText(AText, SpreadSheet().FormatSettings().Data);
    if (!value.IsEmpty()) {
      SetAsVariant(value);
      return;
    }
  }
  // With formula checking a leading "=" would make a formula; this model keeps no formulas,
  // so such a text is stored as it stands, like any other text.
  (void)ACheckFormulas;
  SetAsString(AText);
  // A line break in the text switches word wrap on for the cell.
  if (AText.find_first_of(u"\r\n") != UStringView::npos) ApplyWordWrap();
}

void TdxSpreadSheetCell::Clear() {
  // Returns early on a blank cell, so clearing an empty cell reports no change.
  if (FDataType == cdtBlank) return;
  SetValue(cdtBlank, TdxSpreadSheetCellData{});
}

void TdxSpreadSheetCell::ExtractValue(TdxSpreadSheetCellDataType& AType,
                                      TdxSpreadSheetCellData& AData) {
  // Moves the value out without releasing any string reference, so the caller now owns it, for
  // example to StoreValue it into another cell. A change is reported only if the cell held a
  // value.
  AType = FDataType;
  AData = FData;
  FDataType = cdtBlank;
  FData.Raw = 0;
  ReleaseDisplayValue();
  if (AType != cdtBlank) Changed({sscData});
}

void TdxSpreadSheetCell::StoreValue(TdxSpreadSheetCellDataType AType,
                                    const TdxSpreadSheetCellData& AData) {
  // Types after cdtString are refused. A string value must carry its string, and SetValue stores
  // the data as given, so the string's reference passes to this cell.
  if (AType > cdtString) throw EdxSpreadSheetError(u"Formulas are not supported by this workbook");
  if (AType == cdtString && !AData.AsSharedString)
    throw EArgumentException(u"A string value without its string");
  SetValue(AType, AData);
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCell::GetStyleHandle() const {
  if (HasStyleObject()) return StyleWrapper(FStyleObject)->Handle();
  return StyleHandle(FStyleObject);
}

void TdxSpreadSheetCell::SetStyleHandle(TdxSpreadSheetCellStyleHandle* AHandle) {
  // A null handle means the default style.
  if (!AHandle) AHandle = SpreadSheet().CellStyles().DefaultStyle();
  if (HasStyleObject()) {
    // With a wrapper present, the wrapper performs the switch.
    StyleWrapper(FStyleObject)->SetHandle(AHandle);
    return;
  }
  auto* current = StyleHandle(FStyleObject);
  // dxChangeHandle moves the reference on the local copy, which is then stored back. Nothing is
  // reported when the handle is already the same.
  if (dxChangeHandle(current, AHandle)) {
    FStyleObject = reinterpret_cast<uintptr_t>(current);
    ReleaseDisplayValue();
    Changed({sscStyle});
  }
}

TdxSpreadSheetCellStyle& TdxSpreadSheetCell::Style() {
  // The wrapper is created on first use and kept until the cell is destroyed. Bit 0 tags the word
  // so that later calls and the destructor can tell a wrapper from a bare handle.
  if (!HasStyleObject()) {
    auto* handle = StyleHandle(FStyleObject);
    auto* style = new TdxSpreadSheetCellStyleOfCell(*this, SpreadSheet().CellStyles(), handle);
    handle->Release();  // the wrapper holds the reference now
    FStyleObject = reinterpret_cast<uintptr_t>(static_cast<TdxSpreadSheetCellStyle*>(style)) | 1;
  }
  return *StyleWrapper(FStyleObject);
}

void TdxSpreadSheetCell::ApplyWordWrap() {
  TdxSpreadSheetCellStyleHandle* handle = GetStyleHandle();
  // Interned handles cannot change, so the flag is set on a clone, which is then interned. A cell
  // that already wraps skips all of this.
  if (handle->HasState(csWordWrap)) return;
  auto clone = handle->Clone();
  clone->SetState(csWordWrap, true);
  SetStyleHandle(SpreadSheet().CellStyles().AddStyle(std::move(clone)));
}

const UString& TdxSpreadSheetCell::GetDisplayText() {
  auto& cache = View().DisplayValues();
  // Display texts are cached in the view, keyed by cell. Value setters and style changes erase the
  // entry so it is rebuilt here. The returned reference stays valid until the entry is erased.
  auto it = cache.find(this);
  if (it != cache.end()) return it->second;
  const TdxSpreadSheetNumberFormat& format = GetStyleHandle()->DataFormat()->Formatter();
  const TFormatSettings& fs = SpreadSheet().FormatSettings().Data;
  UString text;
  switch (FDataType) {
    // Booleans always show TRUE or FALSE, whatever the number format.
    case cdtBoolean: text = FData.AsByte ? u"TRUE" : u"FALSE"; break;
    case cdtError: text = dxSpreadSheetErrorCodeToString(GetAsError()); break;
    case cdtString: text = format.FormatText(FData.AsSharedString->Value()); break;
    case cdtCurrency:
    case cdtFloat:
    case cdtDateTime:
    // Every numeric kind formats its GetAsFloat value, so a date-time cell passes its stored
    // serial, not the shifted day count from GetAsDateTime.
    case cdtInteger: text = format.Format(GetAsFloat(), fs); break;
    default: break;
  }
  // A blank cell caches an empty text as well.
  return cache.emplace(this, std::move(text)).first->second;
}

void TdxSpreadSheetCell::ReleaseDisplayValue() {
  auto& cache = FRow->View().DisplayValues();
  // The erase is skipped when nothing is cached.
  if (!cache.empty()) cache.erase(this);
}

void TdxSpreadSheetCell::CheckDefaultCellFormat() {
  TdxSpreadSheetFormats& formats = SpreadSheet().CellStyles().Formats();
  TdxSpreadSheetFormatHandle* current = GetStyleHandle()->DataFormat();
  TdxSpreadSheetFormatHandle* wanted = nullptr;
  // A currency value always asks for predefined format 7, even if the cell already has another
  // format. A date-time value asks for a format only when its current format is not a date-time
  // format.
  if (FDataType == cdtCurrency) {
    wanted = formats.PredefinedFormats().GetFormatHandleByID(7);
  } else if (FDataType == cdtDateTime && !current->GetIsDateTime()) {
    double value = FData.AsFloat;
    double whole = std::trunc(value);
    // For example, 0.25 has whole part 0 and takes 21, 45.0 is a whole number and takes 14, and
    // 45.25 takes 22.
    int id = whole == 0 ? 21 : (value == whole ? 14 : 22);
    wanted = formats.PredefinedFormats().GetFormatHandleByID(id);
  }
  // Nothing changes when no format applies or the wanted one is already set. Otherwise the style
  // is cloned, given the format and interned, as in ApplyWordWrap.
  if (!wanted || wanted == current) return;
  auto clone = GetStyleHandle()->Clone();
  clone->SetDataFormat(wanted);
  SetStyleHandle(SpreadSheet().CellStyles().AddStyle(std::move(clone)));
}

// Changes are collected on the view, not handled per cell.
void TdxSpreadSheetCell::Changed(TdxSpreadSheetChanges AChanges) { View().AddChanges(AChanges); }

// A cell is 40 bytes on 64-bit systems (virtual table, row, style, value, link, column, type,
// formula flag); a million-row export holds tens of millions of them.
static_assert(sizeof(void*) != 8 || sizeof(TdxSpreadSheetCell) == 40);

// --- TdxSpreadSheetCellPool --------------------------------------------------------------

void* TdxSpreadSheetCellPool::Allocate(uint32_t& ASlot) {
  // Freed slots are reused first. A free slot's first four bytes hold the number of the next free
  // slot, forming a list headed by FFree.
  if (FFree != None) {
    ASlot = FFree;
    void* place = At(ASlot);
    FFree = *static_cast<uint32_t*>(place);
    ++FLive;
    return place;
  }
  // FUsed reaching None means every slot number has been handed out.
  if (FUsed == None) throw EdxSpreadSheetError(u"Too many cells in one sheet");
  // Slots come in blocks of 2^BlockShift, and a new block is added when FUsed enters a block that
  // does not yet exist.
  if ((FUsed >> BlockShift) >= FBlocks.size())
    FBlocks.emplace_back(
        new TSlot[size_t(1) << BlockShift]);  // left uninitialised: cells construct in it
  // Slot numbers are handed out in order, so FUsed >> BlockShift always names an existing block.
  ASlot = FUsed++;
  ++FLive;
  return At(ASlot);
}

void TdxSpreadSheetCellPool::Free(uint32_t ASlot) {
  // The cell in the slot must already be destroyed, because its memory is overwritten with the
  // free-list link.
  void* place = At(ASlot);
  *static_cast<uint32_t*>(place) = FFree;
  FFree = ASlot;
  --FLive;
}

// --- TdxSpreadSheetTableRowCells ---------------------------------------------------------

uint32_t TdxSpreadSheetTableRowCells::FindPredecessor(int AColumn) const {
  using P = TdxSpreadSheetCellPool;
  // Returns the slot of the last cell whose column is below AColumn, or None when there is no such
  // cell. Both ends are checked first, so appending costs no walk: with columns 2, 5 and 9 and
  // AColumn 12, the slot of column 9 comes back at once.
  if (FFirst == P::None || FPool->At(FFirst)->FIndex >= AColumn) return P::None;
  if (FPool->At(FLast)->FIndex < AColumn) return FLast;
  uint32_t slot = FFirst;
  // The walk starts from FCurrent when that cell is still below AColumn, which makes left-to-right
  // access roughly linear overall.
  if (FCurrent != P::None && FPool->At(FCurrent)->FIndex < AColumn) slot = FCurrent;
  for (;;) {
    uint32_t next = FPool->At(slot)->FNext;
    if (next == P::None || FPool->At(next)->FIndex >= AColumn) return slot;
    slot = next;
  }
}

TdxSpreadSheetCell* TdxSpreadSheetTableRowCells::FindItem(int AColumn) const {
  using P = TdxSpreadSheetCellPool;
  if (FFirst == P::None) return nullptr;
  // Hits on the current or the last cell avoid the walk, and a found slot becomes current.
  if (FCurrent != P::None && FPool->At(FCurrent)->FIndex == AColumn) return FPool->At(FCurrent);
  TdxSpreadSheetCell* last = FPool->At(FLast);
  if (last->FIndex == AColumn) {
    FCurrent = FLast;
    return last;
  }
  // No cell can sit in a column past the last cell.
  if (last->FIndex < AColumn) return nullptr;
  uint32_t prev = FindPredecessor(AColumn);
  uint32_t slot = prev == P::None ? FFirst : FPool->At(prev)->FNext;
  if (slot != P::None && FPool->At(slot)->FIndex == AColumn) {
    FCurrent = slot;
    return FPool->At(slot);
  }
  return nullptr;
}

void TdxSpreadSheetTableRowCells::LinkAfter(uint32_t APrev, uint32_t ASlot) {
  using P = TdxSpreadSheetCellPool;
  TdxSpreadSheetCell* cell = FPool->At(ASlot);
  // Inserting after None puts the cell first. The caller must choose APrev so that column order
  // holds, as FindPredecessor does. The inserted cell becomes current, and it becomes last if
  // nothing follows it.
  if (APrev == P::None) {
    cell->FNext = FFirst;
    FFirst = ASlot;
  } else {
    TdxSpreadSheetCell* prev = FPool->At(APrev);
    cell->FNext = prev->FNext;
    prev->FNext = ASlot;
  }
  if (cell->FNext == P::None) FLast = ASlot;
  FCurrent = ASlot;
  ++FCount;
}

void TdxSpreadSheetTableRowCells::DeleteAfter(uint32_t APrev) {
  using P = TdxSpreadSheetCellPool;
  // The cell removed is the one after APrev, or the first cell when APrev is None.
  uint32_t slot = APrev == P::None ? FFirst : FPool->At(APrev)->FNext;
  TdxSpreadSheetCell* cell = FPool->At(slot);
  if (APrev == P::None) FFirst = cell->FNext;
  else FPool->At(APrev)->FNext = cell->FNext;
  if (FLast == slot) FLast = APrev;
  // Current moves to the predecessor, which is still in the list.
  FCurrent = APrev;
  --FCount;
  // The cell is destroyed in place before its slot goes back to the pool, since Free overwrites
  // the slot.
  cell->~TdxSpreadSheetCell();
  FPool->Free(slot);
}

void TdxSpreadSheetTableRowCells::Delete(TdxSpreadSheetCell* ACell) {
  // Cells of other rows are refused. Within this row, the predecessor by column locates the cell
  // to delete.
  if (!ACell || &ACell->Row().Cells() != this) throw EListError(u"The cell is not in this row");
  DeleteAfter(FindPredecessor(ACell->FIndex));
}

void TdxSpreadSheetTableRowCells::Clear() {
  while (FFirst != TdxSpreadSheetCellPool::None) DeleteAfter(TdxSpreadSheetCellPool::None);
}

}  // namespace halvenk
