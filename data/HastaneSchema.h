// The HASTANE tables as an SQLite database holds them: every column the four statements read,
// with the Oracle column types as declared types (texts VARCHAR2(n) and CHAR(1), numbers NUMBER,
// the visit time GTARIH a TIMESTAMP kept as 'YYYY-MM-DD HH:MM:SS'), the keys as primary keys
// and the indexes a real schema has (GTARIH and the join keys). The SQLite statements of
// ReportStatements.cpp are written against it; tools/hastane-oracle.sql is the same schema for
// an Oracle server.
#pragma once

#include <string_view>
#include <vector>

namespace halvenk {

// CREATE TABLE statements, one per table, in an order that creation can follow.
const std::vector<std::string_view>& HastaneSQLiteTables();
// CREATE INDEX statements; the demo database creates them after filling the tables.
const std::vector<std::string_view>& HastaneSQLiteIndexes();

}  // namespace halvenk
