/*
 * Classifies field kinds, carries events from a dataset to its observers, and implements
 * TMemDataSet, an in-memory table held column by column. Every column keeps one Nulls flag per row
 * plus either a Numbers entry per row (numbers, date-times, booleans) or all its texts joined in
 * one UTF-16 buffer, with Offsets marking row boundaries after a leading 0. Rows are built with
 * the Append calls, one field at a time, or with AppendRow, and are read through Value, TextValue
 * and NumberValue. Open, Close, ClearRows, AppendRow and moves of the cursor notify observers; a
 * TDataSource passes its dataset's events on to its own observers.
 */
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {

bool IsTextField(TFieldType AType) {
  switch (AType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo: return true;
    default: return false;
  }
}

bool IsNumericField(TFieldType AType) {
  switch (AType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftLongWord:
    case TFieldType::ftShortint:
    case TFieldType::ftByte:
    case TFieldType::ftExtended:
    case TFieldType::ftSingle: return true;
    default: return false;
  }
}

bool IsFloatField(TFieldType AType) {
  return AType == TFieldType::ftFloat || AType == TFieldType::ftExtended ||
         AType == TFieldType::ftSingle || AType == TFieldType::ftCurrency;
}

bool IsDateTimeField(TFieldType AType) {
  return AType == TFieldType::ftDate || AType == TFieldType::ftTime ||
         AType == TFieldType::ftDateTime || AType == TFieldType::ftTimeStamp;
}

// Text shows its declared Size; a date-time is as wide as its format strings, e.g. an 8-character
// ShortDateFormat and an 8-character LongTimeFormat give 8 + 1 + 8 = 17 for ftDateTime; booleans
// take 5 and every other kind 10.
int TFieldDef::DisplayWidth() const {
  if (IsTextField(DataType)) return Size;
  if (IsDateTimeField(DataType)) {
    const TFormatSettings& fs = FormatSettings();
    if (DataType == TFieldType::ftDate) return int(fs.ShortDateFormat.size());
    if (DataType == TFieldType::ftTime) return int(fs.LongTimeFormat.size());
    return int(fs.ShortDateFormat.size() + 1 + fs.LongTimeFormat.size());
  }
  if (DataType == TFieldType::ftBoolean) return 5;
  return 10;
}

// Case-insensitive; the first matching field wins, -1 when none matches.
int IDataSet::FieldIndex(UStringView AName) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (AnsiSameText(FieldDef(i).Name, AName)) return i;
  return -1;
}

// A second registration is ignored, so each observer receives an event once.
void IDataSet::AddObserver(IDataSetObserver* AObserver) {
  if (std::find(FObservers.begin(), FObservers.end(), AObserver) == FObservers.end())
    FObservers.push_back(AObserver);
}

void IDataSet::RemoveObserver(IDataSetObserver* AObserver) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), AObserver), FObservers.end());
}

// The cursor is passed in by reference so each dataset keeps its own. Targets are clamped: with 5
// rows, 9 becomes 4 and -3 becomes 0. Nothing happens while closed or empty, and no event is sent
// when the cursor does not move.
void IDataSet::MoveCurrentRecord(int& ACurrent, int ARecord) {
  if (!Active() || RecordCount() == 0) return;
  ARecord = std::clamp(ARecord, 0, RecordCount() - 1);
  if (ARecord == ACurrent) return;
  ACurrent = ARecord;
  Notify(TDataEvent::deRecordChanged);
}

void IDataSet::Notify(TDataEvent AEvent) {
  // Observers may detach themselves while being notified.
  std::vector<IDataSetObserver*> copy = FObservers;
  // An observer removed by an earlier callback in this round is skipped by the membership check.
  for (IDataSetObserver* o : copy)
    if (std::find(FObservers.begin(), FObservers.end(), o) != FObservers.end())
      o->DataSetEvent(*this, AEvent);
}

TDataSource::TDataSource(IDataSet* ADataset) { SetDataSet(ADataset); }

// Detaching keeps the dataset from calling this source after it is gone.
TDataSource::~TDataSource() {
  if (FDataset) FDataset->RemoveObserver(this);
}

