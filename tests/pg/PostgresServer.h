// A private PostgreSQL server for the connection-fault tests, started on a socket folder of its
// own (tests/pg/pg-server) and reached through the ODBC route with the PostgreSQL ODBC driver.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "db/TestDatabase.h"
#include "platform/rtl/Strings.h"

namespace halvenk::test {

// One server for the whole program: initialised once, started and stopped by the tests.
class TPostgresServer {
 public:
  static TPostgresServer& Get() {
    static TPostgresServer server;
    return server;
  }
  bool Available() const { return available_; }
  const std::string& Why() const { return why_; }
  bool Start() { return Run("start"); }
  bool Stop() { return Run("stop"); }
  // The connection string a clerk types; the sign-in adds UID and PWD.
  UString Server() const {
    return FromUtf8("Driver={PostgreSQL Unicode};Servername=" + dir_.File("socket") +
                    ";Port=5432;Database=postgres");
  }
  ~TPostgresServer() {
    if (available_) Stop();
  }

 private:
  TPostgresServer() {
    std::ofstream(odbc_.File("odbcinst.ini"))
        << "[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver (Unicode)\n"
           "Driver=psqlodbcw.so\n";
    std::ofstream(odbc_.File("odbc.ini")).flush();
    setenv("ODBCSYSINI", odbc_.Path().c_str(), 1);
    setenv("ODBCINI", odbc_.File("odbc.ini").c_str(), 1);
    if (!std::filesystem::exists("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so") &&
        !std::filesystem::exists("/usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so")) {
      why_ = "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
      return;
    }
    if (!Run("init") || !Start()) {
      why_ = "the PostgreSQL server (postgresql) could not be started in " + dir_.Path().string();
      return;
    }
    available_ = true;
  }
  bool Run(const char* action) {
    const std::string command = std::string(HALVENK_PG_SERVER " ") + action + " " +
                                dir_.Path().string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

  TTempDir odbc_, dir_;
  bool available_ = false;
  std::string why_;
};

}  // namespace halvenk::test
