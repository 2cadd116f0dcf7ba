#include "platform/rtl/Variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace halvenk {

UString VarTypeAsText(TVarType type) {
  switch (type) {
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
    default: return u"$" + IntToHex(type, 4);
  }
}

TBcd TBcd::FromString(std::string_view decimal) {
  std::string s(decimal);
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
      throw EConvertError(Format(u"'%s' is not a valid BCD value", {FromUtf8(decimal)}));
    }
  }
  if (!any) throw EConvertError(Format(u"'%s' is not a valid BCD value", {FromUtf8(decimal)}));
  while (integer.size() > 1 && integer[0] == '0') integer.erase(0, 1);
  if (integer.empty()) integer = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  TBcd b;
  bool zero = integer == "0" && fraction.empty();
  b.text = (negative && !zero ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
  return b;
}

UString BcdToStr(const TBcd& bcd, const TFormatSettings& fs) {
  UString out = FromLatin1(bcd.text);
  for (auto& c : out)
    if (c == u'.') c = fs.DecimalSeparator;
  return out;
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ts) {
  if (ts.Year == 0 && ts.Month == 0 && ts.Day == 0)
    return EncodeTime(ts.Hour, ts.Minute, ts.Second, int(ts.Fractions));
  return EncodeDateTime(ts.Year, ts.Month, ts.Day, ts.Hour, ts.Minute, ts.Second,
                        int(ts.Fractions));
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime value) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(value, d, t);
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

Variant::Variant(bool v) : type_(varBoolean), i_(v ? 1 : 0) {}
Variant::Variant(int v) : type_(varInteger), i_(v) {}
Variant::Variant(int64_t v) : type_(varInt64), i_(v) {}
Variant::Variant(double v) : type_(varDouble), d_(v) {}
Variant::Variant(const UString& v) : type_(varUString), s_(v) {}
Variant::Variant(UString&& v) : type_(varUString), s_(std::move(v)) {}
Variant::Variant(const char16_t* v) : type_(varUString), s_(v) {}

Variant Variant::Null() {
  Variant v;
  v.type_ = varNull;
  return v;
}

#define HALVENK_VARIANT_FACTORY(Name, CType, Code, Field) \
  Variant Variant::Name(CType value) {                    \
    Variant v;                                            \
    v.type_ = Code;                                       \
    v.Field = value;                                      \
    return v;                                             \
  }
HALVENK_VARIANT_FACTORY(FromSmallint, int16_t, varSmallint, i_)
HALVENK_VARIANT_FACTORY(FromShortInt, int8_t, varShortInt, i_)
HALVENK_VARIANT_FACTORY(FromByte, uint8_t, varByte, i_)
HALVENK_VARIANT_FACTORY(FromWord, uint16_t, varWord, i_)
HALVENK_VARIANT_FACTORY(FromUInt32, uint32_t, varUInt32, i_)
HALVENK_VARIANT_FACTORY(FromCurrency, int64_t, varCurrency, i_)
HALVENK_VARIANT_FACTORY(FromDate, TDateTime, varDate, d_)
HALVENK_VARIANT_FACTORY(FromBcd, const TBcd&, varFMTBcd, bcd_)
HALVENK_VARIANT_FACTORY(FromSQLTimeStamp, const TSQLTimeStamp&, varSQLTimeStamp, ts_)
#undef HALVENK_VARIANT_FACTORY

Variant Variant::FromUInt64(uint64_t value) {
  Variant v;
  v.type_ = varUInt64;
  v.i_ = int64_t(value);
  return v;
}

Variant Variant::FromSingle(float value) {
  Variant v;
  v.type_ = varSingle;
  v.d_ = double(value);
  return v;
}

Variant Variant::FromAnsiString(std::string_view latin1) {
  Variant v;
  v.type_ = varString;
  v.s_ = FromLatin1(latin1);
  return v;
}

bool Variant::IsOrdinal() const {
  switch (type_) {
    case varSmallint: case varInteger: case varBoolean: case varShortInt: case varByte:
    case varWord: case varUInt32: case varInt64: case varUInt64:
      return true;
    default:
      return false;
  }
}

bool Variant::IsFloat() const {
  return type_ == varSingle || type_ == varDouble || type_ == varCurrency;
}

bool Variant::IsNumeric() const { return (IsOrdinal() && type_ != varBoolean) || IsFloat(); }

void Variant::CastError(TVarType to) const {
  throw EVariantTypeCastError(Format(u"Could not convert variant of type (%s) into type (%s)",
                                     {VarTypeAsText(type_), VarTypeAsText(to)}));
}

