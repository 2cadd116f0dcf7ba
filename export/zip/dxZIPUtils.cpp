/*
 * Writes a ZIP archive to a stream in one forward pass: each added entry becomes a local header,
 * its name and its raw deflate data, and Close appends the central directory and end record built
 * from the entries kept in FFiles. Every add ends in AddCompressedFile, which takes a zlib stream
 * (from a TdxCompressedStream's buffer or from compress2) and writes it without its 2-byte header
 * and 4-byte Adler-32 trailer. FBroken and FClosed gate every later add or close, so entries must
 * all be added before Close, and nothing more is accepted once an output write has failed. Sizes,
 * offsets, entry counts and name lengths are checked against the format's 32- and 16-bit fields
 * before anything is written for them.
 */
#include "export/zip/dxZIPUtils.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeExit.h"

namespace halvenk {

namespace {

// The largest value a 32-bit size or offset field holds; CheckSize accepts exactly this and
// rejects one more.
constexpr int64_t kMax32 = 0xFFFFFFFFll;
constexpr size_t kMaxEntries = 0xFFFF;
constexpr size_t kMaxNameLength = 0xFFFF;

// Little-endian, as every ZIP field is: Put32 of 0x12345678 stores 78 56 34 12.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

std::string Replace(std::string_view s, char from, char to) {
  std::string r(s);
  std::replace(r.begin(), r.end(), from, to);
  return r;
}

// The archive's size fields are 32 bits, so a larger entry cannot be recorded.
void CheckSize(std::string_view name, int64_t size) {
  if (size > kMax32)
    throw EdxZIPException(
        Format(u"The entry \"%s\" is larger than an archive can hold (4 GiB)", {FromUtf8(name)}));
}

}  // namespace

std::string TdxZIPPathHelper::EncodePath(std::string_view APath) {
  return Replace(APath, '\\', '/');
}
std::string TdxZIPPathHelper::DecodePath(std::string_view APath) {
  return Replace(APath, '/', '\\');
}

std::string TdxZIPPathHelper::ExcludeRootPathDelimiter(std::string_view APath) {
  if (!APath.empty() && APath.front() == '/') APath.remove_prefix(1);
  return std::string(APath);
}

std::string TdxZIPPathHelper::ExcludeTrailingPathDelimiter(std::string_view APath) {
  if (!APath.empty() && APath.back() == '/') APath.remove_suffix(1);
  return std::string(APath);
}

// Keeps everything up to and including the last '/' or ':', so "a/b/c.xml" gives "a/b/"; a path
// with neither gives an empty string.
std::string TdxZIPPathHelper::ExtractFilePath(std::string_view APath) {
  size_t p = APath.find_last_of("/:");
  return p == std::string_view::npos ? std::string() : std::string(APath.substr(0, p + 1));
}

uint32_t DateTimeToDosDateTime(TDateTime AValue) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(AValue, d, t);
  // Years before the DOS epoch map to its smallest value: year offset 0, month 1, day 1, time 0.
  if (d.Year < 1980) return (1u << 5 | 1u) << 16;
  // The year offset has 7 bits, so 2107 (offset 127) is the last year it holds; later moments
  // clamp to that year's final even second.
  if (d.Year > 2107) {
    d = {2107, 12, 31};
    t = {23, 59, 58, 0};
  }
  uint32_t date = uint32_t(d.Year - 1980) << 9 | uint32_t(d.Month) << 5 | uint32_t(d.Day);
  // Seconds are stored halved, so 59 s is written as 29, and the value reads back as 58 s.
  uint32_t time = uint32_t(t.Hour) << 11 | uint32_t(t.Minute) << 5 | uint32_t(t.Second / 2);
  return date << 16 | time;
}

void TdxZIPFileEntry::CheckName() {
  // Backslashes become '/' and one leading '/' is dropped before the length is measured.
  Name = TdxZIPPathHelper::ExcludeRootPathDelimiter(TdxZIPPathHelper::EncodePath(Name));
  // NameLength is a 16-bit field; the message quotes only the first 64 bytes of the name.
  if (Name.size() > kMaxNameLength)
    throw EdxZIPException(Format(u"The entry name \"%s\" is longer than 65535 bytes",
                                 {FromUtf8(Name.substr(0, 64))}));
  NameLength = uint16_t(Name.size());
}

void TdxZIPFileEntry::EncodeHeader(uint8_t (&AHeader)[HeaderSize]) const {
  Put32(AHeader + 0, Sign);
  Put16(AHeader + 4, VersionToExtract);
  Put16(AHeader + 6, Flag);
  Put16(AHeader + 8, Method);
  Put32(AHeader + 10, DateTime);
  Put32(AHeader + 14, CRC32);
  Put32(AHeader + 18, PackedSize);
  Put32(AHeader + 22, OriginalSize);
  Put16(AHeader + 26, NameLength);
  Put16(AHeader + 28, ExtraLength);
}

