/*
 * Implements the tagged value used for data. The type code selects the member that holds the
 * value: every integer width, booleans and currency in FInt, with currency scaled by 10000;
 * single, double and date in FDouble; text in FString; plus BCD text and SQL timestamps.
 * Constructors and factories set the tag and one member. The As... conversions switch on the tag
 * and parse text with the given format settings. They route types without a direct case through
 * AsDouble, and raise EVariantTypeCastError through CastError when nothing fits.
 */
#include "platform/rtl/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

UString VarTypeAsText(TVarType AType) {
  switch (AType) {
    case varEmpty: return u"Empty";
    case varNull: return u"Null";
    case varSmallint: return u"Smallint";
    case varInteger: return u"Integer";
    case varSingle: return u"Single";
    case varDouble: return u"Double";
    case varCurrency: return u"Currency";
    case varDate: return u"Date";
    case varOleStr: return u"OleStr";
    case varBoolean: return u"Boolean";
    case varShortInt: return u"ShortInt";
    case varByte: return u"Byte";
    case varWord: return u"Word";
    case varUInt32: return u"Cardinal";
    case varInt64: return u"Int64";
    case varUInt64: return u"UInt64";
    case varString: return u"String";
    case varUString: return u"UnicodeString";
    case varFMTBcd: return u"FMTBcdVariantType";
    case varSQLTimeStamp: return u"SQLTimeStampVariantType";
    // Codes without a name print as '$' and four hex digits, so code 258 shows as $0102.
    default: return u"$" + IntToHex(AType, 4);
  }
}

// Accepts an optional sign, then digits with at most one '.' or ',' as the point; a second point,
// any other character or no digit at all throws. Leading integer zeros and trailing fraction zeros
// are dropped, and zero loses its sign. So "-007,50" becomes "-7.5", ".5" becomes "0.5", and
// "-0.0" becomes "0".
TBcd TBcd::FromString(std::string_view ADecimal) {
  std::string s(ADecimal);
  bool negative = false;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::string integer, fraction;
  bool point = false, any = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      (point ? fraction : integer).push_back(c);
      any = true;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else {
      throw EConvertError(Format(u"'%s' is not a valid BCD value", {FromUtf8(ADecimal)}));
    }
  }
  if (!any) throw EConvertError(Format(u"'%s' is not a valid BCD value", {FromUtf8(ADecimal)}));
  while (integer.size() > 1 && integer[0] == '0') integer.erase(0, 1);
  if (integer.empty()) integer = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  TBcd b;
  bool zero = integer == "0" && fraction.empty();
  b.Text = (negative && !zero ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
  return b;
}

UString BcdToStr(const TBcd& ABcd, const TFormatSettings& AFormatSettings) {
  // The stored text always uses '.', so only that character is swapped for the locale's separator.
  UString out = FromLatin1(ABcd.Text);
  for (auto& c : out)
    if (c == u'.') c = AFormatSettings.DecimalSeparator;
  return out;
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ATimeStamp) {
  // A timestamp with no date parts is a time of day only; otherwise date and time are encoded
  // together, with Fractions taken as milliseconds, matching what DateTimeToSQLTimeStamp stores.
  if (ATimeStamp.Year == 0 && ATimeStamp.Month == 0 && ATimeStamp.Day == 0)
    return EncodeTime(ATimeStamp.Hour, ATimeStamp.Minute, ATimeStamp.Second,
                      int(ATimeStamp.Fractions));
  return EncodeDateTime(ATimeStamp.Year, ATimeStamp.Month, ATimeStamp.Day, ATimeStamp.Hour,
                        ATimeStamp.Minute, ATimeStamp.Second, int(ATimeStamp.Fractions));
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime AValue) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(AValue, d, t);
  TSQLTimeStamp ts;
  ts.Year = int16_t(d.Year);
  ts.Month = uint16_t(d.Month);
  ts.Day = uint16_t(d.Day);
  ts.Hour = uint16_t(t.Hour);
  ts.Minute = uint16_t(t.Minute);
  ts.Second = uint16_t(t.Second);
  ts.Fractions = uint32_t(t.MilliSecond);
  return ts;
}

Variant::Variant(bool AValue) : FType(varBoolean), FInt(AValue ? 1 : 0) {}
Variant::Variant(int AValue) : FType(varInteger), FInt(AValue) {}
Variant::Variant(int64_t AValue) : FType(varInt64), FInt(AValue) {}
Variant::Variant(double AValue) : FType(varDouble), FDouble(AValue) {}
Variant::Variant(const UString& AValue) : FType(varUString), FString(AValue) {}
Variant::Variant(UString&& AValue) : FType(varUString), FString(std::move(AValue)) {}
Variant::Variant(const char16_t* AValue) : FType(varUString), FString(AValue) {}

void Variant::SetString(UStringView AValue) {
  FType = varUString;
  FString.assign(AValue);
}

Variant Variant::Null() {
  Variant v;
  v.FType = varNull;
  return v;
}

