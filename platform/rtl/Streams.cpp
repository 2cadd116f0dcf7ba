#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

int64_t TStream::Size() {
  int64_t here = Position();
  int64_t end = Seek(0, TSeekOrigin::soEnd);
  SetPosition(here);
  return end;
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count == 0) return;
  if (Write(buffer, count) != count) throw EWriteError(u"Stream write error");
}

void TStream::ReadBuffer(void* buffer, size_t count) {
  if (count == 0) return;
  if (Read(buffer, count) != count) throw EReadError(u"Stream read error");
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  size_t end = position_ + count;
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ = end;
  return count;
}

size_t TMemoryStream::Read(void* buffer, size_t count) {
  if (position_ >= data_.size()) return 0;
  size_t n = std::min(count, data_.size() - position_);
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += n;
  return n;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0
                 : origin == TSeekOrigin::soCurrent ? int64_t(position_)
                                                    : int64_t(data_.size());
  int64_t target = base + offset;
  if (target < 0) target = 0;
  position_ = size_t(target);
  return target;
}

std::string FileNameToNative(const UString& file_name) { return ToUtf8(file_name); }

bool FileExists(const UString& file_name) {
  struct stat st;
  return stat(FileNameToNative(file_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TFileStream::TFileStream(const UString& file_name, TFileMode mode) : file_name_(file_name) {
  std::string path = FileNameToNative(file_name);
  int flags = mode == TFileMode::fmCreate     ? O_WRONLY | O_CREAT | O_TRUNC
              : mode == TFileMode::fmOpenRead ? O_RDONLY
                                              : O_RDWR;
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int err = errno;
    if (mode == TFileMode::fmCreate)
      throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {file_name, SysErrorMessage(err)}));
    throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {file_name, SysErrorMessage(err)}));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

void TFileStream::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw EWriteError(SysErrorMessage(errno));
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EWriteError(SysErrorMessage(errno));
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return done;
}

size_t TFileStream::Read(void* buffer, size_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError(SysErrorMessage(errno));
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
               : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                  : SEEK_END;
  off_t r = ::lseek(fd_, off_t(offset), whence);
  if (r < 0) throw EStreamError(SysErrorMessage(errno));
  return int64_t(r);
}

}  // namespace halvenk
