// The worksheet part: the whole part for a one-cell sheet, then each element's branches.
#include <gtest/gtest.h>

#include <cmath>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXWorksheetBuilder.h"
#include "xlsx/XlsxTestSupport.h"

namespace halvenk {
namespace {

using test::SameBytes;
using Builder = TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder;

// Fixture over the shared XLSX surroundings; its helpers run one builder step in isolation or
// prepare a sized column before a step runs.
class WorksheetTest : public test::XlsxTest {
 protected:
  // One writing step of the builder over the current sheet, as bytes.
  std::string Element(void (Builder::*AStep)(TdxXmlWriter&)) {
    // A package writer, relationship list and builder are made anew on each call over the
    // fixture's book and active sheet.
    TMemoryStream out;
    TdxSpreadSheetXLSXWriter writer(Book(), out);
    TdxSpreadSheetXLSXWriterRels rels;
    Builder builder(writer, &rels, "xl/worksheets/sheet1.xml", Sheet());
    test::TFragment f;
    (builder.*AStep)(*f.writer);
    return f.Bytes();
  }
  // Makes the column item at the zero-based AIndex with a size in pixels and returns it, so a test
  // can chain a style or visibility onto it.
  TdxSpreadSheetTableItem& SizedColumn(int AIndex, int APixels) {
    TdxSpreadSheetTableItem& c = *Sheet().Columns().CreateItem(AIndex);
    c.SetSize(APixels);
    return c;
  }
};

// The one golden for the whole part: every element the builder writes for a minimal sheet, in
// order from sheetPr to pageSetup. The single cell at row 0, column 0 gives dimension A1, one
// default-width col entry for A and a numeric cell with style 0.
TEST_F(WorksheetTest, SheetWhoseOnlyCellA1HoldsOnePointFive) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1.5);
  EXPECT_TRUE(SameBytes(
      std::string(test::kStreamedDeclaration) +
          "<worksheet "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<sheetPr><outlinePr summaryBelow=\"true\" summaryRight=\"true\" /></sheetPr>"
          "<dimension ref=\"A1\" />"
          "<sheetViews><sheetView workbookViewId=\"0\" tabSelected=\"true\" showZeros=\"true\" "
          "showFormulas=\"false\" showGridLines=\"true\" showRowColHeaders=\"true\">"
          "<selection sqref=\"A1\" activeCell=\"A1\" /></sheetView></sheetViews>"
          "<sheetFormatPr defaultColWidth=\"12.140625\" customHeight=\"true\" "
          "defaultRowHeight=\"15\" />"
          "<cols><col max=\"1\" min=\"1\" style=\"0\" width=\"12.140625\" /></cols>"
          "<sheetData><row r=\"1\"><c r=\"A1\" s=\"0\" t=\"n\"><v>1.5</v></c></row></sheetData>"
          "<pageSetup orientation=\"default\" fitToHeight=\"0\" fitToWidth=\"0\" "
          "cellComments=\"none\" />"
          "</worksheet>",
      SavedPart("xl/worksheets/sheet1.xml")));
}

// With no cells the dimension still reads A1, sheetData takes the short form, and no cols element
// is written because no column was created.
TEST_F(WorksheetTest, EmptySheet) {
  std::string sheet = SavedPart("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<dimension ref=\"A1\" />"), std::string::npos);
  EXPECT_NE(sheet.find("<sheetData />"), std::string::npos);
  EXPECT_EQ(sheet.find("<cols>"), std::string::npos);
}

