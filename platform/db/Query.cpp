#include "platform/db/Query.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/DBError.h"
#include "platform/db/Session.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

Variant TOraParam::BoundValue() const {
  if (Value.IsEmptyOrNull()) return Variant::Null();
  switch (DataType) {
    case TFieldType::ftDate: case TFieldType::ftTime: case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
      if (Value.IsStr()) return Variant::FromDate(StrToDateTime(Value.AsString()));
      return Variant::FromDate(Value.AsDateTime());
    case TFieldType::ftUnknown:
      return Value;
    default:
      if (IsTextField(DataType)) return Variant(Value.AsString());
      if (IsNumericField(DataType)) return Variant(Value.AsDouble());
      return Value;
  }
}

TOraQuery::TOraQuery() = default;

TOraQuery::~TOraQuery() {
  if (session_) session_->Detach(this);
}

void TOraQuery::SetSession(TOraSession* session) {
  if (session == session_) return;
  Close();
  if (session_) session_->Detach(this);
  session_ = session;
  if (session_) session_->Attach(this);
}

void TOraQuery::SessionDestroyed() {
  Close();
  session_ = nullptr;
}

void TOraQuery::SetSQL(std::vector<UString> lines) {
  Close();
  sql_ = std::move(lines);
  std::vector<std::unique_ptr<TOraParam>> kept;
  for (const UString& name : ParameterNames(SQLText())) {
    auto old = std::find_if(params_.begin(), params_.end(), [&](const auto& p) {
      return p && SameText(p->Name(), name);
    });
    kept.push_back(old != params_.end() ? std::move(*old) : std::make_unique<TOraParam>(name));
  }
  params_ = std::move(kept);
}

UString TOraQuery::SQLText() const { return JoinStatementLines(sql_); }

void TOraQuery::SetSQLiteSQL(std::vector<UString> lines) {
  Close();
  sqlite_sql_ = std::move(lines);
}

TOraParam& TOraQuery::Params(int index) {
  if (index < 0 || index >= ParamCount()) RaiseListIndexError(index);
  return *params_[size_t(index)];
}

TOraParam* TOraQuery::FindParam(UStringView name) {
  for (auto& p : params_)
    if (SameText(p->Name(), name)) return p.get();
  return nullptr;
}

TOraParam& TOraQuery::ParamByName(UStringView name) {
  if (TOraParam* p = FindParam(name)) return *p;
  throw EDatabaseError(Format(u"Parameter '%s' not found", {name}));
}

void TOraQuery::SetFieldDefs(std::vector<TFieldDef> fields) {
  if (active_) throw EInvalidOperation(u"Cannot perform this operation on an open dataset");
  field_defs_ = std::move(fields);
  fields_ = field_defs_;
}

const TFieldDef& TOraQuery::FieldDef(int field) const {
  if (field < 0 || field >= FieldCount()) RaiseListIndexError(field);
  return fields_[size_t(field)];
}

UStringView TOraQuery::TextValue(int record, int field) const {
  return active_ ? rows_.TextValue(record, field) : UStringView();
}

double TOraQuery::NumberValue(int record, int field) const {
  return active_ ? rows_.NumberValue(record, field) : 0.0;
}

void TOraQuery::SetCurrentRecord(int record) {
  if (!active_ || RecordCount() == 0) return;
  record = std::clamp(record, 0, RecordCount() - 1);
  if (record == current_) return;
  current_ = record;
  Notify(TDataEvent::deRecordChanged);
}

void TOraQuery::Execute() {
  Close();
  try {
    Fetch();
  } catch (...) {
    rows_.Close();
    rows_.SetFields({});
    fields_ = field_defs_;
    throw;
  }
  active_ = true;
  current_ = RecordCount() > 0 ? 0 : -1;
  Notify(TDataEvent::deOpened);
}

void TOraQuery::Open() {
  if (!active_) Execute();
}

void TOraQuery::Close() {
  if (!active_) return;
  active_ = false;
  current_ = -1;
  rows_.Close();
  rows_.SetFields({});  // gives the rows' memory back
  fields_ = field_defs_;
  Notify(TDataEvent::deClosed);
}

void TOraQuery::SetActive(bool active) {
  if (active) Open();
  else Close();
}

void TOraQuery::Fetch() {
  if (!session_) throw EDatabaseError(Format(u"%s: no session is assigned", {Name}));
  TMarkedStatement statement = MarkParameters(session_->StatementText(*this));
  // Every value converts before anything reaches the database.
  std::vector<Variant> values;
  values.reserve(statement.Markers.size());
  for (const UString& marker : statement.Markers) values.push_back(ParamByName(marker).BoundValue());

  std::unique_ptr<detail::TResultReader> reader = session_->Execute(statement.Text, values);

  // Each field and the result column it reads; read in column order, which every driver allows.
  std::vector<std::pair<int, int>> reads;  // (column, field)
  const int columns = reader->ColumnCount();
  if (field_defs_.empty()) {
    fields_.clear();
    for (int c = 0; c < columns; ++c) {
      detail::TColumnInfo info = reader->Column(c);
      TFieldDef def;
      def.Name = info.Name;
      def.DataType = info.DataType;
      def.Size = info.Size;
      def.Required = info.Required;
      fields_.push_back(std::move(def));
      reads.emplace_back(c, c);
    }
  } else {
    fields_ = field_defs_;
    std::vector<UString> names;
    for (int c = 0; c < columns; ++c) names.push_back(reader->Column(c).Name);
    for (size_t f = 0; f < fields_.size(); ++f) {
      auto it = std::find_if(names.begin(), names.end(),
                             [&](const UString& n) { return SameText(n, fields_[f].Name); });
      if (it == names.end())
        throw EDatabaseError(Format(u"Field '%s' not found", {fields_[f].Name}));
      reads.emplace_back(int(it - names.begin()), int(f));
    }
    std::sort(reads.begin(), reads.end());
  }

  rows_.Close();
  rows_.SetFields(fields_);
  try {
    while (reader->Next())
      for (const auto& [column, field] : reads)
        reader->Read(column, fields_[size_t(field)], rows_, field);
  } catch (const EDatabaseError& e) {
    reader.reset();
    session_->CheckLink(e);
    throw;
  }
  reader.reset();
  rows_.ShrinkToFit();
  rows_.Open();
}

}  // namespace halvenk
