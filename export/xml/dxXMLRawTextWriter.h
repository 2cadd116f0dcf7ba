// The formatting half of the streaming writer: markup, escaping and UTF-8 encoding into a
// 64 KiB buffer that goes to the stream when full and at Flush. It trusts its caller (the
// well-formed writer) for the call sequence and names; it checks surrogates and characters.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "export/xml/dxXMLWriter.h"

namespace halvenk {

class TdxXmlEncodedRawTextWriter {
 public:
  static constexpr size_t BufferSize = 65536;

  TdxXmlEncodedRawTextWriter(TStream* AStream, std::unique_ptr<TdxXmlWriterSettings> ASettings);
  ~TdxXmlEncodedRawTextWriter();
  TdxXmlEncodedRawTextWriter(const TdxXmlEncodedRawTextWriter&) = delete;
  TdxXmlEncodedRawTextWriter& operator=(const TdxXmlEncodedRawTextWriter&) = delete;

  const TdxXmlWriterSettings& Settings() const { return *FSettings; }

  // <?xml version="1.0" encoding="utf-8"?> (with standalone="yes"/"no" unless omitted).
  void WriteXmlDeclaration(TdxXmlStandalone AStandalone);
  void WriteStartElement(UStringView APrefix, UStringView ALocalName);    // "<p:name"
  void WriteStartAttribute(UStringView APrefix, UStringView ALocalName);  // ' p:name="'
  void WriteEndAttribute() { PutChar('"'); }
  void WriteAttributeText(UStringView AText);
  void WriteAttributeText(std::string_view AUtf8);
  void WriteNamespaceDeclaration(UStringView APrefix, UStringView ANamespace);
  void StartElementContent() { PutChar('>'); }
  // " />" for an element without content, else "</p:name>".
  void WriteEndElement(UStringView APrefix, UStringView ALocalName, bool AShortForm);
  void WriteText(UStringView AText);
  void WriteText(std::string_view AUtf8);
  // Bytes that need no escaping (numbers, fixed markup).
  void WriteAscii(std::string_view AText) {
    if (FPos + AText.size() <= BufferSize) {
      if (!AText.empty()) std::memcpy(FBuffer.get() + FPos, AText.data(), AText.size());
      FPos += AText.size();
    } else {
      WriteAsciiSlow(AText);
    }
  }
  void Flush();

 private:
  void FlushBuffer();
  void WriteAsciiSlow(std::string_view AText);
  void PutChar(char AChar) {
    Reserve(1);
    FBuffer[FPos++] = AChar;
  }
  void Reserve(size_t ABytes) {
    if (FPos + ABytes > BufferSize) FlushBuffer();
  }
  // Writes ALead, the name and ATail at once when they fit and the name is ASCII; otherwise
  // writes nothing and returns false.
  bool TryPutAsciiName(std::string_view ALead, UStringView AName, std::string_view ATail) {
    if (FPos + ALead.size() + AName.size() + ATail.size() > BufferSize) return false;
    char* out = FBuffer.get() + FPos;
    for (char c : ALead) *out++ = c;
    for (char16_t c : AName) {
      if (c >= 0x80) return false;
      *out++ = char(c);
    }
    for (char c : ATail) *out++ = c;
    FPos = size_t(out - FBuffer.get());
    return true;
  }
  void PutName(UStringView AText);
  void PutRaw(UStringView AText);  // UTF-8 encoding without escaping (names, new-line chars)
  template <bool AAttribute>
  void WriteEscaped(UStringView AText);
  template <bool AAttribute>
  size_t WriteSpecial(UStringView AText, size_t AIndex);
  void WriteInvalidChar(char16_t AChar);

  TStream* FStream;
  std::unique_ptr<TdxXmlWriterSettings> FSettings;
  std::unique_ptr<char[]> FBuffer;
  size_t FPos = 0;
};

}  // namespace halvenk
