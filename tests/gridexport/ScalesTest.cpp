// Scales and the adapter: pixel edges become sheet columns and rows, rectangles become cell
// ranges, sizes reach the provider, and a layout too large for a worksheet is refused before
// anything reaches it.
#include <gtest/gtest.h>

#include <random>

#include "export/grid/cxGridExportScales.h"
#include "gridexport/GridExportTestSupport.h"

namespace halvenk {
namespace {

using gridexporttest::TRecordingProvider;

// Joins a scale's items with single blanks: edges 0, 100 and 250 give "0 100 250", so a whole
// arranged scale is compared as one string.
std::string ScaleText(const TcxExportScale& s) {
  std::string out;
  for (int i = 0; i < s.Count(); ++i) out += (i ? " " : "") + std::to_string(s.Items(i));
  return out;
}

// Writes a cell range as "left:right,top:bottom" with exclusive right and bottom, so the single
// cell at column 1, row 0 reads "1:2,0:1".
std::string RangeText(const TcxExportRect& r) {
  return std::to_string(r.Left) + ":" + std::to_string(r.Right) + "," + std::to_string(r.Top) +
         ":" + std::to_string(r.Bottom);
}

TEST(ExportScales, shouldTurnRegisteredEdgesIntoColumnsRowsAndCellRanges) {
  struct Case {
    const char* name;
    std::vector<TcxRect> registered;
    const char* columns;  // the arranged column scale
    const char* widths;   // SetColumnWidth calls, "i=w" joined by blanks
    TcxRect probe;        // a rectangle to convert
    const char* range;    // its cell range "left:right,top:bottom" (exclusive right and bottom)
  };
  // In the third case the expected column scale still begins at 0 although no rectangle starts
  // there, so the widths are 10 and 30 and the probe falls in column 1. In the fourth, repeated
  // rectangles and the reversed one (left 50, right 0) add only the edges 0 and 50.
  const Case cases[] = {
      {"two neighbours",
       {{0, 0, 100, 20}, {100, 0, 250, 20}},
       "0 100 250",
       "0=100 1=150",
       {100, 0, 250, 20},
       "1:2,0:1"},
      {"a rectangle over both spans two columns",
       {{0, 0, 100, 20}, {100, 0, 250, 20}, {0, 20, 250, 40}},
       "0 100 250",
       "0=100 1=150",
       {0, 20, 250, 40},
       "0:2,1:2"},
      {"10 and 40 only: column 0 stays empty",
       {{10, 0, 40, 20}},
       "0 10 40",
       "0=10 1=30",
       {10, 0, 40, 20},
       "1:2,0:1"},
      {"duplicates appear once",
       {{0, 0, 50, 20}, {0, 0, 50, 20}, {50, 0, 0, 20}, {0, 0, 50, 20}},
       "0 50",
       "0=50",
       {0, 0, 50, 20},
       "0:1,0:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto provider = std::make_shared<TRecordingProvider>();
    TcxGridExportProviderCache cache(provider);
    TcxGridExportProviderAdapter adapter(cache);
    for (const TcxRect& r : c.registered) adapter.AddBounds(r);
    // Arranges the registered edges and sends the sizes to the provider; every conversion in these
    // tests runs only after this call.
    cache.PrepareToExport(false);
    EXPECT_EQ(ScaleText(cache.Columns()), c.columns);
    std::string widths;
    // Each recorded call reads "SetColumnWidth i w". substr(15) drops that 15-character prefix and
    // the first blank becomes "=", so "SetColumnWidth 1 150" turns into "1=150".
    for (const std::string& call : provider->CallsStartingWith("SetColumnWidth ")) {
      std::string rest = call.substr(15);
      widths += (widths.empty() ? "" : " ") + rest.replace(rest.find(' '), 1, "=");
    }
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(RangeText(adapter.RealBoundsToLogicalBounds(c.probe)), c.range);
    // The Ex form, given the adapter's own dimensions, must give the same range as the plain form.
    EXPECT_EQ(RangeText(adapter.RealBoundsToLogicalBoundsEx(c.probe, adapter.GetDimensions())),
              c.range);
  }
}

TEST(ExportScales, shouldSendNothingWhenNoRectangleWasRegistered) {
  auto provider = std::make_shared<TRecordingProvider>();
  TcxGridExportProviderCache cache(provider);
  TcxGridExportProviderAdapter adapter(cache);
  EXPECT_TRUE(adapter.IsEmpty());
  EXPECT_EQ(adapter.GetBoundingRect(), TcxRect{});
  cache.PrepareToExport(false);
  EXPECT_TRUE(cache.IsEmpty());
  // With nothing registered the provider gets no range and no sizes. Commit is still passed on, as
  // the only call.
  EXPECT_TRUE(provider->Calls.empty());  // no range, no sizes, no cell
  cache.Commit(nullptr, nullptr);
  EXPECT_EQ(provider->Calls, std::vector<std::string>{"Commit"});
}

TEST(ExportScales, shouldRaiseTheListIndexErrorWithThePixelPositionOfAnEdgeNeverRegistered) {
  auto provider = std::make_shared<TRecordingProvider>();
  TcxGridExportProviderCache cache(provider);
  TcxGridExportProviderAdapter adapter(cache);
  adapter.AddBounds(TcxRect{0, 0, 100, 20});
  cache.PrepareToExport(false);
  try {
    // 77 is not an edge of the column scale. The lookup fails, and the message carries the pixel
    // value 77, not a column index.
    adapter.RealBoundsToLogicalBounds(TcxRect{0, 0, 77, 20});
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, u"List index out of bounds (77)");
  }
  // A top of 5 is not a row edge either, so the vertical lookup fails in the same way.
  EXPECT_THROW(adapter.RealBoundsToLogicalBounds(TcxRect{0, 5, 100, 20}), EListError);
}

TEST(ExportScales, shouldArrangeLargeListsInParallelExactlyAsSequentially) {
  // The fixed seed makes the lists repeatable. 123457 values drawn from 100001 possible ones must
  // repeat some, so the arranging also has duplicates to drop.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> value(-50000, 50000);
  for (int count : {10001, 123457}) {
    SCOPED_TRACE(count);
    TcxExportScale sequential, parallel;
    for (int i = 0; i < count; ++i) {
      const int32_t v = value(random);
      sequential.Add(v);
      parallel.Add(v);
    }
    sequential.Arrange(TcxExportScale::TSortMode::Sequential);
    parallel.Arrange(TcxExportScale::TSortMode::Parallel);
    ASSERT_EQ(parallel.Count(), sequential.Count());
    for (int i = 0; i < sequential.Count(); ++i)
      ASSERT_EQ(parallel.Items(i), sequential.Items(i)) << i;
    // After Arrange the items rise strictly, which shows that the scale is sorted and holds no
    // duplicates.
    for (int i = 1; i < sequential.Count(); ++i)
      ASSERT_LT(sequential.Items(i - 1), sequential.Items(i));
  }
}

// A list of a large layout's edges grows by a constant factor: a million values added one by one
// and in pairs move the list's memory a handful of times, never once per addition, and every
// value stays where it was added.
TEST(ExportScales, shouldKeepEveryValueAndMoveTheMemoryRarelyAsTheListGrows) {
  TcxExportIntList list;
  int moves = 0;
  size_t capacity = list.Capacity();
  // Each pass adds three consecutive values, i and then the pair i+1, i+2, so item k must equal k.
  // i runs from 0 to 999999 in steps of 3: 333334 passes, giving 1000002 values.
  for (int32_t i = 0; i < 1000000; i += 3) {
    list.Add(i);
    list.AddPairs(i + 1, i + 2);
    ASSERT_GE(list.Capacity(), size_t(list.Count()));
    // Any change of capacity is counted as one move of the list's memory.
    if (list.Capacity() != capacity) ++moves, capacity = list.Capacity();
  }
  EXPECT_LE(moves, 12);  // doubling from about a thousand reaches a million in ten steps
  ASSERT_EQ(list.Count(), 1000002);
  for (int i = 0; i < list.Count(); ++i) ASSERT_EQ(list.Items(i), i) << i;
}

TEST(ExportScales, shouldRefuseASheetTooLargeBeforeAnythingReachesTheProvider) {
  struct Case {
    const char* name;
    int columns, rows;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"the largest sheet", 16384, 1048576, ""},
      {"one row too many", 3, 1048577,
       "Liste bir çalışma sayfasına sığmıyor: 1048577 satır gerekiyor, bir sayfada en çok 1048576 "
       "satır olabilir."},
      {"one column too many", 16385, 2,
       "Liste bir çalışma sayfasına sığmıyor: 16385 sütun gerekiyor, bir sayfada en çok 16384 "
       "sütun olabilir."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto provider = std::make_shared<TRecordingProvider>();
    TcxGridExportProviderCache cache(provider);
    TcxGridExportProviderAdapter adapter(cache);
    // Column i spans pixels i*10 to i*10+10 and row i spans i*20 to i*20+20. Neighbouring spans
    // share an edge, so n spans give n columns or rows.
    for (int i = 0; i < c.columns; ++i) adapter.AddRangeHorz(i * 10, i * 10 + 10);
    for (int i = 0; i < c.rows; ++i) adapter.AddRangeVert(i * 20, i * 20 + 20);
    // A non-empty message marks a case that must be refused.
    if (*c.message) {
      try {
        cache.PrepareToExport(false);
        FAIL() << "accepted";
      } catch (const EcxGridExport& e) {
        EXPECT_EQ(ToUtf8(e.Message), c.message);
      }
      // The refusal comes from PrepareToExport before any call, so the provider's log stays empty.
      EXPECT_TRUE(provider->Calls.empty());
    } else {
      cache.PrepareToExport(false);
      EXPECT_EQ(provider->Calls.front(),
                "SetRange " + std::to_string(c.columns) + " " + std::to_string(c.rows));
      // One SetRange and then one size call per column and per row. For the largest sheet that is
      // 1 + 16384 + 1048576 calls.
      EXPECT_EQ(provider->Calls.size(), size_t(1 + c.columns + c.rows));
      // The last cell of the largest sheet is found in both scales.
      const TcxExportRect last = adapter.RealBoundsToLogicalBoundsEx(
          TcxRect{(c.columns - 1) * 10, (c.rows - 1) * 20, c.columns * 10, c.rows * 20},
          adapter.GetDimensions());
      EXPECT_EQ(RangeText(last), std::to_string(c.columns - 1) + ":" + std::to_string(c.columns) +
                                     "," + std::to_string(c.rows - 1) + ":" +
                                     std::to_string(c.rows));
    }
  }
}

}  // namespace
}  // namespace halvenk
