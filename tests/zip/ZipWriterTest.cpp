// The archive writer: record layouts to the byte, entry names, offsets and counts, the empty
// entries, and what an output failure leaves behind.
#include "export/zip/dxZIPUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "platform/rtl/SystemServices.h"
#include "support/FaultStreams.h"
#include "support/GoldenBytes.h"
#include "support/WorkbookCheck.h"
#include "support/ZipReader.h"

namespace halvenk {
namespace {

using test::ReadZip;
using test::SameBytes;

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(char(v));
  return s;
}

std::string Str(const TMemoryStream& s) { return s.ToString(); }

class ZipWriterTest : public ::testing::Test {
 protected:
  TFixedSystemServices clock_;  // local time 45000.5 = 2023-03-15 12:00:00
  TScopedSystemServices scoped_{clock_};
};

// Each case pairs a path helper with input and expected output. EncodePath and DecodePath swap
// backslashes and slashes. Both Exclude helpers strip a single delimiter, so "//x" keeps "/x".
// ExtractFilePath keeps everything up to and including the last slash or colon, and yields an
// empty string when there is neither.
TEST(ZipPathHelperTest, PathRules) {
  struct Case {
    const char* name;
    std::string (*fn)(std::string_view);
    const char* in;
    const char* out;
  } cases[] = {
      {"encode", TdxZIPPathHelper::EncodePath, "a\\b\\c.xml", "a/b/c.xml"},
      {"decode", TdxZIPPathHelper::DecodePath, "a/b/c.xml", "a\\b\\c.xml"},
      {"root removed once", TdxZIPPathHelper::ExcludeRootPathDelimiter, "//x", "/x"},
      {"no root", TdxZIPPathHelper::ExcludeRootPathDelimiter, "x/", "x/"},
      {"trailing removed once", TdxZIPPathHelper::ExcludeTrailingPathDelimiter, "x//", "x/"},
      {"path up to last slash", TdxZIPPathHelper::ExtractFilePath, "xl/worksheets/sheet1.xml",
       "xl/worksheets/"},
      {"path up to colon", TdxZIPPathHelper::ExtractFilePath, "c:name", "c:"},
      {"no path", TdxZIPPathHelper::ExtractFilePath, "workbook.xml", ""},
  };
  // All cases share one EXPECT, so SCOPED_TRACE is what names the failing case in the gtest
  // output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.fn(c.in), c.out);
  }
}

// DateTimeToDosDateTime packs a local TDateTime into the 32-bit DOS date/time word. The cases
// cover an exact time, the two-second precision that drops an odd second, and clamping of dates
// outside the 1980 to 2107 span that the DOS year field can hold.
TEST(ZipDosTimeTest, LocalTimeToDosFields) {
  struct Case {
    const char* name;
    TDateTime value;
    uint32_t dos;
  } cases[] = {
      {"noon 2023-03-15", 45000.5, 0x566F6000},
      {"odd second rounds down to even", EncodeDateTime(2024, 2, 29, 23, 59, 59, 0), 0x585DBF7D},
      {"before 1980 clamps to its start", EncodeDate(1979, 12, 31), 0x00210000},
      {"after 2107 clamps to its end", EncodeDate(2200, 1, 1), 0xFF9FBF7D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateTimeToDosDateTime(c.value), c.dos);
  }
}