TEST_F(WorksheetTest, CellValues) {
  TdxSpreadSheetCellStyleHandle* bold = MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
    TdxSpreadSheetFontData f;
    f.Style = fsBold;
    h.SetFont(MakeFont(f));
  });
  // Each case sets cell A1 one way. The worked values: scaled currency 125000 becomes 12.5,
  // date-time 60 comes out as 59 while 45000.25 passes unchanged, 1e20 prints as 1E20, and a NaN
  // float is written as the #NUM! error. Both texts get shared-string index 0 because each case
  // builds a new writer. The smallest int is spelled -2147483647 - 1 so that the whole expression
  // has type int.
  struct Case {
    const char* name;
    void (*set)(TdxSpreadSheetCell&);
    const char* expected;  // after <c r="A1" s="0"
  } cases[] = {
      {"blank", [](TdxSpreadSheetCell&) {}, " />"},
      {"integer 7", [](TdxSpreadSheetCell& c) { c.SetAsInteger(7); }, " t=\"n\"><v>7</v></c>"},
      {"negative integer", [](TdxSpreadSheetCell& c) { c.SetAsInteger(-2147483647 - 1); },
       " t=\"n\"><v>-2147483648</v></c>"},
      {"currency 12.5", [](TdxSpreadSheetCell& c) { c.SetAsCurrencyScaled(125000); },
       " t=\"n\"><v>12.5</v></c>"},
      {"double 0.1", [](TdxSpreadSheetCell& c) { c.SetAsFloat(0.1); }, " t=\"n\"><v>0.1</v></c>"},
      {"double 1E20", [](TdxSpreadSheetCell& c) { c.SetAsFloat(1e20); },
       " t=\"n\"><v>1E20</v></c>"},
      {"date-time 45000.25", [](TdxSpreadSheetCell& c) { c.SetAsDateTime(45000.25); },
       " t=\"n\"><v>45000.25</v></c>"},
      {"early date stored as its 1900 serial", [](TdxSpreadSheetCell& c) { c.SetAsDateTime(60); },
       " t=\"n\"><v>59</v></c>"},
      {"boolean true", [](TdxSpreadSheetCell& c) { c.SetAsBoolean(true); },
       " t=\"b\"><v>1</v></c>"},
      {"boolean false", [](TdxSpreadSheetCell& c) { c.SetAsBoolean(false); },
       " t=\"b\"><v>0</v></c>"},
      {"error", [](TdxSpreadSheetCell& c) { c.SetAsError(ecNA); }, " t=\"e\"><v>#N/A</v></c>"},
      {"error with markup", [](TdxSpreadSheetCell& c) { c.SetAsError(ecDivByZero); },
       " t=\"e\"><v>#DIV/0!</v></c>"},
      {"not a number becomes #NUM!", [](TdxSpreadSheetCell& c) { c.SetAsFloat(std::nan("")); },
       " t=\"e\"><v>#NUM!</v></c>"},
      {"string", [](TdxSpreadSheetCell& c) { c.SetAsString(u"x"); }, " t=\"s\"><v>0</v></c>"},
      {"empty string", [](TdxSpreadSheetCell& c) { c.SetAsString(u""); }, " t=\"s\"><v>0</v></c>"},
  };
  // The same A1 cell is reused by every case, and Clear drops the previous case's value so each
  // case starts from blank.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdxSpreadSheetCell& cell = *Sheet().CreateCell(0, 0);
    cell.Clear();
    c.set(cell);
    cell.SetStyleHandle(Styles().DefaultStyle());  // currency and dates bring formats of their own
    TMemoryStream out;
    TdxSpreadSheetXLSXWriter writer(Book(), out);
    TdxSpreadSheetXLSXWriterRels rels;
    Builder builder(writer, &rels, "xl/worksheets/sheet1.xml", Sheet());
    test::TFragment f;
    // WriteCell is called directly with the cell, so only its c element reaches the fragment.
    builder.WriteCell(*f.writer, cell);
    EXPECT_TRUE(SameBytes(std::string("<c r=\"A1\" s=\"0\"") + c.expected, f.Bytes()));
  }
  // A styled blank cell keeps r and s in the short form; its style gets the next position.
  TdxSpreadSheetCell& styled = *Sheet().CreateCell(1, 1);
  // The cell sits at row 1, column 1, hence the reference B2.
  styled.SetStyleHandle(bold);
  TMemoryStream out;
  TdxSpreadSheetXLSXWriter writer(Book(), out);
  TdxSpreadSheetXLSXWriterRels rels;
  Builder builder(writer, &rels, "xl/worksheets/sheet1.xml", Sheet());
  test::TFragment f;
  builder.WriteCell(*f.writer, styled);
  EXPECT_TRUE(SameBytes("<c r=\"B2\" s=\"1\" />", f.Bytes()));
}

