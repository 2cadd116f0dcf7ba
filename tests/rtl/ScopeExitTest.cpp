// Scope guards: which guard runs on which way out, in which order, and which error the caller
// sees when an undo fails too.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/rtl/ScopeExit.h"

namespace halvenk {
namespace {

// Leaves a scope holding one guard of each kind, by return or by an exception, and tells
// which guards ran ("exit", "fail"), in the order they ran.
std::string RunScope(bool AThrow) {
  std::string ran;
  try {
    TScopeExit on_exit([&] { ran += "exit "; });
    TScopeFail on_fail([&] { ran += "fail "; });
    if (AThrow) throw std::runtime_error("work failed");
  } catch (const std::runtime_error&) {
    ran += "caught";
  }
  return ran;
}

TEST(ScopeExitTest, shouldRunTheExitGuardAlwaysAndTheFailGuardOnlyOnAnException) {
  EXPECT_EQ(RunScope(false), "exit ");
  // The later guard first, both before the handler.
  EXPECT_EQ(RunScope(true), "fail exit caught");
}

// A scope that ends normally inside a destructor that runs while an exception unwinds the
// stack has not failed: its fail guard keeps still, its exit guard runs.
TEST(ScopeExitTest, shouldTellAScopeEndingNormallyDuringUnwindingFromAFailingOne) {
  std::string ran;
  struct TCleanUp {
    std::string& Ran;
    ~TCleanUp() {
      TScopeExit on_exit([&] { Ran += "inner-exit "; });
      TScopeFail on_fail([&] { Ran += "inner-fail "; });
    }
  };
  try {
    TCleanUp clean_up{ran};
    throw std::runtime_error("outer");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(ran, "inner-exit ");
}

TEST(ScopeExitTest, shouldReportTheFirstErrorWhenTheUndoFailsToo) {
  struct Case {
    const char* name;
    bool work_fails;
    std::string expected;  // the message the caller catches
  };
  const Case cases[] = {
      {"the work failed, then the undo", true, "work"},
      {"only the undo failed", false, "undo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string caught;
    try {
      TScopeExit undo([] { throw std::runtime_error("undo"); });
      if (c.work_fails) throw std::runtime_error("work");
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    EXPECT_EQ(caught, c.expected);
  }
  // A failing fail guard keeps the work's error too.
  std::string caught;
  try {
    TScopeFail undo([] { throw std::logic_error("undo"); });
    throw std::runtime_error("work");
  } catch (const std::exception& e) {
    caught = e.what();
  }
  EXPECT_EQ(caught, "work");
}

}  // namespace
}  // namespace halvenk
