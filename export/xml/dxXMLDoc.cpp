/*
 * Builds an XML tree in memory and serialises it. Attributes keep their values as UTF-16 text in
 * insertion order, and nodes own their children and point back to their parent. The document saves
 * the children of its nameless root after an XML declaration. Write walks the tree depth first,
 * escapes values and text with TdxXMLHelper::EncodeString, and appends UTF-8 to one string that is
 * handed to the stream in a single write.
 */
#include "export/xml/dxXMLDoc.h"

#include "export/xml/dxXMLHelper.h"

namespace halvenk {

namespace {

constexpr std::string_view kXmlSpace = "xml:space";

}  // namespace

// Every other overload converts its value to text and ends here; duplicate names are not checked,
// so two attributes of one name can both be written.
TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, UStringView AValue) {
  FItems.push_back({std::string(AName), UString(AValue)});
  return FItems.back();
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, const char* AValue) {
  return Add(AName, UStringView(FromUtf8(AValue)));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, std::string_view AValue) {
  return Add(AName, UStringView(FromUtf8(AValue)));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, const char16_t* AValue) {
  return Add(AName, UStringView(AValue));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, const UString& AValue) {
  return Add(AName, UStringView(AValue));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, int AValue) {
  return Add(AName, int64_t(AValue));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, int64_t AValue) {
  return Add(AName, UStringView(IntToStr(AValue)));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, bool AValue) {
  return Add(AName, UStringView(AValue ? u"1" : u"0"));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::Add(std::string_view AName, double AValue) {
  char buf[dxNumberTextSize];
  return Add(AName, dxFloatToText(AValue, buf));
}

TdxXMLNodeAttribute& TdxXMLNodeAttributes::SetValue(std::string_view AName, UStringView AValue) {
  if (TdxXMLNodeAttribute* a = Find(AName)) {
    a->Value.assign(AValue);
    return *a;
  }
  return Add(AName, AValue);
}

TdxXMLNodeAttribute* TdxXMLNodeAttributes::Find(std::string_view AName) {
  for (TdxXMLNodeAttribute& a : FItems)
    if (a.Name == AName) return &a;
  return nullptr;
}

const TdxXMLNodeAttribute* TdxXMLNodeAttributes::Find(std::string_view AName) const {
  for (const TdxXMLNodeAttribute& a : FItems)
    if (a.Name == AName) return &a;
  return nullptr;
}

bool TdxXMLNodeAttributes::Remove(std::string_view AName) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it) {
    if (it->Name == AName) {
      FItems.erase(it);
      return true;
    }
  }
  return false;
}

TdxXMLNode::TdxXMLNode(std::string_view AName) : FName(AName) {}
TdxXMLNode::~TdxXMLNode() = default;

std::unique_ptr<TdxXMLNode> TdxXMLNode::CreateChild(std::string_view AName) {
  return std::make_unique<TdxXMLNode>(AName);
}

// Children are made through the virtual CreateChild, so a spreadsheet node's children are
// spreadsheet nodes and get its text cut too; the parent pointer is set here.
TdxXMLNode& TdxXMLNode::AddChild(std::string_view AName) {
  FChildren.push_back(CreateChild(AName));
  FChildren.back()->FParent = this;
  return *FChildren.back();
}

TdxXMLNode* TdxXMLNode::FindChild(std::string_view AName) const {
  for (const auto& child : FChildren)
    if (child->FName == AName) return child.get();
  return nullptr;
}

void TdxXMLNode::Write(std::string& AOut, bool AAutoIndent, int ADepth) {
  const UString text = TextToSave();
  // Write changes the node itself: xml:space="preserve" is set, and appended at the end if absent,
  // when the saved text needs it, and removed otherwise, so a value a caller set is overwritten or
  // dropped; the test runs on the text after the cut.
  if (TdxXMLHelper::IsPreserveSpacesNeeded(text)) FAttributes.SetValue(kXmlSpace, u"preserve");
  else FAttributes.Remove(kXmlSpace);
  AOut += '<';
  AOut += FName;
  for (const TdxXMLNodeAttribute& a : FAttributes) {
    AOut += ' ';
    AOut += a.Name;
    AOut += "=\"";
    // Attribute values are escaped with ARemoveLineBreaks, so CR and LF in them come out as spaces
    // rather than character references.
    AOut += ToUtf8(TdxXMLHelper::EncodeString(a.Value, true));
    AOut += '"';
  }
  if (text.empty() && FChildren.empty()) {
    AOut += "/>";
    return;
  }
  AOut += '>';
  // The text goes before all children, so a node with both is saved as mixed content with the text
  // first.
  AOut += ToUtf8(TdxXMLHelper::EncodeString(text, false));
  for (const auto& child : FChildren) {
    if (AAutoIndent) AOut += "\r\n" + std::string(size_t(2 * (ADepth + 1)), ' ');
    child->Write(AOut, AAutoIndent, ADepth + 1);
  }
  // With auto-indent the closing tag gets its own line at the node's depth only when there are
  // children; a text-only element stays on one line.
  if (AAutoIndent && !FChildren.empty()) AOut += "\r\n" + std::string(size_t(2 * ADepth), ' ');
  AOut += "</";
  AOut += FName;
  AOut += '>';
}

std::unique_ptr<TdxXMLNode> TdxSpreadSheetXMLNode::CreateChild(std::string_view AName) {
  return std::make_unique<TdxSpreadSheetXMLNode>(AName);
}

UString TdxSpreadSheetXMLNode::TextToSave() const {
  const UString& text = Text();
  size_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF;
    // Lone surrogates are saved as U+FFFD, three bytes.
    size_t n = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    // Cuts before the character that would pass the limit: 32,766 ASCII characters followed by "é"
    // (two bytes) give 32,768 > 32,767, so the text is cut to its first 32,766 units.
    if (bytes + n > MaxTextBytes) return text.substr(0, i);
    bytes += n;
    if (pair) ++i;
  }
  return text;
}

TdxXMLDocument::TdxXMLDocument() : TdxXMLDocument(std::make_unique<TdxXMLNode>()) {}

TdxXMLDocument::TdxXMLDocument(std::unique_ptr<TdxXMLNode> ARoot) : FRoot(std::move(ARoot)) {}

TdxXMLDocument::~TdxXMLDocument() = default;

void TdxXMLDocument::SaveToStream(TStream& AStream) {
  Encoding = "UTF-8";
  std::string out = "<?xml";
  auto declare = [&](std::string_view name, const std::string& value) {
    if (value.empty()) return;
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
  };
  declare("version", Version);
  declare("encoding", Encoding);
  declare("standalone", Standalone);
  out += "?>\r\n";
  // Only the root's children are written; the nameless root itself produces no tag.
  for (size_t i = 0; i < FRoot->Count(); ++i) {
    if (AutoIndent && i > 0) out += "\r\n";
    FRoot->Items(i).Write(out, AutoIndent, 0);
  }
  AStream.WriteBuffer(out.data(), out.size());
}

TdxSpreadSheetXMLDocument::TdxSpreadSheetXMLDocument()
    : TdxXMLDocument(std::make_unique<TdxSpreadSheetXMLNode>()) {
  Standalone = "yes";
}

}  // namespace halvenk
