// Saving never leaves a broken file: a save that fails at any write leaves no temporary file
// and an existing target byte-identical; targets the system refuses fail with its message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "export/provider/cxExportProviders.h"
#include "export/provider/cxExportTargetFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "provider/SaveTestSupport.h"
#include "support/FailingFiles.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

namespace fs = std::filesystem;

using test::TFailingFileFactory;

using test::FolderEntries;
using test::ReadFileBytes;

class AtomicSaveTest : public test::TSaveTest {
 protected:
  // A provider with a small but complete list: styles, values, a merged header, sizes.
  static std::shared_ptr<TcxExportProvider> FilledProvider(const std::string& path,
                                                           int row_count = 40) {
    auto provider = std::dynamic_pointer_cast<TcxExportProvider>(
        TcxExport::Provider(cxExportToXlsx, FromUtf8(path)));
    TcxCacheCellStyle header = DefaultCellStyle();
    header.FontStyle = fsBold;
    const int h = provider->RegisterStyle(header);
    const int d = provider->RegisterStyle(DefaultCellStyle());
    provider->SetCellStyle(TcxExportRect{0, 0, 2, 1}, h);
    provider->SetCellValue(0, 0, Variant(u"Hasta"), u"", vdftAuto);
    for (int row = 1; row < row_count; ++row) {
      provider->SetCellValue(0, row, Variant(u"Işık " + IntToStr(row)), u"", vdftAuto);
      provider->SetCellValue(1, row, Variant::FromDate(45000 + row), u"", vdftAuto);
      provider->SetCellStyle(0, row, d);
      provider->SetCellStyle(1, row, d);
      provider->SetRowHeight(row, 20);
    }
    provider->SetColumnWidth(0, 120);
    provider->SetColumnWidth(1, 90);
    return provider;
  }
};

TEST_F(AtomicSaveTest, FailureAtEveryWriteLeavesTheTargetAndNoTemporaryFile) {
  const std::string target = dir_.File("rapor.xlsx");
  const std::string old_bytes = "the previous workbook, which must survive every failed save";
  std::ofstream(target, std::ios::binary) << old_bytes;

  size_t fail_at = 1;
  for (;; ++fail_at) {
    SCOPED_TRACE(fail_at);
    ASSERT_LT(fail_at, 100000u) << "the save never succeeded";
    auto provider = FilledProvider(target);
    auto factory = std::make_shared<TFailingFileFactory>(fail_at);
    provider->SetStreamFactory(factory);
    bool failed = false;
    try {
      provider->Commit(nullptr, nullptr);
    } catch (const EWriteError& e) {
      failed = true;
      EXPECT_EQ(e.Message, u"disk full (injected)");
    }
    ASSERT_EQ(factory->opened.size(), 1u);
    EXPECT_NE(factory->opened[0], FromUtf8(target)) << "written beside the target, not over it";
    EXPECT_EQ(fs::path(ToUtf8(factory->opened[0])).parent_path(), fs::path(dir_.path()));
    EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
    if (!failed) break;
    ASSERT_EQ(ReadFileBytes(target), old_bytes);
  }
  RecordProperty("failed_saves_before_success", int(fail_at - 1));
  EXPECT_GT(fail_at, 2u) << "the workbook takes several writes";
  EXPECT_NE(ReadFileBytes(target), old_bytes);
  EXPECT_TRUE(test::CheckSavedWorkbook(target, {"cell A1 s \"Hasta\"", "merge A1:B1"}));
}

