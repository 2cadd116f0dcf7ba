// Small types shared by the workbook model: limits, cell areas, three-state booleans, bit sets
// of the model's enumerations, value kinds, change kinds and the workbook's error classes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "platform/rtl/CellSides.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

// Highest row and column index of a worksheet (1,048,576 rows, 16,384 columns); positions are
// zero-based in the model and one-based in the file.
constexpr int dxSpreadSheetMaxRowIndex = 0xFFFFF;
constexpr int dxSpreadSheetMaxColumnIndex = 0x3FFF;
constexpr int dxSpreadSheetMaxRowCount = dxSpreadSheetMaxRowIndex + 1;
constexpr int dxSpreadSheetMaxColumnCount = dxSpreadSheetMaxColumnIndex + 1;
constexpr int dxSpreadSheetMaxCaptionLength = 31;
// The longest text a cell holds (UTF-16 code units), as spreadsheet applications count it: a
// longer text is refused or repaired by them, so the workbook cuts it (SetAsString).
constexpr int dxSpreadSheetMaxCellTextLength = 32767;

// A rectangle of cells: left column, top row, right column, bottom row, all inclusive.
struct TdxSpreadSheetArea {
  int Left = 0;
  int Top = 0;
  int Right = -1;
  int Bottom = -1;

  static constexpr TdxSpreadSheetArea Make(int ALeft, int ATop, int ARight, int ABottom) {
    return TdxSpreadSheetArea{ALeft, ATop, ARight, ABottom};
  }
  // Non-negative left and top, right not before left, bottom not before top.
  constexpr bool IsValid() const { return Left >= 0 && Top >= 0 && Right >= Left && Bottom >= Top; }
  constexpr bool IsSingleCell() const { return Left == Right && Top == Bottom; }
  constexpr bool Contains(int ARow, int AColumn) const {
    return ARow >= Top && ARow <= Bottom && AColumn >= Left && AColumn <= Right;
  }
  constexpr bool Intersects(const TdxSpreadSheetArea& AOther) const {
    return Left <= AOther.Right && AOther.Left <= Right && Top <= AOther.Bottom &&
           AOther.Top <= Bottom;
  }
  constexpr bool operator==(const TdxSpreadSheetArea&) const = default;
};

// Three-state option: a sheet option left at bDefault takes the workbook's value.
enum TdxDefaultBoolean : uint8_t { bFalse, bTrue, bDefault };

constexpr bool dxDefaultBooleanToBoolean(TdxDefaultBoolean AValue, bool ADefault) {
  return AValue == bDefault ? ADefault : AValue == bTrue;
}

// The kind of value a cell holds (see TdxSpreadSheetCell for the storage of each).
enum TdxSpreadSheetCellDataType : uint8_t {
  cdtBlank,
  cdtBoolean,
  cdtError,
  cdtCurrency,
  cdtFloat,
  cdtDateTime,
  cdtInteger,
  cdtString,
  cdtFormula
};

enum TdxSpreadSheetCellErrorCode : uint8_t {
  ecNone,
  ecNull,
  ecDivByZero,
  ecValue,
  ecRefErr,
  ecName,
  ecNUM,
  ecNA
};
constexpr int dxSpreadSheetErrorCodeCount = 8;
// "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"; ecNone has an empty name.
UString dxSpreadSheetErrorCodeToString(TdxSpreadSheetCellErrorCode ACode);
// The error whose name equals the text ignoring letter case (ecNone excluded); false otherwise.
bool dxSpreadSheetTryTextToErrorCode(UStringView AText, TdxSpreadSheetCellErrorCode& ACode);

// Changes waiting to be processed by a sheet or the workbook (bits 0..8).
enum TdxSpreadSheetChange : uint8_t {
  sscData,
  sscLayout,
  sscZoom,
  sscStyle,
  sscDimension,
  sscOptionsPrint,
  sscModified,
  sscBiDiMode,
  sscMetadata
};
using TdxSpreadSheetChanges = TdxSet<TdxSpreadSheetChange, uint16_t>;

enum TdxSpreadSheetState : uint8_t {
  sssReading,
  sssReadingCells,
  sssReadingFromClipboard,
  sssWriting,
  sssExporting,
  sssBiDiModeChanging
};
using TdxSpreadSheetStates = TdxSet<TdxSpreadSheetState, uint8_t>;

// The date system of the workbook; dtsDefault means 1900.
enum TdxSpreadSheetDateTimeSystem : uint8_t { dts1900, dts1904, dtsDefault };

// Resource strings of the model.
extern const char16_t* const sdxDefaultSheetCaption;             // "Sheet%d"
extern const char16_t* const sdxErrorUnsupportedDocumentFormat;  // "Unsupported document format"
extern const char16_t* const sdxErrorInternal;                   // "Internal error: \"%s\""

// Errors of the workbook model.
class EdxSpreadSheetError : public Exception {
 public:
  using Exception::Exception;
};
// Saving or loading with a document format that cannot do it.
class EdxSpreadSheetFormatError : public EdxSpreadSheetError {
 public:
  using EdxSpreadSheetError::EdxSpreadSheetError;
};
// The error class of every workbook reader and writer.
class EdxSpreadSheetReaderError : public EdxSpreadSheetError {
 public:
  using EdxSpreadSheetError::EdxSpreadSheetError;
};

}  // namespace halvenk
