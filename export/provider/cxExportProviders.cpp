#include "export/provider/cxExportProviders.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "export/provider/dxSpreadSheetDisplayFormats.h"
#include "export/provider/dxSpreadSheetTextService.h"
#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ProgressRelay.h"
#include "platform/rtl/ScopeExit.h"

namespace halvenk {

namespace {

// The save's progress runs through this many steps.
constexpr int kSaveProgressScale = 10000;

// The save's growing buffers (the packed parts, the lists of strings and styles it writes) are
// allocated by the thread that writes the workbook, for a save with progress a worker with a heap
// of its own. glibc takes blocks up to its mmap threshold from the heap and raises the threshold,
// up to 32 MiB, once the program has freed a large block (a list loaded or rebuilt, say): a buffer
// that doubles as it grows then leaves its earlier blocks behind as free memory that stays
// resident beside the workbook for the rest of the save, some tens of megabytes for a long list,
// and none of it reusable by the workbook. With the threshold fixed at 1 MiB such blocks get
// mappings of their own and go back to the system when freed.
void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

[[noreturn]] void RaiseNotSupported(const char16_t* what) {
  throw ENotSupportedException(UString(what) + u" cannot be exported to a workbook");
}

TdxSpreadSheetDataAlignHorz ToAlignHorz(TcxAlignText AValue) {
  switch (AValue) {
    case catLeft: return ssahLeft;
    case catCenter: return ssahCenter;
    case catRight: return ssahRight;
  }
  return ssahGeneral;
}

}  // namespace

// --- Construction and clearing --------------------------------------------------------------

TcxExportProvider::TcxExportProvider(const UString& AFileName)
    : TcxCustomExportProvider(AFileName) {
  FDefaultAlignVert = ssavTop;
  FSpreadSheet = std::make_unique<TdxSpreadSheetBasedExporter>();
  // The save reports in ten-thousandths, so that a long save moves the export's progress often.
  FSpreadSheet->SetOnProgress(
      [this](TdxCustomSpreadSheet&, int APosition) { ProgressHandler(APosition); },
      kSaveProgressScale);
  FSpreadSheet->OptionsView().SetCellAutoHeight(false);
  FSpreadSheet->BeginGenerate();
  FTableView = FSpreadSheet->GetActiveSheetAsTable();
  FProxyCell = FTableView->CreateCell(0, 0);
}

TcxExportProvider::~TcxExportProvider() { TcxExportProvider::Clear(); }

void TcxExportProvider::Clear() {
  FSharedImagesMap.clear();
  if (FTableView) {
    FTableView->BeginUpdate();
    FTableView->DeleteAllCells();
    FTableView->EndUpdate();
  }
  FProxyCell = nullptr;
  ForgetFormattedStyles();
  for (TcxCacheCellStyle& style : FStyles)
    if (style.Reference) style.Reference->Release();
  FStyles.clear();
  FStyleIndexes.clear();
  FHandleIndexes.clear();
}

// --- Styles -----------------------------------------------------------------------------------

TdxSpreadSheetCellBorderStyle TcxExportProvider::GetBorderStyleByWidth(int AWidth) {
  switch (AWidth) {
    case 0: return sscbsNone;
    case 2: return sscbsMedium;
    case 3: return sscbsThick;
    default: return sscbsThin;
  }
}

TdxSpreadSheetCellStyleHandle* TcxExportProvider::CreateStyle(const TcxCacheCellStyle& AStyle) {
  TdxSpreadSheetCellStyles& styles = FSpreadSheet->CellStyles();

  auto borders = styles.Borders().CreateBorders();
  for (int side = bLeft; side <= bBottom; ++side) {
    const TcxCellBorders& border = AStyle.Borders[size_t(side)];
    if (border.IsDefault) {
      borders->BorderStyle[size_t(side)] = sscbsDefault;
    } else {
      // System colours are resolved here as well, so none reaches the file unresolved.
      borders->BorderColor[size_t(side)] = ColorToRGB(border.Color);
      borders->BorderStyle[size_t(side)] = GetBorderStyleByWidth(border.Width);
    }
  }
  TdxSpreadSheetBordersHandle* borders_handle = styles.Borders().AddBorders(std::move(borders));

  auto brush = styles.Brushes().CreateBrush();
  if (IsValidColor(AStyle.BrushBkColor)) brush->BackgroundColor = ColorToRGB(AStyle.BrushBkColor);
  if (IsValidColor(AStyle.BrushFgColor)) brush->ForegroundColor = ColorToRGB(AStyle.BrushFgColor);
  brush->Style = sscfsSolid;  // the record's BrushStyle is not used
  TdxSpreadSheetBrushHandle* brush_handle = styles.Brushes().AddBrush(std::move(brush));

  auto font = styles.Fonts().CreateFont();
  font->Charset = uint8_t(AStyle.FontCharset & 0xFF);
  font->Color = ColorToRGB(AStyle.FontColor);
  font->Name = AStyle.FontName;
  font->Size = AStyle.FontSize;
  font->Style = AStyle.FontStyle;
  TdxSpreadSheetFontHandle* font_handle = styles.Fonts().AddFont(std::move(font));

  auto handle = styles.CreateStyle(font_handle, nullptr, borders_handle, brush_handle);
  handle->SetAlignHorz(ToAlignHorz(AStyle.AlignText));
  switch (AStyle.AlignTextVert) {
    case atvDefault: handle->SetAlignVert(FDefaultAlignVert); break;
    case atvTop: handle->SetAlignVert(ssavTop); break;
    case atvCenter: handle->SetAlignVert(ssavCenter); break;
    case atvBottom: handle->SetAlignVert(ssavBottom); break;
  }
  handle->SetState(csWordWrap, !AStyle.SingleLine);
  return styles.AddStyle(std::move(handle));
}

int32_t TcxExportProvider::RegisterStyle(const TcxCacheCellStyle& AStyle) {
  if (auto known = FStyleIndexes.find(AStyle); known != FStyleIndexes.end()) return known->second;
  // A record not met before is converted once; the workbook interns what it converts to, so a
  // record that differs only in what the conversion leaves out finds the existing style.
  TdxSpreadSheetCellStyleHandle* handle = CreateStyle(AStyle);
  const auto [slot, added] = FHandleIndexes.try_emplace(handle, int32_t(FStyles.size()));
  if (added) {
    handle->AddRef();
    TcxCacheCellStyle copy = AStyle;
    copy.Reference = handle;
    FStyles.push_back(std::move(copy));
  }
  FStyleIndexes.emplace(AStyle, slot->second);
  return slot->second;
}

const TcxCacheCellStyle& TcxExportProvider::RegisteredStyle(int32_t AStyleIndex) const {
  if (AStyleIndex < 0 || size_t(AStyleIndex) >= FStyles.size())
    throw EArgumentOutOfRangeException(u"Argument out of range");
  return FStyles[size_t(AStyleIndex)];
}

TcxCacheCellStyle TcxExportProvider::GetStyle(int32_t AStyleIndex) {
  return RegisteredStyle(AStyleIndex);
}

void TcxExportProvider::SetDefaultStyle(const TcxCacheCellStyle& AStyle) {
  FSpreadSheet->DefaultCellStyle().SetHandle(CreateStyle(AStyle));
}

// --- Cell content -----------------------------------------------------------------------------

void TcxExportProvider::StoreValue(TdxSpreadSheetCell& ACell, const Variant& AValue,
                                   UStringView ADisplayFormat, TcxValueDisplayFormatType AType) {
  if (AType == vdftRTF && SpreadSheetTextService().SetAsRTF(ACell, VarToStr(AValue))) return;
  if (AValue.IsStr()) {
    ACell.SetAsString(AValue.RawString());
    return;
  }
  if (AValue.VarType() == varSQLTimeStamp)
    ACell.SetAsDateTime(SQLTimeStampToDateTime(AValue.RawSQLTimeStamp()));
  else if (AValue.VarType() == varFMTBcd) ACell.SetAsVariant(dxPrepareBcdForExport(AValue, true));
  else ACell.SetAsVariant(AValue);
  if (AType == vdftAuto) AType = ACell.DataType() == cdtDateTime ? vdftDateTime : vdftNumeric;
  if (!ADisplayFormat.empty() && AType != vdftDateTime) {
    // A column's numbers share their display format: it is converted once.
    if (ADisplayFormat != FLastNumberFormat.DisplayFormat) {
      FLastNumberFormat.DisplayFormat = ADisplayFormat;
      FLastNumberFormat.Code =
          TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(ADisplayFormat);
    }
    SetDataFormat(ACell, FLastNumberFormat.Code);
    return;
  }
  UString code;
  if (!ADisplayFormat.empty())
    code = TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(
        ADisplayFormat, ACell.GetAsDateTime());
  else if (AType == vdftDateTime)
    code = TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(ACell.GetAsDateTime());
  SetDataFormat(ACell, code);
}

void TcxExportProvider::SetDataFormat(TdxSpreadSheetCell& ACell, const UString& AFormatCode) {
  if (AFormatCode.empty()) return;
  TdxSpreadSheetCellStyleHandle* from = ACell.GetStyleHandle();
  if (auto known = FFormattedStyles.find(TStyleFormat{from, AFormatCode});
      known != FFormattedStyles.end()) {
    ACell.SetStyleHandle(known->second->Style);
    return;
  }
  TdxSpreadSheetCellStyleHelper::SetDataFormat(ACell, AFormatCode);
  auto made =
      std::make_unique<TFormattedStyle>(TFormattedStyle{AFormatCode, ACell.GetStyleHandle()});
  from->AddRef();
  made->Style->AddRef();
  const TStyleFormat key{from, made->FormatCode};
  FFormattedStyles.emplace(key, std::move(made));
}

void TcxExportProvider::ForgetFormattedStyles() {
  for (auto& [key, made] : FFormattedStyles) {
    key.Style->Release();
    made->Style->Release();
  }
  FFormattedStyles.clear();
}

bool TcxExportProvider::StoresValueAndFormatOnly(const Variant& AValue,
                                                 TcxValueDisplayFormatType AType) {
  if (AType == vdftRTF) return false;
  switch (AValue.VarType()) {
    case varEmpty:
    case varNull:
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varSingle:
    case varDouble:
    case varUInt32:
    case varInt64:
    case varCurrency:
    case varDate:
    case varBoolean:
    case varUString:
    case varOleStr:
    case varString: return true;
    default: return false;  // stored through the text rules, which may restyle more than the format
  }
}

void TcxExportProvider::SetCellValue(int32_t ACol, int32_t ARow, const Variant& AValue,
                                     UStringView AValueDisplayFormat,
                                     TcxValueDisplayFormatType AValueDisplayFormatType) {
  StoreValue(*FTableView->CreateCell(ARow, ACol), AValue, AValueDisplayFormat,
             AValueDisplayFormatType);
}

void TcxExportProvider::SetCellValueAsString(int32_t ACol, int32_t ARow, UStringView AText) {
  FTableView->CreateCell(ARow, ACol)->SetAsString(AText);
}

void TcxExportProvider::SetCellValueAsFormula(int32_t ACol, int32_t ARow, UStringView AValue,
                                              UStringView ADisplayText, UStringView AFormatCode,
                                              char16_t AListSeparator) {
  // The workbook has no formula engine, so every formula takes the path of one the engine
  // cannot hold: the cell shows the display text the grid computed, in the given format.
  (void)AValue;
  (void)AListSeparator;
  TdxSpreadSheetCell* cell = FTableView->CreateCell(ARow, ACol);
  TdxSpreadSheetCellStyleHelper::SetDataFormat(*cell, UString(AFormatCode));
  cell->SetText(ADisplayText, false);
}

UString TcxExportProvider::GetFormatCode(int32_t ACol, int32_t ARow) {
  TdxSpreadSheetCell* cell = FTableView->GetCell(ARow, ACol);
  const TdxSpreadSheetCellStyleHandle* handle =
      cell ? cell->GetStyleHandle() : FSpreadSheet->CellStyles().DefaultStyle();
  return handle->DataFormat()->FormatCode();
}

// --- Cell styles and areas --------------------------------------------------------------------

void TcxExportProvider::SetCellStyle(int32_t ACol, int32_t ARow, int32_t AStyleIndex) {
  const TcxCacheCellStyle& style = RegisteredStyle(AStyleIndex);
  ApplyCellStyle(*FTableView->CreateCell(ARow, ACol), style);
}

void TcxExportProvider::ApplyCellStyle(TdxSpreadSheetCell& ACell, const TcxCacheCellStyle& AStyle) {
  // The cell keeps its number format. When the new style has the very same format (the usual
  // case: both General), there is nothing to carry over.
  if (ACell.GetStyleHandle()->DataFormat() == AStyle.Reference->DataFormat()) {
    ACell.SetStyleHandle(AStyle.Reference);
    return;
  }
  const UString code = ACell.GetStyleHandle()->DataFormat()->FormatCode();
  ACell.SetStyleHandle(AStyle.Reference);
  SetDataFormat(ACell, code);
}

void TcxExportProvider::SetCellValueAndStyle(const TcxExportRect& AArea, const Variant& AValue,
                                             UStringView AValueDisplayFormat,
                                             TcxValueDisplayFormatType AValueDisplayFormatType,
                                             int32_t AStyleIndex) {
  if (AArea.Width() != 1 || AArea.Height() != 1) {
    IcxExportProvider::SetCellValueAndStyle(AArea, AValue, AValueDisplayFormat,
                                            AValueDisplayFormatType, AStyleIndex);
    return;
  }
  TdxSpreadSheetCell& cell = *FTableView->CreateCell(AArea.Top, AArea.Left);
  if (AStyleIndex >= 0 && size_t(AStyleIndex) < FStyles.size()) {
    TdxSpreadSheetCellStyleHandle* style = FStyles[size_t(AStyleIndex)].Reference;
    // A cell whose number format is already the style's (a new cell: both General) may take
    // the style first and then the value, whose number format is then set on the style: the
    // same cell as the value stored and the style applied after it, keeping the cell's format,
    // without a style made for the value's format on the cell's old style.
    if (cell.GetStyleHandle()->DataFormat() == style->DataFormat() &&
        StoresValueAndFormatOnly(AValue, AValueDisplayFormatType)) {
      cell.SetStyleHandle(style);
      StoreValue(cell, AValue, AValueDisplayFormat, AValueDisplayFormatType);
      return;
    }
  }
  StoreValue(cell, AValue, AValueDisplayFormat, AValueDisplayFormatType);
  ApplyCellStyle(cell, RegisteredStyle(AStyleIndex));
}

void TcxExportProvider::SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) {
  RegisteredStyle(AStyleIndex);
  SetCellUnion(AArea.Left, AArea.Top, AArea.Height(), AArea.Width());
  for (int32_t col = AArea.Left; col < AArea.Right; ++col)
    for (int32_t row = AArea.Top; row < AArea.Bottom; ++row) SetCellStyle(col, row, AStyleIndex);
}

