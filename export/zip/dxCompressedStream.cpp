#include "export/zip/dxCompressedStream.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "export/zip/dxCompressedStreamBlocks.h"
#include "export/zip/dxZIPUtils.h"
#include "platform/rtl/Format.h"

namespace halvenk {

namespace {

// Deflate's window: each block is primed with this much of the input before it.
constexpr size_t kDictionarySize = 32 * 1024;
// Free room kept at the end of the compressed buffer before each deflate call.
constexpr size_t kMinOutputRoom = 64 * 1024;
constexpr unsigned kMaxWorkers = 8;
// Blocks handed out and not yet joined, per worker; the producer waits beyond that, so the
// staged input never exceeds a few blocks per worker whatever the size of the part.
constexpr size_t kBlocksInFlightPerWorker = 2;
// A block stays far below zlib's 32-bit counts.
constexpr size_t kMaxBlockSize = size_t(64) * 1024 * 1024;

UString ZLibMessage(const z_stream& zs, int code) {
  return zs.msg ? FromUtf8(zs.msg) : Format(u"zlib error %d", {code});
}

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

detail::TdxDeflateBlockSettings& CurrentSettings() {
  static detail::TdxDeflateBlockSettings s;
  return s;
}

// The two header bytes zlib writes for window bits 15 at this level (RFC 1950: CMF, FLG with
// the level hint and the check bits).
void AppendZlibHeader(std::vector<uint8_t>& out, int level) {
  if (level == Z_DEFAULT_COMPRESSION) level = 6;
  unsigned header = (Z_DEFLATED + ((15 - 8) << 4)) << 8;
  unsigned level_flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  header |= level_flags << 6;
  header += 31 - header % 31;
  out.push_back(uint8_t(header >> 8));
  out.push_back(uint8_t(header));
}

}  // namespace

namespace detail {

TdxDeflateBlockSettings dxDeflateBlockSettings() {
  std::lock_guard lock(SettingsMutex());
  return CurrentSettings();
}

TdxScopedDeflateBlockSettings::TdxScopedDeflateBlockSettings(TdxDeflateBlockSettings ASettings) {
  std::lock_guard lock(SettingsMutex());
  FPrevious = std::move(CurrentSettings());
  CurrentSettings() = std::move(ASettings);
}

TdxScopedDeflateBlockSettings::~TdxScopedDeflateBlockSettings() {
  std::lock_guard lock(SettingsMutex());
  CurrentSettings() = std::move(FPrevious);
}

}  // namespace detail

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

// One block of a part: its dictionary (the input just before it) followed by its data, and,
// once a worker is done, its deflate output and the checksums of its data.
struct TdxDeflateBlock {
  std::vector<uint8_t> input;
  size_t dictionary = 0;
  size_t index = 0;
  bool last = false;
  std::vector<uint8_t> output;
  size_t output_len = 0;
  uint32_t crc = 0;
  uint32_t adler = 1;
  bool done = false;  // guarded by the stream's mutex

  size_t DataSize() const { return input.size() - dictionary; }
};

struct TdxCompressedStream::TImpl {
  int level;
  size_t block_size;
  unsigned worker_count;
  std::function<void(size_t)> on_block_taken;

  // Producer side: the thread that writes the stream.
  TMemoryStream buffer;
  std::unique_ptr<TdxDeflateBlock> current;
  uint64_t uncompressed = 0;
  bool flushed = false;
  bool parallel = false;  // blocks were handed to workers
  size_t next_index = 0;
  uint32_t crc = 0;    // CRC-32 of the data joined so far (finished form)
  uint32_t adler = 1;  // Adler-32 of the same
  std::deque<std::unique_ptr<TdxDeflateBlock>> in_flight;  // handed out, in stream order
  std::vector<std::unique_ptr<TdxDeflateBlock>> spare;

  // Shared with the workers.
  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable work_ready;
  std::condition_variable block_done;
  std::deque<TdxDeflateBlock*> todo;
  bool stopping = false;
  std::exception_ptr error;

