/*
 * Streams one worksheet part through an XML writer, in the element order that WriteContent fixes.
 * The dimensions are clamped to the sheet once, at construction. Columns and rows are then walked
 * over those dimensions, widened by item and group ranges. Every style is turned into an index by
 * adding its handle to the owner's cell style list, and every string becomes an index into the
 * owner's shared strings. For that reason the styles and shared strings parts can only be built
 * after the sheets. Cells are composed as raw ASCII markup, and the row number's text is cached
 * between cells of one row. The sheet's own relationships part is written after its content.
 */
#include "export/xlsx/dxSpreadSheetXLSXWorksheetBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXConsts.h"
#include "export/xlsx/dxSpreadSheetXLSXUtils.h"

namespace halvenk {

TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::
    TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder(TdxSpreadSheetXLSXWriter& AOwner,
                                                      TdxSpreadSheetXLSXWriterRels* AOwnerRels,
                                                      std::string ATargetFileName,
                                                      TdxSpreadSheetTableView& AView)
    : TdxSpreadSheetXLSXWriterCustomXMLBuilder(AOwner, AOwnerRels, std::move(ATargetFileName)),
      FView(AView),
      FDimensions(TdxSpreadSheetXLSXUtils::ValidateDimensions(AView.GetDimensions())) {}

UString TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::GetContentRelationship() const {
  return sdxXLSXWorksheetRelationship;
}

UString TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::GetContentType() const {
  return sdxXLSXWorksheetContentType;
}

double TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::ConvertRowHeight(int APixels) const {
  // Pixels become points at 0.75 per pixel: 20 px gives 15. A zero or negative size counts as 1
  // px, so it gives 0.75.
  return std::max(APixels, 1) * 0.75;
}

int TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::StyleIndex(
    const TdxSpreadSheetCellStyleHandle* AHandle) {
  // The position Add returns in the owner's list is the cell format index the styles part writes
  // in that same list order. A handle not yet listed is registered here.
  return Owner().CellStyles().Add(AHandle);
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::ExecuteCore(TdxXmlWriter& AWriter) {
  WriteContent(AWriter);
  // The relationships part's path is derived from this sheet's own target name.
  Owner().WriteRels(TdxSpreadSheetXLSXUtils::GetRelsFileNameForFile(FTargetFileName), FRels);
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteContent(TdxXmlWriter& AWriter) {
  // The children follow the fixed sequence of the worksheet schema; moving a call would put an
  // element out of that order.
  AWriter.WriteStartElement(u"worksheet", sdxXLSXNamespaceMain);
  AWriter.WriteAttributeString(u"xmlns", u"r", sdxXLSXNamespaceRelationships, {});
  WriteProperties(AWriter);
  WriteDimension(AWriter);
  WriteViewProperties(AWriter);
  WriteFormatProperties(AWriter);
  WriteColumns(AWriter);
  WriteRows(AWriter);
  WriteViewProtection(AWriter);
  WriteMergedCells(AWriter);
  WriteConditionalFormatting(AWriter);
  WriteHyperlinks(AWriter);
  WritePrintOptions(AWriter);
  WritePageMargins(AWriter);
  WritePageSetup(AWriter);
  WriteHeaderFooter(AWriter);
  WriteBreaks(AWriter);
  WriteContainers(AWriter);
  WriteComments(AWriter);
  WriteExtensions(AWriter);
  AWriter.WriteEndElement();
}

// The model has no page scale mode, so only the outline summary positions are written.
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteProperties(TdxXmlWriter& AWriter) {
  AWriter.WriteStartElement(u"sheetPr");
  AWriter.WriteStartElement(u"outlinePr");
  // A summary is reported below or right only when the groups' expand button sits at the group's
  // finish.
  AWriter.WriteAttributeBoolean(u"summaryBelow",
                                FView.Rows().Groups().ExpandButtonPosition() == gebpGroupFinish);
  AWriter.WriteAttributeBoolean(u"summaryRight",
                                FView.Columns().Groups().ExpandButtonPosition() == gebpGroupFinish);
  AWriter.WriteEndElement();
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteDimension(TdxXmlWriter& AWriter) {
  AWriter.WriteStartElement(u"dimension");
  AWriter.WriteAttributeString(u"ref",
                               std::string_view(TdxSpreadSheetXLSXUtils::EncodeArea(FDimensions)));
  AWriter.WriteEndElement();
}

UString TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::ActivePane() const {
  // A frozen index below 0 means nothing is frozen on that axis. With nothing frozen the result is
  // empty, and callers then write no pane.
  const bool rows = FView.FrozenRow() >= 0, columns = FView.FrozenColumn() >= 0;
  if (rows && columns) return u"bottomRight";
  if (rows) return u"bottomLeft";
  if (columns) return u"topRight";
  return UString();
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteViewProperties(TdxXmlWriter& AWriter) {
  const TdxSpreadSheetTableViewOptions& o = FView.Options();
  AWriter.WriteStartElement(u"sheetViews");
  AWriter.WriteStartElement(u"sheetView");
  AWriter.WriteAttributeInteger(u"workbookViewId", 0);
  // The zoom is clamped to 10..400. At 100 both zoom attributes are left out.
  const int zoom = std::clamp(o.ZoomFactor(), 10, 400);
  if (zoom != 100) {
    AWriter.WriteAttributeInteger(u"zoomScale", zoom);
    AWriter.WriteAttributeInteger(u"zoomScaleNormal", zoom);
  }
  // Only the sheet that is the workbook's active sheet is marked as selected.
  if (SpreadSheet().ActiveSheet() == &FView) AWriter.WriteAttributeBoolean(u"tabSelected", true);
  AWriter.WriteAttributeBoolean(u"showZeros", o.ActualZeroValues());
  AWriter.WriteAttributeBoolean(u"showFormulas", o.ActualShowFormulas());
  AWriter.WriteAttributeBoolean(u"showGridLines", o.ActualGridLines());
  AWriter.WriteAttributeBoolean(u"showRowColHeaders", o.ActualHeaders());
  if (o.ActualRightToLeftLayout()) AWriter.WriteAttributeBoolean(u"rightToLeft", true);
  WriteFixedPaneProperties(AWriter);
  WriteSelection(AWriter);
  AWriter.WriteEndElement();
  AWriter.WriteEndElement();
}

// The sheet is never scrolled, so the first scrollable cell follows the frozen ones.
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteFixedPaneProperties(
    TdxXmlWriter& AWriter) {
  const int row = FView.FrozenRow(), column = FView.FrozenColumn();
  // The frozen indexes are the last frozen row and column, so the scrollable area starts one past
  // each. FrozenRow 2 with FrozenColumn -1 gives topLeftCell "A4", ySplit 3, no xSplit and
  // activePane bottomLeft.
  if (row < 0 && column < 0) return;
  char ref[TdxSpreadSheetXLSXUtils::ReferenceBufferSize];
  AWriter.WriteStartElement(u"pane");
  AWriter.WriteAttributeString(u"topLeftCell",
                               TdxSpreadSheetXLSXUtils::EncodeReference(
                                   std::min(row + 1, dxSpreadSheetMaxRowIndex),
                                   std::min(column + 1, dxSpreadSheetMaxColumnIndex), ref));
  AWriter.WriteAttributeString(u"state", u"frozen");
  AWriter.WriteAttributeString(u"activePane", ActivePane());
  if (column >= 0) AWriter.WriteAttributeInteger(u"xSplit", column + 1);
  if (row >= 0) AWriter.WriteAttributeInteger(u"ySplit", row + 1);
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteSelection(TdxXmlWriter& AWriter) {
  const TdxSpreadSheetTableViewSelection& s = FView.Selection();
  // With no selection areas, no selection element is written.
  if (s.Count() == 0) return;
  std::vector<std::string> refs;
  for (int i = 0; i < s.Count(); ++i)
    refs.push_back(TdxSpreadSheetXLSXUtils::EncodeArea(
        TdxSpreadSheetXLSXUtils::ValidateDimensions(s.Areas(i))));
  // Areas are clamped and encoded first, then sorted as text and deduplicated. Two areas that
  // clamp to the same text, such as two "A1", appear once, and "A1" comes before "B2".
  std::sort(refs.begin(), refs.end());
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  std::string sqref;
  // The areas are joined with single spaces, with no leading space.
  for (const std::string& r : refs) sqref += (sqref.empty() ? "" : " ") + r;
  AWriter.WriteStartElement(u"selection");
  if (UString pane = ActivePane(); !pane.empty()) AWriter.WriteAttributeString(u"pane", pane);
  AWriter.WriteAttributeString(u"sqref", std::string_view(sqref));
  const int row = s.FocusedRow(), column = s.FocusedColumn();
  // activeCell is written only when the focused cell lies inside the sheet's limits.
  if (row >= 0 && row <= dxSpreadSheetMaxRowIndex && column >= 0 &&
      column <= dxSpreadSheetMaxColumnIndex) {
    char ref[TdxSpreadSheetXLSXUtils::ReferenceBufferSize];
    AWriter.WriteAttributeString(u"activeCell",
                                 TdxSpreadSheetXLSXUtils::EncodeReference(row, column, ref));
  }
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteFormatProperties(
    TdxXmlWriter& AWriter) {
  TdxSpreadSheetExcelColumnWidthHelper& widths = Owner().ColumnWidthHelper();
  AWriter.WriteStartElement(u"sheetFormatPr");
  AWriter.WriteAttributeFloat(u"defaultColWidth",
                              widths.PixelsToWidth(FView.Columns().GetDefaultSize()));
  // customHeight is always true, whatever the default row size.
  AWriter.WriteAttributeBoolean(u"customHeight", true);
  AWriter.WriteAttributeFloat(u"defaultRowHeight", ConvertRowHeight(FView.Rows().GetDefaultSize()));
  AWriter.WriteEndElement();
}

namespace {

// Two column items write the same col when both are absent, or both exist with the same style
// handle, size and visibility.
bool SameColumn(const TdxSpreadSheetTableItem* A, const TdxSpreadSheetTableItem* B) {
  // Two absent items count as equal, while an absent item never equals a present one.
  if (!A || !B) return A == B;
  return A->GetStyleHandle() == B->GetStyleHandle() && A->FSize == B->FSize &&
         A->FVisible == B->FVisible;
}

}  // namespace

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteColumns(TdxXmlWriter& AWriter) {
  TdxSpreadSheetTableColumns& columns = FView.Columns();
  TdxSpreadSheetTableItemGroups& groups = columns.Groups();
  int left = FDimensions.Left;
  // The column range is the clamped dimensions, widened to the last column item and to the group
  // range. The result is clamped again, since those two can reach outside the sheet.
  int right = FDimensions.Right;
  if (const TdxSpreadSheetTableColumn* last = columns.GetLast())
    right = std::max(right, last->Index());
  int group_start = 0, group_finish = 0;
  const bool grouped = groups.GetRange(group_start, group_finish);
  if (grouped) {
    left = std::min(left, group_start);
    right = std::max(right, group_finish);
  }
  left = std::clamp(left, 0, dxSpreadSheetMaxColumnIndex);
  right = std::clamp(right, 0, dxSpreadSheetMaxColumnIndex);

  // The cols element is opened only before the first col, so a sheet with nothing to write gets no
  // empty cols.
  bool started = false;
  auto write = [&](int first, int last, const TdxSpreadSheetTableItem* item,
                   const TdxSpreadSheetTableItemGroup* group, bool collapsed) {
    // A run with no item, no group and no collapsed flag keeps every default, so it is not
    // written.
    if (!item && !group && !collapsed) return;
    if (!started) {
      AWriter.WriteStartElement(u"cols");
      started = true;
    }
    WriteColumn(AWriter, first, last, item, group, collapsed);
  };

  int first = left;
  const TdxSpreadSheetTableItem* item = columns.GetItem(left);
  const TdxSpreadSheetTableItemGroup* group = grouped ? groups.Find(left) : nullptr;
  bool collapsed = false;
  // The loop runs to right + 1 as a sentinel that flushes the last run. Neighbouring columns join
  // a run while the group pointer is the same and SameColumn holds. Columns 2..4 with equal items
  // and no group give one col with min 3 and max 5.
  for (int c = left + 1; c <= right + 1; ++c) {
    const TdxSpreadSheetTableItem* next_item = c <= right ? columns.GetItem(c) : nullptr;
    const TdxSpreadSheetTableItemGroup* next_group =
        c <= right && grouped ? groups.Find(c) : nullptr;
    if (c <= right && next_group == group && SameColumn(next_item, item)) continue;
    write(first, c - 1, item, group, collapsed);
    // The run after a group that the user collapsed carries the collapsed flag, because the flag
    // is taken from the run just written.
    collapsed = group && group->CollapsedByUser();
    first = c;
    item = next_item;
    group = next_group;
  }
  // A changed workbook default style covers the columns after the range too.
  TdxSpreadSheetCellStyleHandle* book_default = SpreadSheet().CellStyles().DefaultStyle();
  // When the owner's default style differs from the workbook's, one more col covers every column
  // after the range, from right + 2 one-based to the sheet's column count. With right = 9 (column
  // 10), it starts at 11.
  if (Owner().CellStyleDefault() != book_default && right < dxSpreadSheetMaxColumnIndex) {
    if (!started) {
      AWriter.WriteStartElement(u"cols");
      started = true;
    }
    AWriter.WriteStartElement(u"col");
    AWriter.WriteAttributeInteger(u"max", dxSpreadSheetMaxColumnCount);
    AWriter.WriteAttributeInteger(u"min", right + 2);
    AWriter.WriteAttributeInteger(u"style", StyleIndex(book_default));
    AWriter.WriteAttributeFloat(
        u"width", Owner().ColumnWidthHelper().PixelsToWidth(columns.GetDefaultSize()));
    AWriter.WriteEndElement();
  }
  // The element is closed only if it was opened, by either of the two paths above.
  if (started) AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteColumn(
    TdxXmlWriter& AWriter, int AFirst, int ALast, const TdxSpreadSheetTableItem* AItem,
    const TdxSpreadSheetTableItemGroup* AGroup, bool ACollapsed) {
  TdxSpreadSheetExcelColumnWidthHelper& widths = Owner().ColumnWidthHelper();
  // A width counts as custom only for a present item whose size is not the default one. Any other
  // run uses the default width.
  const bool sized = AItem && !AItem->FDefaultSize;
  AWriter.WriteStartElement(u"col");
  AWriter.WriteAttributeInteger(u"max", ALast + 1);
  AWriter.WriteAttributeInteger(u"min", AFirst + 1);
  AWriter.WriteAttributeInteger(
      u"style",
      StyleIndex(AItem ? AItem->GetStyleHandle() : SpreadSheet().CellStyles().DefaultStyle()));
  AWriter.WriteAttributeFloat(
      u"width", widths.PixelsToWidth(sized ? AItem->FSize : FView.Columns().GetDefaultSize()));
  // outlineLevel is the group's Level plus one.
  if (AGroup) AWriter.WriteAttributeInteger(u"outlineLevel", AGroup->Level() + 1);
  if (ACollapsed) AWriter.WriteAttributeBoolean(u"collapsed", true);
  if (sized) {
    AWriter.WriteAttributeBoolean(u"customWidth", true);
    // A non-default size that was not set as custom is also marked bestFit.
    if (!AItem->FIsCustomSize) AWriter.WriteAttributeBoolean(u"bestFit", true);
  }
  if (AItem && !AItem->FVisible) AWriter.WriteAttributeBoolean(u"hidden", true);
  AWriter.WriteEndElement();
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteRows(TdxXmlWriter& AWriter) {
  TdxSpreadSheetTableRows& rows = FView.Rows();
  TdxSpreadSheetTableItemGroups& groups = rows.Groups();
  // The row range is the clamped dimensions widened to the group range, as for the columns, and
  // clamped again.
  int top = FDimensions.Top, bottom = FDimensions.Bottom;
  int group_start = 0, group_finish = 0;
  const bool grouped = groups.GetRange(group_start, group_finish);
  if (grouped) {
    top = std::min(top, group_start);
    bottom = std::max(bottom, group_finish);
  }
  top = std::clamp(top, 0, dxSpreadSheetMaxRowIndex);
  bottom = std::clamp(bottom, 0, dxSpreadSheetMaxRowIndex);

  TdxSpreadSheetProgressHelper& progress = Owner().ProgressHelper();
  // Progress counts every row index in the range, including the skipped ones, so the stage always
  // ends at its full count.
  progress.BeginStage(bottom - top + 1);
  AWriter.WriteStartElement(u"sheetData");
  const TdxSpreadSheetTableRow* row = rows.GetFirst();
  while (row && row->Index() < top) row = rows.GetNext(row);
  const TdxSpreadSheetTableItemGroup* written_group = nullptr;
  int done = top;  // row indexes before this one are accounted for in the progress
  for (int r = top; r <= bottom; ++r) {
    // Without groups, a row index with no item would write nothing, so r jumps to the next item's
    // index instead. The loop stops when items run out or pass bottom.
    if (!grouped) {
      // Without groups only row items are written: go straight to the next one.
      if (!row || row->Index() > bottom) break;
      r = row->Index();
    }
    // A row item applies only when its index is exactly r.
    const TdxSpreadSheetTableRow* item = row && row->Index() == r ? row : nullptr;
    const TdxSpreadSheetTableItemGroup* group = grouped ? groups.Find(r) : nullptr;
    if (item || group) {
      // collapsed is passed when the group of the previously written row was collapsed by the
      // user. written_group follows the last written row and may be null.
      WriteRow(AWriter, r, item, group, written_group && written_group->CollapsedByUser());
      written_group = group;
    }
    if (item) row = rows.GetNext(row);
    // Progress advances by every index covered since the last step. After r = 3 (done = 4), a jump
    // to r = 10 adds 11 - 4 = 7.
    progress.NextTask(r + 1 - done);
    done = r + 1;
  }
  AWriter.WriteEndElement();
  progress.EndStage();
}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteRow(
    TdxXmlWriter& AWriter, int AIndex, const TdxSpreadSheetTableRow* ARow,
    const TdxSpreadSheetTableItemGroup* AGroup, bool ACollapsed) {
  AWriter.WriteStartElement(u"row");
  AWriter.WriteAttributeInteger(u"r", AIndex + 1);
  if (ACollapsed) AWriter.WriteAttributeBoolean(u"collapsed", true);
  if (AGroup) AWriter.WriteAttributeInteger(u"outlineLevel", AGroup->Level() + 1);
  if (ARow) {
    if (!ARow->FVisible) AWriter.WriteAttributeBoolean(u"hidden", true);
    // ht is written for any non-default size, but customHeight only when that size is a custom
    // one.
    if (!ARow->FDefaultSize) {
      if (ARow->FIsCustomSize) AWriter.WriteAttributeBoolean(u"customHeight", true);
      AWriter.WriteAttributeFloat(u"ht", ConvertRowHeight(ARow->FSize));
    }
    const TdxSpreadSheetCellStyleHandle* style = ARow->GetStyleHandle();
    // The row's style and customFormat are written only when its style differs from the owner's
    // default.
    if (style != Owner().CellStyleDefault()) {
      AWriter.WriteAttributeBoolean(u"customFormat", true);
      AWriter.WriteAttributeInteger(u"s", StyleIndex(style));
    }
    // The cells are written in the order the row holds them.
    for (const TdxSpreadSheetCell* cell : ARow->Cells()) WriteCell(AWriter, *cell);
  }
  AWriter.WriteEndElement();
}

// A cell is fixed ASCII markup around its reference, its style's number and its value (a
// number, a shared-string index, a boolean or an error's name, none of which needs escaping), so
// it is composed here and written in one piece: the sheet has a million of them.
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteCell(TdxXmlWriter& AWriter,
                                                                  const TdxSpreadSheetCell& ACell) {
  char markup[160];
  char* out = markup;
  auto put = [&](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  };
  char buffer[dxNumberTextSize];
  put("<c r=\"");
  // The reference: the column's letters, then the row's number.
  char letters[4];
  // The letters are filled from the end of the array backwards. Index 16383 gives 16384: 'D', then
  // 630 gives 'F', then 24 gives 'X', so "XFD".
  char* letter = std::end(letters);
  for (unsigned column = unsigned(ACell.GetColumnIndex()) + 1; column > 0;
       column = (column - 1) / 26)
    *--letter = char('A' + (column - 1) % 26);
  put(std::string_view(letter, size_t(std::end(letters) - letter)));
  // All cells of a row share its number, so the text is converted again only when the row index
  // changes from the cached one.
  if (const int row = ACell.GetRowIndex(); row != FRowNumberOf) {
    FRowNumberLength = dxIntToText(row + 1, FRowNumber).size();
    FRowNumberOf = row;
  }
  put(std::string_view(FRowNumber, FRowNumberLength));
  put("\" s=\"");
  // The s attribute is written for every cell, the default style included.
  put(dxIntToText(StyleIndex(ACell.GetStyleHandle()), buffer));
  put("\"");
  // Each value closes the element itself. Blank and formula cells close with " />" instead.
  auto value = [&](std::string_view type, std::string_view text) {
    put(" t=\"");
    put(type);
    put("\"><v>");
    put(text);
    put("</v></c>");
  };
  auto error_value = [&](TdxSpreadSheetCellErrorCode code) {
    // An error is written under its name text, with type "e".
    const std::string name = ToUtf8(dxSpreadSheetErrorCodeToString(code));
    value("e", name);
  };
  auto number_value = [&](double v) {
    // A number that is not finite has no form in the file; it becomes the error it is.
    if (!std::isfinite(v)) error_value(ecNUM);
    else value("n", TdxSpreadSheetXLSXUtils::EncodeFloat(v, buffer));
  };
  switch (ACell.DataType()) {
    case cdtBlank:
    case cdtFormula:  // the model keeps no formula text; the cell stays empty
      put(" />");
      break;
    case cdtBoolean:
      // Readers take a boolean cell's value as 1 or 0; "true" there is refused by some of them.
      value("b", ACell.GetAsBoolean() ? "1" : "0");
      break;
    case cdtError: error_value(ACell.GetAsError()); break;
    // The currency is stored scaled by 10000, so 12345 becomes 1.2345.
    case cdtCurrency: number_value(double(ACell.GetAsCurrencyScaled()) / 10000); break;
    case cdtFloat:
    // A date-time is written as its stored float serial, with type "n" like any number.
    case cdtDateTime: number_value(ACell.Data().AsFloat); break;
    case cdtInteger: value("n", dxIntToText(ACell.GetAsInteger(), buffer)); break;
    case cdtString:
      // The value is the index that the owner's shared strings Add returns for this string.
      value("s", dxIntToText(Owner().SharedStrings().Add(ACell.GetAsSharedString()), buffer));
      break;
  }
  // Raw writing puts out the composed bytes without any escaping, which only the fixed ASCII
  // content allows.
  AWriter.WriteRaw(std::string_view(markup, size_t(out - markup)));
}

// The model holds no protection, conditional formatting, hyperlinks, print options, margins,
// headers or footers, page breaks, drawings or comments: those elements are not written.
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteViewProtection(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteConditionalFormatting(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteHyperlinks(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteHyperlink(TdxXmlWriter&, int) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WritePrintOptions(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WritePageMargins(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteHeaderFooter(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteBreaks(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteContainers(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteComments(TdxXmlWriter&) {}
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteExtensions(TdxXmlWriter&) {}

void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WriteMergedCells(TdxXmlWriter& AWriter) {
  // With no merged areas, no mergeCells element is written.
  if (FView.MergedCells().Empty()) return;
  AWriter.WriteStartElement(u"mergeCells");
  for (const TdxSpreadSheetMergedCell& merged : FView.MergedCells()) {
    AWriter.WriteStartElement(u"mergeCell");
    AWriter.WriteAttributeString(u"ref",
                                 std::string_view(TdxSpreadSheetXLSXUtils::EncodeArea(
                                     TdxSpreadSheetXLSXUtils::ValidateDimensions(merged.Area()))));
    AWriter.WriteEndElement();
  }
  AWriter.WriteEndElement();
}

// The print options are the defaults: only pageSetup is written, with these four values.
void TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::WritePageSetup(TdxXmlWriter& AWriter) {
  AWriter.WriteStartElement(u"pageSetup");
  AWriter.WriteAttributeString(u"orientation", u"default");
  AWriter.WriteAttributeInteger(u"fitToHeight", 0);
  AWriter.WriteAttributeInteger(u"fitToWidth", 0);
  AWriter.WriteAttributeString(u"cellComments", u"none");
  AWriter.WriteEndElement();
}

}  // namespace halvenk
