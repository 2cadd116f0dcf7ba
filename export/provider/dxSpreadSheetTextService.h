// The process-wide service that converts texts into cells: it decides whether rich text is
// supported and takes rich text into a cell.
#pragma once

#include "platform/rtl/Strings.h"

namespace halvenk {

class TdxSpreadSheetCell;

class TdxSpreadSheetTextService {
 public:
  virtual ~TdxSpreadSheetTextService() = default;
  virtual bool IsRTFSupported() const { return false; }
  // Stores `AText` in `ACell` as rich text; false when the service does not take it, and the
  // caller then stores the value the ordinary way.
  virtual bool SetAsRTF(TdxSpreadSheetCell& ACell, UStringView AText);
  // The pixels a cell needs to show its display text in its style's font: the widest line
  // plus the content margins and the horizontal indent, and the lines' height plus the
  // margins. An empty display text needs no width. Measures through TextMeasurer().
  virtual void MeasureCell(TdxSpreadSheetCell& ACell, int& AWidth, int& AHeight);

  // Content margins of a cell, in pixels on each side.
  static constexpr int ContentMarginHorz = 3;
  static constexpr int ContentMarginVert = 1;
};

// The service installed at start-up: it reports rich-text support, so rich-edit and
// formatted-label columns are offered as rich text, but the workbook has no rich-text runs,
// so it takes no text and such values are stored as plain strings.
class TdxSpreadSheetFormattedTextService : public TdxSpreadSheetTextService {
 public:
  bool IsRTFSupported() const override { return true; }
};

TdxSpreadSheetTextService& SpreadSheetTextService();
// Installs `AService` (not owned); nullptr restores the start-up service.
void SetSpreadSheetTextService(TdxSpreadSheetTextService* AService);

}  // namespace halvenk
