/*
 * Splits file names using the separator rules chosen by the caller's AWindows flag, not by the
 * build. NameStart scans back for the last separator to find where the last component begins.
 * ExtensionDot accepts the last dot only at or after that point, so a dot in a folder name never
 * counts as an extension.
 */
#include "platform/rtl/FilePaths.h"

namespace halvenk {

namespace {

bool IsSeparator(char16_t c, bool AWindows) {
  return c == u'/' || (AWindows && (c == u'\\' || c == u':'));
}

// Index just past the last folder separator (0 when there is none).
size_t NameStart(UStringView AFileName, bool AWindows) {
  for (size_t i = AFileName.size(); i > 0; --i)
    if (IsSeparator(AFileName[i - 1], AWindows)) return i;
  return 0;
}

// Index of the extension's dot in the last component, or npos.
size_t ExtensionDot(UStringView AFileName, bool AWindows) {
  const size_t start = NameStart(AFileName, AWindows);
  const size_t dot = AFileName.rfind(u'.');
  // For "a.b/c", start is 4 and the dot is at 1, so there is no extension (npos).
  return dot == UStringView::npos || dot < start ? UStringView::npos : dot;
}

}  // namespace

bool cxIsWindowsPlatform() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

UString cxChangeFileExt(UStringView AFileName, UStringView AExt, bool AWindows) {
  const size_t dot = ExtensionDot(AFileName, AWindows);
  // The text before the dot, or the whole name when there is none.
  UString result(AFileName.substr(0, dot == UStringView::npos ? AFileName.size() : dot));
  result += u'.';
  result += AExt;
  return result;
}

UString cxExtractFileTitle(UStringView AFileName, bool AWindows) {
  const size_t start = NameStart(AFileName, AWindows);
  const size_t dot = ExtensionDot(AFileName, AWindows);
  return UString(
      AFileName.substr(start, (dot == UStringView::npos ? AFileName.size() : dot) - start));
}

UString cxExtractFilePath(UStringView AFileName, bool AWindows) {
  return UString(AFileName.substr(0, NameStart(AFileName, AWindows)));
}

}  // namespace halvenk
