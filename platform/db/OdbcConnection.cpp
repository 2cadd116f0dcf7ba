#include "platform/db/OdbcConnection.h"

#include <locale.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/db/DBError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace halvenk::detail {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t),
              "the driver manager's wide characters are UTF-16");

namespace {

SQLWCHAR* Wide(UString& AText) { return reinterpret_cast<SQLWCHAR*>(AText.data()); }
const char16_t* Narrow(const SQLWCHAR* AText) { return reinterpret_cast<const char16_t*>(AText); }

// The diagnostic records of a failed call, as the driver manager and the driver wrote them:
// the messages joined by line breaks, the first record's native error and SQLSTATE.
[[noreturn]] void RaiseDiagnostics(SQLSMALLINT AType, SQLHANDLE AHandle, SQLRETURN AReturnCode,
                                   const char16_t* ACall) {
  UString message, state;
  int native_error = 0;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR sql_state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::u16string text(512, u'\0');
    SQLRETURN r =
        SQLGetDiagRecW(AType, AHandle, record, sql_state, &native,
                       reinterpret_cast<SQLWCHAR*>(text.data()), SQLSMALLINT(text.size()), &length);
    if (r == SQL_SUCCESS_WITH_INFO && size_t(length) >= text.size()) {
      text.assign(size_t(length) + 1, u'\0');
      r = SQLGetDiagRecW(AType, AHandle, record, sql_state, &native,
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
    message = Format(u"%s failed (ODBC return code %d)", {UStringView(ACall), int(AReturnCode)});
  throw EDatabaseError(std::move(message), native_error, std::move(state));
}

// The one checked path for every ODBC call; SQL_NO_DATA is an answer, not a failure.
SQLRETURN Check(SQLRETURN AReturnCode, SQLSMALLINT AType, SQLHANDLE AHandle,
                const char16_t* ACall) {
  if (SQL_SUCCEEDED(AReturnCode) || AReturnCode == SQL_NO_DATA) return AReturnCode;
  RaiseDiagnostics(AType, AHandle, AReturnCode, ACall);
}

struct TEnvironmentFree {
  void operator()(SQLHANDLE AHandle) const noexcept { SQLFreeHandle(SQL_HANDLE_ENV, AHandle); }
};
// Disconnecting a handle that never connected only returns an error, which is ignored here.
struct TConnectionFree {
  void operator()(SQLHANDLE AHandle) const noexcept {
    SQLDisconnect(AHandle);
    SQLFreeHandle(SQL_HANDLE_DBC, AHandle);
  }
};
struct TStatementFree {
  void operator()(SQLHANDLE AHandle) const noexcept { SQLFreeHandle(SQL_HANDLE_STMT, AHandle); }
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
  Check(SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                      0),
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
  TUtf8CharacterTypeScope() : FUtf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {
    if (FUtf8) FPrevious = uselocale(FUtf8);
  }
  ~TUtf8CharacterTypeScope() {
    if (!FUtf8) return;
    uselocale(FPrevious);
    freelocale(FUtf8);
  }
  TUtf8CharacterTypeScope(const TUtf8CharacterTypeScope&) = delete;
  TUtf8CharacterTypeScope& operator=(const TUtf8CharacterTypeScope&) = delete;

 private:
  locale_t FUtf8;
  locale_t FPrevious = locale_t(0);
};

// Calls `AVisit` with each data source (or driver) name and its description until it returns
// false. A data source's description is the name of the driver it uses.
template <typename Visit>
void EnumerateCatalog(SQLHENV AEnv, bool ADataSources, Visit AVisit) {
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLWCHAR name[512], description[1024];
    SQLSMALLINT name_length = 0, description_length = 0;
    SQLRETURN rc = ADataSources ? SQLDataSourcesW(AEnv, direction, name, 512, &name_length,
                                                  description, 1024, &description_length)
                                : SQLDriversW(AEnv, direction, name, 512, &name_length, description,
                                              1024, &description_length);
    if (Check(rc, SQL_HANDLE_ENV, AEnv, ADataSources ? u"SQLDataSources" : u"SQLDrivers") ==
        SQL_NO_DATA)
      return;
    if (!AVisit(UString(Narrow(name), size_t(std::clamp<SQLSMALLINT>(name_length, 0, 511))),
                UString(Narrow(description),
                        size_t(std::clamp<SQLSMALLINT>(description_length, 0, 1023)))))
      return;
    direction = SQL_FETCH_NEXT;
  }
}

class TDriverManagerCatalog : public TOdbcCatalog {
 public:
  UString FindDataSource(UStringView AName) override {
    UString found;
    Enumerate(true, [&](const UString& entry, const UString&) {
      if (SameText(entry, AName)) found = entry;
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
  void Enumerate(bool ADataSources, Visit AVisit) {
    if (!FEnv) FEnv = AllocateEnvironment();
    EnumerateCatalog(FEnv.get(), ADataSources, AVisit);
  }

  TEnvironmentHandle FEnv;
};

// Parameter values stay here, at fixed addresses, for as long as the statement may read them.
struct TParameterBuffer {
  SQL_TIMESTAMP_STRUCT Timestamp{};
  double Number = 0;
  SQLBIGINT Integer = 0;
  std::u16string Text;
  SQLLEN Indicator = 0;
};

// The statement handle that runs now, for SQLCancel from another thread: a reader registers
// its handle for its whole life and removes it before the handle is freed.
struct TActiveStatement {
  std::mutex Lock;
  SQLHANDLE Handle = SQL_NULL_HANDLE;
};

class TOdbcReader : public TFetchAheadReader {
 public:
  TOdbcReader(TStatementHandle AStatement, std::vector<TParameterBuffer> AParameters,
              TActiveStatement& AActive)
      : FStatement(std::move(AStatement)), FParameters(std::move(AParameters)), FActive(AActive) {
    std::lock_guard lock(FActive.Lock);
    FActive.Handle = FStatement.get();
  }
  ~TOdbcReader() override {
    std::lock_guard lock(FActive.Lock);
    FActive.Handle = SQL_NULL_HANDLE;
  }

  // Executes the prepared statement and fetches the first row.
  void Start() {
    Call(SQLExecute(FStatement.get()), u"SQLExecute");
    SQLSMALLINT count = 0;
    Call(SQLNumResultCols(FStatement.get(), &count), u"SQLNumResultCols");
    FColumns = count;
    if (FColumns > 0) FetchFirstRow();
  }

  int ColumnCount() const override { return FColumns; }

  TColumnInfo Column(int AColumn) const override {
    SQLWCHAR name[256];
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Call(SQLDescribeColW(FStatement.get(), SQLUSMALLINT(AColumn + 1), name, 256, &name_length,
                         &type, &size, &digits, &nullable),
         u"SQLDescribeCol");
    TColumnInfo info;
    info.Name.assign(Narrow(name), size_t(std::min<SQLSMALLINT>(name_length, 255)));
    info.Required = nullable == SQL_NO_NULLS;
    switch (type) {
      case SQL_CHAR:
      case SQL_VARCHAR:
      case SQL_LONGVARCHAR:
      case SQL_WCHAR:
      case SQL_WVARCHAR:
      case SQL_WLONGVARCHAR:
        info.DataType = TFieldType::ftWideString;
        info.Size = int(std::min<SQLULEN>(size, 1u << 30));
        break;
      case SQL_TYPE_DATE:
      case SQL_TYPE_TIME:
      case SQL_TYPE_TIMESTAMP:
      case SQL_DATE:
      case SQL_TIME:
      case SQL_TIMESTAMP: info.DataType = TFieldType::ftDateTime; break;
      case SQL_DECIMAL:
      case SQL_NUMERIC:
      case SQL_SMALLINT:
      case SQL_INTEGER:
      case SQL_REAL:
      case SQL_FLOAT:
      case SQL_DOUBLE:
      case SQL_BIT:
      case SQL_TINYINT:
      case SQL_BIGINT: info.DataType = TFieldType::ftFloat; break;
      default: info.DataType = TFieldType::ftWideString; break;
    }
    return info;
  }

  void Read(int AColumn, const TFieldDef& ADef, TMemDataSet& ARows, int AField) override {
    const SQLUSMALLINT number = SQLUSMALLINT(AColumn + 1);
    SQLLEN indicator = 0;
    if (IsTextField(ADef.DataType)) {
      ReadText(number, ARows, AField);
    } else if (IsDateTimeField(ADef.DataType)) {
      SQL_TIMESTAMP_STRUCT ts{};
      Call(SQLGetData(FStatement.get(), number, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator),
           u"SQLGetData");
      if (indicator == SQL_NULL_DATA) {
        ARows.AppendNull(AField);
        return;
      }
      TDateTime value;
      if (!TryEncodeDateTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second,
                             int(ts.fraction / 1000000), value))
        RaiseDateTimeConversion(
            Format(u"%d-%d-%d %d:%d:%d", {int(ts.year), int(ts.month), int(ts.day), int(ts.hour),
                                          int(ts.minute), int(ts.second)}),
            ADef);
      ARows.AppendNumber(AField, value);
    } else {
      double value = 0;
      Call(SQLGetData(FStatement.get(), number, SQL_C_DOUBLE, &value, sizeof value, &indicator),
           u"SQLGetData");
      if (indicator == SQL_NULL_DATA) ARows.AppendNull(AField);
      else ARows.AppendNumber(AField, value);
    }
  }

 private:
  bool FetchRow() override { return Call(SQLFetch(FStatement.get()), u"SQLFetch") != SQL_NO_DATA; }

  SQLRETURN Call(SQLRETURN AReturnCode, const char16_t* ACall) const {
    return Check(AReturnCode, SQL_HANDLE_STMT, FStatement.get(), ACall);
  }

  // A text of any length, in as many pieces as the buffer needs.
  void ReadText(SQLUSMALLINT ANumber, TMemDataSet& ARows, int AField) {
    FText.clear();
    for (;;) {
      SQLLEN indicator = 0;
      SQLRETURN rc = Call(SQLGetData(FStatement.get(), ANumber, SQL_C_WCHAR, Wide(FBuffer),
                                     SQLLEN(FBuffer.size() * sizeof(char16_t)), &indicator),
                          u"SQLGetData");
      if (rc == SQL_NO_DATA) break;
      if (indicator == SQL_NULL_DATA) {
        ARows.AppendNull(AField);
        return;
      }
      const size_t room = FBuffer.size() - 1;  // one place for the terminating NUL
      const bool whole = indicator != SQL_NO_TOTAL && size_t(indicator) / 2 <= room;
      FText.append(FBuffer.data(), whole ? size_t(indicator) / 2 : room);
      if (whole) break;
    }
    if (FText.empty()) ARows.AppendNull(AField);
    else ARows.AppendText(AField, FText);
  }

  TStatementHandle FStatement;
  std::vector<TParameterBuffer> FParameters;
  TActiveStatement& FActive;
  int FColumns = 0;
  std::u16string FBuffer = std::u16string(1024, u'\0');
  std::u16string FText;
};

class TOdbcConnection : public TConnection {
 public:
  TOdbcConnection(const TServerRoute& ARoute, UStringView AUser, UStringView APassword) {
    FEnv = AllocateEnvironment();
    SQLHANDLE raw = SQL_NULL_HANDLE;
    SQLRETURN rc;
    {
      TUtf8CharacterTypeScope utf8;
      rc = SQLAllocHandle(SQL_HANDLE_DBC, FEnv.get(), &raw);
    }
    Check(rc, SQL_HANDLE_ENV, FEnv.get(), u"SQLAllocHandle");
    FDbc.reset(raw);
    Connect(ARoute, AUser, APassword);
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    Check(SQLGetInfoW(FDbc.get(), SQL_DBMS_NAME, name, sizeof name, &length), SQL_HANDLE_DBC,
          FDbc.get(), u"SQLGetInfo");
    UString dbms(Narrow(name), std::min<size_t>(size_t(length) / 2, 127));
    FDialect = UpperCase(dbms).find(u"SQLITE") != UString::npos ? TSqlDialect::sdSQLite
                                                                : TSqlDialect::sdOracle;
    if (FDialect == TSqlDialect::sdSQLite) CheckSQLiteStructure();
  }

  TSessionBackend Backend() const override { return TSessionBackend::sbODBC; }
  bool Lost() override {
    SQLUINTEGER dead = SQL_CD_FALSE;
    SQLRETURN rc = SQLGetConnectAttrW(FDbc.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
  }
  TSqlDialect Dialect() const override { return FDialect; }

  // SQLCancel on the statement that runs, called from another thread than the one executing
  // it, as ODBC allows; a request before the execution starts is honoured when it starts.
  void Cancel() override {
    RequestCancel();
    std::lock_guard lock(FActive.Lock);
    if (FActive.Handle != SQL_NULL_HANDLE) (void)SQLCancel(FActive.Handle);
  }

  std::unique_ptr<TResultReader> Execute(const UString& AText,
                                         const std::vector<Variant>& AValues) override {
    SQLHANDLE raw = SQL_NULL_HANDLE;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, FDbc.get(), &raw), SQL_HANDLE_DBC, FDbc.get(),
          u"SQLAllocHandle");
    TStatementHandle statement(raw);
    UString sql = AText;
    if (sql.size() > size_t(INT32_MAX)) throw EDatabaseError(u"The statement text is too long");
    Check(SQLPrepareW(raw, Wide(sql), SQLINTEGER(sql.size())), SQL_HANDLE_STMT, raw, u"SQLPrepare");
    std::vector<TParameterBuffer> buffers(AValues.size());
    for (size_t i = 0; i < AValues.size(); ++i)
      Bind(raw, SQLUSMALLINT(i + 1), AValues[i], buffers[i]);
    auto reader = std::make_unique<TOdbcReader>(std::move(statement), std::move(buffers), FActive);
    if (CancelRequested()) throw EDatabaseError(u"Operation canceled", 0, u"HY008");
    reader->Start();
    return reader;
  }

 private:
  void Connect(const TServerRoute& ARoute, UStringView AUser, UStringView APassword) {
    // Every route reads only. Drivers that know the attribute open read-only; the SQLite
    // driver in a connection string also gets NoCreat, so a missing file stays missing.
    // The mode is a request: a driver that cannot honour it still connects.
    (void)SQLSetConnectAttrW(FDbc.get(), SQL_ATTR_ACCESS_MODE,
                             reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    if (ARoute.Kind == TServerRouteKind::rkDataSource) {
      if (ARoute.Target.size() > kLongestPart || AUser.size() > kLongestPart ||
          APassword.size() > kLongestPart)
        throw EDatabaseError(TooLongMessage());
      if (DataSourceUsesSQLiteDriver(ARoute.Target)) {
        // The SQLite driver creates a missing database file unless told not to, and a data
        // source's own settings may not say so: the connection string overrides them.
        UString text = u"DSN=" + OdbcAttributeValue(ARoute.Target) + u";NoCreat=1";
        DriverConnect(ConnectionStringWithCredentials(text, AUser, APassword));
        return;
      }
      UString dsn = ARoute.Target, uid(AUser), pwd(APassword);
      SQLRETURN rc = SQLConnectW(FDbc.get(), Wide(dsn), SQLSMALLINT(dsn.size()), Wide(uid),
                                 SQLSMALLINT(uid.size()), Wide(pwd), SQLSMALLINT(pwd.size()));
      WipeText(pwd);
      Check(rc, SQL_HANDLE_DBC, FDbc.get(), u"SQLConnect");
      return;
    }
    UString text =
        ARoute.Kind == TServerRouteKind::rkOracleDriver
            ? OracleDriverConnectionString(ARoute.Driver, ARoute.Target, AUser, APassword)
            : ConnectionStringWithCredentials(ARoute.Target, AUser, APassword);
    if (ARoute.Kind == TServerRouteKind::rkConnectionString)
      AppendReadOnlyAttributes(text, ARoute.Target);
    DriverConnect(std::move(text));
  }

  bool DataSourceUsesSQLiteDriver(const UString& ADsn) {
    bool sqlite = false;
    EnumerateCatalog(FEnv.get(), true, [&](const UString& name, const UString& driver) {
      if (!SameText(name, ADsn)) return true;
      sqlite = UpperCase(driver).find(u"SQLITE") != UString::npos;
      return false;
    });
    return sqlite;
  }

  // Connects without prompting; the text holds the password and is wiped in every case.
  void DriverConnect(UString AText) {
    if (AText.size() > kLongestPart) {
      WipeText(AText);
      throw EDatabaseError(TooLongMessage());
    }
    SQLSMALLINT out_length = 0;
    SQLRETURN rc = SQLDriverConnectW(FDbc.get(), nullptr, Wide(AText), SQLSMALLINT(AText.size()),
                                     nullptr, 0, &out_length, SQL_DRIVER_NOPROMPT);
    WipeText(AText);
    Check(rc, SQL_HANDLE_DBC, FDbc.get(), u"SQLDriverConnect");
  }

  // An SQLite file reached through its ODBC driver is checked as the direct route checks it:
  // a damaged file is refused at sign-in rather than read in part.
  void CheckSQLiteStructure() {
    SQLHANDLE raw = SQL_NULL_HANDLE;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, FDbc.get(), &raw), SQL_HANDLE_DBC, FDbc.get(),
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

  void Bind(SQLHANDLE AStatement, SQLUSMALLINT AIndex, const Variant& AValue,
            TParameterBuffer& ABuffer) {
    SQLSMALLINT c_type, sql_type, digits = 0;
    SQLULEN size = 0;
    SQLPOINTER data;
    SQLLEN length = 0;
    if (AValue.IsEmptyOrNull()) {
      ABuffer.Indicator = SQL_NULL_DATA;
      c_type = SQL_C_WCHAR;
      sql_type = SQL_WVARCHAR;
      size = 1;
      data = ABuffer.Text.data();
    } else if (AValue.VarType() == varDate) {
      TDateParts date;
      TTimeParts time;
      DecodeDateTime(AValue.RawDouble(), date, time);
      ABuffer.Timestamp = {SQLSMALLINT(date.Year),
                           SQLUSMALLINT(date.Month),
                           SQLUSMALLINT(date.Day),
                           SQLUSMALLINT(time.Hour),
                           SQLUSMALLINT(time.Minute),
                           SQLUSMALLINT(time.Second),
                           SQLUINTEGER(time.MilliSecond) * 1000000u};
      c_type = SQL_C_TYPE_TIMESTAMP;
      sql_type = SQL_TYPE_TIMESTAMP;
      size = time.MilliSecond ? 23 : 19;
      digits = time.MilliSecond ? 3 : 0;
      data = &ABuffer.Timestamp;
      length = sizeof ABuffer.Timestamp;
    } else if (AValue.IsOrdinal()) {
      ABuffer.Integer = AValue.AsInt64();
      c_type = SQL_C_SBIGINT;
      sql_type = SQL_BIGINT;
      size = 19;
      data = &ABuffer.Integer;
      length = sizeof ABuffer.Integer;
    } else if (AValue.IsNumeric()) {
      ABuffer.Number = AValue.AsDouble();
      c_type = SQL_C_DOUBLE;
      sql_type = SQL_DOUBLE;
      size = 15;
      data = &ABuffer.Number;
      length = sizeof ABuffer.Number;
    } else {
      ABuffer.Text = AValue.AsString();
      ABuffer.Indicator = SQLLEN(ABuffer.Text.size() * sizeof(char16_t));
      c_type = SQL_C_WCHAR;
      sql_type = SQL_WVARCHAR;
      size = std::max<SQLULEN>(ABuffer.Text.size(), 1);
      data = ABuffer.Text.data();
      length = ABuffer.Indicator;
    }
    if (ABuffer.Indicator != SQL_NULL_DATA && c_type != SQL_C_WCHAR) ABuffer.Indicator = length;
    Check(SQLBindParameter(AStatement, AIndex, SQL_PARAM_INPUT, c_type, sql_type, size, digits,
                           data, length, &ABuffer.Indicator),
          SQL_HANDLE_STMT, AStatement, u"SQLBindParameter");
  }

  TEnvironmentHandle FEnv;
  TConnectionHandle FDbc;
  TSqlDialect FDialect = TSqlDialect::sdOracle;
  TActiveStatement FActive;
};

}  // namespace

std::unique_ptr<TOdbcCatalog> MakeOdbcCatalog() {
  return std::make_unique<TDriverManagerCatalog>();
}

std::unique_ptr<TConnection> OpenOdbcConnection(const TServerRoute& ARoute, UStringView AUser,
                                                UStringView APassword) {
  return std::make_unique<TOdbcConnection>(ARoute, AUser, APassword);
}

}  // namespace halvenk::detail