// Each factory starts from an empty Variant and sets the tag and the one field for that type;
// narrow integers widen into FInt.
#define HALVENK_VARIANT_FACTORY(Name, CType, Code, Field) \
  Variant Variant::Name(CType value) {                    \
    Variant v;                                            \
    v.FType = Code;                                       \
    v.Field = value;                                      \
    return v;                                             \
  }
HALVENK_VARIANT_FACTORY(FromSmallint, int16_t, varSmallint, FInt)
HALVENK_VARIANT_FACTORY(FromShortInt, int8_t, varShortInt, FInt)
HALVENK_VARIANT_FACTORY(FromByte, uint8_t, varByte, FInt)
HALVENK_VARIANT_FACTORY(FromWord, uint16_t, varWord, FInt)
HALVENK_VARIANT_FACTORY(FromUInt32, uint32_t, varUInt32, FInt)
HALVENK_VARIANT_FACTORY(FromCurrency, int64_t, varCurrency, FInt)
HALVENK_VARIANT_FACTORY(FromDate, TDateTime, varDate, FDouble)
HALVENK_VARIANT_FACTORY(FromBcd, const TBcd&, varFMTBcd, FBcd)
HALVENK_VARIANT_FACTORY(FromSQLTimeStamp, const TSQLTimeStamp&, varSQLTimeStamp, FTimeStamp)
#undef HALVENK_VARIANT_FACTORY

Variant Variant::FromUInt64(uint64_t AValue) {
  // The value is stored bit for bit in the signed field and cast back when read as text, so 2^64 -
  // 1 is held as -1 yet prints as 18446744073709551615.
  Variant v;
  v.FType = varUInt64;
  v.FInt = int64_t(AValue);
  return v;
}

Variant Variant::FromSingle(float AValue) {
  Variant v;
  v.FType = varSingle;
  v.FDouble = double(AValue);
  return v;
}

// The bytes are widened one by one as Latin-1 and tagged varString, not varUString.
Variant Variant::FromAnsiString(std::string_view ALatin1) {
  Variant v;
  v.FType = varString;
  v.FString = FromLatin1(ALatin1);
  return v;
}

bool Variant::IsOrdinal() const {
  switch (FType) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varUInt32:
    case varInt64:
    case varUInt64: return true;
    default: return false;
  }
}

bool Variant::IsFloat() const {
  return FType == varSingle || FType == varDouble || FType == varCurrency;
}

// A boolean counts as ordinal but not as numeric, and currency counts as a float.
bool Variant::IsNumeric() const { return (IsOrdinal() && FType != varBoolean) || IsFloat(); }

void Variant::CastError(TVarType ATo) const {
  throw EVariantTypeCastError(Format(u"Could not convert variant of type (%s) into type (%s)",
                                     {VarTypeAsText(FType), VarTypeAsText(ATo)}));
}

UString Variant::AsString(const TFormatSettings& AFormatSettings) const {
  switch (FType) {
    case varEmpty: return UString();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varUInt32:
    case varInt64: return IntToStr(FInt);
    case varUInt64: return UIntToStr(uint64_t(FInt));
    // A single prints with 7 significant digits, the precision a float holds, rather than the
    // digits of its widened double.
    case varSingle: return FloatToStrF(FDouble, TFloatFormat::ffGeneral, 7, 0, AFormatSettings);
    case varDouble: return FloatToStr(FDouble, AFormatSettings);
    case varCurrency: return CurrToStr(FInt, AFormatSettings);
    case varDate: return DateTimeToStr(FDouble, AFormatSettings);
    case varBoolean: return FInt ? u"True" : u"False";
    case varOleStr:
    case varString:
    case varUString: return FString;
    case varFMTBcd: return BcdToStr(FBcd, AFormatSettings);
    case varSQLTimeStamp: return DateTimeToStr(SQLTimeStampToDateTime(FTimeStamp), AFormatSettings);
    // CastError always throws, so control never falls off the end of the switch.
    default: CastError(varUString);
  }
}

double Variant::AsDouble(const TFormatSettings& AFormatSettings) const {
  switch (FType) {
    case varEmpty: return 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varUInt32:
    case varInt64:
    case varBoolean: return double(FInt);
    case varUInt64: return double(uint64_t(FInt));
    case varSingle:
    case varDouble:
    case varDate: return FDouble;
    case varCurrency: return CurrToDouble(FInt);
    case varFMTBcd: {
      double v;
      // The BCD text is ASCII with '.', and from_chars reads it the same way whatever the locale.
      auto r = std::from_chars(FBcd.Text.data(), FBcd.Text.data() + FBcd.Text.size(), v);
      if (r.ec != std::errc()) CastError(varDouble);
      return v;
    }
    case varSQLTimeStamp: return SQLTimeStampToDateTime(FTimeStamp);
    case varOleStr:
    case varString:
    case varUString: {
      double v;
      if (!TryStrToFloat(FString, v, AFormatSettings)) CastError(varDouble);
      return v;
    }
    default: CastError(varDouble);
  }
}

