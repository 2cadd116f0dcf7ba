// Texts of the package that several parts share: relationships part names, A1 references,
// cell numbers, colours and document dates.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "export/workbook/dxSpreadSheetTypes.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/DateTime.h"

namespace halvenk {

struct TdxSpreadSheetXLSXUtils {
  // The part's folder, "_rels/", its file name and ".rels" ("_rels/.rels" for the package);
  // always with "/" separators.
  static std::string GetRelsFileNameForFile(std::string_view AFileName);

  // Room for any reference text (columns up to XFD, rows up to 1048576, an area of two).
  static constexpr size_t ReferenceBufferSize = 32;
  // "A1" style without "$"; zero-based indexes. Returns the text written into ABuffer.
  static std::string_view EncodeReference(int ARow, int AColumn, char* ABuffer);
  static std::string EncodeReference(int ARow, int AColumn);
  // A one-cell area as its cell ("B3"), a larger one as "A1:F20".
  static std::string EncodeArea(const TdxSpreadSheetArea& AArea);
  static std::string ColumnName(int AColumn);  // "A" .. "XFD"

  // Clamps an area to the worksheet (columns 0..16383, rows 0..1048575).
  static TdxSpreadSheetArea ValidateDimensions(const TdxSpreadSheetArea& AArea);

  // A cell number in the general form with up to 15 significant digits, "." as decimal
  // separator, whatever the regional settings.
  static std::string_view EncodeFloat(double AValue, char* ABuffer);
  static std::string EncodeFloat(double AValue);

  // Eight uppercase hexadecimal digits alpha, red, green, blue of an opaque colour (system
  // colours resolved): red 0x0000FF is "FFFF0000".
  static std::string EncodeColor(TColor AColor);

  // "yyyy-mm-ddThh:nn:ss.zzzZ" of a date-time taken as UTC without conversion.
  static std::string EncodeDateTime(TDateTime AValue);
};

}  // namespace halvenk
