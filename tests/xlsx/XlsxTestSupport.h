// Fixed surroundings for package tests (Turkish regional settings, a fixed clock and user, the
// deterministic text measurer with a maximum digit width of 7 for Calibri 11), saving to memory
// and reading the archive back, and a fragment writer for element-level goldens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "export/workbook/dxSpreadSheetCore.h"
#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "platform/rtl/TextMeasurer.h"
#include "support/GoldenBytes.h"
#include "support/WorkbookCheck.h"
#include "support/ZipReader.h"

namespace halvenk::test {

constexpr char kStreamedDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char kTreeDeclaration[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

class XlsxTest : public ::testing::Test {
 protected:
  XlsxTest()
      : settings_(TFormatSettings::Turkish()),
        services_scope_(services_),
        measurer_scope_(measurer_),
        book_(std::make_unique<TdxCustomSpreadSheet>()) {}

  TdxCustomSpreadSheet& Book() { return *book_; }
  TdxSpreadSheetTableView& Sheet() { return *book_->GetActiveSheetAsTable(); }
  TdxSpreadSheetCellStyles& Styles() { return book_->CellStyles(); }

  // Saves the workbook as XLSX into memory and returns the archive bytes.
  std::string Save() {
    TMemoryStream out;
    book_->SaveToStream(out, TdxSpreadSheetXLSXFormat::Instance());
    std::string bytes = out.ToString();
    if (std::find(saved_.begin(), saved_.end(), bytes) == saved_.end()) saved_.push_back(bytes);
    return bytes;
  }
  // Every workbook the test saved whole is opened by the strict schema validator and by
  // openpyxl; what the readers see in detail is asserted in ReadBackTest.
  void TearDown() override {
    if (saved_.empty()) return;
    TTempDir dir;
    for (size_t i = 0; i < saved_.size(); ++i) {
      SCOPED_TRACE("saved workbook " + std::to_string(i + 1));
      const std::string path = dir.File("saved" + std::to_string(i + 1) + ".xlsx");
      {
        TFileStream file(FromUtf8(path), TFileMode::fmCreate);
        file.WriteBuffer(saved_[i].data(), saved_[i].size());
      }
      ToolResult valid = ValidateXlsx(path);
      EXPECT_EQ(valid.status, 0) << valid.output;
      ToolResult read = ReadBackXlsx(path);
      EXPECT_EQ(read.status, 0) << read.output;
    }
  }
  // Saves and reads the archive back; a damaged archive fails the test.
  ZipArchive SaveAndRead() {
    ZipArchive z = ReadZip(Save());
    EXPECT_TRUE(z.ok()) << z.error;
    return z;
  }
  std::string Part(const ZipArchive& AArchive, const std::string& AName) {
    const ZipEntry* e = AArchive.Find(AName);
    EXPECT_NE(e, nullptr) << "no part " << AName;
    return e ? e->data : std::string();
  }
  std::string SavedPart(const std::string& AName) { return Part(SaveAndRead(), AName); }

  // A style built from the table defaults and changed by AChange, interned.
  template <class F>
  TdxSpreadSheetCellStyleHandle* MakeStyle(F&& AChange) {
    auto handle = Styles().CreateStyle();
    AChange(*handle);
    return Styles().AddStyle(std::move(handle));
  }
  TdxSpreadSheetFontHandle* MakeFont(const TdxSpreadSheetFontData& AData) {
    return Styles().Fonts().AddFont(std::make_unique<TdxSpreadSheetFontHandle>(AData));
  }
  TdxSpreadSheetBrushHandle* MakeBrush(const TdxSpreadSheetBrushData& AData) {
    return Styles().Brushes().AddBrush(std::make_unique<TdxSpreadSheetBrushHandle>(AData));
  }
  TdxSpreadSheetBordersHandle* MakeBorders(const TdxSpreadSheetBordersData& AData) {
    return Styles().Borders().AddBorders(std::make_unique<TdxSpreadSheetBordersHandle>(AData));
  }

  TScopedFormatSettings settings_;
  TFixedSystemServices services_;  // local 2023-03-15 12:00, UTC 09:00, "Test User"
  TScopedSystemServices services_scope_;
  TFixedTextMeasurer measurer_;
  TScopedTextMeasurer measurer_scope_;
  std::unique_ptr<TdxCustomSpreadSheet> book_;
  std::vector<std::string> saved_;  // distinct archives Save() produced
};

// An XML writer for one element or a few, without declaration, with the parts' settings.
struct TFragment {
  TFragment() {
    TdxXmlWriterSettings s = TdxSpreadSheetXLSXWriterCustomXMLBuilder::WriterSettings();
    s.ConformanceLevel = TdxXmlConformanceLevel::Fragment;
    s.OmitXmlDeclaration = true;
    writer = std::make_unique<TdxXmlWriter>(&stream, s);
  }
  std::string Bytes() {
    writer->Flush();
    return stream.ToString();
  }
  TMemoryStream stream;
  std::unique_ptr<TdxXmlWriter> writer;
};

}  // namespace halvenk::test
