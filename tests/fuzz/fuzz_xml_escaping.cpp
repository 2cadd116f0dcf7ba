// The XML writer's escaping, element text and attribute values, and the XML tree's escaping.
// Oracle: the escaped text reads back to the input (entities and character references
// decoded, the tree's "_xHHHH_" too); a lone surrogate is refused with the writer's message.
#include "export/xml/dxXMLHelper.h"
#include "export/xml/dxXMLWriter.h"
#include "platform/rtl/Streams.h"
#include "tests/fuzz/FuzzSupport.h"

namespace halvenk {
namespace {

// True for a high surrogate not followed by a low one, or for a low surrogate with no high before
// it; a valid pair is stepped over as one, so D800 DC00 gives false while DC00 D800 gives true at
// the first unit.
bool HasLoneSurrogate(UStringView AText) {
  for (size_t i = 0; i < AText.size(); ++i) {
    char16_t c = AText[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) ++i;
      else return true;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

// Gives 0 to 15 for a hex digit of either case and -1 otherwise; callers treat any negative result
// as "not hex".
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Code points from 0x10000 up become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose top
// ten bits 0x3D give D83D and low ten bits 0x200 give DE00.
void AppendCodePoint(UString& AOut, uint32_t ACode) {
  if (ACode >= 0x10000) {
    ACode -= 0x10000;
    AOut.push_back(char16_t(0xD800 + (ACode >> 10)));
    AOut.push_back(char16_t(0xDC00 + (ACode & 0x3FF)));
  } else {
    AOut.push_back(char16_t(ACode));
  }
}

// Reads escaped text back as an XML reader (and, with AUnderscores, a spreadsheet reader)
// does. Markup characters that stand raw in the text make the oracle fail.
UString ReadBack(UStringView AText, bool AUnderscores, bool AAttribute) {
  UString out;
  for (size_t i = 0; i < AText.size(); ++i) {
    char16_t c = AText[i];
    // In an attribute a raw double quote would end the value, so it fails here; a raw '>' is
    // allowed in both places.
    if (c == u'<' || (AAttribute && c == u'"')) fuzz::Fail("raw markup character in escaped text");
    if (c == u'&') {
      // A reference runs to the next ';'; setting i to that ';' makes the loop resume just after
      // it.
      size_t end = AText.find(u';', i);
      if (end == UStringView::npos) fuzz::Fail("unterminated reference");
      UStringView name = AText.substr(i + 1, end - i - 1);
      if (name == u"amp") out.push_back(u'&');
      else if (name == u"lt") out.push_back(u'<');
      else if (name == u"gt") out.push_back(u'>');
      else if (name == u"quot") out.push_back(u'"');
      else if (name == u"apos") out.push_back(u'\'');
      else if (name.size() > 1 && name[0] == u'#') {
        uint32_t code = 0;
        bool hex = name[1] == u'x';
        for (size_t k = hex ? 2 : 1; k < name.size(); ++k) {
          int d =
              hex ? HexValue(name[k]) : (name[k] >= u'0' && name[k] <= u'9' ? name[k] - u'0' : -1);
          if (d < 0) fuzz::Fail("bad character reference");
          code = code * (hex ? 16 : 10) + uint32_t(d);
        }
        AppendCodePoint(out, code);
      } else {
        fuzz::Fail("unknown entity");
      }
      i = end;
      continue;
    }
    // The escape takes seven units, "_x", four hex digits and "_", so index i + 6 must exist;
    // "_x000D_" yields U+000D. If any digit is not hex, the underscore is kept literally.
    if (AUnderscores && c == u'_' && i + 6 < AText.size() && AText[i + 1] == u'x' &&
        AText[i + 6] == u'_') {
      int a = HexValue(AText[i + 2]), b = HexValue(AText[i + 3]), d = HexValue(AText[i + 4]),
          e = HexValue(AText[i + 5]);
      if (a >= 0 && b >= 0 && d >= 0 && e >= 0) {
        out.push_back(char16_t((a << 12) | (b << 8) | (d << 4) | e));
        i += 6;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

// The writer's output between AOpen and AClose, as UTF-16.
UString Between(const std::string& AOutput, const std::string& AOpen, const std::string& AClose) {
  // Takes the first opening mark and the last closing one, so the whole content between them is
  // kept.
  size_t start = AOutput.find(AOpen);
  size_t end = AOutput.rfind(AClose);
  if (start == std::string::npos || end == std::string::npos || end < start + AOpen.size())
    fuzz::Fail("element not found in the output");
  return FromUtf8(AOutput.substr(start + AOpen.size(), end - start - AOpen.size()));
}

void CheckWriter(UStringView AText) {
  TdxXmlWriterSettings settings;
  settings.OmitXmlDeclaration = true;
  settings.CheckCharacters = false;  // invalid characters as character references
  settings.NewLineHandling = TdxXmlNewLineHandling::Entitize;  // CR kept as "&#xD;"
  TMemoryStream stream;
  // Set when any writer step throws the argument exception; stream contents are then not read.
  bool refused = false;
  try {
    TdxXmlWriter writer(&stream, settings);
    writer.WriteStartElement(u"e");
    writer.WriteAttributeString(u"v", AText);
    writer.WriteString(AText);
    writer.WriteEndElement();
    writer.Close();
  } catch (const EdxXmlArgumentException&) {
    refused = true;
  }
  // A text with a lone surrogate must be refused, and nothing more is checked for it.
  if (HasLoneSurrogate(AText)) {
    if (!refused) fuzz::Fail("a lone surrogate was written");
    return;
  }
  if (refused) fuzz::Fail("a valid text was refused");
  const std::string output = stream.ToString();
  // If "v=\"" is missing, npos plus 3 wraps around to 2, which the value < 3 test below catches.
  const size_t value = output.find("v=\"") + 3;
  const size_t quote = output.find('"', value);
  if (value < 3 || quote == std::string::npos) fuzz::Fail("attribute not found in the output");
  if (ReadBack(FromUtf8(output.substr(value, quote - value)), false, true) != AText)
    fuzz::Fail("attribute value does not read back");
  // An empty text skips this check. Otherwise the first "\">" closes the start tag, because the
  // attribute value cannot hold a raw quote.
  if (!AText.empty() && ReadBack(Between(output, "\">", "</e>"), false, false) != AText)
    fuzz::Fail("element text does not read back");
}

// The tree encoding must round-trip with "_xHHHH_" decoded. With its second argument true, each CR
// and LF must read back as a space.
void CheckTree(UStringView AText) {
  if (ReadBack(TdxXMLHelper::EncodeString(AText, false), true, true) != AText)
    fuzz::Fail("tree escaping does not read back");
  UString flat(AText);
  for (char16_t& c : flat)
    if (c == u'\r' || c == u'\n') c = u' ';
  if (ReadBack(TdxXMLHelper::EncodeString(AText, true), true, true) != flat)
    fuzz::Fail("tree escaping without line breaks does not read back");
}

}  // namespace
}  // namespace halvenk

// The writer and the tree are both checked on the same text of up to 4096 UTF-16 code units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  FuzzedDataProvider data(AData, ASize);
  const halvenk::UString text = halvenk::fuzz::Utf16Text(data, 4096);
  halvenk::CheckWriter(text);
  halvenk::CheckTree(text);
  return 0;
}