void TcxExportProvider::SetCellUnion(int32_t ACol, int32_t ARow, int32_t H, int32_t W) {
  if (H <= 1 && W <= 1) return;
  FTableView->MergedCells().Add(
      TdxSpreadSheetArea::Make(ACol, ARow, ACol + std::max(W, 1) - 1, ARow + std::max(H, 1) - 1));
}

// --- Sheet layout -----------------------------------------------------------------------------

void TcxExportProvider::SetColumnWidth(int32_t ACol, int32_t AWidth) {
  FTableView->Columns().CreateItem(ACol)->SetSize(AWidth);
}

void TcxExportProvider::SetRowHeight(int32_t ARow, int32_t AHeight) {
  FTableView->Rows().CreateItem(ARow)->SetSize(AHeight);
}

void TcxExportProvider::SetRange(int32_t, int32_t, bool) {}

void TcxExportProvider::FreezePanes(int32_t ACol, int32_t ARow) {
  FTableView->FreezePanes(ARow, ACol);
}

void TcxExportProvider::AddOutlineGroup(int32_t AStart, int32_t AFinish) {
  TdxSpreadSheetTableItemGroups& groups = FTableView->Rows().Groups();
  groups.SetExpandButtonPosition(gebpGroupStart);
  groups.Add(AStart, AFinish);
}

