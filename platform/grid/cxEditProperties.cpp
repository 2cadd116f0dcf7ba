#include "platform/grid/cxEditProperties.h"

#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {

TcxEditPropertiesKind DefaultEditPropertiesKind(TFieldType type) {
  switch (type) {
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
      return TcxEditPropertiesKind::epkDateEdit;
    case TFieldType::ftTime:
      return TcxEditPropertiesKind::epkTimeEdit;
    case TFieldType::ftCurrency:
      return TcxEditPropertiesKind::epkCurrencyEdit;
    case TFieldType::ftBoolean:
      return TcxEditPropertiesKind::epkCheckBox;
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo:
      return TcxEditPropertiesKind::epkMemo;
    case TFieldType::ftGraphic:
      return TcxEditPropertiesKind::epkImage;
    case TFieldType::ftBlob:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes:
      return TcxEditPropertiesKind::epkBlob;
    default:
      return TcxEditPropertiesKind::epkMaskEdit;
  }
}

TcxCustomEditProperties::TcxCustomEditProperties(TcxEditPropertiesKind kind) : kind_(kind) {}

TcxEditValueSource TcxCustomEditProperties::GetEditValueSource() const {
  switch (kind_) {
    case TcxEditPropertiesKind::epkTextEdit:
    case TcxEditPropertiesKind::epkMaskEdit:
    case TcxEditPropertiesKind::epkMemo:
    case TcxEditPropertiesKind::epkRichEdit:
      return TcxEditValueSource::evsText;
    case TcxEditPropertiesKind::epkLookupComboBox:
      return TcxEditValueSource::evsKey;
    default:
      return TcxEditValueSource::evsValue;
  }
}

bool TcxCustomEditProperties::IsTextLike() const {
  switch (kind_) {
    case TcxEditPropertiesKind::epkTextEdit:
    case TcxEditPropertiesKind::epkMaskEdit:
    case TcxEditPropertiesKind::epkCurrencyEdit:
    case TcxEditPropertiesKind::epkCalcEdit:
    case TcxEditPropertiesKind::epkSpinEdit:
    case TcxEditPropertiesKind::epkMemo:
      return true;
    default:
      return false;
  }
}

UString TcxCustomEditProperties::GetDisplayText(const Variant& value) const {
  if (value.IsEmptyOrNull()) return UString();
  const TFormatSettings& fs = FormatSettings();
  switch (kind_) {
    case TcxEditPropertiesKind::epkDateEdit: {
      TDateTime d = value.AsDateTime();
      if (ShowTime && TimeOf(d) != 0) return DateTimeToStr(d, fs);
      return DateToStr(d, fs);
    }
    case TcxEditPropertiesKind::epkTimeEdit: {
      UString format = Use24HourFormat ? u"hh:nn" : u"h:nn ampm";
      if (TimeFormatWithSeconds) format = Use24HourFormat ? u"hh:nn:ss" : u"h:nn:ss ampm";
      return FormatDateTime(format, value.AsDateTime(), fs);
    }
    case TcxEditPropertiesKind::epkCurrencyEdit:
      if (!DisplayFormat.empty()) return FormatFloat(DisplayFormat, value.AsDouble(), fs);
      return FloatToStrF(value.AsDouble(), TFloatFormat::ffCurrency, 15, fs.CurrencyDecimals, fs);
    case TcxEditPropertiesKind::epkCheckBox:
      if (value.VarType() == varBoolean || value.IsNumeric())
        return value.AsBoolean() ? u"True" : u"False";
      return value.AsString(fs);
    default:
      if (!DisplayFormat.empty() && (value.IsNumeric() || value.VarType() == varFMTBcd))
        return FormatFloat(DisplayFormat, value.AsDouble(), fs);
      if (value.VarType() == varDouble || value.VarType() == varSingle)
        return FloatToStr(value.AsDouble(), fs);
      return value.AsString(fs);
  }
}

}  // namespace halvenk
