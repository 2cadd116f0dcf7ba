#include "platform/db/DataSet.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {

bool IsTextField(TFieldType t) {
  switch (t) {
    case TFieldType::ftString: case TFieldType::ftFixedChar: case TFieldType::ftWideString:
    case TFieldType::ftFixedWideChar: case TFieldType::ftMemo: case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo:
      return true;
    default:
      return false;
  }
}

bool IsNumericField(TFieldType t) {
  switch (t) {
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord:
    case TFieldType::ftFloat: case TFieldType::ftCurrency: case TFieldType::ftBCD:
    case TFieldType::ftAutoInc: case TFieldType::ftLargeint: case TFieldType::ftFMTBcd:
    case TFieldType::ftLongWord: case TFieldType::ftShortint: case TFieldType::ftByte:
    case TFieldType::ftExtended: case TFieldType::ftSingle:
      return true;
    default:
      return false;
  }
}

bool IsFloatField(TFieldType t) {
  return t == TFieldType::ftFloat || t == TFieldType::ftExtended || t == TFieldType::ftSingle ||
         t == TFieldType::ftCurrency;
}

bool IsDateTimeField(TFieldType t) {
  return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime ||
         t == TFieldType::ftTimeStamp;
}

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

int IDataSet::FieldIndex(UStringView name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (AnsiSameText(FieldDef(i).Name, name)) return i;
  return -1;
}

