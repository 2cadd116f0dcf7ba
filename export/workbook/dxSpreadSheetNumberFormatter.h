// The interpreter of number format codes: classifies a code (date-time, text, general) and
// formats values the way a cell shows them (the display text used for measuring).
#pragma once

#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class TdxSpreadSheetNumberFormat {
 public:
  // One element of a parsed section.
  struct TToken {
    enum TKind : uint8_t {
      tkLiteral,        // text written as it stands
      tkDigitZero,      // 0
      tkDigitOptional,  // #
      tkDigitSpace,     // ?
      tkDecimalPoint,   // .
      tkPercent,        // %
      tkExponent,       // E+ / E- / e+ / e-
      tkText,           // @
      tkGeneral,        // General
      tkFraction,       // / between digit groups
      tkYear,
      tkMonth,
      tkDay,
      tkHour,
      tkMinute,
      tkSecond,
      tkSubSecond,
      tkAmPm,
      tkElapsedHour,
      tkElapsedMinute,
      tkElapsedSecond
    };
    TKind Kind = tkLiteral;
    UString Text;   // literal text, or the letters of a date-time or AM/PM element
    int Count = 0;  // repetitions of a date-time letter, decimals of sub-seconds
    bool ExponentSign = false;
  };

  struct TSection {
    std::vector<TToken> Tokens;
    bool HasCondition = false;
    UString ConditionOp;  // "<", "<=", ">", ">=", "=", "<>"
    double ConditionValue = 0;
    bool IsDateTime = false;
    bool IsText = false;
    bool IsGeneral = false;
    bool Grouping = false;  // thousands separator between digit placeholders
    int Scale = 0;          // trailing commas: the value is divided by 1000 per comma
    int PercentCount = 0;
    bool HasAmPm = false;
  };

  explicit TdxSpreadSheetNumberFormat(UStringView ACode);

  const UString& Code() const { return FCode; }
  bool IsDateTime() const { return FIsDateTime; }
  bool IsText() const { return FIsText; }
  bool IsGeneral() const { return FIsGeneral; }
  const std::vector<TSection>& Sections() const { return FSections; }

  // The text of a number (a date-time as its 1900-system serial number) under the code, with
  // the regional decimal and thousands separators, month and day names. Total and linear in
  // the code: NaN and infinities give dxNumberErrorText under every code, a date-time section
  // gives "#" for a serial before 0 or after 9999-12-31, a fraction finds its denominator by
  // continued fractions.
  UString Format(double AValue, const TFormatSettings& ASettings) const;
  // The text of a text value under the code's text section ("@" replaced by the text); a code
  // without a text section shows the text unchanged.
  UString FormatText(UStringView AText) const;

 private:
  UString FormatNumberSection(const TSection& ASection, double AValue, bool AUseAbsolute,
                              const TFormatSettings& ASettings) const;
  UString FormatDateTimeSection(const TSection& ASection, double AValue,
                                const TFormatSettings& ASettings) const;
  const TSection* SectionFor(double AValue, bool& AUseAbsolute) const;

  UString FCode;
  std::vector<TSection> FSections;
  bool FIsDateTime = false;
  bool FIsText = false;
  bool FIsGeneral = false;
};

// What a cell shows for a value that is no number (NaN, an infinity, an overflowing result).
inline constexpr const char16_t* dxNumberErrorText = u"#NUM!";

// The general format: up to 11 significant characters as a spreadsheet shows numbers in a
// cell of default width, the regional decimal separator, scientific form for large or small
// magnitudes.
UString dxFormatGeneralNumber(double AValue, const TFormatSettings& ASettings);

}  // namespace halvenk