TdxZIPCentralDirEntry TdxZIPCentralDirEntry::FromFileEntry(const TdxZIPFileEntry& AEntry) {
  TdxZIPCentralDirEntry r;
  r.VersionToExtract = AEntry.VersionToExtract;
  r.Flag = AEntry.Flag;
  r.Method = AEntry.Method;
  r.DateTime = AEntry.DateTime;
  r.CRC32 = AEntry.CRC32;
  r.PackedSize = AEntry.PackedSize;
  r.OriginalSize = AEntry.OriginalSize;
  r.NameLength = AEntry.NameLength;
  r.ExtAttributes = AEntry.IsDirectory ? 0x10 : 0;
  // Fits, because AddFileHeader refused any offset above kMax32.
  r.RelativeOffset = uint32_t(AEntry.RelativeOffset);
  return r;
}

void TdxZIPCentralDirEntry::Encode(uint8_t (&ARecord)[RecordSize]) const {
  Put32(ARecord + 0, Sign);
  Put16(ARecord + 4, Version);
  Put16(ARecord + 6, VersionToExtract);
  Put16(ARecord + 8, Flag);
  Put16(ARecord + 10, Method);
  Put32(ARecord + 12, DateTime);
  Put32(ARecord + 16, CRC32);
  Put32(ARecord + 20, PackedSize);
  Put32(ARecord + 24, OriginalSize);
  Put16(ARecord + 28, NameLength);
  Put16(ARecord + 30, ExtraLength);
  Put16(ARecord + 32, CommentLength);
  Put16(ARecord + 34, DiskStart);
  Put16(ARecord + 36, IntAttributes);
  Put32(ARecord + 38, ExtAttributes);
  Put32(ARecord + 42, RelativeOffset);
}

TdxZIPCustomStream::TdxZIPCustomStream(TStream* AStream, bool AAutoFreeStream)
    : FStream(AStream), FAutoFreeStream(AAutoFreeStream) {}

TdxZIPCustomStream::~TdxZIPCustomStream() {
  if (FAutoFreeStream) delete FStream;
}

TdxZIPStreamWriter::TdxZIPStreamWriter(TStream* AStream, bool AAutoFreeStream)
    : TdxZIPCustomStream(AStream, AAutoFreeStream) {}

TdxZIPStreamWriter::TdxZIPStreamWriter(const UString& AFileName)
    : TdxZIPCustomStream(new TFileStream(AFileName, TFileMode::fmCreate), true) {}

TdxZIPStreamWriter::~TdxZIPStreamWriter() {
  if (FClosed || FBroken) return;
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; the archive is left without its directory.
  }
}

void TdxZIPStreamWriter::CheckCanAdd() const {
  if (FClosed) throw EdxZIPException(u"The archive is already complete");
  if (FBroken) throw EdxZIPException(u"The archive cannot be continued after an output error");
  if (FFiles.size() >= kMaxEntries)
    throw EdxZIPException(u"An archive cannot hold more than 65535 entries");
}

void TdxZIPStreamWriter::WriteOutput(const void* AData, size_t ACount) {
  // Marks the writer broken when the write throws, so later adds and Close refuse rather than
  // write an archive with a gap.
  TScopeFail broken([&] { FBroken = true; });
  FStream->WriteBuffer(AData, ACount);
}

void TdxZIPStreamWriter::AddFile(std::string_view AFileName, TStream* AStream, bool AFreeStream) {
  // Owns the stream when AFreeStream is set, so it is deleted on every exit, including a throw.
  std::unique_ptr<TStream> owned(AFreeStream ? AStream : nullptr);
  if (auto* compressed = dynamic_cast<TdxCompressedStream*>(AStream)) {
    // Flush finishes the zlib stream and the CRC before the buffer is read; a second Flush does
    // nothing.
    compressed->Flush();
    TMemoryStream& buffer = compressed->Buffer();
    AddCompressedFile(AFileName, buffer.Memory(), compressed->CRC32(),
                      int64_t(compressed->UncompressedSize()), buffer.Size());
  } else if (auto* memory = dynamic_cast<TMemoryStream*>(AStream)) {
    AddFile(AFileName, memory->Memory(), memory->Size());
  } else {
    int64_t size = AStream->Size();
    CheckSize(AFileName, size);
    // Any other stream is read whole into memory from position 0 and compressed in one call.
    std::vector<uint8_t> block(size_t(std::max<int64_t>(size, 0)));
    AStream->SetPosition(0);
    AStream->ReadBuffer(block.data(), block.size());
    AddFile(AFileName, block.data(), int64_t(block.size()));
  }
}

