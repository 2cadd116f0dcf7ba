#include "data/SignIn.h"

#include <algorithm>
#include <vector>

#include "platform/db/DBError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/ScopeExit.h"

namespace halvenk {

namespace {

// The tables the four lists read.
constexpr const char16_t* kHospitalTables[] = {u"KURUM",     u"PROTOKOL", u"KIMLIK",    u"ISLEMYAP",
                                               u"DRADI",     u"BOLUM",    u"ISLEMTIPI", u"MALZEME",
                                               u"VEZNEKASA", u"VEZNEADI", u"REHBER"};

// An SQLite file that holds no hospital database (an empty file is a valid empty database)
// would sign in and fail only at the first list: its tables are looked at now, read-only.
void CheckHospitalTables(TOraSession& ASession) {
  if (ASession.Dialect() != TSqlDialect::sdSQLite) return;
  TOraQuery probe;
  probe.Name = u"SchemaProbe";
  probe.SetSession(&ASession);
  probe.SetSQL({u"select upper(name) from sqlite_master where type in ('table', 'view')"});
  probe.Open();
  std::vector<UString> present;
  for (int r = 0; r < probe.RecordCount(); ++r) present.emplace_back(probe.TextValue(r, 0));
  probe.Close();
  UString missing;
  for (const char16_t* table : kHospitalTables) {
    if (std::find(present.begin(), present.end(), UStringView(table)) != present.end()) continue;
    if (!missing.empty()) missing += u", ";
    missing += table;
  }
  if (!missing.empty())
    throw EDatabaseError(u"Bu dosya hastane veritabanı değil; eksik tablolar: " + missing);
}

}  // namespace

void SignIn(TOraSession& ASession, UStringView AServer, UStringView AUsername,
            UStringView APassword) {
  ASession.SetServer(AServer);
  ASession.SetUsername(AUsername);
  ASession.SetPassword(APassword);
  // Always a new connection: one the server dropped since (its ODBC driver may not tell)
  // must not be kept because the typed values are the same.
  ASession.Close();
  ASession.Open();
  // A database that is not the hospital's is not kept open.
  TScopeFail close_session([&] { ASession.Close(); });
  CheckHospitalTables(ASession);
}

UString SignInFailureText(const Exception& AError) { return kSignInFailureLead + AError.Message; }

}  // namespace halvenk
