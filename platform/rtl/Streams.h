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
  virtual size_t Write(const void* ABuffer, size_t ACount) = 0;
  virtual size_t Read(void* ABuffer, size_t ACount) = 0;
  virtual int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t APosition) { Seek(APosition, TSeekOrigin::soBeginning); }
  virtual int64_t Size();

  // All bytes or EWriteError / EReadError.
  void WriteBuffer(const void* ABuffer, size_t ACount);
  void ReadBuffer(void* ABuffer, size_t ACount);
};

// Growable memory block.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(size_t ACapacity) { FData.reserve(ACapacity); }
  size_t Write(const void* ABuffer, size_t ACount) override;
  size_t Read(void* ABuffer, size_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override;
  int64_t Size() override { return int64_t(FData.size()); }

  const uint8_t* Memory() const { return FData.data(); }
  std::vector<uint8_t>& Bytes() { return FData; }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  std::string ToString() const { return std::string(FData.begin(), FData.end()); }
  void Clear() {
    FData.clear();
    FPosition = 0;
  }

 private:
  std::vector<uint8_t> FData;
  size_t FPosition = 0;
};

enum class TFileMode { fmCreate, fmOpenRead, fmOpenReadWrite };

// A file on disk. fmCreate creates or truncates; errors carry the system's message:
// EFCreateError "Cannot create file \"%s\". %s", EFOpenError "Cannot open file \"%s\". %s",
// EWriteError / EReadError with the system's text.
class TFileStream : public TStream {
 public:
  TFileStream(const UString& AFileName, TFileMode AMode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Write(const void* ABuffer, size_t ACount) override;
  size_t Read(void* ABuffer, size_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override;
  // Closes the file, raising EWriteError when the system reports a failure (data that could
  // not be flushed). The destructor closes too but never raises.
  void Close();
  const UString& FileName() const { return FFileName; }

 private:
  UString FFileName;
  int FFd = -1;
};

// Path helpers for the platform's file names ("/" separates folders). A file name is bytes;
// FileNameFromNative decodes them as UTF-8 and keeps each byte that is not part of a valid
// sequence as the unpaired surrogate U+DC80..U+DCFF, which FileNameToNative turns back into
// that byte, so a name such as "caf\xE9.xlsx" reaches the system as it was given. Text shown
// from such a name replaces those surrogates (DisplayFileName in FileErrors.h).
UString FileNameFromNative(std::string_view ANative);
std::string FileNameToNative(const UString& AFileName);  // the bytes for the system calls
bool FileExists(const UString& AFileName);

}  // namespace halvenk