void TcxExportProvider::SetName(UStringView AName) { FTableView->SetCaption(AName); }

void TcxExportProvider::SetRangeName(UStringView, const TcxExportRect&) {
  RaiseNotSupported(u"Named ranges");
}

void TcxExportProvider::ApplyBestFit() {
  TdxSpreadSheetTableColumns& columns = FTableView->Columns();
  TdxSpreadSheetTableRows& rows = FTableView->Rows();
  auto reset = [](TdxSpreadSheetTableItem& AItem, int ASize) {
    AItem.FSize = ASize;
    AItem.FDefaultSize = true;
    AItem.FIsCustomSize = false;
  };
  for (auto* column = columns.GetFirst(); column; column = columns.GetNext(column))
    if (column->Visible()) reset(*column, 0);
  for (auto* row = rows.GetFirst(); row; row = rows.GetNext(row))
    if (row->Visible()) reset(*row, rows.GetDefaultSize());

  auto finish = [&] {
    auto settle = [](TdxSpreadSheetTableItems& AItems) {
      for (auto* item = AItems.GetFirst(); item; item = AItems.GetNext(item)) {
        if (!item->Visible()) continue;
        if (item->FSize == 0) item->FSize = AItems.GetDefaultSize();
        item->FDefaultSize = false;
        item->FIsCustomSize = false;
      }
    };
    settle(columns);
    settle(rows);
  };
  {
    TScopeExit settled(finish);
    TdxSpreadSheetTextService& service = SpreadSheetTextService();
    const TdxSpreadSheetMergedCellList& merged = FTableView->MergedCells();
    for (auto* row = rows.GetFirst(); row; row = rows.GetNext(row)) {
      if (!row->Visible()) continue;
      for (TdxSpreadSheetCell* cell : row->Cells()) {
        if (merged.FindCell(row->Index(), cell->GetColumnIndex())) continue;
        int width = 0;
        int height = 0;
        service.MeasureCell(*cell, width, height);
        TdxSpreadSheetTableColumn* column = columns.CreateItem(cell->GetColumnIndex());
        column->FSize = std::max(column->FSize, width);
        row->FSize = std::max(row->FSize, height);
        cell->ReleaseDisplayValue();
      }
    }
  }
}

