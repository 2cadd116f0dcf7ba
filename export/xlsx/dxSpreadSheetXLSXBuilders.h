// The builders: each produces one package part for the XLSX writer. The XML builders stream
// their part through the XML writer into a deflating stream that becomes one archive entry.
#pragma once

#include <string>

#include "export/xml/dxXMLWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXRels.h"

namespace halvenk {

class TdxCustomSpreadSheet;
class TdxSpreadSheetCustomFiler;
class TdxSpreadSheetXLSXWriter;

// A step of a writer that knows the writer and its workbook.
class TdxSpreadSheetCustomFilerSubTask {
 public:
  explicit TdxSpreadSheetCustomFilerSubTask(TdxSpreadSheetCustomFiler& AOwner) : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetCustomFilerSubTask() = default;
  TdxSpreadSheetCustomFilerSubTask(const TdxSpreadSheetCustomFilerSubTask&) = delete;
  TdxSpreadSheetCustomFilerSubTask& operator=(const TdxSpreadSheetCustomFilerSubTask&) = delete;

  TdxSpreadSheetCustomFiler& Filer() const { return FOwner; }
  TdxCustomSpreadSheet& SpreadSheet() const;
  virtual void Execute() = 0;

 private:
  TdxSpreadSheetCustomFiler& FOwner;
};

class TdxSpreadSheetXLSXWriterCustomBuilder : public TdxSpreadSheetCustomFilerSubTask {
 public:
  // AOwnerRels: the relationships document of the part that refers to this one (may be none).
  TdxSpreadSheetXLSXWriterCustomBuilder(TdxSpreadSheetXLSXWriter& AOwner,
                                        TdxSpreadSheetXLSXWriterRels* AOwnerRels);
  TdxSpreadSheetXLSXWriter& Owner() const { return FWriter; }
  TdxSpreadSheetXLSXWriterRels* OwnerRels() const { return FOwnerRels; }

 protected:
  TdxSpreadSheetXLSXWriterRels* FOwnerRels;

 private:
  TdxSpreadSheetXLSXWriter& FWriter;
};

class TdxSpreadSheetXLSXWriterCustomFileBuilder : public TdxSpreadSheetXLSXWriterCustomBuilder {
 public:
  // ATargetFileName: the part name without leading slash ("xl/styles.xml").
  TdxSpreadSheetXLSXWriterCustomFileBuilder(TdxSpreadSheetXLSXWriter& AOwner,
                                            TdxSpreadSheetXLSXWriterRels* AOwnerRels,
                                            std::string ATargetFileName);
  const std::string& TargetFileName() const { return FTargetFileName; }

 protected:
  std::string FTargetFileName;
};

class TdxSpreadSheetXLSXWriterCustomXMLBuilder : public TdxSpreadSheetXLSXWriterCustomFileBuilder {
 public:
  using TdxSpreadSheetXLSXWriterCustomFileBuilder::TdxSpreadSheetXLSXWriterCustomFileBuilder;

  // Streams the part (ExecuteCore) into a deflating stream pre-sized to 1 MiB, registers it,
  // and stores the stream as an archive entry in every case: when producing the part failed,
  // the part as far as it got is stored first and the error then travels on.
  void Execute() override;
  virtual UString GetContentRelationship() const = 0;
  virtual UString GetContentType() const = 0;
  virtual void ExecuteCore(TdxXmlWriter& AWriter) = 0;

  // CheckCharacters off, EncodeInvalidXmlCharAsUCS2 on, the rest at the defaults.
  static TdxXmlWriterSettings WriterSettings();
  static constexpr size_t StreamCapacity = 1048576;
};

}  // namespace halvenk
