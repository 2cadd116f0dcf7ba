// The package: which parts exist, their archive order, content types, relationship ids, the
// workbook part and the core properties, to the byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXUtils.h"
#include "xlsx/XlsxTestSupport.h"

namespace halvenk {
namespace {

using test::kTreeDeclaration;
using test::SameBytes;

// Builds the expected [Content_Types].xml: five fixed Default entries, then one Override per pair
// in argument order. Callers must list parts in the writer's order to match byte for byte.
std::string ContentTypes(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::string s = std::string(kTreeDeclaration) +
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                  "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Default Extension=\"vml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>";
  for (const auto& [part, type] : overrides)
    s += "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
  return s + "</Types>";
}

// Builds the expected relationships part, with ids numbered rId1, rId2 and so on in argument
// order.
std::string Rels(const std::vector<std::pair<std::string, std::string>>& relationships) {
  std::string s =
      std::string(kTreeDeclaration) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  int id = 0;
  for (const auto& [type, target] : relationships)
    s += "<Relationship Id=\"rId" + std::to_string(++id) + "\" Type=\"" + type + "\" Target=\"" +
         target + "\"/>";
  // With no relationships the root closes itself. Removing the final '>' and appending '/>' turns
  // the opening tag into an empty element.
  if (relationships.empty()) return s.substr(0, s.size() - 1) + "/>";
  return s + "</Relationships>";
}

// Content types of the part kinds, used in the Override entries.
const std::string kSheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const std::string kStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const std::string kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
const std::string kMainType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const std::string kCoreType = "application/vnd.openxmlformats-package.core-properties+xml";
const std::string kRelsType = "application/vnd.openxmlformats-package.relationships+xml";
// Prefix of the officeDocument relationship types; the part kind is appended, as in kRel +
// "worksheet".
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// The core-properties relationship lives in the package namespace, so it is not built from kRel.
const std::string kCoreRel =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

// Book, Sheet, Styles, Save, SaveAndRead, Part, SavedPart and services_ all come from
// test::XlsxTest.
class PackageTest : public test::XlsxTest {};

TEST_F(PackageTest, OneSheetPackage) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1.5);
  Sheet().SetCaption(u"Liste");        // arms the deferred last-modification update
  services_.FixedNowUTC = 45000.4375;  // the update runs at save time: 10:30 UTC
  test::ZipArchive z = SaveAndRead();
  ASSERT_TRUE(z.ok());
  // Each sheet's rels entry precedes its sheet. The workbook's rels precede the workbook. The
  // content types come last. A sheet with no links still gets its rels part.
  EXPECT_EQ(z.Names(),
            (std::vector<std::string>{
                "xl/worksheets/_rels/sheet1.xml.rels", "xl/worksheets/sheet1.xml",
                "xl/sharedStrings.xml", "xl/styles.xml", "xl/_rels/workbook.xml.rels",
                "xl/workbook.xml", "docProps/core.xml", "_rels/.rels", "[Content_Types].xml"}));
  for (const test::ZipEntry& e : z.entries) {
    SCOPED_TRACE(e.name);
    // In the ZIP format, method 8 is deflate and 20 means version 2.0. Flag 0 sets no encryption
    // and no trailing data descriptor.
    EXPECT_EQ(e.method, 8);
    EXPECT_EQ(e.version_to_extract, 20);
    EXPECT_EQ(e.flag, 0);
    EXPECT_EQ(e.dos_date_time, 0x566F6000u);  // the local clock, 2023-03-15 12:00:00
  }
  EXPECT_TRUE(SameBytes(ContentTypes({{"/xl/worksheets/sheet1.xml", kSheetType},
                                      {"/xl/sharedStrings.xml", kStringsType},
                                      {"/xl/styles.xml", kStylesType},
                                      {"/xl/workbook.xml", kMainType},
                                      {"/docProps/core.xml", kCoreType},
                                      {"/_rels/.rels", kRelsType}}),
                        Part(z, "[Content_Types].xml")));
  // The package rels list officeDocument first and core properties second, both with absolute
  // targets.
  EXPECT_TRUE(SameBytes(
      Rels({{kRel + "officeDocument", "/xl/workbook.xml"}, {kCoreRel, "/docProps/core.xml"}}),
      Part(z, "_rels/.rels")));
  // Worksheets are numbered first, then shared strings and styles. The sheet's rId1 is the id that
  // <sheet r:id> refers to.
  EXPECT_TRUE(SameBytes(Rels({{kRel + "worksheet", "/xl/worksheets/sheet1.xml"},
                              {kRel + "sharedStrings", "/xl/sharedStrings.xml"},
                              {kRel + "styles", "/xl/styles.xml"}}),
                        Part(z, "xl/_rels/workbook.xml.rels")));
  EXPECT_TRUE(SameBytes(Rels({}), Part(z, "xl/worksheets/_rels/sheet1.xml.rels")));
  // The defaults appear here: date1904 is 0 for the 1900 system, activeTab is 0, scroll bars and
  // tabs are shown, and references use A1 mode.
  EXPECT_TRUE(SameBytes(
      std::string(kTreeDeclaration) +
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<workbookPr date1904=\"0\"/>"
          "<bookViews><workbookView activeTab=\"0\" showHorizontalScroll=\"1\" "
          "showVerticalScroll=\"1\" showSheetTabs=\"1\"/></bookViews>"
          "<sheets><sheet name=\"Liste\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
          "<calcPr refMode=\"A1\"/>"
          "</workbook>",
      Part(z, "xl/workbook.xml")));
  // core.xml uses the streamed declaration, unlike the tree parts above. created comes from
  // construction and modified from the deferred update that ran at save.
  EXPECT_TRUE(SameBytes(
      std::string(test::kStreamedDeclaration) +
          "<cp:coreProperties xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
          "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
          "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\">"
          "<dc:creator>Test User</dc:creator>"
          "<cp:lastModifiedBy>Test User</cp:lastModifiedBy>"
          "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2023-03-15T09:00:00.000Z</dcterms:created>"
          "<dcterms:modified "
          "xsi:type=\"dcterms:W3CDTF\">2023-03-15T10:30:00.000Z</dcterms:modified>"
          "</cp:coreProperties>",
      Part(z, "docProps/core.xml")));
}

