// The forward-only streaming XML writer of the large package parts. No indentation and no line
// breaks are ever produced; a part is one line unless its text carries line breaks. Output is
// UTF-8 without a byte order mark.
//
// TdxXmlWriter builds a TdxXmlWellFormedWriter (call sequence, open elements, namespace scopes,
// duplicate attributes) over a TdxXmlEncodedRawTextWriter (formatting, escaping, encoding into a
// 64 KiB buffer written to the stream when full and at Flush or Close).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/xml/dxXMLDoc.h"
#include "export/xml/dxXMLHelper.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class EdxXmlException : public Exception {
 public:
  using Exception::Exception;
};
class EdxXmlArgumentException : public EdxXmlException {
 public:
  using EdxXmlException::EdxXmlException;
};
class EdxXmlInvalidOperationException : public EdxXmlException {
 public:
  using EdxXmlException::EdxXmlException;
};

enum class TdxXmlEncoding { UTF8 };
enum class TdxXmlNewLineHandling { Replace, Entitize, None };
enum class TdxXmlNamespaceHandling { Default, OmitDuplicates };
enum class TdxXmlConformanceLevel { Auto, Fragment, Document };
enum class TdxXmlStandalone { Omit, Yes, No };

class TdxXmlWriterSettings {
 public:
  TdxXmlWriterSettings() { Reset(); }
  void Reset();  // the defaults below

  TdxXmlEncoding Encoding;  // UTF8
  bool OmitXmlDeclaration;  // false
  // Replace: a CR LF pair, a lone CR and a lone LF in text each become NewLineChars, and CR/LF
  // in attribute values "&#xD;"/"&#xA;". Entitize: CR in text becomes "&#xD;", LF stays.
  // None: text and attribute values keep CR and LF as they are.
  TdxXmlNewLineHandling NewLineHandling;  // Replace
  UString NewLineChars;                   // CR LF
  bool Indent;                            // true; no effect (nothing is ever indented)
  UString IndentChars;                    // two spaces; no effect
  bool NewLineOnAttributes;               // false; no effect
  // OmitDuplicates: an explicit namespace declaration already in scope with the same name is
  // not written again.
  TdxXmlNamespaceHandling NamespaceHandling;  // Default
  // Document: one root element, the declaration written before it, no text outside it.
  // Fragment and Auto: several top-level elements and top-level text are allowed.
  TdxXmlConformanceLevel ConformanceLevel;  // Document
  // Characters outside the XML character ranges (controls, U+FFFE, U+FFFF): with
  // CheckCharacters they raise; otherwise with EncodeInvalidXmlCharAsUCS2 they are written as
  // "_xhhhh_" (lowercase digits), else as a character reference "&#xH;". With
  // EncodeInvalidXmlCharAsUCS2 an underscore that would start such a sequence in the written
  // text is written as "_x005F_" (TdxXMLHelper::StartsEscapeSequence), so the text reads back
  // as given; a lookahead within one WriteString call.
  bool EncodeInvalidXmlCharAsUCS2;  // false
  bool CheckCharacters;             // true
  bool WriteEndDocumentOnClose;     // true: Close ends every open element
  bool MergeCDataSections;          // false; no effect (no CDATA is written)
  TdxXmlStandalone Standalone;      // Omit
  // Writes the declaration before the first element also outside Document conformance.
  bool AutoXmlDeclaration;  // false
};

// States and tokens of the call-sequence check; their ordinals appear in the message
// "Token ord=%d in state ord=%d would result in an invalid XML document."
enum class TdxXmlWriterState {
  Start,      // nothing written
  Prolog,     // declaration written, no element yet
  Element,    // a start tag is open (attributes may follow)
  Attribute,  // inside an attribute value
  Content,    // inside an element, after its start tag
  AfterRoot,  // the root element has ended
  Closed,
  Error,
};
enum class TdxXmlWriterToken {
  StartDocument,
  EndDocument,
  StartElement,
  EndElement,
  StartAttribute,
  Text
};

