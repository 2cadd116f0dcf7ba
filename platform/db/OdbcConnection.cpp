#include "platform/db/OdbcConnection.h"

#include <locale.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/db/DBError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace halvenk::detail {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace {

SQLWCHAR* Wide(UString& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }
const char16_t* Narrow(const SQLWCHAR* text) { return reinterpret_cast<const char16_t*>(text); }

// The diagnostic records of a failed call, as the driver manager and the driver wrote them:
// the messages joined by line breaks, the first record's native error and SQLSTATE.
[[noreturn]] void RaiseDiagnostics(SQLSMALLINT type, SQLHANDLE handle, SQLRETURN rc,
                                   const char16_t* call) {
  UString message, state;
  int native_error = 0;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR sql_state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::u16string text(512, u'\0');
    SQLRETURN r = SQLGetDiagRecW(type, handle, record, sql_state, &native,
                                 reinterpret_cast<SQLWCHAR*>(text.data()),
                                 SQLSMALLINT(text.size()), &length);
    if (r == SQL_SUCCESS_WITH_INFO && size_t(length) >= text.size()) {
      text.assign(size_t(length) + 1, u'\0');
      r = SQLGetDiagRecW(type, handle, record, sql_state, &native,
                         reinterpret_cast<SQLWCHAR*>(text.data()), SQLSMALLINT(text.size()),
                         &length);
    }
    if (!SQL_SUCCEEDED(r)) break;
    text.resize(std::min(size_t(length), text.size() - 1));
    if (record == 1) {
      state.assign(Narrow(sql_state), 5);
      native_error = int(native);
    } else {
      message.push_back(u'\n');
    }
    message.append(text);
  }
  if (message.empty())
    message = Format(u"%s failed (ODBC return code %d)", {UStringView(call), int(rc)});
  throw EDatabaseError(std::move(message), native_error, std::move(state));
}

// The one checked path for every ODBC call; SQL_NO_DATA is an answer, not a failure.
SQLRETURN Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char16_t* call) {
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return rc;
  RaiseDiagnostics(type, handle, rc, call);
}

struct TEnvironmentFree {
  void operator()(SQLHANDLE h) const noexcept { SQLFreeHandle(SQL_HANDLE_ENV, h); }
};
// Disconnecting a handle that never connected only returns an error, which is ignored here.
struct TConnectionFree {
  void operator()(SQLHANDLE h) const noexcept {
    SQLDisconnect(h);
    SQLFreeHandle(SQL_HANDLE_DBC, h);
  }
};
struct TStatementFree {
  void operator()(SQLHANDLE h) const noexcept { SQLFreeHandle(SQL_HANDLE_STMT, h); }
};
using TEnvironmentHandle = std::unique_ptr<void, TEnvironmentFree>;
using TConnectionHandle = std::unique_ptr<void, TConnectionFree>;
using TStatementHandle = std::unique_ptr<void, TStatementFree>;

TEnvironmentHandle AllocateEnvironment() {
  SQLHANDLE raw = SQL_NULL_HANDLE;
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &raw);
  if (!SQL_SUCCEEDED(rc))
    throw EDatabaseError(u"The ODBC driver manager could not allocate an environment");
  TEnvironmentHandle env(raw);
  Check(SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        SQL_HANDLE_ENV, env.get(), u"SQLSetEnvAttr");
  return env;
}

// The driver manager converts between the wide calls made here and a driver without wide
// entry points (the SQLite ODBC driver is one) in the character set of LC_CTYPE at the time the
// connection handle is allocated; under the C locale that is ASCII and every other letter of a
// statement is lost. Such drivers take UTF-8, so the handle is allocated under a UTF-8 LC_CTYPE
// for this thread only. Drivers with wide entry points (Oracle's) see no conversion at all.
class TUtf8CharacterTypeScope {
 public:
  TUtf8CharacterTypeScope() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {
    if (utf8_) previous_ = uselocale(utf8_);
  }
  ~TUtf8CharacterTypeScope() {
    if (!utf8_) return;
    uselocale(previous_);
    freelocale(utf8_);
  }
  TUtf8CharacterTypeScope(const TUtf8CharacterTypeScope&) = delete;
  TUtf8CharacterTypeScope& operator=(const TUtf8CharacterTypeScope&) = delete;

 private:
  locale_t utf8_;
  locale_t previous_ = locale_t(0);
};

