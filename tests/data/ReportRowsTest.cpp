// Each list on the hand-made HASTANE database, through the data module's session, on SQLite
// directly and through the ODBC driver manager; every row worked out by hand from
// HastaneFixture.h. Lists without ORDER BY are compared as sorted sets of rows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "data/HastaneFixture.h"
#include "data/ResultViews.h"
#include "data/datamodul.h"
#include "platform/db/DBError.h"
#include "platform/db/SqlText.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {
namespace {

using test::RowStrings;
using Rows = std::vector<std::string>;

Rows Sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

class ReportRowsTest : public testing::TestWithParam<test::TBackendCase> {
 protected:
  void SetUp() override {
    test::TOdbcTestConfiguration::Get();
    test::WriteHastaneFixture(path_);
    SignIn(module_.OraSession1, GetParam().Server(path_), u"hastane", u"gizli");
    queries_.SetSession(&module_.OraSession1);
  }

  Rows Dated(TReportList list, const char16_t* from, const char16_t* to, bool sort = true) {
    TOraQuery& q = queries_.Query(list);
    RunDatedQuery(q, from, to);
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.CurrentRecord(), q.RecordCount() ? 0 : -1);
    return sort ? Sorted(RowStrings(q)) : RowStrings(q);
  }

  test::TTempDir dir_;
  std::string path_ = dir_.File("hastane.db");
  Tdm module_;
  TReportQueries queries_;
};

TEST_P(ReportRowsTest, shouldRunTheSQLiteTexts) {
  EXPECT_EQ(module_.OraSession1.Dialect(), TSqlDialect::sdSQLite);
  EXPECT_EQ(module_.OraSession1.StatementText(queries_.qr_gss),
            JoinStatementLines(ReportDefinition(TReportList::rlGss).SQLiteSQL));
  // The directory's Turkish collation only where it is registered
  const bool collated =
      module_.OraSession1.StatementText(queries_.qr_rehber).find(u"COLLATE TURKCE") !=
      UString::npos;
  EXPECT_EQ(collated, GetParam().Backend == TSessionBackend::sbSQLite);
}

TEST_P(ReportRowsTest, shouldListGssVisitsWithoutAFollowUpNumber) {
  // 9002 has no identity row (outer join: empty name and file number); 9009's follow-up
  // number is the empty string, which Oracle keeps as NULL; 9009 has neither department nor a
  // known doctor. Left out: 9005, 9010, 9011 (number present), 9006, 9012 (not GSS), 9007
  // (hasta_a_y 2), 9013 (unknown institution), 9008 and 9004 (a second before and after).
  EXPECT_EQ(Dated(TReportList::rlGss, u"01.02.2023", u"10.02.2023"),
            Sorted({"Ali|Yılmaz|5001|9001|Dahiliye|Dr. Ayşe Kaya|SGK|~|B-11|ayse|~",
                    "~|~|~|9002|Çocuk Sağlığı|Dr. Mehmet Öz|Yeşil Kart|~|~|veli|ayse",
                    "~|Demir|5002|9003|Dahiliye|Dr. Ayşe Kaya|SGK|~|~|ayse|~",
                    "Zeynep|Çelik|5003|9009|~|~|SGK|~|~|ayse|~"}));
}

TEST_P(ReportRowsTest, shouldListUninvoicedChargesAndVisitsWithoutCharges) {
  // 9001: 100.10 + 50.20 in one group (a binary sum would be 150.29999999999998); the
  // invoiced 7.50 left out; cash desk 2 has no name. 9003: desk 3 has a name but no
  // VEZNEKASA row, so no name through the chain; types 7 and NULL are both "no type" and add
  // up. 9005: every charge invoiced, so no row. 9006: its only charge carries another file
  // number, so the visit counts as uncharged, like 9002 and 9009 to 9013. 9007: an empty
  // login beside a NULL one and a desk named '' beside an unnamed one are all NULL to Oracle,
  // so its two charges make one group.
  EXPECT_EQ(
      Dated(TReportList::rlFatura, u"01.02.2023", u"10.02.2023"),
      Sorted({"Ali|Yılmaz|5001|9001|Dahiliye|Dr. Ayşe Kaya|SGK|AnaKurum|150.3|Merkez Vezne|ali",
              "Ali|Yılmaz|5001|9001|Dahiliye|Dr. Ayşe Kaya|SGK|Fark|20|~|veli",
              "~|~|~|9002|Çocuk Sağlığı|Dr. Mehmet Öz|Yeşil Kart|~|~|~|~",
              "~|Demir|5002|9003|Dahiliye|Dr. Ayşe Kaya|SGK|TSS|30|~|ayse",
              "~|Demir|5002|9003|Dahiliye|Dr. Ayşe Kaya|SGK|ExtraFark|40|~|ayse",
              "~|Demir|5002|9003|Dahiliye|Dr. Ayşe Kaya|SGK|~|11|Merkez Vezne|ayse",
              "Zeynep|Çelik|5003|9006|Dahiliye|Dr. Ayşe Kaya|Özel Sigorta|~|~|~|~",
              "Zeynep|Çelik|5003|9007|Dahiliye|Dr. Ayşe Kaya|SGK|Fark|10|~|~",
              "Zeynep|Çelik|5003|9009|~|~|SGK|~|~|~|~",
              "Zeynep|Çelik|5003|9010|Çocuk Sağlığı|Dr. Mehmet Öz|Özel Sigorta|~|~|~|~",
              "Ali|Yılmaz|5001|9011|Dahiliye|Dr. Ayşe Kaya|SGK|~|~|~|~",
              "Ali|Yılmaz|5001|9012|Dahiliye|~|Özel Sigorta|~|~|~|~",
              "Zeynep|Çelik|5003|9013|Çocuk Sağlığı|Dr. Mehmet Öz|~|~|~|~|~"}));
}

