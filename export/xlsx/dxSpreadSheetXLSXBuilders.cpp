/*
 * Turns one package part into one archive entry. The derived builder's ExecuteCore writes through
 * an XML writer into a deflating stream. The part is then registered with the owning writer under
 * its content type and relationship, and the stream is stored under the target file name. An error
 * while producing the part is held until the entry is stored.
 */
#include "export/xlsx/dxSpreadSheetXLSXBuilders.h"

#include <exception>
#include <memory>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/zip/dxZIPUtils.h"

namespace halvenk {

TdxCustomSpreadSheet& TdxSpreadSheetCustomFilerSubTask::SpreadSheet() const {
  return FOwner.SpreadSheet();
}

TdxSpreadSheetXLSXWriterCustomBuilder::TdxSpreadSheetXLSXWriterCustomBuilder(
    TdxSpreadSheetXLSXWriter& AOwner, TdxSpreadSheetXLSXWriterRels* AOwnerRels)
    : TdxSpreadSheetCustomFilerSubTask(AOwner), FOwnerRels(AOwnerRels), FWriter(AOwner) {}

TdxSpreadSheetXLSXWriterCustomFileBuilder::TdxSpreadSheetXLSXWriterCustomFileBuilder(
    TdxSpreadSheetXLSXWriter& AOwner, TdxSpreadSheetXLSXWriterRels* AOwnerRels,
    std::string ATargetFileName)
    : TdxSpreadSheetXLSXWriterCustomBuilder(AOwner, AOwnerRels),
      FTargetFileName(std::move(ATargetFileName)) {}

TdxXmlWriterSettings TdxSpreadSheetXLSXWriterCustomXMLBuilder::WriterSettings() {
  TdxXmlWriterSettings s;
  s.CheckCharacters = false;
  s.EncodeInvalidXmlCharAsUCS2 = true;
  return s;
}

void TdxSpreadSheetXLSXWriterCustomXMLBuilder::Execute() {
  auto stream =
      std::make_unique<TdxCompressedStream>(TZCompressionLevel::zcDefault, StreamCapacity);
  std::exception_ptr error;
  try {
    {
      // The inner block closes the XML writer before registration, so everything it wrote is in
      // the stream.
      TdxXmlWriter writer(stream.get(), WriterSettings());
      ExecuteCore(writer);
      writer.Flush();
    }
    Owner().RegisterFile(FTargetFileName, GetContentType(), FOwnerRels, GetContentRelationship());
  } catch (...) {
    error = std::current_exception();
  }
  // The entry is stored in every case; the first error is the one reported.
  try {
    // release() hands the stream to WriteFile, so this function no longer deletes it.
    Owner().WriteFile(FTargetFileName, stream.release(), true);
  } catch (...) {
    if (!error) throw;
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace halvenk