void TdxZIPStreamWriter::AddFile(std::string_view AFileName, const void* AData, int64_t ADataSize) {
  // An empty entry gets a header with zero CRC and sizes and no data.
  if (ADataSize <= 0) {
    AddFileHeader(AFileName, 0, 0, 0);
    return;
  }
  CheckSize(AFileName, ADataSize);
  // compressBound gives room for compress2's whole zlib output, header and trailer included.
  uLong bound = compressBound(uLong(ADataSize));
  std::vector<uint8_t> packed(bound);
  uLongf packed_size = bound;
  int rc = compress2(packed.data(), &packed_size, static_cast<const Bytef*>(AData),
                     uLong(ADataSize), Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw EdxZIPException(Format(u"Compression failed: zlib error %d", {rc}));
  AddCompressedFile(AFileName, packed.data(), dxCRC32(AData, size_t(ADataSize)), ADataSize,
                    int64_t(packed_size));
}

void TdxZIPStreamWriter::AddCompressedFile(std::string_view AName, const void* AData,
                                           uint32_t ACRC32, int64_t AOriginalSize,
                                           int64_t APackedSize) {
  if (APackedSize <= 0) {
    AddFileHeader(AName, 0, 0, 0);
    return;
  }
  // Six bytes is the zlib wrapper alone; a 100-byte zlib stream yields 94 bytes of deflate data,
  // written from offset 2.
  if (APackedSize < 6)
    throw EdxZIPException(
        Format(u"The compressed data of \"%s\" are not a zlib stream", {FromUtf8(AName)}));
  AddFileHeader(AName, ACRC32, APackedSize - 6, AOriginalSize);
  WriteOutput(static_cast<const uint8_t*>(AData) + 2, size_t(APackedSize - 6));
}

void TdxZIPStreamWriter::AddFileHeader(std::string_view AName, uint32_t ACRC32, int64_t APackedSize,
                                       int64_t AOriginalSize) {
  CheckCanAdd();
  // Both sizes are checked before the header is encoded, because it stores them as 32-bit values.
  CheckSize(AName, APackedSize);
  CheckSize(AName, AOriginalSize);
  TdxZIPFileEntry entry;
  entry.Name = std::string(AName);
  entry.CheckName();
  entry.DateTime = DateTimeToDosDateTime(Now());
  entry.CRC32 = ACRC32;
  entry.PackedSize = uint32_t(APackedSize);
  entry.OriginalSize = uint32_t(AOriginalSize);
  // The local header starts where the stream now stands; the central directory later points back
  // here.
  entry.RelativeOffset = FStream->Position();
  if (entry.RelativeOffset > kMax32) throw EdxZIPException(u"The archive is larger than 4 GiB");
  uint8_t header[TdxZIPFileEntry::HeaderSize];
  entry.EncodeHeader(header);
  WriteOutput(header, sizeof header);
  WriteOutput(entry.Name.data(), entry.Name.size());
  // The entry is kept only after its header and name were written.
  FFiles.push_back(std::move(entry));
}

void TdxZIPStreamWriter::AddDirectory(std::string_view AName) {
  std::string name(AName);
  name = TdxZIPPathHelper::EncodePath(name);
  // A directory name always ends in '/': "a\\b" becomes "a/b/".
  if (name.empty() || name.back() != '/') name.push_back('/');
  AddFileHeader(name, 0, 0, 0);
  // Recorded after AddFileHeader so the central directory sets the directory attribute 0x10.
  FFiles.back().IsDirectory = true;
}

void TdxZIPStreamWriter::Close() {
  if (FClosed) return;
  // A broken archive cannot be completed; the destructor skips Close for it and swallows any other
  // failure.
  if (FBroken) throw EdxZIPException(u"The archive cannot be completed after an output error");
  WriteCentralDirectory();
  FClosed = true;
}

void TdxZIPStreamWriter::WriteCentralDirectory() {
  // Entries are written back to back, so the current position is where the last one ended.
  int64_t offset = FStream->Position();
  if (offset > kMax32) throw EdxZIPException(u"The archive is larger than 4 GiB");
  uint32_t count = 0;
  for (const TdxZIPFileEntry& entry : FFiles) {
    uint8_t record[TdxZIPCentralDirEntry::RecordSize];
    TdxZIPCentralDirEntry::FromFileEntry(entry).Encode(record);
    WriteOutput(record, sizeof record);
    WriteOutput(entry.Name.data(), entry.Name.size());
    ++count;
  }
  int64_t size = FStream->Position() - offset;
  // The end record stores the directory's offset and size as 32-bit values.
  if (offset + size > kMax32) throw EdxZIPException(u"The archive is larger than 4 GiB");
  uint8_t end[dxZIPEndOfCentralDirSize] = {};
  Put32(end + 0, dxZIPEndOfCentralDirSignature);
  Put16(end + 4, 0);
  Put16(end + 6, 0);
  // The count fits 16 bits, since CheckCanAdd refused a 65,536th entry; it is written for this
  // disk and for the total.
  Put16(end + 8, uint16_t(count));
  Put16(end + 10, uint16_t(count));
  Put32(end + 12, uint32_t(size));
  Put32(end + 16, uint32_t(offset));
  Put16(end + 20, 0);
  WriteOutput(end, sizeof end);
}

}  // namespace halvenk
