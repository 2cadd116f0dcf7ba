#include "platform/db/SQLiteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/db/DBError.h"
#include "platform/db/Session.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace halvenk::detail {

namespace {

struct TDatabaseCloser {
  void operator()(sqlite3* ADatabase) const noexcept { sqlite3_close_v2(ADatabase); }
};
struct TStatementFinalizer {
  void operator()(sqlite3_stmt* AStatement) const noexcept { sqlite3_finalize(AStatement); }
};
using TDatabaseHandle = std::unique_ptr<sqlite3, TDatabaseCloser>;
using TStatementHandle = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

// The one checked path for every SQLite call: a failure becomes EDatabaseError with SQLite's
// message and extended result code.
int Check(int AResultCode, sqlite3* ADatabase) {
  if (AResultCode == SQLITE_OK || AResultCode == SQLITE_ROW || AResultCode == SQLITE_DONE)
    return AResultCode;
  if (!ADatabase) throw EDatabaseError(FromUtf8(sqlite3_errstr(AResultCode)), AResultCode);
  throw EDatabaseError(FromUtf8(sqlite3_errmsg(ADatabase)), sqlite3_extended_errcode(ADatabase));
}

struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

bool IdentifyFile(const std::string& APath, TFileIdentity& AIdentity) {
  struct stat st {};
  if (::stat(APath.c_str(), &st) != 0) return false;
  AIdentity = {st.st_dev, st.st_ino};
  return true;
}

// The Turkish collation: UTF-16 texts (SQLite converts them), compared as the grid sorts.
int CompareTurkish(void*, int ALength1, const void* AText1, int ALength2, const void* AText2) {
  const UStringView a(static_cast<const char16_t*>(AText1), size_t(ALength1) / 2);
  const UStringView b(static_cast<const char16_t*>(AText2), size_t(ALength2) / 2);
  return AnsiCompareStr(a, b);
}

TDatabaseHandle OpenReadOnly(const std::string& AName, int AFlags) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(AName.c_str(), &raw, SQLITE_OPEN_READONLY | AFlags, nullptr);
  TDatabaseHandle db(raw);
  Check(rc, db.get());
  sqlite3_extended_result_codes(db.get(), 1);
  Check(sqlite3_busy_timeout(db.get(), 5000), db.get());
  Check(sqlite3_create_collation_v2(db.get(), ToUtf8(kTurkishCollation).c_str(),
                                    SQLITE_UTF16_ALIGNED, nullptr, CompareTurkish, nullptr),
        db.get());
  return db;
}

// A "file:" URI for the path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& APath) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : APath) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri.push_back(char(c));
    } else {
      uri.push_back('%');
      uri.push_back(hex[c >> 4]);
      uri.push_back(hex[c & 15]);
    }
  }
  return uri;
}

// A WAL database needs its shared-memory file beside it even to be read. In a folder the
// reader may not write, where no writer can have left a write-ahead log either, the file is
// read as immutable instead; a non-empty "-wal" file means a writer is at work, and then
// SQLite's own message stands.
bool MayReadImmutable(const std::string& APath, int ACode) {
  if ((ACode & 0xFF) != SQLITE_READONLY && (ACode & 0xFF) != SQLITE_CANTOPEN) return false;
  struct stat st {};
  if (::stat((APath + "-wal").c_str(), &st) == 0 && st.st_size > 0) return false;
  unsigned char header[20] = {};
  std::FILE* f = std::fopen(APath.c_str(), "rb");
  if (!f) return false;
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return got == sizeof header && header[18] == 2 && header[19] == 2;  // WAL read and write
}

