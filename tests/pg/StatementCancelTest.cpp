// A statement run in the background on a real server (the PostgreSQL test server, through the
// ODBC route) is stopped at the server by its cancel (SQLCancel from another thread), and the
// session stays ready for the next statement. The lists' own statements are Oracle's and
// SQLite's; a fixed slow statement stands in for a long list here.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "data/datamodul.h"
#include "db/TestDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/QueryFetch.h"
#include "pg/PostgresServer.h"

namespace halvenk {
namespace {

using namespace std::chrono_literals;

class StatementCancelTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Available()) GTEST_SKIP() << server_.Why();
    SignIn(module_.OraSession1, server_.Server(), u"hastane", u"gizli");
  }

  std::string Run(const UString& sql) {
    TOraQuery query;
    query.SetSession(&module_.OraSession1);
    query.SetSQL({sql});
    query.Execute();
    std::vector<std::string> rows = test::RowStrings(query);
    return rows.size() == 1 ? rows[0] : "(" + std::to_string(rows.size()) + " rows)";
  }

  test::TPostgresServer& server_ = test::TPostgresServer::Get();
  Tdm module_;
};

TEST_F(StatementCancelTest, shouldStopASlowStatementAtTheServerAndKeepTheSessionReady) {
  TOraQuery slow;
  slow.SetSession(&module_.OraSession1);
  slow.SetSQL({u"select pg_sleep(120) as S, 1 as N"});
  TQueryFetch fetch(slow);
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      fetch.Run();
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
  });
  std::this_thread::sleep_for(1s);  // the server is sleeping in the statement
  EXPECT_FALSE(done);
  fetch.Cancel();
  // A statement that was not stopped would keep the worker for two minutes.
  for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(done) << "the statement was not stopped at the server";
  worker.join();
  EXPECT_FALSE(failure);
  EXPECT_TRUE(fetch.Cancelled());
  EXPECT_FALSE(fetch.Rows().Active());
  // The server runs no such statement any more, and the session runs the next one.
  EXPECT_EQ(Run(u"select count(*) as N from pg_stat_activity "
                u"where state = 'active' and query like 'select pg_sleep(120)%'"),
            "0");
  EXPECT_EQ(Run(u"select 'Işık' as AD, 42 as N"), "Işık|42");
}

}  // namespace
}  // namespace halvenk
