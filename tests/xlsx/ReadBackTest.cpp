// Real readers open what the writer saves: the strict schema validator, openpyxl (values,
// merged areas, widths, heights, fonts, fills, borders, number formats, panes, properties) and
// LibreOffice (converted to CSV).
#include <gtest/gtest.h>

#include <cstdio>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "support/WorkbookCheck.h"
#include "xlsx/XlsxTestSupport.h"

namespace halvenk {
namespace {

// Fixture that adds a builder for a small styled list, a helper that saves the workbook to disk,
// and the column width the readers are expected to report for a pixel width.
class ReadBackTest : public test::XlsxTest {
 protected:
  // A small list as the export lays it out: a header row, three data rows, a merged footer.
  void BuildList() {
    TdxSpreadSheetTableView& s = Sheet();
    s.SetCaption(u"GSS Listesi");
    // One borders handle is shared by every style below: four thin sides in the same grey, which
    // the readers report as thin:FFA0A0A0 on each side.
    TdxSpreadSheetBordersData grid;
    grid.BorderStyle = {sscbsThin, sscbsThin, sscbsThin, sscbsThin};
    grid.BorderColor = {RGB(0xA0, 0xA0, 0xA0), RGB(0xA0, 0xA0, 0xA0), RGB(0xA0, 0xA0, 0xA0),
                        RGB(0xA0, 0xA0, 0xA0)};
    TdxSpreadSheetBordersHandle* borders = MakeBorders(grid);
    // Each call makes a new style with the given font size, weight, solid fill and horizontal
    // alignment, always centred vertically and framed by the shared borders. A null format leaves
    // the number format at General, as the expected style of A1 shows.
    auto style = [&](int size, bool bold, TColor fill, TdxSpreadSheetDataAlignHorz align,
                     TdxSpreadSheetFormatHandle* format) {
      return MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
        h.SetFont(MakeFont(
            {162, clDefault, u"Roboto", fpDefault, fsNone, size, TFontStyles(bold ? fsBold : 0)}));
        h.SetBrush(MakeBrush({fill, clDefault, sscfsSolid}));
        h.SetBorders(borders);
        h.SetAlignHorz(align);
        h.SetAlignVert(ssavCenter);
        if (format) h.SetDataFormat(format);
      });
    };
    TdxSpreadSheetFormats& formats = Styles().Formats();
    auto* header = style(10, true, RGB(0xDC, 0xE6, 0xF1), ssahCenter, nullptr);
    auto* text = style(8, false, clWhite, ssahLeft, nullptr);
    auto* number = style(8, false, clWhite, ssahRight, nullptr);
    // Predefined format 2 is read back as 0.00, and LibreOffice shows 12.5 as 12.50 under it.
    auto* amount =
        style(8, false, clWhite, ssahRight, formats.PredefinedFormats().GetFormatHandleByID(2));
    // A custom format added to the book's format list; it reads back as dd.mm.yyyy and LibreOffice
    // prints 2023-03-15 as 15.03.2023.
    auto* date = style(8, false, clWhite, ssahRight, formats.AddFormat(u"dd.mm.yyyy"));
    auto* footer = style(8, true, RGB(0xF0, 0xF0, 0xF0), ssahRight, nullptr);