// Whole-part save of x, y, x in A1:A3. x takes index 0 at its first use, y takes 1, and the second
// x reuses 0 instead of adding an entry.
TEST_F(WorksheetTest, EqualTextsShareOneIndexInFirstUseOrder) {
  Sheet().CreateCell(0, 0)->SetAsString(u"x");
  Sheet().CreateCell(1, 0)->SetAsString(u"y");
  Sheet().CreateCell(2, 0)->SetAsString(u"x");
  std::string sheet = SavedPart("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<c r=\"A1\" s=\"0\" t=\"s\"><v>0</v></c>"), std::string::npos);
  EXPECT_NE(sheet.find("<c r=\"A2\" s=\"0\" t=\"s\"><v>1</v></c>"), std::string::npos);
  EXPECT_NE(sheet.find("<c r=\"A3\" s=\"0\" t=\"s\"><v>0</v></c>"), std::string::npos);
}

TEST_F(WorksheetTest, ColumnRuns) {
  TdxSpreadSheetCellStyleHandle* grey = MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
    h.SetBrush(MakeBrush({RGB(0xF0, 0xF0, 0xF0), clDefault, sscfsSolid}));
  });
  // B, C and D share 64 pixels and the grey style (position 1), so they merge into one col with
  // min 2 and max 4. The expected widths agree with pixels divided by the digit width 7, cut down
  // to a multiple of 1/256: 64 / 7 = 9.1428… gives 9.140625, 30 gives 4.28515625, and 70 gives
  // exactly 10.
  for (int c = 1; c <= 3; ++c) SizedColumn(c, 64).SetStyleHandle(grey);  // B:D one run
  // Setting the fields directly gives a size that is neither default nor custom. The golden marks
  // it bestFit and still writes customWidth.
  TdxSpreadSheetTableItem& best = *Sheet().Columns().CreateItem(5);      // F: best fit
  best.FSize = 30;
  best.FDefaultSize = false;
  best.FIsCustomSize = false;
  SizedColumn(6, 70).SetVisible(false);  // G: hidden
  Sheet().CreateCell(0, 8);              // I: created by a cell
  EXPECT_TRUE(SameBytes(
      "<cols>"
      "<col max=\"4\" min=\"2\" style=\"1\" width=\"9.140625\" customWidth=\"true\" />"
      "<col max=\"6\" min=\"6\" style=\"0\" width=\"4.28515625\" customWidth=\"true\" "
      "bestFit=\"true\" />"
      "<col max=\"7\" min=\"7\" style=\"0\" width=\"10\" customWidth=\"true\" hidden=\"true\" />"
      "<col max=\"9\" min=\"9\" style=\"0\" width=\"12.140625\" />"
      "</cols>",
      Element(&Builder::WriteColumns)));
}

// Add(1, 2) groups columns B and C, which are written with outlineLevel 1. Collapsing that group
// puts the collapsed mark on D, the column just after it, though D holds no cell. The cell at
// column index 4 adds E.
TEST_F(WorksheetTest, ColumnGroupsAndCollapsedMark) {
  Sheet().Columns().Groups().Add(1, 2);
  Sheet().Columns().Groups().Root().Items(0)->SetCollapsedByUser(true);
  Sheet().CreateCell(0, 4);
  EXPECT_TRUE(
      SameBytes("<cols>"
                "<col max=\"3\" min=\"2\" style=\"0\" width=\"12.140625\" outlineLevel=\"1\" />"
                "<col max=\"4\" min=\"4\" style=\"0\" width=\"12.140625\" collapsed=\"true\" />"
                "<col max=\"5\" min=\"5\" style=\"0\" width=\"12.140625\" />"
                "</cols>",
                Element(&Builder::WriteColumns)));
}

