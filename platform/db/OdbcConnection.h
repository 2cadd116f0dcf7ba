// Internal: the ODBC backend, through the driver manager (unixODBC on Linux).
#pragma once

#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/ServerRoute.h"

namespace halvenk::detail {

// The driver manager's data sources and drivers; the environment is allocated on first use.
std::unique_ptr<TOdbcCatalog> MakeOdbcCatalog();

// Connects along `ARoute` (a connection string, a data source, or the Oracle driver), passing
// the user name and password as they stand. A data source is opened with SQLConnect; the
// others with SQLDriverConnect without prompting. Every failure carries the driver manager's
// or the driver's diagnostic message, native error and SQLSTATE.
std::unique_ptr<TConnection> OpenOdbcConnection(const TServerRoute& ARoute, UStringView AUser,
                                                UStringView APassword);

}  // namespace halvenk::detail
