// Internal: the SQLite backend.
#pragma once

#include <memory>

#include "platform/db/Connection.h"

namespace halvenk::detail {

// Opens the database file read-only and reads its schema, so that a missing file or one that
// is no database fails here with SQLite's own message. Before every statement the connection
// checks that the path still names the file it opened; when the file was removed or replaced
// it opens the path again, and SQLite's message for a missing file reaches the caller.
std::unique_ptr<TConnection> OpenSQLiteConnection(const UString& APath);

}  // namespace halvenk::detail
