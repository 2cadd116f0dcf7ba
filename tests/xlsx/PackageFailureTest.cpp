// What a failed save leaves behind: the output's error surfaces unchanged, nothing written is
// rewritten, and an error while a part is produced leaves a complete archive of the parts so far.
#include <gtest/gtest.h>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "support/FaultStreams.h"
#include "support/WorkbookCheck.h"
#include "xlsx/XlsxTestSupport.h"

namespace halvenk {
namespace {

class PackageFailureTest : public test::XlsxTest {
 protected:
  void Fill(int rows) {
    for (int r = 0; r < rows; ++r) {
      Sheet().CreateCell(r, 0)->SetAsString(u"metin " + IntToStr(r % 50));
      Sheet().CreateCell(r, 1)->SetAsFloat(r * 1.25);
    }
  }
};

// The sink fails at its Nth write for every N until the save succeeds.
TEST_F(PackageFailureTest, FailureAtEveryWrite) {
  Fill(40);
  const std::string good = Save();
  size_t n = 1;
  for (;; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n));
    test::TFailingStream sink(n);
    try {
      Book().SaveToStream(sink, TdxSpreadSheetXLSXFormat::Instance());
    } catch (const EWriteError& e) {
      EXPECT_EQ(ToUtf8(e.Message), "disk full (injected)");
      const std::string& bytes = sink.bytes();
      EXPECT_EQ(bytes, good.substr(0, bytes.size()));  // nothing rewritten, nothing invented
      EXPECT_EQ(sink.writes(), n);                     // nothing attempted after the failure
      EXPECT_EQ(bytes.find("PK\x05\x06"), std::string::npos) << "a directory after an output error";
      EXPECT_FALSE(Book().State().Contains(sssWriting));
      EXPECT_FALSE(Book().IsLocked());
      continue;
    }
    EXPECT_EQ(sink.bytes(), good);
    break;
  }
  EXPECT_GT(n,
            20u);  // every entry's header, name, data and the directory were each a failure point
}

TEST_F(PackageFailureTest, FullDisk) {
  Fill(10);
  TFileStream device(u"/dev/full", TFileMode::fmCreate);
  try {
    Book().SaveToStream(device, TdxSpreadSheetXLSXFormat::Instance());
    FAIL() << "saving to a full device succeeded";
  } catch (const EWriteError& e) {
    EXPECT_EQ(ToUtf8(e.Message), "No space left on device");
  }
  // The workbook is unharmed and saves again.
  EXPECT_TRUE(test::ReadZip(Save()).ok());
}

// An error in the middle of the worksheet (here raised by the progress consumer) reaches the
// caller; the archive holds the worksheet as far as it got (its relationships part follows the
// content, so it was never produced) and is complete and readable.
TEST_F(PackageFailureTest, ErrorInTheMiddleOfAWorksheet) {
  Fill(500);
  Book().SetOnProgress([](TdxCustomSpreadSheet&, int percent) {
    if (percent >= 15) throw EAbort(u"stopped by the consumer");
  });
  TMemoryStream out;
  try {
    Book().SaveToStream(out, TdxSpreadSheetXLSXFormat::Instance());
    FAIL() << "the error did not reach the caller";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message, u"stopped by the consumer");
  }
  test::ZipArchive z = test::ReadZip(out.ToString());
  ASSERT_TRUE(z.ok()) << z.error;
  EXPECT_EQ(z.Names(), (std::vector<std::string>{"xl/worksheets/sheet1.xml"}));
  const std::string& sheet = z.entries[0].data;
  EXPECT_EQ(sheet.rfind(test::kStreamedDeclaration, 0), 0u);
  EXPECT_NE(sheet.find("<row r=\"1\">"), std::string::npos);
  EXPECT_EQ(sheet.find("<row r=\"500\">"), std::string::npos);  // the later rows are missing
  EXPECT_FALSE(Book().State().Contains(sssWriting));
}

// A sheet class the writer does not know stops the save with the internal error; the parts
// written before it are kept in a complete archive.
class TChartSheet : public TdxSpreadSheetCustomView {
 public:
  using TdxSpreadSheetCustomView::TdxSpreadSheetCustomView;
  UString ClassName() const override { return u"TdxSpreadSheetChartSheet"; }
};

TEST_F(PackageFailureTest, SheetThatIsNotATable) {
  Book().AddSheet(u"Grafik", &dxCreateSheetOfClass<TChartSheet>);
  TMemoryStream out;
  try {
    Book().SaveToStream(out, TdxSpreadSheetXLSXFormat::Instance());
    FAIL() << "the chart sheet was written";
  } catch (const EdxSpreadSheetReaderError& e) {
    EXPECT_EQ(e.Message,
              u"Internal error: \"export of TdxSpreadSheetChartSheet is not supported\"");
  }
  test::ZipArchive z = test::ReadZip(out.ToString());
  ASSERT_TRUE(z.ok()) << z.error;
  EXPECT_EQ(z.Names(), (std::vector<std::string>{"xl/worksheets/_rels/sheet1.xml.rels",
                                                 "xl/worksheets/sheet1.xml"}));
}

}  // namespace
}  // namespace halvenk
