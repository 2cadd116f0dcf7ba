// The export's large working lists (the records, the visual items, the scales) are built before
// the workbook grows and freed before it is saved: freeing them gives their memory back to the
// system, even where the heap would keep a block of that size below the ones allocated after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "export/grid/cxGridExportMemory.h"
#include "export/grid/cxGridExportScales.h"

namespace halvenk {
namespace {

int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * int64_t(sysconf(_SC_PAGESIZE));
}

#if defined(__GLIBC__)
// A heap that keeps blocks of up to 32 MiB itself and gives back only a free end of 64 MiB, as
// glibc's does after a program has freed a few large blocks (a dataset loaded, say).
class TKeepingHeap {
 public:
  TKeepingHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  }
  ~TKeepingHeap() {
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
  }
};

TEST(ExportMemory, shouldGiveALargeWorkingListBackWhenFreedBelowLaterBlocks) {
  TKeepingHeap heap;
  constexpr int32_t kValues = 4 << 20;  // 16 MiB, as the row scale of a list of two million rows
  // Given a scale filled with a large list's edges, and the workbook's blocks allocated after it
  TcxExportScale scale;
  for (int32_t i = 0; i < kValues; ++i) scale.Add(i);
  auto later = std::make_unique<char[]>(1 << 20);
  for (size_t i = 0; i < (1 << 20); i += 4096) later[i] = 1;
  const int64_t filled = ResidentBytes();
  // When the scale is emptied
  scale.Clear();
  // Then most of its memory is no longer resident
  EXPECT_GT(filled - ResidentBytes(), int64_t(kValues) * 4 * 3 / 4);
  EXPECT_EQ(later[4096], 1);
}
#endif

// A list grown past the size from which its blocks come from the system, and shrunk below it
// again, keeps its values (each block goes back the way it came).
TEST(ExportMemory, shouldKeepTheValuesOfAListGrowingAcrossTheLargeBlockSize) {
  TcxLargeVector<uint64_t> list;
  EXPECT_EQ(list.capacity(), 0u);
  const size_t count = cxLargeBlockSize / sizeof(uint64_t) * 3;
  for (size_t i = 0; i < count; ++i) list.push_back(i * 7);
  for (size_t i = 0; i < count; ++i) ASSERT_EQ(list[i], i * 7) << i;
  list.resize(3);
  list.shrink_to_fit();
  EXPECT_EQ(list[2], 14u);
}

}  // namespace
}  // namespace halvenk
