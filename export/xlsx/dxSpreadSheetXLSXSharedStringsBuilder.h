// The shared strings part "xl/sharedStrings.xml": every string the worksheets registered, in
// first-use order; a cell's index is the string's position.
#pragma once

#include "export/xlsx/dxSpreadSheetXLSXBuilders.h"

namespace halvenk {

class TdxSpreadSheetFormattedSharedString;

class TdxSpreadSheetXLSXWriterSharedStringsBuilder
    : public TdxSpreadSheetXLSXWriterCustomXMLBuilder {
 public:
  using TdxSpreadSheetXLSXWriterCustomXMLBuilder::TdxSpreadSheetXLSXWriterCustomXMLBuilder;
  UString GetContentRelationship() const override;
  UString GetContentType() const override;
  // sst with count and uniqueCount (both the number of distinct strings), then one si each.
  void ExecuteCore(TdxXmlWriter& AWriter) override;
};

// The runs of one rich string: the text before the first run as a plain r, then per run an r
// with rPr (its font, when it has one) and the run's text.
class TdxSpreadSheetXLSXWriterFormattedStringBuilder {
 public:
  TdxSpreadSheetXLSXWriterFormattedStringBuilder(TdxSpreadSheetXLSXWriter& AOwner,
                                                 const TdxSpreadSheetFormattedSharedString& AString,
                                                 TdxXmlWriter& AWriter)
      : FOwner(AOwner), FString(AString), FWriter(AWriter) {}
  void Execute();

 private:
  TdxSpreadSheetXLSXWriter& FOwner;
  const TdxSpreadSheetFormattedSharedString& FString;
  TdxXmlWriter& FWriter;
};

}  // namespace halvenk
