// The save with the worksheet deflated on several threads: a compressor thread that fails
// fails the save with the compressor's error, leaving an existing target untouched and no
// temporary file; and the file's bytes do not depend on the threads' timing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <random>
#include <set>
#include <thread>

#include "export/provider/cxExportProviders.h"
#include "export/zip/dxCompressedStream.h"
#include "export/zip/dxCompressedStreamBlocks.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "provider/SaveTestSupport.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

namespace fs = std::filesystem;
using detail::TdxDeflateBlockSettings;
using detail::TdxScopedDeflateBlockSettings;

// Blocks this small cut the worksheet and the shared strings into dozens of blocks.
constexpr size_t kBlock = 8 * 1024;

using test::FolderEntries;
using test::ReadFileBytes;

// Each test saves into dir_, a folder that the base fixture provides, and then checks what is left
// in that folder.
class CompressorThreadsTest : public test::TSaveTest {
 protected:
  // Saves a list of 3,000 styled rows (texts, numbers, dates) to APath.
  static void Save(const std::string& APath) {
    // Provider hands back a base pointer, and the cast reaches the members used below. A provider
    // of another class would leave the pointer null.
    auto provider = std::dynamic_pointer_cast<TcxExportProvider>(
        TcxExport::Provider(cxExportToXlsx, FromUtf8(APath)));
    const int style = provider->RegisterStyle(DefaultCellStyle());
    provider->SetCellValue(0, 0, Variant(u"Hasta"), u"", vdftAuto);
    // Row 0 holds the header, so rows 1 to 2999 give 3,000 rows in all. Since row * 7919 % 1000
    // takes at most 1,000 values, texts repeat. For row 1 it gives 919, which is the "Işık 919"
    // checked in A2 by the next test.
    for (int row = 1; row < 3000; ++row) {
      provider->SetCellValue(0, row, Variant(u"Işık " + IntToStr(row * 7919 % 1000)), u"",
                             vdftAuto);
      // The last row, 2999, gives 2999 * 1.5 = 4498.5, which is the value checked in B3000.
      provider->SetCellValue(1, row, Variant(double(row) * 1.5), u"", vdftAuto);
      // The day numbers cycle through 400 values, from 45000 to 45399.
      provider->SetCellValue(2, row, Variant::FromDate(45000 + row % 400), u"", vdftAuto);
      for (int col = 0; col < 3; ++col) provider->SetCellStyle(col, row, style);
    }
    provider->Commit(nullptr, nullptr);
  }
};

TEST_F(CompressorThreadsTest, AFailingCompressorThreadLeavesTheTargetAndNoTemporaryFile) {
  const std::string target = dir_.File("rapor.xlsx");
  const std::string old_bytes = "the previous workbook, which must survive a failed save";
  // The case names the block index at which the injected hook throws, whether it throws
  // std::bad_alloc instead of a ZIP error, and the message the save must raise.
  struct Case {
    const char* name;
    size_t failing_block;
    bool out_of_memory;
    const char16_t* message;
  } cases[] = {
      {"first block, zlib error", 0, false, u"Compression failed: injected"},
      {"a later block, out of memory", 9, true, u"Compression failed: insufficient memory"},
      {"a late block, zlib error", 30, false, u"Compression failed: injected"},
  };
  // The cases with an existing target run first. Each of them removes the target at its end, so
  // the folder is empty when the new-file cases start.
  for (bool target_exists : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (target_exists ? ", over a file" : ", new file"));
      if (target_exists) std::ofstream(target, std::ios::binary) << old_bytes;
      // Blocks of kBlock bytes are compressed on 2 threads. The hook receives each block's index
      // and throws only at the case's block. The settings object lives only through this
      // iteration.
      TdxScopedDeflateBlockSettings settings({kBlock, 2, [&c](size_t index) {
                                                if (index != c.failing_block) return;
                                                // A std::bad_alloc must come back as an
                                                // EdxZIPException with the insufficient-memory
                                                // message, not as bad_alloc itself.
                                                if (c.out_of_memory) throw std::bad_alloc();
                                                throw EdxZIPException(
                                                    u"Compression failed: injected");
                                              }});
      // A save that returns is a failure here, and an exception of any other type escapes and
      // fails the test.
      try {
        Save(target);
        ADD_FAILURE() << "the save succeeded";
      } catch (const EdxZIPException& e) {
        EXPECT_EQ(e.Message, c.message);
      }
      if (target_exists) {
        // The target must be the folder's only entry, which shows that no temporary file remains
        // beside it.
        EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
        EXPECT_EQ(ReadFileBytes(target), old_bytes);
        fs::remove(target);
      } else {
        // Without a prior target, the failed save must leave nothing at all in the folder.
        EXPECT_TRUE(fs::is_empty(dir_.path()));
      }
    }
  }
}

TEST_F(CompressorThreadsTest, SameFileWhateverTheThreadsAndTheirTiming) {
  const std::string reference_path = dir_.File("reference.xlsx");
  {
    // One thread and no hook produce the reference bytes that every threaded run must match.
    TdxScopedDeflateBlockSettings one_thread({kBlock, 1, nullptr});
    Save(reference_path);
  }
  const std::string reference = ReadFileBytes(reference_path);
  EXPECT_TRUE(test::CheckSavedWorkbook(
      reference_path, {"cell A1 s \"Hasta\"", "cell B3000 n 4498.5", "cell A2 s \"Işık 919\""}));
  // The fixed seed fixes the sequence of per-run seeds, though the thread timing itself still
  // varies.
  std::mt19937 seeds(5);
  for (unsigned run = 0; run < 4; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The hook runs on several compressor threads. Each copy of the lambda shares one generator
    // through the shared pointer, and the mutex serializes draws from it.
    auto rng = std::make_shared<std::mt19937>(seeds());
    auto mutex = std::make_shared<std::mutex>();
    // Runs 0 to 3 use 2, 3, 4 and 2 threads. Each block waits 0 to 299 microseconds before it is
    // compressed, which shuffles the order in which blocks finish.
    TdxScopedDeflateBlockSettings settings({kBlock, 2 + run % 3, [rng, mutex](size_t) {
                                              unsigned us;
                                              {
                                                std::lock_guard lock(*mutex);
                                                us = (*rng)() % 300;
                                              }
                                              std::this_thread::sleep_for(
                                                  std::chrono::microseconds(us));
                                            }});
    const std::string path = dir_.File("run" + std::to_string(run) + ".xlsx");
    Save(path);
    EXPECT_EQ(ReadFileBytes(path), reference);
  }
}

}  // namespace
}  // namespace halvenk
