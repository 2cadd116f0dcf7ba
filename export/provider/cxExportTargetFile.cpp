#include "export/provider/cxExportTargetFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Signals.h"

namespace halvenk {

namespace {

[[noreturn]] void RaiseCreateError(const UString& target, int error) {
  throw EFCreateError(FileSaveErrorMessage(target, error));
}

[[noreturn]] void RaiseWriteError(const UString& target, int error) {
  throw EWriteError(FileSaveErrorMessage(target, error));
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Flushes a written file (and, after a rename, its folder) to the disk.
int SyncPath(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

// The file being written, by its descriptor; every failure names the target, in the clerk's
// words (FileSaveErrorMessage).
class TTargetFileStream : public TStream {
 public:
  TTargetFileStream(const std::string& APath, const UString& ATarget) : FTarget(ATarget) {
    FHandle = ::open(APath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) RaiseCreateError(FTarget, errno);
  }
  ~TTargetFileStream() override {
    if (FHandle >= 0) ::close(FHandle);
  }
  TTargetFileStream(const TTargetFileStream&) = delete;
  TTargetFileStream& operator=(const TTargetFileStream&) = delete;

  size_t Write(const void* ABuffer, size_t ACount) override {
    const auto* p = static_cast<const char*>(ABuffer);
    size_t done = 0;
    while (done < ACount) {
      const ssize_t n = ::write(FHandle, p + done, ACount - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        RaiseWriteError(FTarget, errno);
      }
      if (n == 0) RaiseWriteError(FTarget, ENOSPC);
      done += size_t(n);
    }
    return done;
  }
  size_t Read(void* ABuffer, size_t ACount) override {
    auto* p = static_cast<char*>(ABuffer);
    size_t done = 0;
    while (done < ACount) {
      const ssize_t n = ::read(FHandle, p + done, ACount - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw EReadError(FileSaveErrorMessage(FTarget, errno));
      }
      if (n == 0) break;
      done += size_t(n);
    }
    return done;
  }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override {
    const int whence = AOrigin == TSeekOrigin::soBeginning ? SEEK_SET
                       : AOrigin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                           : SEEK_END;
    const off_t r = ::lseek(FHandle, off_t(AOffset), whence);
    if (r < 0) throw EStreamError(FileSaveErrorMessage(FTarget, errno));
    return int64_t(r);
  }
  // Some file systems (network shares) report a full disk only when the file is closed.
  void Close() {
    if (FHandle < 0) return;
    const int fd = FHandle;
    FHandle = -1;
    if (::close(fd) != 0 && errno != EINTR) RaiseWriteError(FTarget, errno);
  }

 private:
  UString FTarget;
  int FHandle = -1;
};

std::atomic<unsigned> g_counter{0};

// This workstation's name as a temporary file carries it: letters, digits, "-", "." and "_"
// kept, anything else as "_", at most 64 characters.
const std::string& HostName() {
  static const std::string name = [] {
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == 0) return std::string("host");
    std::string host;
    for (const char* c = buffer; *c && host.size() < 64; ++c) {
      const unsigned char b = static_cast<unsigned char>(*c);
      const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
                         (b >= 'a' && b <= 'z') || b == '-' || b == '.' || b == '_';
      host.push_back(plain ? char(b) : '_');
    }
    return host;
  }();
  return name;
}

// ".halvenk-<host>-<pid>-": a temporary file says which workstation and which process wrote
// it, so that a later save can tell a file left behind by a process of this workstation that
// has ended from one another workstation is still writing on a shared folder.
std::string TemporaryPrefix() { return ".halvenk-" + HostName() + "-"; }

std::string TemporaryName(const std::string& folder) {
  return folder + "/" + TemporaryPrefix() + std::to_string(::getpid()) + "-" +
         std::to_string(g_counter.fetch_add(1)) + ".tmp";
}

bool ParseDigits(std::string_view text, long long& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The process id in a temporary file name of this workstation ("<prefix><pid>-<n>.tmp"), or 0
// for any other name.
pid_t TemporaryFileOwner(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return 0;
  std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  const size_t dash = rest.find('-');
  long long pid = 0, counter = 0;
  if (dash == std::string_view::npos || !ParseDigits(rest.substr(0, dash), pid) ||
      !ParseDigits(rest.substr(dash + 1), counter) || pid <= 0 || pid > INT_MAX)
    return 0;
  return pid_t(pid);
}

// Removes the temporary files that a process of this workstation left in `folder` when it was
// killed (SIGKILL, a power cut) and that no one else can be writing: their process has ended.
// Files of other workstations and of living processes stay; failures are ignored (the folder
// may be shared and read-only to us).
void RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = TemporaryPrefix();
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryFileOwner(entry->d_name, prefix);
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    struct stat st;
    if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    ::unlinkat(dir_fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// The permissions a new file takes from the one it replaces: read and write only. Set-user-ID,
// set-group-ID, sticky and execute bits do not belong on a workbook.
constexpr mode_t kKeptModeBits = 0666;

}  // namespace

TcxExportTargetFile::TcxExportTargetFile(const UString& ATarget, IcxExportStreamFactory* AFactory)
    : FTarget(ATarget) {
  if (ATarget.empty()) throw EFCreateError(U("Dosya adı boş: kaydedilecek dosyanın adını yazın"));
  const std::string native = FileNameToNative(ATarget);
  struct stat st;
  const bool exists = ::stat(native.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) RaiseCreateError(ATarget, EISDIR);
    FWorkingName = ATarget;
  } else {
    std::string resolved = native;
    if (exists) {
      // A file the user may not change is not replaced behind his back.
      if (::access(native.c_str(), W_OK) != 0) RaiseCreateError(ATarget, errno);
      // Through a symbolic link the file it points to is replaced, and the link stays.
      if (char* real = ::realpath(native.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
      }
    }
    const std::string folder = FolderOf(resolved);
    FRenameTo = FileNameFromNative(resolved);
    // Without a stream AFactory the file is created unnamed (O_TMPFILE) where the file system
    // allows it: whatever ends the program before Commit, even a signal, leaves nothing
    // behind. Commit gives it a name only to rename it over the ATarget.
    if (!AFactory) {
      FAnonymousFd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (FAnonymousFd >= 0) {
        if (exists) ::fchmod(FAnonymousFd, st.st_mode & kKeptModeBits);
        FFolder = folder;
        FWorkingName = FromUtf8("/proc/self/fd/" + std::to_string(FAnonymousFd));
        try {
          FStream = std::make_unique<TTargetFileStream>(FileNameToNative(FWorkingName), FTarget);
          return;
        } catch (const Exception&) {
          ::close(FAnonymousFd);  // no /proc: the named temporary file below
          FAnonymousFd = -1;
        }
      }
    }
    // A named temporary file (network shares and memory sticks have no O_TMPFILE): a signal
    // that ends the program removes it, and so does every error below and the destructor. One
    // left by a process of this workstation that was killed outright is removed now.
    RemoveStaleTemporaryFiles(folder);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temp = TemporaryName(folder);
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) RaiseCreateError(ATarget, errno);
    }
    if (fd < 0) RaiseCreateError(ATarget, EEXIST);
    FRemoveOnSignal = std::make_unique<TRemoveOnSignal>(temp);
    // The new file keeps the permissions of the one it replaces.
    if (exists) ::fchmod(fd, st.st_mode & kKeptModeBits);
    ::close(fd);
    FWorkingName = FileNameFromNative(temp);
  }
  // A file that cannot be opened for writing is not left behind.
  TScopeFail remove_file([&] {
    if (!FRenameTo.empty()) ::unlink(FileNameToNative(FWorkingName).c_str());
    FRemoveOnSignal.reset();
  });
  if (AFactory) FStream = AFactory->CreateStream(FWorkingName);
  else FStream = std::make_unique<TTargetFileStream>(FileNameToNative(FWorkingName), FTarget);
}

TcxExportTargetFile::~TcxExportTargetFile() {
  if (FAnonymousFd >= 0) ::close(FAnonymousFd);  // an unnamed file vanishes with it
  if (!FCommitted) {
    try {
      FStream.reset();
    } catch (...) {}
    if (!FRenameTo.empty() && FAnonymousFd < 0) ::unlink(FileNameToNative(FWorkingName).c_str());
  }
  FRemoveOnSignal.reset();  // only once the file is gone or renamed
}

void TcxExportTargetFile::CloseStream() {
  if (auto* file = dynamic_cast<TTargetFileStream*>(FStream.get())) file->Close();
  else if (auto* other = dynamic_cast<TFileStream*>(FStream.get())) other->Close();
  FStream.reset();
}

void TcxExportTargetFile::Commit() {
  CloseStream();
  if (FRenameTo.empty()) {
    FCommitted = true;
    return;
  }
  std::string working = FileNameToNative(FWorkingName);
  const std::string final_name = FileNameToNative(FRenameTo);
  if (FAnonymousFd >= 0) {
    if (::fsync(FAnonymousFd) != 0) RaiseWriteError(FTarget, errno);
    // A name of its own first: linkat cannot replace an existing target, rename can.
    const std::string fd_path = FileNameToNative(FWorkingName);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      working = TemporaryName(FFolder);
      error = ::linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, working.c_str(), AT_SYMLINK_FOLLOW) == 0
                  ? 0
                  : errno;
    }
    if (error) RaiseCreateError(FTarget, error);
    TRemoveOnSignal named(working);  // for the moment it has a name of its own
    if (::rename(working.c_str(), final_name.c_str()) != 0) {
      error = errno;
      ::unlink(working.c_str());
      RaiseCreateError(FTarget, error);
    }
    FCommitted = true;
    SyncPath(FolderOf(final_name));
    return;
  }
  if (int error = SyncPath(working)) RaiseWriteError(FTarget, error);
  if (::rename(working.c_str(), final_name.c_str()) != 0) RaiseCreateError(FTarget, errno);
  FCommitted = true;
  SyncPath(FolderOf(final_name));  // the new name reaches the disk too; best effort
}

}  // namespace halvenk
