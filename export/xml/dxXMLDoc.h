// The XML tree of the small package parts (content types, relationships, workbook): built
// completely in memory, then saved once. Names are 8-bit (ASCII on the package road), texts and
// attribute values UTF-16; attributes keep their insertion order; nothing is sorted or merged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

struct TdxXMLNodeAttribute {
  std::string Name;
  UString Value;
};

class TdxXMLNodeAttributes {
 public:
  // Appends an attribute; values are stored as text: 8-bit values decoded as UTF-8, integers in
  // decimal, booleans as "1"/"0", floats in the general form with 15 significant digits.
  TdxXMLNodeAttribute& Add(std::string_view AName, const char* AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, std::string_view AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, UStringView AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, const char16_t* AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, const UString& AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, int AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, int64_t AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, bool AValue);
  TdxXMLNodeAttribute& Add(std::string_view AName, double AValue);
  // Replaces the value of the first attribute of that name, or appends one.
  TdxXMLNodeAttribute& SetValue(std::string_view AName, UStringView AValue);
  TdxXMLNodeAttribute* Find(std::string_view AName);
  const TdxXMLNodeAttribute* Find(std::string_view AName) const;
  bool Remove(std::string_view AName);  // the first of that name

  size_t Count() const { return FItems.size(); }
  const TdxXMLNodeAttribute& operator[](size_t AIndex) const { return FItems[AIndex]; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<TdxXMLNodeAttribute> FItems;
};

class TdxXMLNode {
 public:
  explicit TdxXMLNode(std::string_view AName = {});
  virtual ~TdxXMLNode();
  TdxXMLNode(const TdxXMLNode&) = delete;
  TdxXMLNode& operator=(const TdxXMLNode&) = delete;

  const std::string& Name() const { return FName; }
  const UString& Text() const { return FText; }
  void SetText(UStringView AText) { FText.assign(AText); }
  TdxXMLNodeAttributes& Attributes() { return FAttributes; }
  const TdxXMLNodeAttributes& Attributes() const { return FAttributes; }
  TdxXMLNode* Parent() const { return FParent; }

  TdxXMLNode& AddChild(std::string_view AName);  // appended, of this node's class
  size_t Count() const { return FChildren.size(); }
  TdxXMLNode& Items(size_t AIndex) const { return *FChildren[AIndex]; }
  TdxXMLNode* FindChild(std::string_view AName) const;

  // Serialises this node and its children (used by TdxXMLDocument::SaveToStream). Adjusts the
  // node's xml:space attribute to its text first.
  void Write(std::string& AOut, bool AAutoIndent, int ADepth);

 protected:
  virtual std::unique_ptr<TdxXMLNode> CreateChild(std::string_view AName);
  // The text as it is saved; the spreadsheet node cuts long texts.
  virtual UString TextToSave() const { return FText; }

 private:
  std::string FName;
  UString FText;
  TdxXMLNodeAttributes FAttributes;
  std::vector<std::unique_ptr<TdxXMLNode>> FChildren;
  TdxXMLNode* FParent = nullptr;
};

// A node whose text is cut to its first 32,767 UTF-8 bytes when saved (the cell text limit of
// the spreadsheet format); a character that would straddle the cut is dropped whole.
class TdxSpreadSheetXMLNode : public TdxXMLNode {
 public:
  static constexpr size_t MaxTextBytes = 32767;
  using TdxXMLNode::TdxXMLNode;

 protected:
  std::unique_ptr<TdxXMLNode> CreateChild(std::string_view AName) override;
  UString TextToSave() const override;
};

class TdxXMLDocument {
 public:
  TdxXMLDocument();
  virtual ~TdxXMLDocument();
  TdxXMLDocument(const TdxXMLDocument&) = delete;
  TdxXMLDocument& operator=(const TdxXMLDocument&) = delete;

  // The nameless root; its children are the document's elements.
  TdxXMLNode& Root() { return *FRoot; }

  std::string Version = "1.0";
  std::string Encoding = "UTF-8";  // set to "UTF-8" again at every save
  std::string Standalone;
  bool AutoIndent = false;  // CR LF and two spaces per level before child elements

  // "<?xml" with version, encoding and standalone (each only when not empty), "?>", CR LF,
  // then the elements; nothing follows the last one. Stream errors propagate.
  void SaveToStream(TStream& AStream);

 protected:
  explicit TdxXMLDocument(std::unique_ptr<TdxXMLNode> ARoot);

 private:
  std::unique_ptr<TdxXMLNode> FRoot;
};

// The package writer's documents: standalone="yes", spreadsheet nodes.
class TdxSpreadSheetXMLDocument : public TdxXMLDocument {
 public:
  TdxSpreadSheetXMLDocument();
};

}  // namespace halvenk
