// The shared strings part: counts, first-use order, xml:space, line breaks, escaping, and the
// runs of rich strings.
#include <gtest/gtest.h>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "xlsx/XlsxTestSupport.h"

namespace halvenk {
namespace {

using test::SameBytes;

// Builds the expected shared strings part. count and uniqueCount get the same number; the next
// test passes 2 for three string cells, so count is the number of distinct texts. An empty item
// list closes the root element as self-closing.
std::string Sst(int count, const std::string& items) {
  std::string head = std::string(test::kStreamedDeclaration) + "<sst count=\"" +
                     std::to_string(count) + "\" uniqueCount=\"" + std::to_string(count) +
                     "\" xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  return items.empty() ? head + " />" : head + ">" + items + "</sst>";
}

class SharedStringsTest : public test::XlsxTest {
 protected:
  // Returns the saved bytes of the shared strings part, for a byte-for-byte comparison.
  std::string Strings() { return SavedPart("xl/sharedStrings.xml"); }
};

// Only a float cell exists, yet the part is still written, with a count of 0 and no items.
TEST_F(SharedStringsTest, NoStringCellsStillGetThePart) {
  Sheet().CreateCell(0, 0)->SetAsFloat(2);
  EXPECT_TRUE(SameBytes(Sst(0, ""), Strings()));
}

TEST_F(SharedStringsTest, DistinctTextsInFirstUseOrder) {
  Sheet().CreateCell(0, 0)->SetAsString(u"x");
  Sheet().CreateCell(0, 1)->SetAsString(u"y");
  // A repeated "x" is written once, and the items keep the order in which the cells first used
  // them.
  Sheet().CreateCell(1, 0)->SetAsString(u"x");
  EXPECT_TRUE(SameBytes(Sst(2, "<si><t>x</t></si><si><t>y</t></si>"), Strings()));
}

TEST_F(SharedStringsTest, TextForms) {
  struct Case {
    const char* name;
    UString text;
    const char* si;
  } cases[] = {
      {"leading space", u" a", "<si><t xml:space=\"preserve\"> a</t></si>"},
      {"inner space only", u"a b", "<si><t>a b</t></si>"},
      {"line feed", u"a\nb", "<si><t xml:space=\"preserve\">a\r\nb</t></si>"},
      {"ampersand and less-than", u"A & B < C", "<si><t>A &amp; B &lt; C</t></si>"},
      {"empty", u"", "<si><t /></si>"},
      {"control character", u"a\u001Bb", "<si><t>a_x001b_b</t></si>"},
      // A database text that looks like an escape reads back as itself, not as "A".
      {"escape-like text", u"_x0041_", "<si><t>_x005F_x0041_</t></si>"},
      {"escape-like text closed by a control", u"_x0041\u0002",
       "<si><t>_x005F_x0041_x0002_</t></si>"},
      {"Turkish", u"\u0130\u015F\u0131k", "<si><t>\xC4\xB0\xC5\x9F\xC4\xB1k</t></si>"},
  };
  // Every case overwrites the text of A1, so only the latest text is expected and the count is
  // always 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet().CreateCell(0, 0)->SetAsString(c.text);
    EXPECT_TRUE(SameBytes(Sst(1, c.si), Strings()));
  }
}

TEST_F(SharedStringsTest, RichTextRuns) {
  TdxSpreadSheetFontHandle* bold = MakeFont({1, clRed, u"Arial", fpDefault, fsNone, 10, fsBold});
  // The string table takes ownership of the moved formatted string and returns what
  // SetAsSharedString stores.
  auto rich = std::make_unique<TdxSpreadSheetFormattedSharedString>(u"Ad Soyad ");
  // Run positions are 1-based: position 4 of "Ad Soyad " is the S. The text before the first run,
  // "Ad ", becomes a run with no rPr and preserved spaces.
  rich->AddRun(4, bold);     // "Soyad " in bold red
  // A run with no font is written without rPr. Here it covers position 9, the final space.
  rich->AddRun(9, nullptr);  // the last space without a font of its own
  Sheet().CreateCell(0, 0)->SetAsSharedString(Book().StringTable().Add(std::move(rich)));
  auto whole = std::make_unique<TdxSpreadSheetFormattedSharedString>(u"ab");
  // A run that starts at position 1 covers the whole text, so no plain run comes before it.
  whole->AddRun(1, bold);
  Sheet().CreateCell(1, 0)->SetAsSharedString(Book().StringTable().Add(std::move(whole)));
  EXPECT_TRUE(SameBytes(Sst(2,
                            "<si><r><t xml:space=\"preserve\">Ad </t></r>"
                            "<r><rPr><color rgb=\"FFFF0000\" /><sz val=\"10\" /><rFont "
                            "val=\"Arial\" /><charset val=\"1\" /><b /></rPr>"
                            "<t>Soyad</t></r>"
                            "<r><t xml:space=\"preserve\"> </t></r></si>"
                            "<si><r><rPr><color rgb=\"FFFF0000\" /><sz val=\"10\" /><rFont "
                            "val=\"Arial\" /><charset val=\"1\" /><b /></rPr>"
                            "<t>ab</t></r></si>"),
                        Strings()));
}

}  // namespace
}  // namespace halvenk
