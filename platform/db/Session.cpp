#include "platform/db/Session.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/DBError.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/Query.h"
#include "platform/db/SQLiteConnection.h"
#include "platform/db/ServerRoute.h"
#include "platform/db/SqlText.h"

namespace halvenk {

TOraSession::TOraSession() = default;

TOraSession::~TOraSession() {
  std::vector<TOraQuery*> queries = queries_;
  for (TOraQuery* q : queries) q->SessionDestroyed();
  connection_.reset();
  WipeText(password_);
}

void TOraSession::SetServer(UStringView server) {
  if (server == server_) return;
  Close();
  server_ = UString(server);
}

void TOraSession::SetUsername(UStringView username) {
  if (username == username_) return;
  Close();
  username_ = UString(username);
}

void TOraSession::SetPassword(UStringView password) {
  if (password == password_) return;
  Close();
  WipeText(password_);
  password_.reserve(password.size());
  password_.append(password);
}

void TOraSession::Open() {
  if (connection_) return;
  std::unique_ptr<TOdbcCatalog> catalog = detail::MakeOdbcCatalog();
  TServerRoute route = ResolveServer(server_, *catalog);
  switch (route.Kind) {
    case TServerRouteKind::rkSQLiteFile:
      connection_ = detail::OpenSQLiteConnection(route.Target);
      break;
    case TServerRouteKind::rkConnectionString:
    case TServerRouteKind::rkDataSource:
    case TServerRouteKind::rkOracleDriver:
      connection_ = detail::OpenOdbcConnection(route, username_, password_);
      break;
    case TServerRouteKind::rkUnresolved:
      throw EDatabaseError(UnresolvedServerMessage(server_));
  }
}

void TOraSession::Close() {
  connection_.reset();
  link_lost_ = false;
}

void TOraSession::SetConnected(bool connected) {
  if (connected) Open();
  else Close();
}

TSessionBackend TOraSession::Backend() const {
  return connection_ ? connection_->Backend() : TSessionBackend::sbNone;
}

TSqlDialect TOraSession::Dialect() const {
  return connection_ ? connection_->Dialect() : TSqlDialect::sdOracle;
}

UString TOraSession::StatementText(const TOraQuery& query) const {
  if (Dialect() == TSqlDialect::sdSQLite && !query.SQLiteSQL().empty())
    return JoinStatementLines(query.SQLiteSQL());
  return query.SQLText();
}

detail::TConnection& TOraSession::Connection() {
  if (!connection_ && link_lost_) Open();
  if (!connection_) throw EDatabaseError(u"Session is not connected");
  link_lost_ = false;
  return *connection_;
}

// SQLSTATE class 08 is a connection exception; drivers that report the failure as a general
// error are asked whether the link is still there.
bool TOraSession::LinkLost(const EDatabaseError& failure) const {
  return connection_ && (failure.SQLState.rfind(u"08", 0) == 0 || connection_->Lost());
}

void TOraSession::CheckLink(const EDatabaseError& failure) {
  if (!LinkLost(failure)) return;
  connection_.reset();
  link_lost_ = true;
}

std::unique_ptr<detail::TResultReader> TOraSession::Execute(const UString& text,
                                                            const std::vector<Variant>& values) {
  try {
    return Connection().Execute(text, values);
  } catch (const EDatabaseError& e) {
    if (!LinkLost(e)) throw;
    connection_.reset();
    link_lost_ = true;
  }
  return Connection().Execute(text, values);
}

void TOraSession::Attach(TOraQuery* query) {
  if (std::find(queries_.begin(), queries_.end(), query) == queries_.end())
    queries_.push_back(query);
}

void TOraSession::Detach(TOraQuery* query) {
  queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

}  // namespace halvenk
