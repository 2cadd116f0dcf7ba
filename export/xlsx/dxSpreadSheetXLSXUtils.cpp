/*
 * Builds the texts shared by several package parts: relationship part paths, A1 cell references
 * and areas, areas clamped to the sheet, numbers, ARGB colours and dates. Each reference and
 * number encoder writes into a buffer the caller supplies and returns a view of it. Each overload
 * that returns a std::string wraps the buffer version with a local buffer, so the two overloads
 * always give the same text.
 */
#include "export/xlsx/dxSpreadSheetXLSXUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "export/xml/dxXMLHelper.h"
#include "export/zip/dxZIPUtils.h"

namespace halvenk {

std::string TdxSpreadSheetXLSXUtils::GetRelsFileNameForFile(std::string_view AFileName) {
  // The path is encoded first, and its folder is taken from the encoded form. The file name is
  // whatever follows the folder's length in that path, so "_rels/" goes between the two.
  std::string path = TdxZIPPathHelper::EncodePath(AFileName);
  std::string folder = TdxZIPPathHelper::ExtractFilePath(path);
  return folder + "_rels/" + path.substr(folder.size()) + ".rels";
}

std::string_view TdxSpreadSheetXLSXUtils::EncodeReference(int ARow, int AColumn, char* ABuffer) {
  char letters[8];
  int n = 0;
  // Bijective base 26, least significant letter first. Column 0 gives c = 1, one digit 0, so "A".
  // Column 27 gives c = 28: digit 1 ('B'), then c = 1, digit 0 ('A'), reversed to "AB". Negative
  // indexes count as 0.
  unsigned c = unsigned(std::max(AColumn, 0)) + 1;
  while (c > 0) {
    unsigned digit = (c - 1) % 26;
    letters[n++] = char('A' + digit);
    c = (c - 1) / 26;
  }
  char* out = ABuffer;
  while (n > 0) *out++ = letters[--n];
  // The row is written one-based after the letters, bounded by the buffer's end.
  out = std::to_chars(out, ABuffer + ReferenceBufferSize, std::max(ARow, 0) + 1).ptr;
  return std::string_view(ABuffer, size_t(out - ABuffer));
}

std::string TdxSpreadSheetXLSXUtils::EncodeReference(int ARow, int AColumn) {
  char buf[ReferenceBufferSize];
  return std::string(EncodeReference(ARow, AColumn, buf));
}

std::string TdxSpreadSheetXLSXUtils::EncodeArea(const TdxSpreadSheetArea& AArea) {
  std::string text = EncodeReference(AArea.Top, AArea.Left);
  if (!AArea.IsSingleCell()) text += ":" + EncodeReference(AArea.Bottom, AArea.Right);
  return text;
}

std::string TdxSpreadSheetXLSXUtils::ColumnName(int AColumn) {
  // Row 0 always encodes as the single character "1", so dropping the last character leaves the
  // letters. Column 27 gives "AB1", which becomes "AB".
  std::string ref = EncodeReference(0, AColumn);
  return ref.substr(0, ref.size() - 1);
}

TdxSpreadSheetArea TdxSpreadSheetXLSXUtils::ValidateDimensions(const TdxSpreadSheetArea& AArea) {
  auto clamp = [](int v, int hi) { return std::clamp(v, 0, hi); };
  // Each edge is clamped on its own, in the order Make takes them: left, top, right, bottom.
  return TdxSpreadSheetArea::Make(clamp(AArea.Left, dxSpreadSheetMaxColumnIndex),
                                  clamp(AArea.Top, dxSpreadSheetMaxRowIndex),
                                  clamp(AArea.Right, dxSpreadSheetMaxColumnIndex),
                                  clamp(AArea.Bottom, dxSpreadSheetMaxRowIndex));
}

std::string_view TdxSpreadSheetXLSXUtils::EncodeFloat(double AValue, char* ABuffer) {
  return dxFloatToText(AValue, ABuffer);
}

std::string TdxSpreadSheetXLSXUtils::EncodeFloat(double AValue) {
  char buf[dxNumberTextSize];
  return std::string(dxFloatToText(AValue, buf));
}

std::string TdxSpreadSheetXLSXUtils::EncodeColor(TColor AColor) {
  // ColorToRGB resolves system colours first. Alpha is always the fixed "FF", so the text is
  // always eight digits.
  TColor rgb = ColorToRGB(AColor);
  char buf[16];
  std::snprintf(buf, sizeof buf, "FF%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  return buf;
}

std::string TdxSpreadSheetXLSXUtils::EncodeDateTime(TDateTime AValue) {
  TDateParts d;
  TTimeParts t;
  DecodeDateTime(AValue, d, t);
  char buf[40];
  // Each field is zero-padded to a fixed width, with milliseconds in three digits.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.Year, d.Month, d.Day,
                t.Hour, t.Minute, t.Second, t.MilliSecond);
  return buf;
}

}  // namespace halvenk
