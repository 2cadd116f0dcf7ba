#include "export/zip/dxCompressedStream.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "export/zip/dxZIPUtils.h"
#include "platform/rtl/Format.h"

namespace halvenk {

namespace {

// Input is staged in chunks of this size; a part that fills one is deflated on a worker.
constexpr size_t kChunkSize = 256 * 1024;
// Chunks waiting for the worker; the producer waits when the worker is this far behind, so
// staging never holds more than a few chunks whatever the size of the part.
constexpr size_t kMaxQueuedChunks = 4;
// Free room kept at the end of the compressed buffer before each deflate call.
constexpr size_t kMinOutputRoom = 64 * 1024;

UString ZLibMessage(const z_stream& zs, int code) {
  return zs.msg ? FromUtf8(zs.msg) : Format(u"zlib error %d", {code});
}

}  // namespace

int ZLibCompressionLevel(TZCompressionLevel ALevel) {
  switch (ALevel) {
    case TZCompressionLevel::zcNone: return Z_NO_COMPRESSION;
    case TZCompressionLevel::zcFastest: return Z_BEST_SPEED;
    case TZCompressionLevel::zcDefault: return Z_DEFAULT_COMPRESSION;
    case TZCompressionLevel::zcMax: return Z_BEST_COMPRESSION;
  }
  return Z_DEFAULT_COMPRESSION;
}

uint32_t dxUpdateCRC32Register(uint32_t ARegister, const void* AData, size_t ASize) {
  // zlib's crc32 continues a finished value; the register is its complement.
  uLong crc = ~ARegister & 0xFFFFFFFFu;
  const auto* p = static_cast<const Bytef*>(AData);
  while (ASize > 0) {
    uInt n = uInt(std::min<size_t>(ASize, 1u << 30));
    crc = crc32(crc, p, n);
    p += n;
    ASize -= n;
  }
  return ~uint32_t(crc);
}

uint32_t dxCRC32(const void* AData, size_t ASize) {
  return ~dxUpdateCRC32Register(0xFFFFFFFFu, AData, ASize);
}

struct TdxCompressedStream::TImpl {
  // Compressor side: touched by the producer while no worker runs, else by the worker only.
  z_stream zs{};
  bool zs_ready = false;
  TMemoryStream buffer;
  size_t out_len = 0;

  // Producer side. The CRC is kept here, so the worker (the slower of the two) only deflates.
  uint32_t crc_register = 0xFFFFFFFFu;
  std::vector<uint8_t> current;
  uint64_t uncompressed = 0;
  bool flushed = false;
  uint32_t crc = 0;

  // Hand-over between producer and worker.
  std::thread worker;
  std::mutex mutex;
  std::condition_variable work_ready;
  std::condition_variable chunk_done;
  std::deque<std::vector<uint8_t>> queue;
  std::vector<std::vector<uint8_t>> spare;
  bool finishing = false;
  bool stopping = false;
  std::exception_ptr error;

  explicit TImpl(size_t capacity) : buffer(capacity) {}

  // Feeds a block to deflate (finishing the stream when asked) and appends its output.
  void Compress(const uint8_t* data, size_t size, bool finish) {
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    auto& out = buffer.Bytes();
    for (;;) {
      if (out.size() - out_len < kMinOutputRoom)
        out.resize(std::max(out.size() * 2, out_len + kMinOutputRoom));
      zs.next_out = out.data() + out_len;
      zs.avail_out = uInt(std::min<size_t>(out.size() - out_len, 1u << 30));
      uInt room = zs.avail_out;
      int rc = deflate(&zs, finish ? Z_FINISH : Z_NO_FLUSH);
      out_len += room - zs.avail_out;
      if (rc == Z_STREAM_END) break;
      if (rc != Z_OK && rc != Z_BUF_ERROR)
        throw EdxZIPException(Format(u"Compression failed: %s", {ZLibMessage(zs, rc)}));
      if (!finish && zs.avail_in == 0) break;
    }
  }