void IDataSet::AddObserver(IDataSetObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void IDataSet::RemoveObserver(IDataSetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void IDataSet::Notify(TDataEvent event) {
  // Observers may detach themselves while being notified.
  std::vector<IDataSetObserver*> copy = observers_;
  for (IDataSetObserver* o : copy)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->DataSetEvent(*this, event);
}

TDataSource::TDataSource(IDataSet* dataset) { SetDataSet(dataset); }

TDataSource::~TDataSource() {
  if (dataset_) dataset_->RemoveObserver(this);
}

void TDataSource::SetDataSet(IDataSet* dataset) {
  if (dataset == dataset_) return;
  if (dataset_) dataset_->RemoveObserver(this);
  dataset_ = dataset;
  if (dataset_) dataset_->AddObserver(this);
  std::vector<IDataSetObserver*> copy = observers_;
  if (dataset_)
    for (IDataSetObserver* o : copy) o->DataSetEvent(*dataset_, dataset_->Active() ? TDataEvent::deOpened : TDataEvent::deClosed);
}

void TDataSource::AddObserver(IDataSetObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void TDataSource::RemoveObserver(IDataSetObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void TDataSource::DataSetEvent(IDataSet& dataset, TDataEvent event) {
  std::vector<IDataSetObserver*> copy = observers_;
  for (IDataSetObserver* o : copy)
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
      o->DataSetEvent(dataset, event);
}

// --- TMemDataSet ------------------------------------------------------------------------------

TMemDataSet::TMemDataSet(std::vector<TFieldDef> fields) { SetFields(std::move(fields)); }

void TMemDataSet::SetFields(std::vector<TFieldDef> fields) {
  if (active_) throw EInvalidOperation(u"Cannot perform this operation on an open dataset");
  fields_ = std::move(fields);
  columns_.assign(fields_.size(), Column{});
  for (auto& c : columns_) c.offsets.push_back(0);
}

void TMemDataSet::Reserve(size_t rows) {
  for (size_t f = 0; f < columns_.size(); ++f) {
    columns_[f].nulls.reserve(rows);
    if (IsTextField(fields_[f].DataType)) columns_[f].offsets.reserve(rows + 1);
    else columns_[f].numbers.reserve(rows);
  }
}

void TMemDataSet::AppendText(int field, UStringView text) {
  Column& c = columns_.at(size_t(field));
  // Offsets are 32-bit: a column's texts together stay below 4 Gi code units.
  if (c.text.size() + text.size() > UINT32_MAX)
    throw EListError(u"Text column exceeds the capacity of an in-memory dataset");
  c.text.append(text);
  c.offsets.push_back(uint32_t(c.text.size()));
  c.nulls.push_back(false);
}

namespace {

// Decodes well-formed UTF-8 into `out` (room for one code unit per byte); false at the first
// malformed, truncated, overlong or surrogate sequence, so the caller falls back to FromUtf8
// and the replacement characters come out exactly as everywhere else.
bool DecodeWellFormedUtf8(std::string_view s, char16_t* out, size_t& written) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0, w = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out[w++] = b;
      ++i;
      continue;
    }
    if (b >= 0xC2 && b <= 0xDF) {
      if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
      out[w++] = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return false;
      char32_t cp = char32_t((b & 0x0F) << 12) | char32_t((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
      out[w++] = char16_t(cp);
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (i + 3 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80 ||
          (p[i + 3] & 0xC0) != 0x80)
        return false;
      char32_t cp = char32_t((b & 0x07) << 18) | char32_t((p[i + 1] & 0x3F) << 12) |
                    char32_t((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) return false;
      cp -= 0x10000;
      out[w++] = char16_t(0xD800 + (cp >> 10));
      out[w++] = char16_t(0xDC00 + (cp & 0x3FF));
      i += 4;
    } else {
      return false;
    }
  }
  written = w;
  return true;
}

}  // namespace

void TMemDataSet::AppendUtf8(int field, std::string_view utf8) {
  Column& c = columns_.at(size_t(field));
  const size_t start = c.text.size();
  // A UTF-8 text never needs more UTF-16 code units than it has bytes.
  if (start + utf8.size() > UINT32_MAX)
    throw EListError(u"Text column exceeds the capacity of an in-memory dataset");
  c.text.resize(start + utf8.size());
  size_t written = 0;
  if (DecodeWellFormedUtf8(utf8, c.text.data() + start, written)) {
    c.text.resize(start + written);
  } else {
    c.text.resize(start);
    c.text.append(FromUtf8(utf8));
  }
  c.offsets.push_back(uint32_t(c.text.size()));
  c.nulls.push_back(false);
}

void TMemDataSet::AppendNumber(int field, double value) {
  Column& c = columns_.at(size_t(field));
  c.numbers.push_back(value);
  c.nulls.push_back(false);
}

void TMemDataSet::AppendNull(int field) {
  Column& c = columns_.at(size_t(field));
  if (IsTextField(fields_[size_t(field)].DataType)) c.offsets.push_back(uint32_t(c.text.size()));
  else c.numbers.push_back(0);
  c.nulls.push_back(true);
}

void TMemDataSet::AppendRow(const std::vector<Variant>& values) {
  for (int f = 0; f < FieldCount(); ++f) {
    const Variant& v = size_t(f) < values.size() ? values[size_t(f)] : Variant();
    if (v.IsEmptyOrNull()) {
      AppendNull(f);
    } else if (IsTextField(fields_[size_t(f)].DataType)) {
      AppendText(f, v.AsString());
    } else {
      AppendNumber(f, v.AsDouble());
    }
  }
  if (active_) {
    if (current_ < 0) current_ = 0;
    Notify(TDataEvent::deDataChanged);
  }
}

void TMemDataSet::ClearRows() {
  for (auto& c : columns_) c = Column{{}, {}, {0}, {}};
  current_ = -1;
  if (active_) Notify(TDataEvent::deDataChanged);
}

void TMemDataSet::ShrinkToFit() {
  for (auto& c : columns_) {
    c.numbers.shrink_to_fit();
    c.text.shrink_to_fit();
    c.offsets.shrink_to_fit();
    c.nulls.shrink_to_fit();
  }
}

size_t TMemDataSet::HeldBytes() const {
  size_t bytes = 0;
  for (const auto& c : columns_) {
    bytes += c.numbers.capacity() * sizeof(double) + c.text.capacity() * sizeof(char16_t) +
             c.offsets.capacity() * sizeof(uint32_t) + (c.nulls.capacity() + 7) / 8;
  }
  return bytes;
}

void TMemDataSet::Open() {
  if (active_) return;
  active_ = true;
  current_ = RecordCount() > 0 ? 0 : -1;
  Notify(TDataEvent::deOpened);
}

void TMemDataSet::Close() {
  if (!active_) return;
  active_ = false;
  current_ = -1;
  Notify(TDataEvent::deClosed);
}

const TFieldDef& TMemDataSet::FieldDef(int field) const {
  if (field < 0 || field >= FieldCount()) RaiseListIndexError(field);
  return fields_[size_t(field)];
}

int TMemDataSet::RecordCount() const {
  if (!active_ || columns_.empty()) return 0;
  return int(columns_[0].nulls.size());
}

void TMemDataSet::CheckIndex(int record, int field) const {
  if (field < 0 || field >= FieldCount()) RaiseListIndexError(field);
  if (record < 0 || record >= RecordCount()) RaiseListIndexError(record);
}

bool TMemDataSet::IsNull(int record, int field) const {
  CheckIndex(record, field);
  return columns_[size_t(field)].nulls[size_t(record)];
}

Variant TMemDataSet::Value(int record, int field) const {
  CheckIndex(record, field);
  const Column& c = columns_[size_t(field)];
  if (c.nulls[size_t(record)]) return Variant::Null();
  TFieldType t = fields_[size_t(field)].DataType;
  if (IsTextField(t)) return Variant(UString(TextValue(record, field)));
  double x = c.numbers[size_t(record)];
  if (IsDateTimeField(t)) return Variant::FromDate(x);
  if (t == TFieldType::ftBoolean) return Variant(x != 0);
  return Variant(x);
}

UStringView TMemDataSet::TextValue(int record, int field) const {
  const Column& c = columns_[size_t(field)];
  if (c.offsets.size() <= size_t(record) + 1) return UStringView();
  uint32_t a = c.offsets[size_t(record)], b = c.offsets[size_t(record) + 1];
  return UStringView(c.text).substr(a, b - a);
}

double TMemDataSet::NumberValue(int record, int field) const {
  const Column& c = columns_[size_t(field)];
  return size_t(record) < c.numbers.size() ? c.numbers[size_t(record)] : 0.0;
}

void TMemDataSet::SetCurrentRecord(int record) {
  if (!active_ || RecordCount() == 0) return;
  record = std::clamp(record, 0, RecordCount() - 1);
  if (record == current_) return;
  current_ = record;
  Notify(TDataEvent::deRecordChanged);
}

}  // namespace halvenk