class TdxXmlEncodedRawTextWriter;

// Raises EdxXmlInvalidOperationException for a call the state does not allow, after Close or
// after an error (the first error of any kind, the stream's included, leaves the writer in the
// error state for good), EdxXmlArgumentException for bad names, values and surrogates, and
// EdxXmlException for a duplicate attribute.
class TdxXmlWellFormedWriter {
 public:
  explicit TdxXmlWellFormedWriter(std::unique_ptr<TdxXmlEncodedRawTextWriter> AWriter);
  ~TdxXmlWellFormedWriter();

  const TdxXmlWriterSettings& Settings() const;
  TdxXmlWriterState State() const { return FState; }

  void WriteStartDocument();
  void WriteEndDocument();  // ends every open element
  void WriteStartElement(UStringView APrefix, UStringView ALocalName, UStringView ANamespace);
  void WriteAttributeString(UStringView APrefix, UStringView ALocalName, UStringView AValue,
                            UStringView ANamespace);
  void WriteAttributeString(UStringView ALocalName, UStringView AValue);
  void WriteAttributeString(UStringView ALocalName, std::string_view AValue);  // UTF-8 value
  void WriteAttributeInteger(UStringView ALocalName, int64_t AValue);
  void WriteAttributeFloat(UStringView ALocalName, float AValue);
  void WriteAttributeBoolean(UStringView ALocalName, bool AValue);
  void WriteString(UStringView AText);
  void WriteString(std::string_view AUtf8);
  void WriteRaw(std::string_view AMarkup);
  void WriteEndElement();
  void WriteFullEndElement();
  void Flush();
  void Close();

 private:
  struct TAttributeName {
    UString Prefix, LocalName;
  };
  // An open element. Its slot is reused by the next element at the same depth, which keeps the
  // attribute names of the last start tag written there: elements of a kind repeat their
  // attributes in one order, so names found again in their slots need no second check.
  struct TElement {
    UString Prefix, LocalName;
    size_t NamespaceTop;  // namespace stack height when the element started
    std::vector<TAttributeName> Attributes;
    size_t DistinctAttributes = 0;  // Attributes[0 .. this) differ from each other
  };
  enum class TNamespaceKind { Written, NeedToWrite, Implied, Special };
  struct TNamespace {
    UString Prefix, Name;
    TNamespaceKind Kind;
  };

  void CheckUsable() const;
  [[noreturn]] void RaiseToken(TdxXmlWriterToken AToken) const;
  void AdvanceForElement();
  void CloseStartTag();  // pending declarations, then ">"
  void WritePendingNamespaces();
  void EndElement(bool AFull);
  void PushNamespace(UStringView APrefix, UStringView AName, TNamespaceKind AKind);
  const TNamespace* FindPrefix(UStringView APrefix) const;
  bool LookupPrefix(UStringView ANamespace, UStringView& APrefix) const;
  void StartAttribute(UStringView APrefix, UStringView ALocalName);
  void CheckDuplicate(UStringView APrefix, UStringView ALocalName);
  void WriteDeclaration(UStringView APrefix, UStringView AName);
  void BeginText();
  void WriteAttributeRaw(UStringView ALocalName, std::string_view AAscii);

  std::unique_ptr<TdxXmlEncodedRawTextWriter> FWriter;
  TdxXmlWriterState FState = TdxXmlWriterState::Start;
  std::vector<TElement> FElements;
  size_t FDepth = 0;  // open elements (FElements keeps its entries for reuse)
  std::vector<TNamespace> FNamespaces;
  size_t FNamespaceTop = 0;
  size_t FAttributeTop = 0;  // attributes written in the open start tag
  int FGeneratedPrefixes = 0;
};

