// The streaming writer's bytes: declaration, start tags and short forms, namespaces, escaping
// of attribute values and text, numbers, and the buffer edges.
#include "export/xml/dxXMLWriter.h"

#include <gtest/gtest.h>

#include "support/GoldenBytes.h"
#include "xml/XmlTestHelpers.h"

namespace halvenk {
namespace {

using test::kDeclaration;
using test::SameBytes;
using test::TStreamedPart;

// Namespace URIs bound by the tests below. Each appears verbatim as an xmlns value in the expected
// bytes, so changing one means changing those strings too.
constexpr char16_t kMain[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char16_t kRels[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A streamed part's output is the helper's declaration followed at once by the root. The expected
// bytes show that the root's namespace declaration is written after its attributes: count and
// uniqueCount come before xmlns.
TEST(XmlWriterTest, StreamedPartStartsWithTheDeclarationAndTheRootDirectly) {
  TStreamedPart p;
  TdxXmlWriter& w = *p.writer;
  w.WriteStartElement(u"sst", kMain);
  w.WriteAttributeInteger(u"count", 2);
  w.WriteAttributeInteger(u"uniqueCount", 2);
  w.WriteStartElement(u"si");
  w.WriteElementStringEx(u"t", u"x");
  w.WriteEndElement();
  w.WriteEndElement();
  const std::string bytes = p.Bytes();
  // Pins the declaration's length so that a change to the helper's declaration fails here first,
  // before it shifts the offsets that BufferEdgesSplitNothing computes from it.
  EXPECT_EQ(std::string_view(kDeclaration).size(), 38u);
  EXPECT_TRUE(SameBytes(std::string(kDeclaration) +
                            "<sst count=\"2\" uniqueCount=\"2\" "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                            "<si><t>x</t></si>"
                            "</sst>",
                        bytes));
}

TEST(XmlWriterTest, ExplicitDeclarationsComeBeforePendingOnes) {
  TStreamedPart p;
  TdxXmlWriter& w = *p.writer;
  w.WriteStartElement(u"worksheet", kMain);
  // An attribute with the xmlns prefix is an explicit declaration. It is written at once, so
  // xmlns:r comes ahead of the default declaration that the start tag adds only when it closes.
  w.WriteAttributeString(u"xmlns", u"r", kRels, {});
  w.WriteStartElement(u"sheetData");     // inherits the default namespace, no declaration
  // The namespace argument is empty, so the prefix r resolves to kRels through the explicit
  // declaration on worksheet, and r:id gets no xmlns of its own.
  w.WriteStartElement(u"r", u"id", {});  // prefix bound above
  w.WriteEndElement();
  // The expected bytes show the new binding as xmlns:x placed after the uri attribute, and the
  // braces in "{1}" pass through unescaped.
  w.WriteStartElement(u"x", u"ext", u"urn:ext");  // new binding, declared when the tag closes
  w.WriteAttributeString(u"uri", u"{1}");
  w.WriteEndElement();
  w.WriteEndElement();
  w.WriteEndElement();
  EXPECT_TRUE(
      SameBytes(std::string(kDeclaration) +
                    "<worksheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
                    "2006/relationships\" "
                    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<sheetData><r:id /><x:ext uri=\"{1}\" xmlns:x=\"urn:ext\" /></sheetData>"
                    "</worksheet>",
                p.Bytes()));
}

// Covers three ways a name gets its prefix: by looking up a URI in scope, by naming a prefix with
// no URI, and by the reserved xml prefix, which needs no declaration.
TEST(XmlWriterTest, NamespaceLookups) {
  TStreamedPart p;
  TdxXmlWriter& w = *p.writer;
  w.WriteStartElement(u"cp", u"coreProperties", u"urn:cp");
  w.WriteAttributeString(u"xmlns", u"dc", u"urn:dc", {});
  // Only a URI is given. The writer finds urn:dc bound to dc by the explicit declaration on the
  // root, so the tag comes out as dc:title with no new xmlns.
  w.WriteStartElement(u"title", u"urn:dc");  // the prefix bound to the name is used
  // urn:xsi is not in scope, so this element gets xmlns:xsi after the attribute. The binding ends
  // with dc:title and is not seen again.
  w.WriteAttributeString(u"xsi", u"type", u"W3CDTF", u"urn:xsi");  // attribute binding pushed
  w.WriteString(u"T");
  w.WriteEndElement();
  // A prefix with an empty URI takes the binding from the root, so no declaration is repeated.
  w.WriteStartElement(u"cp", u"keywords", {});  // prefix only: its binding is used
  w.WriteEndElement();
  // The root uses the cp prefix rather than a default namespace, so an unprefixed name stays
  // unprefixed and gets no xmlns.
  w.WriteStartElement(u"plain");  // no default namespace in scope
  w.WriteAttributeString(u"xml", u"lang", u"tr", {});
  w.WriteEndElement();
  w.WriteEndElement();
  EXPECT_TRUE(SameBytes(std::string(kDeclaration) +
                            "<cp:coreProperties xmlns:dc=\"urn:dc\" xmlns:cp=\"urn:cp\">"
                            "<dc:title xsi:type=\"W3CDTF\" xmlns:xsi=\"urn:xsi\">T</dc:title>"
                            "<cp:keywords /><plain xml:lang=\"tr\" />"
                            "</cp:coreProperties>",
                        p.Bytes()));
}

// Each case writes into a fresh streamed part and must match exactly what follows the declaration.
// Empty elements end in " />", with a space before the slash. The Ex cases add
// xml:space="preserve" only when the value starts or ends with whitespace or holds a line feed; an
// inner space alone does not trigger it.
TEST(XmlWriterTest, ElementForms) {
  struct Case {
    const char* name;
    void (*write)(TdxXmlWriter&);
    const char* expected;
  } cases[] = {
      {"empty element keeps attributes and ends with space slash",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"c");
         // The narrow-string overload writes "A1" as given.
         w.WriteAttributeString(u"r", "A1");
         w.WriteAttributeInteger(u"s", 1);
         w.WriteEndElement();
       },
       "<c r=\"A1\" s=\"1\" />"},
      {"full end element",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"v");
         // The end tag is forced even with no content, unlike WriteEndElement, which would give
         // "<v />".
         w.WriteFullEndElement();
       },
       "<v></v>"},
      {"empty text writes nothing",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"v");
         // Empty text does not close the start tag, so the element still takes the short form.
         w.WriteString(u"");
         w.WriteEndElement();
       },
       "<v />"},
      {"element string with empty value", [](TdxXmlWriter& w) { w.WriteElementString(u"v", u""); },
       "<v />"},
      {"element string", [](TdxXmlWriter& w) { w.WriteElementString(u"v", u"1.5"); }, "<v>1.5</v>"},
      {"raw markup closes the open start tag and goes out as it stands",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"row");
         w.WriteAttributeInteger(u"r", 2);
         // WriteRaw first closes the pending start tag with ">" and then writes its markup
         // unescaped. The second call follows directly with nothing in between.
         w.WriteRaw("<c r=\"A2\" s=\"1\" t=\"s\"><v>0</v></c>");
         w.WriteRaw("<c r=\"B2\" s=\"1\" />");
         w.WriteEndElement();
       },
       "<row r=\"2\"><c r=\"A2\" s=\"1\" t=\"s\"><v>0</v></c><c r=\"B2\" s=\"1\" /></row>"},
      {"empty raw markup writes nothing",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"row");
         // Empty raw markup leaves the start tag open, so row still ends in the short form.
         w.WriteRaw("");
         w.WriteEndElement();
       },
       "<row />"},
      {"ex with empty value, no xml:space",
       [](TdxXmlWriter& w) { w.WriteElementStringEx(u"t", u""); }, "<t />"},
      {"ex with inner space only", [](TdxXmlWriter& w) { w.WriteElementStringEx(u"t", u"a b"); },
       "<t>a b</t>"},
      {"ex with leading space", [](TdxXmlWriter& w) { w.WriteElementStringEx(u"t", u" a"); },
       "<t xml:space=\"preserve\"> a</t>"},
      {"ex with trailing tab", [](TdxXmlWriter& w) { w.WriteElementStringEx(u"t", u"a\t"); },
       "<t xml:space=\"preserve\">a\t</t>"},
      {"ex with inner line feed", [](TdxXmlWriter& w) { w.WriteElementStringEx(u"t", u"a\nb"); },
       "<t xml:space=\"preserve\">a\r\nb</t>"},
      {"booleans",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"b");
         // Booleans are written in lowercase.
         w.WriteAttributeBoolean(u"on", true);
         w.WriteAttributeBoolean(u"off", false);
         w.WriteEndElement();
       },
       "<b on=\"true\" off=\"false\" />"},
      {"integers",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"i");
         w.WriteAttributeInteger(u"a", -42);
         // Integers are written in plain decimal, with a minus sign and no digit grouping.
         w.WriteAttributeInteger(u"b", 1048576);
         w.WriteEndElement();
       },
       "<i a=\"-42\" b=\"1048576\" />"},
      {"single-precision floats",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"col");
         w.WriteAttributeFloat(u"width", 8.43);      // narrowed: 8.43000030517578
         w.WriteAttributeFloat(u"exact", 9.140625);  // representable: exact
         // A whole value is written with no fractional part or point.
         w.WriteAttributeFloat(u"ht", 15);
         // 1e20 is also narrowed to single precision, and at this size the output switches to a
         // mantissa followed by "E20".
         w.WriteAttributeFloat(u"big", 1e20);
         w.WriteEndElement();
       },
       "<col width=\"8.43000030517578\" exact=\"9.140625\" ht=\"15\" big=\"1.00000002004088E20\" "
       "/>"},
      {"close ends every open element",
       [](TdxXmlWriter& w) {
         w.WriteStartElement(u"a");
         w.WriteStartElement(u"b");
         w.WriteString(u"x");
         // Close writes end tags for every element still open, innermost first, so b closes before
         // a.
         w.Close();
       },
       "<a><b>x</b></a>"},
  };
  // Each case gets its own part, so bytes from one case cannot reach the next. SCOPED_TRACE tags
  // any failure with the case name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStreamedPart p;
    c.write(*p.writer);
    EXPECT_TRUE(SameBytes(std::string(kDeclaration) + c.expected, p.Bytes()));
  }
}