// Properties appear in a fixed order: title, subject, creator, keywords, description,
// lastModifiedBy, lastPrinted, created, modified. Text is XML-escaped, non-ASCII text is UTF-8,
// and the description's LF becomes CR LF.
TEST_F(PackageTest, EveryDocumentPropertyInOrder) {
  TdxSpreadSheetOptionsMetadata& m = Book().OptionsMetadata();
  m.SetTitle(u"Başlık & <ad>");
  m.SetSubject(u"Konu");
  m.SetKeywords(u"a b");
  m.SetDescription(u"Açıklama\nikinci satır");
  m.SetLastModifiedBy(u"Son");
  // Milliseconds are kept: 123 appears as .123 in lastPrinted.
  m.SetLastPrinted(EncodeDateTime(2024, 2, 29, 23, 59, 58, 123));
  // 45000.4375 was 2023-03-15 10:30 above, so 45001 is midnight of 2023-03-16, as modified shows.
  m.SetLastModified(45001);
  EXPECT_TRUE(SameBytes(
      std::string(test::kStreamedDeclaration) +
          "<cp:coreProperties xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
          "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
          "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\">"
          "<dc:title>Ba\xC5\x9Fl\xC4\xB1k &amp; &lt;ad&gt;</dc:title><dc:subject>Konu</dc:subject>"
          "<dc:creator>Test User</dc:creator><cp:keywords>a b</cp:keywords>"
          "<dc:description>A\xC3\xA7\xC4\xB1klama\r\nikinci sat\xC4\xB1r</dc:description>"
          "<cp:lastModifiedBy>Son</cp:lastModifiedBy>"
          "<cp:lastPrinted>2024-02-29T23:59:58.123Z</cp:lastPrinted>"
          "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2023-03-15T09:00:00.000Z</dcterms:created>"
          "<dcterms:modified "
          "xsi:type=\"dcterms:W3CDTF\">2023-03-16T00:00:00.000Z</dcterms:modified>"
          "</cp:coreProperties>",
      SavedPart("docProps/core.xml")));
}

