// How the text typed as the database at sign-in is reached: an SQLite database file, or an
// ODBC connection (a full connection string, a data source name, or the Oracle ODBC driver
// with the typed connect identifier); and the ODBC connection strings that follow from it.
#pragma once

#include <cstdint>

#include "platform/rtl/Strings.h"

namespace halvenk {

enum class TServerRouteKind : uint8_t {
  rkSQLiteFile,        // Target: the file's absolute path
  rkConnectionString,  // Target: the typed text, which contains "="
  rkDataSource,        // Target: the data source name as registered
  rkOracleDriver,      // Target: the typed connect identifier; Driver: the driver's name
  rkUnresolved,        // nothing matched; Target: the typed text
};

struct TServerRoute {
  TServerRouteKind Kind = TServerRouteKind::rkUnresolved;
  UString Target;
  UString Driver;
};

// What the ODBC driver manager knows; asked only when the typed text is not an SQLite file
// and not a connection string.
class TOdbcCatalog {
 public:
  virtual ~TOdbcCatalog() = default;
  // The registered data source of that name (letter case ignored), or empty.
  virtual UString FindDataSource(UStringView AName) = 0;
  // The first registered driver whose name contains "Oracle", or empty.
  virtual UString FindOracleDriver() = 0;
};

// True when `AServer` is meant as an SQLite database file: it contains no "=" and it names an
// existing file that begins with the SQLite header, or ends in .db, .db3, .sqlite or .sqlite3,
// or is an absolute or explicitly relative path ("/...", "./...", "../..."; not "//...", which
// is an Oracle easy-connect identifier like "host:1521/XE" is, too).
bool NamesSQLiteFile(UStringView AServer);

TServerRoute ResolveServer(UStringView AServer, TOdbcCatalog& ACatalog);

// The message for an unresolved route: names the typed text and the three ways tried.
UString UnresolvedServerMessage(UStringView AServer);

// An ODBC attribute value as a connection string carries it: unchanged when it is plain,
// otherwise in braces with "}" doubled (values with ";", braces, "=" or outer blanks), so a
// password cannot add attributes of its own.
UString OdbcAttributeValue(UStringView AValue);

// The typed connection string with UID and PWD appended for the user name and password, each
// only when the string does not set that attribute itself.
UString ConnectionStringWithCredentials(UStringView ATyped, UStringView AUser,
                                        UStringView APassword);

// DSN-less connection through the Oracle ODBC driver: DRIVER, DBQ (the connect identifier),
// UID, PWD, and BTD=T, which binds time stamps as DATE so that an index on a DATE column
// serves a date range.
UString OracleDriverConnectionString(UStringView ADriver, UStringView AConnectIdentifier,
                                     UStringView AUser, UStringView APassword);

// Appends "NoCreat=1" to a connection string whose DRIVER is an SQLite driver and which does
// not set NoCreat itself: that driver otherwise creates an empty database file for a missing
// path. The connection is also asked to be read-only (an attribute, not text).
void AppendReadOnlyAttributes(UString& AText, UStringView ATyped);

// Overwrites the text's characters before it is released (passwords, connection strings).
void WipeText(UString& AText);

}  // namespace halvenk