TEST_F(WorksheetTest, RowAttributes) {
  TdxSpreadSheetCellStyleHandle* italic = MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
    TdxSpreadSheetFontData f;
    f.Style = fsItalic;
    h.SetFont(MakeFont(f));
  });
  // Row sizes are in pixels and ht is in points at three quarters of a pixel: 30 gives 22.5 and 17
  // gives 12.75.
  Sheet().Rows().CreateItem(0)->SetSize(30);  // custom height
  TdxSpreadSheetTableRow& fitted = *Sheet().Rows().CreateItem(1);
  // Only the non-default flag is set, so this row writes ht without customHeight.
  fitted.FSize = 17;  // best-fit height
  fitted.FDefaultSize = false;
  Sheet().Rows().CreateItem(2)->SetVisible(false);
  // A styled row gets customFormat together with s, here the italic style's position 1. Row index
  // 4 is never created and is absent from the output.
  Sheet().Rows().CreateItem(3)->SetStyleHandle(italic);
  Sheet().Rows().CreateItem(5)->SetSize(0);  // zero pixels is written as one
  EXPECT_TRUE(
      SameBytes("<sheetData>"
                "<row r=\"1\" customHeight=\"true\" ht=\"22.5\" />"
                "<row r=\"2\" ht=\"12.75\" />"
                "<row r=\"3\" hidden=\"true\" />"
                "<row r=\"4\" customFormat=\"true\" s=\"1\" />"
                "<row r=\"6\" customHeight=\"true\" ht=\"0.75\" />"
                "</sheetData>",
                Element(&Builder::WriteRows)));
}

// gebpGroupStart shows up in sheetPr as summaryBelow false. Add(1, 2) covers rows 2 and 3, and
// Add(2, 2) covers row 3 alone, so their outline levels are 1 and 2. The collapsed mark lands on
// row 3.
TEST_F(WorksheetTest, RowGroups) {
  Sheet().Rows().Groups().SetExpandButtonPosition(gebpGroupStart);
  Sheet().Rows().Groups().Add(1, 2);
  Sheet().Rows().Groups().Add(2, 2);  // nested inside
  Sheet().Rows().Groups().Root().Items(0)->SetCollapsedByUser(true);
  Sheet().CreateCell(0, 0)->SetAsInteger(1);
  Sheet().CreateCell(4, 0)->SetAsInteger(5);
  EXPECT_TRUE(
      SameBytes("<sheetData>"
                "<row r=\"1\"><c r=\"A1\" s=\"0\" t=\"n\"><v>1</v></c></row>"
                "<row r=\"2\" outlineLevel=\"1\" />"
                "<row r=\"3\" collapsed=\"true\" outlineLevel=\"2\" />"
                "<row r=\"5\"><c r=\"A5\" s=\"0\" t=\"n\"><v>5</v></c></row>"
                "</sheetData>",
                Element(&Builder::WriteRows)));
  EXPECT_TRUE(
      SameBytes("<sheetPr><outlinePr summaryBelow=\"false\" summaryRight=\"true\" /></sheetPr>",
                Element(&Builder::WriteProperties)));
}

// FreezePanes takes a zero-based row and column, with -1 for none. Each split is one more than its
// index, and topLeftCell is the first unfrozen cell, so row 2 with column 0 gives ySplit 3, xSplit
// 1 and B4.
TEST_F(WorksheetTest, FrozenPanesAndSelection) {
  struct Case {
    const char* name;
    int row, column;
    const char* expected;
  } cases[] = {
      {"first row", 0, -1,
       "<pane topLeftCell=\"A2\" state=\"frozen\" activePane=\"bottomLeft\" ySplit=\"1\" />"
       "<selection pane=\"bottomLeft\" sqref=\"A1\" activeCell=\"A1\" />"},
      {"two columns", -1, 1,
       "<pane topLeftCell=\"C1\" state=\"frozen\" activePane=\"topRight\" xSplit=\"2\" />"
       "<selection pane=\"topRight\" sqref=\"A1\" activeCell=\"A1\" />"},
      {"both", 2, 0,
       "<pane topLeftCell=\"B4\" state=\"frozen\" activePane=\"bottomRight\" xSplit=\"1\" "
       "ySplit=\"3\" />"
       "<selection pane=\"bottomRight\" sqref=\"A1\" activeCell=\"A1\" />"},
  };
  const std::string head =
      "<sheetViews><sheetView workbookViewId=\"0\" tabSelected=\"true\" showZeros=\"true\" "
      "showFormulas=\"false\" showGridLines=\"true\" showRowColHeaders=\"true\">";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case freezes the same sheet again; the second case's golden has no ySplit, so the
    // first case's frozen row does not remain.
    Sheet().FreezePanes(c.row, c.column);
    EXPECT_TRUE(SameBytes(head + c.expected + "</sheetView></sheetViews>",
                          Element(&Builder::WriteViewProperties)));
  }
}

