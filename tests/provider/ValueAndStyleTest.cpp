// SetCellValueAndStyle, the one call a list makes per data cell, writes the same workbook as
// SetCellValue followed by SetCellStyle: texts, numbers and dates with their formats, a style
// over a cell that already carries a number format, merged and empty areas, a restyled cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "export/provider/cxExportProviders.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "platform/rtl/TextMeasurer.h"
#include "provider/SaveTestSupport.h"
#include "support/WorkbookCheck.h"
#include "support/ZipReader.h"

namespace halvenk {
namespace {

namespace fs = std::filesystem;

struct TWrite {
  TcxExportRect area;
  Variant value;
  UString format;
  TcxValueDisplayFormatType type;
  int style;  // index into the styles registered below
};

class ValueAndStyleTest : public test::TSaveTest {
 protected:
  TFixedTextMeasurer measurer_;
  TScopedTextMeasurer scoped_measurer_{measurer_};

  // Saves the writes through a fresh provider, each write made by AWrite, and returns the file.
  std::string Save(const std::string& AFolder, const std::vector<TWrite>& AWrites,
                   const std::function<void(TcxExportProvider&, const TWrite&)>& AWrite) {
    fs::create_directory(dir_.File(AFolder));
    const std::string path = dir_.File(AFolder + "/liste.xlsx");
    TcxExportToXLSXProvider provider(FromUtf8(path));
    TcxCacheCellStyle plain = DefaultCellStyle();
    TcxCacheCellStyle bold = plain;
    bold.FontStyle = fsBold;
    bold.Borders[bBottom] = TcxCellBorders{false, 2, RGB(0x10, 0x20, 0x30)};
    EXPECT_EQ(provider.RegisterStyle(plain), 0);
    EXPECT_EQ(provider.RegisterStyle(bold), 1);
    for (const TWrite& w : AWrites) AWrite(provider, w);
    provider.Commit(nullptr, nullptr);
    return test::ReadFileBytes(path);
  }
};

TEST_F(ValueAndStyleTest, SameWorkbookAsAValueThenAStyle) {
  const std::vector<TWrite> writes = {
      {{0, 0, 1, 1}, Variant(u"Hasta adı"), u"", vdftAuto, 1},
      {{1, 0, 2, 1}, Variant(1234.5), u"0.00", vdftNumeric, 0},
      {{2, 0, 3, 1}, Variant::FromDate(45000.5), u"dd.mm.yyyy", vdftDateTime, 1},
      {{3, 0, 4, 1}, Variant(), u"", vdftAuto, 0},                 // no value: the style only
      {{0, 1, 3, 2}, Variant(u"Toplam"), u"", vdftAuto, 1},        // merged across three columns
      {{4, 1, 4, 2}, Variant(7.0), u"", vdftAuto, 0},              // an empty area: the value only
      {{1, 0, 2, 1}, Variant(u"yeniden"), u"", vdftAuto, 1},       // the same cell again
      {{2, 0, 3, 1}, Variant::FromDate(45001), u"", vdftAuto, 0},  // a date over a dated cell
  };
  const std::string separate = Save("separate", writes, [](TcxExportProvider& p, const TWrite& w) {
    p.SetCellValue(w.area.Left, w.area.Top, w.value, w.format, w.type);
    p.SetCellStyle(w.area, w.style);
  });
  const std::string combined = Save("combined", writes, [](TcxExportProvider& p, const TWrite& w) {
    p.SetCellValueAndStyle(w.area, w.value, w.format, w.type, w.style);
  });
  test::ZipArchive a = test::ReadZip(separate), b = test::ReadZip(combined);
  ASSERT_TRUE(a.ok()) << a.error;
  ASSERT_TRUE(b.ok()) << b.error;
  ASSERT_EQ(a.Names(), b.Names());
  for (size_t i = 0; i < a.entries.size(); ++i) {
    SCOPED_TRACE(a.entries[i].name);
    EXPECT_EQ(a.entries[i].data, b.entries[i].data);
  }
  EXPECT_TRUE(test::CheckSavedWorkbook(dir_.File("combined/liste.xlsx"),
                                       {"cell A1 s \"Hasta adı\"", "merge A2:C2"}));
}

TEST_F(ValueAndStyleTest, AStyleThatIsNotRegisteredFailsAfterTheValue) {
  TcxExportToXLSXProvider provider(FromUtf8(dir_.File("x.xlsx")));
  EXPECT_THROW(provider.SetCellValueAndStyle({0, 0, 1, 1}, Variant(u"a"), u"", vdftAuto, 5),
               EArgumentOutOfRangeException);
  ASSERT_NE(provider.TableView().GetCell(0, 0), nullptr);
  EXPECT_EQ(provider.TableView().GetCell(0, 0)->GetAsString(), u"a");
}

}  // namespace
}  // namespace halvenk
