/*
 * Sets up the four report queries from their definitions and binds and runs them. The constructor
 * configures each query (name, Oracle and SQLite statements, fixed fields, date-time parameters
 * with design values) and then attaches the session, which SetSession can replace later. Query and
 * DataSource map a list to its member. Dated lists bind tar1 and tar2 as texts, then close and
 * execute; the directory is only opened.
 */
#include "data/ReportQueries.h"

#include "platform/db/Session.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

// The query is closed first, so the statements and fields are set on a closed query. Each
// parameter starts as date-time with its design value, and SetDateRange later binds tar1 and tar2
// as texts.
void ConfigureReportQuery(TOraQuery& AQuery, TReportList AList) {
  const TReportDefinition& d = ReportDefinition(AList);
  AQuery.Close();
  AQuery.Name = d.QueryName;
  AQuery.SetSQL(d.OracleSQL);
  AQuery.SetSQLiteSQL(d.SQLiteSQL);
  AQuery.SetFieldDefs(d.Fields);
  for (const TReportParamDesign& p : d.Params) {
    TOraParam& param = AQuery.ParamByName(p.Name);
    param.DataType = TFieldType::ftDateTime;
    param.SetAsDateTime(p.Value);
  }
}

// The data sources are built in the initializer list around the query members, which the header
// declares before them, so the queries exist first.
TReportQueries::TReportQueries(TOraSession* ASession)
    : ds_gss(&qr_gss), ds_fatura(&qr_fatura), ds_afet(&qr_afet), ds_rehber(&qr_rehber) {
  for (TReportList list :
       {TReportList::rlGss, TReportList::rlFatura, TReportList::rlAfet, TReportList::rlRehber})
    ConfigureReportQuery(Query(list), list);
  SetSession(ASession);
}

void TReportQueries::SetSession(TOraSession* ASession) {
  for (TOraQuery* q : {&qr_gss, &qr_fatura, &qr_afet, &qr_rehber}) q->SetSession(ASession);
}

// rlRehber breaks out to the final return, so every path returns a query, even for a value the
// switch does not list.
TOraQuery& TReportQueries::Query(TReportList AList) {
  switch (AList) {
    case TReportList::rlGss: return qr_gss;
    case TReportList::rlFatura: return qr_fatura;
    case TReportList::rlAfet: return qr_afet;
    case TReportList::rlRehber: break;
  }
  return qr_rehber;
}

TDataSource& TReportQueries::DataSource(TReportList AList) {
  switch (AList) {
    case TReportList::rlGss: return ds_gss;
    case TReportList::rlFatura: return ds_fatura;
    case TReportList::rlAfet: return ds_afet;
    case TReportList::rlRehber: break;
  }
  return ds_rehber;
}

// A start text "A" becomes "A 00:00:00" and an end text "B" becomes "B 23:59:59"; neither text is
// checked here.
void SetDateRange(TOraQuery& AQuery, UStringView AStartText, UStringView AEndText) {
  AQuery.ParamByName(u"tar1").SetAsString(UString(AStartText) + u" 00:00:00");
  AQuery.ParamByName(u"tar2").SetAsString(UString(AEndText) + u" 23:59:59");
}

void RunDatedQuery(TOraQuery& AQuery, UStringView AStartText, UStringView AEndText) {
  SetDateRange(AQuery, AStartText, AEndText);
  AQuery.Close();
  AQuery.Execute();
}

// Equal dates count as in order and give an empty note. Both texts are trimmed before parsing and
// again for the message.
UString ReversedRangeNote(UStringView AStartText, UStringView AEndText) {
  TDateTime start = 0, end = 0;
  if (!TryStrToDate(Trim(AStartText), start) || !TryStrToDate(Trim(AEndText), end) || start <= end)
    return UString();
  return Format(U("Başlangıç tarihi (%s) bitiş tarihinden (%s) sonra: bu aralıkta kayıt "
                  "bulunmaz, liste boş gelir."),
                {Trim(AStartText), Trim(AEndText)});
}

void RunDirectoryQuery(TOraQuery& AQuery) { AQuery.Open(); }

}  // namespace halvenk
