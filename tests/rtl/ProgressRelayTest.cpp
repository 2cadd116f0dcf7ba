// Work on a worker thread whose progress reaches the owner on the owner's thread.
#include "platform/rtl/ProgressRelay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace halvenk {
namespace {

TEST(ProgressRelay, shouldRelayEveryPositionInOrderOnTheOwnersThread) {
  TProgressRelay relay;
  const std::thread::id owner = std::this_thread::get_id();
  std::vector<int> seen;
  bool elsewhere = false;
  relay.Run(
      [&] {
        relay.Report(3);
        relay.Report(2);  // never back
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * TProgressRelay::kRelayInterval));
        relay.Report(9);
      },
      [&](int APosition) {
        elsewhere |= std::this_thread::get_id() != owner;
        seen.push_back(APosition);
      });
  EXPECT_FALSE(elsewhere);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 9);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1]) << i;
    EXPECT_LE(seen[i] - seen[i - 1], 1) << i;
  }
}

TEST(ProgressRelay, shouldGiveTheOwnerItsTurnsWhileTheWorkReportsNothing) {
  // The work waits, silent, until the owner has been called a few times more; without the
  // owner's turns it would wait out its whole limit.
  TProgressRelay relay;
  std::atomic<int> turns{0};
  bool released = false;
  relay.Run(
      [&] {
        relay.Report(1);
        const int from = turns.load();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (turns.load() < from + 5 && std::chrono::steady_clock::now() < limit)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        released = turns.load() >= from + 5;
      },
      [&](int) { ++turns; });
  EXPECT_TRUE(released);
}

TEST(ProgressRelay, shouldStopTheWorkWhenTheOwnerThrowsAndPassTheWorksOwnFailureOn) {
  TProgressRelay relay;
  // The owner cancels at position 5: the work is stopped at its next report, and Run returns
  // the owner's exception only once the work has ended.
  std::atomic<bool> ended{false};
  int reported = 0;
  try {
    relay.Run(
        [&] {
          struct TEnd {
            std::atomic<bool>& Ended;
            ~TEnd() { Ended = true; }
          } end{ended};
          for (reported = 0; reported < 1000000; ++reported) {
            relay.Report(reported);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
          }
        },
        [&](int APosition) {
          if (APosition >= 5) throw EConvertError(u"cancelled by the owner");
        });
    ADD_FAILURE() << "the owner's exception was swallowed";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"cancelled by the owner");
  }
  EXPECT_TRUE(ended.load());
  EXPECT_LT(reported, 1000000);

  // A failure of the work itself reaches the owner after every position it reached.
  std::vector<int> seen;
  EXPECT_THROW(relay.Run(
                   [&] {
                     relay.Report(4);
                     throw EListError(u"the work failed");
                   },
                   [&](int APosition) { seen.push_back(APosition); }),
               EListError);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 4);
}

}  // namespace
}  // namespace halvenk