// With the creation time and author cleared, the core part, its relationship and its Override all
// disappear.
TEST_F(PackageTest, EmptyMetadataWritesNoCoreProperties) {
  Book().OptionsMetadata().SetCreated(0);
  Book().OptionsMetadata().SetCreatedBy(u"");
  test::ZipArchive z = SaveAndRead();
  EXPECT_EQ(z.Find("docProps/core.xml"), nullptr);
  EXPECT_TRUE(
      SameBytes(Rels({{kRel + "officeDocument", "/xl/workbook.xml"}}), Part(z, "_rels/.rels")));
  EXPECT_TRUE(SameBytes(ContentTypes({{"/xl/worksheets/sheet1.xml", kSheetType},
                                      {"/xl/sharedStrings.xml", kStringsType},
                                      {"/xl/styles.xml", kStylesType},
                                      {"/xl/workbook.xml", kMainType},
                                      {"/_rels/.rels", kRelsType}}),
                        Part(z, "[Content_Types].xml")));
}

// A hidden second sheet gets state="hidden". activeTab follows the active index. The 1904 system
// writes date1904="1". Hiding the horizontal scroll bar and the page control turns their flags to
// 0.
TEST_F(PackageTest, TwoSheetsAndWorkbookOptions) {
  TdxSpreadSheetCustomView& second = Book().AddSheet(u"İkinci");
  second.SetVisible(false);
  Book().SetActiveSheetIndex(1);
  Book().OptionsView().SetDateTimeSystem(dts1904);
  Book().OptionsView().SetHorizontalScrollBar(false);
  Book().PageControl().SetVisible(false);
  test::ZipArchive z = SaveAndRead();
  EXPECT_EQ(z.Names(),
            (std::vector<std::string>{
                "xl/worksheets/_rels/sheet1.xml.rels", "xl/worksheets/sheet1.xml",
                "xl/worksheets/_rels/sheet2.xml.rels", "xl/worksheets/sheet2.xml",
                "xl/sharedStrings.xml", "xl/styles.xml", "xl/_rels/workbook.xml.rels",
                "xl/workbook.xml", "docProps/core.xml", "_rels/.rels", "[Content_Types].xml"}));
  EXPECT_TRUE(SameBytes(Rels({{kRel + "worksheet", "/xl/worksheets/sheet1.xml"},
                              {kRel + "worksheet", "/xl/worksheets/sheet2.xml"},
                              {kRel + "sharedStrings", "/xl/sharedStrings.xml"},
                              {kRel + "styles", "/xl/styles.xml"}}),
                        Part(z, "xl/_rels/workbook.xml.rels")));
  EXPECT_TRUE(SameBytes(
      std::string(kTreeDeclaration) +
          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<workbookPr date1904=\"1\"/>"
          "<bookViews><workbookView activeTab=\"1\" showHorizontalScroll=\"0\" "
          "showVerticalScroll=\"1\" showSheetTabs=\"0\"/></bookViews>"
          "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
          "<sheet name=\"\xC4\xB0kinci\" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/></sheets>"
          "<calcPr refMode=\"A1\"/>"
          "</workbook>",
      Part(z, "xl/workbook.xml")));
  // Only the active sheet is selected.
  EXPECT_EQ(Part(z, "xl/worksheets/sheet1.xml").find("tabSelected"), std::string::npos);
  // The active second sheet is the only one that carries tabSelected.
  EXPECT_NE(Part(z, "xl/worksheets/sheet2.xml").find("tabSelected=\"true\""), std::string::npos);
}

