#include "data/ReportQueries.h"

#include "platform/db/Session.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

void ConfigureReportQuery(TOraQuery& query, TReportList list) {
  const TReportDefinition& d = ReportDefinition(list);
  query.Close();
  query.Name = d.QueryName;
  query.SetSQL(d.OracleSQL);
  query.SetSQLiteSQL(d.SQLiteSQL);
  query.SetFieldDefs(d.Fields);
  for (const TReportParamDesign& p : d.Params) {
    TOraParam& param = query.ParamByName(p.Name);
    param.DataType = TFieldType::ftDateTime;
    param.SetAsDateTime(p.Value);
  }
}

TReportQueries::TReportQueries(TOraSession* session)
    : ds_gss(&qr_gss), ds_fatura(&qr_fatura), ds_afet(&qr_afet), ds_rehber(&qr_rehber) {
  for (TReportList list :
       {TReportList::rlGss, TReportList::rlFatura, TReportList::rlAfet, TReportList::rlRehber})
    ConfigureReportQuery(Query(list), list);
  SetSession(session);
}

void TReportQueries::SetSession(TOraSession* session) {
  for (TOraQuery* q : {&qr_gss, &qr_fatura, &qr_afet, &qr_rehber}) q->SetSession(session);
}

TOraQuery& TReportQueries::Query(TReportList list) {
  switch (list) {
    case TReportList::rlGss: return qr_gss;
    case TReportList::rlFatura: return qr_fatura;
    case TReportList::rlAfet: return qr_afet;
    case TReportList::rlRehber: break;
  }
  return qr_rehber;
}

TDataSource& TReportQueries::DataSource(TReportList list) {
  switch (list) {
    case TReportList::rlGss: return ds_gss;
    case TReportList::rlFatura: return ds_fatura;
    case TReportList::rlAfet: return ds_afet;
    case TReportList::rlRehber: break;
  }
  return ds_rehber;
}

void SetDateRange(TOraQuery& query, UStringView start_text, UStringView end_text) {
  query.ParamByName(u"tar1").SetAsString(UString(start_text) + u" 00:00:00");
  query.ParamByName(u"tar2").SetAsString(UString(end_text) + u" 23:59:59");
}

void RunDatedQuery(TOraQuery& query, UStringView start_text, UStringView end_text) {
  SetDateRange(query, start_text, end_text);
  query.Close();
  query.Execute();
}

UString ReversedRangeNote(UStringView start_text, UStringView end_text) {
  TDateTime start = 0, end = 0;
  if (!TryStrToDate(Trim(start_text), start) || !TryStrToDate(Trim(end_text), end) || start <= end)
    return UString();
  return Format(U("Başlangıç tarihi (%s) bitiş tarihinden (%s) sonra: bu aralıkta kayıt "
                  "bulunmaz, liste boş gelir."),
                {Trim(start_text), Trim(end_text)});
}

void RunDirectoryQuery(TOraQuery& query) { query.Open(); }

}  // namespace halvenk
