// The shared strings part: a text as a driver hands it over (any UTF-16 code units, repeated so
// that it often passes the cell limit) is made valid as the drivers make it, set into a cell and
// written by the part's builder through the streaming XML writer. Oracle, by a reader of its own
// (UTF-8, XML line ends, entities and character references, then the "_xHHHH_" escapes of a
// spreadsheet reader; nothing of the writer's code): the text read back is the text given with
// each unpaired surrogate as U+FFFD, cut at 32,767 code units (one less where the cut would part
// a surrogate pair), each line break one LF as an XML reader reports it; xml:space="preserve"
// stands exactly where the text needs it.
#include <string>

#include "export/workbook/dxSpreadSheetCells.h"
#include "export/workbook/dxSpreadSheetCore.h"
#include "export/workbook/dxSpreadSheetTableView.h"
#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXSharedStringsBuilder.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SystemServices.h"
#include "platform/rtl/TextMeasurer.h"
#include "tests/fuzz/FuzzSupport.h"

namespace halvenk {
namespace {

constexpr size_t kCellLimit = 32767;

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendCodePoint(UString& AOut, uint32_t ACode) {
  if (ACode >= 0x10000) {
    ACode -= 0x10000;
    AOut.push_back(char16_t(0xD800 + (ACode >> 10)));
    AOut.push_back(char16_t(0xDC00 + (ACode & 0x3FF)));
  } else {
    AOut.push_back(char16_t(ACode));
  }
}

// What a reader must see: unpaired surrogates replaced, cut at the cell limit without parting a
// pair, line breaks (CR LF, CR, LF) as LF. APreserve: whether the cut text needs xml:space.
UString Expected(const UString& AGiven, bool& APreserve) {
  UString valid;
  for (size_t i = 0; i < AGiven.size(); ++i) {
    const char16_t c = AGiven[i];
    if (IsHigh(c) && i + 1 < AGiven.size() && IsLow(AGiven[i + 1])) {
      valid.push_back(c);
      valid.push_back(AGiven[++i]);
    } else {
      valid.push_back(IsHigh(c) || IsLow(c) ? char16_t(0xFFFD) : c);
    }
  }
  if (valid.size() > kCellLimit)
    valid.resize(IsHigh(valid[kCellLimit - 1]) && IsLow(valid[kCellLimit]) ? kCellLimit - 1
                                                                           : kCellLimit);
  auto spacing = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  APreserve = !valid.empty() && (spacing(valid.front()) || spacing(valid.back()) ||
                                 valid.find_first_of(u"\r\n") != UString::npos);
  UString lines;
  for (size_t i = 0; i < valid.size(); ++i) {
    if (valid[i] == u'\r') {
      lines.push_back(u'\n');
      if (i + 1 < valid.size() && valid[i + 1] == u'\n') ++i;
    } else {
      lines.push_back(valid[i]);
    }
  }
  return lines;
}

// Strict UTF-8 to code points; anything malformed fails the oracle.
UString DecodeUtf8(const std::string& ABytes) {
  UString out;
  for (size_t i = 0; i < ABytes.size();) {
    const unsigned char b = static_cast<unsigned char>(ABytes[i]);
    int extra = b < 0x80             ? 0
                : (b & 0xE0) == 0xC0 ? 1
                : (b & 0xF0) == 0xE0 ? 2
                : (b & 0xF8) == 0xF0 ? 3
                                     : -1;
    if (extra < 0 || i + size_t(extra) >= ABytes.size()) fuzz::Fail("malformed or truncated UTF-8");
    uint32_t code = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(ABytes[i + size_t(k)]);
      if ((c & 0xC0) != 0x80) fuzz::Fail("malformed UTF-8");
      code = (code << 6) | (c & 0x3F);
    }
    static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      fuzz::Fail("overlong, surrogate or out-of-range UTF-8");
    AppendCodePoint(out, code);
    i += size_t(extra) + 1;
  }
  return out;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Element content as an XML reader reports it: line ends normalized, then references decoded.
UString ReadXmlText(UStringView ARaw) {
  UString lines;
  for (size_t i = 0; i < ARaw.size(); ++i) {
    if (ARaw[i] == u'\r') {
      lines.push_back(u'\n');
      if (i + 1 < ARaw.size() && ARaw[i + 1] == u'\n') ++i;
    } else {
      lines.push_back(ARaw[i]);
    }
  }
  UString out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const char16_t c = lines[i];
    if (c == u'<' || c == u'>') fuzz::Fail("raw markup character in the text");
    if (c < 0x20 && c != u'\t' && c != u'\n') fuzz::Fail("raw control character in the text");
    if (c == 0xFFFE || c == 0xFFFF) fuzz::Fail("raw noncharacter in the text");
    if (c != u'&') {
      out.push_back(c);
      continue;
    }
    const size_t end = lines.find(u';', i);
    if (end == UString::npos) fuzz::Fail("unterminated reference");
    const UStringView name = UStringView(lines).substr(i + 1, end - i - 1);
    if (name == u"amp") out.push_back(u'&');
    else if (name == u"lt") out.push_back(u'<');
    else if (name == u"gt") out.push_back(u'>');
    else if (name == u"quot") out.push_back(u'"');
    else if (name == u"apos") out.push_back(u'\'');
    else if (name.size() > 2 && name[0] == u'#' && name[1] == u'x') {
      uint32_t code = 0;
      for (size_t k = 2; k < name.size(); ++k) {
        if (HexValue(name[k]) < 0) fuzz::Fail("bad character reference");
        code = code * 16 + uint32_t(HexValue(name[k]));
      }
      AppendCodePoint(out, code);
    } else {
      fuzz::Fail("unknown reference");
    }
    i = end;
  }
  return out;
}

// A spreadsheet reader's "_xHHHH_" escapes, in either case of hex digits.
UString ReadEscapes(const UString& AText) {
  UString out;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'_' && i + 6 < AText.size() && AText[i + 1] == u'x' && AText[i + 6] == u'_') {
      int value = 0;
      bool hex = true;
      for (size_t k = 2; k < 6; ++k) {
        const int d = HexValue(AText[i + k]);
        hex = hex && d >= 0;
        value = value * 16 + d;
      }
      if (hex) {
        out.push_back(char16_t(value));
        i += 6;
        continue;
      }
    }
    out.push_back(AText[i]);
  }
  return out;
}

