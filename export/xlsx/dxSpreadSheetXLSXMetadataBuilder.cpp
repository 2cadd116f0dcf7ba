/*
 * Writes the core document properties from the workbook's metadata options. The output is a
 * cp:coreProperties root with its namespace declarations, then one child element per property.
 * Text properties are skipped when empty and dates when they are not above zero, so an unset
 * workbook yields a root with no children.
 */
#include "export/xlsx/dxSpreadSheetXLSXMetadataBuilder.h"

#include "export/workbook/dxSpreadSheetCore.h"
#include "export/xlsx/dxSpreadSheetXLSXConsts.h"
#include "export/xlsx/dxSpreadSheetXLSXUtils.h"

namespace halvenk {

UString TdxSpreadSheetXLSXWriterMetadataBuilder::GetContentRelationship() const {
  return sdxXLSXCorePropertiesRelationship;
}

UString TdxSpreadSheetXLSXWriterMetadataBuilder::GetContentType() const {
  return sdxXLSXCorePropertiesContentType;
}

void TdxSpreadSheetXLSXWriterMetadataBuilder::ExecuteCore(TdxXmlWriter& AWriter) {
  const TdxSpreadSheetOptionsMetadata& m = SpreadSheet().OptionsMetadata();
  AWriter.WriteStartElement(u"cp", u"coreProperties", sdxXLSXNamespaceCoreProperties);
  // Namespace declarations are written as attributes with the xmlns prefix, so each prefix used
  // below is bound on the root.
  AWriter.WriteAttributeString(u"xmlns", u"xsi", sdxXLSXNamespaceXSI, {});
  AWriter.WriteAttributeString(u"xmlns", u"dcmitype", sdxXLSXNamespaceDCMIType, {});
  AWriter.WriteAttributeString(u"xmlns", u"dcterms", sdxXLSXNamespaceDCTerms, {});
  AWriter.WriteAttributeString(u"xmlns", u"dc", sdxXLSXNamespaceDC, {});

  auto text = [&](UStringView prefix, UStringView name, const UString& value) {
    if (value.empty()) return;
    AWriter.WriteStartElement(prefix, name, {});
    AWriter.WriteString(value);
    AWriter.WriteEndElement();
  };
  auto date = [&](UStringView prefix, UStringView name, TDateTime value, bool typed) {
    // Written as !(value > 0) so that any value not strictly above zero, including one that
    // compares false both ways, is skipped.
    if (!(value > 0)) return;
    AWriter.WriteStartElement(prefix, name, {});
    // Only created and modified pass typed, so only they carry xsi:type dcterms:W3CDTF;
    // lastPrinted is written bare.
    if (typed) AWriter.WriteAttributeString(u"xsi", u"type", u"dcterms:W3CDTF", {});
    AWriter.WriteString(TdxSpreadSheetXLSXUtils::EncodeDateTime(value));
    AWriter.WriteEndElement();
  };
  text(u"dc", u"title", m.Title());
  text(u"dc", u"subject", m.Subject());
  text(u"dc", u"creator", m.CreatedBy());
  text(u"cp", u"keywords", m.Keywords());
  text(u"dc", u"description", m.Description());
  text(u"cp", u"lastModifiedBy", m.LastModifiedBy());
  date(u"cp", u"lastPrinted", m.LastPrinted(), false);
  date(u"dcterms", u"created", m.Created(), true);
  date(u"dcterms", u"modified", m.LastModified(), true);
  AWriter.WriteEndElement();
}

}  // namespace halvenk
