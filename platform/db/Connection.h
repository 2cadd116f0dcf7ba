// Internal: what a session's backend offers its queries. Only the session, the queries and the
// backends include this header; public headers forward-declare these classes.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

namespace detail {

// A result column as the backend describes it; used when a query has no fixed field list.
struct TColumnInfo {
  UString Name;
  TFieldType DataType = TFieldType::ftWideString;
  int Size = 0;
  bool Required = false;
};

// The rows of one executed statement, read forward once. Every call that reaches the client
// may raise EDatabaseError; the destructor releases the statement and never throws.
class TResultReader {
 public:
  virtual ~TResultReader() = default;
  virtual int ColumnCount() const = 0;
  virtual TColumnInfo Column(int column) const = 0;
  // Moves to the next row; false after the last one.
  virtual bool Next() = 0;
  // Appends the current row's value of `column` to `field` of `rows`, converted to the kind of
  // `def` (text, number or date-time); NULL stays NULL, and so does an empty text, because an
  // Oracle database holds no empty strings (it stores NULL) and every backend reads alike.
  virtual void Read(int column, const TFieldDef& def, TMemDataSet& rows, int field) = 0;
};

class TConnection {
 public:
  virtual ~TConnection() = default;
  virtual TSessionBackend Backend() const = 0;
  virtual TSqlDialect Dialect() const = 0;
  // Executes `text` (positional "?" markers) with one value per marker: Null, a date-time
  // (varDate), a number or a text. The first row is already fetched when this returns, so a
  // failing statement fails here.
  virtual std::unique_ptr<TResultReader> Execute(const UString& text,
                                                 const std::vector<Variant>& values) = 0;
  // True once the link to the server is gone (the server stopped, the network dropped): no
  // statement can run on this connection any more. A file never loses its link.
  virtual bool Lost() { return false; }
};

// The field kind a declared column type suggests ("VARCHAR2(50)" is text of 50, "NUMBER" a
// number, "DATE" or "TIMESTAMP" a date-time); `size` receives the length in parentheses.
TFieldType FieldTypeFromDeclaration(UStringView declared, int& size);

// A stored value that does not convert to its field's kind (SQLite keeps any value in any
// column): EDatabaseError "'%s' is not a valid floating point value for field '%s'" and
// "'%s' is not a valid date and time for field '%s'".
[[noreturn]] void RaiseNumberConversion(UStringView text, const TFieldDef& def);
[[noreturn]] void RaiseDateTimeConversion(UStringView text, const TFieldDef& def);

// Parses "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DD HH:MM:SS.fff" (also with "T").
bool TryParseIsoDateTime(std::string_view text, TDateTime& value);
// "YYYY-MM-DD HH:MM:SS", with ".zzz" when the value has milliseconds.
std::string FormatIsoDateTime(TDateTime value);

}  // namespace detail
}  // namespace halvenk