// The writer the parts use. Destroying it closes it, which ends every element still open
// unless the writer is in the error state; a failure while closing in the destructor is
// dropped, so call Flush or Close first to learn of it.
class TdxXmlWriter {
 public:
  // The settings are owned by the writer; without settings the defaults apply.
  explicit TdxXmlWriter(TStream* AStream,
                        std::unique_ptr<TdxXmlWriterSettings> ASettings = nullptr);
  TdxXmlWriter(TStream* AStream, const TdxXmlWriterSettings& ASettings);
  ~TdxXmlWriter();
  TdxXmlWriter(const TdxXmlWriter&) = delete;
  TdxXmlWriter& operator=(const TdxXmlWriter&) = delete;

  const TdxXmlWriterSettings& Settings() const { return FWriter->Settings(); }
  TdxXmlWriterState State() const { return FWriter->State(); }

  void WriteStartDocument() { FWriter->WriteStartDocument(); }
  void WriteEndDocument() { FWriter->WriteEndDocument(); }
  // Without a namespace name the element takes the default namespace in scope. With one and
  // no prefix, the prefix bound to it is used, or the default namespace is declared. With a
  // prefix and no namespace name, the prefix must be bound.
  void WriteStartElement(UStringView ALocalName) { FWriter->WriteStartElement({}, ALocalName, {}); }
  void WriteStartElement(UStringView ALocalName, UStringView ANamespace) {
    FWriter->WriteStartElement({}, ALocalName, ANamespace);
  }
  void WriteStartElement(UStringView APrefix, UStringView ALocalName, UStringView ANamespace) {
    FWriter->WriteStartElement(APrefix, ALocalName, ANamespace);
  }
  // Prefix "xmlns" (or the name "xmlns" alone) declares a namespace, written at once; "xml"
  // with "space" takes "default" or "preserve" only.
  void WriteAttributeString(UStringView APrefix, UStringView ALocalName, UStringView AValue,
                            UStringView ANamespace) {
    FWriter->WriteAttributeString(APrefix, ALocalName, AValue, ANamespace);
  }
  void WriteAttributeString(UStringView ALocalName, UStringView AValue) {
    FWriter->WriteAttributeString(ALocalName, AValue);
  }
  void WriteAttributeString(UStringView ALocalName, std::string_view AValue) {
    FWriter->WriteAttributeString(ALocalName, AValue);
  }
  void WriteAttributeInteger(UStringView ALocalName, int64_t AValue) {
    FWriter->WriteAttributeInteger(ALocalName, AValue);
  }
  // The value is single precision: 8.43 is written as 8.43000030517578.
  void WriteAttributeFloat(UStringView ALocalName, float AValue) {
    FWriter->WriteAttributeFloat(ALocalName, AValue);
  }
  void WriteAttributeBoolean(UStringView ALocalName, bool AValue) {
    FWriter->WriteAttributeBoolean(ALocalName, AValue);
  }
  // Escaped element text; an empty text writes nothing at all (the element keeps its short
  // form).
  void WriteString(UStringView AText) { FWriter->WriteString(AText); }
  void WriteString(std::string_view AUtf8) { FWriter->WriteString(AUtf8); }  // 8-bit text
  void WriteValue(UStringView AText) { FWriter->WriteString(AText); }
  // Markup the caller has composed, written as it stands where text could go (it closes an open
  // start tag): UTF-8, neither checked nor escaped, so it must be well-formed content on its
  // own. For the parts' bulk, whose elements are fixed ASCII markup around numbers.
  void WriteRaw(std::string_view AMarkup) { FWriter->WriteRaw(AMarkup); }
  void WriteElementString(UStringView ALocalName, UStringView AValue);
  // Like WriteElementString, with xml:space="preserve" before a text that needs it.
  void WriteElementStringEx(UStringView ALocalName, UStringView AValue);
  void WriteEndElement() { FWriter->WriteEndElement(); }
  void WriteFullEndElement() { FWriter->WriteFullEndElement(); }
  void Flush() { FWriter->Flush(); }
  void Close() { FWriter->Close(); }

 private:
  std::unique_ptr<TdxXmlWellFormedWriter> FWriter;
};

}  // namespace halvenk
