// The database session: one connection, opened with a server, a user name and a password.
// The backend follows from the server text (see ServerRoute.h): SQLite for a database file,
// opened read-only; ODBC for everything else. Queries name their session and run on it.
//
// Threads: the session is set up, opened and closed on the thread that owns it (the
// user-interface thread). Its statements may run on another thread (a query's fetch, see
// QueryFetch.h): the thread that holds the session's run lock owns the connection for that run,
// including a reconnect; meanwhile the owning thread does not touch the session. A run is
// cancelled from any thread through its fetch. Destroying the session cancels the run on it
// and waits until that run lets go of it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/Strings.h"

namespace halvenk {

class EDatabaseError;
class Variant;
class TOraQuery;
class TQueryFetch;
namespace detail {
class TConnection;
class TResultReader;
struct TSessionGate;
}  // namespace detail

enum class TSessionBackend : uint8_t { sbNone, sbSQLite, sbODBC };

// Opens the connection a session signs in with. The session's own factory follows the server
// text (ServerRoute.h) to SQLite or ODBC; a test installs one that counts the sign-ins and
// hands out connections whose link it can cut.
class IConnectionFactory {
 public:
  virtual ~IConnectionFactory() = default;
  // Raises EDatabaseError with the client's message when the client refuses.
  virtual std::unique_ptr<detail::TConnection> Connect(const UString& AServer,
                                                       const UString& AUsername,
                                                       const UString& APassword) = 0;
};

// Which statement text a query runs. sdSQLite: the database is SQLite (a file, or reached
// through the SQLite ODBC driver), so the query's SQLite text runs; sdOracle: every other
// database, which receives the query's Oracle text as written.
enum class TSqlDialect : uint8_t { sdOracle, sdSQLite };

// The collation a direct SQLite connection registers for texts in Turkish alphabetical order,
// compared as the grid's header-click sort compares them (AnsiCompareStr): a query's SQLite
// text may order by "x COLLATE TURKCE". The SQLite ODBC driver has no way to register a
// collation, so on that route the clause " COLLATE TURKCE" is left out of the statement, which
// then keeps the column's own order (SQLite's byte order of UTF-8).
inline constexpr char16_t kTurkishCollation[] = u"TURKCE";

class TOraSession {
 public:
  TOraSession();
  // Closes the connection; queries on this session are closed and lose their session.
  ~TOraSession();
  TOraSession(const TOraSession&) = delete;
  TOraSession& operator=(const TOraSession&) = delete;

  UString Name;  // the component's name

  // Changing a setting while connected closes the connection first. The password is held in
  // this object only; it is overwritten when replaced and when the session is destroyed.
  const UString& Server() const { return FServer; }
  void SetServer(UStringView AServer);
  const UString& Username() const { return FUsername; }
  void SetUsername(UStringView AUsername);
  const UString& Password() const { return FPassword; }
  void SetPassword(UStringView APassword);

  // Connects with the current settings, passed to the client as they stand (nothing is
  // validated first). Does nothing when already connected. Raises EDatabaseError with the
  // client's own message when the client refuses, and with a message naming the server and
  // the ways tried when no backend matches it.
  void Open();
  void Close();
  bool Connected() const { return FConnection != nullptr; }
  void SetConnected(bool AConnected);
  // The factory the next Open signs in through; null puts the session's own back.
  void SetConnectionFactory(std::shared_ptr<IConnectionFactory> AFactory);

  TSessionBackend Backend() const;  // sbNone while closed
  TSqlDialect Dialect() const;      // of the open connection; sdOracle while closed

  // The statement a query runs on this session: its SQLite text on an SQLite database when it
  // has one, otherwise its SQL as written; named parameters still in place.
  UString StatementText(const TOraQuery& AQuery) const;
  UString StatementText(const std::vector<UString>& ASql,
                        const std::vector<UString>& ASQLiteSql) const;

 private:
  friend class TOraQuery;
  friend class TQueryFetch;
  // Runs a statement (positional markers, one value each) on the connection. When the
  // statement fails and the link to the server turns out to be gone, the dead connection is let
  // go and the session signs in again with the settings it keeps and runs the statement once
  // more (every statement only reads); a server still away gives its connect message. A
  // session whose link was lost signs in again at its next run, once: when that sign-in fails
  // its message is the run's error, with no second attempt. Raises EDatabaseError "Session is
  // not connected" while closed.
  std::unique_ptr<detail::TResultReader> Execute(const UString& AText,
                                                 const std::vector<Variant>& AValues);
  // After a failed read of rows: a lost link is let go, so the next run signs in again.
  void CheckLink(const EDatabaseError& AFailure);
  detail::TConnection& Connection();
  bool LinkLost(const EDatabaseError& AFailure) const;
  void Attach(TOraQuery* AQuery);
  void Detach(TOraQuery* AQuery);
  // Every change of FConnection goes through here, under the gate's cancel lock.
  void SetConnection(std::unique_ptr<detail::TConnection> AConnection);

  std::shared_ptr<detail::TSessionGate> FGate;
  UString FServer, FUsername, FPassword;
  std::shared_ptr<IConnectionFactory> FConnectionFactory;  // null: the server route's
  std::unique_ptr<detail::TConnection> FConnection;
  bool FLinkLost = false;  // the connection was let go because its link died
  std::vector<TOraQuery*> FQueries;
};

}  // namespace halvenk
