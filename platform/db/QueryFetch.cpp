/*
 * Runs one query's statement from a copy taken at construction, so the run never touches the query
 * itself. Run holds the session gate's RunLock for the whole run, which keeps it to one run per
 * session. It then registers the fetch as the gate's Owner under CancelLock, so that Cancel can
 * reach the live connection. Fetch executes the statement, maps result columns to fields and reads
 * rows into FRows. Cancellation meets the run through FCancelled and the gate's CancelRequested.
 */
#include "platform/db/QueryFetch.h"

#include <algorithm>
#include <mutex>

#include "platform/db/Connection.h"
#include "platform/db/DBError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/Format.h"

namespace halvenk {

namespace {

// How many rows are read between two looks at the cancel request and two progress counts.
constexpr int64_t kRowsPerCheck = 256;

}  // namespace

TQueryFetch::TQueryFetch(TOraQuery& AQuery)
    : FSession(AQuery.Session()),
      FName(AQuery.Name),
      FSql(AQuery.SQL()),
      FSqliteSql(AQuery.SQLiteSQL()),
      FFieldDefs(AQuery.FieldDefs()) {
  if (!FSession) throw EDatabaseError(Format(u"%s: no session is assigned", {FName}));
  // The shared gate outlives the session. Its Alive flag tells Run whether FSession may still be
  // used.
  FGate = FSession->FGate;
  // Every value converts before anything reaches the database.
  for (int i = 0; i < AQuery.ParamCount(); ++i) {
    const TOraParam& p = AQuery.Params(i);
    // BoundValue may throw EConvertError here, on the constructing thread, before any database
    // work.
    FValues.emplace_back(p.Name(), p.BoundValue());
  }
}

TQueryFetch::~TQueryFetch() = default;

void TQueryFetch::Cancel() {
  // The flag is set before locking. A fetch that has not yet become Owner sees it at its
  // Cancelled() check and never starts the statement.
  FCancelled.store(true);
  std::lock_guard cancel(FGate->CancelLock);
  if (FGate->Owner != this) return;  // not started yet (it will see the flag), or over
  FGate->CancelRequested = true;
  if (FGate->Connection) FGate->Connection->Cancel();
}

void TQueryFetch::Run() {
  std::unique_lock run(FGate->RunLock);
  if (!FGate->Alive) {
    FCancelled.store(true);  // the session is gone: nothing can run
    return;
  }
  {
    // Reset under CancelLock so that a request left over from an earlier run cannot stop this one.
    std::lock_guard cancel(FGate->CancelLock);
    FGate->Owner = this;
    FGate->CancelRequested = false;
    if (FGate->Connection) FGate->Connection->ResetCancel();
  }
  // Clears Owner on every exit, normal or thrown, so a later Cancel cannot reach a connection now
  // used by another run.
  struct TRelease {
    detail::TSessionGate& Gate;
    ~TRelease() {
      std::lock_guard cancel(Gate.CancelLock);
      Gate.Owner = nullptr;
      Gate.CancelRequested = false;
    }
  } release{*FGate};
  if (Cancelled()) return;
  try {
    Fetch();
  } catch (const EDatabaseError&) {
    // The statement was stopped on request: this run's cancel, or the session's end.
    {
      std::lock_guard cancel(FGate->CancelLock);
      // An error caused by a requested cancel is turned into a quiet return with Cancelled() true.
      // Any other error is rethrown, and other exception types pass through untouched.
      if (FGate->CancelRequested) FCancelled.store(true);
    }
    if (Cancelled()) return;
    throw;
  }
}

void TQueryFetch::Fetch() {
  const UString text = FSession->StatementText(FSql, FSqliteSql);
  TMarkedStatement statement = MarkParameters(text);
  // One value per marker, in marker order. Markers [A, B, A] bind [vA, vB, vA], and a marker with
  // no copied parameter throws.
  std::vector<Variant> values;
  values.reserve(statement.Markers.size());
  for (const UString& marker : statement.Markers) {
    auto it = std::find_if(FValues.begin(), FValues.end(),
                           [&](const auto& v) { return SameText(v.first, marker); });
    if (it == FValues.end()) throw EDatabaseError(Format(u"Parameter '%s' not found", {marker}));
    values.push_back(it->second);
  }

  std::unique_ptr<detail::TResultReader> reader = FSession->Execute(statement.Text, values);

  // Each field and the result column it reads; read in column order, which every driver allows.
  std::vector<TFieldDef> fields;
  std::vector<std::pair<int, int>> reads;  // (column, field)
  const int columns = reader->ColumnCount();
  // With no fixed list, column c becomes field c, taking the column's name, type, size and
  // Required.
  if (FFieldDefs.empty()) {
    for (int c = 0; c < columns; ++c) {
      detail::TColumnInfo info = reader->Column(c);
      TFieldDef def;
      def.Name = info.Name;
      def.DataType = info.DataType;
      def.Size = info.Size;
      def.Required = info.Required;
      fields.push_back(std::move(def));
      reads.emplace_back(c, c);
    }
  } else {
    fields = FFieldDefs;
    std::vector<UString> names;
    for (int c = 0; c < columns; ++c) names.push_back(reader->Column(c).Name);
    for (size_t f = 0; f < fields.size(); ++f) {
      auto it = std::find_if(names.begin(), names.end(),
                             [&](const UString& n) { return SameText(n, fields[f].Name); });
      if (it == names.end())
        throw EDatabaseError(Format(u"Field '%s' not found", {fields[f].Name}));
      reads.emplace_back(int(it - names.begin()), int(f));
    }
    // Pairs sort by column first. Fields X, Y found at columns 3 and 1 give reads (3,0),(1,1),
    // sorted to (1,1),(3,0).
    std::sort(reads.begin(), reads.end());
  }

  FRows.Close();
  FRows.SetFields(fields);
  int64_t count = 0;
  try {
    while (reader->Next()) {
      for (const auto& [column, field] : reads)
        reader->Read(column, fields[size_t(field)], FRows, field);
      // Every 256 rows the count is published and the cancel flag checked. A break keeps the rows
      // read so far.
      if (++count % kRowsPerCheck == 0) {
        FRowsFetched.store(count, std::memory_order_relaxed);
        if (Cancelled()) break;
      }
    }
  } catch (const EDatabaseError& e) {
    // The reader is released before CheckLink looks at the error, and the error is then rethrown.
    reader.reset();
    FSession->CheckLink(e);
    throw;
  }
  FRowsFetched.store(count, std::memory_order_relaxed);
  reader.reset();
  // A cancelled run leaves FRows closed and unshrunk.
  if (Cancelled()) return;
  FRows.ShrinkToFit();
  FRows.Open();
}

}  // namespace halvenk