// --- Saving -----------------------------------------------------------------------------------

void TcxExportProvider::ProgressHandler(int APosition) {
  if (FSaveRelay) FSaveRelay->Report(APosition);
  else if (FProgressHelper) FProgressHelper->SetTaskNumber(APosition);
}

void TcxExportProvider::SaveWorkbook(TStream& AStream) {
  const TdxSpreadSheetCustomFormat& format = GetFormat();
  KeepLargeBlocksApart();
  if (!FProgressHelper) {
    FSpreadSheet->SaveToStream(AStream, format);
    return;
  }
  // With someone to tell, the workbook is written on a worker thread and its progress reaches
  // the helper (and the window behind it) here: packing the sheet, setting the writer up and
  // waiting for the last compressed block take long stretches without a notice, which the
  // window would otherwise spend unpainted. The workbook belongs to the worker until it ends.
  FSpreadSheet->ApplyPendingMetadata();  // its timer belongs to this thread
  TProgressRelay relay;
  FSaveRelay = &relay;
  TScopeExit unrelay([this] { FSaveRelay = nullptr; });
  relay.Run([&] { FSpreadSheet->SaveToStream(AStream, format); },
            [this](int APosition) {
              if (APosition == FProgressHelper->CurrentTask()) FProgressHelper->Resend();
              else FProgressHelper->SetTaskNumber(APosition);
            });
}