// Three checks on dxCRC32: it must match the standard CRC-32 check value for "123456789", give 0
// on empty input, and agree with a reference when 100000 bytes are fed through the register in
// 977-byte blocks.
TEST(ZipCRCTest, MatchesTheStandardCheckValueAndAReferenceOverBlockSplits) {
  EXPECT_EQ(dxCRC32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(dxCRC32("", 0), 0u);
  std::string data;
  for (int i = 0; i < 100000; ++i) data.push_back(char(i * 7919 % 251));
  // The register starts at all ones and the finished CRC is its complement. 977 does not divide
  // 100000 (102 full blocks are 99654 bytes), so the last call gets a short block of 346 bytes.
  uint32_t reg = 0xFFFFFFFFu;
  for (size_t at = 0; at < data.size(); at += 977)
    reg = dxUpdateCRC32Register(reg, data.data() + at, std::min<size_t>(977, data.size() - at));
  EXPECT_EQ(~reg, test::ReferenceCRC32(data));
}

// One entry "a.xml" holding "hello": every byte of the archive is fixed (fixed-Huffman deflate
// of five letters is the same in every zlib release).
TEST_F(ZipWriterTest, ArchiveOfOneEntryIsExact) {
  // The writer lives in its own scope because its destructor must finish the archive, directory
  // and end record included, before out is compared.
  TMemoryStream out;
  {
    TdxZIPStreamWriter zip(&out);
    zip.AddFile("a.xml", "hello", 5);
  }
  // The local header is 30 fixed bytes (signature, version 20, flag 0, method 8 for deflate, time,
  // CRC, sizes, name and extra lengths), followed by the 5-byte name and the 7 packed bytes.
  std::string local = Bytes({0x50, 0x4B, 0x03, 0x04, 20,   0,    0, 0,
                             8,    0,    0x00, 0x60, 0x6F, 0x56,        // 12:00:00, 2023-03-15
                             0x86, 0xA6, 0x10, 0x36,                    // CRC-32 of "hello"
                             7,    0,    0,    0,    5,    0,    0, 0,  // packed, original size
                             5,    0,    0,    0}) +
                      "a.xml" + Bytes({0xCB, 0x48, 0xCD, 0xC9, 0xC9, 0x07, 0x00});
  // The directory record repeats the local fields after a made-by version. Its 46 fixed bytes are
  // followed by the name.
  std::string directory =
      Bytes({0x50, 0x4B, 0x01, 0x02, 20, 0, 20, 0, 0, 0, 8, 0, 0x00, 0x60, 0x6F, 0x56,
             0x86, 0xA6, 0x10, 0x36, 7,  0, 0,  0, 5, 0, 0, 0, 5,    0,  // sizes, name length
             0,    0,    0,    0,    0,  0, 0,  0,  // extra, comment, disk, internal
             0,    0,    0,    0,                   // external attributes
             0,    0,    0,    0}) +                // local header at 0
      "a.xml";
  // The end record is 22 bytes: the signature, two zero disk numbers, the entry counts on this
  // disk and in total, the directory size and offset, and a zero comment length.
  std::string end =
      Bytes({0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 1, 0, 1, 0, 51, 0, 0, 0,  // directory size 46 + 5
             42,   0,    0,    0,  // directory offset 30 + 5 + 7
             0,    0});
  EXPECT_TRUE(SameBytes(local + directory + end, Str(out)));
}

// Two empty entries take different paths. A zero-length buffer keeps method 8 but writes no packed
// bytes. An empty TdxCompressedStream still carries its two-byte empty deflate block. Both record
// CRC 0 and original size 0.
TEST_F(ZipWriterTest, EmptyEntries) {
  TMemoryStream out;
  {
    TdxZIPStreamWriter zip(&out);
    zip.AddFile("block.xml", "", 0);                           // size 0: no data at all
    zip.AddFile("part.xml", new TdxCompressedStream(), true);  // empty deflate stream: 03 00
  }
  test::ZipArchive z = ReadZip(Str(out));
  ASSERT_TRUE(z.ok()) << z.error;
  ASSERT_EQ(z.entries.size(), 2u);
  const test::ZipEntry& block = z.entries[0];
  EXPECT_EQ(block.method, 8);
  EXPECT_EQ(block.crc32, 0u);
  EXPECT_EQ(block.packed_size, 0u);
  EXPECT_EQ(block.original_size, 0u);
  const test::ZipEntry& part = z.entries[1];
  EXPECT_EQ(part.crc32, 0u);
  EXPECT_EQ(part.original_size, 0u);
  EXPECT_TRUE(SameBytes(Bytes({0x03, 0x00}), part.raw));
  // The second local header follows the first with no data in between: 30 fixed bytes plus the
  // 9-byte name "block.xml".
  EXPECT_EQ(part.local_offset, 30u + 9u);
}

// An archive that starts at stream offset 6. Names are normalised: backslashes become slashes and
// a leading slash is dropped. There is a 200000-byte entry, and the entry count and directory size
// are read straight from the end record.
TEST_F(ZipWriterTest, NamesOffsetsAndCounts) {
  TMemoryStream out;
  out.WriteBuffer("PREFIX", 6);  // the archive need not start the stream
  std::string big(200000, 'x');
  // Every 13th byte is set to a varying letter, so the large entry is not one repeated character.
  for (size_t i = 0; i < big.size(); i += 13) big[i] = char('a' + i % 26);
  {
    TdxZIPStreamWriter zip(&out);
    zip.AddFile("a\\b.xml", "first", 5);
    zip.AddFile("/xl/workbook.xml", big.data(), int64_t(big.size()));
    TMemoryStream memory;
    memory.WriteBuffer("third", 5);
    // Passed with false, unlike the heap-allocated streams passed with true elsewhere in this
    // file, since memory is a local of this scope.
    zip.AddFile("c.xml", &memory, false);
    ASSERT_EQ(zip.Files().size(), 3u);
    // RelativeOffset is the local header's position in the whole stream, so it counts the 6-byte
    // prefix.
    EXPECT_EQ(zip.Files()[0].RelativeOffset, 6);
  }
  std::string all = Str(out);
  // With no archive comment, the end record is the last 22 bytes. Its field at 16 is the directory
  // offset, and the first directory record's field at 42 is the local header offset.
  const size_t end = all.size() - 22;
  uint32_t dir_offset = 0, first_offset = 0;
  std::memcpy(&dir_offset, all.data() + end + 16, 4);
  std::memcpy(&first_offset, all.data() + dir_offset + 42, 4);
  EXPECT_EQ(first_offset, 6u);  // the position of the first local header in the stream
  // Bytes 8 and 10 of the end record are the low bytes of the entry count on this disk and the
  // total entry count.
  EXPECT_EQ(uint8_t(all[end + 8]), 3);
  EXPECT_EQ(uint8_t(all[end + 10]), 3);
  uint32_t dir_size = 0;
  std::memcpy(&dir_size, all.data() + end + 12, 4);
  // Each directory record is 46 fixed bytes plus the stored name, so the expected size uses the
  // normalised names.
  EXPECT_EQ(dir_size, 3u * 46 + std::strlen("a/b.xml") + std::strlen("xl/workbook.xml") +
                          std::strlen("c.xml"));

  // The same entries, written from offset 0 of a fresh stream with the third given as a buffer, so
  // that ReadZip can parse them.
  TMemoryStream plain;
  {
    TdxZIPStreamWriter zip(&plain);
    zip.AddFile("a\\b.xml", "first", 5);
    zip.AddFile("/xl/workbook.xml", big.data(), int64_t(big.size()));
    zip.AddFile("c.xml", "third", 5);
  }
  test::ZipArchive z = ReadZip(Str(plain));
  ASSERT_TRUE(z.ok()) << z.error;
  EXPECT_EQ(z.Names(), (std::vector<std::string>{"a/b.xml", "xl/workbook.xml", "c.xml"}));
  EXPECT_EQ(z.entries[0].local_offset, 0u);
  EXPECT_EQ(z.entries[1].data, big);
  EXPECT_EQ(z.entries[2].data, "third");
  for (const test::ZipEntry& e : z.entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.version_to_extract, 20);
    EXPECT_EQ(e.version_made_by, 20);
    EXPECT_EQ(e.flag, 0);
    EXPECT_EQ(e.dos_date_time, 0x566F6000u);
    EXPECT_EQ(e.external_attributes, 0u);
  }
}

