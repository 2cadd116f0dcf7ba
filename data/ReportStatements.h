// The four lists' statements, fields and parameters: the text sent to the hospital information
// system's Oracle database, its SQLite equivalent for the demo database, the fixed field list,
// and the date-time parameters with their stored design values.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

enum class TReportList : uint8_t { rlGss, rlFatura, rlAfet, rlRehber };

struct TReportParamDesign {
  UString Name;
  TDateTime Value = 0;  // replaced before every run; never reaches the database
};

struct TReportDefinition {
  TReportList List = TReportList::rlGss;
  UString QueryName;       // "qr_gss"
  UString DataSourceName;  // "ds_gss"
  std::vector<UString> OracleSQL;
  std::vector<UString> SQLiteSQL;
  std::vector<TFieldDef> Fields;
  std::vector<TReportParamDesign> Params;  // tar1, tar2; none for the directory
};

const TReportDefinition& ReportDefinition(TReportList AList);

}  // namespace halvenk
