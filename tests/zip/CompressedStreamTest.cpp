// The deflating stream: its output is the same bytes however the input is cut into writes (so
// deflating on workers while the producer goes on changes nothing), a part that fits in one
// block is zlib's one-shot output, and the CRC and size follow the data.
#include "export/zip/dxCompressedStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <string>

#include "support/GoldenBytes.h"
#include "support/ZipReader.h"

namespace halvenk {
namespace {

// XML-like text with repeats and noise, the shape of a worksheet part.
std::string SampleData(size_t size) {
  std::mt19937 rng(12345);
  std::string s;
  static const char* names[] = {
      "Ay\xC5\x9F"
      "eg\xC3\xBCl",
      "Mehmet", "Kaya", "Y\xC4\xB1lmaz", "Dahiliye"};
  int row = 1;
  while (s.size() < size) {
    s += "<row r=\"" + std::to_string(row) + "\" ht=\"12.75\" customHeight=\"true\">";
    for (int c = 0; c < 11; ++c) {
      s += "<c r=\"" + std::string(1, char('A' + c)) + std::to_string(row) +
           "\" s=\"2\" t=\"s\"><v>";
      s += std::to_string(rng() % 5000) + "</v></c>";
      if (rng() % 7 == 0) s += names[rng() % 5];
    }
    s += "</row>";
    ++row;
  }
  s.resize(size);
  return s;
}

std::string Deflated(TdxCompressedStream& s) {
  s.Flush();
  return s.Buffer().ToString();
}

TEST(CompressedStreamTest, OutputDoesNotDependOnHowTheInputIsSplit) {
  // Larger than several blocks, so the workers run.
  const std::string data = SampleData(3 * 1024 * 1024 + 12345);
  std::string expected;
  {
    TdxCompressedStream s;
    s.WriteBuffer(data.data(), data.size());
    expected = Deflated(s);
  }
  // A complete zlib stream of the data (uncompress checks the Adler-32 trailer), within 2 % of
  // the one-shot size.
  std::string back(data.size(), '\0');
  uLongf back_size = uLongf(back.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &back_size,
                       reinterpret_cast<const Bytef*>(expected.data()), uLong(expected.size())),
            Z_OK);
  EXPECT_EQ(back, data);
  EXPECT_LE(double(expected.size()),
            1.02 * double(test::OneShotZlib(data, Z_DEFAULT_COMPRESSION).size()));
  struct Case {
    const char* name;
    std::vector<size_t> pattern;  // write sizes, repeated until the data run out
  } cases[] = {
      {"one write", {data.size()}},
      {"single bytes then large", {1, 1, 1, 999999}},
      {"odd sizes", {7, 65536, 3, 262143, 262145}},
      {"the XML writer's buffer size", {65536}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdxCompressedStream s(TZCompressionLevel::zcDefault, 1 << 20);
    size_t at = 0, k = 0;
    while (at < data.size()) {
      size_t n = std::min(c.pattern[k++ % c.pattern.size()], data.size() - at);
      EXPECT_EQ(s.Write(data.data() + at, n), n);
      at += n;
    }
    EXPECT_TRUE(test::SameBytes(expected, Deflated(s)));
    EXPECT_EQ(s.CRC32(), test::ReferenceCRC32(data));
    EXPECT_EQ(s.UncompressedSize(), data.size());
  }
  // Random cuts, as a producer of varying element sizes makes them.
  std::mt19937 rng(7);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("random cuts " + std::to_string(round));
    TdxCompressedStream s;
    for (size_t at = 0; at < data.size();) {
      size_t n = std::min<size_t>(1 + rng() % 100000, data.size() - at);
      s.WriteBuffer(data.data() + at, n);
      at += n;
    }
    EXPECT_TRUE(test::SameBytes(expected, Deflated(s)));
  }
}

TEST(CompressedStreamTest, SmallPartsAndLevels) {
  struct Case {
    const char* name;
    TZCompressionLevel level;
    int zlib_level;
    size_t size;
  } cases[] = {
      {"default, small", TZCompressionLevel::zcDefault, Z_DEFAULT_COMPRESSION, 1000},
      {"none", TZCompressionLevel::zcNone, 0, 300000},
      {"fastest", TZCompressionLevel::zcFastest, 1, 300000},
      {"max", TZCompressionLevel::zcMax, 9, 300000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = SampleData(c.size);
    TdxCompressedStream s(c.level);
    s.WriteBuffer(data.data(), data.size());
    std::string zlib = Deflated(s);
    // Stored blocks (level 0) are cut where the output buffer ends, so only the compressing
    // levels are pinned to the one-shot bytes.
    if (c.zlib_level != 0) {
      EXPECT_TRUE(test::SameBytes(test::OneShotZlib(data, c.zlib_level), zlib));
    }
    // A zlib stream: header 78 xx, and the raw deflate between header and trailer inflates back.
    ASSERT_GT(zlib.size(), 6u);
    EXPECT_EQ(uint8_t(zlib[0]), 0x78);
    EXPECT_EQ(test::InflateRaw(zlib.substr(2, zlib.size() - 6)), data);
  }
}

TEST(CompressedStreamTest, EmptyStreamAndFinishedState) {
  TdxCompressedStream s;
  s.Flush();
  s.Flush();  // a second call changes nothing
  EXPECT_EQ(s.CRC32(), 0u);
  EXPECT_EQ(s.UncompressedSize(), 0u);
  std::string zlib = s.Buffer().ToString();
  ASSERT_EQ(zlib.size(), 8u);
  EXPECT_EQ(zlib.substr(2, 2), std::string("\x03\x00", 2));
  EXPECT_THROW(s.Write("x", 1), EdxZIPException);
}

// The threads of this process, as the kernel counts them.
int ThreadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

TEST(CompressedStreamTest, DestroyedUnfinishedWhileTheWorkerRuns) {
  const std::string data = SampleData(2 * 1024 * 1024);
  const int threads = ThreadCount();
  auto s = std::make_unique<TdxCompressedStream>();
  s->WriteBuffer(data.data(), data.size());
  EXPECT_GT(ThreadCount(), threads);  // the workers deflate the first blocks
  s.reset();                          // the workers are stopped and joined; nothing leaks or hangs
  EXPECT_EQ(ThreadCount(), threads);
}

}  // namespace
}  // namespace halvenk
