// Saving a workbook as an Office Open XML spreadsheet package (transitional SpreadsheetML in a
// ZIP archive): the XLSX format, the writer chain, and the orchestration of the parts, their
// names and order, the content types, the relationships and the numbering tables.
//
// Package of a one-sheet workbook, in archive order: xl/worksheets/_rels/sheet1.xml.rels,
// xl/worksheets/sheet1.xml, xl/sharedStrings.xml, xl/styles.xml, xl/_rels/workbook.xml.rels,
// xl/workbook.xml, docProps/core.xml (when the document properties hold anything),
// _rels/.rels, [Content_Types].xml.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "export/workbook/dxSpreadSheetCore.h"
#include "export/xlsx/dxSpreadSheetXLSXBuilders.h"
#include "export/xlsx/dxSpreadSheetXLSXRels.h"
#include "export/xlsx/dxSpreadSheetXLSXResourceList.h"
#include "export/xml/dxXMLDoc.h"
#include "export/zip/dxZIPUtils.h"

namespace halvenk {

// A writer whose output is a ZIP package over the output stream (not owned).
class TdxSpreadSheetCustomPackedWriter : public TdxSpreadSheetCustomFiler {
 public:
  TdxSpreadSheetCustomPackedWriter(TdxCustomSpreadSheet& AOwner, TStream& AStream);
  // Destroys the archive writer, which completes the archive with the entries stored so far
  // (unless an output error left it unusable; see TdxZIPStreamWriter).
  ~TdxSpreadSheetCustomPackedWriter() override;
  TdxZIPStreamWriter& PackageWriter() const { return *FPackageWriter; }

 protected:
  std::unique_ptr<TdxZIPStreamWriter> FPackageWriter;
};

class TdxSpreadSheetXLSXCustomWriter : public TdxSpreadSheetCustomPackedWriter {
 public:
  using TdxSpreadSheetCustomPackedWriter::TdxSpreadSheetCustomPackedWriter;
};

// Writes one workbook once. Failure behaviour: an error while a part is produced propagates out
// of WriteData after that part (as far as it got) was stored; destroying the writer then
// completes the archive with the parts stored so far. On success WriteData completes the
// archive itself, so a failure of that last write is reported too.
class TdxSpreadSheetXLSXWriter : public TdxSpreadSheetXLSXCustomWriter {
 public:
  TdxSpreadSheetXLSXWriter(TdxCustomSpreadSheet& AOwner, TStream& AStream);
  ~TdxSpreadSheetXLSXWriter() override;

  void WriteData() override;
  // Adds the stream's content as one archive entry (destroying the stream when asked).
  virtual void WriteFile(std::string_view AFileName, TStream* AStream, bool AFreeStream);
  // Saves the tree into a deflating stream and stores it.
  virtual void WriteXML(std::string_view AFileName, TdxXMLDocument& ADocument);
  // "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml".
  virtual UString GetContentTypeID() const;
  // With ARels: a relationship of ARelationshipType to "/" + AFileName. With AContentType: an
  // Override of "/" + AFileName in the content types part.
  virtual void RegisterFile(std::string_view AFileName, UStringView AContentType,
                            TdxSpreadSheetXLSXWriterRels* ARels, UStringView ARelationshipType);
  void WriteRels(std::string_view AFileName, TdxSpreadSheetXLSXWriterRels& ARels);
  // Runs the builder and destroys it, also when it fails.
  void ExecuteSubTask(std::unique_ptr<TdxSpreadSheetCustomFilerSubTask> ASubTask);

  // Numbering tables (positions are the ids written into the parts).
  TdxSpreadSheetXLSXWriterResourceList& CellStyles() { return FCellStyles; }
  TdxSpreadSheetXLSXWriterResourceList& Fonts() { return FFonts; }
  TdxSpreadSheetXLSXWriterResourceList& Fills() { return FFills; }
  TdxSpreadSheetXLSXWriterResourceList& Borders() { return FBorders; }
  TdxSpreadSheetXLSXWriterResourceList& CustomFormats() { return FCustomFormats; }
  TdxSpreadSheetXLSXWriterResourceList& SharedStrings() { return FSharedStrings; }
  TdxSpreadSheetXLSXWriterResourceList& ConditionalFormattingStyles() {
    return FConditionalFormattingStyles;
  }
  // The style built from every table's default item; position 0 of the cell styles.
  TdxSpreadSheetCellStyleHandle* CellStyleDefault() const { return FCellStyleDefault; }
  // Measures in the font of CellStyleDefault at 96 pixels per inch.
  TdxSpreadSheetExcelColumnWidthHelper& ColumnWidthHelper() { return FColumnWidthHelper; }
  TdxSpreadSheetXMLDocument& ContentType() { return FContentType; }

 protected:
  // One stage per sheet, one for the shared strings, one for the styles.
  std::unique_ptr<TdxSpreadSheetProgressHelper> CreateProgressHelper() override;

 private:
  TdxSpreadSheetXMLDocument FContentType;
  TdxXMLNode* FTypes = nullptr;
  TdxSpreadSheetXLSXWriterResourceList FCellStyles;
  TdxSpreadSheetXLSXWriterResourceList FFonts;
  TdxSpreadSheetXLSXWriterResourceList FFills;
  TdxSpreadSheetXLSXWriterResourceList FBorders;
  TdxSpreadSheetXLSXWriterResourceList FCustomFormats;
  TdxSpreadSheetXLSXWriterResourceList FSharedStrings;
  TdxSpreadSheetXLSXWriterResourceList FConditionalFormattingStyles;
  TdxSpreadSheetCellStyleHandle* FCellStyleDefault = nullptr;
  TdxSpreadSheetExcelColumnWidthHelper FColumnWidthHelper;
};

// The template variant: only the workbook part's content type differs.
class TdxSpreadSheetXLTXWriter : public TdxSpreadSheetXLSXWriter {
 public:
  using TdxSpreadSheetXLSXWriter::TdxSpreadSheetXLSXWriter;
  // "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml".
  UString GetContentTypeID() const override;
};

// ".xlsx", "Excel Workbook". Registered among the workbook formats at start-up (and on first
// use of Instance()).
class TdxSpreadSheetXLSXFormat : public TdxSpreadSheetCustomFormat {
 public:
  static const TdxSpreadSheetXLSXFormat& Instance();
  UString ClassName() const override { return u"TdxSpreadSheetXLSXFormat"; }
  UString GetExt() const override { return u".xlsx"; }
  UString GetDescription() const override { return u"Excel Workbook"; }
  bool CanWrite() const override { return true; }
  std::unique_ptr<TdxSpreadSheetCustomFiler> CreateWriter(TdxCustomSpreadSheet& AOwner,
                                                          TStream& AStream) const override;
  // Culture-neutral settings ("." decimal separator) for the time of writing.
  std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const override;
};

// ".xltx", "Excel Template".
class TdxSpreadSheetXLTXFormat : public TdxSpreadSheetXLSXFormat {
 public:
  static const TdxSpreadSheetXLTXFormat& Instance();
  UString ClassName() const override { return u"TdxSpreadSheetXLTXFormat"; }
  UString GetExt() const override { return u".xltx"; }
  UString GetDescription() const override { return u"Excel Template"; }
  std::unique_ptr<TdxSpreadSheetCustomFiler> CreateWriter(TdxCustomSpreadSheet& AOwner,
                                                          TStream& AStream) const override;
};

}  // namespace halvenk
