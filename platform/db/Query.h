// The query component: a statement with named parameters, run on a session; its rows are
// fetched whole into memory, column by column, and offered through the dataset interface.
// Opening and closing notify the dataset's observers (data sources and the grids behind them).
//
// Threads: a query, its parameters and its rows belong to the thread that owns it (the
// user-interface thread, where the grids read it). A statement that runs on a worker does so
// through a TQueryFetch (QueryFetch.h), which copies what it needs from the query on the owning
// thread; the rows it reads reach the query only through Adopt, on the owning thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TOraSession;
class TQueryFetch;

class TOraParam {
 public:
  explicit TOraParam(UString AName) : FName(std::move(AName)) {}

  const UString& Name() const { return FName; }
  TFieldType DataType = TFieldType::ftUnknown;
  // The value as set: a text stays a text until the statement runs (see BoundValue).
  Variant Value = Variant::Null();

  void SetAsString(UStringView AText) { Value = Variant(UString(AText)); }
  void SetAsDateTime(TDateTime AValue) { Value = Variant::FromDate(AValue); }
  void SetAsFloat(double AValue) { Value = Variant(AValue); }
  void Clear() { Value = Variant::Null(); }
  UString AsString() const { return VarToStr(Value); }

  // The value handed to the database, converted to the parameter's type with the regional
  // settings in use: a text in a date-time parameter goes through StrToDateTime and raises
  // EConvertError "'%s' is not a valid date and time" when it does not convert. Null and
  // Empty give Null.
  Variant BoundValue() const;

 private:
  UString FName;
};

class TOraQuery : public IDataSet {
 public:
  TOraQuery();
  ~TOraQuery() override;
  TOraQuery(const TOraQuery&) = delete;
  TOraQuery& operator=(const TOraQuery&) = delete;

  UString Name;  // the component's name

  TOraSession* Session() const { return FSession; }
  void SetSession(TOraSession* ASession);

  // The statement (its Oracle text), line by line. Setting it closes the query and makes the
  // parameter list the statement's named parameters; parameters that keep their name keep
  // their type and value (references to them stay valid), the others are removed.
  const std::vector<UString>& SQL() const { return FSql; }
  void SetSQL(std::vector<UString> ALines);
  UString SQLText() const;
  // The equivalent statement for an SQLite database (same parameter names, same rows); empty
  // when the query has none, and then its SQL runs there too.
  const std::vector<UString>& SQLiteSQL() const { return FSqliteSql; }
  void SetSQLiteSQL(std::vector<UString> ALines);

  int ParamCount() const { return int(FParams.size()); }
  TOraParam& Params(int AIndex);
  // Letter case ignored (ASCII); raises EDatabaseError "Parameter '%s' not found".
  TOraParam& ParamByName(UStringView AName);
  TOraParam* FindParam(UStringView AName);

  // The fixed field list, in order; the result's columns are found by name (ASCII letter case
  // ignored) and extra columns are left out. With no fixed fields the result's own columns
  // become the fields. Only while closed.
  void SetFieldDefs(std::vector<TFieldDef> AFields);
  const std::vector<TFieldDef>& FieldDefs() const { return FFieldDefs; }

  // Executes the statement and fetches every row. An open query is closed first (observers
  // see deClosed); on success observers see deOpened, and the current record is the first.
  // On any failure the query stays closed and the error reaches the caller: EConvertError for
  // a parameter text, EDatabaseError with the client's message for the database.
  void Execute();
  // Takes the rows of a fetch of this query that has run to its end without being cancelled:
  // the query is closed (observers see deClosed), then opens on the fetch's rows without a copy
  // (deOpened, the first record current). The previous rows, if any, are handed to the fetch
  // (its Rows()), to be freed where the fetch's owner likes.
  void Adopt(TQueryFetch& AFetch);
  // Executes unless already open.
  void Open();
  void Close();
  void SetActive(bool AActive);

  // Bytes held for the rows (all columns' blocks, offsets and NULL flags).
  size_t HeldBytes() const { return FRows.HeldBytes(); }

  // IDataSet
  bool Active() const override { return FActive; }
  int FieldCount() const override { return int(FFields.size()); }
  const TFieldDef& FieldDef(int AField) const override;
  int RecordCount() const override { return FActive ? FRows.RecordCount() : 0; }
  bool IsNull(int ARecord, int AField) const override { return FRows.IsNull(ARecord, AField); }
  Variant Value(int ARecord, int AField) const override { return FRows.Value(ARecord, AField); }
  UStringView TextValue(int ARecord, int AField) const override;
  double NumberValue(int ARecord, int AField) const override;
  int CurrentRecord() const override { return FCurrent; }
  void SetCurrentRecord(int ARecord) override;

 private:
  friend class TOraSession;
  void SessionDestroyed();
  // Drops the fetched rows and their memory; the fields are the fixed list again.
  void ReleaseRows();

  TOraSession* FSession = nullptr;
  std::vector<UString> FSql, FSqliteSql;
  std::vector<std::unique_ptr<TOraParam>> FParams;
  std::vector<TFieldDef> FFieldDefs;  // the fixed list
  std::vector<TFieldDef> FFields;     // of the open result (the fixed list, or the result's)
  TMemDataSet FRows;
  bool FActive = false;
  int FCurrent = -1;
};

}  // namespace halvenk
