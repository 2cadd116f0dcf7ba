// Internal: what a session's backend offers its queries. Only the session, the queries and the
// backends include this header; public headers forward-declare these classes.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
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
  virtual TColumnInfo Column(int AColumn) const = 0;
  // Moves to the next row; false after the last one.
  virtual bool Next() = 0;
  // Appends the current row's value of `AColumn` to `AField` of `ARows`, converted to the kind of
  // `ADef` (text, number or date-time); NULL stays NULL, and so does an empty text, because an
  // Oracle database holds no empty strings (it stores NULL) and every backend reads alike.
  virtual void Read(int AColumn, const TFieldDef& ADef, TMemDataSet& ARows, int AField) = 0;
};

// A reader whose first row is fetched when its statement runs, so that a failing statement
// fails there: Next hands out that row first, then fetches the others one by one.
class TFetchAheadReader : public TResultReader {
 public:
  bool Next() final {
    if (FFirst) {
      FFirst = false;
      return FHasRow;
    }
    if (!FHasRow) return false;
    FHasRow = FetchRow();
    return FHasRow;
  }

 protected:
  // Fetches the first row; the backend calls it once, when its statement has run.
  void FetchFirstRow() { FHasRow = FetchRow(); }
  // Whether the first row has been fetched and not yet handed out.
  bool OnFirstRow() const { return FFirst && FHasRow; }
  // Moves the statement to its next row; false when there is none.
  virtual bool FetchRow() = 0;

 private:
  bool FHasRow = false;
  bool FFirst = true;
};

class TConnection {
 public:
  virtual ~TConnection() = default;
  virtual TSessionBackend Backend() const = 0;
  virtual TSqlDialect Dialect() const = 0;
  // Executes `AText` (positional "?" markers) with one value per marker: Null, a date-time
  // (varDate), a number or a text. The first row is already fetched when this returns, so a
  // failing statement fails here.
  virtual std::unique_ptr<TResultReader> Execute(const UString& AText,
                                                 const std::vector<Variant>& AValues) = 0;
  // True once the link to the server is gone (the server stopped, the network dropped): no
  // statement can run on this connection any more. A file never loses its link.
  virtual bool Lost() { return false; }

  // Threads: Execute, the reader it returns and Lost run on the one thread that holds the
  // session's run lock. Cancel may be called from any other thread, under the gate's cancel
  // lock (so the connection is not replaced meanwhile): it stops the statement that runs now
  // (its execution fails with the client's message) and every statement started until
  // ResetCancel, which the running thread calls when it takes the session.
  virtual void Cancel() = 0;
  void ResetCancel() { FCancelRequested.store(false); }

 protected:
  bool CancelRequested() const { return FCancelRequested.load(std::memory_order_relaxed); }
  void RequestCancel() { FCancelRequested.store(true); }

 private:
  std::atomic<bool> FCancelRequested{false};
};

// What a session shares with the statement runs on it. It is held by shared ownership, because
// a run abandoned while it waits (for the session, for a connection) may outlive the session.
struct TSessionGate {
  // Held by the thread that runs a statement on the session, from before the statement is
  // chosen until its last row is read: one run at a time per session. The session's
  // destructor takes it too, so a run that holds it keeps the session alive.
  std::mutex RunLock;
  // Guards the three fields below; a cancel from another thread takes it, and so does every
  // change of the session's connection.
  std::mutex CancelLock;
  TConnection* Connection = nullptr;  // the session's connection, nullptr while closed
  const void* Owner = nullptr;        // the run that holds RunLock, nullptr when none does
  bool CancelRequested = false;       // the owner was cancelled: a new connection is too
  bool Alive = true;                  // false once the session is gone (set under RunLock)
};

// The field kind a declared column type suggests ("VARCHAR2(50)" is text of 50, "NUMBER" a
// number, "DATE" or "TIMESTAMP" a date-time); `ASize` receives the length in parentheses.
TFieldType FieldTypeFromDeclaration(UStringView ADeclared, int& ASize);

// A stored value that does not convert to its field's kind (SQLite keeps any value in any
// column): EDatabaseError "'%s' is not a valid floating point value for field '%s'" and
// "'%s' is not a valid date and time for field '%s'".
[[noreturn]] void RaiseNumberConversion(UStringView AText, const TFieldDef& ADef);
[[noreturn]] void RaiseDateTimeConversion(UStringView AText, const TFieldDef& ADef);

// Parses "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DD HH:MM:SS.fff" (also with "T").
bool TryParseIsoDateTime(std::string_view AText, TDateTime& AValue);
// "YYYY-MM-DD HH:MM:SS", with ".zzz" when the value has milliseconds.
std::string FormatIsoDateTime(TDateTime AValue);

}  // namespace detail
}  // namespace halvenk