void TcxExportProvider::Commit(TcxCustomProgressCalculationHelper* AProgressHelper,
                               IcxUnknown* AHandler) {
  if (auto* before_save = dynamic_cast<IcxExportBeforeSave*>(AHandler))
    before_save->OnBeforeSave(*FSpreadSheet);
  if (FSpreadSheet->GenerateLockCount() > 0) FSpreadSheet->EndGenerate();
  FProgressHelper = AProgressHelper;
  if (FProgressHelper) FProgressHelper->BeginStage(kSaveProgressScale);
  auto finish = [&] {
    if (FProgressHelper) FProgressHelper->EndStage();
    FProgressHelper = nullptr;
    // Saving packs the sheet, which may have removed the scratch cell.
    FProxyCell = nullptr;
  };
  {
    TScopeExit finished(finish);
    TcxExportTargetFile file(FFileName, FStreamFactory.get());
    FSpreadSheet->OptionsView().SetCellAutoHeight(CellAutoHeight());
    SaveWorkbook(file.Stream());
    file.Commit();
  }
  if (auto* after_save = dynamic_cast<IcxExportAfterSave*>(AHandler))
    after_save->OnAfterSave(FSpreadSheet->CutCellTextCount());
}

// --- Pictures and rules -------------------------------------------------------------------------

