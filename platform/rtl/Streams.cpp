/*
 * Implements the byte streams. TStream builds Size, WriteBuffer and ReadBuffer on its three
 * virtual calls. TMemoryStream keeps bytes in a vector with its own position, and TFileStream
 * wraps a POSIX file descriptor. File names reach the system through FileNameToNative, which with
 * FileNameFromNative round-trips bytes that are not valid UTF-8 as lone low surrogates.
 */
#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

// Seeks to the end to learn its offset, then returns to where it was, so the position is
// unchanged.
int64_t TStream::Size() {
  int64_t here = Position();
  int64_t end = Seek(0, TSeekOrigin::soEnd);
  SetPosition(here);
  return end;
}

void TStream::WriteBuffer(const void* ABuffer, size_t ACount) {
  if (ACount == 0) return;
  if (Write(ABuffer, ACount) != ACount) throw EWriteError(u"Stream write error");
}

void TStream::ReadBuffer(void* ABuffer, size_t ACount) {
  if (ACount == 0) return;
  if (Read(ABuffer, ACount) != ACount) throw EReadError(u"Stream read error");
}

size_t TMemoryStream::Write(const void* ABuffer, size_t ACount) {
  if (ACount == 0) return 0;
  size_t end = FPosition + ACount;
  // A write after a seek past the end grows the vector and zero-fills the gap: with size 4 and
  // position 10, 2 bytes give size 12 with bytes 4 to 9 zero.
  if (end > FData.size()) FData.resize(end);
  std::memcpy(FData.data() + FPosition, ABuffer, ACount);
  FPosition = end;
  return ACount;
}

size_t TMemoryStream::Read(void* ABuffer, size_t ACount) {
  // At or past the end nothing is read and 0 is returned; otherwise the count is cut to the bytes
  // left.
  if (FPosition >= FData.size()) return 0;
  size_t n = std::min(ACount, FData.size() - FPosition);
  std::memcpy(ABuffer, FData.data() + FPosition, n);
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Seek(int64_t AOffset, TSeekOrigin AOrigin) {
  int64_t base = AOrigin == TSeekOrigin::soBeginning ? 0
                 : AOrigin == TSeekOrigin::soCurrent ? int64_t(FPosition)
                                                     : int64_t(FData.size());
  int64_t target = base + AOffset;
  // A negative target is clamped to 0; a target past the end is kept and only grows the data on
  // the next Write.
  if (target < 0) target = 0;
  FPosition = size_t(target);
  return target;
}

namespace {

// The length of the valid UTF-8 sequence at the start of `AText` (1 to 4), or 0 when it does
// not start with one (a stray continuation byte, an overlong form, an encoded surrogate, a
// code point above U+10FFFF, a truncated sequence).
size_t ValidUtf8Length(std::string_view AText) {
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const size_t n = AText.size();
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t len;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    // E0 needs a second byte of at least A0 to exclude overlong forms, and ED at most 9F to
    // exclude surrogates.
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    // F0 needs at least 90 to exclude overlong forms, and F4 at most 8F to stay at or below
    // U+10FFFF.
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (n < len || p[1] < low || p[1] > high) return 0;
  for (size_t k = 2; k < len; ++k)
    if ((p[k] & 0xC0) != 0x80) return 0;
  return len;
}

}  // namespace

UString FileNameFromNative(std::string_view ANative) {
  UString name;
  name.reserve(ANative.size());
  size_t i = 0;
  while (i < ANative.size()) {
    const size_t len = ValidUtf8Length(ANative.substr(i));
    if (len == 0) {
      // An undecodable byte is always 0x80 or above, as ASCII is valid, so it lands in
      // U+DC80..U+DCFF; a trailing byte E9 after "caf" becomes U+DCE9.
      name.push_back(char16_t(0xDC00 + static_cast<unsigned char>(ANative[i])));
      ++i;
      continue;
    }
    AppendFromUtf8(name, ANative.substr(i, len));
    i += len;
  }
  return name;
}

std::string FileNameToNative(const UString& AFileName) {
  std::string native;
  native.reserve(AFileName.size() + AFileName.size() / 2);
  size_t start = 0;  // the text since the last kept byte, converted in one piece
  for (size_t i = 0; i < AFileName.size(); ++i) {
    const char16_t c = AFileName[i];
    // A low surrogate in that range is a kept byte only when it does not follow a high surrogate;
    // after one it is half of a pair and goes to ToUtf8.
    const bool kept_byte = c >= 0xDC80 && c <= 0xDCFF &&
                           (i == 0 || AFileName[i - 1] < 0xD800 || AFileName[i - 1] > 0xDBFF);
    if (!kept_byte) continue;
    // The text between kept bytes is converted in one piece, then the raw byte is appended: U+DCE9
    // gives byte E9.
    native += ToUtf8(UStringView(AFileName).substr(start, i - start));
    native.push_back(static_cast<char>(c - 0xDC00));
    start = i + 1;
  }
  native += ToUtf8(UStringView(AFileName).substr(start));
  return native;
}

bool FileExists(const UString& AFileName) {
  struct stat st;
  return stat(FileNameToNative(AFileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TFileStream::TFileStream(const UString& AFileName, TFileMode AMode) : FFileName(AFileName) {
  std::string path = FileNameToNative(AFileName);
  int flags = AMode == TFileMode::fmCreate     ? O_WRONLY | O_CREAT | O_TRUNC
              : AMode == TFileMode::fmOpenRead ? O_RDONLY
                                               : O_RDWR;
  // 0666 applies only when O_CREAT creates the file, and the umask narrows it; O_CLOEXEC keeps the
  // descriptor out of executed programs.
  FFd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (FFd < 0) {
    int err = errno;
    if (AMode == TFileMode::fmCreate)
      throw EFCreateError(
          Format(u"Cannot create file \"%s\". %s", {AFileName, SysErrorMessage(err)}));
    throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {AFileName, SysErrorMessage(err)}));
  }
}

TFileStream::~TFileStream() {
  if (FFd >= 0) ::close(FFd);
}

void TFileStream::Close() {
  if (FFd < 0) return;
  // FFd is cleared before close, so the destructor never closes the descriptor a second time, even
  // when this close fails.
  int fd = FFd;
  FFd = -1;
  if (::close(fd) != 0) throw EWriteError(SysErrorMessage(errno));
}

size_t TFileStream::Write(const void* ABuffer, size_t ACount) {
  const auto* p = static_cast<const uint8_t*>(ABuffer);
  size_t done = 0;
  while (done < ACount) {
    ssize_t n = ::write(FFd, p + done, ACount - done);
    if (n < 0) {
      // A call interrupted by a signal is retried; a zero-length write ends the loop with a short
      // count, which WriteBuffer reports.
      if (errno == EINTR) continue;
      throw EWriteError(SysErrorMessage(errno));
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return done;
}

size_t TFileStream::Read(void* ABuffer, size_t ACount) {
  auto* p = static_cast<uint8_t*>(ABuffer);
  size_t done = 0;
  while (done < ACount) {
    ssize_t n = ::read(FFd, p + done, ACount - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError(SysErrorMessage(errno));
    }
    if (n == 0) break;
    done += size_t(n);
  }
  return done;
}

int64_t TFileStream::Seek(int64_t AOffset, TSeekOrigin AOrigin) {
  int whence = AOrigin == TSeekOrigin::soBeginning ? SEEK_SET
               : AOrigin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                   : SEEK_END;
  off_t r = ::lseek(FFd, off_t(AOffset), whence);
  if (r < 0) throw EStreamError(SysErrorMessage(errno));
  return int64_t(r);
}

}  // namespace halvenk