// The zoom factor of 500 comes out as 400 in both zoom attributes. Areas are made as (left column,
// top row, right column, bottom row), so (2, 9, 3, 10) is C10:D11 and (0, 1, 0, 1) is A2. The area
// added twice appears only once in sqref.
TEST_F(WorksheetTest, ViewOptionsAndSelectionAreas) {
  Sheet().Options().SetZoomFactor(500);
  Sheet().Options().SetGridLines(bFalse);
  Sheet().Options().SetRightToLeftLayout(bTrue);
  Book().OptionsView().SetZeroValues(false);  // taken by the sheet's default option
  Sheet().Selection().Clear();
  Sheet().Selection().Add(TdxSpreadSheetArea::Make(2, 9, 3, 10));
  Sheet().Selection().Add(TdxSpreadSheetArea::Make(0, 1, 0, 1));
  Sheet().Selection().Add(TdxSpreadSheetArea::Make(2, 9, 3, 10));
  Book().SetActiveSheetIndex(0);
  EXPECT_TRUE(SameBytes(
      "<sheetViews><sheetView workbookViewId=\"0\" zoomScale=\"400\" zoomScaleNormal=\"400\" "
      "tabSelected=\"true\" showZeros=\"false\" showFormulas=\"false\" showGridLines=\"false\" "
      "showRowColHeaders=\"true\" rightToLeft=\"true\">"
      "<selection sqref=\"A2 C10:D11\" activeCell=\"A1\" /></sheetView></sheetViews>",
      Element(&Builder::WriteViewProperties)));
}

// The text at B2 and the merged areas B2:D2 and A6:A7 reach column D and row 7, so the dimension
// ends at D7. mergeCells lists the areas in the order they were added, between sheetData and
// pageSetup.
TEST_F(WorksheetTest, MergedAreaExtendsTheDimension) {
  Sheet().CreateCell(1, 1)->SetAsString(u"başlık");
  Sheet().MergedCells().Add(TdxSpreadSheetArea::Make(1, 1, 3, 1));
  Sheet().MergedCells().Add(TdxSpreadSheetArea::Make(0, 5, 0, 6));
  std::string sheet = SavedPart("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<dimension ref=\"A1:D7\" />"), std::string::npos) << sheet;
  EXPECT_NE(
      sheet.find("</sheetData><mergeCells><mergeCell ref=\"B2:D2\" /><mergeCell ref=\"A6:A7\" />"
                 "</mergeCells><pageSetup "),
      std::string::npos)
      << sheet;
}

// Making red the workbook's default style puts style 1 everywhere. Column B, created by the cell,
// gets its own entry, and columns 3 through 16384 share one trailing entry. Row 1 is written with
// customFormat and s 1.
TEST_F(WorksheetTest, ChangedDefaultStyleCoversTheRestOfTheColumns) {
  TdxSpreadSheetCellStyleHandle* red = MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
    TdxSpreadSheetFontData f;
    f.Color = clRed;
    h.SetFont(MakeFont(f));
  });
  Book().DefaultCellStyle().SetHandle(red);
  Sheet().CreateCell(0, 1)->SetAsInteger(3);
  std::string sheet = SavedPart("xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<cols><col max=\"2\" min=\"2\" style=\"1\" width=\"12.140625\" />"
                       "<col max=\"16384\" min=\"3\" style=\"1\" width=\"12.140625\" /></cols>"),
            std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("<row r=\"1\" customFormat=\"true\" s=\"1\"><c r=\"B1\" s=\"1\" "
                       "t=\"n\"><v>3</v></c></row>"),
            std::string::npos)
      << sheet;
}

}  // namespace
}  // namespace halvenk