// Two charges whose sum leaves the 64-bit integers add up as numbers, as Oracle's
// NUMBER does, instead of failing the whole list with "integer overflow".
TEST_P(ReportRowsTest, shouldSumHugeWholeChargesWithoutIntegerOverflow) {
  test::TTestDatabase(path_).Exec(
      "INSERT INTO ISLEMYAP VALUES (90, 9001, 5001, 1, NULL, 9000000000000000000, NULL, 3, 2, 'x'),"
      "(91, 9001, 5001, 1, NULL, 9000000000000000000, NULL, 3, 2, 'x')");
  Rows rows = Dated(TReportList::rlFatura, u"01.02.2023", u"10.02.2023");
  EXPECT_EQ(rows.size(), 14u);
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "Ali|Yılmaz|5001|9001|Dahiliye|Dr. Ayşe Kaya|SGK|ExtraFark|1.8e+19|~|x"),
            rows.end());
}

TEST_P(ReportRowsTest, shouldListDisasterVisitsInDateThenFileOrder) {
  // Inner joins: 9002 (no identity) and 9012 (no doctor) are left out. 9010 and 9011 share a
  // time, so the file number orders them; 9003 without a first name reads " Demir"; follow-up
  // type G has no text.
  EXPECT_EQ(
      Dated(TReportList::rlAfet, u"01.02.2023", u"10.02.2023", /*sort=*/false),
      (Rows{"08.02.2023|5001|Ali Yılmaz|9011|10|Dahiliye|100|Dr. Ayşe Kaya|DOĞAL AFET|YATAN",
            "08.02.2023|5003|Zeynep Çelik|9010|20|Çocuk Sağlığı|200|Dr. Mehmet Öz|DOĞAL AFET|~",
            "10.02.2023|5002| Demir|9003|10|Dahiliye|100|Dr. Ayşe Kaya|DOĞAL AFET|AYAKTAN"}));
}

// One row of a list as its own view shows it, column by column: the field, "#" before a value
// the list holds as a number (summed, sorted and exported as one), the text the list shows for
// it, "~" for NULL.
std::string FieldsOfRow(TReportList AList, IDataSet& ADataset, TDataSource& ASource,
                        UStringView AKeyField, UStringView AKey) {
  // The data source outlives the grid, whose data controller leaves it as the grid goes.
  TcxGrid grid;
  const TcxGridDBTableView& view = CreateResultView(grid, AList, ASource);
  const TcxGridDataController& shown = view.DataController();
  const TcxGridColumn* key = view.FindColumnByFieldName(AKeyField);
  for (int r = 0; key && r < ADataset.RecordCount(); ++r) {
    if (shown.DisplayTexts(r, *key) != AKey) continue;
    std::string row;
    for (int i = 0; i < view.ColumnCount(); ++i) {
      const TcxGridColumn& column = *view.Columns(i);
      const UString field = column.DataBinding().FieldName();
      const Variant value = ADataset.Value(r, ADataset.FieldIndex(field));
      row += (i ? " " : "") + ToUtf8(field) + "=";
      if (value.IsNull()) row += "~";
      else row += (value.IsNumeric() ? "#" : "") + ToUtf8(shown.DisplayTexts(r, column));
    }
    return row;
  }
  return "no row with " + ToUtf8(AKeyField) + " " + ToUtf8(AKey);
}

