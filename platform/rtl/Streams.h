// Byte streams: the one interface through which parts, archives and files are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

namespace halvenk {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // Returns the number of bytes taken; may be fewer than asked only when the medium is full
  // (WriteBuffer turns that into EWriteError).
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  virtual int64_t Size();

  // All bytes or EWriteError / EReadError.
  void WriteBuffer(const void* buffer, size_t count);
  void ReadBuffer(void* buffer, size_t count);
};

// Growable memory block.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(size_t capacity) { data_.reserve(capacity); }
  size_t Write(const void* buffer, size_t count) override;
  size_t Read(void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return int64_t(data_.size()); }

  const uint8_t* Memory() const { return data_.data(); }
  std::vector<uint8_t>& Bytes() { return data_; }
  const std::vector<uint8_t>& Bytes() const { return data_; }
  std::string ToString() const { return std::string(data_.begin(), data_.end()); }
  void Clear() {
    data_.clear();
    position_ = 0;
  }

 private:
  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

enum class TFileMode { fmCreate, fmOpenRead, fmOpenReadWrite };

// A file on disk. fmCreate creates or truncates; errors carry the system's message:
// EFCreateError "Cannot create file \"%s\". %s", EFOpenError "Cannot open file \"%s\". %s",
// EWriteError / EReadError with the system's text.
class TFileStream : public TStream {
 public:
  TFileStream(const UString& file_name, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Write(const void* buffer, size_t count) override;
  size_t Read(void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // Closes the file, raising EWriteError when the system reports a failure (data that could
  // not be flushed). The destructor closes too but never raises.
  void Close();
  const UString& FileName() const { return file_name_; }

 private:
  UString file_name_;
  int fd_ = -1;
};

// Path helpers for the platform's file names ("/" separates folders).
std::string FileNameToNative(const UString& file_name);  // UTF-8 for the system calls
bool FileExists(const UString& file_name);

}  // namespace halvenk