// The one si of the part: its text as a spreadsheet reads it, and whether xml:space is set.
UString ReadSharedString(const std::string& APart, bool& APreserve) {
  const size_t si = APart.find("<si>");
  const size_t si_end = APart.rfind("</si>");
  if (APart.find("<sst count=\"1\" uniqueCount=\"1\" ") == std::string::npos ||
      si == std::string::npos || si_end == std::string::npos ||
      APart.find("<si>", si + 1) != std::string::npos)
    fuzz::Fail("not one si in one sst");
  const std::string item = APart.substr(si + 4, si_end - si - 4);
  APreserve = false;
  if (item == "<t />") return UString();
  std::string open = "<t>";
  if (item.rfind("<t xml:space=\"preserve\">", 0) == 0) {
    open = "<t xml:space=\"preserve\">";
    APreserve = true;
  }
  if (item.rfind(open, 0) != 0 || item.size() < open.size() + 4 ||
      item.substr(item.size() - 4) != "</t>")
    fuzz::Fail("si does not hold one t");
  return ReadEscapes(
      ReadXmlText(DecodeUtf8(item.substr(open.size(), item.size() - open.size() - 4))));
}

std::string WritePart(const UString& AText) {
  // One workbook for every input (making one costs more than the rest): its cell takes each
  // text in turn.
  static TdxCustomSpreadSheet book;
  TdxSpreadSheetCell& cell = *book.GetActiveSheetAsTable()->CreateCell(0, 0);
  cell.SetAsString(AText);
  TMemoryStream package;
  TdxSpreadSheetXLSXWriter writer(book, package);
  writer.SharedStrings().Add(cell.GetAsSharedString());
  TdxSpreadSheetXLSXWriterSharedStringsBuilder builder(writer, nullptr, "xl/sharedStrings.xml");
  TMemoryStream part;
  TdxXmlWriter xml(&part, TdxSpreadSheetXLSXWriterCustomXMLBuilder::WriterSettings());
  builder.ExecuteCore(xml);
  xml.Close();
  return part.ToString();
}

}  // namespace
}  // namespace halvenk

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  using namespace halvenk;
  static TFixedSystemServices services;
  static TScopedSystemServices services_scope(services);
  static TFixedTextMeasurer measurer;
  static TScopedTextMeasurer measurer_scope(measurer);
  static TScopedFormatSettings settings(TFormatSettings::Turkish());
  FuzzedDataProvider data(AData, ASize);
  const int repeat = data.ConsumeIntegralInRange<int>(1, 40);
  const UString unit = fuzz::Utf16Text(data, 2048);
  UString given;
  for (int i = 0; i < repeat; ++i) given += unit;
  // As a driver's text reaches the program (platform/db makes it valid when read).
  UString read = given;
  ReplaceLoneSurrogates(read.data(), read.size());
  bool preserve_needed = false;
  const UString expected = Expected(given, preserve_needed);
  bool preserve = false;
  const UString back = ReadSharedString(WritePart(read), preserve);
  if (back != expected) fuzz::Fail("the shared string does not read back as the text given");
  if (preserve != preserve_needed)
    fuzz::Fail("xml:space=\"preserve\" where the text does not need it, or missing");
  return 0;
}
