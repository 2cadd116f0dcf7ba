// The block-parallel deflate of a large part: blocks are cut by byte counts only, so the bytes
// are the same whatever the number of workers, the thread timing and the cuts of the writes; the
// joined stream is one valid zlib stream of the data; a worker's failure reaches the writer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>

#include "export/zip/dxCompressedStream.h"
#include "export/zip/dxCompressedStreamBlocks.h"
#include "support/GoldenBytes.h"
#include "support/ZipReader.h"

namespace halvenk {
namespace {

using detail::TdxDeflateBlockSettings;
using detail::TdxScopedDeflateBlockSettings;

// Worksheet-like text: repeats within and across blocks, so dictionaries matter.
std::string SheetLikeData(size_t size, unsigned seed = 99) {
  std::mt19937 rng(seed);
  static const char* words[] = {
      "Ay\xC5\x9F"
      "eg\xC3\xBCl",
      "Mehmet", "Kaya", "Dahiliye", "SGK"};
  std::string s;
  for (int row = 1; s.size() < size; ++row) {
    s += "<row r=\"" + std::to_string(row) + "\">";
    for (int c = 0; c < 6; ++c)
      s += "<c s=\"" + std::to_string(rng() % 4) + "\"><v>" + words[rng() % 5] +
           std::to_string(rng() % 900) + "</v></c>";
    s += "</row>";
  }
  s.resize(size);
  return s;
}

// Inflates a complete zlib stream, checking its header and Adler-32 trailer.
std::string Uncompressed(const std::string& zlib, size_t size) {
  std::string out(size + 1, '\0');
  uLongf out_size = uLongf(out.size());
  int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &out_size,
                      reinterpret_cast<const Bytef*>(zlib.data()), uLong(zlib.size()));
  EXPECT_EQ(rc, Z_OK);
  out.resize(out_size);
  return out;
}

struct TResult {
  std::string zlib;
  uint32_t crc = 0;
  uint64_t size = 0;
};

// Writes the data in random cuts (seeded) and finishes the stream.
TResult Deflate(const std::string& data, unsigned cut_seed,
                TZCompressionLevel level = TZCompressionLevel::zcDefault) {
  TdxCompressedStream s(level);
  std::mt19937 rng(cut_seed);
  for (size_t at = 0; at < data.size();) {
    size_t n = std::min<size_t>(cut_seed == 0 ? data.size() : 1 + rng() % 5000, data.size() - at);
    s.WriteBuffer(data.data() + at, n);
    at += n;
  }
  s.Flush();
  return {s.Buffer().ToString(), s.CRC32(), s.UncompressedSize()};
}

// A hook that sleeps a random while on the worker before each block, so blocks finish out of
// order and the producer both waits and runs ahead.
std::function<void(size_t)> RandomDelays(unsigned seed) {
  auto rng = std::make_shared<std::mt19937>(seed);
  auto mutex = std::make_shared<std::mutex>();
  return [rng, mutex](size_t) {
    unsigned us;
    {
      std::lock_guard lock(*mutex);
      us = (*rng)() % 400;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(us));
  };
}

TEST(DeflateBlocksTest, SameBytesWhateverTheWorkersTheTimingAndTheCuts) {
  const std::string data = SheetLikeData(700 * 1000 + 17);
  const uint32_t crc = test::ReferenceCRC32(data);
  // Blocks smaller than the 32 KiB dictionary (it then spans several blocks), a little larger,
  // and of an odd size.
  for (size_t block_size : {size_t(1000), size_t(40000), size_t(65536 + 7)}) {
    SCOPED_TRACE("block size " + std::to_string(block_size));
    TResult reference;
    {
      TdxScopedDeflateBlockSettings one_worker({block_size, 1, nullptr});
      reference = Deflate(data, 0);
    }
    EXPECT_EQ(Uncompressed(reference.zlib, data.size()), data);
    EXPECT_EQ(reference.crc, crc);
    EXPECT_EQ(reference.size, data.size());
    for (unsigned run = 0; run < 6; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      TdxScopedDeflateBlockSettings settings({block_size, 2 + run % 3, RandomDelays(run)});
      TResult r = Deflate(data, run + 1);
      EXPECT_TRUE(test::SameBytes(reference.zlib, r.zlib));
      EXPECT_EQ(r.crc, crc);
    }
  }
}

TEST(DeflateBlocksTest, BlockBoundariesAndLevels) {
  constexpr size_t kBlock = 50000;
  TdxScopedDeflateBlockSettings settings({kBlock, 2, nullptr});
  struct Case {
    const char* name;
    size_t size;
    bool one_shot;  // fits in one block, so zlib's one-shot bytes
  } cases[] = {
      {"empty", 0, true},
      {"one byte short of a block", kBlock - 1, true},
      {"exactly one block", kBlock, true},
      {"one byte into the second block", kBlock + 1, false},
      {"exactly two blocks", 2 * kBlock, false},
      {"many blocks and a tail", 9 * kBlock + 321, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = SheetLikeData(c.size, unsigned(c.size));
    TResult r = Deflate(data, 7);
    EXPECT_EQ(Uncompressed(r.zlib, data.size()), data);
    EXPECT_EQ(r.crc, test::ReferenceCRC32(data));
    EXPECT_EQ(r.size, data.size());
    if (c.one_shot) {
      EXPECT_TRUE(test::SameBytes(test::OneShotZlib(data, Z_DEFAULT_COMPRESSION), r.zlib));
    }
  }
  // The zlib header of a joined stream is the one zlib writes for the level.
  const std::string data = SheetLikeData(3 * kBlock);
  struct Level {
    const char* name;
    TZCompressionLevel level;
    int zlib_level;
  } levels[] = {
      {"none", TZCompressionLevel::zcNone, 0},
      {"fastest", TZCompressionLevel::zcFastest, 1},
      {"default", TZCompressionLevel::zcDefault, Z_DEFAULT_COMPRESSION},
      {"max", TZCompressionLevel::zcMax, 9},
  };
  for (const Level& l : levels) {
    SCOPED_TRACE(l.name);
    TResult r = Deflate(data, 3, l.level);
    EXPECT_EQ(r.zlib.substr(0, 2), test::OneShotZlib(data, l.zlib_level).substr(0, 2));
    EXPECT_EQ(Uncompressed(r.zlib, data.size()), data);
    // The raw deflate between header and trailer is what the archive stores.
    EXPECT_EQ(test::InflateRaw(r.zlib.substr(2, r.zlib.size() - 6)), data);
  }
}

// A worker that fails (a zlib error, memory running out) fails the writer's next Write or its
// Flush with the compressor's error; the other workers stop and the stream is destroyed without
// hanging.
TEST(DeflateBlocksTest, AWorkerFailureReachesTheWriter) {
  const std::string data = SheetLikeData(400 * 1000);
  constexpr size_t kBlock = 10000;  // 40 blocks
  struct Case {
    const char* name;
    size_t failing_block;
    bool out_of_memory;
  } cases[] = {
      {"first block", 0, false},
      {"a middle block", 17, true},
      {"the last block", 39, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto delays = RandomDelays(unsigned(c.failing_block));
    TdxScopedDeflateBlockSettings settings({kBlock, 3, [&c, delays](size_t index) {
                                              delays(index);
                                              if (index != c.failing_block) return;
                                              if (c.out_of_memory) throw std::bad_alloc();
                                              throw EdxZIPException(
                                                  u"Compression failed: injected");
                                            }});
    auto s = std::make_unique<TdxCompressedStream>();
    try {
      for (size_t at = 0; at < data.size(); at += 4096)
        s->WriteBuffer(data.data() + at, std::min<size_t>(4096, data.size() - at));
      s->Flush();
      ADD_FAILURE() << "no error";
    } catch (const EdxZIPException& e) {
      EXPECT_EQ(e.Message, c.out_of_memory ? u"Compression failed: insufficient memory"
                                           : u"Compression failed: injected");
    }
    EXPECT_FALSE(s->Flushed());
    EXPECT_ANY_THROW(s->Flush());  // still failed, never a half stream
    s.reset();
  }
}

}  // namespace
}  // namespace halvenk