// The file stream is left at its end, yet the entry holds the whole file, so AddFile reads its
// source from the start. AddDirectory appends a slash and sets external attribute 0x10, the DOS
// directory bit.
TEST_F(ZipWriterTest, OtherStreamsAreReadFromTheStart) {
  test::TTempDir dir;
  std::string path = dir.File("content.bin");
  {
    TFileStream f(FromUtf8(path), TFileMode::fmCreate);
    f.WriteBuffer("file content", 12);
  }
  TMemoryStream out;
  {
    TdxZIPStreamWriter zip(&out);
    auto* file = new TFileStream(FromUtf8(path), TFileMode::fmOpenRead);
    file->Seek(0, TSeekOrigin::soEnd);
    zip.AddFile("f.bin", file, true);
    zip.AddDirectory("folder");
  }
  test::ZipArchive z = ReadZip(Str(out));
  ASSERT_TRUE(z.ok()) << z.error;
  EXPECT_EQ(z.entries[0].data, "file content");
  EXPECT_EQ(z.entries[1].name, "folder/");
  EXPECT_EQ(z.entries[1].external_attributes, 0x10u);
}

// The archive is checked with the system unzip tool: -tq tests every entry quietly, and -p prints
// docs/two.xml to stdout so it can be compared with the source text.
TEST_F(ZipWriterTest, StandardToolOpensTheArchive) {
  test::TTempDir dir;
  std::string path = dir.File("t.zip");
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "<row r=\"" + std::to_string(i) + "\"/>";
  {
    TdxZIPStreamWriter zip(FromUtf8(path));
    zip.AddFile("docs/one.xml", text.data(), int64_t(text.size()));
    auto* part = new TdxCompressedStream(TZCompressionLevel::zcDefault, 1 << 20);
    part->WriteBuffer(text.data(), text.size());
    zip.AddFile("docs/two.xml", part, true);
    // Close is called explicitly before the writer leaves scope; the tool reads the file only
    // after that.
    zip.Close();
  }
  test::ToolResult r = test::RunCommand("unzip -tq " + test::ShellQuote(path));
  EXPECT_EQ(r.status, 0) << r.output;
  r = test::RunCommand("unzip -p " + test::ShellQuote(path) + " docs/two.xml");
  EXPECT_EQ(r.output, text);
}

