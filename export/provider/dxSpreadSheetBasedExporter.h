// The workbook an export provider fills: a workbook that is "generating" from construction
// until EndGenerate, whose sheet does not pack itself while generating, whose rows mark
// themselves for automatic height and give new cells the default style, and whose cells
// report no changes and apply only the currency format by themselves.
#pragma once

#include "export/workbook/dxSpreadSheetCore.h"

namespace halvenk {

class TdxSpreadSheetBasedExporter : public TdxCustomSpreadSheet {
 public:
  // Marks the workbook as exporting.
  TdxSpreadSheetBasedExporter();

  // Opens an update lock for the time the provider fills the workbook.
  void BeginGenerate();
  // Records data, layout and style changes, closes the lock (processing what was collected
  // while still generating) and only then counts the generation down.
  void EndGenerate();
  int GenerateLockCount() const { return FGenerateLockCount; }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomView> DoCreateSheet(
      UStringView ACaption, TdxSpreadSheetCustomViewClass AClass) override;

 private:
  int FGenerateLockCount = 0;
};

class TdxSpreadSheetBasedExporterTableView : public TdxSpreadSheetTableView {
 public:
  explicit TdxSpreadSheetBasedExporterTableView(TdxCustomSpreadSheet& AOwner);
  UString ClassName() const override { return u"TdxSpreadSheetBasedExporterTableView"; }
  // Does nothing while the workbook is generating; saving packs once generation has ended.
  void Pack() override;
};

class TdxSpreadSheetBasedExporterTableRows : public TdxSpreadSheetTableRows {
 public:
  using TdxSpreadSheetTableRows::TdxSpreadSheetTableRows;

 protected:
  std::unique_ptr<TdxDynamicListItem> DoCreateItem(int AIndex) override;
};

class TdxSpreadSheetBasedExporterTableRow : public TdxSpreadSheetTableRow {
 public:
  // Marks the row's automatic height as due.
  TdxSpreadSheetBasedExporterTableRow(TdxSpreadSheetTableRows& AOwner, int AIndex);

 protected:
  TdxSpreadSheetCell* NewCell(void* APlace, int AColumn) override;
  // A new cell keeps the workbook's default style.
  void DoCellCreated(TdxSpreadSheetCell& ACell) override;
};

class TdxSpreadSheetBasedExporterCell : public TdxSpreadSheetCell {
 public:
  TdxSpreadSheetBasedExporterCell(TdxSpreadSheetTableRow& ARow, int AColumnIndex)
      : TdxSpreadSheetCell(ARow, AColumnIndex) {}
  // A currency value gets the built-in format 7; date-times get their format from the
  // provider.
  void CheckDefaultCellFormat() override;

 protected:
  void Changed(TdxSpreadSheetChanges) override {}
};

// Number formats of a cell, set by restyling: the cell's handle is cloned, the clone takes
// the format and is interned, and the cell takes the result.
class TdxSpreadSheetCellStyleHelper {
 public:
  // Nothing for an empty code or the code the cell has already (case-sensitive); a built-in
  // code keeps its id, any other code gets -1.
  static void SetDataFormat(TdxSpreadSheetCell& ACell, const UString& AFormatCode);
  // The built-in format with the id.
  static void SetDataFormat(TdxSpreadSheetCell& ACell, int AFormatCodeID);
};

}  // namespace halvenk
