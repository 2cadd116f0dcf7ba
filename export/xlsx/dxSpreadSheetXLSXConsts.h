// Names of the package: XML namespaces, content types and relationship types.
#pragma once

namespace halvenk {

// Namespaces (UTF-16, for the streaming writer and the tree alike).
inline constexpr char16_t sdxXLSXNamespaceMain[] =
    u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char16_t sdxXLSXNamespaceRelationships[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char16_t sdxXLSXNamespaceContentTypes[] =
    u"http://schemas.openxmlformats.org/package/2006/content-types";
// The namespace of every relationships part: the Rels document declares it as the default
// namespace of its Relationships root.
inline constexpr char16_t sdxXLSXNamespacePackageRelationships[] =
    u"http://schemas.openxmlformats.org/package/2006/relationships";
// Bound to the cp prefix of docProps/core.xml by the metadata builder.
inline constexpr char16_t sdxXLSXNamespaceCoreProperties[] =
    u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
// This namespace and the three after it are declared on the coreProperties root as xsi, dcmitype,
// dcterms and dc; xsi carries the W3CDTF type of the created and modified dates.
inline constexpr char16_t sdxXLSXNamespaceXSI[] = u"http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char16_t sdxXLSXNamespaceDCMIType[] = u"http://purl.org/dc/dcmitype/";
inline constexpr char16_t sdxXLSXNamespaceDCTerms[] = u"http://purl.org/dc/terms/";
inline constexpr char16_t sdxXLSXNamespaceDC[] = u"http://purl.org/dc/elements/1.1/";

// Content types.
inline constexpr char16_t sdxXLSXMainContentType[] =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
// The main content type of a template package; it differs from the workbook one only in
// template.main against sheet.main.
inline constexpr char16_t sdxXLTXMainContentType[] =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
inline constexpr char16_t sdxXLSXWorksheetContentType[] =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr char16_t sdxXLSXSharedStringsContentType[] =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr char16_t sdxXLSXStylesContentType[] =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr char16_t sdxXLSXCorePropertiesContentType[] =
    u"application/vnd.openxmlformats-package.core-properties+xml";
// The content type of every .rels part, both the package one and the workbook one.
inline constexpr char16_t sdxXLSXRelationshipsContentType[] =
    u"application/vnd.openxmlformats-package.relationships+xml";

// Relationship types.
inline constexpr char16_t sdxXLSXOfficeDocumentRelationship[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char16_t sdxXLSXWorksheetRelationship[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr char16_t sdxXLSXSharedStringsRelationship[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr char16_t sdxXLSXStylesRelationship[] =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
// Unlike the other relationship types, this one lives under the package namespace, not under
// officeDocument.
inline constexpr char16_t sdxXLSXCorePropertiesRelationship[] =
    u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

// Part names.
inline constexpr char sdxXLSXContentTypesFileName[] = "[Content_Types].xml";
// Relationships of the package itself, kept apart from the workbook's own relationships part
// below.
inline constexpr char sdxXLSXPackageRelsFileName[] = "_rels/.rels";
inline constexpr char sdxXLSXWorkbookFileName[] = "xl/workbook.xml";
inline constexpr char sdxXLSXWorkbookRelsFileName[] = "xl/_rels/workbook.xml.rels";
// A printf-style pattern in which %d takes the worksheet's number, giving names such as
// xl/worksheets/sheet1.xml.
inline constexpr char sdxXLSXWorksheetFileNameTemplate[] = "xl/worksheets/sheet%d.xml";
inline constexpr char sdxXLSXSharedStringsFileName[] = "xl/sharedStrings.xml";
inline constexpr char sdxXLSXStylesFileName[] = "xl/styles.xml";
inline constexpr char sdxXLSXCorePropertiesFileName[] = "docProps/core.xml";

}  // namespace halvenk
