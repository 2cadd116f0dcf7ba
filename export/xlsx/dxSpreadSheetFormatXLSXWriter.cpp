/*
 * Implements the XLSX and XLTX writers and their format singletons. The constructor seeds the
 * content types tree with Default entries and pins the first entries of the fill and cell style
 * numbering tables. WriteData then runs the builders in order: the workbook builder, then the
 * metadata builder when there is metadata. The builders register their parts through RegisterFile
 * and store them through WriteXML or WriteFile in the ZIP writer. The package relationships and
 * the content types part are stored last, and then the archive is closed.
 */
#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"

#include "export/xlsx/dxSpreadSheetXLSXConsts.h"
#include "export/xlsx/dxSpreadSheetXLSXMetadataBuilder.h"
#include "export/xlsx/dxSpreadSheetXLSXWorkbookBuilder.h"

namespace halvenk {

TdxSpreadSheetCustomPackedWriter::TdxSpreadSheetCustomPackedWriter(TdxCustomSpreadSheet& AOwner,
                                                                   TStream& AStream)
    : TdxSpreadSheetCustomFiler(AOwner, AStream),
      FPackageWriter(std::make_unique<TdxZIPStreamWriter>(&AStream, false)) {}

TdxSpreadSheetCustomPackedWriter::~TdxSpreadSheetCustomPackedWriter() = default;

TdxSpreadSheetXLSXWriter::TdxSpreadSheetXLSXWriter(TdxCustomSpreadSheet& AOwner, TStream& AStream)
    : TdxSpreadSheetXLSXCustomWriter(AOwner, AStream) {
  // The content types part: the five Default extensions, then Overrides as parts register.
  FTypes = &FContentType.Root().AddChild("Types");
  FTypes->Attributes().Add("xmlns", sdxXLSXNamespaceContentTypes);
  static constexpr const char16_t* kDefaults[][2] = {
      {u"png", u"image/png"},
      {u"jpeg", u"image/jpeg"},
      {u"rels", sdxXLSXRelationshipsContentType},
      {u"xml", u"application/xml"},
      {u"vml", u"application/vnd.openxmlformats-officedocument.vmlDrawing"},
  };
  // A Default entry covers every part with that extension, so only parts of other types need an
  // Override later.
  for (const auto& d : kDefaults) {
    TdxXMLNode& node = FTypes->AddChild("Default");
    node.Attributes().Add("Extension", d[0]);
    node.Attributes().Add("ContentType", d[1]);
  }

  TdxSpreadSheetCellStyles& styles = AOwner.CellStyles();
  // The reference taken here keeps the handle alive for the writer's lifetime; the destructor
  // releases it.
  FCellStyleDefault = styles.AddStyle(styles.CreateStyle());
  FCellStyleDefault->AddRef();

  // Fills 0 and 1 are fixed: no fill, and the 12.5% grey pattern.
  TdxSpreadSheetBrushes& brushes = styles.Brushes();
  // Adding these before any builder runs fixes their positions, and so their written ids, at 0 and
  // 1.
  FFills.Add(brushes.AddBrush(brushes.CreateBrush()));
  auto gray = brushes.CreateBrush();
  gray->Style = sscfsGray12;
  FFills.Add(brushes.AddBrush(std::move(gray)));

  // Position 0 is the writer's own default handle and position 1 is the workbook's default style.
  FCellStyles.Add(FCellStyleDefault);
  FCellStyles.Add(styles.DefaultStyle());
  // The cells number the workbook's texts as they meet them: at most every interned one.
  FSharedStrings.Reserve(size_t(AOwner.StringTable().ItemCount()));

  FColumnWidthHelper.SetFont(*FCellStyleDefault->Font());
}

TdxSpreadSheetXLSXWriter::~TdxSpreadSheetXLSXWriter() {
  if (FCellStyleDefault) FCellStyleDefault->Release();
}

std::unique_ptr<TdxSpreadSheetProgressHelper> TdxSpreadSheetXLSXWriter::CreateProgressHelper() {
  TdxCustomSpreadSheet& book = SpreadSheet();
  // SheetCount() + 2 stages match the weights pushed below: one per sheet, then the shared strings
  // and the styles.
  auto helper = std::make_unique<TdxSpreadSheetProgressHelper>(
      book, OnProgress, book.SheetCount() + 2, ProgressScale);
  // Each stage weighs what it writes: a sheet its cells and rows, the shared strings their
  // entries, the styles their records; a cell, a row and a string cost about the same.
  std::vector<int64_t> weights;
  for (int i = 0; i < book.SheetCount(); ++i) {
    // The base weight of 1 keeps non-table sheets and empty stages from weighing zero. For
    // example, a table with 10 live cells whose used range ends at row 4 weighs 1 + 10 + 5 = 16.
    int64_t weight = 1;
    if (auto* table = dynamic_cast<TdxSpreadSheetTableView*>(&book.Sheets(i)))
      weight += int64_t(table->CellPool().LiveCount()) + table->GetDimensions().Bottom + 1;
    weights.push_back(weight);
  }
  weights.push_back(1 + int64_t(book.StringTable().ItemCount()));
  weights.push_back(1 + int64_t(book.CellStyles().ItemCount()));
  helper->SetStageWeights(weights);
  return helper;
}

UString TdxSpreadSheetXLSXWriter::GetContentTypeID() const { return sdxXLSXMainContentType; }

void TdxSpreadSheetXLSXWriter::WriteFile(std::string_view AFileName, TStream* AStream,
                                         bool AFreeStream) {
  FPackageWriter->AddFile(AFileName, AStream, AFreeStream);
}

void TdxSpreadSheetXLSXWriter::WriteXML(std::string_view AFileName, TdxXMLDocument& ADocument) {
  // The stream is handed over with AFreeStream true, so after release() the archive writer alone
  // destroys it.
  auto stream = std::make_unique<TdxCompressedStream>(TZCompressionLevel::zcDefault, 0);
  ADocument.SaveToStream(*stream);
  WriteFile(AFileName, stream.release(), true);
}

void TdxSpreadSheetXLSXWriter::RegisterFile(std::string_view AFileName, UStringView AContentType,
                                            TdxSpreadSheetXLSXWriterRels* ARels,
                                            UStringView ARelationshipType) {
  // Part names are absolute in the package, so "xl/workbook.xml" becomes "/xl/workbook.xml".
  UString part_name = u"/" + FromUtf8(AFileName);
  if (ARels) ARels->AddRelationship(ARelationshipType, part_name);
  // With an empty content type no Override is written, and the part's type comes from the Default
  // of its extension.
  if (!AContentType.empty()) {
    TdxXMLNode& node = FTypes->AddChild("Override");
    node.Attributes().Add("PartName", UStringView(part_name));
    node.Attributes().Add("ContentType", AContentType);
  }
}

void TdxSpreadSheetXLSXWriter::WriteRels(std::string_view AFileName,
                                         TdxSpreadSheetXLSXWriterRels& ARels) {
  WriteXML(AFileName, ARels);
}

void TdxSpreadSheetXLSXWriter::ExecuteSubTask(
    std::unique_ptr<TdxSpreadSheetCustomFilerSubTask> ASubTask) {
  // The unique_ptr destroys the builder when Execute returns and also when it throws.
  ASubTask->Execute();
}

void TdxSpreadSheetXLSXWriter::WriteData() {
  TdxSpreadSheetXLSXWriterRels package_rels;
  // package_rels gathers the root relationships that the builders add through RegisterFile.
  ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXWriterWorkbookBuilder>(
      *this, &package_rels, sdxXLSXWorkbookFileName));
  if (SpreadSheet().OptionsMetadata().HasData())
    ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXWriterMetadataBuilder>(
        *this, &package_rels, sdxXLSXCorePropertiesFileName));
  // No rels object is passed, so this part gets an Override but no relationship.
  RegisterFile(sdxXLSXPackageRelsFileName, sdxXLSXRelationshipsContentType, nullptr, u"");
  WriteRels(sdxXLSXPackageRelsFileName, package_rels);
  // Written after every builder has run, so every Override registered so far is in the tree.
  WriteXML(sdxXLSXContentTypesFileName, FContentType);
  // Closing here, rather than in the destructor, lets a failure of the final write propagate out
  // of WriteData.
  FPackageWriter->Close();
}