// Reads the file front to back once, so that the check below finds its pages in the page
// cache: the check visits pages in tree order, which on a cold cache costs a seek per page
// (6-8 s for a million visits against 1 s for one sequential read). A file that cannot be
// read here is left to SQLite, which reports it.
void ReadAhead(const std::string& APath) {
  int fd = ::open(APath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::string buffer(size_t(1) << 20, '\0');
  while (::read(fd, buffer.data(), buffer.size()) > 0) {}
  ::close(fd);
}

// The whole file is checked once when it is opened: a damaged file could otherwise return
// fewer rows without any error. quick_check reads every page (0.7 s for a million visits, the
// page cache warm) but skips the index-to-table comparison of integrity_check (3.6 s).
void CheckStructure(sqlite3* ADatabase) {
  sqlite3_stmt* raw = nullptr;
  Check(sqlite3_prepare_v2(ADatabase, "PRAGMA quick_check(1)", -1, &raw, nullptr), ADatabase);
  TStatementHandle statement(raw);
  if (Check(sqlite3_step(raw), ADatabase) != SQLITE_ROW) return;
  const char* first = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  std::string result = first ? first : "";
  if (result == "ok") return;
  throw EDatabaseError(u"The database file is damaged and is not read: " + FromUtf8(result),
                       SQLITE_CORRUPT);
}

// A database is a regular file. A pipe would hold the open until some writer came, a device
// such as /dev/zero would be read without end by the read-ahead, a folder gives only SQLite's
// "disk I/O error": each is refused, naming the path, before SQLite opens it. A path that
// does not exist is left to SQLite, whose message says so.
void CheckRegularFile(const std::string& APath) {
  struct stat st {};
  if (::stat(APath.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
  const UString shown = DisplayFileName(FileNameFromNative(APath));
  if (S_ISDIR(st.st_mode))
    throw EDatabaseError(u"\"" + shown +
                             U("\" bir klasör, veritabanı dosyası değil: "
                               "klasördeki veritabanı dosyasının kendisini yazın"),
                         SQLITE_CANTOPEN);
  throw EDatabaseError(u"\"" + shown +
                           U("\" bir veritabanı dosyası değil (bir aygıt, bir "
                             "adlandırılmış boru ya da bir soket); yalnızca "
                             "sıradan bir dosya açılır"),
                       SQLITE_CANTOPEN);
}

TDatabaseHandle OpenDatabase(const std::string& APath) {
  CheckRegularFile(APath);
  // Without SQLITE_OPEN_URI a "file:" name stays a plain file name.
  TDatabaseHandle db = OpenReadOnly(APath, 0);
  int rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && MayReadImmutable(APath, sqlite3_extended_errcode(db.get()))) {
    db = OpenReadOnly(FileUri(APath) + "?immutable=1", SQLITE_OPEN_URI);
    rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  Check(rc, db.get());
  ReadAhead(APath);
  CheckStructure(db.get());
  return db;
}

bool IsBlank(const char* AText) {
  for (; *AText; ++AText)
    if (*AText != ' ' && *AText != '\t' && *AText != '\r' && *AText != '\n' && *AText != ';')
      return false;
  return true;
}

class TSQLiteReader : public TFetchAheadReader {
 public:
  TSQLiteReader(sqlite3* ADatabase, TStatementHandle AStatement)
      : FDatabase(ADatabase), FStatement(std::move(AStatement)) {
    FetchFirstRow();
  }

  int ColumnCount() const override { return sqlite3_column_count(FStatement.get()); }

  TColumnInfo Column(int AColumn) const override {
    TColumnInfo info;
    info.Name = FromUtf8(sqlite3_column_name(FStatement.get(), AColumn));
    if (const char* declared = sqlite3_column_decltype(FStatement.get(), AColumn)) {
      info.DataType = FieldTypeFromDeclaration(FromUtf8(declared), info.Size);
    } else if (OnFirstRow()) {
      // An expression: its first value's storage class tells numbers from texts.
      int type = sqlite3_column_type(FStatement.get(), AColumn);
      info.DataType = type == SQLITE_INTEGER || type == SQLITE_FLOAT ? TFieldType::ftFloat
                                                                     : TFieldType::ftWideString;
    }
    return info;
  }

  void Read(int AColumn, const TFieldDef& ADef, TMemDataSet& ARows, int AField) override {
    sqlite3_stmt* st = FStatement.get();
    const int type = sqlite3_column_type(st, AColumn);
    if (type == SQLITE_NULL) {
      ARows.AppendNull(AField);
      return;
    }
    if (IsTextField(ADef.DataType)) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, AColumn));
      const int bytes = sqlite3_column_bytes(st, AColumn);
      if (bytes == 0) ARows.AppendNull(AField);
      else ARows.AppendUtf8(AField, std::string_view(text, size_t(bytes)));
      return;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
      if (IsDateTimeField(ADef.DataType))
        RaiseDateTimeConversion(
            FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, AColumn))), ADef);
      ARows.AppendNumber(AField, sqlite3_column_double(st, AColumn));
      return;
    }
    // A text (or blob) in a number or date-time column: converted strictly, never guessed.
    std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(st, AColumn)),
                          size_t(sqlite3_column_bytes(st, AColumn)));
    if (text.empty()) {
      ARows.AppendNull(AField);
      return;
    }
    if (IsDateTimeField(ADef.DataType)) {
      TDateTime value;
      if (!TryParseIsoDateTime(text, value)) RaiseDateTimeConversion(FromUtf8(text), ADef);
      ARows.AppendNumber(AField, value);
      return;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (type != SQLITE_TEXT || ec != std::errc() || end != text.data() + text.size())
      RaiseNumberConversion(FromUtf8(text), ADef);
    ARows.AppendNumber(AField, value);
  }

 private:
  bool FetchRow() override {
    return Check(sqlite3_step(FStatement.get()), FDatabase) == SQLITE_ROW;
  }

  sqlite3* FDatabase;
  TStatementHandle FStatement;
};