// Calls `visit` with each data source (or driver) name and its description until it returns
// false. A data source's description is the name of the driver it uses.
template <typename Visit>
void EnumerateCatalog(SQLHENV env, bool data_sources, Visit visit) {
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLWCHAR name[512], description[1024];
    SQLSMALLINT name_length = 0, description_length = 0;
    SQLRETURN rc = data_sources
                       ? SQLDataSourcesW(env, direction, name, 512, &name_length, description,
                                         1024, &description_length)
                       : SQLDriversW(env, direction, name, 512, &name_length, description, 1024,
                                     &description_length);
    if (Check(rc, SQL_HANDLE_ENV, env, data_sources ? u"SQLDataSources" : u"SQLDrivers") ==
        SQL_NO_DATA)
      return;
    if (!visit(UString(Narrow(name), size_t(std::clamp<SQLSMALLINT>(name_length, 0, 511))),
               UString(Narrow(description),
                       size_t(std::clamp<SQLSMALLINT>(description_length, 0, 1023)))))
      return;
    direction = SQL_FETCH_NEXT;
  }
}

class TDriverManagerCatalog : public TOdbcCatalog {
 public:
  UString FindDataSource(UStringView name) override {
    UString found;
    Enumerate(true, [&](const UString& entry, const UString&) {
      if (SameText(entry, name)) found = entry;
      return found.empty();
    });
    return found;
  }

  UString FindOracleDriver() override {
    UString found;
    Enumerate(false, [&](const UString& entry, const UString&) {
      if (UpperCase(entry).find(u"ORACLE") != UString::npos) found = entry;
      return found.empty();
    });
    return found;
  }

 private:
  template <typename Visit>
  void Enumerate(bool data_sources, Visit visit) {
    if (!env_) env_ = AllocateEnvironment();
    EnumerateCatalog(env_.get(), data_sources, visit);
  }

  TEnvironmentHandle env_;
};

// Parameter values stay here, at fixed addresses, for as long as the statement may read them.
struct TParameterBuffer {
  SQL_TIMESTAMP_STRUCT timestamp{};
  double number = 0;
  SQLBIGINT integer = 0;
  std::u16string text;
  SQLLEN indicator = 0;
};

class TOdbcReader : public TResultReader {
 public:
  TOdbcReader(TStatementHandle statement, std::vector<TParameterBuffer> parameters)
      : statement_(std::move(statement)), parameters_(std::move(parameters)) {}

  // Executes the prepared statement and fetches the first row.
  void Start() {
    Call(SQLExecute(statement_.get()), u"SQLExecute");
    SQLSMALLINT count = 0;
    Call(SQLNumResultCols(statement_.get(), &count), u"SQLNumResultCols");
    columns_ = count;
    if (columns_ > 0) has_row_ = Call(SQLFetch(statement_.get()), u"SQLFetch") != SQL_NO_DATA;
  }

  int ColumnCount() const override { return columns_; }

  TColumnInfo Column(int column) const override {
    SQLWCHAR name[256];
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Call(SQLDescribeColW(statement_.get(), SQLUSMALLINT(column + 1), name, 256, &name_length,
                         &type, &size, &digits, &nullable),
         u"SQLDescribeCol");
    TColumnInfo info;
    info.Name.assign(Narrow(name), size_t(std::min<SQLSMALLINT>(name_length, 255)));
    info.Required = nullable == SQL_NO_NULLS;
    switch (type) {
      case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR:
      case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
        info.DataType = TFieldType::ftWideString;
        info.Size = int(std::min<SQLULEN>(size, 1u << 30));
        break;
      case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TYPE_TIMESTAMP:
      case SQL_DATE: case SQL_TIME: case SQL_TIMESTAMP:
        info.DataType = TFieldType::ftDateTime;
        break;
      case SQL_DECIMAL: case SQL_NUMERIC: case SQL_SMALLINT: case SQL_INTEGER: case SQL_REAL:
      case SQL_FLOAT: case SQL_DOUBLE: case SQL_BIT: case SQL_TINYINT: case SQL_BIGINT:
        info.DataType = TFieldType::ftFloat;
        break;
      default:
        info.DataType = TFieldType::ftWideString;
        break;
    }
    return info;
  }

