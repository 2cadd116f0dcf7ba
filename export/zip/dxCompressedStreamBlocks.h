// How TdxCompressedStream cuts a large part into blocks that several threads deflate at once.
// The settings are process-wide and read when a stream is created; the product uses the
// defaults. Tests set a tiny block size, a fixed number of workers and a hook that delays or
// fails a worker between taking a block and deflating it.
#pragma once

#include <cstddef>
#include <functional>

namespace halvenk::detail {

struct TdxDeflateBlockSettings {
  // Uncompressed bytes per block. Boundaries are fixed by this byte count alone, so the
  // compressed bytes never depend on thread timing or on the number of workers.
  size_t BlockSize = 1024 * 1024;
  // Threads that deflate blocks; 0 means one per processor (at most 8).
  unsigned Workers = 0;
  // Called on a worker thread with the block's index (0-based) after it took the block and
  // before it deflates it; an exception thrown here fails the save as a compressor error would.
  std::function<void(size_t ABlockIndex)> OnBlockTaken;
};

TdxDeflateBlockSettings dxDeflateBlockSettings();

// Installs settings for streams created during its lifetime and restores the previous ones.
class TdxScopedDeflateBlockSettings {
 public:
  explicit TdxScopedDeflateBlockSettings(TdxDeflateBlockSettings ASettings);
  ~TdxScopedDeflateBlockSettings();
  TdxScopedDeflateBlockSettings(const TdxScopedDeflateBlockSettings&) = delete;
  TdxScopedDeflateBlockSettings& operator=(const TdxScopedDeflateBlockSettings&) = delete;

 private:
  TdxDeflateBlockSettings FPrevious;
};

}  // namespace halvenk::detail
