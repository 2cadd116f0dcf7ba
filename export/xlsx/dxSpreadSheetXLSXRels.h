// A relationships part: Relationships in the OPC relationships namespace, one Relationship per
// target with Id, Type, Target (and TargetMode "External"), ids "rId1", "rId2", ... in order.
#pragma once

#include "export/xml/dxXMLDoc.h"

namespace halvenk {

class TdxSpreadSheetXLSXWriterRels : public TdxSpreadSheetXMLDocument {
 public:
  TdxSpreadSheetXLSXWriterRels();

  // Appends a relationship and returns its id: "rId" and the number of relationships after
  // the append.
  UString AddRelationship(UStringView AType, UStringView ATarget, bool AExternal = false);
  // The id of the first relationship whose target equals ATarget exactly, or "".
  UString GetRelationshipId(UStringView ATarget) const;
  int Count() const { return int(FRelationships.Count()); }

 private:
  TdxXMLNode& FRelationships;
};

}  // namespace halvenk
