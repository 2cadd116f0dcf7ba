#include "platform/db/SQLiteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <charconv>
#include <cstdio>
#include <string>

#include "platform/db/DBError.h"

namespace halvenk::detail {

namespace {

struct TDatabaseCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct TStatementFinalizer {
  void operator()(sqlite3_stmt* st) const noexcept { sqlite3_finalize(st); }
};
using TDatabaseHandle = std::unique_ptr<sqlite3, TDatabaseCloser>;
using TStatementHandle = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

// The one checked path for every SQLite call: a failure becomes EDatabaseError with SQLite's
// message and extended result code.
int Check(int rc, sqlite3* db) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
  if (!db) throw EDatabaseError(FromUtf8(sqlite3_errstr(rc)), rc);
  throw EDatabaseError(FromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
}

struct TFileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

bool IdentifyFile(const std::string& path, TFileIdentity& identity) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  identity = {st.st_dev, st.st_ino};
  return true;
}

TDatabaseHandle OpenReadOnly(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
  TDatabaseHandle db(raw);
  Check(rc, db.get());
  sqlite3_extended_result_codes(db.get(), 1);
  Check(sqlite3_busy_timeout(db.get(), 5000), db.get());
  return db;
}

// A "file:" URI for the path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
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
bool MayReadImmutable(const std::string& path, int code) {
  if ((code & 0xFF) != SQLITE_READONLY && (code & 0xFF) != SQLITE_CANTOPEN) return false;
  struct stat st {};
  if (::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0) return false;
  unsigned char header[20] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return got == sizeof header && header[18] == 2 && header[19] == 2;  // WAL read and write
}

// Reads the file front to back once, so that the check below finds its pages in the page
// cache: the check visits pages in tree order, which on a cold cache costs a seek per page
// (6-8 s for a million visits against 1 s for one sequential read). A file that cannot be
// read here is left to SQLite, which reports it.
void ReadAhead(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::string buffer(size_t(1) << 20, '\0');
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
}

// The whole file is checked once when it is opened: a damaged file could otherwise return
// fewer rows without any error. quick_check reads every page (0.7 s for a million visits, the
// page cache warm) but skips the index-to-table comparison of integrity_check (3.6 s).
void CheckStructure(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  Check(sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr), db);
  TStatementHandle statement(raw);
  if (Check(sqlite3_step(raw), db) != SQLITE_ROW) return;
  const char* first = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  std::string result = first ? first : "";
  if (result == "ok") return;
  throw EDatabaseError(u"The database file is damaged and is not read: " + FromUtf8(result),
                       SQLITE_CORRUPT);
}

TDatabaseHandle OpenDatabase(const std::string& path) {
  // Without SQLITE_OPEN_URI a "file:" name stays a plain file name.
  TDatabaseHandle db = OpenReadOnly(path, 0);
  int rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && MayReadImmutable(path, sqlite3_extended_errcode(db.get()))) {
    db = OpenReadOnly(FileUri(path) + "?immutable=1", SQLITE_OPEN_URI);
    rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  Check(rc, db.get());
  ReadAhead(path);
  CheckStructure(db.get());
  return db;
}

bool IsBlank(const char* text) {
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';')
      return false;
  return true;
}

class TSQLiteReader : public TResultReader {
 public:
  TSQLiteReader(sqlite3* db, TStatementHandle statement)
      : db_(db), statement_(std::move(statement)) {
    has_row_ = Check(sqlite3_step(statement_.get()), db_) == SQLITE_ROW;
  }

  int ColumnCount() const override { return sqlite3_column_count(statement_.get()); }

  TColumnInfo Column(int column) const override {
    TColumnInfo info;
    info.Name = FromUtf8(sqlite3_column_name(statement_.get(), column));
    if (const char* declared = sqlite3_column_decltype(statement_.get(), column)) {
      info.DataType = FieldTypeFromDeclaration(FromUtf8(declared), info.Size);
    } else if (first_ && has_row_) {
      // An expression: its first value's storage class tells numbers from texts.
      int type = sqlite3_column_type(statement_.get(), column);
      info.DataType = type == SQLITE_INTEGER || type == SQLITE_FLOAT ? TFieldType::ftFloat
                                                                     : TFieldType::ftWideString;
    }
    return info;
  }

  bool Next() override {
    if (first_) {
      first_ = false;
      return has_row_;
    }
    if (!has_row_) return false;
    has_row_ = Check(sqlite3_step(statement_.get()), db_) == SQLITE_ROW;
    return has_row_;
  }

