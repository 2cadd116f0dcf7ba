// When a run signs in again: a statement that fails on a live link is not rerun, a statement
// that fails because the link died is rerun once after one sign-in, and a server that is still
// away is asked once per run, never twice. The session signs in through a factory whose
// connections the test cuts and whose server it stops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DBError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

namespace halvenk {
namespace {

// What the pretend server does and what it was asked.
struct TServerState {
  bool Up = true;
  bool NextStatementFails = false;  // a statement error on a live link (a missing table)
  int SignIns = 0;                  // connection attempts, refused ones included
  int Statements = 0;
  int Generation = 0;  // bumped to cut every connection made so far
};

class TEmptyReader : public detail::TResultReader {
 public:
  int ColumnCount() const override { return 1; }
  detail::TColumnInfo Column(int) const override {
    return {u"X", TFieldType::ftWideString, 10, false};
  }
  bool Next() override { return false; }
  void Read(int, const TFieldDef&, TMemDataSet&, int) override {}
};

class TPretendConnection : public detail::TConnection {
 public:
  explicit TPretendConnection(TServerState& AState)
      : FState(AState), FGeneration(AState.Generation) {}
  TSessionBackend Backend() const override { return TSessionBackend::sbODBC; }
  TSqlDialect Dialect() const override { return TSqlDialect::sdOracle; }
  std::unique_ptr<detail::TResultReader> Execute(const UString&,
                                                 const std::vector<Variant>&) override {
    ++FState.Statements;
    if (Lost()) throw EDatabaseError(u"Communication link failure", 0, u"08S01");
    if (FState.NextStatementFails) {
      FState.NextStatementFails = false;
      throw EDatabaseError(u"ORA-00942: table or view does not exist", 942, u"42S02");
    }
    return std::make_unique<TEmptyReader>();
  }
  bool Lost() override { return FGeneration != FState.Generation || !FState.Up; }
  void Cancel() override {}  // every pretend statement ends at once

 private:
  TServerState& FState;
  int FGeneration;
};

class TPretendFactory : public IConnectionFactory {
 public:
  explicit TPretendFactory(TServerState& AState) : FState(AState) {}
  std::unique_ptr<detail::TConnection> Connect(const UString&, const UString&,
                                               const UString&) override {
    ++FState.SignIns;
    if (!FState.Up) throw EDatabaseError(u"TNS:no listener", 12541, u"08001");
    return std::make_unique<TPretendConnection>(FState);
  }

 private:
  TServerState& FState;
};

// One step of a case: what happens to the server before a run, and what the run shows.
struct TStep {
  bool CutLink = false;  // the network drops every open connection
  bool ServerUp = true;  // the server's state during the run
  bool StatementFails = false;
  const char16_t* Error;  // the run's message, or nullptr for a run that succeeds
  int SignIns;            // connection attempts during this run
  int Statements;         // statements sent during this run
};

struct TCase {
  const char* Name;
  bool Open;  // signed in before the first step
  std::vector<TStep> Steps;
};

TEST(ReconnectTest, shouldSignInAgainOnlyForAStatementThatFailedOnALostLink) {
  const TCase cases[] = {
      {"statement error on a live link: no sign-in, no rerun",
       true,
       {{false, true, true, u"ORA-00942: table or view does not exist", 0, 1},
        {false, true, false, nullptr, 0, 1}}},
      {"lost link, server live: one sign-in, one rerun",
       true,
       {{true, true, false, nullptr, 1, 2}, {false, true, false, nullptr, 0, 1}}},
      {"lost link, server still down: one attempt per run",
       true,
       {{true, false, false, u"TNS:no listener", 1, 1},
        {false, false, false, u"TNS:no listener", 1, 0},
        {false, true, false, nullptr, 1, 1}}},
      {"closed session: one error, no sign-in",
       false,
       {{false, true, false, u"Session is not connected", 0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TServerState state;
    TOraSession session;
    session.SetConnectionFactory(std::make_shared<TPretendFactory>(state));
    session.SetServer(u"XE");
    session.SetUsername(u"hastane");
    session.SetPassword(u"gizli");
    if (c.Open) session.Open();
    TOraQuery query;
    query.SetSession(&session);
    query.SetSQL({u"SELECT X FROM T"});
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const TStep& step = c.Steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      if (step.CutLink) ++state.Generation;
      state.Up = step.ServerUp;
      state.NextStatementFails = step.StatementFails;
      const int sign_ins = state.SignIns, statements = state.Statements;
      UString error;
      try {
        query.Execute();
      } catch (const EDatabaseError& e) {
        error = e.Message;
      }
      EXPECT_EQ(error, step.Error ? UString(step.Error) : UString());
      EXPECT_EQ(state.SignIns - sign_ins, step.SignIns);
      EXPECT_EQ(state.Statements - statements, step.Statements);
      EXPECT_EQ(query.Active(), step.Error == nullptr);
    }
  }
}

}  // namespace
}  // namespace halvenk
