/*
 * Builds a relationships part as an XML tree. The constructor adds the namespaced Relationships
 * root, AddRelationship appends children and numbers them, and GetRelationshipId looks one up by
 * target.
 */
#include "export/xlsx/dxSpreadSheetXLSXRels.h"

#include "export/xlsx/dxSpreadSheetXLSXConsts.h"

namespace halvenk {

TdxSpreadSheetXLSXWriterRels::TdxSpreadSheetXLSXWriterRels()
    : FRelationships(Root().AddChild("Relationships")) {
  FRelationships.Attributes().Add("xmlns", sdxXLSXNamespacePackageRelationships);
}

UString TdxSpreadSheetXLSXWriterRels::AddRelationship(UStringView AType, UStringView ATarget,
                                                      bool AExternal) {
  TdxXMLNode& r = FRelationships.AddChild("Relationship");
  // Counted after the append, so the first call yields rId1 and the third yields rId3.
  UString id = u"rId" + IntToStr(int64_t(FRelationships.Count()));
  r.Attributes().Add("Id", UStringView(id));
  r.Attributes().Add("Type", AType);
  r.Attributes().Add("Target", ATarget);
  if (AExternal) r.Attributes().Add("TargetMode", u"External");
  return id;
}

UString TdxSpreadSheetXLSXWriterRels::GetRelationshipId(UStringView ATarget) const {
  for (size_t i = 0; i < FRelationships.Count(); ++i) {
    const TdxXMLNode& r = FRelationships.Items(i);
    const TdxXMLNodeAttribute* target = r.Attributes().Find("Target");
    if (target && target->Value == ATarget) {
      const TdxXMLNodeAttribute* id = r.Attributes().Find("Id");
      return id ? id->Value : UString();
    }
  }
  return UString();
}

}  // namespace halvenk
