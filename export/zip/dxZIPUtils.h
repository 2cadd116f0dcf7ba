// The ZIP archive writer: entries appended one after another to an output stream that the
// caller holds open, each a raw deflate stream with its local header; the central directory
// and the end record follow when the archive is completed. No ZIP64, no comments, no extra
// fields, no data descriptors, no UTF-8 name flag: names are stored as the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/zip/dxCompressedStream.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace halvenk {

// Rules for entry names and part paths, on 8-bit strings.
struct TdxZIPPathHelper {
  static std::string EncodePath(std::string_view APath);                    // "\" -> "/"
  static std::string DecodePath(std::string_view APath);                    // "/" -> "\"
  static std::string ExcludeRootPathDelimiter(std::string_view APath);      // one leading "/"
  static std::string ExcludeTrailingPathDelimiter(std::string_view APath);  // one trailing "/"
  // The prefix up to and including the last "/" or ":", or "" when there is none.
  static std::string ExtractFilePath(std::string_view APath);
};

// MS-DOS date (high word) and time (low word, 2-second resolution) of a local date-time;
// dates before 1980 give 1980-01-01 00:00:00, dates after 2107 give 2107-12-31 23:59:58.
uint32_t DateTimeToDosDateTime(TDateTime AValue);

// One entry: the first fields are the 30-byte local file header as written (little-endian);
// IsDirectory, Name and RelativeOffset are held in memory only.
struct TdxZIPFileEntry {
  static constexpr uint32_t Signature = 0x04034B50;
  static constexpr size_t HeaderSize = 30;

  uint32_t Sign = Signature;
  uint16_t VersionToExtract = 20;
  uint16_t Flag = 0;
  uint16_t Method = 8;
  uint32_t DateTime = 0;
  uint32_t CRC32 = 0;
  uint32_t PackedSize = 0;
  uint32_t OriginalSize = 0;
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;

  bool IsDirectory = false;
  std::string Name;
  int64_t RelativeOffset = 0;  // position of the local header in the output stream

  // EncodePath, then ExcludeRootPathDelimiter; sets NameLength.
  void CheckName();
  void EncodeHeader(uint8_t (&AHeader)[HeaderSize]) const;
};

// The 46-byte central directory record of one entry (its name bytes follow it).
struct TdxZIPCentralDirEntry {
  static constexpr uint32_t Signature = 0x02014B50;
  static constexpr size_t RecordSize = 46;

  uint32_t Sign = Signature;
  uint16_t Version = 20;
  uint16_t VersionToExtract = 20;
  uint16_t Flag = 0;
  uint16_t Method = 8;
  uint32_t DateTime = 0;
  uint32_t CRC32 = 0;
  uint32_t PackedSize = 0;
  uint32_t OriginalSize = 0;
  uint16_t NameLength = 0;
  uint16_t ExtraLength = 0;
  uint16_t CommentLength = 0;
  uint16_t DiskStart = 0;
  uint16_t IntAttributes = 0;
  uint32_t ExtAttributes = 0;  // 0x10 for a directory
  uint32_t RelativeOffset = 0;

  static TdxZIPCentralDirEntry FromFileEntry(const TdxZIPFileEntry& AEntry);
  void Encode(uint8_t (&ARecord)[RecordSize]) const;
};

constexpr uint32_t dxZIPEndOfCentralDirSignature = 0x06054B50;
constexpr size_t dxZIPEndOfCentralDirSize = 22;

// The output stream, shared by the archive writers of this family.
class TdxZIPCustomStream {
 public:
  TdxZIPCustomStream(TStream* AStream, bool AAutoFreeStream);
  virtual ~TdxZIPCustomStream();
  TdxZIPCustomStream(const TdxZIPCustomStream&) = delete;
  TdxZIPCustomStream& operator=(const TdxZIPCustomStream&) = delete;

  TStream& Stream() const { return *FStream; }

 protected:
  TStream* FStream;
  bool FAutoFreeStream;
};

// Appends entries to the stream strictly one after another.
//
// Failure behaviour: errors of the output stream and of the compressor propagate unchanged and
// nothing is retried or rewritten. After an output error the stream's state is unknown, so the
// writer refuses further entries and never writes a central directory (a directory that points
// at missing bytes would make a damaged archive look whole). After any other error (the caller
// failing while producing a part) the archive stays usable and is completed as usual.
class TdxZIPStreamWriter : public TdxZIPCustomStream {
 public:
  // Wraps an open output stream; with AAutoFreeStream the writer destroys it at the end.
  explicit TdxZIPStreamWriter(TStream* AStream, bool AAutoFreeStream = false);
  // Creates the named file (an existing one is overwritten) and owns it.
  explicit TdxZIPStreamWriter(const UString& AFileName);
  // Completes the archive unless Close ran; never raises (errors are dropped, the archive then
  // lacks its directory). Call Close to learn whether completion succeeded.
  ~TdxZIPStreamWriter() override;

  // One entry whose uncompressed content is AStream: a TdxCompressedStream is flushed and its
  // buffer stored as it is; a memory stream is compressed from its memory; any other stream is
  // read from position 0. With AFreeStream the writer destroys AStream, also on failure.
  void AddFile(std::string_view AFileName, TStream* AStream, bool AFreeStream);
  // One entry from an uncompressed block, compressed in one call at the default level; a block
  // of size 0 gives an entry with CRC 0, both sizes 0 and no data.
  void AddFile(std::string_view AFileName, const void* AData, int64_t ADataSize);
  // One entry from a complete zlib stream of APackedSize bytes; its 2-byte header and 4-byte
  // trailer are stripped, so the entry holds raw deflate data (APackedSize - 6 bytes).
  void AddCompressedFile(std::string_view AName, const void* AData, uint32_t ACRC32,
                         int64_t AOriginalSize, int64_t APackedSize);
  // Writes a local header at the current position and records the entry; the caller writes
  // exactly APackedSize data bytes right after it.
  void AddFileHeader(std::string_view AName, uint32_t ACRC32, int64_t APackedSize,
                     int64_t AOriginalSize);
  // A directory entry (name with a trailing "/", no data, external attributes 0x10).
  void AddDirectory(std::string_view AName);

  // Writes the central directory and the end record; raises on an output error or when an
  // earlier output error left the archive unusable. Afterwards nothing can be added.
  void Close();

  const std::vector<TdxZIPFileEntry>& Files() const { return FFiles; }
  bool Closed() const { return FClosed; }
  bool Broken() const { return FBroken; }

 private:
  void CheckCanAdd() const;
  void WriteOutput(const void* AData, size_t ACount);  // marks the writer broken on failure
  void WriteCentralDirectory();

  std::vector<TdxZIPFileEntry> FFiles;
  bool FClosed = false;
  bool FBroken = false;
};

}  // namespace halvenk