UString TdxSpreadSheetXLTXWriter::GetContentTypeID() const { return sdxXLTXMainContentType; }

std::unique_ptr<TdxSpreadSheetCustomFiler> TdxSpreadSheetXLSXFormat::CreateWriter(
    TdxCustomSpreadSheet& AOwner, TStream& AStream) const {
  return std::make_unique<TdxSpreadSheetXLSXWriter>(AOwner, AStream);
}

std::unique_ptr<TdxSpreadSheetFormatSettings> TdxSpreadSheetXLSXFormat::CreateFormatSettings()
    const {
  return std::make_unique<TdxSpreadSheetFormatSettings>(TFormatSettings::Invariant());
}

std::unique_ptr<TdxSpreadSheetCustomFiler> TdxSpreadSheetXLTXFormat::CreateWriter(
    TdxCustomSpreadSheet& AOwner, TStream& AStream) const {
  return std::make_unique<TdxSpreadSheetXLTXWriter>(AOwner, AStream);
}

const TdxSpreadSheetXLSXFormat& TdxSpreadSheetXLSXFormat::Instance() {
  // Function-local statics run the construction and the registration exactly once, on the first
  // call; the comma expression calls Register and then yields true.
  static const TdxSpreadSheetXLSXFormat format;
  static const bool registered = (dxSpreadSheetFormatsRepository().Register(format), true);
  (void)registered;
  return format;
}

const TdxSpreadSheetXLTXFormat& TdxSpreadSheetXLTXFormat::Instance() {
  // Follows the same once-only pattern as the XLSX format, registering the template format
  // separately.
  static const TdxSpreadSheetXLTXFormat format;
  static const bool registered = (dxSpreadSheetFormatsRepository().Register(format), true);
  (void)registered;
  return format;
}

namespace {
// Start-up registration; the template format is registered after the workbook format.
const bool kFormatsRegistered =
    (TdxSpreadSheetXLSXFormat::Instance(), TdxSpreadSheetXLTXFormat::Instance(), true);
}  // namespace

}  // namespace halvenk