// In attribute values, the quote, ampersand and angle brackets become entities, but the apostrophe
// does not, since values sit in double quotes. Tab, LF and CR become character references, which
// keeps them from being normalized to spaces when read. Other controls, and U+FFFE and U+FFFF,
// become "_xhhhh_" in lowercase hex. An underscore that would begin such a run becomes "_x005F_",
// in uppercase.
TEST(XmlWriterTest, AttributeValueEscaping) {
  struct Case {
    const char* name;
    UString value;
    const char* expected;
  } cases[] = {
      {"copy ranges", u"a !#$%()-;=?~\u00E7\u0130\uD7FF\uE000\uFFFD",
       "a !#$%()-;=?~\xC3\xA7\xC4\xB0\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD"},
      {"markup", u"\"&<>'", "&quot;&amp;&lt;&gt;'"},
      {"tab and line breaks", u"a\tb\nc\rd\r\ne", "a&#x9;b&#xA;c&#xD;d&#xD;&#xA;e"},
      {"controls in lowercase hex", u"\u0001\u001B\u001F", "_x0001__x001b__x001f_"},
      {"noncharacters", u"\uFFFE\uFFFF", "_xfffe__xffff_"},
      {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"escape-like text is protected", u"_x0041_", "_x005F_x0041_"},
      {"closed by an escaped control", u"_x0041\u0001", "_x005F_x0041_x0001_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStreamedPart p;
    p.writer->WriteStartElement(u"e");
    p.writer->WriteAttributeString(u"v", c.value);
    p.writer->WriteEndElement();
    EXPECT_TRUE(SameBytes(std::string(kDeclaration) + "<e v=\"" + c.expected + "\" />", p.Bytes()));
  }
}

// Eight-bit values are taken as UTF-8. Multi-byte sequences pass through unchanged, while the
// markup characters and the tab are escaped exactly as in UTF-16 values.
TEST(XmlWriterTest, EightBitAttributeValuesAreUtf8) {
  TStreamedPart p;
  p.writer->WriteStartElement(u"e");
  p.writer->WriteAttributeString(u"a", std::string_view("x&\"<"));
  p.writer->WriteAttributeString(u"b", std::string_view("\xC4\xB0stanbul\t"));
  p.writer->WriteEndElement();
  EXPECT_TRUE(SameBytes(
      std::string(kDeclaration) + "<e a=\"x&amp;&quot;&lt;\" b=\"\xC4\xB0stanbul&#x9;\" />",
      p.Bytes()));
}

// In element text only the ampersand and angle brackets are escaped; quotes, apostrophe and tab
// stay as they are. A lone LF or lone CR becomes CR LF, a CR LF pair stays one break, and LF CR
// counts as two breaks.
TEST(XmlWriterTest, ElementTextEscaping) {
  struct Case {
    const char* name;
    UString text;
    const char* expected;
  } cases[] = {
      {"markup, quotes and tab", u"a&b<c>d\"e'f\tg", "a&amp;b&lt;c&gt;d\"e'f\tg"},
      {"line feed", u"a\nb", "a\r\nb"},
      {"carriage return", u"a\rb", "a\r\nb"},
      {"CR LF pair once", u"a\r\nb", "a\r\nb"},
      {"LF CR is two breaks", u"a\n\rb", "a\r\n\r\nb"},
      {"U+0001", u"\u0001", "_x0001_"},
      {"U+001B lowercase", u"\u001B", "_x001b_"},
      {"U+001F lowercase", u"\u001F", "_x001f_"},
      {"U+FFFF", u"\uFFFF", "_xffff_"},
      // A reader decodes every "_xHHHH_", so an underscore that would start one is escaped,
      // whether its closing underscore is in the text or opens the escape that follows.
      {"escape-like text protected", u"_x0041_", "_x005F_x0041_"},
      {"hex digits of either case", u"a_xabCD_b", "a_x005F_xabCD_b"},
      {"closed by an escaped control", u"_x0041\u001B", "_x005F_x0041_x001b_"},
      {"closed by an escaped noncharacter", u"_x4c55\uFFFF", "_x005F_x4c55_xffff_"},
      {"two in a row", u"_x0041__x0042_", "_x005F_x0041__x005F_x0042_"},
      {"underscores that start nothing", u"_ _x _x004_ _x0041 _xG041_ _x0041\t",
       "_ _x _x004_ _x0041 _xG041_ _x0041\t"},
      {"Turkish letters", u"I\u015F\u0131k \u011Fe\u00E7",
       "I\xC5\x9F\xC4\xB1k \xC4\x9F"
       "e\xC3\xA7"},
      {"pairs", u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStreamedPart p;
    // WriteElementString writes the start tag, the escaped text and the end tag in one call.
    p.writer->WriteElementString(u"t", c.text);
    EXPECT_TRUE(SameBytes(std::string(kDeclaration) + "<t>" + c.expected + "</t>", p.Bytes()));
  }
}

TEST(XmlWriterTest, NewLineAndInvalidCharacterSettings) {
  struct Case {
    const char* name;
    TdxXmlNewLineHandling newlines;
    const char16_t* newline_chars;
    bool check, ucs2;
    // For text "a\r\nb\nc\u0001_x0041_" and attribute "x\ny": the underscore is escaped only
    // where invalid characters are written as "_xhhhh_".
    const char* expected;
  } cases[] = {
      {"replace with LF", TdxXmlNewLineHandling::Replace, u"\n", false, true,
       "<t v=\"x&#xA;y\">a\nb\nc_x0001__x005F_x0041_</t>"},
      {"entitize", TdxXmlNewLineHandling::Entitize, u"\r\n", false, true,
       "<t v=\"x&#xA;y\">a&#xD;\nb\nc_x0001__x005F_x0041_</t>"},
      {"none", TdxXmlNewLineHandling::None, u"\r\n", false, true,
       "<t v=\"x\ny\">a\r\nb\nc_x0001__x005F_x0041_</t>"},
      {"character reference", TdxXmlNewLineHandling::Replace, u"\r\n", false, false,
       "<t v=\"x&#xA;y\">a\r\nb\r\nc&#x1;_x0041_</t>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdxXmlWriterSettings s;
    s.NewLineHandling = c.newlines;
    s.NewLineChars = c.newline_chars;
    s.CheckCharacters = c.check;
    s.EncodeInvalidXmlCharAsUCS2 = c.ucs2;
    // The part is built from these settings rather than the default ones, so each setting applies
    // from the first byte.
    TStreamedPart p(s);
    p.writer->WriteStartElement(u"t");
    p.writer->WriteAttributeString(u"v", u"x\ny");
    p.writer->WriteString(u"a\r\nb\nc\u0001_x0041_");
    p.writer->WriteEndElement();
    EXPECT_TRUE(SameBytes(std::string(kDeclaration) + c.expected, p.Bytes()));
  }
}

// OmitXmlDeclaration drops the declaration, Document level writes standalone as set, and Fragment
// writes none unless AutoXmlDeclaration is set. Only Fragment admits a second top-level element.
TEST(XmlWriterTest, DeclarationSettings) {
  struct Case {
    const char* name;
    TdxXmlConformanceLevel level;
    bool omit, automatic;
    TdxXmlStandalone standalone;
    const char* expected;
  } cases[] = {
      {"omitted", TdxXmlConformanceLevel::Document, true, false, TdxXmlStandalone::Yes, "<a />"},
      {"standalone yes", TdxXmlConformanceLevel::Document, false, false, TdxXmlStandalone::Yes,
       "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?><a />"},
      {"fragment has none", TdxXmlConformanceLevel::Fragment, false, false, TdxXmlStandalone::Omit,
       "<a /><a />"},
      {"fragment with automatic declaration", TdxXmlConformanceLevel::Fragment, false, true,
       TdxXmlStandalone::No,
       "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><a /><a />"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdxXmlWriterSettings s;
    s.ConformanceLevel = c.level;
    s.OmitXmlDeclaration = c.omit;
    s.AutoXmlDeclaration = c.automatic;
    s.Standalone = c.standalone;
    TStreamedPart p(s);
    p.writer->WriteElementString(u"a", u"");
    if (c.level == TdxXmlConformanceLevel::Fragment) p.writer->WriteElementString(u"a", u"");
    // The expected bytes here are the whole output, with no kDeclaration prefix, because the
    // settings decide whether a declaration is written at all.
    EXPECT_TRUE(SameBytes(c.expected, p.Bytes()));
  }
}

// A sink that records how the writer cut its output.
class TRecordingStream : public TMemoryStream {
 public:
  // Counts every call and tracks the largest chunk, then forwards to the memory stream so the
  // bytes can still be compared.
  size_t Write(const void* buffer, size_t count) override {
    ++writes;
    largest = std::max(largest, count);
    return TMemoryStream::Write(buffer, count);
  }
  size_t writes = 0, largest = 0;
};

// Every entity and every 2-, 3- and 4-byte sequence is placed across the buffer edge by
// sweeping the length of the text before it; the bytes must be the plain concatenation.
TEST(XmlWriterTest, BufferEdgesSplitNothing) {
  struct Special {
    const char* name;
    UString text;
    std::string bytes;
  } specials[] = {
      {"entity", u"&", "&amp;"},
      {"two-byte", u"\u00E7", "\xC3\xA7"},
      {"three-byte", u"\u20BA", "\xE2\x82\xBA"},
      {"four-byte", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"line break", u"\r\n", "\r\n"},
      {"invalid character", u"\u0002", "_x0002_"},
  };
  // The bytes before the text: the declaration plus "<t>". With fill = edge - head, the first
  // special starts at output offset edge; for edge 65536 it starts exactly on that byte.
  const size_t head = std::string_view(kDeclaration).size() + std::string_view("<t>").size();
  for (const Special& s : specials) {
    SCOPED_TRACE(s.name);
    // Sweeps edge from 24 bytes below 65536 to 2 above, so every split point of each special is
    // crossed, including the 7 bytes of "_x0002_". The next two copies, each after a "b", land on
    // later offsets.
    for (size_t edge = 65536 - 24; edge <= 65536 + 2; ++edge) {
      const size_t fill = edge - head;
      UString text(fill, u'a');
      for (int k = 0; k < 3; ++k) text += s.text + u"b";
      std::string expected = std::string(kDeclaration) + "<t>" + std::string(fill, 'a');
      for (int k = 0; k < 3; ++k) expected += s.bytes + "b";
      expected += "</t>";
      TRecordingStream sink;
      {
        // The sink is read only after the closing brace destroys the writer, so the closing "</t>"
        // and any buffered tail must reach it on destruction.
        TdxXmlWriter w(&sink, test::PackageSettings());
        w.WriteElementString(u"t", text);
      }
      ASSERT_TRUE(SameBytes(expected, sink.ToString())) << "text before the special: " << fill;
      // At least two writes show the output really crossed a buffer boundary, and no chunk may
      // exceed 65536 bytes.
      EXPECT_GE(sink.writes, 2u);
      EXPECT_LE(sink.largest, 65536u);
    }
  }
}

TEST(XmlWriterTest, LargeTextInManyBuffers) {
  UString text;
  std::string expected;
  // Each repetition adds 12 output bytes: two two-byte sequences, the four-byte "&lt;" and a
  // four-byte sequence, for 1,200,000 text bytes in all.
  for (int i = 0; i < 100000; ++i) {
    text += u"\u015E\u00FC<\U0001F600";
    expected += "\xC5\x9E\xC3\xBC&lt;\xF0\x9F\x98\x80";
  }
  TRecordingStream sink;
  {
    TdxXmlWriter w(&sink, test::PackageSettings());
    w.WriteElementString(u"t", text);
  }
  EXPECT_TRUE(SameBytes(std::string(kDeclaration) + "<t>" + expected + "</t>", sink.ToString()));
  // Integer division makes the floor 19 writes, so the text must be cut over many buffers rather
  // than written in one.
  EXPECT_GE(sink.writes, 1300000u / 65536u);
}

}  // namespace
}  // namespace halvenk
