// Numbers and date-times to text and back, with the runtime's rules and the regional settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// General form with up to 15 significant digits, no digit grouping, the regional decimal
// separator; scientific ("1E20", "1,5E-7") when the exponent is above 15 or below -4.
UString FloatToStr(double AValue, const TFormatSettings& AFormatSettings = FormatSettings());
// Room for every text FloatToText writes ("-1.23456789012345E-308" is the longest).
constexpr size_t FloatTextSize = 32;
// FloatToStr without allocating, for loops over many values: writes the text into ABuffer
// (FloatTextSize characters at least) and returns its length.
size_t FloatToText(double AValue, char* ABuffer, char ADecimalSeparator = '.');
size_t FloatToText(double AValue, char16_t* ABuffer,
                   const TFormatSettings& AFormatSettings = FormatSettings());
// precision: significant digits (general, exponent) or the limit before fixed forms turn
// scientific; digits: decimals (fixed, number, currency) or minimum exponent digits.
UString FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                    const TFormatSettings& AFormatSettings = FormatSettings());
// Format strings: up to three sections "positive;negative;zero"; "0" digit or zero, "#" digit
// or nothing, "." decimal point, "," digit grouping (anywhere in the section), "E+"/"E-"
// scientific, '...' and "..." literal text, everything else literal. A negative value without a
// section of its own gets a leading "-". Rounds half away from zero.
UString FormatFloat(UStringView AFormat, double AValue,
                    const TFormatSettings& AFormatSettings = FormatSettings());

// A negative amount with its currency symbol in one of the sixteen regional layouts
// (NegCurrFormat 0 "($1)" to 15 "(1 $)"; values above 15 take the last).
UString NegativeCurrencyLayout(int ANegCurrFormat, UStringView ASymbol, UStringView AAmount);

// Currency values: 64-bit integers scaled by 10,000.
UString CurrToStr(int64_t AScaled, const TFormatSettings& AFormatSettings = FormatSettings());
double CurrToDouble(int64_t AScaled);
// Rounds half away from zero to four decimals; false when out of range.
bool TryDoubleToCurr(double AValue, int64_t& AScaled);

// Date-time letters: c d dd ddd dddd ddddd dddddd m mm mmm mmmm (minutes after h/hh) yy yyyy
// h hh n nn s ss z zzz t tt am/pm a/p ampm / : and quoted literals.
UString FormatDateTime(UStringView AFormat, TDateTime AValue,
                       const TFormatSettings& AFormatSettings = FormatSettings());
UString DateTimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings());
UString DateToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings());
UString TimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings());

// Text to date-time: a date in the order of the short date format with the date separator,
// optionally followed by a time with the time separator (and AM/PM); or a time alone.
bool TryStrToDateTime(UStringView AText, TDateTime& AValue,
                      const TFormatSettings& AFormatSettings = FormatSettings());
// Raise EConvertError "'%s' is not a valid date and time" / "... date" / "... time".
TDateTime StrToDateTime(UStringView AText,
                        const TFormatSettings& AFormatSettings = FormatSettings());
TDateTime StrToDate(UStringView AText, const TFormatSettings& AFormatSettings = FormatSettings());
TDateTime StrToTime(UStringView AText, const TFormatSettings& AFormatSettings = FormatSettings());
bool TryStrToDate(UStringView AText, TDateTime& AValue,
                  const TFormatSettings& AFormatSettings = FormatSettings());
bool TryStrToTime(UStringView AText, TDateTime& AValue,
                  const TFormatSettings& AFormatSettings = FormatSettings());

// Text to number: optional blanks, sign, digits with the regional decimal separator, optional
// exponent; no digit grouping. StrToFloat raises "'%s' is not a valid floating point value".
bool TryStrToFloat(UStringView AText, double& AValue,
                   const TFormatSettings& AFormatSettings = FormatSettings());
double StrToFloat(UStringView AText, const TFormatSettings& AFormatSettings = FormatSettings());
bool TryStrToCurr(UStringView AText, int64_t& AScaled,
                  const TFormatSettings& AFormatSettings = FormatSettings());
// Whole numbers (decimal, or hexadecimal with "$" or "0x"); StrToInt raises
// "'%s' is not a valid integer value".
bool TryStrToInt64(UStringView AText, int64_t& AValue);
int64_t StrToInt64(UStringView AText);
int StrToInt(UStringView AText);

}  // namespace halvenk