int64_t Variant::AsInt64(const TFormatSettings& AFormatSettings) const {
  switch (FType) {
    case varEmpty: return 0;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varUInt32:
    case varInt64:
    case varBoolean:
    case varUInt64: return FInt;
    case varCurrency: {
      // Banker's rounding of the scaled value, as the runtime rounds currency to whole numbers.
      int64_t q = FInt / 10000, r = FInt % 10000;
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      if (r < -5000 || (r == -5000 && (q & 1))) --q;
      return q;
    }
    case varOleStr:
    case varString:
    case varUString: {
      int64_t v;
      // Whole-number text is read exactly as Int64. Other text such as "2.5" is parsed as a float
      // and rounded in the current rounding mode, which is to nearest even by default, giving 2.
      if (TryStrToInt64(FString, v)) return v;
      double d;
      if (!TryStrToFloat(FString, d, AFormatSettings)) CastError(varInt64);
      return int64_t(std::nearbyint(d));
    }
    default: {
      double d = AsDouble(AFormatSettings);
      // The negated comparison also rejects NaN, which fails every comparison.
      if (!(std::fabs(d) < 9.2233720368547758e18)) CastError(varInt64);
      return int64_t(std::nearbyint(d));
    }
  }
}

int32_t Variant::AsInteger(const TFormatSettings& AFormatSettings) const {
  int64_t v = AsInt64(AFormatSettings);
  // Narrows only after the 64-bit conversion, so a value outside the int32_t range raises instead
  // of wrapping.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    CastError(varInteger);
  return int32_t(v);
}

bool Variant::AsBoolean(const TFormatSettings& AFormatSettings) const {
  if (FType == varEmpty) return false;
  if (IsStr()) {
    // Text is matched to True or False ignoring ASCII case, then read as a number where any
    // nonzero value is true, so "0" is false and "-1" is true.
    if (SameText(FString, u"True")) return true;
    if (SameText(FString, u"False")) return false;
    double d;
    if (!TryStrToFloat(FString, d, AFormatSettings)) CastError(varBoolean);
    return d != 0;
  }
  // Null cannot become a boolean; every other type goes through AsDouble, so currency 0.5 is true.
  if (FType == varNull) CastError(varBoolean);
  return AsDouble(AFormatSettings) != 0;
}

int64_t Variant::AsCurrency(const TFormatSettings& AFormatSettings) const {
  switch (FType) {
    case varEmpty: return 0;
    case varCurrency: return FInt;
    case varOleStr:
    case varString:
    case varUString: {
      int64_t c;
      if (!TryStrToCurr(FString, c, AFormatSettings)) CastError(varCurrency);
      return c;
    }
    case varFMTBcd: {
      int64_t c;
      // BCD text always uses '.', so it is parsed with the invariant settings whatever
      // AFormatSettings says.
      if (!TryStrToCurr(FromLatin1(FBcd.Text), c, TFormatSettings::Invariant()))
        CastError(varCurrency);
      return c;
    }
    // Null raises here; because CastError throws, it never reaches the double route below.
    case varNull: CastError(varCurrency);
    default: {
      int64_t c;
      // Integers, floats, dates and timestamps reach currency through their double value.
      if (!TryDoubleToCurr(AsDouble(AFormatSettings), c)) CastError(varCurrency);
      return c;
    }
  }
}

TDateTime Variant::AsDateTime(const TFormatSettings& AFormatSettings) const {
  switch (FType) {
    case varEmpty: return 0;
    case varOleStr:
    case varString:
    case varUString: {
      TDateTime v;
      if (!TryStrToDateTime(FString, v, AFormatSettings)) CastError(varDate);
      return v;
    }
    case varNull: CastError(varDate);
    // Numbers and timestamps pass through AsDouble, so an integer 45000 becomes day serial 45000.
    default: return AsDouble(AFormatSettings);
  }
}

bool Variant::operator==(const Variant& AOther) const {
  // Values with different tags never compare equal, so Integer 1 differs from Int64 1.
  if (FType != AOther.FType) return false;
  switch (FType) {
    case varEmpty:
    case varNull: return true;
    case varSingle:
    case varDouble:
    // Float kinds compare by value, so a NaN is unequal even to itself.
    case varDate: return FDouble == AOther.FDouble;
    case varOleStr:
    case varString:
    case varUString: return FString == AOther.FString;
    case varFMTBcd: return FBcd == AOther.FBcd;
    case varSQLTimeStamp: return FTimeStamp == AOther.FTimeStamp;
    // All integer kinds, currency and booleans compare by FInt.
    default: return FInt == AOther.FInt;
  }
}

UString VarToStr(const Variant& AValue) {
  // Empty and Null both give empty text here, whereas AsString raises for Null.
  return AValue.IsEmptyOrNull() ? UString() : AValue.AsString();
}

}  // namespace halvenk
