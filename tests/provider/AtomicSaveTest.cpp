// Saving never leaves a broken file: a save that fails at any write leaves no temporary file
// and an existing target byte-identical; targets the system refuses fail with its message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "export/provider/cxExportProviders.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "support/FailingFiles.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

namespace fs = std::filesystem;

using test::TFailingFileFactory;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class AtomicSaveTest : public ::testing::Test {
 protected:
  TScopedFormatSettings turkish_{TFormatSettings::Turkish()};
  TFixedSystemServices services_;
  TScopedSystemServices scoped_services_{services_};
  test::TTempDir dir_;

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
    EXPECT_EQ(Entries(dir_.path()), std::set<std::string>{"rapor.xlsx"});
    if (!failed) break;
    ASSERT_EQ(ReadFile(target), old_bytes);
  }
  RecordProperty("failed_saves_before_success", int(fail_at - 1));
  EXPECT_GT(fail_at, 2u) << "the workbook takes several writes";
  EXPECT_NE(ReadFile(target), old_bytes);
  EXPECT_TRUE(test::CheckSavedWorkbook(target, {"cell A1 s \"Hasta\"", "merge A1:B1"}));
}

TEST_F(AtomicSaveTest, FailedFirstSaveLeavesNothing) {
  const std::string target = dir_.File("yeni.xlsx");
  auto provider = FilledProvider(target);
  provider->SetStreamFactory(std::make_shared<TFailingFileFactory>(3));
  EXPECT_THROW(provider->Commit(nullptr, nullptr), EWriteError);
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(AtomicSaveTest, TargetsTheSystemRefusesFailWithItsMessage) {
  fs::create_directory(dir_.File("klasor.xlsx"));
  struct Case {
    const char* name;
    std::string target;
    std::u16string message;
  };
  const Case cases[] = {
      {"missing folder", dir_.File("yok/rapor.xlsx"),
       u"Cannot create file \"" + FromUtf8(dir_.File("yok/rapor.xlsx")) + u"\". " +
           SysErrorMessage(ENOENT)},
      {"a directory of that name", dir_.File("klasor.xlsx"),
       u"Cannot create file \"" + FromUtf8(dir_.File("klasor.xlsx")) + u"\". " +
           SysErrorMessage(EISDIR)},
      {"empty name", "", u"Cannot create file \"\". " + SysErrorMessage(ENOENT)},
      {"full device", "/dev/full", SysErrorMessage(ENOSPC)},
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
  EXPECT_EQ(Entries(dir_.path()), std::set<std::string>{"klasor.xlsx"});
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "a device target is written, never replaced";
}

#ifdef __linux__
// Runs in a child process: mounts a 16 KiB tmpfs over `folder` in a private mount namespace,
// puts an old workbook there and saves a list too large for the space left. Reports the
// error's message, the folder's entries and whether the old file survived, one per line, or
// "unavailable <reason>" where the system allows no private mount.
std::string SaveOnSmallTmpfs(const std::string& folder, const std::string& old_bytes,
                             const std::function<std::shared_ptr<TcxExportProvider>(
                                 const std::string&)>& filled_provider) {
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
  for (const std::string& name : Entries(folder)) entries += name + " ";
  return message + "\n" + entries + "\n" + (ReadFile(target) == old_bytes ? "same" : "changed");
}

TEST_F(AtomicSaveTest, FullFileSystemFailsWithTheSystemsMessageAndKeepsTheTarget) {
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
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  if (report.rfind("unavailable ", 0) == 0) GTEST_SKIP() << "no private tmpfs: " << report;

  const std::vector<std::string> lines = test::Lines(report);
  ASSERT_EQ(lines.size(), 3u) << report;
  EXPECT_EQ(lines[0], ToUtf8(SysErrorMessage(ENOSPC)));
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
  EXPECT_EQ(Entries(dir_.path()), (std::set<std::string>{"baglanti.xlsx", "gercek.xlsx"}));
}

}  // namespace
}  // namespace halvenk
