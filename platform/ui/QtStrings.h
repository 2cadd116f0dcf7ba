// Text crossing between the runtime's UTF-16 strings and the toolkit's strings. Both are UTF-16,
// so the conversion copies code units unchanged (lone surrogates included).
#pragma once

#include <QString>

#include "platform/rtl/Strings.h"

namespace halvenk {

inline QString ToQString(UStringView AText) {
  return QString::fromUtf16(AText.data(), qsizetype(AText.size()));
}

inline UString FromQString(const QString& AText) {
  return UString(reinterpret_cast<const char16_t*>(AText.utf16()), size_t(AText.size()));
}

}  // namespace halvenk