  bool Next() override {
    if (first_) {
      first_ = false;
      return has_row_;
    }
    if (!has_row_) return false;
    has_row_ = Call(SQLFetch(statement_.get()), u"SQLFetch") != SQL_NO_DATA;
    return has_row_;
  }

  void Read(int column, const TFieldDef& def, TMemDataSet& rows, int field) override {
    const SQLUSMALLINT number = SQLUSMALLINT(column + 1);
    SQLLEN indicator = 0;
    if (IsTextField(def.DataType)) {
      ReadText(number, rows, field);
    } else if (IsDateTimeField(def.DataType)) {
      SQL_TIMESTAMP_STRUCT ts{};
      Call(SQLGetData(statement_.get(), number, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator),
           u"SQLGetData");
      if (indicator == SQL_NULL_DATA) {
        rows.AppendNull(field);
        return;
      }
      TDateTime date, time;
      if (!TryEncodeDate(ts.year, ts.month, ts.day, date) ||
          !TryEncodeTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000), time))
        RaiseDateTimeConversion(
            Format(u"%d-%d-%d %d:%d:%d", {int(ts.year), int(ts.month), int(ts.day),
                                          int(ts.hour), int(ts.minute), int(ts.second)}),
            def);
      rows.AppendNumber(field, date >= 0 ? date + time : date - time);
    } else {
      double value = 0;
      Call(SQLGetData(statement_.get(), number, SQL_C_DOUBLE, &value, sizeof value, &indicator),
           u"SQLGetData");
      if (indicator == SQL_NULL_DATA) rows.AppendNull(field);
      else rows.AppendNumber(field, value);
    }
  }

 private:
  SQLRETURN Call(SQLRETURN rc, const char16_t* call) const {
    return Check(rc, SQL_HANDLE_STMT, statement_.get(), call);
  }

  // A text of any length, in as many pieces as the buffer needs.
  void ReadText(SQLUSMALLINT number, TMemDataSet& rows, int field) {
    text_.clear();
    for (;;) {
      SQLLEN indicator = 0;
      SQLRETURN rc = Call(SQLGetData(statement_.get(), number, SQL_C_WCHAR, Wide(buffer_),
                                     SQLLEN(buffer_.size() * sizeof(char16_t)), &indicator),
                          u"SQLGetData");
      if (rc == SQL_NO_DATA) break;
      if (indicator == SQL_NULL_DATA) {
        rows.AppendNull(field);
        return;
      }
      const size_t room = buffer_.size() - 1;  // one place for the terminating NUL
      const bool whole = indicator != SQL_NO_TOTAL && size_t(indicator) / 2 <= room;
      text_.append(buffer_.data(), whole ? size_t(indicator) / 2 : room);
      if (whole) break;
    }
    if (text_.empty()) rows.AppendNull(field);
    else rows.AppendText(field, text_);
  }

  TStatementHandle statement_;
  std::vector<TParameterBuffer> parameters_;
  int columns_ = 0;
  bool has_row_ = false;
  bool first_ = true;
  std::u16string buffer_ = std::u16string(1024, u'\0');
  std::u16string text_;
};

class TOdbcConnection : public TConnection {
 public:
  TOdbcConnection(const TServerRoute& route, UStringView user, UStringView password) {
    env_ = AllocateEnvironment();
    SQLHANDLE raw = SQL_NULL_HANDLE;
    SQLRETURN rc;
    {
      TUtf8CharacterTypeScope utf8;
      rc = SQLAllocHandle(SQL_HANDLE_DBC, env_.get(), &raw);
    }
    Check(rc, SQL_HANDLE_ENV, env_.get(), u"SQLAllocHandle");
    dbc_.reset(raw);
    Connect(route, user, password);
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    Check(SQLGetInfoW(dbc_.get(), SQL_DBMS_NAME, name, sizeof name, &length), SQL_HANDLE_DBC,
          dbc_.get(), u"SQLGetInfo");
    UString dbms(Narrow(name), std::min<size_t>(size_t(length) / 2, 127));
    dialect_ = UpperCase(dbms).find(u"SQLITE") != UString::npos ? TSqlDialect::sdSQLite
                                                               : TSqlDialect::sdOracle;
    if (dialect_ == TSqlDialect::sdSQLite) CheckSQLiteStructure();
  }

