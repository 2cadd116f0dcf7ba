/*
 * Wires the exporter's own classes into the workbook so that the workbook makes exporter table
 * views, each view makes exporter row lists, each list makes exporter rows, and each row builds
 * exporter cells in place. BeginGenerate and EndGenerate move a counter that the sheet's Pack
 * reads, so the sheet stays unpacked while data is poured in. The style helper gives a cell a
 * number format by handing it an interned copy of its style that carries the format.
 */
#include "export/provider/dxSpreadSheetBasedExporter.h"

namespace halvenk {

namespace {
// The row-list factory each exporter sheet is built with, so that its rows come from
// TdxSpreadSheetBasedExporterTableRows.
std::unique_ptr<TdxSpreadSheetTableRows> CreateExporterRows(TdxSpreadSheetTableView& AView) {
  return std::make_unique<TdxSpreadSheetBasedExporterTableRows>(AView);
}
}  // namespace

// --- TdxSpreadSheetBasedExporter ---------------------------------------------------------

TdxSpreadSheetBasedExporter::TdxSpreadSheetBasedExporter()
    : TdxCustomSpreadSheet(&dxCreateSheetOfClass<TdxSpreadSheetBasedExporterTableView>) {
  IncludeState(sssExporting);
}

void TdxSpreadSheetBasedExporter::BeginGenerate() {
  ++FGenerateLockCount;
  BeginUpdate();
}

void TdxSpreadSheetBasedExporter::EndGenerate() {
  // The changes are added before EndUpdate, so the closing lock processes them while the counter
  // is still above zero, and any Pack reached during that processing returns at once.
  AddChanges({sscData, sscLayout, sscStyle});
  EndUpdate();
  --FGenerateLockCount;
}

std::unique_ptr<TdxSpreadSheetCustomView> TdxSpreadSheetBasedExporter::DoCreateSheet(
    UStringView ACaption, TdxSpreadSheetCustomViewClass AClass) {
  // A null class falls back to the exporter view, so a sheet added without a class still skips
  // packing while generating.
  return TdxCustomSpreadSheet::DoCreateSheet(
      ACaption, AClass ? AClass : &dxCreateSheetOfClass<TdxSpreadSheetBasedExporterTableView>);
}

// --- Sheet, rows, row, cell ----------------------------------------------------------------

TdxSpreadSheetBasedExporterTableView::TdxSpreadSheetBasedExporterTableView(
    TdxCustomSpreadSheet& AOwner)
    : TdxSpreadSheetTableView(AOwner, &CreateExporterRows) {}

void TdxSpreadSheetBasedExporterTableView::Pack() {
  auto* exporter = dynamic_cast<TdxSpreadSheetBasedExporter*>(&SpreadSheet());
  // When the workbook is not an exporter, the cast gives null and the sheet packs as usual.
  if (exporter && exporter->GenerateLockCount() != 0) return;
  TdxSpreadSheetTableView::Pack();
}

std::unique_ptr<TdxDynamicListItem> TdxSpreadSheetBasedExporterTableRows::DoCreateItem(int AIndex) {
  return std::make_unique<TdxSpreadSheetBasedExporterTableRow>(*this, AIndex);
}

TdxSpreadSheetBasedExporterTableRow::TdxSpreadSheetBasedExporterTableRow(
    TdxSpreadSheetTableRows& AOwner, int AIndex)
    : TdxSpreadSheetTableRow(AOwner, AIndex) {
  FBestFitIsDirty = true;
}

TdxSpreadSheetCell* TdxSpreadSheetBasedExporterTableRow::NewCell(void* APlace, int AColumn) {
  return ConstructCell<TdxSpreadSheetBasedExporterCell>(APlace, AColumn);
}

void TdxSpreadSheetBasedExporterTableRow::DoCellCreated(TdxSpreadSheetCell&) {}

void TdxSpreadSheetBasedExporterCell::CheckDefaultCellFormat() {
  if (DataType() == cdtCurrency) TdxSpreadSheetCellStyleHelper::SetDataFormat(*this, 7);
}

// --- TdxSpreadSheetCellStyleHelper ------------------------------------------------------------

void TdxSpreadSheetCellStyleHelper::SetDataFormat(TdxSpreadSheetCell& ACell,
                                                  const UString& AFormatCode) {
  if (AFormatCode.empty()) return;
  TdxSpreadSheetCellStyleHandle* handle = ACell.GetStyleHandle();
  // An equal code returns early, so no clone is made and nothing is interned for a format the cell
  // already shows.
  if (handle->DataFormat()->FormatCode() == AFormatCode) return;
  TdxSpreadSheetCellStyles& styles = ACell.SpreadSheet().CellStyles();
  TdxSpreadSheetFormats& formats = styles.Formats();
  auto clone = handle->Clone();
  clone->SetDataFormat(
      formats.AddFormat(AFormatCode, formats.PredefinedFormats().GetIDByFormatCode(AFormatCode)));
  // AddStyle interns the clone, so the cell takes whatever handle the style table returns for it.
  ACell.SetStyleHandle(styles.AddStyle(std::move(clone)));
}

void TdxSpreadSheetCellStyleHelper::SetDataFormat(TdxSpreadSheetCell& ACell, int AFormatCodeID) {
  const TdxSpreadSheetFormatHandle* format =
      ACell.SpreadSheet().CellStyles().Formats().PredefinedFormats().GetFormatHandleByID(
          AFormatCodeID);
  // An id missing from the predefined table raises instead of leaving the cell unchanged.
  if (!format)
    throw EArgumentOutOfRangeException(u"There is no built-in number format with id " +
                                       IntToStr(AFormatCodeID));
  SetDataFormat(ACell, format->FormatCode());
}

}  // namespace halvenk
