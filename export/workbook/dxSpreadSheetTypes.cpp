/*
 * Maps cell error codes to their names and back through one table indexed by the code, where entry
 * 0 (ecNone) is an empty name.
 */
#include "export/workbook/dxSpreadSheetTypes.h"

namespace halvenk {

const char16_t* const sdxDefaultSheetCaption = u"Sheet%d";
const char16_t* const sdxErrorUnsupportedDocumentFormat = u"Unsupported document format";
const char16_t* const sdxErrorInternal = u"Internal error: \"%s\"";

namespace {
constexpr const char16_t* kErrorNames[dxSpreadSheetErrorCodeCount] = {
    u"", u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A"};
}

UString dxSpreadSheetErrorCodeToString(TdxSpreadSheetCellErrorCode ACode) {
  // Any code from 8 upwards fails the bounds test and yields an empty string instead of reading
  // past the table.
  return unsigned(ACode) < unsigned(dxSpreadSheetErrorCodeCount) ? UString(kErrorNames[ACode])
                                                                 : UString();
}

bool dxSpreadSheetTryTextToErrorCode(UStringView AText, TdxSpreadSheetCellErrorCode& ACode) {
  // Starting at 1 keeps ecNone's empty name from ever matching; ACode is left untouched on
  // failure.
  for (int i = 1; i < dxSpreadSheetErrorCodeCount; ++i)
    if (AnsiSameText(AText, kErrorNames[i])) {
      ACode = TdxSpreadSheetCellErrorCode(i);
      return true;
    }
  return false;
}

}  // namespace halvenk