// Each list gets the fields it was made for, whatever the backend reports for a column (an
// SQLite sum is an integer or a real, the ODBC driver may describe a column as text): the
// numbers come as numbers, the amount shows its two decimals, texts stay texts (a leading
// blank and the directory's extension digits included).
TEST_P(ReportRowsTest, shouldGiveEachListTheFieldsItShowsWhateverTheBackendReports) {
  TScopedFormatSettings turkish(TFormatSettings::Turkish());
  struct Case {
    TReportList list;
    const char16_t* key_field;
    const char16_t* key;
    const char* row;
  } cases[] = {
      {TReportList::rlGss, u"PROTOKOL_NO", u"9001",
       "ADI=Ali SOYADI=Yılmaz DOSYA_NO=#5001 PROTOKOL_NO=#9001 BOLUM_ADI=Dahiliye "
       "ADI_SOYADI=Dr. Ayşe Kaya KURUM_ADI=SGK GSS_TAKIP_NO=~ GSS_BASVURU_NO=B-11 "
       "KULLANICI_ACAN=ayse KULLANICI_DEGISTIREN=~"},
      {TReportList::rlFatura, u"FATURATIPI", u"AnaKurum",
       "ADI=Ali SOYADI=Yılmaz DOSYA_NO=#5001 PROTOKOL_NO=#9001 BOLUM_ADI=Dahiliye "
       "ADI_SOYADI=Dr. Ayşe Kaya KURUM_ADI=SGK FATURATIPI=AnaKurum CIRO=#150,30 "
       "ODETMEALAN=Merkez Vezne EKLEYEN=ali"},
      {TReportList::rlAfet, u"PROTOKOL_NO", u"9003",
       "TARIH=10.02.2023 DOSYA_NO=#5002 ADI_SOYADI= Demir PROTOKOL_NO=#9003 BOLUM=#10 "
       "BOLUM_ADI=Dahiliye DR_KODU=#100 DOKTOR=Dr. Ayşe Kaya PROVIZYON=DOĞAL AFET TEDAVI=AYAKTAN"},
      {TReportList::rlRehber, u"AD", u"Çiğdem Er",
       "TUR=Hemşire DAHILI=2201 AD=Çiğdem Er GOREV=Sorumlu Hemşire KAT=2. Kat "
       "CEP=0533 000 00 02 MAIL=~"},
  };
  for (const Case& c : cases) {
    TOraQuery& q = queries_.Query(c.list);
    SCOPED_TRACE(ToUtf8(q.Name));
    if (c.list == TReportList::rlRehber) RunDirectoryQuery(q);
    else RunDatedQuery(q, u"01.02.2023", u"10.02.2023");
    EXPECT_EQ(FieldsOfRow(c.list, q, queries_.DataSource(c.list), c.key_field, c.key), c.row);
  }
}

TEST_P(ReportRowsTest, shouldTakeInWholeDaysAndNothingBeyond) {
  struct Case {
    const char* name;
    TReportList list;
    const char16_t* from;
    const char16_t* to;
    Rows rows;
  } cases[] = {
      {"the next day's midnight",
       TReportList::rlAfet,
       u"11.02.2023",
       u"11.02.2023",
       {"11.02.2023|5003|Zeynep Çelik|9004|20|Çocuk Sağlığı|200|Dr. Mehmet Öz|DOĞAL AFET|AYAKTAN"}},
      {"the day before's last second",
       TReportList::rlAfet,
       u"31.01.2023",
       u"31.01.2023",
       {"31.01.2023|5001|Ali Yılmaz|9008|10|Dahiliye|100|Dr. Ayşe Kaya|DOĞAL AFET|AYAKTAN"}},
      {"one day, gss",
       TReportList::rlGss,
       u"11.02.2023",
       u"11.02.2023",
       {"Zeynep|Çelik|5003|9004|Çocuk Sağlığı|Dr. Mehmet Öz|SGK|~|~|ayse|~"}},
      {"one day, invoices",
       TReportList::rlFatura,
       u"11.02.2023",
       u"11.02.2023",
       {"Zeynep|Çelik|5003|9004|Çocuk Sağlığı|Dr. Mehmet Öz|SGK|AnaKurum|10|Merkez Vezne|ali"}},
      {"end before start, gss", TReportList::rlGss, u"10.02.2023", u"01.02.2023", {}},
      {"end before start, invoices", TReportList::rlFatura, u"10.02.2023", u"01.02.2023", {}},
      {"end before start, disasters", TReportList::rlAfet, u"10.02.2023", u"01.02.2023", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dated(c.list, c.from, c.to, false), c.rows);
  }
}