    // Row 0 is the header; the data rows start at row 1.
    const char16_t* captions[] = {u"Hasta Adı", u"Dosya", u"Tutar", u"Tarih"};
    for (int c = 0; c < 4; ++c) {
      TdxSpreadSheetCell* cell = s.CreateCell(0, c);
      cell->SetAsString(captions[c]);
      cell->SetStyleHandle(header);
    }
    struct Row {
      const char16_t* name;
      int file;
      double amount;
      TDateTime date;
    } rows[] = {{u"Ayşegül Yılmaz", 1234567, 12.5, EncodeDate(2023, 3, 15)},
                {u"İbrahim Öztürk", 7654321, 1000.25, EncodeDate(2023, 2, 1)},
                {u"Şükrü & <Çelik>", 1000000, 0, EncodeDate(2024, 2, 29)}};
    for (int r = 0; r < 3; ++r) {
      const Row& d = rows[r];
      auto put = [&](int c, TdxSpreadSheetCellStyleHandle* h) {
        TdxSpreadSheetCell* cell = s.CreateCell(r + 1, c);
        cell->SetStyleHandle(h);
        return cell;
      };
      put(0, text)->SetAsString(d.name);
      put(1, number)->SetAsInteger(d.file);
      put(2, amount)->SetAsFloat(d.amount);
      put(3, date)->SetAsDateTime(d.date);
      // Each data row is set to 17 pixels, reported as 12.75 points.
      s.Rows().CreateItem(r + 1)->SetSize(17);
    }
    // The footer style goes on all four footer cells first. The later CreateCell calls for (4, 0)
    // and (4, 2) give back cells that keep that style, as the expected bold grey style of C5
    // shows.
    for (int c = 0; c < 4; ++c) s.CreateCell(4, c)->SetStyleHandle(footer);
    s.CreateCell(4, 0)->SetAsString(u"Toplam");
    s.CreateCell(4, 2)->SetAsInteger(3);
    // Make(0, 4, 1, 4) becomes A5:B5, which fits an argument order of left column, top row, right
    // column, bottom row.
    s.MergedCells().Add(TdxSpreadSheetArea::Make(0, 4, 1, 4));
    // Heights are set in pixels and read back in points at three quarters: 21 gives 15.75 and 19
    // gives 14.25.
    s.Rows().CreateItem(0)->SetSize(21);
    s.Rows().CreateItem(4)->SetSize(19);
    const int widths[] = {140, 70, 80, 90};
    for (int c = 0; c < 4; ++c) s.Columns().CreateItem(c)->SetSize(widths[c]);
    // The readers report the first scrolling cell as A2: row 0 is fixed and no column is. In the
    // next test FreezePanes(1, 1) gives C3.
    s.FreezePanes(0, -1);
  }

  // The file name is fixed, so a second call on the same directory overwrites the first file. The
  // stream is closed before the path is returned, so the readers open a complete file.
  std::string SaveFile(const test::TTempDir& ADir) {
    std::string path = ADir.File("liste.xlsx");
    TFileStream file(FromUtf8(path), TFileMode::fmCreate);
    Book().SaveToStream(file, TdxSpreadSheetXLSXFormat::Instance());
    file.Close();
    return path;
  }

  // Converts pixels to the width the readers report: pixels divided by 7, truncated to whole
  // 256ths. For example, 140 gives 20 and 70 gives 10. 80 gives 2925/256, which %g prints as
  // 11.4258, and 90 gives 3291/256, printed as 12.8555.
  static std::string Width(int APixels) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", int(APixels / 7.0 * 256) / 256.0);
    return buf;
  }
};

TEST_F(ReadBackTest, ValidatorAndOpenpyxlSeeTheList) {
  BuildList();
  test::TTempDir dir;
  const std::string path = SaveFile(dir);
  // All four sides carry the same thin grey border, so one string is repeated for left, right, top
  // and bottom.
  const std::string grey = "thin:FFA0A0A0";
  const std::string border = "border=" + grey + "," + grey + "," + grey + "," + grey;
  EXPECT_TRUE(test::CheckSavedWorkbook(
      path, {
                "props creator=Test User lastModifiedBy=Test User created=2023-03-15T09:00:00 "
                "modified=2023-03-15T09:00:00",
                "sheet GSS Listesi",
                "outline summaryBelow=1 summaryRight=1",
                "freeze A2",
                "col 1:1 width=" + Width(140) + " hidden=0 outline=0",
                "col 2:2 width=" + Width(70) + " hidden=0 outline=0",
                "col 3:3 width=" + Width(80) + " hidden=0 outline=0",
                "col 4:4 width=" + Width(90) + " hidden=0 outline=0",
                "row 1 height=15.75 custom=1 hidden=0 outline=0",
                "row 2 height=12.75 custom=1 hidden=0 outline=0",
                "row 5 height=14.25 custom=1 hidden=0 outline=0",
                "merge A5:B5",
                "cell A1 s \"Hasta Adı\"",
                "style A1 font=Roboto/10/b fill=solid/fg=FFDCE6F1/bg=FFDCE6F1 " + border +
                    " numfmt=General align=center/center protect=locked=1,hidden=0",
                "cell A2 s \"Ayşegül Yılmaz\"",
                "style A2 font=Roboto/8 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF " + border +
                    " numfmt=General align=left/center protect=locked=1,hidden=0",
                "cell B2 n 1234567",
                "cell C2 n 12.5",
                "style C2 font=Roboto/8 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF " + border +
                    " numfmt=0.00 align=right/center protect=locked=1,hidden=0",
                "cell D2 d 2023-03-15T00:00:00",
                "style D2 font=Roboto/8 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF " + border +
                    " numfmt=dd.mm.yyyy align=right/center protect=locked=1,hidden=0",
                "cell A3 s \"İbrahim Öztürk\"",
                "cell C3 n 1000.25",
                "cell D4 d 2024-02-29T00:00:00",
                "cell A4 s \"Şükrü & <Çelik>\"",
                "cell C4 n 0",
                "cell A5 s \"Toplam\"",
                "cell C5 n 3",
                "style C5 font=Roboto/8/b fill=solid/fg=FFF0F0F0/bg=FFF0F0F0 " + border +
                    " numfmt=General align=right/center protect=locked=1,hidden=0",
            }));
}

