// Through the provider to a file: styles, values, merged areas and sizes as the grid export
// sends them, checked by the strict validator and read back by openpyxl.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "export/provider/cxExportProviders.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "provider/SaveTestSupport.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

// Column widths in the spreadsheet's units: characters of the default font's maximum digit
// width (7 px for Calibri 11 at 96 dpi), truncated to 1/256.
std::string Width(int pixels) {
  char text[32];
  // Converts pixels to characters, keeps whole 1/256 steps and prints with %g (six significant
  // digits). For example, 120 px gives 120 / 7 * 256 = 4388.57, truncated to 4388, and 4388 / 256
  // = 17.140625, printed as 17.1406.
  std::snprintf(text, sizeof text, "%g", std::trunc(pixels / 7.0 * 256) / 256);
  return text;
}

using ProviderEndToEndTest = test::TSaveTest;

// Writes a three-column list through the factory's xlsx provider: a header row, two data rows and
// a footer. It commits, compares the saved file line by line with the expected description, and,
// if LibreOffice is present, checks how the values render as CSV.
TEST_F(ProviderEndToEndTest, ListWithHeaderRowsAndFooterReadsBack) {
  const std::string path = dir_.File("GSS Alınmayan Listesi.xlsx");
  auto base = TcxExport::Provider(cxExportToXlsx, FromUtf8(path));
  // The factory hands back the base type, so the cell-writing and naming interfaces are reached by
  // casts, and both must succeed for the xlsx type.
  auto provider = std::dynamic_pointer_cast<IcxExportProvider>(base);
  auto named = std::dynamic_pointer_cast<IcxNameExportProvider>(base);
  ASSERT_TRUE(provider && named);
  // The name becomes the sheet caption, read back as the "sheet" line below.
  named->SetName(u"GSS Alınmayan Listesi");

  TcxCacheCellStyle content = DefaultCellStyle();
  content.AlignText = catLeft;
  content.FontName = u"Roboto";
  content.FontSize = 9;
  // Width 0 converts to no border, which is why the data look shows "-" on the left and top sides
  // it inherits from here.
  for (auto& border : content.Borders) border.Width = 0;
  provider->SetDefaultStyle(content);

  // The header starts from the default record rather than from content, so it keeps that record's
  // font and four thin grey sides, which is what header_style expects.
  TcxCacheCellStyle header = DefaultCellStyle();
  header.FontStyle = fsBold;
  // The button-face colour is resolved to RGB before registration and is read back as the FFF0F0F0
  // solid fill.
  header.BrushBkColor = ColorToRGB(clBtnFace);
  header.AlignTextVert = atvCenter;
  const int header_index = provider->RegisterStyle(header);

  TcxCacheCellStyle data = content;
  // Width 1 converts to a thin side and width 2 to a medium one; colours come back as opaque ARGB.
  data.Borders[bBottom] = TcxCellBorders{false, 1, RGB(0xD0, 0xD0, 0xD0)};
  data.Borders[bRight] = TcxCellBorders{false, 2, RGB(0x10, 0x20, 0x30)};
  data.FontColor = RGB(0x33, 0x22, 0x11);
  // Single-line text leaves out wrapping, so data cells expect no "wrap" while the header keeps
  // it.
  data.SingleLine = true;
  const int data_index = provider->RegisterStyle(data);

  // This record differs from data only in its right alignment, so it registers as a separate
  // index.
  TcxCacheCellStyle amount = data;
  amount.AlignText = catRight;
  const int amount_index = provider->RegisterStyle(amount);

  // Header: "Hasta" over two columns, "Tutar" over one.
  provider->SetRange(3, 4, false);
  provider->SetColumnWidth(0, 120);
  provider->SetColumnWidth(1, 85);
  provider->SetColumnWidth(2, 64);
  // Heights 24, 19 and 30 px come back as 18, 14.25 and 22.5 points.
  provider->SetRowHeight(0, 24);
  provider->SetRowHeight(1, 19);
  provider->SetRowHeight(2, 19);
  provider->SetRowHeight(3, 30);
  // Rectangles end exclusively: columns 0 to 1 of row 0, which becomes the merge A1:B1; the value
  // goes to the top-left cell only.
  provider->SetCellStyle(TcxExportRect{0, 0, 2, 1}, header_index);
  provider->SetCellValue(0, 0, Variant(u"Hasta"), u"", vdftAuto);
  // A one-cell rectangle styles the cell without creating a merge.
  provider->SetCellStyle(TcxExportRect{2, 0, 3, 1}, header_index);
  provider->SetCellValue(2, 0, Variant(u"Tutar"), u"", vdftAuto);

  // Two data rows: name, visit date, amount.
  const struct {
    const char16_t* name;
    TDateTime date;
    double amount;
  } rows[] = {{u"Işıl Öztürk", EncodeDate(2023, 2, 1), 1234.5},
              {u"Çağrı Şen", EncodeDateTime(2023, 2, 10, 14, 30, 0, 0), 0.25}};
  for (int i = 0; i < 2; ++i) {
    const int row = 1 + i;
    provider->SetCellValue(0, row, Variant(rows[i].name), u"", vdftAuto);
    provider->SetCellValue(1, row, Variant::FromDate(rows[i].date), u"dd.mm.yyyy", vdftDateTime);
    // The literal suffix of this format comes back quoted, as #,##0.00 "TL".
    provider->SetCellValue(2, row, Variant(rows[i].amount), u"#,##0.00 TL", vdftAuto);
    provider->SetCellStyle(0, row, data_index);
    provider->SetCellStyle(1, row, data_index);
    provider->SetCellStyle(2, row, amount_index);
  }
  // Footer: a count across the first two columns, a currency total.
  provider->SetCellStyle(TcxExportRect{0, 3, 2, 4}, data_index);
  provider->SetCellValue(0, 3, Variant(int64_t(2)), u"", vdftAuto);
  provider->SetCellStyle(2, 3, amount_index);
  // The currency value is counted in ten-thousandths: 12347500 / 10000 = 1234.75, the sum of the
  // two amounts above.
  provider->SetCellValue(2, 3, Variant::FromCurrency(12347500), u"", vdftAuto);

  // With no progress helper and no before-save handler, Commit only generates and writes the file.
  provider->Commit(nullptr, nullptr);

  const std::string header_style =
      "font=Tahoma/8/b/color=FF000000 fill=solid/fg=FFF0F0F0/bg=FFF0F0F0 "
      "border=thin:FFA0A0A0,thin:FFA0A0A0,thin:FFA0A0A0,thin:FFA0A0A0 numfmt=General "
      "align=center/center/wrap protect=locked=1,hidden=0";
  // Borders read left, right, top, bottom: no left or top, a medium right, a thin bottom.
  const std::string data_look =
      "font=Roboto/9/color=FF332211 fill=solid/fg=FFFFFFFF/bg=FFFFFFFF "
      "border=-,medium:FF102030,-,thin:FFD0D0D0";
  // Every data cell ends with the same protection, so the suffix is appended after each number
  // format and alignment.
  const std::string protect = " protect=locked=1,hidden=0";
  EXPECT_TRUE(test::CheckSavedWorkbook(
      path, {
                "props creator=Test User lastModifiedBy=Test User created=2023-03-15T09:00:00 "
                "modified=2023-03-15T09:00:00",
                "sheet GSS Alınmayan Listesi",
                "col 1:1 width=" + Width(120) + " hidden=0 outline=0",
                "col 2:2 width=" + Width(85) + " hidden=0 outline=0",
                "col 3:3 width=" + Width(64) + " hidden=0 outline=0",
                // Row heights in points: pixels * 3 / 4.
                "row 1 height=18 custom=1 hidden=0 outline=0",
                "row 2 height=14.25 custom=1 hidden=0 outline=0",
                "row 3 height=14.25 custom=1 hidden=0 outline=0",
                "row 4 height=22.5 custom=1 hidden=0 outline=0",
                "merge A1:B1",
                "merge A4:B4",
                "cell A1 s \"Hasta\"",
                "style A1 " + header_style,
                "cell C1 s \"Tutar\"",
                "style C1 " + header_style,
                "cell A2 s \"Işıl Öztürk\"",
                "style A2 " + data_look + " numfmt=General align=left/top" + protect,
                "cell B2 d 2023-02-01T00:00:00",
                "style B2 " + data_look + " numfmt=dd.mm.yyyy align=left/top" + protect,
                "cell C2 n 1234.5",
                "style C2 " + data_look + " numfmt=#,##0.00 \"TL\" align=right/top" + protect,
                "cell A3 s \"Çağrı Şen\"",
                "cell B3 d 2023-02-10T14:30:00",
                "style B3 " + data_look + " numfmt=dd.mm.yyyy align=left/top" + protect,
                "cell C3 n 0.25",
                "cell A4 n 2",
                "cell C4 n 1234.75",
                // Currency takes built-in format 7 in the regional currency.
                "style C4 " + data_look + " numfmt=\"₺\"#,##0.00_);-\"₺\"#,##0.00 align=right/top" +
                    protect,
            }));

  // The xlsx checks above have already run when this skip takes effect.
  if (!test::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  test::ToolResult csv = test::ConvertToCsvWithLibreOffice(path);
  ASSERT_EQ(csv.status, 0) << csv.output;
  // LibreOffice shows the values through the number formats (in its own locale's separators).
  EXPECT_EQ(csv.output,
            "\"Hasta\",,\"Tutar\"\n"
            "\"Işıl Öztürk\",01.02.2023,\"1,234.50 TL\"\n"
            "\"Çağrı Şen\",10.02.2023,0.25 TL\n"
            "2,,\"₺1,234.75 \"\n");
}

}  // namespace
}  // namespace halvenk