  TImpl(int ALevel, size_t ACapacity, detail::TdxDeflateBlockSettings ASettings)
      : level(ALevel),
        block_size(std::clamp<size_t>(ASettings.BlockSize, 1, kMaxBlockSize)),
        worker_count(ASettings.Workers),
        on_block_taken(std::move(ASettings.OnBlockTaken)),
        buffer(ACapacity) {
    if (worker_count == 0)
      worker_count = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    worker_count = std::min(worker_count, kMaxWorkers);
    current = NewBlock(nullptr);
  }

  ~TImpl() { StopWorkers(); }

  // An empty block primed with the last 32 KiB of the input so far (the tail of APrevious).
  std::unique_ptr<TdxDeflateBlock> NewBlock(const TdxDeflateBlock* APrevious) {
    std::unique_ptr<TdxDeflateBlock> block;
    if (!spare.empty()) {
      block = std::move(spare.back());
      spare.pop_back();
    } else {
      block = std::make_unique<TdxDeflateBlock>();
    }
    block->input.clear();
    block->dictionary = 0;
    block->done = false;
    block->output_len = 0;
    if (APrevious) {
      size_t n = std::min(kDictionarySize, APrevious->input.size());
      block->input.reserve(n + block_size);
      block->input.insert(block->input.end(), APrevious->input.end() - ptrdiff_t(n),
                          APrevious->input.end());
      block->dictionary = n;
    } else {
      block->input.reserve(std::min(block_size, size_t(256 * 1024)));
    }
    return block;
  }

  void Append(const uint8_t* data, size_t count) {
    CheckNotFailed();
    while (count > 0) {
      // A full block is handed out only when more data follow, so a part that fits in one
      // block is finished in one run.
      if (current->DataSize() == block_size) Submit(false);
      size_t n = std::min(count, block_size - current->DataSize());
      current->input.insert(current->input.end(), data, data + n);
      data += n;
      count -= n;
    }
  }

  // ---- the one-run path, for a part that fits in one block

  void CompressWhole() {
    z_stream zs{};
    int rc = deflateInit2(&zs, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK)
      throw EdxZIPException(
          Format(u"The compressor could not be initialised: %s", {ZLibMessage(zs, rc)}));
    struct TEnd {
      z_stream& zs;
      ~TEnd() { deflateEnd(&zs); }
    } end{zs};
    const uint8_t* data = current->input.data() + current->dictionary;
    size_t size = current->DataSize();
    crc = uint32_t(::crc32(0, data, uInt(size)));
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    auto& out = buffer.Bytes();
    size_t out_len = 0;
    for (;;) {
      if (out.size() - out_len < kMinOutputRoom)
        out.resize(std::max(out.size() * 2, out_len + kMinOutputRoom));
      zs.next_out = out.data() + out_len;
      zs.avail_out = uInt(std::min<size_t>(out.size() - out_len, 1u << 30));
      uInt room = zs.avail_out;
      rc = deflate(&zs, Z_FINISH);
      out_len += room - zs.avail_out;
      if (rc == Z_STREAM_END) break;
      if (rc != Z_OK && rc != Z_BUF_ERROR)
        throw EdxZIPException(Format(u"Compression failed: %s", {ZLibMessage(zs, rc)}));
    }
    out.resize(out_len);
  }

  // ---- the block path

  // The default level's match search, tuned for the parts that are split into blocks: hash
  // chains of 12 instead of 128, a lazy evaluation up to matches of 32 instead of 16, and a
  // shorter search once a match of 16 is found (8 at level 6). Measured against level 6 on the
  // lists' own sheets (the first 60 MB of the GSS and invoice lists' worksheets) and on a
  // generated 47 MB sheet: the output is 0.4 % smaller to 0.4 % larger, and deflate takes about
  // half the time (a simulated cycle count a third lower). Longer chains (24) bought under 1 %
  // of size for 8 % more work; a shorter lazy evaluation (16) cost 1 to 2 % of size. The stream
  // stays an ordinary deflate stream; only the encoder's effort changes. zlib puts its level's
  // own values back on every reset, so this follows each reset.
  static int TuneDefaultLevel(z_stream& zs) {
    constexpr int kGoodLength = 16, kMaxLazy = 32, kNiceLength = 24, kMaxChain = 12;
    return deflateTune(&zs, kGoodLength, kMaxLazy, kNiceLength, kMaxChain);
  }

