// The core document properties part "docProps/core.xml".
#pragma once

#include "export/xlsx/dxSpreadSheetXLSXBuilders.h"

namespace halvenk {

class TdxSpreadSheetXLSXWriterMetadataBuilder : public TdxSpreadSheetXLSXWriterCustomXMLBuilder {
 public:
  using TdxSpreadSheetXLSXWriterCustomXMLBuilder::TdxSpreadSheetXLSXWriterCustomXMLBuilder;
  UString GetContentRelationship() const override;
  UString GetContentType() const override;
  // cp:coreProperties with dc:title, dc:subject, dc:creator, cp:keywords, dc:description,
  // cp:lastModifiedBy, cp:lastPrinted, dcterms:created, dcterms:modified, each only when set.
  void ExecuteCore(TdxXmlWriter& AWriter) override;
};

}  // namespace halvenk
