/*
 * Checks Variant conversions under the Turkish settings. A failed conversion raises
 * EVariantTypeCastError naming both the source and the target type. A successful one uses the
 * settings' separators and formats, and each kind keeps its runtime type code and name.
 */
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"

namespace halvenk {
namespace {

TEST(Variant, shouldNameBothTypesWhenAConversionFails) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  struct Case {
    const char* name;
    Variant value;
    int target;  // 0 text, 1 double, 2 integer, 3 date-time, 4 currency, 5 boolean
    const char16_t* message;
  } cases[] = {
      {"null to text", Variant::Null(), 0,
       u"Could not convert variant of type (Null) into type (UnicodeString)"},
      {"null to double", Variant::Null(), 1,
       u"Could not convert variant of type (Null) into type (Double)"},
      {"text to double", Variant(u"abc"), 1,
       u"Could not convert variant of type (UnicodeString) into type (Double)"},
      {"text to integer", Variant(u"1,5x"), 2,
       u"Could not convert variant of type (UnicodeString) into type (Int64)"},
      {"text to date", Variant(u"32.01.2023"), 3,
       u"Could not convert variant of type (UnicodeString) into type (Date)"},
      {"null to currency", Variant::Null(), 4,
       u"Could not convert variant of type (Null) into type (Currency)"},
      {"text to boolean", Variant(u"evet"), 5,
       u"Could not convert variant of type (UnicodeString) into type (Boolean)"},
  };
  // Each case calls only the one conversion its target names; if that call returns, the case
  // fails, and otherwise the message must match word for word.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      switch (c.target) {
        case 0: c.value.AsString(tr); break;
        case 1: c.value.AsDouble(tr); break;
        case 2: c.value.AsInt64(tr); break;
        case 3: c.value.AsDateTime(tr); break;
        case 4: c.value.AsCurrency(tr); break;
        default: c.value.AsBoolean(tr); break;
      }
      ADD_FAILURE() << "no error";
    } catch (const EVariantTypeCastError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

TEST(Variant, shouldConvertBetweenKindsWithTheRegionalSettings) {
  const TFormatSettings tr = TFormatSettings::Turkish();
  EXPECT_EQ(Variant().AsString(tr), u"");
  // A whole double is written without decimals or thousand separators, and a fraction uses the
  // settings' comma.
  EXPECT_EQ(Variant(1234567.0).AsString(tr), u"1234567");
  EXPECT_EQ(Variant(0.5).AsString(tr), u"0,5");
  // Currency holds ten-thousandths, so 125000 is 12.5 and 25000 is 2.5, which AsInt64 rounds to
  // the even 2; AsCurrency(2.5) gives back 25000.
  EXPECT_EQ(Variant::FromCurrency(125000).AsString(tr), u"12,5");
  // A date-time is written as the short date followed by a time with seconds.
  EXPECT_EQ(Variant::FromDate(EncodeDateTime(2023, 2, 1, 8, 0, 0, 0)).AsString(tr),
            u"01.02.2023 08:00:00");
  EXPECT_EQ(Variant(true).AsString(tr), u"True");
  // Leading and trailing zeros of the BCD value are dropped, and its decimal mark follows the
  // settings.
  EXPECT_EQ(Variant::FromBcd(TBcd::FromString("-0012.5000")).AsString(tr), u"-12,5");
  EXPECT_DOUBLE_EQ(Variant(u"12,5").AsDouble(tr), 12.5);
  EXPECT_EQ(Variant(u"42").AsInt64(tr), 42);
  EXPECT_EQ(Variant::FromCurrency(25000).AsInt64(tr), 2);  // 2.5 rounds to even
  EXPECT_EQ(Variant(2.5).AsCurrency(tr), 25000);
  EXPECT_DOUBLE_EQ(Variant(u"01.02.2023").AsDateTime(tr), EncodeDate(2023, 2, 1));
  // VarToStr turns Null into empty text, whereas AsString on Null raises the cast error tested
  // above.
  EXPECT_EQ(VarToStr(Variant::Null()), u"");
}

TEST(Variant, shouldKeepTheTypeCodesOfTheRuntime) {
  struct Case {
    Variant value;
    TVarType type;
    const char16_t* name;
  } cases[] = {
      {Variant(), varEmpty, u"Empty"},
      {Variant::Null(), varNull, u"Null"},
      {Variant::FromSmallint(1), varSmallint, u"Smallint"},
      {Variant(1), varInteger, u"Integer"},
      {Variant::FromSingle(1), varSingle, u"Single"},
      {Variant(1.0), varDouble, u"Double"},
      {Variant::FromCurrency(1), varCurrency, u"Currency"},
      {Variant::FromDate(1), varDate, u"Date"},
      {Variant(true), varBoolean, u"Boolean"},
      {Variant::FromShortInt(1), varShortInt, u"ShortInt"},
      {Variant::FromByte(1), varByte, u"Byte"},
      {Variant::FromWord(1), varWord, u"Word"},
      {Variant::FromUInt32(1), varUInt32, u"Cardinal"},
      {Variant(int64_t(1)), varInt64, u"Int64"},
      {Variant::FromUInt64(1), varUInt64, u"UInt64"},
      {Variant::FromAnsiString("a"), varString, u"String"},
      {Variant(u"a"), varUString, u"UnicodeString"},
      {Variant::FromBcd(TBcd::FromString("1")), varFMTBcd, u"FMTBcdVariantType"},
      {Variant::FromSQLTimeStamp({}), varSQLTimeStamp, u"SQLTimeStampVariantType"},
  };
  // The code and its text are checked separately, so a correct code with a wrong name still fails;
  // Cardinal is the name for UInt32.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(c.value.VarType(), c.type);
    EXPECT_EQ(VarTypeAsText(c.type), c.name);
  }
  // A second decimal point means the text is not a BCD number.
  EXPECT_THROW(TBcd::FromString("1.2.3"), EConvertError);
}

}  // namespace
}  // namespace halvenk