// Saving as a template changes the main part's content type to template.main+xml.
TEST_F(PackageTest, TemplateDiffersOnlyInTheWorkbookContentType) {
  TMemoryStream out;
  Book().SaveToStream(out, TdxSpreadSheetXLTXFormat::Instance());
  test::ZipArchive z = test::ReadZip(out.ToString());
  ASSERT_TRUE(z.ok()) << z.error;
  EXPECT_NE(Part(z, "[Content_Types].xml")
                .find("<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml\"/>"),
            std::string::npos);
  EXPECT_EQ(TdxSpreadSheetXLTXFormat::Instance().GetExt(), u".xltx");
}

TEST_F(PackageTest, FormatsAreRegistered) {
  // The global repository already holds the format, and ".XLSX" finds it despite the case.
  const TdxSpreadSheetCustomFormat* xlsx = dxSpreadSheetFormatsRepository().FindByExt(u".XLSX");
  ASSERT_NE(xlsx, nullptr);
  EXPECT_EQ(xlsx, &TdxSpreadSheetXLSXFormat::Instance());
  EXPECT_EQ(xlsx->GetDescription(), u"Excel Workbook");
  EXPECT_TRUE(xlsx->CanWrite());
}

TEST_F(PackageTest, ProgressRunsThroughSheetsStringsAndStyles) {
  // Two hundred rows give the sheet stage enough rows to report more than ten positions.
  for (int r = 0; r < 200; ++r) Sheet().CreateCell(r, 0)->SetAsInteger(r);
  std::vector<int> seen;
  Book().SetOnProgress([&](TdxCustomSpreadSheet&, int percent) { seen.push_back(percent); });
  Save();
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
  EXPECT_GT(seen.size(), 10u);  // the sheet stage advances row by row
}

// Scale 10000 is passed to SetOnProgress. 10000 / 101 is 99 in integer division, just under a
// hundredth of the scale, so positions below it fall in the packing share.
TEST_F(PackageTest, ProgressInAFineScaleCoversThePackingBeforeTheWriter) {
  for (int r = 0; r < 2000; ++r) Sheet().CreateCell(r, 0)->SetAsInteger(r);
  std::vector<int> seen;
  Book().SetOnProgress([&](TdxCustomSpreadSheet&, int position) { seen.push_back(position); },
                       10000);
  Save();
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 10000);
  // The packing goes row by row through its hundredth of the save before the writer begins
  const auto packing =
      std::count_if(seen.begin(), seen.end(), [](int p) { return p < 10000 / 101; });
  EXPECT_GT(packing, 50);
}