  // Deflates one block on a worker: raw deflate primed with the dictionary, ended with a sync
  // flush (byte-aligned, so the next block's output follows it directly) or, for the last block,
  // finished.
  static void DeflateBlock(z_stream& zs, TdxDeflateBlock& block) {
    int rc;
    if (block.dictionary > 0) {
      rc = deflateSetDictionary(&zs, block.input.data(), uInt(block.dictionary));
      if (rc != Z_OK)
        throw EdxZIPException(Format(u"Compression failed: %s", {ZLibMessage(zs, rc)}));
    }
    const uint8_t* data = block.input.data() + block.dictionary;
    const size_t size = block.DataSize();
    block.crc = uint32_t(::crc32(0, data, uInt(size)));
    block.adler = uint32_t(::adler32(1, data, uInt(size)));
    // Room for the whole output in one call: deflate's bound plus the sync marker.
    size_t bound = deflateBound(&zs, uLong(size)) + 16;
    if (block.output.size() < bound) block.output.resize(bound);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = uInt(size);
    block.output_len = 0;
    const int flush = block.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
      if (block.output.size() - block.output_len < 64) block.output.resize(block.output.size() * 2);
      zs.next_out = block.output.data() + block.output_len;
      zs.avail_out = uInt(block.output.size() - block.output_len);
      uInt room = zs.avail_out;
      rc = deflate(&zs, flush);
      block.output_len += room - zs.avail_out;
      if (rc == Z_STREAM_END) break;
      if (rc != Z_OK && rc != Z_BUF_ERROR)
        throw EdxZIPException(Format(u"Compression failed: %s", {ZLibMessage(zs, rc)}));
      if (!block.last && zs.avail_in == 0 && zs.avail_out > 0) break;
    }
  }

  void WorkerLoop() {
    z_stream zs{};
    bool ready = false;
    struct TEnd {
      z_stream& zs;
      bool& ready;
      ~TEnd() {
        if (ready) deflateEnd(&zs);
      }
    } end{zs, ready};
    for (;;) {
      TdxDeflateBlock* block;
      {
        std::unique_lock lock(mutex);
        work_ready.wait(lock, [&] { return stopping || !todo.empty(); });
        if (stopping) return;
        block = todo.front();
        todo.pop_front();
      }
      try {
        if (on_block_taken) on_block_taken(block->index);
        int rc = ready ? deflateReset(&zs)
                       : deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        if (rc == Z_OK && level == Z_DEFAULT_COMPRESSION) rc = TuneDefaultLevel(zs);
        if (rc != Z_OK)
          throw EdxZIPException(
              Format(u"The compressor could not be initialised: %s", {ZLibMessage(zs, rc)}));
        ready = true;
        DeflateBlock(zs, *block);
      } catch (const std::bad_alloc&) {
        // Reported as the compressor's error, as zlib reports its own lack of memory.
        Fail(std::make_exception_ptr(EdxZIPException(u"Compression failed: insufficient memory")));
        return;
      } catch (...) {
        Fail(std::current_exception());
        return;
      }
      std::lock_guard lock(mutex);
      block->done = true;
      block_done.notify_all();
    }
  }

  // Records the first failure and stops every worker.
  void Fail(std::exception_ptr AError) {
    std::lock_guard lock(mutex);
    if (!error) error = std::move(AError);
    stopping = true;
    work_ready.notify_all();
    block_done.notify_all();
  }