// TdxCompressedStream is write-only. Read and Seek both throw ENotSupportedException, with the
// class name as the message.
TEST_F(ZipWriterTest, CompressedStreamIsNotReadableOrSeekable) {
  TdxCompressedStream s;
  char c;
  try {
    s.Read(&c, 1);
    FAIL() << "Read succeeded";
  } catch (const ENotSupportedException& e) {
    EXPECT_EQ(e.Message, u"TdxCompressedStream");
  }
  try {
    s.Seek(0, TSeekOrigin::soBeginning);
    FAIL() << "Seek succeeded";
  } catch (const ENotSupportedException& e) {
    EXPECT_EQ(e.Message, u"TdxCompressedStream");
  }
}

// A 70000-character name is longer than the 2-byte name length field can state. A size of 1 << 32
// does not fit the 4-byte size fields. Both are refused before anything is written, so the writer
// stays usable. After Close, any further AddFile throws.
TEST_F(ZipWriterTest, LimitsAreRefusedWithAMessage) {
  TMemoryStream out;
  TdxZIPStreamWriter zip(&out);
  std::string long_name(70000, 'n');
  EXPECT_THROW(zip.AddFile(long_name, "x", 1), EdxZIPException);
  EXPECT_THROW(zip.AddFileHeader("big", 0, int64_t(1) << 32, 0), EdxZIPException);
  EXPECT_TRUE(zip.Files().empty());
  EXPECT_FALSE(zip.Broken());  // nothing was written, the archive can go on
  zip.AddFile("ok.xml", "ok", 2);
  zip.Close();
  EXPECT_TRUE(ReadZip(Str(out)).ok());
  EXPECT_THROW(zip.AddFile("late.xml", "x", 1), EdxZIPException);
}

// On Linux, /dev/full opens but fails every write with ENOSPC. The write error passes through
// unchanged, then the writer is Broken and refuses further entries and Close, so no directory is
// appended to the partial data.
TEST_F(ZipWriterTest, FullDiskRaisesAndLeavesNoDirectory) {
  auto* device = new TFileStream(u"/dev/full", TFileMode::fmCreate);
  TdxZIPStreamWriter zip(device, true);
  try {
    zip.AddFile("a.xml", "hello", 5);
    FAIL() << "writing to a full device succeeded";
  } catch (const EWriteError& e) {
    EXPECT_EQ(ToUtf8(e.Message), "No space left on device");
  }
  EXPECT_TRUE(zip.Broken());
  EXPECT_THROW(zip.AddFile("b.xml", "x", 1), EdxZIPException);
  EXPECT_THROW(zip.Close(), EdxZIPException);
}

// The sink fails at its Nth write for every N until the archive is written: each failure
// raises the sink's error, the bytes already written are exactly the start of the good archive,
// and no central directory follows them.
TEST_F(ZipWriterTest, FailureAtEveryWriteKeepsAPrefixAndNoDirectory) {
  // Three entries: a buffer, a pre-compressed stream and an empty buffer, then an explicit Close.
  // The same sequence is written to the good stream and to each failing sink.
  auto write_archive = [](TStream& sink) {
    TdxZIPStreamWriter zip(&sink);
    zip.AddFile("one.xml", "first entry", 11);
    auto* part = new TdxCompressedStream();
    part->WriteBuffer("second", 6);
    zip.AddFile("two.xml", part, true);
    zip.AddFile("three.xml", "", 0);
    zip.Close();
  };
  TMemoryStream good;
  write_archive(good);
  const std::string expected = Str(good);
  ASSERT_TRUE(ReadZip(expected).ok());

  size_t n = 1;
  // n grows by one each round and the sink fails at its nth write. Once n exceeds the number of
  // writes the archive needs, the run completes, matches the good archive exactly and ends the
  // loop.
  for (;; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n));
    test::TFailingStream sink(n);
    try {
      write_archive(sink);
    } catch (const EWriteError& e) {
      EXPECT_EQ(ToUtf8(e.Message), "disk full (injected)");
      // Whatever reached the sink before the failure must equal the same-length prefix of the good
      // archive.
      EXPECT_EQ(sink.bytes(), expected.substr(0, sink.bytes().size()));
      EXPECT_EQ(sink.writes(), n);  // nothing was attempted after the failure
      continue;
    }
    EXPECT_FALSE(sink.failed());
    EXPECT_EQ(sink.bytes(), expected);
    break;
  }
  // The archive takes more than ten writes, so the loop tried more than ten distinct failure
  // points.
  EXPECT_GT(n, 10u);
}

}  // namespace
}  // namespace halvenk