TEST(XlsxUtilsTest, NamesReferencesAndTexts) {
  using U = TdxSpreadSheetXLSXUtils;
  // The rels name puts _rels/ before the file name. A backslash is read as a separator. An empty
  // name gives the package-level _rels/.rels.
  EXPECT_EQ(U::GetRelsFileNameForFile("xl/worksheets/sheet1.xml"),
            "xl/worksheets/_rels/sheet1.xml.rels");
  EXPECT_EQ(U::GetRelsFileNameForFile("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(U::GetRelsFileNameForFile("xl\\styles.xml"), "xl/_rels/styles.xml.rels");
  EXPECT_EQ(U::GetRelsFileNameForFile(""), "_rels/.rels");
  // Columns use bijective base 26: 25 is Z, 26 is AA, 701 is ZZ (26 + 676 - 1) and 702 is AAA.
  // Rows are zero-based, so row 1048575 is printed as 1048576.
  struct Case {
    int row, column;
    const char* ref;
  } refs[] = {{0, 0, "A1"},
              {2, 1, "B3"},
              {0, 25, "Z1"},
              {0, 26, "AA1"},
              {0, 701, "ZZ1"},
              {0, 702, "AAA1"},
              {1048575, 16383, "XFD1048576"}};
  for (const Case& c : refs) {
    SCOPED_TRACE(c.ref);
    EXPECT_EQ(U::EncodeReference(c.row, c.column), c.ref);
  }
  // A one-cell area becomes a single reference. Make(0, 0, 5, 19) reading A1:F20 shows the order
  // left, top, right, bottom.
  EXPECT_EQ(U::EncodeArea(TdxSpreadSheetArea::Make(1, 2, 1, 2)), "B3");
  EXPECT_EQ(U::EncodeArea(TdxSpreadSheetArea::Make(0, 0, 5, 19)), "A1:F20");
  // Negatives clamp to 0, the right edge to the last column 16383 and the bottom to the last row
  // 1048575.
  EXPECT_EQ(U::ValidateDimensions(TdxSpreadSheetArea::Make(-1, -5, 20000, 2000000)),
            TdxSpreadSheetArea::Make(0, 0, 16383, 1048575));
  // Colours are written as alpha FF followed by red, green and blue. The system colour clBtnFace
  // is resolved to its RGB value first.
  EXPECT_EQ(U::EncodeColor(clRed), "FFFF0000");
  EXPECT_EQ(U::EncodeColor(RGB(0xDC, 0xE6, 0xF1)), "FFDCE6F1");
  EXPECT_EQ(U::EncodeColor(clBtnFace), "FFF0F0F0");
  // Milliseconds are zero-padded to three digits, so 45 is written .045.
  EXPECT_EQ(U::EncodeDateTime(EncodeDateTime(2023, 3, 15, 9, 5, 7, 45)),
            "2023-03-15T09:05:07.045Z");
}

// The list numbers objects by identity. Adding a listed object, or the same interned string,
// returns its first index. Reserve after an add keeps that entry. IndexOf on an object never
// listed throws EListError.
TEST_F(PackageTest, ResourceListsNumberByIdentity) {
  TdxSpreadSheetSharedStringTable& table = Book().StringTable();
  std::vector<TdxSpreadSheetSharedString*> strings;
  for (int i = 0; i < 25000; ++i) {
    strings.push_back(table.Add(u"s" + IntToStr(i)));
    strings.back()->AddRef();  // held here, beyond each list's own reference
  }
  TdxSpreadSheetSharedString* other = table.Add(u"never listed");
  other->AddRef();
  // Growing as it goes, or with its room made at once while it already lists an object.
  for (size_t reserve : {size_t(0), size_t(25000)}) {
    SCOPED_TRACE(reserve);
    TdxSpreadSheetXLSXWriterResourceList list;
    ASSERT_EQ(list.Add(strings[0]), 0);
    list.Reserve(reserve);
    for (int i = 0; i < 25000; ++i) ASSERT_EQ(list.Add(strings[size_t(i)]), i);
    EXPECT_EQ(list.Add(strings[7]), 7);        // listed already
    EXPECT_EQ(list.Add(table.Add(u"s9")), 9);  // the interned object again
    EXPECT_EQ(list.IndexOf(strings[24999]), 24999);
    EXPECT_EQ(list.IndexOf(strings[0]), 0);
    EXPECT_EQ(list.Count(), 25000);
    EXPECT_THROW(list.IndexOf(other), EListError);
  }
  // Releases the references this test took, after every list is gone.
  other->Release();
  for (TdxSpreadSheetSharedString* string : strings) string->Release();
}

// The writer is constructed without saving, so its initial numbering can be inspected directly.
TEST_F(PackageTest, WriterNumbersTheDefaultsFirst) {
  TMemoryStream out;
  TdxSpreadSheetXLSXWriter writer(Book(), out);
  // An untouched book lists only its default style, as entry 0.
  EXPECT_EQ(writer.CellStyles().Count(), 1);  // the untouched default is one entry
  EXPECT_EQ(writer.CellStyles().Items(0), Styles().DefaultStyle());
  // Two fills are listed before any cell adds its own: solid as entry 0, then gray12.
  ASSERT_EQ(writer.Fills().Count(), 2);
  const auto& none = static_cast<const TdxSpreadSheetBrushHandle&>(*writer.Fills().Items(0));
  const auto& gray = static_cast<const TdxSpreadSheetBrushHandle&>(*writer.Fills().Items(1));
  EXPECT_EQ(none.Style, sscfsSolid);
  EXPECT_EQ(gray.Style, sscfsGray12);
  EXPECT_EQ(writer.ColumnWidthHelper().MaxDigitWidth(), 7);
}

}  // namespace
}  // namespace halvenk