// Re-registers with the new dataset and tells this source's own observers whether it is open or
// closed, so they refresh. Switching to nullptr tells them nothing.
void TDataSource::SetDataSet(IDataSet* ADataset) {
  if (ADataset == FDataset) return;
  if (FDataset) FDataset->RemoveObserver(this);
  FDataset = ADataset;
  if (FDataset) FDataset->AddObserver(this);
  std::vector<IDataSetObserver*> copy = FObservers;
  if (FDataset)
    for (IDataSetObserver* o : copy)
      o->DataSetEvent(*FDataset, FDataset->Active() ? TDataEvent::deOpened : TDataEvent::deClosed);
}

void TDataSource::AddObserver(IDataSetObserver* AObserver) {
  if (std::find(FObservers.begin(), FObservers.end(), AObserver) == FObservers.end())
    FObservers.push_back(AObserver);
}

void TDataSource::RemoveObserver(IDataSetObserver* AObserver) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), AObserver), FObservers.end());
}

// Forwards the event over a copy of the list, skipping observers removed meanwhile, as
// IDataSet::Notify does.
void TDataSource::DataSetEvent(IDataSet& ADataset, TDataEvent AEvent) {
  std::vector<IDataSetObserver*> copy = FObservers;
  for (IDataSetObserver* o : copy)
    if (std::find(FObservers.begin(), FObservers.end(), o) != FObservers.end())
      o->DataSetEvent(ADataset, AEvent);
}

// --- TMemDataSet ------------------------------------------------------------------------------

TMemDataSet::TMemDataSet(std::vector<TFieldDef> AFields) { SetFields(std::move(AFields)); }

// Each column starts with the offset 0, so the text of row r lies between Offsets[r] and Offsets[r
// + 1].
void TMemDataSet::SetFields(std::vector<TFieldDef> AFields) {
  if (FActive) throw EInvalidOperation(u"Cannot perform this operation on an open dataset");
  FFields = std::move(AFields);
  FColumns.assign(FFields.size(), TColumn{});
  for (auto& c : FColumns) c.Offsets.push_back(0);
}

// Reserves only the storage the field kind uses; Offsets needs one more entry for its leading 0.
void TMemDataSet::Reserve(size_t ARows) {
  for (size_t f = 0; f < FColumns.size(); ++f) {
    FColumns[f].Nulls.reserve(ARows);
    if (IsTextField(FFields[f].DataType)) FColumns[f].Offsets.reserve(ARows + 1);
    else FColumns[f].Numbers.reserve(ARows);
  }
}

// Appending "ab", "" and "xyz" gives Text "abxyz" and Offsets 0, 2, 2, 5. The size check runs
// before anything is appended, so a rejected text leaves the column unchanged. Append calls do not
// notify, and callers must append to every field of a row, because RecordCount counts only the
// first column.
void TMemDataSet::AppendText(int AField, UStringView AText) {
  TColumn& c = FColumns.at(size_t(AField));
  // Offsets are 32-bit: a column's texts together stay below 4 Gi code units.
  if (c.Text.size() + AText.size() > UINT32_MAX)
    throw EListError(u"Text column exceeds the capacity of an in-memory dataset");
  const size_t start = c.Text.size();
  c.Text.append(AText);
  // A driver may hand over a lone surrogate (the ODBC route's UTF-16): made valid here.
  ReplaceLoneSurrogates(c.Text.data() + start, AText.size());
  c.Offsets.push_back(uint32_t(c.Text.size()));
  c.Nulls.push_back(false);
}

