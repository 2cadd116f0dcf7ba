// Streams that fail on purpose, to prove that errors surface unchanged and that nothing written
// before the failure is rewritten.
#pragma once

#include <cstddef>
#include <string>

#include "platform/rtl/Streams.h"

namespace halvenk::test {

// A memory sink whose Nth Write call (1-based) and every later one raise EWriteError with
// `message`; 0 never fails. Keeps the bytes of the writes that succeeded.
class TFailingStream : public TStream {
 public:
  explicit TFailingStream(size_t fail_at, std::string message = "disk full (injected)")
      : fail_at_(fail_at), message_(std::move(message)) {}

  size_t Write(const void* buffer, size_t count) override;
  size_t Read(void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return int64_t(bytes_.size()); }

  const std::string& bytes() const { return bytes_; }
  size_t writes() const { return writes_; }  // calls made, the failing ones included
  bool failed() const { return failed_; }

 private:
  size_t fail_at_;
  std::string message_;
  std::string bytes_;
  size_t position_ = 0;
  size_t writes_ = 0;
  bool failed_ = false;
};

}  // namespace halvenk::test
