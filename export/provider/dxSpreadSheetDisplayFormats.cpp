/*
 * Turns grid display formats into spreadsheet number format codes by scanning them character by
 * character. Date-time formats go through ConvertDateTime, which first rewrites AMPM and then
 * handles runs of letters, going one level into the regional formats for C and for long runs of d.
 * Number formats are cut into sections by the splitter; each section is converted on its own, and
 * the results are joined again with semicolons. CorrectGrouping repairs a thousands separator as
 * soon as it has been emitted. GetDefaultFormat picks a starting format from the value's day and
 * time parts and passes it to the date-time converter.
 */
#include "export/provider/dxSpreadSheetDisplayFormats.h"

#include <cmath>

#include "platform/rtl/FormatSettings.h"

namespace halvenk {

namespace {

// The regional formats are expanded once: a "C" or "ddddd" inside a regional format (a short
// date of "ddddd" would expand into itself forever) is copied as it stands.
constexpr int kMaxRegionalNesting = 1;

// The length of the run of equal characters starting at pos, which is at least 1; in "dddd/" from
// 0 it is 4.
size_t RunLength(UStringView text, size_t pos) {
  size_t end = pos + 1;
  while (end < text.size() && text[end] == text[pos]) ++end;
  return end - pos;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// True when the value has a fraction of a day; for 45000.5 the difference is 0.5.
bool HasTimePart(TDateTime value) { return value - std::trunc(value) > 0; }

UString ConvertDateTime(UStringView format, TDateTime value, int depth) {
  const UString s = [&] {
    // "AMPM" in any letter case; the rest of the text keeps its case.
    UString text(format);
    UString result;
    size_t i = 0;
    while (i < text.size()) {
      // The four letters are replaced as one unit, so "xAmPmY" becomes "xAM/PMY".
      if (i + 4 <= text.size() && SameText(UStringView(text).substr(i, 4), u"AMPM")) {
        result += u"AM/PM";
        i += 4;
      } else {
        result += text[i++];
      }
    }
    return result;
  }();
  const TFormatSettings& fs = FormatSettings();
  // Depth 0 is the caller's format; at depth 1 the regional formats are copied without expanding
  // them again.
  const bool may_expand = depth < kMaxRegionalNesting;
  UString out;
  size_t i = 0;
  while (i < s.size()) {
    const char16_t c = s[i];
    const size_t run = RunLength(s, i);
    switch (c) {
      case u'C':
        if (!may_expand) {
          out.append(run, c);
        } else {
          // For 45000.5 this gives the short date, a space and the long time; for 45000 it gives
          // only the short date.
          out += ConvertDateTime(fs.ShortDateFormat, value, depth + 1);
          if (HasTimePart(value)) {
            out += u' ';
            out += ConvertDateTime(fs.LongTimeFormat, value, depth + 1);
          }
        }
        i += run;
        break;
      case u'd':
      case u'D':
        // One to four of d or D stay day codes in lower case ("DDD" gives "ddd"); five give the
        // short date, and six or more give the long date.
        if (run <= 4) out.append(run, u'd');
        else if (!may_expand) out.append(run, c);
        else if (run == 5) out += ConvertDateTime(fs.ShortDateFormat, value, depth + 1);
        else out += ConvertDateTime(fs.LongDateFormat, value, depth + 1);
        i += run;
        break;
      case u'n':
      case u'N':
        // Each n is written as the minutes code, one for one, so "nn" gives "mm".
        out += u'm';
        ++i;
        break;
      case u't':
      case u'T':
        // A single t gives the fixed short time and any longer run the fixed long time; the
        // regional time formats are not used here.
        out += run == 1 ? u"h:mm" : u"h:mm:ss";
        i += run;
        break;
      case u'z':
      case u'Z':
        // The fraction of a second follows the seconds directly: a separator before it
        // (".", ":", ...) gives way to the decimal point.
        if (!out.empty() && !IsDigit(out.back())) out.pop_back();
        out += u'.';
        out.append(run, u'0');
        i += run;
        break;
      default:
        out += c;
        ++i;
        break;
    }
  }
  return out;
}

bool IsPlaceholder(char16_t c) { return c == u'#' || c == u'0'; }

// The output ends with placeholders after a ",": give the separator at least one
// placeholder before it and three after it.
void CorrectGrouping(UString& out) {
  size_t end = out.size();
  size_t p = end;
  while (p > 0 && IsPlaceholder(out[p - 1])) --p;
  // Only a comma directly before the trailing placeholders is repaired; output without one, such
  // as "0" or "#,x", is left as it is.
  if (p == 0 || out[p - 1] != u',') return;
  size_t comma = p - 1;
  // The comma first moves left past placeholders, then "#" fills up the three places; "0,00" gives
  // ",000" and then "#,000", and ",0" gives ",##0" and then "#,##0".
  while (end - comma - 1 < 3 && comma > 0 && IsPlaceholder(out[comma - 1])) {
    std::swap(out[comma - 1], out[comma]);
    --comma;
  }
  while (end - comma - 1 < 3) {
    out.insert(comma + 1, 1, u'#');
    ++end;
  }
  if (comma == 0 || !IsPlaceholder(out[comma - 1])) out.insert(comma, 1, u'#');
}

// A literal run stops at a quote, at a placeholder, or at a comma or point that a placeholder
// follows, so "kg" stays one run while ",0" starts number syntax.
bool EndsLiteralRun(UStringView s, size_t i) {
  const char16_t c = s[i];
  if (c == u'"' || c == u'#' || c == u'\'' || c == u'0') return true;
  return (c == u',' || c == u'.') && i + 1 < s.size() && IsPlaceholder(s[i + 1]);
}

}  // namespace

namespace detail {

UString ConvertFloatValueDisplayFormatSection(UStringView ASection) {
  UString out;
  size_t i = 0;
  while (i < ASection.size()) {
    const char16_t c = ASection[i];
    switch (c) {
      case u' ':
      case u'#':
      case u'+':
      case u'-':
      case u'.':
      case u'0':
      case u'E':
      case u'e':
        out += c;
        ++i;
        break;
      case u'"':
      case u'\'': {
        // Text in either kind of quote is written again in double quotes; a quote with no closing
        // one becomes an empty pair, and the rest of the section is read as usual.
        const size_t close = ASection.find(c, i + 1);
        out += u'"';
        if (close == UStringView::npos) {
          out += u'"';
          ++i;
        } else {
          out += ASection.substr(i + 1, close - i - 1);
          out += u'"';
          i = close + 1;
        }
        break;
      }
      case u'%':
        out += u"\\%";
        ++i;
        break;
      case u',':
        // A comma right after the decimal point takes the point's place, grouping is repaired, and
        // the point is put back after it, so "0.," gives "#,##0.".
        if (!out.empty() && out.back() == u'.') {
          out.back() = u',';
          CorrectGrouping(out);
          out += u'.';
          ++i;
        } else {
          out += u',';
          ++i;
          while (i < ASection.size() && IsPlaceholder(ASection[i])) out += ASection[i++];
          CorrectGrouping(out);
        }
        break;
      default: {
        size_t end = i + 1;
        while (end < ASection.size() && !EndsLiteralRun(ASection, end)) ++end;
        // A single literal character gets a backslash (x gives \x); a longer run is put in double
        // quotes (kg gives "kg").
        if (end - i == 1) {
          out += u'\\';
          out += c;
        } else {
          out += u'"';
          out += ASection.substr(i, end - i);
          out += u'"';
        }
        i = end;
        break;
      }
    }
  }
  return out;
}

}  // namespace detail

UString TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(UStringView AFormat,
                                                                           TDateTime AValue) {
  return ConvertDateTime(AFormat, AValue, 0);
}

UString TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(UStringView AFormat) {
  UString result;
  // Each section is converted alone, so literals and grouping never cross a semicolon; an empty
  // format has no sections and gives an empty result.
  for (const UString& section : TdxSpreadSheetNumberFormatSplitter::Split(AFormat)) {
    if (!result.empty()) result += u';';
    result += detail::ConvertFloatValueDisplayFormatSection(section);
  }
  return result;
}

UString TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(TDateTime AValue) {
  const TFormatSettings& fs = FormatSettings();
  UString start;
  // For 45000.25 this gives "C", for 45000 the short date, and for 0.25 or 0 the short time.
  if (std::trunc(AValue) != 0)
    start = AValue - std::trunc(AValue) != 0 ? UString(u"C") : fs.ShortDateFormat;
  else start = fs.ShortTimeFormat;
  return TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(start, AValue);
}

std::vector<UString> TdxSpreadSheetNumberFormatSplitter::Split(UStringView AFormatCode) {
  std::vector<UString> sections;
  if (AFormatCode.empty()) return sections;
  UString current;
  bool quoted = false;
  bool escaped = false;
  for (char16_t c : AFormatCode) {
    // A quote switches quoting unless a backslash came right before it; a backslash switches
    // escaping only outside quotes, so "\\;" still splits.
    if (c == u'"') {
      if (!escaped) quoted = !quoted;
      escaped = false;
    } else if (c == u'\\') {
      if (!quoted) escaped = !escaped;
    } else if (c == u';') {
      // The splitting semicolon belongs to neither section.
      if (!escaped && !quoted) {
        sections.push_back(std::move(current));
        current.clear();
        continue;
      }
      escaped = false;
    } else {
      escaped = false;
    }
    current += c;
  }
  sections.push_back(std::move(current));
  return sections;
}

}  // namespace halvenk
