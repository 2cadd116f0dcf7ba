// The query component: a statement with named parameters, run on a session; its rows are
// fetched whole into memory, column by column, and offered through the dataset interface.
// Opening and closing notify the dataset's observers (data sources and the grids behind them).
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TOraSession;

class TOraParam {
 public:
  explicit TOraParam(UString name) : name_(std::move(name)) {}

  const UString& Name() const { return name_; }
  TFieldType DataType = TFieldType::ftUnknown;
  // The value as set: a text stays a text until the statement runs (see BoundValue).
  Variant Value = Variant::Null();

  void SetAsString(UStringView text) { Value = Variant(UString(text)); }
  void SetAsDateTime(TDateTime value) { Value = Variant::FromDate(value); }
  void SetAsFloat(double value) { Value = Variant(value); }
  void Clear() { Value = Variant::Null(); }
  UString AsString() const { return VarToStr(Value); }

  // The value handed to the database, converted to the parameter's type with the regional
  // settings in use: a text in a date-time parameter goes through StrToDateTime and raises
  // EConvertError "'%s' is not a valid date and time" when it does not convert. Null and
  // Empty give Null.
  Variant BoundValue() const;

 private:
  UString name_;
};

class TOraQuery : public IDataSet {
 public:
  TOraQuery();
  ~TOraQuery() override;
  TOraQuery(const TOraQuery&) = delete;
  TOraQuery& operator=(const TOraQuery&) = delete;

  UString Name;  // the component's name

  TOraSession* Session() const { return session_; }
  void SetSession(TOraSession* session);

  // The statement (its Oracle text), line by line. Setting it closes the query and makes the
  // parameter list the statement's named parameters; parameters that keep their name keep
  // their type and value (references to them stay valid), the others are removed.
  const std::vector<UString>& SQL() const { return sql_; }
  void SetSQL(std::vector<UString> lines);
  UString SQLText() const;
  // The equivalent statement for an SQLite database (same parameter names, same rows); empty
  // when the query has none, and then its SQL runs there too.
  const std::vector<UString>& SQLiteSQL() const { return sqlite_sql_; }
  void SetSQLiteSQL(std::vector<UString> lines);

  int ParamCount() const { return int(params_.size()); }
  TOraParam& Params(int index);
  // Letter case ignored (ASCII); raises EDatabaseError "Parameter '%s' not found".
  TOraParam& ParamByName(UStringView name);
  TOraParam* FindParam(UStringView name);

  // The fixed field list, in order; the result's columns are found by name (ASCII letter case
  // ignored) and extra columns are left out. With no fixed fields the result's own columns
  // become the fields. Only while closed.
  void SetFieldDefs(std::vector<TFieldDef> fields);
  const std::vector<TFieldDef>& FieldDefs() const { return field_defs_; }

  // Executes the statement and fetches every row. An open query is closed first (observers
  // see deClosed); on success observers see deOpened, and the current record is the first.
  // On any failure the query stays closed and the error reaches the caller: EConvertError for
  // a parameter text, EDatabaseError with the client's message for the database.
  void Execute();
  // Executes unless already open.
  void Open();
  void Close();
  void SetActive(bool active);

  // Bytes held for the rows (all columns' blocks, offsets and NULL flags).
  size_t HeldBytes() const { return rows_.HeldBytes(); }

  // IDataSet
  bool Active() const override { return active_; }
  int FieldCount() const override { return int(fields_.size()); }
  const TFieldDef& FieldDef(int field) const override;
  int RecordCount() const override { return active_ ? rows_.RecordCount() : 0; }
  bool IsNull(int record, int field) const override { return rows_.IsNull(record, field); }
  Variant Value(int record, int field) const override { return rows_.Value(record, field); }
  UStringView TextValue(int record, int field) const override;
  double NumberValue(int record, int field) const override;
  int CurrentRecord() const override { return current_; }
  void SetCurrentRecord(int record) override;

 private:
  friend class TOraSession;
  void SessionDestroyed();
  void Fetch();

  TOraSession* session_ = nullptr;
  std::vector<UString> sql_, sqlite_sql_;
  std::vector<std::unique_ptr<TOraParam>> params_;
  std::vector<TFieldDef> field_defs_;  // the fixed list
  std::vector<TFieldDef> fields_;      // of the open result (the fixed list, or the result's)
  TMemDataSet rows_;
  bool active_ = false;
  int current_ = -1;
};

}  // namespace halvenk
