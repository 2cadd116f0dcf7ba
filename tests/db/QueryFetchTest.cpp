// A query's statement run on another thread through a fetch: its cancel stops the statement at
// the database, the session stays usable, and a session that goes waits for the run on it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "db/TestDatabase.h"
#include "platform/db/Query.h"
#include "platform/db/QueryFetch.h"
#include "platform/db/Session.h"

namespace halvenk {
namespace {

using namespace std::chrono_literals;

// Counts to a billion: minutes of work, unless the database is told to stop.
const UString kEndless =
    u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000000) "
    u"SELECT count(*) AS N FROM c";

// Runs a fetch on a thread of its own, as the window's worker does.
class TFetchThread {
 public:
  explicit TFetchThread(TQueryFetch& AFetch)
      : FThread([this, &AFetch] {
          try {
            AFetch.Run();
          } catch (...) {
            FFailure = std::current_exception();
          }
          FDone = true;
        }) {}
  ~TFetchThread() { FThread.join(); }
  // Whether the run ended within a minute (a statement that was not stopped runs far longer).
  bool Ended() {
    for (int i = 0; i < 600 && !FDone; ++i) std::this_thread::sleep_for(100ms);
    return FDone;
  }
  bool Failed() const { return FFailure != nullptr; }

 private:
  std::atomic<bool> FDone{false};
  std::exception_ptr FFailure;
  std::thread FThread;
};

class QueryFetchTest : public testing::TestWithParam<test::TBackendCase> {
 protected:
  void SetUp() override {
    test::TOdbcTestConfiguration::Get();
    test::TTestDatabase db(path_);
    db.Exec({"CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR2(20))",
             "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
             "INSERT INTO T SELECT x, 'ad ' || x FROM c"});
    session_ = std::make_unique<TOraSession>();
    session_->SetServer(GetParam().Server(path_));
    session_->SetUsername(u"hastane");
    session_->Open();
    query_.SetSession(session_.get());
  }

  test::TTempDir dir_;
  std::string path_ = dir_.File("hastane.db");
  std::unique_ptr<TOraSession> session_;
  TOraQuery query_;
};

TEST_P(QueryFetchTest, shouldReadEveryRowOffTheQueryAndHandThemOverWithoutACopy) {
  query_.SetSQL({u"SELECT ID, NAME FROM T ORDER BY ID"});
  TQueryFetch fetch(query_);
  {
    TFetchThread worker(fetch);
    ASSERT_TRUE(worker.Ended());
    EXPECT_FALSE(worker.Failed());
  }
  EXPECT_FALSE(fetch.Cancelled());
  EXPECT_EQ(fetch.RowsFetched(), 1000);
  EXPECT_FALSE(query_.Active());  // the query is untouched until it adopts the rows
  query_.Adopt(fetch);
  ASSERT_TRUE(query_.Active());
  EXPECT_EQ(query_.RecordCount(), 1000);
  EXPECT_EQ(query_.CurrentRecord(), 0);
  EXPECT_EQ(query_.TextValue(999, 1), u"ad 1000");
}

TEST_P(QueryFetchTest, shouldStopTheRunningStatementAtTheDatabaseAndKeepTheSessionUsable) {
  query_.SetSQL({kEndless});
  TQueryFetch fetch(query_);
  {
    TFetchThread worker(fetch);
    std::this_thread::sleep_for(300ms);  // the statement is at work
    fetch.Cancel();
    EXPECT_TRUE(worker.Ended()) << "the statement was not stopped";
    if (!worker.Ended()) fetch.Cancel();
    EXPECT_FALSE(worker.Failed());  // a cancelled run is not a failure
  }
  EXPECT_TRUE(fetch.Cancelled());
  EXPECT_EQ(fetch.RowsFetched(), 0);
  // The next statement runs on the same connection.
  query_.SetSQL({u"SELECT count(*) AS N FROM T"});
  query_.Execute();
  EXPECT_EQ(query_.NumberValue(0, 0), 1000);
}

TEST_P(QueryFetchTest, shouldNotStartAStatementCancelledBeforeItsRun) {
  query_.SetSQL({kEndless});
  TQueryFetch fetch(query_);
  fetch.Cancel();
  fetch.Run();
  EXPECT_TRUE(fetch.Cancelled());
  EXPECT_FALSE(fetch.Rows().Active());
}

TEST_P(QueryFetchTest, shouldLetTheSessionGoOnlyOnceTheRunOnItHasStopped) {
  query_.SetSQL({kEndless});
  TQueryFetch fetch(query_);
  TQueryFetch later(query_);
  {
    TFetchThread worker(fetch);
    std::this_thread::sleep_for(300ms);
    session_.reset();  // stops the statement and waits for the run to let go of the session
    EXPECT_TRUE(worker.Ended());
    EXPECT_FALSE(worker.Failed());
  }
  EXPECT_TRUE(fetch.Cancelled());
  EXPECT_EQ(query_.Session(), nullptr);
  // A fetch made before the session went and run after it finds nothing to run on.
  later.Run();
  EXPECT_TRUE(later.Cancelled());
  EXPECT_FALSE(later.Rows().Active());
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryFetchTest,
                         testing::Values(test::kSQLiteBackend, test::kOdbcBackend),
                         test::BackendName);

}  // namespace
}  // namespace halvenk
