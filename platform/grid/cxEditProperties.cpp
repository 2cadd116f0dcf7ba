/*
 * Chooses a grid editor kind from a field type and turns a cell value into display text for that
 * kind. The kind is fixed at construction. It also decides whether the editor's value is read as
 * text, as a lookup key or as the value itself, and whether the editor counts as text-like.
 * GetDisplayText reads the global format settings and the properties' own display flags on every
 * call.
 */
#include "platform/grid/cxEditProperties.h"

#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

namespace halvenk {

TcxEditPropertiesKind DefaultEditPropertiesKind(TFieldType AType) {
  switch (AType) {
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return TcxEditPropertiesKind::epkDateEdit;
    case TFieldType::ftTime: return TcxEditPropertiesKind::epkTimeEdit;
    case TFieldType::ftCurrency: return TcxEditPropertiesKind::epkCurrencyEdit;
    case TFieldType::ftBoolean: return TcxEditPropertiesKind::epkCheckBox;
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftWideMemo: return TcxEditPropertiesKind::epkMemo;
    case TFieldType::ftGraphic: return TcxEditPropertiesKind::epkImage;
    case TFieldType::ftBlob:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes: return TcxEditPropertiesKind::epkBlob;
    // Every field type not listed, numbers and strings included, gets a mask edit.
    default: return TcxEditPropertiesKind::epkMaskEdit;
  }
}

TcxCustomEditProperties::TcxCustomEditProperties(TcxEditPropertiesKind AKind) : FKind(AKind) {}

TcxEditValueSource TcxCustomEditProperties::GetEditValueSource() const {
  switch (FKind) {
    case TcxEditPropertiesKind::epkTextEdit:
    case TcxEditPropertiesKind::epkMaskEdit:
    case TcxEditPropertiesKind::epkMemo:
    case TcxEditPropertiesKind::epkRichEdit: return TcxEditValueSource::evsText;
    case TcxEditPropertiesKind::epkLookupComboBox: return TcxEditValueSource::evsKey;
    // Every other kind, among them date, time, currency, check box, image and blob, hands over its
    // value as is.
    default: return TcxEditValueSource::evsValue;
  }
}

bool TcxCustomEditProperties::IsTextLike() const {
  switch (FKind) {
    case TcxEditPropertiesKind::epkTextEdit:
    case TcxEditPropertiesKind::epkMaskEdit:
    case TcxEditPropertiesKind::epkCurrencyEdit:
    case TcxEditPropertiesKind::epkCalcEdit:
    case TcxEditPropertiesKind::epkSpinEdit:
    case TcxEditPropertiesKind::epkMemo: return true;
    default: return false;
  }
}

UString TcxCustomEditProperties::GetDisplayText(const Variant& AValue) const {
  // Empty or null gives an empty text for every kind, before any conversion is tried.
  if (AValue.IsEmptyOrNull()) return UString();
  const TFormatSettings& fs = FormatSettings();
  switch (FKind) {
    case TcxEditPropertiesKind::epkDateEdit: {
      TDateTime d = AValue.AsDateTime();
      // A date at exactly midnight shows without a time even when ShowTime is set.
      if (ShowTime && TimeOf(d) != 0) return DateTimeToStr(d, fs);
      return DateToStr(d, fs);
    }
    case TcxEditPropertiesKind::epkTimeEdit: {
      UString format = Use24HourFormat ? u"hh:nn" : u"h:nn ampm";
      if (TimeFormatWithSeconds) format = Use24HourFormat ? u"hh:nn:ss" : u"h:nn:ss ampm";
      return FormatDateTime(format, AValue.AsDateTime(), fs);
    }
    case TcxEditPropertiesKind::epkCurrencyEdit:
      // A set DisplayFormat wins; otherwise the value is shown in currency form with 15
      // significant digits and the settings' currency decimals.
      if (!DisplayFormat.empty()) return FormatFloat(DisplayFormat, AValue.AsDouble(), fs);
      return FloatToStrF(AValue.AsDouble(), TFloatFormat::ffCurrency, 15, fs.CurrencyDecimals, fs);
    case TcxEditPropertiesKind::epkCheckBox:
      // Booleans and numbers give the fixed words "True" or "False", which the format settings do
      // not change; other values show as their text.
      if (AValue.VarType() == varBoolean || AValue.IsNumeric())
        return AValue.AsBoolean() ? u"True" : u"False";
      return AValue.AsString(fs);
    default:
      // DisplayFormat applies only to numeric and FMTBcd values; other values ignore it and fall
      // through to the checks below.
      if (!DisplayFormat.empty() && (AValue.IsNumeric() || AValue.VarType() == varFMTBcd))
        return FormatFloat(DisplayFormat, AValue.AsDouble(), fs);
      if (AValue.VarType() == varDouble || AValue.VarType() == varSingle)
        return FloatToStr(AValue.AsDouble(), fs);
      return AValue.AsString(fs);
  }
}

}  // namespace halvenk
