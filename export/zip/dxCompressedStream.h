// A write-only stream that deflates everything written to it into a memory buffer, keeping the
// CRC-32 and the uncompressed size of the data, so that a package part becomes one archive
// entry without ever being held uncompressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace halvenk {

// Archive limits (65,535 entries, 4 GiB sizes and offsets, 65,535-byte names) and compressor
// failures.
class EdxZIPException : public Exception {
 public:
  using Exception::Exception;
};

// The four steps of compression level of the zlib binding; each maps to one zlib level
// (0, 1, Z_DEFAULT_COMPRESSION, 9).
enum class TZCompressionLevel { zcNone, zcFastest, zcDefault, zcMax };

int ZLibCompressionLevel(TZCompressionLevel ALevel);

// CRC-32 as ZIP uses it (reflected, polynomial 0xEDB88320). The register form starts at
// 0xFFFFFFFF and is complemented once at the end; dxCRC32 does both for one block.
uint32_t dxUpdateCRC32Register(uint32_t ARegister, const void* AData, size_t ASize);
uint32_t dxCRC32(const void* AData, size_t ASize);

// Deflate settings: the level given, method 8, window bits 15 (zlib header and Adler-32
// trailer), memory level 8, the default strategy.
//
// A part that fits in one block (1 MiB, dxCompressedStreamBlocks.h) is deflated in one run when
// it is flushed, fed without flushing and finished once: the bytes of zlib's one-shot compressor.
// A larger part is cut into blocks of that many bytes, which worker threads deflate at once
// while the caller keeps producing: each block is primed with the 32 KiB before it as its
// dictionary and ends with a sync flush (the last one finishes the stream), and the blocks are
// joined in order into one zlib stream with the CRC-32 and Adler-32 combined. Block boundaries
// depend on byte counts only, so the same input gives the same bytes whatever the thread timing;
// the output is a few bytes per block larger than a one-shot run.
//
// Threads: the stream belongs to the thread that writes it; its workers touch only the blocks
// handed to them. Blocks waiting or in work are bounded (a few per worker), so memory does not
// grow with the part's size beyond its compressed form. An error on a worker (zlib, memory)
// surfaces as an exception from the next Write or from Flush; destroying the stream unfinished
// stops and joins the workers.
class TdxCompressedStream : public TStream {
 public:
  // ABufferCapacity: when not 0, the compressed buffer is pre-sized to that many bytes.
  explicit TdxCompressedStream(TZCompressionLevel ACompressionLevel = TZCompressionLevel::zcDefault,
                               size_t ABufferCapacity = 0);
  ~TdxCompressedStream() override;
  TdxCompressedStream(const TdxCompressedStream&) = delete;
  TdxCompressedStream& operator=(const TdxCompressedStream&) = delete;

  // Adds the bytes to the uncompressed size and hands them to the compressor; returns ACount.
  // A compressor failure (seen here or on a worker) raises EdxZIPException; a failure to
  // allocate raises std::bad_alloc.
  size_t Write(const void* ABuffer, size_t ACount) override;
  // Not supported: each raises ENotSupportedException with the message "TdxCompressedStream".
  size_t Read(void* ABuffer, size_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override;
  int64_t Size() override;  // the number of bytes written so far (uncompressed)

  // Finishes the compressed stream and the CRC. Called once, before Buffer() is read; a
  // second call does nothing; Write after Flush raises EdxZIPException.
  void Flush();
  bool Flushed() const;

  // Valid after Flush.
  uint32_t CRC32() const;
  uint64_t UncompressedSize() const;
  // The complete zlib stream (2-byte header, deflate data, Adler-32 trailer) after Flush.
  TMemoryStream& Buffer();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace halvenk