UString Variant::AsString(const TFormatSettings& fs) const {
  switch (type_) {
    case varEmpty: return UString();
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varUInt32: case varInt64:
      return IntToStr(i_);
    case varUInt64: return UIntToStr(uint64_t(i_));
    case varSingle: return FloatToStrF(d_, TFloatFormat::ffGeneral, 7, 0, fs);
    case varDouble: return FloatToStr(d_, fs);
    case varCurrency: return CurrToStr(i_, fs);
    case varDate: return DateTimeToStr(d_, fs);
    case varBoolean: return i_ ? u"True" : u"False";
    case varOleStr: case varString: case varUString: return s_;
    case varFMTBcd: return BcdToStr(bcd_, fs);
    case varSQLTimeStamp: return DateTimeToStr(SQLTimeStampToDateTime(ts_), fs);
    default: CastError(varUString);
  }
}

double Variant::AsDouble(const TFormatSettings& fs) const {
  switch (type_) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varUInt32: case varInt64: case varBoolean:
      return double(i_);
    case varUInt64: return double(uint64_t(i_));
    case varSingle: case varDouble: case varDate: return d_;
    case varCurrency: return CurrToDouble(i_);
    case varFMTBcd: {
      double v;
      auto r = std::from_chars(bcd_.text.data(), bcd_.text.data() + bcd_.text.size(), v);
      if (r.ec != std::errc()) CastError(varDouble);
      return v;
    }
    case varSQLTimeStamp: return SQLTimeStampToDateTime(ts_);
    case varOleStr: case varString: case varUString: {
      double v;
      if (!TryStrToFloat(s_, v, fs)) CastError(varDouble);
      return v;
    }
    default: CastError(varDouble);
  }
}

int64_t Variant::AsInt64(const TFormatSettings& fs) const {
  switch (type_) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varUInt32: case varInt64: case varBoolean: case varUInt64:
      return i_;
    case varCurrency: {
      // Banker's rounding of the scaled value, as the runtime rounds currency to whole numbers.
      int64_t q = i_ / 10000, r = i_ % 10000;
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      if (r < -5000 || (r == -5000 && (q & 1))) --q;
      return q;
    }
    case varOleStr: case varString: case varUString: {
      int64_t v;
      if (TryStrToInt64(s_, v)) return v;
      double d;
      if (!TryStrToFloat(s_, d, fs)) CastError(varInt64);
      return int64_t(std::nearbyint(d));
    }
    default: {
      double d = AsDouble(fs);
      if (!(std::fabs(d) < 9.2233720368547758e18)) CastError(varInt64);
      return int64_t(std::nearbyint(d));
    }
  }
}

int32_t Variant::AsInteger(const TFormatSettings& fs) const {
  int64_t v = AsInt64(fs);
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    CastError(varInteger);
  return int32_t(v);
}

bool Variant::AsBoolean(const TFormatSettings& fs) const {
  if (type_ == varEmpty) return false;
  if (IsStr()) {
    if (SameText(s_, u"True")) return true;
    if (SameText(s_, u"False")) return false;
    double d;
    if (!TryStrToFloat(s_, d, fs)) CastError(varBoolean);
    return d != 0;
  }
  if (type_ == varNull) CastError(varBoolean);
  return AsDouble(fs) != 0;
}

int64_t Variant::AsCurrency(const TFormatSettings& fs) const {
  switch (type_) {
    case varEmpty: return 0;
    case varCurrency: return i_;
    case varOleStr: case varString: case varUString: {
      int64_t c;
      if (!TryStrToCurr(s_, c, fs)) CastError(varCurrency);
      return c;
    }
    case varFMTBcd: {
      int64_t c;
      if (!TryStrToCurr(FromLatin1(bcd_.text), c, TFormatSettings::Invariant())) CastError(varCurrency);
      return c;
    }
    case varNull: CastError(varCurrency);
    default: {
      int64_t c;
      if (!TryDoubleToCurr(AsDouble(fs), c)) CastError(varCurrency);
      return c;
    }
  }
}

TDateTime Variant::AsDateTime(const TFormatSettings& fs) const {
  switch (type_) {
    case varEmpty: return 0;
    case varOleStr: case varString: case varUString: {
      TDateTime v;
      if (!TryStrToDateTime(s_, v, fs)) CastError(varDate);
      return v;
    }
    case varNull: CastError(varDate);
    default: return AsDouble(fs);
  }
}

bool Variant::operator==(const Variant& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case varEmpty: case varNull: return true;
    case varSingle: case varDouble: case varDate: return d_ == other.d_;
    case varOleStr: case varString: case varUString: return s_ == other.s_;
    case varFMTBcd: return bcd_ == other.bcd_;
    case varSQLTimeStamp: return ts_ == other.ts_;
    default: return i_ == other.i_;
  }
}

UString VarToStr(const Variant& v) { return v.IsEmptyOrNull() ? UString() : v.AsString(); }

}  // namespace halvenk
