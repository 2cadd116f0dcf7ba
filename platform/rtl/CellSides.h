// The sides of a cell, shared by the grid (grid lines, indent frames) and the workbook (border
// arrays, indexed by side), and the kinds of editor a grid column uses, which the export reads
// to decide whether a value is written typed or as its text.
#pragma once

#include <cstdint>

#include "platform/rtl/Sets.h"

namespace halvenk {

// Cell sides, in the order of the workbook's border arrays.
enum TcxBorder : uint8_t { bLeft, bTop, bRight, bBottom };
using TcxBorders = TdxSet<TcxBorder, uint8_t>;
constexpr TcxBorders cxBordersAll{bLeft, bTop, bRight, bBottom};
constexpr TcxBorders operator|(TcxBorder ALeft, TcxBorder ARight) {
  return TcxBorders{ALeft, ARight};
}
constexpr TcxBorders operator|(TcxBorders ALeft, TcxBorder ARight) {
  return ALeft | TcxBorders{ARight};
}

// The editor kinds of a grid column (the default for a dataset field is chosen by the grid);
// epkOther stands for any kind this program does not know.
enum class TcxEditPropertiesKind : uint8_t {
  epkOther,
  epkTextEdit,
  epkMaskEdit,
  epkDateEdit,
  epkTimeEdit,
  epkCurrencyEdit,
  epkSpinEdit,
  epkCalcEdit,
  epkCheckBox,
  epkMemo,
  epkImage,
  epkBlob,
  epkLookupComboBox,
  epkImageComboBox,
  epkSparkline,
  epkRichEdit,
  epkLabel,
  epkFormattedLabel,
};

}  // namespace halvenk