// The first save happens before any cell exists, and only the default sheet name is checked. The
// second save replaces the same file.
TEST_F(ReadBackTest, EveryCellKindAndEmptyWorkbookValidate) {
  test::TTempDir dir;
  {
    const std::string path = SaveFile(dir);  // the untouched workbook
    EXPECT_TRUE(test::CheckSavedWorkbook(path, {"sheet Sheet1"}));
  }
  TdxSpreadSheetTableView& s = Sheet();
  s.CreateCell(0, 0)->SetAsBoolean(true);
  s.CreateCell(0, 1)->SetAsBoolean(false);
  s.CreateCell(0, 2)->SetAsError(ecDivByZero);
  // The scaled value 125000 reads back as 12.5, a scale of 10000.
  s.CreateCell(0, 3)->SetAsCurrencyScaled(125000);
  s.CreateCell(0, 4)->SetAsString(u" boşluk ");
  s.CreateCell(0, 5)->SetAsString(u"iki\nsatır");
  s.CreateCell(0, 6)->SetAsString(u"");
  // Very large and very small floats read back in exponent form: 1e+20 and -1.5e-05.
  s.CreateCell(1, 0)->SetAsFloat(1e20);
  s.CreateCell(1, 1)->SetAsFloat(-0.000015);
  // Grouping rows 2 to 3 makes row 3 read back with outline level 1. Hiding row 5 makes row 6 read
  // back as hidden with no custom height.
  s.Rows().Groups().Add(2, 3);
  s.Columns().Groups().Add(8, 9);
  s.Columns().CreateItem(10)->SetVisible(false);
  s.Rows().CreateItem(5)->SetVisible(false);
  s.FreezePanes(1, 1);
  const std::string path = SaveFile(dir);
  EXPECT_TRUE(
      test::CheckSavedWorkbook(path, {
                                         "cell A1 b true",
                                         "cell B1 b false",
                                         "cell C1 e \"#DIV/0!\"",
                                         "cell D1 n 12.5",
                                         "cell E1 s \" boşluk \"",
                                         "cell F1 s \"iki\\nsatır\"",
                                         "cell A2 n 1e+20",
                                         "cell B2 n -1.5e-05",
                                         "freeze C3",  // rows 1-2 and columns A-B stay fixed
                                         "row 3 height=None custom=0 hidden=0 outline=1",
                                         "row 6 height=None custom=0 hidden=1 outline=0",
                                     }));
}

// The test is skipped where soffice is missing. A failed conversion stops at the status check and
// prints the tool's output.
TEST_F(ReadBackTest, LibreOfficeConvertsTheListToCsv) {
  if (!test::HaveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
  BuildList();
  test::TTempDir dir;
  test::ToolResult csv = test::ConvertToCsvWithLibreOffice(SaveFile(dir));
  // The merged B5 and the empty D5 come out as empty fields. Values without a format print
  // plainly, so the footer's 3 stays 3 while 0 under format 2 prints as 0.00.
  ASSERT_EQ(csv.status, 0) << csv.output;
  // LibreOffice quotes text cells and writes numbers as their formats show them.
  EXPECT_EQ(csv.output,
            "\"Hasta Adı\",\"Dosya\",\"Tutar\",\"Tarih\"\n"
            "\"Ayşegül Yılmaz\",1234567,12.50,15.03.2023\n"
            "\"İbrahim Öztürk\",7654321,1000.25,01.02.2023\n"
            "\"Şükrü & <Çelik>\",1000000,0.00,29.02.2024\n"
            "\"Toplam\",,3,\n");
}

}  // namespace
}  // namespace halvenk
