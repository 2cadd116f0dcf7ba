/*
 * Implements the call-sequence layer of the streaming XML writer. Each public write checks the
 * state, runs inside Guarded so that any throw leaves the writer in Error, and forwards formatted
 * pieces to the raw text writer. Open elements sit in FElements below FDepth, and namespace
 * bindings sit in the FNamespaces stack below FNamespaceTop. Both vectors keep the entries above
 * their tops, so later elements reuse those strings and attribute-name slots. Declarations an
 * element needs are pushed as NeedToWrite and written just before its start tag closes. Ending an
 * element cuts the namespace stack back to the height it had when the element started.
 */
#include "export/xml/dxXMLWriter.h"

#include "export/xml/dxXMLCharClasses.h"
#include "export/xml/dxXMLRawTextWriter.h"
#include "platform/rtl/Format.h"

namespace halvenk {

using namespace xml_detail;

namespace {

// Namespace names bound to the reserved prefixes xmlns and xml; the constructor pushes both as
// Special, so they are never written as declarations.
constexpr char16_t kXmlnsNamespace[] = u"http://www.w3.org/2000/xmlns/";
constexpr char16_t kXmlNamespace[] = u"http://www.w3.org/XML/1998/namespace";

// The first code unit must have the ccNameStart class and each later one ccNameChar, looked up in
// the CharClasses table. A failure at index 2 is reported as the 3rd character, with its code
// formatted to at least four hex digits.
void CheckName(UStringView AName) {
  if (AName.empty()) throw EdxXmlArgumentException(u"The empty string is not a valid local name.");
  const uint8_t* classes = CharClasses();
  for (size_t i = 0; i < AName.size(); ++i) {
    uint8_t need = i == 0 ? ccNameStart : ccNameChar;
    if (!(classes[AName[i]] & need))
      throw EdxXmlArgumentException(
          Format(u"Invalid name character in \"%s\". The %d character, hexadecimal value %s, "
                 u"cannot be included in a name.",
                 {AName, int(i + 1), Format(u"0x%.4x", {unsigned(AName[i])})}));
  }
}

// Runs a writer operation; any failure leaves the writer in the error state for good. A catch
// rather than a failure guard: the writer runs this for every tag and value it writes, and a
// catch costs nothing until something throws, where a guard asks the runtime twice per call how
// many exceptions are under way.
template <class F>
void Guarded(TdxXmlWriterState& AState, F&& AOperation) {
  try {
    AOperation();
  } catch (...) {
    AState = TdxXmlWriterState::Error;
    throw;
  }
}

}  // namespace

void TdxXmlWriterSettings::Reset() {
  Encoding = TdxXmlEncoding::UTF8;
  OmitXmlDeclaration = false;
  NewLineHandling = TdxXmlNewLineHandling::Replace;
  NewLineChars = u"\r\n";
  Indent = true;
  IndentChars = u"  ";
  NewLineOnAttributes = false;
  NamespaceHandling = TdxXmlNamespaceHandling::Default;
  ConformanceLevel = TdxXmlConformanceLevel::Document;
  EncodeInvalidXmlCharAsUCS2 = false;
  CheckCharacters = true;
  WriteEndDocumentOnClose = true;
  MergeCDataSections = false;
  Standalone = TdxXmlStandalone::Omit;
  AutoXmlDeclaration = false;
}

// The bottom three entries are never popped, because every element records a NamespaceTop of at
// least 3. The Implied entry means FindPrefix always finds a binding for the empty prefix.
TdxXmlWellFormedWriter::TdxXmlWellFormedWriter(std::unique_ptr<TdxXmlEncodedRawTextWriter> AWriter)
    : FWriter(std::move(AWriter)) {
  PushNamespace(u"xmlns", kXmlnsNamespace, TNamespaceKind::Special);
  PushNamespace(u"xml", kXmlNamespace, TNamespaceKind::Special);
  PushNamespace(u"", u"", TNamespaceKind::Implied);
}

TdxXmlWellFormedWriter::~TdxXmlWellFormedWriter() = default;

const TdxXmlWriterSettings& TdxXmlWellFormedWriter::Settings() const { return FWriter->Settings(); }

void TdxXmlWellFormedWriter::CheckUsable() const {
  if (FState == TdxXmlWriterState::Closed || FState == TdxXmlWriterState::Error)
    throw EdxXmlInvalidOperationException(u"The Writer is closed or in error state.");
}

void TdxXmlWellFormedWriter::RaiseToken(TdxXmlWriterToken AToken) const {
  // The message carries enum ordinals. For example, a second root in Document conformance reports
  // token 2 in state 5.
  throw EdxXmlInvalidOperationException(
      Format(u"Token ord=%d in state ord=%d would result in an invalid XML document.",
             {int(AToken), int(FState)}));
}

void TdxXmlWellFormedWriter::PushNamespace(UStringView APrefix, UStringView AName,
                                           TNamespaceKind AKind) {
  // Slots above the top are reused and assigned over, which keeps their string capacity.
  if (FNamespaceTop == FNamespaces.size()) FNamespaces.emplace_back();
  TNamespace& ns = FNamespaces[FNamespaceTop++];
  ns.Prefix.assign(APrefix);
  ns.Name.assign(AName);
  ns.Kind = AKind;
}

// Searches downward, so the innermost binding of a prefix wins. The returned pointer is
// invalidated by a later PushNamespace that grows the vector.
const TdxXmlWellFormedWriter::TNamespace* TdxXmlWellFormedWriter::FindPrefix(
    UStringView APrefix) const {
  for (size_t i = FNamespaceTop; i-- > 0;)
    if (FNamespaces[i].Prefix == APrefix) return &FNamespaces[i];
  return nullptr;
}

// The prefix in scope bound to ANamespace (the innermost binding of that prefix must be it).
bool TdxXmlWellFormedWriter::LookupPrefix(UStringView ANamespace, UStringView& APrefix) const {
  for (size_t i = FNamespaceTop; i-- > 0;) {
    const TNamespace& ns = FNamespaces[i];
    // Skips shadowed bindings. If p is bound to A in an outer element and to B in an inner one,
    // looking up A reaches the outer entry, but FindPrefix("p") returns the inner one, so that
    // entry is rejected.
    if (ns.Name == ANamespace && FindPrefix(ns.Prefix) == &ns) {
      APrefix = ns.Prefix;
      return true;
    }
  }
  return false;
}

void TdxXmlWellFormedWriter::WritePendingNamespaces() {
  // Only bindings pushed since the innermost open element started are considered. They are written
  // from the top down, in reverse push order, and marked Written, so a second call writes nothing.
  size_t from = FDepth > 0 ? FElements[FDepth - 1].NamespaceTop : FNamespaceTop;
  for (size_t i = FNamespaceTop; i-- > from;) {
    TNamespace& ns = FNamespaces[i];
    if (ns.Kind != TNamespaceKind::NeedToWrite) continue;
    FWriter->WriteNamespaceDeclaration(ns.Prefix, ns.Name);
    ns.Kind = TNamespaceKind::Written;
  }
}

// Declarations are attributes of the start tag, so they must precede the '>'.
void TdxXmlWellFormedWriter::CloseStartTag() {
  WritePendingNamespaces();
  FWriter->StartElementContent();
  FState = TdxXmlWriterState::Content;
}

void TdxXmlWellFormedWriter::WriteStartDocument() {
  CheckUsable();
  Guarded(FState, [&] {
    if (FState != TdxXmlWriterState::Start) RaiseToken(TdxXmlWriterToken::StartDocument);
    // The declaration is written whatever the conformance level, unlike the automatic one in
    // AdvanceForElement.
    if (!Settings().OmitXmlDeclaration) FWriter->WriteXmlDeclaration(Settings().Standalone);
    FState = TdxXmlWriterState::Prolog;
  });
}

void TdxXmlWellFormedWriter::WriteEndDocument() {
  CheckUsable();
  Guarded(FState, [&] {
    // In Document conformance, ending without any root element raises. Open elements whose start
    // tags are still open end in short form.
    if (Settings().ConformanceLevel == TdxXmlConformanceLevel::Document &&
        (FState == TdxXmlWriterState::Start || FState == TdxXmlWriterState::Prolog))
      RaiseToken(TdxXmlWriterToken::EndDocument);
    while (FDepth > 0) EndElement(false);
  });
}

void TdxXmlWellFormedWriter::AdvanceForElement() {
  const TdxXmlWriterSettings& s = Settings();
  switch (FState) {
    case TdxXmlWriterState::Start:
      // The declaration is written here only when WriteStartDocument was not called, since that
      // call moves the state to Prolog.
      if (!s.OmitXmlDeclaration &&
          (s.ConformanceLevel == TdxXmlConformanceLevel::Document || s.AutoXmlDeclaration))
        FWriter->WriteXmlDeclaration(s.Standalone);
      break;
    case TdxXmlWriterState::Prolog:
    case TdxXmlWriterState::Content: break;
    case TdxXmlWriterState::Element: CloseStartTag(); break;
    case TdxXmlWriterState::AfterRoot:
      // A second top-level element is allowed only outside Document conformance.
      if (s.ConformanceLevel == TdxXmlConformanceLevel::Document)
        RaiseToken(TdxXmlWriterToken::StartElement);
      break;
    default: RaiseToken(TdxXmlWriterToken::StartElement);
  }
}

void TdxXmlWellFormedWriter::WriteStartElement(UStringView APrefix, UStringView ALocalName,
                                               UStringView ANamespace) {
  CheckUsable();
  Guarded(FState, [&] {
    // A name already held by the element slot at this depth was checked when it was stored.
    const TElement* slot = FDepth < FElements.size() ? &FElements[FDepth] : nullptr;
    // The element slot at this depth still holds the names of the last element written there, so
    // repeated names skip the character check.
    if (!slot || slot->LocalName != ALocalName) CheckName(ALocalName);
    if (!APrefix.empty() && (!slot || slot->Prefix != APrefix)) CheckName(APrefix);
    AdvanceForElement();
    // Taken before any push, so bindings added for this element lie above its NamespaceTop and are
    // popped when it ends.
    const size_t namespace_top = FNamespaceTop;
    UStringView prefix = APrefix;
    if (prefix.empty()) {
      // With a namespace and no prefix, the element reuses a bound prefix, which may be non-empty;
      // otherwise it declares the default namespace. With neither, the default namespace in scope
      // applies and nothing is pushed.
      if (!ANamespace.empty() && !LookupPrefix(ANamespace, prefix)) {
        prefix = UStringView();
        PushNamespace(u"", ANamespace, TNamespaceKind::NeedToWrite);
      }
    } else {
      const TNamespace* bound = FindPrefix(prefix);
      if (ANamespace.empty()) {
        // A prefix without a namespace name must already be bound to a non-empty name. A prefix
        // bound to a different name is rebound for this element, shadowing the outer binding.
        if (!bound || bound->Name.empty())
          throw EdxXmlArgumentException(u"Cannot use a prefix with an empty namespace.");
      } else if (!bound || bound->Name != ANamespace) {
        PushNamespace(prefix, ANamespace, TNamespaceKind::NeedToWrite);
      }
    }
    if (FDepth == FElements.size()) FElements.emplace_back();
    TElement& e = FElements[FDepth++];
    if (e.Prefix != prefix) e.Prefix.assign(prefix);
    if (e.LocalName != ALocalName) e.LocalName.assign(ALocalName);
    e.NamespaceTop = namespace_top;
    // Resets only the count. The slot's Attributes and DistinctAttributes from its previous tag
    // stay, for StartAttribute's fast path.
    FAttributeTop = 0;
    // Writes the stored copies. The prefix view may point into FNamespaces, which a later push can
    // move.
    FWriter->WriteStartElement(e.Prefix, e.LocalName);
    FState = TdxXmlWriterState::Element;
  });
}

void TdxXmlWellFormedWriter::CheckDuplicate(UStringView APrefix, UStringView ALocalName) {
  TElement& e = FElements[FDepth - 1];
  // Compares against the attributes written so far in this tag.
  for (size_t i = 0; i < FAttributeTop; ++i)
    if (e.Attributes[i].LocalName == ALocalName && e.Attributes[i].Prefix == APrefix)
      throw EdxXmlException(Format(u"\"%s\" is a duplicate attribute name.", {ALocalName}));
  if (FAttributeTop == e.Attributes.size()) e.Attributes.emplace_back();
  TAttributeName& name = e.Attributes[FAttributeTop++];
  if (name.Prefix != APrefix) name.Prefix.assign(APrefix);
  if (name.LocalName != ALocalName) name.LocalName.assign(ALocalName);
  // Slots above FAttributeTop are stale names from an earlier tag, so the distinct run is cut to
  // what this tag has written. For example, an earlier tag wrote a,b,c; this tag writes a,b on the
  // fast path, then d replaces c in slot 2 and the run becomes 3.
  e.DistinctAttributes = FAttributeTop;
}

void TdxXmlWellFormedWriter::StartAttribute(UStringView APrefix, UStringView ALocalName) {
  if (FState != TdxXmlWriterState::Element) RaiseToken(TdxXmlWriterToken::StartAttribute);
  const TElement& e = FElements[FDepth - 1];
  const TAttributeName* slot =
      FAttributeTop < e.Attributes.size() ? &e.Attributes[FAttributeTop] : nullptr;
  const bool known = slot && slot->LocalName == ALocalName && slot->Prefix == APrefix;
  // A known name in the run of slots that differ from each other cannot repeat a name written
  // before it in this tag.
  if (known && FAttributeTop < e.DistinctAttributes) {
    ++FAttributeTop;
    return;
  }
  // A known name outside the run was checked when it was stored, so only the duplicate check
  // remains.
  if (!known) {
    CheckName(ALocalName);
    if (!APrefix.empty()) CheckName(APrefix);
  }
  CheckDuplicate(APrefix, ALocalName);
}

// An explicit namespace declaration: written at once and recorded as written.
void TdxXmlWellFormedWriter::WriteDeclaration(UStringView APrefix, UStringView AName) {
  if (!APrefix.empty() && AName.empty())
    throw EdxXmlArgumentException(u"Cannot use a prefix with an empty namespace.");
  // Only bindings made by the open element are compared. The same prefix with another name is a
  // duplicate; the message uses "xmlns" for the default namespace.
  const size_t from = FElements[FDepth - 1].NamespaceTop;
  for (size_t i = from; i < FNamespaceTop; ++i) {
    TNamespace& ns = FNamespaces[i];
    if (ns.Prefix != APrefix) continue;
    if (ns.Name != AName)
      throw EdxXmlException(Format(u"\"%s\" is a duplicate attribute name.",
                                   {APrefix.empty() ? UStringView(u"xmlns") : APrefix}));
    // A binding already pushed by WriteStartElement is written now and marked Written, so the tag
    // close does not write it again.
    if (ns.Kind == TNamespaceKind::NeedToWrite) ns.Kind = TNamespaceKind::Written;
    FWriter->WriteNamespaceDeclaration(APrefix, AName);
    return;
  }
  if (Settings().NamespaceHandling == TdxXmlNamespaceHandling::OmitDuplicates) {
    const TNamespace* bound = FindPrefix(APrefix);
    // With OmitDuplicates, an identical binding from an outer scope makes the call write and push
    // nothing.
    if (bound && bound->Name == AName) return;
  }
  PushNamespace(APrefix, AName, TNamespaceKind::Written);
  FWriter->WriteNamespaceDeclaration(APrefix, AName);
}

void TdxXmlWellFormedWriter::WriteAttributeString(UStringView APrefix, UStringView ALocalName,
                                                  UStringView AValue, UStringView ANamespace) {
  CheckUsable();
  Guarded(FState, [&] {
    if (FState != TdxXmlWriterState::Element) RaiseToken(TdxXmlWriterToken::StartAttribute);
    if (APrefix == u"xmlns" || (APrefix.empty() && ALocalName == u"xmlns")) {
      // The declaration is recorded as an attribute name, so declaring the same prefix twice in
      // one tag raises. Declarations bypass StartAttribute and its fast path.
      CheckName(ALocalName);
      CheckDuplicate(APrefix, ALocalName);
      WriteDeclaration(APrefix.empty() ? UStringView() : ALocalName, AValue);
      return;
    }
    UStringView prefix = APrefix;
    // The xml prefix is bound as Special, so no declaration is pushed and ANamespace is ignored;
    // only the xml:space value is checked.
    if (prefix == u"xml") {
      if (ALocalName == u"space" && AValue != u"default" && AValue != u"preserve")
        throw EdxXmlArgumentException(Format(u"\"%s\" is an invalid xml:space value.", {AValue}));
    } else if (!prefix.empty()) {
      const TNamespace* bound = FindPrefix(prefix);
      if (ANamespace.empty()) {
        if (!bound || bound->Name.empty())
          throw EdxXmlArgumentException(u"Cannot use a prefix with an empty namespace.");
      } else if (!bound || bound->Name != ANamespace) {
        PushNamespace(prefix, ANamespace, TNamespaceKind::NeedToWrite);
      }
    } else if (!ANamespace.empty()) {
      // Attributes take no default namespace: a namespaced one needs a prefix.
      if (!LookupPrefix(ANamespace, prefix) || prefix.empty()) {
        UString generated = u"p" + IntToStr(++FGeneratedPrefixes);
        PushNamespace(generated, ANamespace, TNamespaceKind::NeedToWrite);
        // Views the stored copy, because generated is destroyed when this block ends and prefix is
        // used after it.
        prefix = FNamespaces[FNamespaceTop - 1].Prefix;
      }
    }
    // Repeats the Element state check, then checks the name and duplicates before any bytes are
    // written.
    StartAttribute(prefix, ALocalName);
    FWriter->WriteStartAttribute(prefix, ALocalName);
    FWriter->WriteAttributeText(AValue);
    FWriter->WriteEndAttribute();
  });
}

void TdxXmlWellFormedWriter::WriteAttributeString(UStringView ALocalName, UStringView AValue) {
  // The bare name xmlns is routed to the full overload, where it becomes a default-namespace
  // declaration.
  if (ALocalName == u"xmlns") {
    WriteAttributeString({}, ALocalName, AValue, {});
    return;
  }
  CheckUsable();
  Guarded(FState, [&] {
    StartAttribute({}, ALocalName);
    FWriter->WriteStartAttribute({}, ALocalName);
    FWriter->WriteAttributeText(AValue);
    FWriter->WriteEndAttribute();
  });
}

void TdxXmlWellFormedWriter::WriteAttributeString(UStringView ALocalName, std::string_view AValue) {
  if (ALocalName == u"xmlns") {
    // Only the declaration path converts the UTF-8 value; otherwise the raw writer encodes UTF-8
    // text itself.
    WriteAttributeString({}, ALocalName, FromUtf8(AValue), {});
    return;
  }
  CheckUsable();
  Guarded(FState, [&] {
    StartAttribute({}, ALocalName);
    FWriter->WriteStartAttribute({}, ALocalName);
    FWriter->WriteAttributeText(AValue);
    FWriter->WriteEndAttribute();
  });
}

void TdxXmlWellFormedWriter::WriteAttributeRaw(UStringView ALocalName, std::string_view AAscii) {
  CheckUsable();
  Guarded(FState, [&] {
    StartAttribute({}, ALocalName);
    FWriter->WriteStartAttribute({}, ALocalName);
    // The value bytes are copied with no escaping or check, so callers pass only text that needs
    // none.
    FWriter->WriteAscii(AAscii);
    FWriter->WriteEndAttribute();
  });
}

void TdxXmlWellFormedWriter::WriteAttributeInteger(UStringView ALocalName, int64_t AValue) {
  char buf[dxNumberTextSize];
  // The returned view points into buf, which outlives its use in this call.
  WriteAttributeRaw(ALocalName, dxIntToText(AValue, buf));
}

void TdxXmlWellFormedWriter::WriteAttributeFloat(UStringView ALocalName, float AValue) {
  char buf[dxNumberTextSize];
  WriteAttributeRaw(ALocalName, dxFloatToText(double(AValue), buf));
}

void TdxXmlWellFormedWriter::WriteAttributeBoolean(UStringView ALocalName, bool AValue) {
  WriteAttributeRaw(ALocalName, AValue ? "true" : "false");
}

// Text may follow a start tag or other content; top-level text only outside Document
// conformance.
void TdxXmlWellFormedWriter::BeginText() {
  switch (FState) {
    // Closing the start tag moves the state to Content. Top-level text outside Document
    // conformance leaves the state as it was, so a later element can still write the declaration
    // from Start.
    case TdxXmlWriterState::Element: CloseStartTag(); break;
    case TdxXmlWriterState::Content: break;
    case TdxXmlWriterState::Start:
    case TdxXmlWriterState::Prolog:
    case TdxXmlWriterState::AfterRoot:
      if (Settings().ConformanceLevel == TdxXmlConformanceLevel::Document)
        RaiseToken(TdxXmlWriterToken::Text);
      break;
    default: RaiseToken(TdxXmlWriterToken::Text);
  }
}

void TdxXmlWellFormedWriter::WriteString(UStringView AText) {
  CheckUsable();
  // Returning before BeginText leaves an open start tag open, so the element can still end in
  // short form.
  if (AText.empty()) return;
  Guarded(FState, [&] {
    BeginText();
    FWriter->WriteText(AText);
  });
}

void TdxXmlWellFormedWriter::WriteString(std::string_view AUtf8) {
  CheckUsable();
  if (AUtf8.empty()) return;
  Guarded(FState, [&] {
    BeginText();
    FWriter->WriteText(AUtf8);
  });
}

void TdxXmlWellFormedWriter::WriteRaw(std::string_view AMarkup) {
  CheckUsable();
  if (AMarkup.empty()) return;
  Guarded(FState, [&] {
    BeginText();
    // Like attribute raw values, the markup bypasses the escaping path entirely.
    FWriter->WriteAscii(AMarkup);
  });
}

void TdxXmlWellFormedWriter::EndElement(bool AFull) {
  TElement& e = FElements[FDepth - 1];
  // With an open start tag, AFull false gives pending declarations then " />". AFull true gives
  // declarations, '>' and then "</p:name>". After content, the end tag is always the long form.
  if (FState == TdxXmlWriterState::Element) {
    WritePendingNamespaces();
    if (AFull) FWriter->StartElementContent();
    FWriter->WriteEndElement(e.Prefix, e.LocalName, !AFull);
  } else {
    FWriter->WriteEndElement(e.Prefix, e.LocalName, false);
  }
  // Drops every binding the element added; the FElements entry stays for reuse.
  FNamespaceTop = e.NamespaceTop;
  FAttributeTop = 0;
  --FDepth;
  FState = FDepth > 0 ? TdxXmlWriterState::Content : TdxXmlWriterState::AfterRoot;
}

void TdxXmlWellFormedWriter::WriteEndElement() {
  CheckUsable();
  Guarded(FState, [&] {
    if (FDepth == 0) throw EdxXmlInvalidOperationException(u"There was no XML start tag open.");
    EndElement(false);
  });
}

void TdxXmlWellFormedWriter::WriteFullEndElement() {
  CheckUsable();
  Guarded(FState, [&] {
    if (FDepth == 0) throw EdxXmlInvalidOperationException(u"There was no XML start tag open.");
    EndElement(true);
  });
}

void TdxXmlWellFormedWriter::Flush() {
  CheckUsable();
  Guarded(FState, [&] { FWriter->Flush(); });
}

void TdxXmlWellFormedWriter::Close() {
  // Returning in Error means the destructor never writes after a failure.
  if (FState == TdxXmlWriterState::Closed || FState == TdxXmlWriterState::Error) return;
  Guarded(FState, [&] {
    // With WriteEndDocumentOnClose off, open elements stay unterminated but the buffer is still
    // flushed. A failing flush leaves Error rather than Closed.
    if (Settings().WriteEndDocumentOnClose)
      while (FDepth > 0) EndElement(false);
    FWriter->Flush();
    FState = TdxXmlWriterState::Closed;
  });
}

TdxXmlWriter::TdxXmlWriter(TStream* AStream, std::unique_ptr<TdxXmlWriterSettings> ASettings)
    : FWriter(std::make_unique<TdxXmlWellFormedWriter>(
          std::make_unique<TdxXmlEncodedRawTextWriter>(AStream, std::move(ASettings)))) {}

TdxXmlWriter::TdxXmlWriter(TStream* AStream, const TdxXmlWriterSettings& ASettings)
    : TdxXmlWriter(AStream, std::make_unique<TdxXmlWriterSettings>(ASettings)) {}

TdxXmlWriter::~TdxXmlWriter() {
  try {
    FWriter->Close();
  } catch (...) {
    // A destructor cannot report; Close or Flush first to learn of a failure.
  }
}

void TdxXmlWriter::WriteElementString(UStringView ALocalName, UStringView AValue) {
  WriteStartElement(ALocalName);
  // An empty value skips WriteString, so the element is written as "<name />".
  if (!AValue.empty()) WriteString(AValue);
  WriteEndElement();
}

void TdxXmlWriter::WriteElementStringEx(UStringView ALocalName, UStringView AValue) {
  WriteStartElement(ALocalName);
  if (!AValue.empty()) {
    if (TdxXMLHelper::IsPreserveSpacesNeeded(AValue))
      WriteAttributeString(u"xml", u"space", u"preserve", {});
    WriteString(AValue);
  }
  WriteEndElement();
}

}  // namespace halvenk