  void WorkerLoop() {
    for (;;) {
      std::vector<uint8_t> chunk;
      bool finish_now = false;
      {
        std::unique_lock lock(mutex);
        work_ready.wait(lock, [&] { return stopping || !queue.empty() || finishing; });
        if (stopping) return;
        if (!queue.empty()) {
          chunk = std::move(queue.front());
          queue.pop_front();
        } else {
          finish_now = true;
        }
      }
      try {
        if (finish_now)
          Compress(nullptr, 0, true);
        else
          Compress(chunk.data(), chunk.size(), false);
      } catch (...) {
        std::lock_guard lock(mutex);
        error = std::current_exception();
        chunk_done.notify_all();
        return;
      }
      std::lock_guard lock(mutex);
      if (!finish_now) {
        chunk.clear();
        spare.push_back(std::move(chunk));
      }
      chunk_done.notify_all();
      if (finish_now) return;
    }
  }

  // Hands the full staging chunk to the worker (starting it for the first one) and takes an
  // empty one; waits while the worker is too far behind.
  void Submit() {
    if (!worker.joinable()) worker = std::thread([this] { WorkerLoop(); });
    std::unique_lock lock(mutex);
    chunk_done.wait(lock, [&] { return error || queue.size() < kMaxQueuedChunks; });
    if (error) std::rethrow_exception(error);
    queue.push_back(std::move(current));
    if (!spare.empty()) {
      current = std::move(spare.back());
      spare.pop_back();
    } else {
      current = std::vector<uint8_t>();
    }
    current.reserve(kChunkSize);
    work_ready.notify_one();
  }

  void Finish() {
    if (worker.joinable()) {
      {
        std::lock_guard lock(mutex);
        if (!current.empty()) queue.push_back(std::move(current));
        finishing = true;
      }
      work_ready.notify_one();
      worker.join();
      if (error) std::rethrow_exception(error);
    } else {
      Compress(current.data(), current.size(), true);
    }
    current = std::vector<uint8_t>();
    buffer.Bytes().resize(out_len);
    buffer.Bytes().shrink_to_fit();
    crc = ~crc_register;
  }

  ~TImpl() {
    if (worker.joinable()) {
      {
        std::lock_guard lock(mutex);
        stopping = true;
      }
      work_ready.notify_all();
      worker.join();
    }
    if (zs_ready) deflateEnd(&zs);
  }
};

TdxCompressedStream::TdxCompressedStream(TZCompressionLevel ACompressionLevel,
                                         size_t ABufferCapacity)
    : FImpl(std::make_unique<TImpl>(ABufferCapacity)) {
  int rc = deflateInit2(&FImpl->zs, ZLibCompressionLevel(ACompressionLevel), Z_DEFLATED, 15, 8,
                        Z_DEFAULT_STRATEGY);
  if (rc != Z_OK)
    throw EdxZIPException(
        Format(u"The compressor could not be initialised: %s", {ZLibMessage(FImpl->zs, rc)}));
  FImpl->zs_ready = true;
  FImpl->current.reserve(kChunkSize);
}

TdxCompressedStream::~TdxCompressedStream() = default;

size_t TdxCompressedStream::Write(const void* ABuffer, size_t ACount) {
  TImpl& d = *FImpl;
  if (d.flushed) throw EdxZIPException(u"TdxCompressedStream: write after the stream was finished");
  const auto* p = static_cast<const uint8_t*>(ABuffer);
  d.crc_register = dxUpdateCRC32Register(d.crc_register, p, ACount);
  size_t left = ACount;
  while (left > 0) {
    size_t n = std::min(left, kChunkSize - d.current.size());
    d.current.insert(d.current.end(), p, p + n);
    p += n;
    left -= n;
    if (d.current.size() == kChunkSize) d.Submit();
  }
  d.uncompressed += ACount;
  return ACount;
}

size_t TdxCompressedStream::Read(void*, size_t) {
  throw ENotSupportedException(u"TdxCompressedStream");
}

int64_t TdxCompressedStream::Seek(int64_t, TSeekOrigin) {
  throw ENotSupportedException(u"TdxCompressedStream");
}

int64_t TdxCompressedStream::Size() { return int64_t(FImpl->uncompressed); }

void TdxCompressedStream::Flush() {
  TImpl& d = *FImpl;
  if (d.flushed) return;
  d.Finish();
  d.flushed = true;
}

bool TdxCompressedStream::Flushed() const { return FImpl->flushed; }
uint32_t TdxCompressedStream::CRC32() const { return FImpl->crc; }
uint64_t TdxCompressedStream::UncompressedSize() const { return FImpl->uncompressed; }
TMemoryStream& TdxCompressedStream::Buffer() { return FImpl->buffer; }

}  // namespace halvenk
