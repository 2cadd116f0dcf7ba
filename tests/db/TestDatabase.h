// Test helpers: a temporary folder, an SQLite database written through the plain SQLite API
// (the session itself never writes), and the backends a session/query suite runs against.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Strings.h"

namespace halvenk::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempDir {
 public:
  TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvenk-db-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A writable connection to a test database; every statement must succeed.
class TTestDatabase {
 public:
  explicit TTestDatabase(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) Fail("open");
  }
  ~TTestDatabase() { sqlite3_close(db_); }
  TTestDatabase(const TTestDatabase&) = delete;
  TTestDatabase& operator=(const TTestDatabase&) = delete;

  void Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }
  void Exec(std::initializer_list<std::string> statements) {
    for (const std::string& s : statements) Exec(s);
  }
  sqlite3* Handle() const { return db_; }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
};

// How a suite reaches an SQLite file: directly, or through the ODBC driver manager with the
// SQLite ODBC driver (NoCreat=1: a missing file is an error, as with the direct backend).
struct TBackendCase {
  const char* Name;
  TSessionBackend Backend;
  UString (*Server)(const std::string& path);
};

inline UString DirectServer(const std::string& path) { return FromUtf8(path); }
inline UString OdbcServer(const std::string& path) {
  return FromUtf8("Driver=SQLite3;Database=" + path + ";NoCreat=1");
}

inline const TBackendCase kSQLiteBackend{"SQLite", TSessionBackend::sbSQLite, &DirectServer};
inline const TBackendCase kOdbcBackend{"ODBC", TSessionBackend::sbODBC, &OdbcServer};

inline void PrintTo(const TBackendCase& backend, std::ostream* os) { *os << backend.Name; }

inline std::string BackendName(const testing::TestParamInfo<TBackendCase>& info) {
  return info.param.Name;
}

// Writes the driver manager's configuration into `dir` and points the process at it: the
// SQLite3 driver, optionally a driver whose name says Oracle (never connected to), and a data
// source `halvenk_test_dsn` for `dsn_database`, and `halvenk_creating_dsn` for the missing file
// `dir`/created.db, whose settings leave out NoCreat. The driver manager reads these settings once
// per process, so this must come before the first ODBC call.
inline void WriteOdbcConfiguration(const std::filesystem::path& dir,
                                   const std::string& dsn_database, bool with_oracle_driver) {
  {
    std::ofstream drivers(dir / "odbcinst.ini");
    drivers << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n";
    if (with_oracle_driver)
      drivers << "\n[Oracle 21 ODBC driver]\nDescription=Oracle ODBC\nDriver=libsqora.so.21.1\n";
  }
  std::ofstream(dir / "odbc.ini") << "[halvenk_test_dsn]\nDriver=SQLite3\nDatabase=" << dsn_database
                                  << "\nNoCreat=1\n\n[halvenk_creating_dsn]\n"
                                  << "Driver=SQLite3\nDatabase=" << (dir / "created.db").string()
                                  << "\n";
  std::ofstream(dir / "user-odbc.ini").flush();
  setenv("ODBCSYSINI", dir.c_str(), 1);
  setenv("ODBCINI", (dir / "user-odbc.ini").c_str(), 1);
}

// The configuration every ODBC test of this process uses (no Oracle driver); the data
// source's database is DsnDatabase, which a test writes before it connects.
class TOdbcTestConfiguration {
 public:
  static const TOdbcTestConfiguration& Get() {
    static const TOdbcTestConfiguration configuration;
    return configuration;
  }
  std::string DsnDatabase() const { return dir_.File("dsn.db"); }
  // The file the data source halvenk_creating_dsn names; it never exists.
  std::string CreatingDsnDatabase() const { return dir_.File("created.db"); }

 private:
  TOdbcTestConfiguration() { WriteOdbcConfiguration(dir_.Path(), DsnDatabase(), false); }
  TTempDir dir_;
};

// The rows of a dataset as compact strings: values joined by "|", NULL as "~", numbers in the
// shortest form that reads back ("12.5", "-3"), date-times as "YYYY-MM-DD HH:MM:SS".
inline std::vector<std::string> RowStrings(const IDataSet& ds) {
  std::vector<std::string> rows;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    std::string row;
    for (int f = 0; f < ds.FieldCount(); ++f) {
      if (f) row += '|';
      const TFieldType type = ds.FieldDef(f).DataType;
      if (ds.IsNull(r, f)) row += '~';
      else if (IsTextField(type)) row += ToUtf8(ds.TextValue(r, f));
      else if (IsDateTimeField(type))
        row += ToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss", ds.NumberValue(r, f)));
      else {
        const double value = ds.NumberValue(r, f);
        char buffer[40];
        int precision = 1;
        while (precision < 17 && std::abs(value) >= std::pow(10.0, precision)) ++precision;
        for (; precision <= 17; ++precision) {
          std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
          if (std::strtod(buffer, nullptr) == value) break;
        }
        row += buffer;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// Records a dataset's notifications as a compact string: "opened closed record changed".
class TEventLog : public IDataSetObserver {
 public:
  void DataSetEvent(IDataSet&, TDataEvent event) override {
    static const char* const names[] = {"opened", "closed", "record", "changed"};
    if (!text.empty()) text += ' ';
    text += names[int(event)];
  }
  std::string text;
};

}  // namespace halvenk::test