  TSessionBackend Backend() const override { return TSessionBackend::sbODBC; }
  bool Lost() override {
    SQLUINTEGER dead = SQL_CD_FALSE;
    SQLRETURN rc = SQLGetConnectAttrW(dbc_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
  }
  TSqlDialect Dialect() const override { return dialect_; }

  std::unique_ptr<TResultReader> Execute(const UString& text,
                                         const std::vector<Variant>& values) override {
    SQLHANDLE raw = SQL_NULL_HANDLE;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_.get(), &raw), SQL_HANDLE_DBC, dbc_.get(),
          u"SQLAllocHandle");
    TStatementHandle statement(raw);
    UString sql = text;
    if (sql.size() > size_t(INT32_MAX)) throw EDatabaseError(u"The statement text is too long");
    Check(SQLPrepareW(raw, Wide(sql), SQLINTEGER(sql.size())), SQL_HANDLE_STMT, raw,
          u"SQLPrepare");
    std::vector<TParameterBuffer> buffers(values.size());
    for (size_t i = 0; i < values.size(); ++i) Bind(raw, SQLUSMALLINT(i + 1), values[i], buffers[i]);
    auto reader = std::make_unique<TOdbcReader>(std::move(statement), std::move(buffers));
    reader->Start();
    return reader;
  }

 private:
  void Connect(const TServerRoute& route, UStringView user, UStringView password) {
    // Every route reads only. Drivers that know the attribute open read-only; the SQLite
    // driver in a connection string also gets NoCreat, so a missing file stays missing.
    // The mode is a request: a driver that cannot honour it still connects.
    (void)SQLSetConnectAttrW(dbc_.get(), SQL_ATTR_ACCESS_MODE,
                             reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    if (route.Kind == TServerRouteKind::rkDataSource) {
      if (route.Target.size() > kLongestPart || user.size() > kLongestPart ||
          password.size() > kLongestPart)
        throw EDatabaseError(TooLongMessage());
      if (DataSourceUsesSQLiteDriver(route.Target)) {
        // The SQLite driver creates a missing database file unless told not to, and a data
        // source's own settings may not say so: the connection string overrides them.
        UString text = u"DSN=" + OdbcAttributeValue(route.Target) + u";NoCreat=1";
        DriverConnect(ConnectionStringWithCredentials(text, user, password));
        return;
      }
      UString dsn = route.Target, uid(user), pwd(password);
      SQLRETURN rc = SQLConnectW(dbc_.get(), Wide(dsn), SQLSMALLINT(dsn.size()), Wide(uid),
                                 SQLSMALLINT(uid.size()), Wide(pwd), SQLSMALLINT(pwd.size()));
      WipeText(pwd);
      Check(rc, SQL_HANDLE_DBC, dbc_.get(), u"SQLConnect");
      return;
    }
    UString text = route.Kind == TServerRouteKind::rkOracleDriver
                       ? OracleDriverConnectionString(route.Driver, route.Target, user, password)
                       : ConnectionStringWithCredentials(route.Target, user, password);
    if (route.Kind == TServerRouteKind::rkConnectionString) AppendReadOnlyAttributes(text, route.Target);
    DriverConnect(std::move(text));
  }

  bool DataSourceUsesSQLiteDriver(const UString& dsn) {
    bool sqlite = false;
    EnumerateCatalog(env_.get(), true, [&](const UString& name, const UString& driver) {
      if (!SameText(name, dsn)) return true;
      sqlite = UpperCase(driver).find(u"SQLITE") != UString::npos;
      return false;
    });
    return sqlite;
  }

  // Connects without prompting; the text holds the password and is wiped in every case.
  void DriverConnect(UString text) {
    if (text.size() > kLongestPart) {
      WipeText(text);
      throw EDatabaseError(TooLongMessage());
    }
    SQLSMALLINT out_length = 0;
    SQLRETURN rc = SQLDriverConnectW(dbc_.get(), nullptr, Wide(text), SQLSMALLINT(text.size()),
                                     nullptr, 0, &out_length, SQL_DRIVER_NOPROMPT);
    WipeText(text);
    Check(rc, SQL_HANDLE_DBC, dbc_.get(), u"SQLDriverConnect");
  }

  // An SQLite file reached through its ODBC driver is checked as the direct route checks it:
  // a damaged file is refused at sign-in rather than read in part.
  void CheckSQLiteStructure() {
    SQLHANDLE raw = SQL_NULL_HANDLE;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_.get(), &raw), SQL_HANDLE_DBC, dbc_.get(),
          u"SQLAllocHandle");
    TStatementHandle statement(raw);
    UString sql = u"PRAGMA quick_check(1)";
    Check(SQLExecDirectW(raw, Wide(sql), SQLINTEGER(sql.size())), SQL_HANDLE_STMT, raw,
          u"SQLExecDirect");
    if (Check(SQLFetch(raw), SQL_HANDLE_STMT, raw, u"SQLFetch") == SQL_NO_DATA) return;
    std::u16string text(1024, u'\0');
    SQLLEN indicator = 0;
    Check(SQLGetData(raw, 1, SQL_C_WCHAR, Wide(text), SQLLEN(text.size() * sizeof(char16_t)),
                     &indicator),
          SQL_HANDLE_STMT, raw, u"SQLGetData");
    if (indicator == SQL_NULL_DATA) return;
    text.resize(indicator == SQL_NO_TOTAL ? text.size() - 1
                                          : std::min(size_t(indicator) / 2, text.size() - 1));
    if (text == u"ok") return;
    throw EDatabaseError(u"The database file is damaged and is not read: " + text, 11);
  }

  // The driver manager counts connection texts in 16-bit signed lengths.
  static constexpr size_t kLongestPart = 32767;
  static UString TooLongMessage() {
    return u"The connection text, user name or password is longer than 32,767 characters";
  }

  void Bind(SQLHANDLE st, SQLUSMALLINT index, const Variant& value, TParameterBuffer& b) {
    SQLSMALLINT c_type, sql_type, digits = 0;
    SQLULEN size = 0;
    SQLPOINTER data;
    SQLLEN length = 0;
    if (value.IsEmptyOrNull()) {
      b.indicator = SQL_NULL_DATA;
      c_type = SQL_C_WCHAR;
      sql_type = SQL_WVARCHAR;
      size = 1;
      data = b.text.data();
    } else if (value.VarType() == varDate) {
      TDateParts date;
      TTimeParts time;
      DecodeDateTime(value.RawDouble(), date, time);
      b.timestamp = {SQLSMALLINT(date.Year), SQLUSMALLINT(date.Month), SQLUSMALLINT(date.Day),
                     SQLUSMALLINT(time.Hour), SQLUSMALLINT(time.Minute), SQLUSMALLINT(time.Second),
                     SQLUINTEGER(time.MilliSecond) * 1000000u};
      c_type = SQL_C_TYPE_TIMESTAMP;
      sql_type = SQL_TYPE_TIMESTAMP;
      size = time.MilliSecond ? 23 : 19;
      digits = time.MilliSecond ? 3 : 0;
      data = &b.timestamp;
      length = sizeof b.timestamp;
    } else if (value.IsOrdinal()) {
      b.integer = value.AsInt64();
      c_type = SQL_C_SBIGINT;
      sql_type = SQL_BIGINT;
      size = 19;
      data = &b.integer;
      length = sizeof b.integer;
    } else if (value.IsNumeric()) {
      b.number = value.AsDouble();
      c_type = SQL_C_DOUBLE;
      sql_type = SQL_DOUBLE;
      size = 15;
      data = &b.number;
      length = sizeof b.number;
    } else {
      b.text = value.AsString();
      b.indicator = SQLLEN(b.text.size() * sizeof(char16_t));
      c_type = SQL_C_WCHAR;
      sql_type = SQL_WVARCHAR;
      size = std::max<SQLULEN>(b.text.size(), 1);
      data = b.text.data();
      length = b.indicator;
    }
    if (b.indicator != SQL_NULL_DATA && c_type != SQL_C_WCHAR) b.indicator = length;
    Check(SQLBindParameter(st, index, SQL_PARAM_INPUT, c_type, sql_type, size, digits, data,
                           length, &b.indicator),
          SQL_HANDLE_STMT, st, u"SQLBindParameter");
  }

  TEnvironmentHandle env_;
  TConnectionHandle dbc_;
  TSqlDialect dialect_ = TSqlDialect::sdOracle;
};

}  // namespace

std::unique_ptr<TOdbcCatalog> MakeOdbcCatalog() { return std::make_unique<TDriverManagerCatalog>(); }

std::unique_ptr<TConnection> OpenOdbcConnection(const TServerRoute& route, UStringView user,
                                                UStringView password) {
  return std::make_unique<TOdbcConnection>(route, user, password);
}

}  // namespace halvenk::detail