TEST_P(ReportRowsTest, shouldListTheDirectoryByNameWithNullsLastAndKeepItAsRead) {
  // On the file the names read in Turkish alphabetical order (Ç after C, İ after I); the SQLite
  // ODBC driver cannot register that collation, so there the statement's byte order stands and
  // Ç and İ come after Z. The unnamed entry comes last.
  const std::string
      ahmet = "Ahmet Baş|Başhekim|Zemin Kat|1000|~|ahmet.bas@hastane.test|Yönetim",
      burak = "Burak Can|Uzman Doktor|3. Kat|3100|~|~|Doktor",
      deniz = "Deniz Ay|Teknisyen|Bodrum Kat|0100|~|~|~",
      zehra = "Zehra Ak|Sekreter|1. Kat|1201|0532 000 00 01|zehra.ak@hastane.test|Sekreter",
      cigdem = "Çiğdem Er|Sorumlu Hemşire|2. Kat|2201|0533 000 00 02|~|Hemşire",
      ilker = "İlker Tan|Sekreter|1. Kat|1202|~|~|Sekreter",
      santral = "~|Santral|Zemin Kat|9|~|~|~";
  const Rows expected = GetParam().Backend == TSessionBackend::sbSQLite
                            ? Rows{ahmet, burak, cigdem, deniz, ilker, zehra, santral}
                            : Rows{ahmet, burak, deniz, zehra, cigdem, ilker, santral};
  RunDirectoryQuery(queries_.qr_rehber);
  EXPECT_EQ(RowStrings(queries_.qr_rehber), expected);
  test::TTestDatabase(path_).Exec("INSERT INTO REHBER (AD) VALUES ('Ayla Yeni')");
  RunDirectoryQuery(queries_.qr_rehber);
  EXPECT_EQ(RowStrings(queries_.qr_rehber), expected);
}

TEST_P(ReportRowsTest, shouldFetchADatedListAnewOnEveryRun) {
  EXPECT_EQ(Dated(TReportList::rlGss, u"01.02.2023", u"10.02.2023").size(), 4u);
  test::TTestDatabase(path_).Exec(
      "INSERT INTO PROTOKOL VALUES (9100, 5001, '2023-02-02 11:00:00', 10, 100, 1, 1, NULL, NULL, "
      "'ayse', NULL, 'N', 'A')");
  EXPECT_EQ(Dated(TReportList::rlGss, u"01.02.2023", u"10.02.2023").size(), 5u);
}

TEST_P(ReportRowsTest, shouldFailEveryDatedRunUnderSlashDatesAndLeaveTheListEmpty) {
  for (TReportList list : {TReportList::rlGss, TReportList::rlFatura, TReportList::rlAfet}) {
    TOraQuery& q = queries_.Query(list);
    SCOPED_TRACE(ToUtf8(q.Name));
    RunDatedQuery(q, u"01.02.2023", u"10.02.2023");
    test::TEventLog log;
    queries_.DataSource(list).AddObserver(&log);

    TFormatSettings slashed = TFormatSettings::Turkish();
    slashed.DateSeparator = u'/';
    slashed.ShortDateFormat = u"dd/mm/yyyy";
    TScopedFormatSettings regional(slashed);
    try {
      RunDatedQuery(q, u"01.02.2023", u"10.02.2023");
      ADD_FAILURE() << "the dates converted";
    } catch (const Exception& e) {
      EXPECT_EQ(ErrorDisplayText(e.Message),
                u"'01.02.2023 00:00:00' is not a valid date and time.");
    }
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_EQ(log.text, "closed");
    queries_.DataSource(list).RemoveObserver(&log);
  }
}

TEST_P(ReportRowsTest, shouldShowTheClientsMessageForAMissingTable) {
  test::TTestDatabase(path_).Exec("DROP TABLE DRADI");
  try {
    RunDatedQuery(queries_.qr_afet, u"01.02.2023", u"10.02.2023");
    FAIL() << "ran without its table";
  } catch (const EDatabaseError& e) {
    const UString sqlite = u"no such table: DRADI";
    EXPECT_EQ(e.Message, GetParam().Backend == TSessionBackend::sbSQLite
                             ? sqlite
                             : u"[SQLite]" + sqlite + u" (1)");
  }
  EXPECT_FALSE(queries_.qr_afet.Active());
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportRowsTest,
                         testing::Values(test::kSQLiteBackend, test::kOdbcBackend),
                         test::BackendName);

}  // namespace
}  // namespace halvenk