void TcxExportProvider::AddConditionalFormattingRule(TdxSpreadSheetConditionalFormattingRule*,
                                                     const std::vector<TcxExportRect>&) {
  RaiseNotSupported(u"Conditional formats");
}

void TcxExportProvider::AddSharedImageHandle(TcxImageList* AImageList, int32_t AImageIndex,
                                             TdxSpreadSheetImageHandle* AHandle) {
  FSharedImagesMap[AImageList][AImageIndex] = AHandle;
}

bool TcxExportProvider::TryGetSharedImageHandle(TcxImageList* AImageList, int32_t AImageIndex,
                                                TdxSpreadSheetImageHandle*& AHandle) {
  auto list = FSharedImagesMap.find(AImageList);
  if (list == FSharedImagesMap.end()) return false;
  auto image = list->second.find(AImageIndex);
  if (image == list->second.end()) return false;
  AHandle = image->second;
  return true;
}

TdxSpreadSheetImageHandle* TcxExportProvider::SetCellGraphic(const TcxExportRect&, int32_t,
                                                             TGraphic*, TcxImageFitMode) {
  RaiseNotSupported(u"Pictures");
}

void TcxExportProvider::SetCellGraphicAsSharedHandle(const TcxExportRect&, int32_t,
                                                     TdxSpreadSheetImageHandle*, TcxImageFitMode) {
  RaiseNotSupported(u"Pictures");
}

TdxSpreadSheetImageHandle* TcxExportProvider::SetCellPNGImage(int32_t, int32_t, TdxPNGImage*,
                                                              TcxImageFitMode) {
  RaiseNotSupported(u"Pictures");
}

bool TcxExportProvider::SupportGraphic() { return false; }

bool TcxExportProvider::SupportRTF() { return true; }

// --- Data items -------------------------------------------------------------------------------

TdxSpreadSheetCell& TcxExportProvider::ProxyCell() {
  if (!FProxyCell)
    throw EInvalidOperation(u"Values can no longer be prepared: the export has been saved");
  return *FProxyCell;
}

void TcxExportProvider::CaptureProxyCell(TcxExportDataItem& AItem) {
  TdxSpreadSheetCell& cell = ProxyCell();
  TdxSpreadSheetFormatHandle* format = cell.GetStyleHandle()->DataFormat();
  TdxSpreadSheetCellDataType type;
  cell.ExtractValue(type, AItem.Value);
  AItem.DataType = uint8_t(type);
  if (format != FSpreadSheet->CellStyles().Formats().DefaultFormat()) {
    format->AddRef();
    AItem.DataFormat = format;
  } else {
    AItem.DataFormat = nullptr;
  }
  cell.SetStyleHandle(FSpreadSheet->CellStyles().DefaultStyle());
}

void TcxExportProvider::AddText(TcxExportDataItem& AItem, UStringView AText) {
  ProxyCell().SetAsString(AText);
  CaptureProxyCell(AItem);
}

