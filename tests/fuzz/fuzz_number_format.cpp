// The number formatter on any code and value, and the cell's text parsing (a typed text
// becomes a number, date-time, boolean or text under the regional settings). Oracle: the
// general format of a finite number reads back to it within its eleven characters' precision.
#include <cmath>
#include <cstdlib>

#include "export/workbook/dxSpreadSheetCells.h"
#include "export/workbook/dxSpreadSheetCore.h"
#include "export/workbook/dxSpreadSheetNumberFormatter.h"
#include "export/workbook/dxSpreadSheetTableView.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  using namespace halvenk;
  FuzzedDataProvider data(AData, ASize);
  static const TFormatSettings turkish = TFormatSettings::Turkish();
  const double value = data.ConsumeFloatingPoint<double>();
  const UString code = fuzz::FormatText(data, 256);
  const TdxSpreadSheetNumberFormat format(code);
  (void)format.Format(value, turkish);
  (void)format.FormatText(code);

  if (std::isfinite(value) && std::fabs(value) > 1e-300) {
    const UString general = dxFormatGeneralNumber(value, turkish);
    double back = 0;
    if (!TryStrToFloat(general, back, turkish))
      fuzz::Fail("general text '" + ToUtf8(general) + "' is no number");
    if (std::fabs(back - value) > 1e-5 * std::fabs(value) + 1e-9)
      fuzz::Fail("general text '" + ToUtf8(general) + "' is far from the value");
  }

  static TdxCustomSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.GetActiveSheetAsTable();
  TdxSpreadSheetCell* cell = sheet.CreateCell(0, 0);
  cell->SetText(fuzz::FormatText(data, 64));
  (void)cell->GetDisplayText();
  return 0;
}
