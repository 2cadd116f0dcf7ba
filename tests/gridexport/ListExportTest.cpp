// The four lists, each on a grid defined as the window defines it, laid out, written and read
// back: the sheet's geometry is the view info's, the values are typed as the columns say, the
// styles are the grid's, and every workbook passes the validator and openpyxl.
#include <gtest/gtest.h>

#include "export/grid/cxGridExportLink.h"
#include "gridexport/GridExportTestSupport.h"
#include "platform/rtl/TextMeasurer.h"
#include "support/SheetSizeProbe.h"
#include "support/WorkbookCheck.h"
#include "support/ZipReader.h"

namespace halvenk {
namespace {

using gridexporttest::TListGrid;
using test::TTempDir;

using TSizeProbe = test::TSheetSizeProbe;

// The pixel sizes the view info gives an ungrouped list: one column per header, the header
// row, one row per record, the footer row.
void ExpectSheetGeometryOfView(const TSizeProbe& probe, const TcxGridTableView& view) {
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  std::vector<int> widths, heights{vi.HeaderHeight()};
  for (int i = 0; i < vi.HeaderViewInfo.Count(); ++i)
    widths.push_back(vi.HeaderCellContentsBounds(i).Width());
  for (int i = 0; i < vi.RowCount(); ++i) heights.push_back(vi.RowHeight(i));
  heights.push_back(vi.FooterBandHeight());
  EXPECT_EQ(probe.widths, widths);
  EXPECT_EQ(probe.heights, heights);
}

std::vector<Variant> Gss(const char16_t* adi, Variant dosya, Variant protokol) {
  return {Variant(adi),
          Variant(u"Yılmaz"),
          dosya,
          protokol,
          Variant(u"Dahiliye"),
          Variant(u"Dr. Cem Kaya"),
          Variant(u"SGK İzmir"),
          Variant::Null(),
          Variant(u"B12"),
          Variant(u"ayse"),
          Variant(u"mehmet")};
}

std::vector<Variant> Fatura(const char16_t* adi, double ciro) {
  return {Variant(adi),    Variant(u"Kaya"),    Variant(55.0),    Variant(900.0),
          Variant(u"Göz"), Variant(u"Dr. Ece"), Variant(u"Özel"), Variant(u"Ayaktan"),
          Variant(ciro),   Variant(u"Vezne 1"), Variant(u"ahmet")};
}

std::vector<Variant> Afet(const char16_t* tarih, double dosya, const char16_t* tedavi) {
  return {Variant(tarih),   Variant(dosya), Variant(u"Ali Veli"), Variant(7.0),   Variant(3.0),
          Variant(u"Acil"), Variant(11.0),  Variant(u"Dr. Cem"),  Variant(u"P1"), Variant(tedavi)};
}

std::vector<Variant> Rehber(const char16_t* ad, const char16_t* tur) {
  return {Variant(ad),     Variant(u"Sekreter"),       Variant(u"2"),
          Variant(u"205"), Variant(u"0555 000 00 00"), Variant(u"a@hastane"),
          Variant(tur)};
}

class ListExport : public ::testing::Test {
 protected:
  TFixedTextMeasurer measurer_;
  TScopedTextMeasurer scoped_{measurer_};
  TTempDir dir_;
};

// Style lines of openpyxl's read-back for the grid's skin: header cells, data cells, footer.
const std::string kLines = "thin:FFA0A0A0,thin:FFA0A0A0,thin:FFA0A0A0,thin:FFA0A0A0";

TEST_F(ListExport, shouldWriteTheGssListAsTheGridShowsIt) {
  TListGrid t(TReportList::rlGss, {Gss(u"Ali", Variant(1234567.0), Variant(1001.0)),
                                   Gss(u"Ayşe", Variant(12.0), Variant::Null())});
  t.DataSet->Open();
  TSizeProbe probe;
  ExportGridToXLSX(FromUtf8(dir_.File("gss")), &t.Grid, true, true, true, u"xlsx", &probe);
  ExpectSheetGeometryOfView(probe, *t.View);
  EXPECT_TRUE(test::CheckSavedWorkbook(
      dir_.File("gss.xlsx"),
      {// the header row: texts with the header style and four borders
       "cell A1 s \"Hasta Adı\"", "cell C1 s \"Dosya\"", "cell K1 s \"Protokol Değiştiren\"",
       "style C1 font=Roboto/10/color=FF000000 fill=solid/fg=FFE9E9E9/bg=FFE9E9E9 border=" +
           kLines + " numfmt=General align=left/top/wrap protect=locked=1,hidden=0",
       // one row per record: texts as strings, numbers typed and right-aligned as the grid shows
       // them; whole numbers with the format "0", so a narrow cell shows "###", never "1E+06"
       "cell A2 s \"Ali\"", "cell C2 n 1234567", "cell D2 n 1001", "cell G2 s \"SGK İzmir\"",
       "style C2 font=Roboto/10/color=FF000000 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF border=" +
           kLines + " numfmt=0 align=right/top/wrap protect=locked=1,hidden=0",
       "cell A3 s \"Ayşe\"", "cell C3 n 12",
       // NULL cells stay blank but carry the cell's style
       "style H2 font=Roboto/10/color=FF000000 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF border=" +
           kLines + " numfmt=General align=left/top/wrap protect=locked=1,hidden=0",
       "style D3 font=Roboto/10/color=FF000000 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF border=" +
           kLines + " numfmt=General align=right/top/wrap protect=locked=1,hidden=0",
       // the footer: the count under "Dosya" as a whole number with four borders, the band
       // outlined
       "cell C4 n 2",
       "style C4 font=Roboto/10/color=FF000000 fill=solid/fg=FFF0F0F0/bg=FFF0F0F0 border=" +
           kLines + " numfmt=0 align=left/top/wrap protect=locked=1,hidden=0",
       "style A4 font=Roboto/10/color=FF000000 fill=solid/fg=FFF0F0F0/bg=FFF0F0F0 "
       "border=thin:FFA0A0A0,-,"
       "thin:FFA0A0A0,thin:FFA0A0A0 numfmt=General align=left/top/wrap protect=locked=1,hidden=0",
       "row 1 height=18 custom=1 hidden=0 outline=0",
       "row 2 height=16.5 custom=1 hidden=0 outline=0",
       "row 4 height=15.75 custom=1 hidden=0 outline=0"}));
  const test::ToolResult back = test::ReadBackXlsx(dir_.File("gss.xlsx"));
  EXPECT_EQ(back.output.find("cell H2 "), std::string::npos);
  EXPECT_EQ(back.output.find("cell D3 "), std::string::npos);
  EXPECT_EQ(back.output.find("cell A5 "), std::string::npos);  // nothing below the footer
}

TEST_F(ListExport, shouldWriteTheInvoiceSumUnderCiroWithItsFormat) {
  TListGrid t(TReportList::rlFatura, {Fatura(u"Ali", 1250.5), Fatura(u"Cem", 99.25)});
  t.DataSet->Open();
  TSizeProbe probe;
  ExportGridToXLSX(FromUtf8(dir_.File("fatura")), &t.Grid, true, true, true, u"xlsx", &probe);
  ExpectSheetGeometryOfView(probe, *t.View);
  const test::ToolResult back = test::ReadBackXlsx(dir_.File("fatura.xlsx"));
  EXPECT_TRUE(
      test::HasLines(back, {"cell C1 s \"Dosya \"", "cell I1 s \"CIRO\"", "cell I2 n 1250.5",
                            "cell I3 n 99.25", "cell C4 n 2", "cell I4 n 1349.75"}))
      << back.output;
  // Amounts show two decimals without grouping, as the grid shows them ("1250,50"); whole
  // numbers are written with "0".
  EXPECT_EQ(t.View->ViewInfo().CalculateRowContents(0).Cells[8].Text, u"1250,50");
  for (const char* cell : {"I2", "I3"})
    EXPECT_NE(back.output.find(std::string("style ") + cell +
                               " font=Roboto/10/color=FF000000 fill=solid/fg=FFFFFFFF"
                               "/bg=FFFFFFFF border=" +
                               kLines + " numfmt=0.00 "),
              std::string::npos)
        << cell << back.output;
  EXPECT_NE(
      back.output.find(
          "style C2 font=Roboto/10/color=FF000000 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF border=" +
          kLines + " numfmt=0 "),
      std::string::npos);
  // The sum keeps the footer's display format "###,## ₺", converted to a number format code.
  EXPECT_NE(
      back.output.find(
          "style I4 font=Roboto/10/color=FF000000 fill=solid/fg=FFF0F0F0/bg=FFF0F0F0 border=" +
          kLines + " numfmt=##,### \\₺ "),
      std::string::npos)
      << back.output;
  EXPECT_EQ(test::ValidateXlsx(dir_.File("fatura.xlsx")).status, 0);
}

TEST_F(ListExport, shouldWriteHeaderAndFooterWithCountZeroForAListThatNeverRan) {
  TListGrid t(TReportList::rlGss, {});
  TSizeProbe probe;
  ExportGridToXLSX(FromUtf8(dir_.File("bos")), &t.Grid, true, true, true, u"xlsx", &probe);
  ExpectSheetGeometryOfView(probe, *t.View);
  EXPECT_EQ(probe.heights.size(), 2u);
  EXPECT_TRUE(test::CheckSavedWorkbook(dir_.File("bos.xlsx"),
                                       {"cell A1 s \"Hasta Adı\"", "cell C2 n 0", "sheet bos"}));
}

TEST_F(ListExport, shouldTakeTheAlternateCaptionOfABlankHeaderAndKeepTrailingBlanksOfOthers) {
  TListGrid t(TReportList::rlRehber, {Rehber(u"Zeynep", u"Sekreter"), Rehber(u"Ali", u"Doktor")});
  t.DataSet->Open();
  TcxGridColumn* dahili = t.View->FindColumnByFieldName(u"DAHILI");
  dahili->SetCaption(u"  ");
  dahili->SetAlternateCaption(u"Dahili No");
  TSizeProbe probe;
  ExportGridToXLSX(FromUtf8(dir_.File("rehber")), &t.Grid, true, true, true, u"xlsx", &probe);
  ExpectSheetGeometryOfView(probe, *t.View);
  // Texts stay texts even where they look like numbers ("205", "2").
  EXPECT_TRUE(test::CheckSavedWorkbook(
      dir_.File("rehber.xlsx"), {"cell A1 s \"Personel Tipi\"", "cell B1 s \"Dahili No\"",
                                 "cell B2 s \"205\"", "cell E2 s \"2\"", "cell C2 s \"Zeynep\""}));
}

TEST_F(ListExport, shouldWriteEachGroupRowAsItsIndentAndOneMergedTextCell) {
  TListGrid t(TReportList::rlAfet,
              {Afet(u"01.02.2023", 1, u"AYAKTA"), Afet(u"02.02.2023", 2, u"YATAN"),
               Afet(u"03.02.2023", 3, u"AYAKTA")});
  t.DataSet->Open();
  t.View->FindColumnByFieldName(u"TEDAVI")->SetGroupIndex(0);
  TSizeProbe probe;
  ExportGridToXLSX(FromUtf8(dir_.File("afet")), &t.Grid, true, true, true, u"xlsx", &probe);
  const TcxGridTableViewInfo& vi = t.View->ViewInfo();
  // Columns: the indent, then the data cells (the first header spans the indent)
  ASSERT_FALSE(probe.widths.empty());
  EXPECT_EQ(probe.widths[0], vi.IndentWidth());
  EXPECT_EQ(probe.widths[1], vi.HeaderCellContentsBounds(0).Width() - vi.IndentWidth());
  EXPECT_EQ(probe.widths.size(), size_t(vi.HeaderViewInfo.Count()) + 1);
  // Rows: header, group, two data rows, group, data row, footer
  EXPECT_EQ(probe.heights,
            (std::vector<int>{vi.HeaderHeight(), vi.GroupRowHeight(), vi.DataRowHeight(),
                              vi.DataRowHeight(), vi.GroupRowHeight(), vi.DataRowHeight(),
                              vi.FooterBandHeight()}));
  const test::ToolResult back = test::ReadBackXlsx(dir_.File("afet.xlsx"));
  EXPECT_TRUE(
      test::HasLines(back, {"merge A1:B1",  // the first header over the indent
                            "cell A1 s \"TARIH\"", "cell B2 s \"AYAKTA\"", "merge B2:J2",
                            "cell A2 s \"-\"", "cell A3 s \"\"", "cell B3 s \"01.02.2023\"",
                            "cell C3 n 1", "cell B5 s \"YATAN\"", "merge B5:J5", "cell C6 n 2"}))
      << back.output;
  EXPECT_EQ(test::ValidateXlsx(dir_.File("afet.xlsx")).status, 0);
}

// Records the share of the cells' phase at each notice.
class TCellsPhaseRecorder : public IcxExportPhaseProgress {
 public:
  void OnPhaseProgress(TcxGrid&, TcxExportPhase APhase, int APermille, bool&) override {
    if (APhase == TcxExportPhase::epCells) permilles.push_back(APermille);
  }
  std::vector<int> permilles;
};

// A data row is laid out as one item over the shape of its cells unless a handler may style
// each cell; then every cell is an item of its own. A handler that changes nothing must give
// the same workbook, part by part, and the same notices of the cells' phase, in a plain list
// and in a grouped one (data rows after their indents, group rows between them).
TEST_F(ListExport, shouldWriteTheSameWorkbookWhetherDataRowsAreOneItemOrOneItemPerCell) {
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 60; ++i) {
    std::vector<Variant> row = Afet(u"01.02.2023", i, i % 3 ? u"AYAKTA" : u"YATAN");
    if (i % 7 == 0) row[2] = Variant::Null();  // a NULL text among the texts
    if (i % 5 == 0) row[5] = Variant(u"Acil " + IntToStr(i));
    rows.push_back(row);
  }
  struct Case {
    const char* name;
    bool grouped;
  };
  const Case cases[] = {{"plain list", false}, {"grouped list", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TListGrid t(TReportList::rlAfet, rows);
    t.DataSet->Open();
    if (c.grouped) t.View->FindColumnByFieldName(u"TEDAVI")->SetGroupIndex(0);
    // Both under one name, which the workbook's sheet takes.
    const std::string file = dir_.File(c.grouped ? "grouped" : "plain");
    TCellsPhaseRecorder by_rows, by_cells;
    ExportGridToXLSX(FromUtf8(file), &t.Grid, true, true, true, u"xlsx", &by_rows);
    const test::ToolResult back = test::ReadBackXlsx(file + ".xlsx");
    EXPECT_TRUE(test::HasLines(back, {c.grouped ? "cell C3 n 1" : "cell B3 n 1"})) << back.output;
    const test::ZipArchive a = test::ReadZip(test::ReadFileBytes(file + ".xlsx"));
    t.View->Styles().OnGetContentStyle = [](const TcxCustomGridRecord*, const TcxGridColumn*,
                                            const TcxStyle*&) {};
    ExportGridToXLSX(FromUtf8(file), &t.Grid, true, true, true, u"xlsx", &by_cells);
    const test::ZipArchive b = test::ReadZip(test::ReadFileBytes(file + ".xlsx"));
    EXPECT_EQ(by_rows.permilles, by_cells.permilles);
    ASSERT_TRUE(a.ok()) << a.error;
    ASSERT_TRUE(b.ok()) << b.error;
    ASSERT_EQ(a.Names(), b.Names());
    for (size_t i = 0; i < a.entries.size(); ++i) {
      if (a.entries[i].name == "docProps/core.xml") continue;  // holds the times of writing
      SCOPED_TRACE(a.entries[i].name);
      EXPECT_EQ(a.entries[i].data, b.entries[i].data);
    }
  }
}

}  // namespace
}  // namespace halvenk