class TSQLiteConnection : public TConnection {
 public:
  explicit TSQLiteConnection(std::string APath) : FPath(std::move(APath)) {
    FDatabase = OpenDatabase(FPath);
    IdentifyFile(FPath, FIdentity);
    WatchCancel();
  }

  // sqlite3_interrupt stops what runs now; the progress handler also stops a statement that
  // starts right after the request, which the interrupt alone would let run to its end.
  void Cancel() override {
    RequestCancel();
    std::lock_guard handle(FHandleLock);
    if (FDatabase) sqlite3_interrupt(FDatabase.get());
  }

  TSessionBackend Backend() const override { return TSessionBackend::sbSQLite; }
  TSqlDialect Dialect() const override { return TSqlDialect::sdSQLite; }

  std::unique_ptr<TResultReader> Execute(const UString& AText,
                                         const std::vector<Variant>& AValues) override {
    FollowFile();
    const std::string sql = ToUtf8(AText);
    if (sql.size() >= size_t(INT_MAX)) throw EDatabaseError(u"The statement text is too long");
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    Check(sqlite3_prepare_v2(FDatabase.get(), sql.c_str(), int(sql.size()) + 1, &raw, &tail),
          FDatabase.get());
    TStatementHandle statement(raw);
    if (!statement) throw EDatabaseError(u"The statement is empty");
    if (tail && !IsBlank(tail))
      throw EDatabaseError(u"The statement text holds more than one statement");
    if (sqlite3_bind_parameter_count(raw) != int(AValues.size()))
      throw EDatabaseError(u"The statement's parameter markers do not match its parameters");
    for (size_t i = 0; i < AValues.size(); ++i) Bind(raw, int(i) + 1, AValues[i]);
    return std::make_unique<TSQLiteReader>(FDatabase.get(), std::move(statement));
  }

 private:
  // The file behind the path is the one opened, or the path is opened anew: a removed file
  // fails with SQLite's message, a replaced one is read from now on.
  void FollowFile() {
    TFileIdentity now;
    if (IdentifyFile(FPath, now) && now == FIdentity) return;
    TDatabaseHandle reopened = OpenDatabase(FPath);
    {
      std::lock_guard handle(FHandleLock);
      std::swap(FDatabase, reopened);
    }
    IdentifyFile(FPath, FIdentity);
    WatchCancel();
  }

  void WatchCancel() {
    sqlite3_progress_handler(
        FDatabase.get(), 4096,
        [](void* AConnection) -> int {
          return static_cast<TSQLiteConnection*>(AConnection)->CancelRequested() ? 1 : 0;
        },
        this);
  }

  void Bind(sqlite3_stmt* AStatement, int AIndex, const Variant& AValue) {
    if (AValue.IsEmptyOrNull()) {
      Check(sqlite3_bind_null(AStatement, AIndex), FDatabase.get());
    } else if (AValue.VarType() == varDate) {
      std::string text = FormatIsoDateTime(AValue.RawDouble());
      Check(sqlite3_bind_text(AStatement, AIndex, text.c_str(), int(text.size()), SQLITE_TRANSIENT),
            FDatabase.get());
    } else if (AValue.IsOrdinal()) {
      Check(sqlite3_bind_int64(AStatement, AIndex, AValue.AsInt64()), FDatabase.get());
    } else if (AValue.IsNumeric()) {
      Check(sqlite3_bind_double(AStatement, AIndex, AValue.AsDouble()), FDatabase.get());
    } else {
      std::string text = ToUtf8(AValue.AsString());
      if (text.size() > size_t(INT_MAX)) throw EDatabaseError(u"A parameter text is too long");
      Check(sqlite3_bind_text(AStatement, AIndex, text.c_str(), int(text.size()), SQLITE_TRANSIENT),
            FDatabase.get());
    }
  }

  std::string FPath;
  std::mutex FHandleLock;  // FDatabase against a cancel from another thread
  TDatabaseHandle FDatabase;
  TFileIdentity FIdentity;
};

}  // namespace

std::unique_ptr<TConnection> OpenSQLiteConnection(const UString& APath) {
  return std::make_unique<TSQLiteConnection>(FileNameToNative(APath));
}

}  // namespace halvenk::detail
