#include "export/provider/cxExportTargetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

namespace {

[[noreturn]] void RaiseCreateError(const UString& target, int error) {
  throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {target, SysErrorMessage(error)}));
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

std::atomic<unsigned> g_counter{0};

std::string TemporaryName(const std::string& folder) {
  return folder + "/.halvenk-" + std::to_string(::getpid()) + "-" +
         std::to_string(g_counter.fetch_add(1)) + ".tmp";
}

}  // namespace

TcxExportTargetFile::TcxExportTargetFile(const UString& target, IcxExportStreamFactory* factory)
    : target_(target) {
  if (target.empty()) RaiseCreateError(target, ENOENT);
  const std::string native = FileNameToNative(target);
  struct stat st;
  const bool exists = ::stat(native.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    working_name_ = target;
  } else {
    std::string resolved = native;
    if (exists) {
      // A file the user may not change is not replaced behind his back.
      if (::access(native.c_str(), W_OK) != 0) RaiseCreateError(target, errno);
      // Through a symbolic link the file it points to is replaced, and the link stays.
      if (char* real = ::realpath(native.c_str(), nullptr)) {
        resolved = real;
        std::free(real);
      }
    }
    const std::string folder = FolderOf(resolved);
    rename_to_ = FromUtf8(resolved);
    // Without a stream factory the file is created unnamed (O_TMPFILE) where the file system
    // allows it: whatever ends the program before Commit, even a signal, leaves nothing
    // behind. Commit gives it a name only to rename it over the target.
    if (!factory) {
      anonymous_fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (anonymous_fd_ >= 0) {
        if (exists) ::fchmod(anonymous_fd_, st.st_mode & 07777);
        folder_ = folder;
        working_name_ = FromUtf8("/proc/self/fd/" + std::to_string(anonymous_fd_));
        try {
          stream_ = std::make_unique<TFileStream>(working_name_, TFileMode::fmCreate);
          return;
        } catch (const Exception&) {
          ::close(anonymous_fd_);  // no /proc: the named temporary file below
          anonymous_fd_ = -1;
        }
      }
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temp = TemporaryName(folder);
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) RaiseCreateError(target, errno);
    }
    if (fd < 0) RaiseCreateError(target, EEXIST);
    // The new file keeps the permissions of the one it replaces.
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);
    working_name_ = FromUtf8(temp);
  }
  try {
    if (factory)
      stream_ = factory->CreateStream(working_name_);
    else
      stream_ = std::make_unique<TFileStream>(working_name_, TFileMode::fmCreate);
  } catch (...) {
    if (!rename_to_.empty()) ::unlink(FileNameToNative(working_name_).c_str());
    throw;
  }
}

TcxExportTargetFile::~TcxExportTargetFile() {
  if (anonymous_fd_ >= 0) ::close(anonymous_fd_);  // an unnamed file vanishes with it
  if (committed_) return;
  try {
    stream_.reset();
  } catch (...) {
  }
  if (!rename_to_.empty() && anonymous_fd_ < 0) ::unlink(FileNameToNative(working_name_).c_str());
}

void TcxExportTargetFile::CloseStream() {
  if (auto* file = dynamic_cast<TFileStream*>(stream_.get())) file->Close();
  stream_.reset();
}

void TcxExportTargetFile::Commit() {
  CloseStream();
  if (rename_to_.empty()) {
    committed_ = true;
    return;
  }
  std::string working = FileNameToNative(working_name_);
  const std::string final_name = FileNameToNative(rename_to_);
  if (anonymous_fd_ >= 0) {
    if (::fsync(anonymous_fd_) != 0) throw EWriteError(SysErrorMessage(errno));
    // A name of its own first: linkat cannot replace an existing target, rename can.
    const std::string fd_path = FileNameToNative(working_name_);
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      working = TemporaryName(folder_);
      error = ::linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, working.c_str(), AT_SYMLINK_FOLLOW) == 0
                  ? 0
                  : errno;
    }
    if (error) RaiseCreateError(target_, error);
    if (::rename(working.c_str(), final_name.c_str()) != 0) {
      error = errno;
      ::unlink(working.c_str());
      RaiseCreateError(target_, error);
    }
    committed_ = true;
    SyncPath(FolderOf(final_name));
    return;
  }
  if (int error = SyncPath(working)) throw EWriteError(SysErrorMessage(error));
  if (::rename(working.c_str(), final_name.c_str()) != 0) RaiseCreateError(target_, errno);
  committed_ = true;
  SyncPath(FolderOf(final_name));  // the new name reaches the disk too; best effort
}

}  // namespace halvenk
