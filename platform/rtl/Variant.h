// The variant: one value of any of the kinds that cross the program's interfaces (database
// fields, grid cells, export values), with the runtime's type codes and conversions.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

using TVarType = uint16_t;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varUInt32 = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100;   // 8-bit text
constexpr TVarType varUString = 0x0102;  // UTF-16 text
// The two custom kinds the data-access layer produces.
constexpr TVarType varFMTBcd = 0x010F;        // decimal number (FMT-BCD)
constexpr TVarType varSQLTimeStamp = 0x0110;  // SQL time stamp

// The type name used in conversion messages ("Null", "UnicodeString", "FMTBcdVariantType").
UString VarTypeAsText(TVarType AType);

// Decimal number kept as its exact decimal text (ASCII digits, "." point, optional "-").
struct TBcd {
  std::string Text;  // canonical: no leading zeros before the point, no trailing fraction zeros
  static TBcd FromString(std::string_view ADecimal);  // raises EConvertError when malformed
  bool operator==(const TBcd&) const = default;
};

struct TSQLTimeStamp {
  int16_t Year = 0;
  uint16_t Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  uint32_t Fractions = 0;  // milliseconds
  bool operator==(const TSQLTimeStamp&) const = default;
};

class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool AValue);
  Variant(int AValue);      // Integer
  Variant(int64_t AValue);  // Int64
  Variant(double AValue);   // Double
  Variant(const UString& AValue);
  Variant(UString&& AValue);
  Variant(const char16_t* AValue);
  // Makes the variant that text (UnicodeString), keeping its text storage: a variant reused
  // for many texts allocates only for a text longer than any before.
  void SetString(UStringView AValue);

  static Variant Null();
  static Variant FromSmallint(int16_t AValue);
  static Variant FromShortInt(int8_t AValue);
  static Variant FromByte(uint8_t AValue);
  static Variant FromWord(uint16_t AValue);
  static Variant FromUInt32(uint32_t AValue);
  static Variant FromUInt64(uint64_t AValue);
  static Variant FromSingle(float AValue);
  static Variant FromCurrency(int64_t AScaled);  // value times 10,000
  static Variant FromDate(TDateTime AValue);
  static Variant FromAnsiString(std::string_view ALatin1);
  static Variant FromBcd(const TBcd& AValue);
  static Variant FromSQLTimeStamp(const TSQLTimeStamp& AValue);

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsEmptyOrNull() const { return FType <= varNull; }
  bool IsOrdinal() const;  // whole-number kinds and Boolean
  bool IsFloat() const;    // Single, Double, Currency
  bool IsNumeric() const;  // ordinal (without Boolean) or float
  bool IsStr() const { return FType == varUString || FType == varString || FType == varOleStr; }

  // Raw access, valid only for the matching kinds.
  int64_t RawInt() const { return FInt; }
  uint64_t RawUInt() const { return uint64_t(FInt); }
  double RawDouble() const { return FDouble; }
  const UString& RawString() const { return FString; }
  const TBcd& RawBcd() const { return FBcd; }
  const TSQLTimeStamp& RawSQLTimeStamp() const { return FTimeStamp; }

  // Conversions as the runtime casts; Null (and kinds that do not convert) raise
  // EVariantTypeCastError "Could not convert variant of type (%s) into type (%s)".
  // Empty converts to 0, false or the empty text. Text converts with the regional settings.
  UString AsString(const TFormatSettings& AFormatSettings = FormatSettings()) const;
  double AsDouble(const TFormatSettings& AFormatSettings = FormatSettings()) const;
  int64_t AsInt64(const TFormatSettings& AFormatSettings = FormatSettings()) const;
  int32_t AsInteger(const TFormatSettings& AFormatSettings = FormatSettings()) const;
  bool AsBoolean(const TFormatSettings& AFormatSettings = FormatSettings()) const;
  int64_t AsCurrency(const TFormatSettings& AFormatSettings = FormatSettings()) const;  // scaled
  TDateTime AsDateTime(const TFormatSettings& AFormatSettings = FormatSettings()) const;

  // Same kind and same value (texts compared exactly).
  bool operator==(const Variant& AOther) const;

 private:
  [[noreturn]] void CastError(TVarType ATo) const;

  TVarType FType = varEmpty;
  int64_t FInt = 0;
  double FDouble = 0;
  UString FString;
  TBcd FBcd;
  TSQLTimeStamp FTimeStamp;
};

// The text of a variant, with Null and Empty giving the empty text.
UString VarToStr(const Variant& AValue);
// TSQLTimeStamp <-> date-time.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ATimeStamp);
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime AValue);
// Decimal text with the regional decimal separator ("-12,5").
UString BcdToStr(const TBcd& ABcd, const TFormatSettings& AFormatSettings = FormatSettings());

}  // namespace halvenk
