/*
 * Builds the Turkish message shown when saving a file fails: the quoted file name, made
 * displayable, followed by a reason picked from errno. DisplayFileName copies each valid high-low
 * surrogate pair and replaces any lone surrogate with U+FFFD. FileErrorReason has fixed wording
 * for common errno values, with EACCES and EPERM sharing one, and falls back to SysErrorMessage
 * for the rest.
 */
#include "platform/rtl/FileErrors.h"

#include <cerrno>

#include "platform/rtl/Exceptions.h"

namespace halvenk {

UString DisplayFileName(UStringView AFileName) {
  UString text;
  text.reserve(AFileName.size());
  for (size_t i = 0; i < AFileName.size(); ++i) {
    const char16_t c = AFileName[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AFileName.size() && AFileName[i + 1] >= 0xDC00 &&
        AFileName[i + 1] <= 0xDFFF) {
      text.push_back(c);
      // The low half is copied too, and i steps past it.
      text.push_back(AFileName[++i]);
    } else {
      text.push_back(c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : c);
    }
  }
  return text;
}

UString FileErrorReason(int AErrorCode) {
  switch (AErrorCode) {
    case ENOSPC: return U("diskte yer kalmadı");
    case EDQUOT: return U("disk kotanız doldu");
    case EACCES:
    case EPERM: return U("bu konuma yazma izniniz yok");
    case EROFS: return U("disk salt okunur, üzerine yazılamıyor");
    case ENOENT: return U("klasör bulunamadı");
    case ENOTDIR: return U("yoldaki bir ad klasör değil");
    case ENAMETOOLONG: return U("dosya adı çok uzun");
    case EISDIR: return U("bu adda bir klasör var");
    default: return SysErrorMessage(AErrorCode);
  }
}

UString FileSaveErrorMessage(UStringView AFileName, int AErrorCode) {
  UString text = u"\"" + DisplayFileName(AFileName);
  text += U("\" kaydedilemedi: ");
  text += FileErrorReason(AErrorCode);
  return text;
}

}  // namespace halvenk
