/*
 * Helpers shared by the database backends: mapping a declared column type to a field kind and
 * size, raising EDatabaseError for stored values that do not convert, and converting between
 * TDateTime and ISO-style text. The parser moves one position through the text with ReadDigits and
 * Expect and gives up at the first mismatch. The formatter writes seconds always and milliseconds
 * only when they are not zero, so its output is one of the shapes the parser accepts.
 */
#include "platform/db/Connection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/db/DBError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace halvenk::detail {

// The size is read first and the kind decided after; the checks run text, then date-time, then
// number, and the first match wins. "VARCHAR2(50)" gives text of size 50; "NUMBER(10,2)" reads 10,
// then the number branch resets the size to 0; a declaration matching nothing is text with
// whatever size it declared.
TFieldType FieldTypeFromDeclaration(UStringView ADeclared, int& ASize) {
  ASize = 0;
  UString upper = UpperCase(ADeclared);
  size_t open = upper.find(u'(');
  if (open != UString::npos) {
    // A declared size beyond what a field holds ("VARCHAR2(99999999999)") is held at the
    // largest size the ODBC route accepts too, never wrapped to a negative number.
    constexpr int kLargest = 1 << 30;
    int64_t n = 0;
    // Digits are read only up to the first non-digit, so "(10,2)" yields 10. Clamping at every
    // step keeps n at or below 2^30, so n * 10 never overflows.
    for (size_t i = open + 1; i < upper.size() && upper[i] >= u'0' && upper[i] <= u'9'; ++i)
      n = std::min<int64_t>(n * 10 + (upper[i] - u'0'), kLargest);
    ASize = int(n);
  }
  auto has = [&](UStringView word) { return upper.find(word) != UString::npos; };
  if (has(u"CHAR") || has(u"CLOB") || has(u"TEXT")) return TFieldType::ftWideString;
  if (has(u"DATE") || has(u"TIME")) {
    ASize = 0;
    return TFieldType::ftDateTime;
  }
  if (has(u"INT") || has(u"NUM") || has(u"DEC") || has(u"REAL") || has(u"FLOA") || has(u"DOUB")) {
    ASize = 0;
    return TFieldType::ftFloat;
  }
  return TFieldType::ftWideString;
}

void RaiseNumberConversion(UStringView AText, const TFieldDef& ADef) {
  throw EDatabaseError(
      Format(u"'%s' is not a valid floating point value for field '%s'", {AText, ADef.Name}));
}

void RaiseDateTimeConversion(UStringView AText, const TFieldDef& ADef) {
  throw EDatabaseError(
      Format(u"'%s' is not a valid date and time for field '%s'", {AText, ADef.Name}));
}

namespace {

// Reads exactly ACount digits, with no sign. APos moves only on success; on failure AValue may
// already be partly overwritten.
bool ReadDigits(std::string_view AText, size_t& APos, int ACount, int& AValue) {
  if (APos + size_t(ACount) > AText.size()) return false;
  AValue = 0;
  for (int i = 0; i < ACount; ++i) {
    char c = AText[APos + size_t(i)];
    if (c < '0' || c > '9') return false;
    AValue = AValue * 10 + (c - '0');
  }
  APos += size_t(ACount);
  return true;
}

bool Expect(std::string_view AText, size_t& APos, char AChar) {
  if (APos >= AText.size() || AText[APos] != AChar) return false;
  ++APos;
  return true;
}

}  // namespace

// y, mo and d are assigned before any use because every failed read returns at once. The time
// parts default to 0, so a date alone means midnight.
bool TryParseIsoDateTime(std::string_view AText, TDateTime& AValue) {
  size_t pos = 0;
  int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
  if (!ReadDigits(AText, pos, 4, y) || !Expect(AText, pos, '-') || !ReadDigits(AText, pos, 2, mo) ||
      !Expect(AText, pos, '-') || !ReadDigits(AText, pos, 2, d))
    return false;
  // After the date, either the text ends or a ' ' or 'T' follows with a complete HH:MM:SS;
  // "2001-01-01 7:00" fails.
  if (pos < AText.size()) {
    if (AText[pos] != ' ' && AText[pos] != 'T') return false;
    ++pos;
    if (!ReadDigits(AText, pos, 2, h) || !Expect(AText, pos, ':') ||
        !ReadDigits(AText, pos, 2, mi) || !Expect(AText, pos, ':') || !ReadDigits(AText, pos, 2, s))
      return false;
    if (pos < AText.size()) {
      if (!Expect(AText, pos, '.')) return false;
      // Fractions of any length; milliseconds are kept, rounded down.
      int digits = 0;
      while (pos < AText.size() && AText[pos] >= '0' && AText[pos] <= '9') {
        if (digits < 3) ms = ms * 10 + (AText[pos] - '0');
        ++digits;
        ++pos;
      }
      // A lone "." and anything after the digits are rejected.
      if (digits == 0 || pos != AText.size()) return false;
      // Pads to milliseconds: ".5" gives 5, then 50, then 500; ".1234" keeps 123.
      for (; digits < 3; ++digits) ms *= 10;
    }
  }
  // Fields are only checked for being digits here; whether they form a real date and time is left
  // to TryEncodeDateTime.
  return TryEncodeDateTime(y, mo, d, h, mi, s, ms, AValue);
}

std::string FormatIsoDateTime(TDateTime AValue) {
  TDateParts date;
  TTimeParts time;
  DecodeDateTime(AValue, date, time);
  char buffer[32];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date.Year,
                        date.Month, date.Day, time.Hour, time.Minute, time.Second);
  // Appended only when milliseconds are not zero, so whole seconds come out as "YYYY-MM-DD
  // HH:MM:SS".
  if (time.MilliSecond)
    n += std::snprintf(buffer + n, sizeof buffer - size_t(n), ".%03d", time.MilliSecond);
  return std::string(buffer, size_t(n));
}

}  // namespace halvenk::detail
