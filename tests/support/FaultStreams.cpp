/*
 * Implements the failing memory sink: writes go to an in-memory buffer until the configured call.
 */
#include "support/FaultStreams.h"

#include <cstring>

#include "platform/rtl/Exceptions.h"

namespace halvenk::test {

size_t TFailingStream::Write(const void* buffer, size_t count) {
  ++writes_;
  // The failing call stores nothing, so bytes() holds only the writes made before it.
  if (fail_at_ != 0 && writes_ >= fail_at_) {
    failed_ = true;
    throw EWriteError(FromUtf8(message_));
  }
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  return count;
}

size_t TFailingStream::Read(void*, size_t) { return 0; }

int64_t TFailingStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0
                 : origin == TSeekOrigin::soCurrent ? int64_t(position_)
                                                    : int64_t(bytes_.size());
  int64_t target = base + offset;
  // Seeking before the start stops at 0. Seeking past the end is allowed, and the next Write fills
  // the gap with zero bytes through resize.
  position_ = size_t(target < 0 ? 0 : target);
  return int64_t(position_);
}

}  // namespace halvenk::test