TEST_F(AtomicSaveTest, FailedFirstSaveLeavesNothing) {
  const std::string target = dir_.File("yeni.xlsx");
  auto provider = FilledProvider(target);
  provider->SetStreamFactory(std::make_shared<TFailingFileFactory>(3));
  EXPECT_THROW(provider->Commit(nullptr, nullptr), EWriteError);
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(AtomicSaveTest, TargetsTheSystemRefusesFailNamingTheFileInTheClerksWords) {
  fs::create_directory(dir_.File("klasor.xlsx"));
  std::ofstream(dir_.File("dosya.txt")) << "a file where a folder is expected";
  const std::string too_long = dir_.File(std::string(300, 'a') + ".xlsx");
  struct Case {
    const char* name;
    std::string target;
    std::u16string message;
  };
  auto message = [](const std::string& target, const char* reason) {
    return u"\"" + FromUtf8(target) + u"\" kaydedilemedi: " + FromUtf8(reason);
  };
  const Case cases[] = {
      {"missing folder", dir_.File("yok/rapor.xlsx"),
       message(dir_.File("yok/rapor.xlsx"), "klasör bulunamadı")},
      {"a folder of that name", dir_.File("klasor.xlsx"),
       message(dir_.File("klasor.xlsx"), "bu adda bir klasör var")},
      {"a file in the folder's place", dir_.File("dosya.txt/rapor.xlsx"),
       message(dir_.File("dosya.txt/rapor.xlsx"), "yoldaki bir ad klasör değil")},
      {"name too long", too_long, message(too_long, "dosya adı çok uzun")},
      {"empty name", "", FromUtf8("Dosya adı boş: kaydedilecek dosyanın adını yazın")},
      {"full device", "/dev/full", message("/dev/full", "diskte yer kalmadı")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto provider = FilledProvider(c.target);
    try {
      provider->Commit(nullptr, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  EXPECT_EQ(FolderEntries(dir_.path()), (std::set<std::string>{"dosya.txt", "klasor.xlsx"}));
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "a device target is written, never replaced";
}

#ifdef __linux__
// Runs in a child process: mounts a 16 KiB tmpfs over `folder` in a private mount namespace,
// puts an old workbook there and saves a list too large for the space left. Reports the
// error's message, the folder's entries and whether the old file survived, one per line, or
// "unavailable <reason>" where the system allows no private mount.
std::string SaveOnSmallTmpfs(
    const std::string& folder, const std::string& old_bytes,
    const std::function<std::shared_ptr<TcxExportProvider>(const std::string&)>& filled_provider) {
  if (::unshare(CLONE_NEWNS) != 0 ||
      // Nothing mounted here reaches the rest of the system (the type is ignored; a name
      // keeps memory checkers quiet).
      ::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
    return "unavailable " + std::string(std::strerror(errno));
  const std::string target = folder + "/rapor.xlsx";
  std::ofstream(target, std::ios::binary) << old_bytes;
  std::string message = "(no error)";
  try {
    filled_provider(target)->Commit(nullptr, nullptr);
  } catch (const Exception& e) {
    message = ToUtf8(e.Message);
  }
  std::string entries;
  for (const std::string& name : FolderEntries(folder)) entries += name + " ";
  return message + "\n" + entries + "\n" +
         (ReadFileBytes(target) == old_bytes ? "same" : "changed");
}

TEST_F(AtomicSaveTest, FullFileSystemFailsNamingTheFileAndKeepsTheTarget) {
  const std::string old_bytes(3000, 'x');
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    const std::string report = SaveOnSmallTmpfs(
        dir_.path(), old_bytes, [](const std::string& path) { return FilledProvider(path, 3000); });
    const bool written = ::write(fds[1], report.data(), report.size()) == ssize_t(report.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  if (report.rfind("unavailable ", 0) == 0) GTEST_SKIP() << "no private tmpfs: " << report;

  const std::vector<std::string> lines = test::Lines(report);
  ASSERT_EQ(lines.size(), 3u) << report;
  EXPECT_EQ(lines[0], "\"" + dir_.path() + "/rapor.xlsx\" kaydedilemedi: diskte yer kalmadı");
  EXPECT_EQ(lines[1], "rapor.xlsx ") << "no temporary file is left on the full file system";
  EXPECT_EQ(lines[2], "same");
  EXPECT_TRUE(fs::is_empty(dir_.path())) << "the tmpfs was the child's own";
}
#endif

TEST_F(AtomicSaveTest, ReplacingKeepsPermissionsAndSymbolicLinks) {
  const std::string real = dir_.File("gercek.xlsx");
  const std::string link = dir_.File("baglanti.xlsx");
  std::ofstream(real, std::ios::binary) << "old";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(real, link);
  FilledProvider(link)->Commit(nullptr, nullptr);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(test::CheckSavedWorkbook(real, {"cell A1 s \"Hasta\""}));
  EXPECT_EQ(FolderEntries(dir_.path()), (std::set<std::string>{"baglanti.xlsx", "gercek.xlsx"}));
}

// A replaced file passes on its read and write bits only: a set-user-ID program, a set-group-ID
// or sticky file, an executable, become a plain workbook with the same readers and writers.
TEST_F(AtomicSaveTest, ReplacingKeepsOnlyTheReadAndWriteBits) {
  struct Case {
    const char* name;
    mode_t before;
    mode_t after;
  };
  const Case cases[] = {
      {"set-user-ID executable", 04755, 0644},  {"set-group-ID shared", 02775, 0664},
      {"sticky, everyone writes", 01666, 0666}, {"owner only", 0600, 0600},
      {"read-only for the others", 0640, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir_.File("rapor.xlsx");
    std::ofstream(target, std::ios::binary) << "old";
    ASSERT_EQ(::chmod(target.c_str(), c.before), 0);
    FilledProvider(target)->Commit(nullptr, nullptr);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << (st.st_mode & 07777);
    EXPECT_TRUE(test::CheckSavedWorkbook(target, {"cell A1 s \"Hasta\""}));
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
}

// The temporary file of a real save has no name until Commit, so a program killed
// while it writes (SIGKILL, which no handler sees) leaves nothing in the target's folder.
TEST_F(AtomicSaveTest, UnfinishedSaveHasNoNameEvenWhenTheProgramIsKilled) {
  const int probe = ::open(dir_.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "no O_TMPFILE here: " << std::strerror(errno);
  ::close(probe);
  const std::string target = dir_.File("rapor.xlsx");
  std::ofstream(target, std::ios::binary) << "old";
  {
    TcxExportTargetFile file(FromUtf8(target));
    file.Stream().Write("new", 3);
    EXPECT_EQ(ToUtf8(file.WorkingName()).rfind("/proc/self/fd/", 0), 0u);
    EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
  EXPECT_EQ(ReadFileBytes(target), "old");

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TcxExportTargetFile file(FromUtf8(dir_.File("yeni.xlsx")));
    file.Stream().Write("half", 4);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});

  {
    TcxExportTargetFile file(FromUtf8(target));
    file.Stream().Write("new", 3);
    file.Commit();
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
  EXPECT_EQ(ReadFileBytes(target), "new");
}

// Saving where the file system has no O_TMPFILE (network shares, FAT memory sticks): the
// temporary file has a name. These tests run under a shim that refuses O_TMPFILE (ctest
// provider.saving_without_o_tmpfile preloads it); where unnamed files work they are skipped.
class NamedTemporaryFileTest : public AtomicSaveTest {
 protected:
  void SetUp() override {
    const int probe = ::open(dir_.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe >= 0) {
      ::close(probe);
      if (std::getenv("HALVENK_NO_TMPFILE_SHIM"))
        FAIL() << "the shim that refuses O_TMPFILE is not loaded";
      GTEST_SKIP() << "O_TMPFILE works here; ctest provider.saving_without_o_tmpfile runs these";
    }
  }

  static std::string Host() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
  }

  // The folder's names other than `except`.
  std::set<std::string> Others(const std::string& except) {
    std::set<std::string> names = FolderEntries(dir_.path());
    names.erase(except);
    return names;
  }
};

TEST_F(NamedTemporaryFileTest, WritesBesideTheTargetUnderTheHostAndProcessAndLeavesOnlyTheTarget) {
  const std::string target = dir_.File("rapor.xlsx");
  std::ofstream(target, std::ios::binary) << "old";
  {
    TcxExportTargetFile file(FromUtf8(target));
    file.Stream().WriteBuffer("new", 3);
    const std::set<std::string> temporary = Others("rapor.xlsx");
    ASSERT_EQ(temporary.size(), 1u);
    const std::string prefix = ".halvenk-" + Host() + "-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(temporary.begin()->rfind(prefix, 0), 0u) << *temporary.begin();
    EXPECT_EQ(ToUtf8(file.WorkingName()), dir_.File(*temporary.begin()));
    file.Commit();
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
  EXPECT_EQ(ReadFileBytes(target), "new");

  {  // a save given up half-way leaves the old file and nothing else
    TcxExportTargetFile file(FromUtf8(target));
    file.Stream().WriteBuffer("half", 4);
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
  EXPECT_EQ(ReadFileBytes(target), "new");
}

// Ctrl-C or a kill while the workbook is written: the signal's handler removes the temporary
// file before the program ends as the signal says; the old file stays as it was.
TEST_F(NamedTemporaryFileTest, SignalThatEndsTheProgramMidWriteLeavesNothing) {
  const std::string target = dir_.File("rapor.xlsx");
  std::ofstream(target, std::ios::binary) << "old";
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // As a program started from a terminal gets them (a test runner may ignore some).
      ::signal(signal, SIG_DFL);
      TcxExportTargetFile file(FromUtf8(target));
      const std::string block(1 << 16, 'x');
      file.Stream().WriteBuffer(block.data(), block.size());
      (void)!::write(ready[1], "w", 1);
      for (;;) {
        file.Stream().WriteBuffer(block.data(), 1);  // still writing when the signal comes
        ::usleep(1000);
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(Others("rapor.xlsx").size(), 1u) << "the temporary file while it is written";
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ends as the signal says";
    EXPECT_EQ(FolderEntries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
    EXPECT_EQ(ReadFileBytes(target), "old");
  }
}

// A process killed outright (SIGKILL, a power cut) cannot remove its file; the next save into
// the folder removes what this workstation's ended processes left, and nothing else: not the
// files of another workstation sharing the folder, not those of a process still running.
TEST_F(NamedTemporaryFileTest, LaterSaveRemovesWhatEndedProcessesOfThisHostLeft) {
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    TcxExportTargetFile file(FromUtf8(dir_.File("yarim.xlsx")));
    file.Stream().WriteBuffer("half", 4);
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const std::set<std::string> left = FolderEntries(dir_.path());
  ASSERT_EQ(left.size(), 1u) << "SIGKILL leaves the file behind";
  EXPECT_EQ(left.begin()->rfind(".halvenk-" + Host() + "-" + std::to_string(killed) + "-", 0), 0u)
      << *left.begin();

  const std::string dead = std::to_string(killed);
  const std::set<std::string> kept = {
      ".halvenk-baska-makine-" + dead + "-0.tmp",         // another workstation's
      ".halvenk-" + Host() + "x-" + dead + "-0.tmp",      // a host whose name starts like ours
      ".halvenk-" + Host() + "-1-0.tmp",                  // a process that is running
      ".halvenk-" + Host() + "-" + dead + "-0.tmp.xlsx",  // not the pattern
      ".halvenk-" + dead + "-0.tmp",                      // no host in the name
      "rapor.xlsx",
  };
  for (const std::string& name : kept) std::ofstream(dir_.File(name)) << "x";
  FilledProvider(dir_.File("rapor.xlsx"))->Commit(nullptr, nullptr);
  EXPECT_EQ(FolderEntries(dir_.path()), kept);
}

}  // namespace
}  // namespace halvenk
