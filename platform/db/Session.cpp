#include "platform/db/Session.h"

#include <algorithm>
#include <mutex>

#include "platform/db/Connection.h"
#include "platform/db/DBError.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/Query.h"
#include "platform/db/SQLiteConnection.h"
#include "platform/db/ServerRoute.h"
#include "platform/db/SqlText.h"

namespace halvenk {

namespace {

// The server text decides the backend: a database file opens with SQLite, anything else goes
// through the ODBC driver manager.
class TRoutedConnectionFactory : public IConnectionFactory {
 public:
  std::unique_ptr<detail::TConnection> Connect(const UString& AServer, const UString& AUsername,
                                               const UString& APassword) override {
    std::unique_ptr<TOdbcCatalog> catalog = detail::MakeOdbcCatalog();
    TServerRoute route = ResolveServer(AServer, *catalog);
    switch (route.Kind) {
      case TServerRouteKind::rkSQLiteFile: return detail::OpenSQLiteConnection(route.Target);
      case TServerRouteKind::rkConnectionString:
      case TServerRouteKind::rkDataSource:
      case TServerRouteKind::rkOracleDriver:
        return detail::OpenOdbcConnection(route, AUsername, APassword);
      case TServerRouteKind::rkUnresolved: break;
    }
    throw EDatabaseError(UnresolvedServerMessage(AServer));
  }
};

}  // namespace

TOraSession::TOraSession() : FGate(std::make_shared<detail::TSessionGate>()) {}

TOraSession::~TOraSession() {
  // A run on another thread is stopped and waited for; a run still waiting for the session
  // finds it gone.
  {
    std::lock_guard cancel(FGate->CancelLock);
    if (FGate->Owner) {
      FGate->CancelRequested = true;
      if (FGate->Connection) FGate->Connection->Cancel();
    }
  }
  {
    std::lock_guard run(FGate->RunLock);
    FGate->Alive = false;
  }
  std::vector<TOraQuery*> queries = FQueries;
  for (TOraQuery* q : queries) q->SessionDestroyed();
  SetConnection(nullptr);
  WipeText(FPassword);
}

void TOraSession::SetConnection(std::unique_ptr<detail::TConnection> AConnection) {
  std::unique_ptr<detail::TConnection> old;
  std::lock_guard cancel(FGate->CancelLock);
  old = std::move(FConnection);
  FConnection = std::move(AConnection);
  FGate->Connection = FConnection.get();
  // A run cancelled while it waited for this connection stops its statement on it too.
  if (FConnection && FGate->Owner && FGate->CancelRequested) FConnection->Cancel();
}

void TOraSession::SetServer(UStringView AServer) {
  if (AServer == FServer) return;
  Close();
  FServer = UString(AServer);
}

void TOraSession::SetUsername(UStringView AUsername) {
  if (AUsername == FUsername) return;
  Close();
  FUsername = UString(AUsername);
}

void TOraSession::SetPassword(UStringView APassword) {
  if (APassword == FPassword) return;
  Close();
  WipeText(FPassword);
  FPassword.reserve(APassword.size());
  FPassword.append(APassword);
}

void TOraSession::Open() {
  if (FConnection) return;
  if (FConnectionFactory) {
    SetConnection(FConnectionFactory->Connect(FServer, FUsername, FPassword));
  } else {
    TRoutedConnectionFactory routed;
    SetConnection(routed.Connect(FServer, FUsername, FPassword));
  }
}

void TOraSession::SetConnectionFactory(std::shared_ptr<IConnectionFactory> AFactory) {
  FConnectionFactory = std::move(AFactory);
}

void TOraSession::Close() {
  SetConnection(nullptr);
  FLinkLost = false;
}

void TOraSession::SetConnected(bool AConnected) {
  if (AConnected) Open();
  else Close();
}

TSessionBackend TOraSession::Backend() const {
  return FConnection ? FConnection->Backend() : TSessionBackend::sbNone;
}

TSqlDialect TOraSession::Dialect() const {
  return FConnection ? FConnection->Dialect() : TSqlDialect::sdOracle;
}

UString TOraSession::StatementText(const TOraQuery& AQuery) const {
  return StatementText(AQuery.SQL(), AQuery.SQLiteSQL());
}

UString TOraSession::StatementText(const std::vector<UString>& ASql,
                                   const std::vector<UString>& ASQLiteSql) const {
  if (Dialect() == TSqlDialect::sdSQLite && !ASQLiteSql.empty()) {
    UString text = JoinStatementLines(ASQLiteSql);
    if (Backend() == TSessionBackend::sbODBC)
      text = StringReplaceAll(text, UString(u" COLLATE ") + kTurkishCollation, u"");
    return text;
  }
  return JoinStatementLines(ASql);
}

detail::TConnection& TOraSession::Connection() {
  if (!FConnection && FLinkLost) Open();
  if (!FConnection) throw EDatabaseError(u"Session is not connected");
  FLinkLost = false;
  return *FConnection;
}

// SQLSTATE class 08 is a connection exception; drivers that report the failure as a general
// error are asked whether the link is still there.
bool TOraSession::LinkLost(const EDatabaseError& AFailure) const {
  return FConnection && (AFailure.SQLState.rfind(u"08", 0) == 0 || FConnection->Lost());
}

void TOraSession::CheckLink(const EDatabaseError& AFailure) {
  if (!LinkLost(AFailure)) return;
  SetConnection(nullptr);
  FLinkLost = true;
}

std::unique_ptr<detail::TResultReader> TOraSession::Execute(const UString& AText,
                                                            const std::vector<Variant>& AValues) {
  // Outside the trap: a closed session, or a sign-in after a lost link that fails, is the
  // run's one error; only a statement that failed on a dead link is run again.
  detail::TConnection& connection = Connection();
  try {
    return connection.Execute(AText, AValues);
  } catch (const EDatabaseError& e) {
    CheckLink(e);
    if (FConnection) throw;  // the link is there: the statement itself failed
  }
  try {
    return Connection().Execute(AText, AValues);
  } catch (const EDatabaseError& e) {
    CheckLink(e);  // lost again: the next run signs in afresh
    throw;
  }
}

void TOraSession::Attach(TOraQuery* AQuery) {
  if (std::find(FQueries.begin(), FQueries.end(), AQuery) == FQueries.end())
    FQueries.push_back(AQuery);
}

void TOraSession::Detach(TOraQuery* AQuery) {
  FQueries.erase(std::remove(FQueries.begin(), FQueries.end(), AQuery), FQueries.end());
}

}  // namespace halvenk