namespace {

// Decodes well-formed UTF-8 into `AOut` (room for one code unit per byte); false at the first
// malformed, truncated, overlong or surrogate sequence, so the caller falls back to FromUtf8
// and the replacement characters come out exactly as everywhere else.
bool DecodeWellFormedUtf8(std::string_view AText, char16_t* AOut, size_t& AWritten) {
  // Lead bytes C2–DF start two bytes (C0 and C1 would be overlong), E0–EF three, F0–F4 four;
  // anything else fails. A four-byte sequence becomes a surrogate pair: F0 9F 98 80 gives 0x1F600,
  // less 0x10000 is 0xF600, hence 0xD83D and 0xDE00. No sequence writes more code units than it
  // has bytes.
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  size_t i = 0, w = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      AOut[w++] = b;
      ++i;
      continue;
    }
    if (b >= 0xC2 && b <= 0xDF) {
      if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
      AOut[w++] = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return false;
      char32_t cp =
          char32_t((b & 0x0F) << 12) | char32_t((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
      AOut[w++] = char16_t(cp);
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (i + 3 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80 ||
          (p[i + 3] & 0xC0) != 0x80)
        return false;
      char32_t cp = char32_t((b & 0x07) << 18) | char32_t((p[i + 1] & 0x3F) << 12) |
                    char32_t((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) return false;
      cp -= 0x10000;
      AOut[w++] = char16_t(0xD800 + (cp >> 10));
      AOut[w++] = char16_t(0xDC00 + (cp & 0x3FF));
      i += 4;
    } else {
      return false;
    }
  }
  AWritten = w;
  return true;
}

}  // namespace

// Sizes the buffer for the worst case, decodes straight into it and trims to what was written. On
// malformed input it rolls back to the start and appends the FromUtf8 conversion instead. The
// limit is checked against the byte count, an upper bound of the UTF-16 length.
void TMemDataSet::AppendUtf8(int AField, std::string_view AUtf8) {
  TColumn& c = FColumns.at(size_t(AField));
  const size_t start = c.Text.size();
  // A UTF-8 text never needs more UTF-16 code units than it has bytes.
  if (start + AUtf8.size() > UINT32_MAX)
    throw EListError(u"Text column exceeds the capacity of an in-memory dataset");
  c.Text.resize(start + AUtf8.size());
  size_t written = 0;
  if (DecodeWellFormedUtf8(AUtf8, c.Text.data() + start, written)) {
    c.Text.resize(start + written);
  } else {
    c.Text.resize(start);
    c.Text.append(FromUtf8(AUtf8));
  }
  c.Offsets.push_back(uint32_t(c.Text.size()));
  c.Nulls.push_back(false);
}

// Date-times and booleans are stored here as their double value.
void TMemDataSet::AppendNumber(int AField, double AValue) {
  TColumn& c = FColumns.at(size_t(AField));
  c.Numbers.push_back(AValue);
  c.Nulls.push_back(false);
}

// A null still takes its slot so rows stay indexable: a text column repeats the last offset (an
// empty slice), a number column stores 0.
void TMemDataSet::AppendNull(int AField) {
  TColumn& c = FColumns.at(size_t(AField));
  if (IsTextField(FFields[size_t(AField)].DataType)) c.Offsets.push_back(uint32_t(c.Text.size()));
  else c.Numbers.push_back(0);
  c.Nulls.push_back(true);
}

// Missing trailing values and empty or null variants become nulls. Text fields take AsString;
// every other kind, date-times and booleans included, takes AsDouble. Only an open dataset
// notifies, and its cursor moves to row 0 when the first row arrives.
void TMemDataSet::AppendRow(const std::vector<Variant>& AValues) {
  for (int f = 0; f < FieldCount(); ++f) {
    const Variant& v = size_t(f) < AValues.size() ? AValues[size_t(f)] : Variant();
    if (v.IsEmptyOrNull()) {
      AppendNull(f);
    } else if (IsTextField(FFields[size_t(f)].DataType)) {
      AppendText(f, v.AsString());
    } else {
      AppendNumber(f, v.AsDouble());
    }
  }
  if (FActive) {
    if (FCurrent < 0) FCurrent = 0;
    Notify(TDataEvent::deDataChanged);
  }
}

// Empties every column and drops the cursor; the field definitions stay.
void TMemDataSet::ClearRows() {
  for (auto& c : FColumns) c = TColumn{{}, {}, {0}, {}};
  FCurrent = -1;
  if (FActive) Notify(TDataEvent::deDataChanged);
}

void TMemDataSet::ShrinkToFit() {
  for (auto& c : FColumns) {
    c.Numbers.shrink_to_fit();
    c.Text.shrink_to_fit();
    c.Offsets.shrink_to_fit();
    c.Nulls.shrink_to_fit();
  }
}

// Counts capacity, not size, and counts Nulls at one bit per flag.
size_t TMemDataSet::HeldBytes() const {
  size_t bytes = 0;
  for (const auto& c : FColumns) {
    bytes += c.Numbers.capacity() * sizeof(double) + c.Text.capacity() * sizeof(char16_t) +
             c.Offsets.capacity() * sizeof(uint32_t) + (c.Nulls.capacity() + 7) / 8;
  }
  return bytes;
}

void TMemDataSet::Open() {
  if (FActive) return;
  // FActive is set first because RecordCount reports 0 while closed.
  FActive = true;
  FCurrent = RecordCount() > 0 ? 0 : -1;
  Notify(TDataEvent::deOpened);
}

// Exchanges contents only; observers stay where they are and no event is sent.
void TMemDataSet::Swap(TMemDataSet& AOther) noexcept {
  std::swap(FFields, AOther.FFields);
  std::swap(FColumns, AOther.FColumns);
  std::swap(FActive, AOther.FActive);
  std::swap(FCurrent, AOther.FCurrent);
}

void TMemDataSet::Close() {
  if (!FActive) return;
  FActive = false;
  FCurrent = -1;
  Notify(TDataEvent::deClosed);
}

const TFieldDef& TMemDataSet::FieldDef(int AField) const {
  if (AField < 0 || AField >= FieldCount()) RaiseListIndexError(AField);
  return FFields[size_t(AField)];
}

// Rows held while closed are not counted.
int TMemDataSet::RecordCount() const {
  if (!FActive || FColumns.empty()) return 0;
  return int(FColumns[0].Nulls.size());
}

// While closed every record index fails, because RecordCount is 0.
void TMemDataSet::CheckIndex(int ARecord, int AField) const {
  if (AField < 0 || AField >= FieldCount()) RaiseListIndexError(AField);
  if (ARecord < 0 || ARecord >= RecordCount()) RaiseListIndexError(ARecord);
}

bool TMemDataSet::IsNull(int ARecord, int AField) const {
  CheckIndex(ARecord, AField);
  return FColumns[size_t(AField)].Nulls[size_t(ARecord)];
}

// Null gives a Null variant. Date-time kinds come back as dates and booleans as true for any
// nonzero number; other non-text kinds come back as plain numbers.
Variant TMemDataSet::Value(int ARecord, int AField) const {
  CheckIndex(ARecord, AField);
  const TColumn& c = FColumns[size_t(AField)];
  if (c.Nulls[size_t(ARecord)]) return Variant::Null();
  TFieldType t = FFields[size_t(AField)].DataType;
  if (IsTextField(t)) return Variant(UString(TextValue(ARecord, AField)));
  double x = c.Numbers[size_t(ARecord)];
  if (IsDateTimeField(t)) return Variant::FromDate(x);
  if (t == TFieldType::ftBoolean) return Variant(x != 0);
  return Variant(x);
}

// Does no index check: a row past the last offset gives an empty view. With offsets 0, 2, 2, 5,
// row 1 is empty and row 2 is "xyz".
UStringView TMemDataSet::TextValue(int ARecord, int AField) const {
  const TColumn& c = FColumns[size_t(AField)];
  if (c.Offsets.size() <= size_t(ARecord) + 1) return UStringView();
  uint32_t a = c.Offsets[size_t(ARecord)], b = c.Offsets[size_t(ARecord) + 1];
  return UStringView(c.Text).substr(a, b - a);
}

// Gives 0.0 for rows past the stored numbers, e.g. a text column.
double TMemDataSet::NumberValue(int ARecord, int AField) const {
  const TColumn& c = FColumns[size_t(AField)];
  return size_t(ARecord) < c.Numbers.size() ? c.Numbers[size_t(ARecord)] : 0.0;
}

// The target is clamped to the existing rows.
void TMemDataSet::SetCurrentRecord(int ARecord) { MoveCurrentRecord(FCurrent, ARecord); }

}  // namespace halvenk
