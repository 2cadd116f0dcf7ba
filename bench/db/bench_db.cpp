// bench-db [DATABASE]: opens the GSS and invoice lists over the whole date range of the large
// demo database (1,000,000 visits) and compares the fetch into the query with a bare
// sqlite3_step loop over the same statement that reads the same columns and keeps nothing.
// Without DATABASE it uses bench-db-1m.db in the working folder, writing it first if missing.
//
//   BENCH db.generate.1m <s> s      (only when the database had to be written)
//   BENCH db.fetch.gss.1m <s> s
//   BENCH db.fetch.fatura.1m <s> s
//   BENCH db.step.gss.1m <s> s
//   BENCH db.step.fatura.1m <s> s
//   BENCH db.fetch_over_step.gss <x> x
//   BENCH db.fetch_over_step.fatura <x> x
//   BENCH db.rowbytes.ratio <x> x   (bytes held for the rows / bytes of their texts and numbers)
//
// Each time is the best of three runs: the machine is shared, and the best run is the one
// least disturbed.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/datamodul.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/Exceptions.h"
#include "tools/DemoDatabase.h"

namespace halvenk {
namespace {

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same statement as the query runs, stepped bare on a connection kept open (as the
// session keeps its own): every value of the fixed fields read from SQLite (texts as UTF-8,
// numbers as doubles) and dropped.
int64_t StepLoop(sqlite3* db, const UString& statement, const std::vector<TFieldDef>& fields) {
  TMarkedStatement marked = MarkParameters(statement);
  const std::string sql = ToUtf8(marked.Text);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw Exception(FromUtf8(sqlite3_errmsg(db)));
  sqlite3_bind_text(st, 1, "2023-01-01 00:00:00", -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, "2026-12-31 23:59:59", -1, SQLITE_STATIC);
  int64_t rows = 0;
  volatile size_t sink = 0;
  const int columns = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(st, c) == SQLITE_NULL) continue;
      if (IsTextField(fields[size_t(c)].DataType)) {
        sink = sink + size_t(sqlite3_column_text(st, c)[0]) + size_t(sqlite3_column_bytes(st, c));
      } else {
        sink = sink + size_t(sqlite3_column_double(st, c));
      }
    }
  }
  sqlite3_finalize(st);
  return rows;
}

// Bytes of the values themselves: UTF-16 texts and 8-byte numbers, NULLs none.
size_t PayloadBytes(const IDataSet& ds) {
  size_t bytes = 0;
  for (int f = 0; f < ds.FieldCount(); ++f) {
    const bool text = IsTextField(ds.FieldDef(f).DataType);
    for (int r = 0; r < ds.RecordCount(); ++r) {
      if (ds.IsNull(r, f)) continue;
      bytes += text ? ds.TextValue(r, f).size() * sizeof(char16_t) : sizeof(double);
    }
  }
  return bytes;
}

int Main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr,
                 "usage: bench-db [DATABASE]   (default bench-db-1m.db, written when missing)\n");
    return 2;
  }
  std::string path = argc > 1 ? argv[1] : "bench-db-1m.db";
  if (!std::filesystem::exists(path)) {
    TDemoOptions options;
    options.Visits = 1000000;
    double s = Seconds([&] { WriteDemoDatabase(path, options); });
    std::printf("BENCH db.generate.1m %.3f s\n", s);
  }
  // The sign-in checks the whole file; run after `echo 3 > /proc/sys/vm/drop_caches` to see it
  // with a cold page cache.
  Tdm module;
  std::printf("BENCH db.signin.1m %.3f s\n",
              Seconds([&] { SignIn(module.OraSession1, FromUtf8(path), u"hastane", u""); }));
  TReportQueries queries(&module.OraSession1);
  auto run = [&](TOraQuery& q) { RunDatedQuery(q, u"01.01.2023", u"31.12.2026"); };

  sqlite3* bare = nullptr;
  if (sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(bare);
    throw Exception(FromUtf8("cannot open " + path));
  }
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> bare_closer(bare, &sqlite3_close);

  // Each list against the bare loop over its own statement, interleaved, so both see the
  // same machine.
  struct TMeasured {
    double step = 1e300, fetch = 1e300;
  };
  auto measure = [&](TOraQuery& q) {
    const UString text = module.OraSession1.StatementText(q);
    TMeasured m;
    int64_t stepped = 0;
    for (int i = 0; i < 3; ++i) {
      m.step = std::min(m.step, Seconds([&] { stepped = StepLoop(bare, text, q.FieldDefs()); }));
      m.fetch = std::min(m.fetch, Seconds([&] { run(q); }));
    }
    if (stepped != q.RecordCount())
      throw Exception(FromUtf8("the bare loop read " + std::to_string(stepped) + " rows of " +
                               ToUtf8(q.Name) + ", the query " + std::to_string(q.RecordCount())));
    return m;
  };
  const TMeasured gss = measure(queries.qr_gss);
  const TMeasured fatura = measure(queries.qr_fatura);
  const size_t held = queries.qr_gss.HeldBytes() + queries.qr_fatura.HeldBytes();
  const size_t payload = PayloadBytes(queries.qr_gss) + PayloadBytes(queries.qr_fatura);

  std::printf("# rows: gss %d, fatura %d; held %zu bytes for %zu bytes of values\n",
              queries.qr_gss.RecordCount(), queries.qr_fatura.RecordCount(), held, payload);
  std::printf("BENCH db.fetch.gss.1m %.3f s\n", gss.fetch);
  std::printf("BENCH db.fetch.fatura.1m %.3f s\n", fatura.fetch);
  std::printf("BENCH db.step.gss.1m %.3f s\n", gss.step);
  std::printf("BENCH db.step.fatura.1m %.3f s\n", fatura.step);
  std::printf("BENCH db.fetch_over_step.gss %.3f x\n", gss.fetch / gss.step);
  std::printf("BENCH db.fetch_over_step.fatura %.3f x\n", fatura.fetch / fatura.step);
  std::printf("BENCH db.rowbytes.ratio %.3f x\n", double(held) / double(payload));
  return 0;
}

}  // namespace
}  // namespace halvenk

int main(int argc, char** argv) {
  try {
    return halvenk::Main(argc, argv);
  } catch (const halvenk::Exception& e) {
    std::fprintf(stderr, "bench-db: %s\n", e.what());
    return 1;
  }
}
