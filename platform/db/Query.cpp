/*
 * Implements the query component. Parameters keep the value as set and convert it to their type
 * only when bound. The query keeps its parameter list in step with the statement's named
 * parameters. Execute runs a TQueryFetch on the calling thread and takes its rows through Adopt.
 * Open, Close and SetActive all go through Execute and Close. Each close notifies deClosed and
 * each open deOpened. Session links are two-sided: the query attaches itself to its session, and
 * the session clears it through SessionDestroyed.
 */
#include "platform/db/Query.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/DBError.h"
#include "platform/db/QueryFetch.h"
#include "platform/db/Session.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

Variant TOraParam::BoundValue() const {
  if (Value.IsEmptyOrNull()) return Variant::Null();
  // Date-time types accept a text (parsed with the regional settings) or a date value. ftUnknown
  // passes the value through unconverted. Other types become a string or a double when IsTextField
  // or IsNumericField claims them.
  switch (DataType) {
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
      if (Value.IsStr()) return Variant::FromDate(StrToDateTime(Value.AsString()));
      return Variant::FromDate(Value.AsDateTime());
    case TFieldType::ftUnknown: return Value;
    default:
      if (IsTextField(DataType)) return Variant(Value.AsString());
      if (IsNumericField(DataType)) return Variant(Value.AsDouble());
      return Value;
  }
}

TOraQuery::TOraQuery() = default;

TOraQuery::~TOraQuery() {
  if (FSession) FSession->Detach(this);
}

void TOraQuery::SetSession(TOraSession* ASession) {
  // Assigning the same session again is a no-op, so it does not close an open query.
  if (ASession == FSession) return;
  Close();
  if (FSession) FSession->Detach(this);
  FSession = ASession;
  if (FSession) FSession->Attach(this);
}

// Called by the session as it goes away. The pointer is cleared without Detach, so the destructor
// never reaches the gone session.
void TOraQuery::SessionDestroyed() {
  Close();
  FSession = nullptr;
}

void TOraQuery::SetSQL(std::vector<UString> ALines) {
  Close();
  FSql = std::move(ALines);
  // The new list follows the order of the statement's names. A matched parameter's unique_ptr is
  // moved, so the same object survives. The `p &&` test skips entries already moved out by an
  // earlier match.
  std::vector<std::unique_ptr<TOraParam>> kept;
  for (const UString& name : ParameterNames(SQLText())) {
    auto old = std::find_if(FParams.begin(), FParams.end(),
                            [&](const auto& p) { return p && SameText(p->Name(), name); });
    kept.push_back(old != FParams.end() ? std::move(*old) : std::make_unique<TOraParam>(name));
  }
  FParams = std::move(kept);
}

UString TOraQuery::SQLText() const { return JoinStatementLines(FSql); }

void TOraQuery::SetSQLiteSQL(std::vector<UString> ALines) {
  Close();
  FSqliteSql = std::move(ALines);
}

TOraParam& TOraQuery::Params(int AIndex) {
  if (AIndex < 0 || AIndex >= ParamCount()) RaiseListIndexError(AIndex);
  return *FParams[size_t(AIndex)];
}

TOraParam* TOraQuery::FindParam(UStringView AName) {
  for (auto& p : FParams)
    if (SameText(p->Name(), AName)) return p.get();
  return nullptr;
}

TOraParam& TOraQuery::ParamByName(UStringView AName) {
  if (TOraParam* p = FindParam(AName)) return *p;
  throw EDatabaseError(Format(u"Parameter '%s' not found", {AName}));
}

void TOraQuery::SetFieldDefs(std::vector<TFieldDef> AFields) {
  // FFields is reset as well, because while closed the fields are the fixed list.
  if (FActive) throw EInvalidOperation(u"Cannot perform this operation on an open dataset");
  FFieldDefs = std::move(AFields);
  FFields = FFieldDefs;
}

const TFieldDef& TOraQuery::FieldDef(int AField) const {
  if (AField < 0 || AField >= FieldCount()) RaiseListIndexError(AField);
  return FFields[size_t(AField)];
}

UStringView TOraQuery::TextValue(int ARecord, int AField) const {
  // A closed query answers with an empty text here and 0.0 in NumberValue, whatever FRows holds.
  return FActive ? FRows.TextValue(ARecord, AField) : UStringView();
}

double TOraQuery::NumberValue(int ARecord, int AField) const {
  return FActive ? FRows.NumberValue(ARecord, AField) : 0.0;
}

void TOraQuery::SetCurrentRecord(int ARecord) { MoveCurrentRecord(FCurrent, ARecord); }

void TOraQuery::Execute() {
  // Closing first means a throw from the fetch's constructor (no session, EConvertError) or from
  // Run leaves the query closed.
  Close();
  TQueryFetch fetch(*this);
  fetch.Run();
  Adopt(fetch);
}

void TOraQuery::Adopt(TQueryFetch& AFetch) {
  // Closes without ReleaseRows: the old rows are not freed here but swapped into the fetch below.
  if (FActive) {
    FActive = false;
    FCurrent = -1;
    Notify(TDataEvent::deClosed);
  }
  // The previous rows go to the fetch, which frees them when it goes: freeing a large list
  // takes a while, and need not hold up this thread.
  FRows.Swap(AFetch.Rows());
  // The fetch's rows may arrive unopened, so they are opened here before the fields are read from
  // them.
  if (!FRows.Active()) FRows.Open();
  FFields.clear();
  for (int f = 0; f < FRows.FieldCount(); ++f) FFields.push_back(FRows.FieldDef(f));
  FActive = true;
  // An empty result opens with no current record (-1).
  FCurrent = RecordCount() > 0 ? 0 : -1;
  Notify(TDataEvent::deOpened);
}

void TOraQuery::Open() {
  if (!FActive) Execute();
}

void TOraQuery::Close() {
  if (!FActive) return;
  FActive = false;
  FCurrent = -1;
  ReleaseRows();
  Notify(TDataEvent::deClosed);
}

void TOraQuery::ReleaseRows() {
  FRows.Close();
  FRows.SetFields({});  // gives the rows' memory back
  FFields = FFieldDefs;
}

// Open does nothing on an already open query, so SetActive(true) never reruns it.
void TOraQuery::SetActive(bool AActive) {
  if (AActive) Open();
  else Close();
}

}  // namespace halvenk
