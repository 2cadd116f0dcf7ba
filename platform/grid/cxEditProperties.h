// Editor settings of a grid column: which kind of editor shows and edits its values, how it
// aligns them and which text it makes of a value. A column without settings of its own gets
// the default for its dataset field (DefaultEditPropertiesKind).
#pragma once

#include <cstdint>

#include "platform/db/DataSet.h"
#include "platform/grid/cxGridTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

// Where an editor's edit value comes from: the field's value itself, the field's edit text,
// or a lookup key.
enum class TcxEditValueSource : uint8_t { evsValue, evsText, evsKey };

// The editor for a field kind: date editor for date, date-time and time-stamp fields, time
// editor for time fields, currency editor for currency fields, check box for Booleans, memo
// for memo fields, image for graphic fields, blob for other binary fields, and the mask
// editor for every other field (texts and numbers).
TcxEditPropertiesKind DefaultEditPropertiesKind(TFieldType AType);

struct TcxEditAlignment {
  TcxAlignmentHorz Horz = TcxAlignmentHorz::taLeftJustify;
};

class TcxCustomEditProperties {
 public:
  explicit TcxCustomEditProperties(
      TcxEditPropertiesKind AKind = TcxEditPropertiesKind::epkMaskEdit);

  TcxEditPropertiesKind Kind() const { return FKind; }

  TcxEditAlignment Alignment;
  // Text-like editors (mask, currency, calculator, spin): a number format string applied with
  // FormatFloat; empty means the field's own display text.
  UString DisplayFormat;
  // Date editor: whether the time of day is shown after the date.
  bool ShowTime = true;
  // Time editor: hours and minutes only, or with seconds; 24-hour or AM/PM.
  bool TimeFormatWithSeconds = true;
  bool Use24HourFormat = true;

  TcxEditValueSource GetEditValueSource() const;
  // The text the editor shows for a value; Null and Empty give the empty text.
  UString GetDisplayText(const Variant& AValue) const;
  bool IsTextLike() const;  // mask, text, currency, calculator, spin, memo

 private:
  TcxEditPropertiesKind FKind;
};

}  // namespace halvenk
