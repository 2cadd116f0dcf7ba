// The XML tree's bytes: its declaration, the short form without a space, attribute order, the
// tree escaping (uppercase hex, "_x005F_", entities for line breaks), and xml:space upkeep.
#include "export/xml/dxXMLDoc.h"

#include <gtest/gtest.h>

#include "export/xml/dxXMLHelper.h"
#include "support/FaultStreams.h"
#include "platform/rtl/Exceptions.h"
#include "support/GoldenBytes.h"

namespace halvenk {
namespace {

using test::SameBytes;

// Saves the whole document, declaration included, into a memory stream and returns its bytes.
std::string Saved(TdxXMLDocument& doc) {
  TMemoryStream s;
  doc.SaveToStream(s);
  return s.ToString();
}

// The spreadsheet document adds standalone="yes" to a declaration that ends with CR LF. Empty
// elements close as "/>" with no space, booleans become 1 and 0, and the 64-bit 1 << 40 is written
// in full as 1099511627776.
TEST(XmlTreeTest, PackageDocumentBytes) {
  TdxSpreadSheetXMLDocument doc;
  TdxXMLNode& types = doc.Root().AddChild("Types");
  types.Attributes().Add("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
  TdxXMLNode& d = types.AddChild("Default");
  d.Attributes().Add("Extension", "xml");
  d.Attributes().Add("ContentType", u"application/xml");
  TdxXMLNode& o = types.AddChild("Override");
  o.Attributes().Add("PartName", "/xl/workbook.xml");
  o.Attributes().Add("On", true);
  o.Attributes().Add("Off", false);
  o.Attributes().Add("Count", 12);
  o.Attributes().Add("Big", int64_t(1) << 40);
  o.Attributes().Add("Width", 8.43);
  EXPECT_TRUE(
      SameBytes("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" On=\"1\" Off=\"0\" Count=\"12\" "
                "Big=\"1099511627776\" Width=\"8.43\"/>"
                "</Types>",
                Saved(doc)));
}

// With Version cleared, the declaration leaves it out. The document also accepts two top-level
// nodes, a and c, and writes them in order.
TEST(XmlTreeTest, DeclarationValuesAreOptional) {
  TdxXMLDocument plain;  // no standalone
  plain.Root().AddChild("a");
  EXPECT_TRUE(SameBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>", Saved(plain)));
  TdxXMLDocument bare;
  bare.Version.clear();
  bare.Encoding = "latin1";  // reset at save
  bare.Root().AddChild("a").AddChild("b").SetText(u"x");
  bare.Root().AddChild("c");
  EXPECT_TRUE(SameBytes("<?xml encoding=\"UTF-8\"?>\r\n<a><b>x</b></a><c/>", Saved(bare)));
  EXPECT_EQ(bare.Encoding, "UTF-8");
}

// Attribute mode turns line feeds and carriage returns into spaces, while text mode writes them as
// references; both modes keep a tab as &#9;. A run shaped like _xHHHH_, with hex digits of either
// case, gets its underscore written as _x005F_. An escaped control right after _x4c55 would close
// such a run, so it is protected too. A tab or line break does not close the run.
TEST(XmlTreeTest, EncodeStringTable) {
  struct Case {
    const char* name;
    UString in;
    const char* attribute;  // line breaks removed
    const char* text;       // line breaks kept
  } cases[] = {
      {"line feed", u"a\nb", "a b", "a&#10;b"},
      {"carriage return and tab", u"a\r\tb", "a &#9;b", "a&#13;&#9;b"},
      {"markup", u"\"'<>&", "&quot;&apos;&lt;&gt;&amp;", "&quot;&apos;&lt;&gt;&amp;"},
      {"controls in uppercase hex", u"\u0001\u001B\u001F", "_x0001__x001B__x001F_",
       "_x0001__x001B__x001F_"},
      {"escape-like input is protected", u"_x0041_", "_x005F_x0041_", "_x005F_x0041_"},
      {"hex digits of either case", u"_xabCD_", "_x005F_xabCD_", "_x005F_xabCD_"},
      {"escape-like input closed by an escaped control", u"_x4c55\u0001", "_x005F_x4c55_x0001_",
       "_x005F_x4c55_x0001_"},
      {"not closed by an escaped tab or line break", u"_x4c55\t_x4c55\n", "_x4c55&#9;_x4c55 ",
       "_x4c55&#9;_x4c55&#10;"},
      {"not an escape: short", u"_x004_", "_x004_", "_x004_"},
      {"not an escape: capital X", u"_X0041_", "_X0041_", "_X0041_"},
      {"not an escape: non-hex", u"_x00G1_", "_x00G1_", "_x00G1_"},
      {"everything else copied", u"\u0130\uFFFF\u007F", "\xC4\xB0\xEF\xBF\xBF\x7F",
       "\xC4\xB0\xEF\xBF\xBF\x7F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToUtf8(TdxXMLHelper::EncodeString(c.in, true)), c.attribute);
    EXPECT_EQ(ToUtf8(TdxXMLHelper::EncodeString(c.in, false)), c.text);
  }
}

// Leading space adds xml:space="preserve" after the existing id. An existing xml:space keeps its
// position and turns to preserve for the line break. A preserve attribute is removed when the text
// has only inner space.
TEST(XmlTreeTest, XmlSpaceFollowsTheText) {
  TdxXMLDocument doc;
  TdxXMLNode& root = doc.Root().AddChild("r");
  TdxXMLNode& lead = root.AddChild("t");
  lead.Attributes().Add("id", 1);
  lead.SetText(u" lead");
  TdxXMLNode& kept = root.AddChild("t");
  kept.Attributes().Add("xml:space", "default");
  kept.Attributes().Add("id", 2);
  kept.SetText(u"a\nb");  // updated in place
  TdxXMLNode& removed = root.AddChild("t");
  removed.Attributes().Add("xml:space", "preserve");
  removed.SetText(u"inner space");
  EXPECT_TRUE(
      SameBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>"
                "<t id=\"1\" xml:space=\"preserve\"> lead</t>"
                "<t xml:space=\"preserve\" id=\"2\">a&#10;b</t>"
                "<t>inner space</t></r>",
                Saved(doc)));
}

// Add appends even a repeated name. SetValue changes only the first b, leaving the second at 3,
// and appends c because no attribute of that name exists.
TEST(XmlTreeTest, AttributesKeepOrderAndSetValueReplacesInPlace) {
  TdxXMLNode n("n");
  n.Attributes().Add("b", "1");
  n.Attributes().Add("a", "2");
  n.Attributes().Add("b", "3");  // nothing deduplicates
  n.Attributes().SetValue("b", u"4");
  n.Attributes().SetValue("c", u"\u00E7");
  ASSERT_EQ(n.Attributes().Count(), 4u);
  EXPECT_EQ(n.Attributes()[0].Value, u"4");
  EXPECT_EQ(n.Attributes()[2].Value, u"3");
  EXPECT_EQ(n.Attributes()[3].Name, "c");
  EXPECT_EQ(n.Attributes()[3].Value, u"\u00E7");
  EXPECT_EQ(n.FindChild("x"), nullptr);
}

// Spreadsheet nodes cap text at 32767 UTF-8 bytes and drop a whole character that would cross the
// cap. 32766 a's plus the two-byte ç makes 32768, so ç and everything after it go. The four-byte
// emoji after 32765 a's would end at byte 32769.
TEST(XmlTreeTest, SpreadSheetNodesCutLongTexts) {
  struct Case {
    const char* name;
    UString text;
    size_t kept_units;
  } cases[] = {
      {"ascii over the limit", UString(40000, u'a'), 32767},
      {"ascii at the limit", UString(32767, u'a'), 32767},
      {"two-byte character across the cut is dropped", UString(32766, u'a') + u"\u00E7z", 32766},
      {"pair across the cut is dropped", UString(32765, u'a') + u"\U0001F600", 32765},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdxSpreadSheetXMLDocument doc;
    doc.Root().AddChild("t").SetText(c.text);
    std::string bytes = Saved(doc);
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<t>";
    // The expected size is the head plus the kept units in UTF-8, plus 4 bytes for the closing
    // </t>.
    ASSERT_EQ(bytes.size(), head.size() + ToUtf8(c.text.substr(0, c.kept_units)).size() + 4);
    EXPECT_LE(bytes.size() - head.size() - 4, 32767u);
  }
  TdxXMLDocument plain;  // plain nodes keep everything
  plain.Root().AddChild("t").SetText(UString(40000, u'a'));
  EXPECT_GT(Saved(plain).size(), 40000u);
}

// AutoIndent indents two spaces per level with CR LF between lines. An element that holds only
// text stays on one line.
TEST(XmlTreeTest, AutoIndent) {
  TdxXMLDocument doc;
  doc.AutoIndent = true;
  TdxXMLNode& r = doc.Root().AddChild("r");
  r.AddChild("a").AddChild("b");
  r.AddChild("c").SetText(u"x");
  EXPECT_TRUE(
      SameBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                "<r>\r\n  <a>\r\n    <b/>\r\n  </a>\r\n  <c>x</c>\r\n</r>",
                Saved(doc)));
}

// The failing stream's EWriteError reaches the caller of SaveToStream with its message unchanged.
TEST(XmlTreeTest, StreamErrorsPropagate) {
  TdxSpreadSheetXMLDocument doc;
  doc.Root().AddChild("a");
  test::TFailingStream sink(1, "no room");
  try {
    doc.SaveToStream(sink);
    FAIL() << "saving to a failing stream succeeded";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message, u"no room");
  }
}

}  // namespace
}  // namespace halvenk
