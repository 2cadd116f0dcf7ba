// The file an export writes, written so that a failed save never leaves a broken file: the
// bytes go to a temporary file in the target's folder, which replaces the target only once
// everything was written and flushed; on any failure the temporary file is removed and a file
// that already had the target's name is left as it was. Where the file system allows, the
// temporary file has no name until Commit (O_TMPFILE), so not even a signal that ends the
// program can leave it behind. Elsewhere (network shares, memory sticks) it is named
// ".halvenk-<host>-<pid>-<n>.tmp": SIGINT, SIGTERM, SIGHUP and SIGQUIT remove it before they end
// the program, and a save into a folder removes those that a process of this workstation left
// when it was killed outright and that no living process owns. Every failure is reported in
// the clerk's words, naming the target (FileSaveErrorMessage).
#pragma once

#include <memory>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class TRemoveOnSignal;

// Opens the stream a save writes through; the default opens the file itself. Tests install
// one whose stream fails after a number of writes.
class IcxExportStreamFactory {
 public:
  virtual ~IcxExportStreamFactory() = default;
  // A stream that writes `AFileName` from its start (the file exists and is empty).
  virtual std::unique_ptr<TStream> CreateStream(const UString& AFileName) = 0;
};

class TcxExportTargetFile {
 public:
  // Prepares the save of `ATarget`. A missing or unwritable folder raises EFCreateError
  // "\"<target>\" kaydedilemedi: <reason>". A target that exists but is not a regular file
  // (a device such as /dev/full) is written directly, as replacing it would destroy it; a
  // folder of that name is refused. A file that is replaced passes on its read and write
  // permission bits, nothing else.
  explicit TcxExportTargetFile(const UString& ATarget, IcxExportStreamFactory* AFactory = nullptr);
  // Without Commit: closes and removes the temporary file.
  ~TcxExportTargetFile();
  TcxExportTargetFile(const TcxExportTargetFile&) = delete;
  TcxExportTargetFile& operator=(const TcxExportTargetFile&) = delete;

  TStream& Stream() { return *FStream; }
  // Closes the stream, flushes the file to the disk and puts it in the target's place.
  // Raises EWriteError / EFCreateError naming the target; the temporary file is then removed
  // by the destructor.
  void Commit();

  // The file being written: the temporary file (/proc/self/fd/N for an unnamed one), or the
  // target itself when it is written directly.
  const UString& WorkingName() const { return FWorkingName; }

 private:
  void CloseStream();

  UString FTarget;
  UString FRenameTo;  // the resolved target; empty when writing directly
  UString FWorkingName;
  std::string FFolder;    // the target's folder, for an unnamed file
  int FAnonymousFd = -1;  // the unnamed (O_TMPFILE) file, kept open until it is linked
  std::unique_ptr<TStream> FStream;
  std::unique_ptr<TRemoveOnSignal> FRemoveOnSignal;  // the named temporary file's
  bool FCommitted = false;
};

}  // namespace halvenk