  void Read(int column, const TFieldDef& def, TMemDataSet& rows, int field) override {
    sqlite3_stmt* st = statement_.get();
    const int type = sqlite3_column_type(st, column);
    if (type == SQLITE_NULL) {
      rows.AppendNull(field);
      return;
    }
    if (IsTextField(def.DataType)) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
      const int bytes = sqlite3_column_bytes(st, column);
      if (bytes == 0) rows.AppendNull(field);
      else rows.AppendUtf8(field, std::string_view(text, size_t(bytes)));
      return;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
      if (IsDateTimeField(def.DataType))
        RaiseDateTimeConversion(FromUtf8(reinterpret_cast<const char*>(
                                    sqlite3_column_text(st, column))), def);
      rows.AppendNumber(field, sqlite3_column_double(st, column));
      return;
    }
    // A text (or blob) in a number or date-time column: converted strictly, never guessed.
    std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                          size_t(sqlite3_column_bytes(st, column)));
    if (text.empty()) {
      rows.AppendNull(field);
      return;
    }
    if (IsDateTimeField(def.DataType)) {
      TDateTime value;
      if (!TryParseIsoDateTime(text, value)) RaiseDateTimeConversion(FromUtf8(text), def);
      rows.AppendNumber(field, value);
      return;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (type != SQLITE_TEXT || ec != std::errc() || end != text.data() + text.size())
      RaiseNumberConversion(FromUtf8(text), def);
    rows.AppendNumber(field, value);
  }

 private:
  sqlite3* db_;
  TStatementHandle statement_;
  bool has_row_ = false;
  bool first_ = true;
};

class TSQLiteConnection : public TConnection {
 public:
  explicit TSQLiteConnection(std::string path) : path_(std::move(path)) {
    db_ = OpenDatabase(path_);
    IdentifyFile(path_, identity_);
  }

  TSessionBackend Backend() const override { return TSessionBackend::sbSQLite; }
  TSqlDialect Dialect() const override { return TSqlDialect::sdSQLite; }

  std::unique_ptr<TResultReader> Execute(const UString& text,
                                         const std::vector<Variant>& values) override {
    FollowFile();
    const std::string sql = ToUtf8(text);
    if (sql.size() >= size_t(INT_MAX)) throw EDatabaseError(u"The statement text is too long");
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    Check(sqlite3_prepare_v2(db_.get(), sql.c_str(), int(sql.size()) + 1, &raw, &tail),
          db_.get());
    TStatementHandle statement(raw);
    if (!statement) throw EDatabaseError(u"The statement is empty");
    if (tail && !IsBlank(tail))
      throw EDatabaseError(u"The statement text holds more than one statement");
    if (sqlite3_bind_parameter_count(raw) != int(values.size()))
      throw EDatabaseError(u"The statement's parameter markers do not match its parameters");
    for (size_t i = 0; i < values.size(); ++i) Bind(raw, int(i) + 1, values[i]);
    return std::make_unique<TSQLiteReader>(db_.get(), std::move(statement));
  }

 private:
  // The file behind the path is the one opened, or the path is opened anew: a removed file
  // fails with SQLite's message, a replaced one is read from now on.
  void FollowFile() {
    TFileIdentity now;
    if (IdentifyFile(path_, now) && now == identity_) return;
    db_ = OpenDatabase(path_);
    IdentifyFile(path_, identity_);
  }

  void Bind(sqlite3_stmt* st, int index, const Variant& value) {
    if (value.IsEmptyOrNull()) {
      Check(sqlite3_bind_null(st, index), db_.get());
    } else if (value.VarType() == varDate) {
      std::string text = FormatIsoDateTime(value.RawDouble());
      Check(sqlite3_bind_text(st, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT),
            db_.get());
    } else if (value.IsOrdinal()) {
      Check(sqlite3_bind_int64(st, index, value.AsInt64()), db_.get());
    } else if (value.IsNumeric()) {
      Check(sqlite3_bind_double(st, index, value.AsDouble()), db_.get());
    } else {
      std::string text = ToUtf8(value.AsString());
      if (text.size() > size_t(INT_MAX)) throw EDatabaseError(u"A parameter text is too long");
      Check(sqlite3_bind_text(st, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT),
            db_.get());
    }
  }

  std::string path_;
  TDatabaseHandle db_;
  TFileIdentity identity_;
};

}  // namespace

std::unique_ptr<TConnection> OpenSQLiteConnection(const UString& path) {
  return std::make_unique<TSQLiteConnection>(ToUtf8(path));
}

}  // namespace halvenk::detail