void TcxExportProvider::AddValue(TcxExportDataItem& AItem, const Variant& AValue,
                                 const TcxExportEditProperties* AProperties,
                                 UStringView ADisplayFormat,
                                 TcxValueDisplayFormatType ADisplayFormatType) {
  if (AProperties && (AProperties->Kind == TcxEditPropertiesKind::epkImage ||
                      AProperties->Kind == TcxEditPropertiesKind::epkImageComboBox))
    RaiseNotSupported(u"Pictures");
  StoreValue(ProxyCell(), AValue, ADisplayFormat, ADisplayFormatType);
  CaptureProxyCell(AItem);
}

void TcxExportProvider::AddGraphic(TcxExportDataItem&, TGraphic*, TcxImageFitMode) {
  RaiseNotSupported(u"Pictures");
}

void TcxExportProvider::AddImageListItem(TcxExportDataItem&, TcxImageList*, int32_t, TColor) {
  RaiseNotSupported(u"Pictures");
}

void TcxExportProvider::SetData(TcxExportDataItem& AItem) {
  if (AItem.DataType == cxDataTypePicture) RaiseNotSupported(u"Pictures");
  RegisteredStyle(AItem.Style);
  TdxSpreadSheetCell* cell = FTableView->CreateCell(AItem.Bounds.Top, AItem.Bounds.Left);
  // The captured value and format pass from the item to the cell.
  if (AItem.DataType == cdtBlank) cell->Clear();
  else cell->StoreValue(TdxSpreadSheetCellDataType(AItem.DataType), AItem.Value);
  AItem.DataType = cdtBlank;
  AItem.Value.Raw = 0;
  if (TdxSpreadSheetFormatHandle* format = AItem.DataFormat) {
    TdxSpreadSheetCellStyles& styles = FSpreadSheet->CellStyles();
    auto clone = cell->GetStyleHandle()->Clone();
    clone->SetDataFormat(format);
    cell->SetStyleHandle(styles.AddStyle(std::move(clone)));
    AItem.DataFormat = nullptr;
    format->Release();
  }
  SetCellStyle(AItem.Bounds, AItem.Style);
}

// --- The six providers ----------------------------------------------------------------------

const TdxSpreadSheetCustomFormat& TcxExportToCSVProvider::GetFormat() {
  return TdxSpreadSheetCSVFormat::Instance();
}

TcxExportToHTMLProvider::TcxExportToHTMLProvider(const UString& AFileName)
    : TcxExportProvider(AFileName) {
  FDefaultAlignVert = ssavCenter;
}

const TdxSpreadSheetCustomFormat& TcxExportToHTMLProvider::GetFormat() {
  return TdxSpreadSheetHTMLFormat::Instance();
}

const TdxSpreadSheetCustomFormat& TcxExportToTXTProvider::GetFormat() {
  return TdxSpreadSheetTXTFormat::Instance();
}

const TdxSpreadSheetCustomFormat& TcxExportToXLSProvider::GetFormat() {
  return TdxSpreadSheetXLSFormat::Instance();
}

const TdxSpreadSheetCustomFormat& TcxExportToXLSXProvider::GetFormat() {
  return TdxSpreadSheetXLSXFormat::Instance();
}

TcxExportToXMLProvider::TcxExportToXMLProvider(const UString& AFileName)
    : TcxExportProvider(AFileName) {
  FDefaultAlignVert = ssavCenter;
}

const TdxSpreadSheetCustomFormat& TcxExportToXMLProvider::GetFormat() {
  return TdxSpreadSheetXMLFormat::Instance();
}

void RegisterStandardExportProviders() {
  TcxExport::RegisterProviderClass(&ExportProviderClassOf<TcxExportToCSVProvider>());
  TcxExport::RegisterProviderClass(&ExportProviderClassOf<TcxExportToHTMLProvider>());
  TcxExport::RegisterProviderClass(&ExportProviderClassOf<TcxExportToTXTProvider>());
  TcxExport::RegisterProviderClass(&ExportProviderClassOf<TcxExportToXLSProvider>());
  TcxExport::RegisterProviderClass(&ExportProviderClassOf<TcxExportToXLSXProvider>());
  TcxExport::RegisterProviderClass(&ExportProviderClassOf<TcxExportToXMLProvider>());
}

}  // namespace halvenk