  // Starts the workers; when the system refuses a thread, the ones started do the work.
  void StartWorkers() {
    AppendZlibHeader(buffer.Bytes(), level);
    parallel = true;
    workers.reserve(worker_count);
    for (unsigned i = 0; i < worker_count; ++i) {
      try {
        workers.emplace_back([this] { WorkerLoop(); });
      } catch (const std::system_error& e) {
        if (workers.empty())
          throw EdxZIPException(Format(u"Compression failed: %s", {FromUtf8(e.what())}));
        break;
      }
    }
    worker_count = unsigned(workers.size());
  }

  void StopWorkers() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    work_ready.notify_all();
    for (std::thread& t : workers)
      if (t.joinable()) t.join();
    workers.clear();
  }

  void RethrowWorkerError() {
    std::exception_ptr e;
    {
      std::lock_guard lock(mutex);
      e = error;
    }
    if (e) std::rethrow_exception(e);
  }

  // Joins the finished blocks at the front into the buffer; with AWait, waits for the first.
  void Join(bool AWait) {
    while (!in_flight.empty()) {
      TdxDeflateBlock& front = *in_flight.front();
      {
        std::unique_lock lock(mutex);
        if (AWait) block_done.wait(lock, [&] { return error || front.done; });
        if (error) {
          std::exception_ptr e = error;
          lock.unlock();
          std::rethrow_exception(e);
        }
        if (!front.done) return;
      }
      AWait = false;
      auto& out = buffer.Bytes();
      out.insert(out.end(), front.output.begin(),
                 front.output.begin() + ptrdiff_t(front.output_len));
      const size_t size = front.DataSize();
      crc = uint32_t(crc32_combine(crc, front.crc, z_off_t(size)));
      adler = uint32_t(adler32_combine(adler, front.adler, z_off_t(size)));
      spare.push_back(std::move(in_flight.front()));
      in_flight.pop_front();
    }
  }

  // Hands the current block to the workers (starting them for the first one) and, unless it is
  // the last, starts the next block with its dictionary. Waits while too many blocks are out.
  void Submit(bool ALast) {
    if (!parallel) StartWorkers();
    RethrowWorkerError();
    Join(false);
    while (in_flight.size() >= size_t(worker_count) * kBlocksInFlightPerWorker) Join(true);
    std::unique_ptr<TdxDeflateBlock> block = std::move(current);
    block->index = next_index++;
    block->last = ALast;
    // The next block copies its dictionary before this one is handed out and may be recycled.
    if (!ALast) current = NewBlock(block.get());
    TdxDeflateBlock* handed = block.get();
    in_flight.push_back(std::move(block));
    {
      std::lock_guard lock(mutex);
      todo.push_back(handed);
    }
    work_ready.notify_one();
  }

  // After a failure in Finish the last block is gone; the stream can only report the failure.
  void CheckNotFailed() {
    RethrowWorkerError();
    if (!current)
      throw EdxZIPException(u"TdxCompressedStream: the compressed stream failed earlier");
  }

  void Finish() {
    CheckNotFailed();
    if (!parallel) {
      CompressWhole();
    } else {
      Submit(true);
      while (!in_flight.empty()) Join(true);
      StopWorkers();
      auto& out = buffer.Bytes();
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(adler >> shift));
      // The buffer keeps its spare room: the package writes it out and frees it next, and a
      // tighter copy would hold the part twice for a moment (the save's peak, for a large sheet).
    }
    current.reset();
    spare.clear();
  }
};

TdxCompressedStream::TdxCompressedStream(TZCompressionLevel ACompressionLevel,
                                         size_t ABufferCapacity)
    : FImpl(std::make_unique<TImpl>(ZLibCompressionLevel(ACompressionLevel), ABufferCapacity,
                                    detail::dxDeflateBlockSettings())) {}

TdxCompressedStream::~TdxCompressedStream() = default;

size_t TdxCompressedStream::Write(const void* ABuffer, size_t ACount) {
  TImpl& d = *FImpl;
  if (d.flushed) throw EdxZIPException(u"TdxCompressedStream: write after the stream was finished");
  d.Append(static_cast<const uint8_t*>(ABuffer), ACount);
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
