/*
 * Streams XML markup as UTF-8 into a TStream through a buffer of BufferSize bytes, which is
 * written out whenever it fills and on Flush. Declarations, tags and attributes are appended
 * straight into the buffer. Text goes through WriteEscaped, whose copy loop looks up each UTF-16
 * unit in the character-class table and hands every unit without the copy flag to WriteSpecial.
 * WriteSpecial writes entities, line breaks, surrogate pairs and invalid characters according to
 * the writer settings.
 */
#include "export/xml/dxXMLRawTextWriter.h"

#include <cstring>

#include "export/xml/dxXMLCharClasses.h"
#include "platform/rtl/Format.h"

namespace halvenk {

using namespace xml_detail;

namespace {

// Room kept free before each character or entity, so nothing is split by a flush.
constexpr size_t kSlack = 16;

UString CharHex(char16_t c) { return Format(u"0x%.4x", {unsigned(c)}); }

// Encodes one code point in one to four bytes; the caller must have room for four, which the
// kSlack reserve provides.
char* PutUtf8(char* out, uint32_t c) {
  if (c < 0x80) {
    *out++ = char(c);
  } else if (c < 0x800) {
    *out++ = char(0xC0 | (c >> 6));
    *out++ = char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = char(0xE0 | (c >> 12));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
  } else {
    *out++ = char(0xF0 | (c >> 18));
    *out++ = char(0x80 | ((c >> 12) & 0x3F));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

// A null settings pointer is replaced by default settings, so FSettings is never null afterwards.
TdxXmlEncodedRawTextWriter::TdxXmlEncodedRawTextWriter(
    TStream* AStream, std::unique_ptr<TdxXmlWriterSettings> ASettings)
    : FStream(AStream),
      FSettings(ASettings ? std::move(ASettings) : std::make_unique<TdxXmlWriterSettings>()),
      FBuffer(new char[BufferSize]) {}

TdxXmlEncodedRawTextWriter::~TdxXmlEncodedRawTextWriter() = default;

void TdxXmlEncodedRawTextWriter::FlushBuffer() {
  if (FPos == 0) return;
  FStream->WriteBuffer(FBuffer.get(), FPos);
  FPos = 0;
}

void TdxXmlEncodedRawTextWriter::Flush() { FlushBuffer(); }

void TdxXmlEncodedRawTextWriter::WriteAsciiSlow(std::string_view AText) {
  while (!AText.empty()) {
    // Copies in pieces no larger than the free room and flushes whenever the buffer is full, so a
    // text longer than the whole buffer is handled.
    if (FPos == BufferSize) FlushBuffer();
    size_t n = std::min(AText.size(), BufferSize - FPos);
    std::memcpy(FBuffer.get() + FPos, AText.data(), n);
    FPos += n;
    AText.remove_prefix(n);
  }
}

void TdxXmlEncodedRawTextWriter::PutRaw(UStringView AText) {
  for (size_t i = 0; i < AText.size(); ++i) {
    Reserve(kSlack);
    uint32_t c = AText[i];
    // A high surrogate directly followed by a low one becomes one code point: 0xD83D 0xDE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 &&
        AText[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (AText[i + 1] - 0xDC00);
      ++i;
    }
    FPos = size_t(PutUtf8(FBuffer.get() + FPos, c) - FBuffer.get());
  }
}

void TdxXmlEncodedRawTextWriter::PutName(UStringView AText) {
  // Fast path: when the whole name fits, its bytes are copied straight into the buffer; at the
  // first non-ASCII unit FPos is left unchanged, so the bytes already copied are overwritten by
  // the PutRaw encoding.
  if (FPos + AText.size() <= BufferSize) {
    char* out = FBuffer.get() + FPos;
    bool ascii = true;
    for (char16_t c : AText) {
      if (c >= 0x80) {
        ascii = false;
        break;
      }
      *out++ = char(c);
    }
    if (ascii) {
      FPos += AText.size();
      return;
    }
  }
  PutRaw(AText);
}

void TdxXmlEncodedRawTextWriter::WriteXmlDeclaration(TdxXmlStandalone AStandalone) {
  WriteAscii("<?xml version=\"1.0\" encoding=\"utf-8\"");
  if (AStandalone == TdxXmlStandalone::Yes) WriteAscii(" standalone=\"yes\"");
  if (AStandalone == TdxXmlStandalone::No) WriteAscii(" standalone=\"no\"");
  WriteAscii("?>");
}

void TdxXmlEncodedRawTextWriter::WriteStartElement(UStringView APrefix, UStringView ALocalName) {
  if (APrefix.empty() && TryPutAsciiName("<", ALocalName, "")) return;
  Reserve(2);
  FBuffer[FPos++] = '<';
  if (!APrefix.empty()) {
    PutName(APrefix);
    Reserve(1);
    FBuffer[FPos++] = ':';
  }
  PutName(ALocalName);
}

void TdxXmlEncodedRawTextWriter::WriteStartAttribute(UStringView APrefix, UStringView ALocalName) {
  if (APrefix.empty() && TryPutAsciiName(" ", ALocalName, "=\"")) return;
  Reserve(1);
  FBuffer[FPos++] = ' ';
  if (!APrefix.empty()) {
    PutName(APrefix);
    Reserve(1);
    FBuffer[FPos++] = ':';
  }
  PutName(ALocalName);
  WriteAscii("=\"");
}

void TdxXmlEncodedRawTextWriter::WriteNamespaceDeclaration(UStringView APrefix,
                                                           UStringView ANamespace) {
  // With no prefix this declares the default namespace as xmlns="..."; with a prefix it writes
  // xmlns:prefix="...".
  WriteStartAttribute(APrefix.empty() ? UStringView() : UStringView(u"xmlns"),
                      APrefix.empty() ? UStringView(u"xmlns") : APrefix);
  WriteAttributeText(ANamespace);
  WriteEndAttribute();
}

void TdxXmlEncodedRawTextWriter::WriteEndElement(UStringView APrefix, UStringView ALocalName,
                                                 bool AShortForm) {
  if (AShortForm) {
    WriteAscii(" />");
    return;
  }
  if (APrefix.empty() && TryPutAsciiName("</", ALocalName, ">")) return;
  WriteAscii("</");
  if (!APrefix.empty()) {
    PutName(APrefix);
    WriteAscii(":");
  }
  PutName(ALocalName);
  WriteAscii(">");
}

void TdxXmlEncodedRawTextWriter::WriteAttributeText(UStringView AText) {
  WriteEscaped<true>(AText);
}

void TdxXmlEncodedRawTextWriter::WriteAttributeText(std::string_view AUtf8) {
  // Values of plain ASCII that need no escaping (references, numbers, names) go out at once.
  const uint8_t* classes = CharClasses();
  // Any byte that is non-ASCII or lacks the attribute copy flag sends the whole value through
  // UTF-8 decoding and WriteEscaped; the scan does not resume where it stopped.
  for (unsigned char c : AUtf8) {
    if (c >= 0x80 || !(classes[c] & ccAttrCopy)) {
      WriteEscaped<true>(FromUtf8(AUtf8));
      return;
    }
  }
  WriteAscii(AUtf8);
}

void TdxXmlEncodedRawTextWriter::WriteText(UStringView AText) { WriteEscaped<false>(AText); }

void TdxXmlEncodedRawTextWriter::WriteText(std::string_view AUtf8) {
  const uint8_t* classes = CharClasses();
  for (unsigned char c : AUtf8) {
    if (c >= 0x80 || !(classes[c] & ccTextCopy)) {
      WriteEscaped<false>(FromUtf8(AUtf8));
      return;
    }
  }
  WriteAscii(AUtf8);
}

// The copy loop: runs of characters that need nothing but encoding stay inside it.
template <bool AAttribute>
void TdxXmlEncodedRawTextWriter::WriteEscaped(UStringView AText) {
  const uint8_t* classes = CharClasses();
  constexpr uint8_t copy = AAttribute ? ccAttrCopy : ccTextCopy;
  const char16_t* p = AText.data();
  const char16_t* end = p + AText.size();
  while (p < end) {
    char* out = FBuffer.get() + FPos;
    // The limit leaves kSlack bytes free, more than the three bytes one unit can take here
    // (surrogates have no copy flag), so room is not checked per byte.
    char* limit = FBuffer.get() + BufferSize - kSlack;
    while (p < end && out < limit) {
      char16_t c = *p;
      if (!(classes[c] & copy)) break;
      if (c < 0x80) {
        *out++ = char(c);
      } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
      } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
      }
      ++p;
    }
    FPos = size_t(out - FBuffer.get());
    if (p == end) break;
    // The loop stopped for room, not for a special character, so the buffer is flushed and the
    // same unit is tried again.
    if (out >= limit) {
      FlushBuffer();
      continue;
    }
    p = AText.data() + WriteSpecial<AAttribute>(AText, size_t(p - AText.data()));
  }
}

// One character that the copy loop left: an entity, a line break, a surrogate pair or an
// invalid character. Returns the index after what it consumed.
template <bool AAttribute>
size_t TdxXmlEncodedRawTextWriter::WriteSpecial(UStringView AText, size_t AIndex) {
  // Every direct buffer write below, at most seven bytes or four for a pair, fits in the kSlack
  // room reserved here.
  Reserve(kSlack);
  const char16_t c = AText[AIndex];
  const TdxXmlNewLineHandling newlines = FSettings->NewLineHandling;
  switch (c) {
    case u'&': WriteAscii("&amp;"); return AIndex + 1;
    case u'<': WriteAscii("&lt;"); return AIndex + 1;
    case u'>': WriteAscii("&gt;"); return AIndex + 1;
    case u'"': WriteAscii("&quot;"); return AIndex + 1;  // attributes only reach here
    case u'\t': WriteAscii("&#x9;"); return AIndex + 1;  // attributes only reach here
    case u'_':
      // Where invalid characters become "_xhhhh_", a reader decodes every such sequence, so an
      // underscore that would start one is itself escaped.
      if (FSettings->EncodeInvalidXmlCharAsUCS2 &&
          TdxXMLHelper::StartsEscapeSequence(AText, AIndex))
        WriteAscii("_x005F_");
      else FBuffer[FPos++] = '_';
      return AIndex + 1;
    case u'\n':
    case u'\r':
      // In attribute values CR and LF become character references unless NewLineHandling is None,
      // because a reader normalises raw ones to spaces.
      if (AAttribute) {
        if (newlines == TdxXmlNewLineHandling::None) WriteAscii(c == u'\n' ? "\n" : "\r");
        else WriteAscii(c == u'\n' ? "&#xA;" : "&#xD;");
        return AIndex + 1;
      }
      // Replace writes NewLineChars for each line break and takes CR LF as one break: "a\r\nb"
      // gives one NewLineChars and consumes two units.
      if (newlines == TdxXmlNewLineHandling::Replace) {
        PutRaw(FSettings->NewLineChars);
        bool pair = c == u'\r' && AIndex + 1 < AText.size() && AText[AIndex + 1] == u'\n';
        return AIndex + (pair ? 2 : 1);
      }
      // Entitize keeps LF as it is and writes only CR as "&#xD;"; any other mode writes both raw.
      if (newlines == TdxXmlNewLineHandling::Entitize && c == u'\r') WriteAscii("&#xD;");
      else WriteAscii(c == u'\n' ? "\n" : "\r");
      return AIndex + 1;
    default: break;
  }
  const uint8_t cls = CharClasses()[c];
  // Only a high surrogate followed by a low one is valid; a high one at the end of the text or
  // before anything else, and any low one met first, throw EdxXmlArgumentException.
  if (cls & ccHighSurrogate) {
    if (AIndex + 1 >= AText.size())
      throw EdxXmlArgumentException(
          u"The surrogate pair is invalid. Missing a low surrogate character.");
    char16_t low = AText[AIndex + 1];
    if (!(CharClasses()[low] & ccLowSurrogate))
      throw EdxXmlArgumentException(Format(
          u"The surrogate pair (%s, %s) is invalid. A high surrogate character (0xD800 - 0xDBFF) "
          u"must always be paired with a low surrogate character (0xDC00 - 0xDFFF).",
          {CharHex(c), CharHex(low)}));
    uint32_t code = 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
    FPos = size_t(PutUtf8(FBuffer.get() + FPos, code) - FBuffer.get());
    return AIndex + 2;
  }
  if (cls & ccLowSurrogate)
    throw EdxXmlArgumentException(Format(
        u"Invalid high surrogate character (%s). A high surrogate character must have a value "
        u"from range (0xD800 - 0xDBFF).",
        {CharHex(c)}));
  // What is left here are the controls other than TAB, LF and CR, and U+FFFE and U+FFFF.
  WriteInvalidChar(c);
  return AIndex + 1;
}

void TdxXmlEncodedRawTextWriter::WriteInvalidChar(char16_t AChar) {
  // With CheckCharacters set the character is rejected; otherwise it is written either as "_x",
  // four lowercase hex digits and "_" (U+001B as "_x001b_"), or as a hexadecimal character
  // reference.
  if (FSettings->CheckCharacters)
    throw EdxXmlArgumentException(Format(u"%s, hexadecimal value %s, is an invalid character.",
                                         {UString(1, AChar), CharHex(AChar)}));
  static const char kHex[] = "0123456789abcdef";
  char text[8];
  if (FSettings->EncodeInvalidXmlCharAsUCS2) {
    text[0] = '_';
    text[1] = 'x';
    for (int k = 0; k < 4; ++k) text[2 + k] = kHex[(AChar >> (12 - 4 * k)) & 15];
    text[6] = '_';
    WriteAscii(std::string_view(text, 7));
  } else {
    WriteAscii("&#x");
    WriteAscii(ToUtf8(IntToHex(AChar, 1, true)));
    WriteAscii(";");
  }
}

}  // namespace halvenk
