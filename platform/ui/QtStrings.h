// Text crossing between the runtime's UTF-16 strings and the toolkit's strings. Both are UTF-16,
// so the conversion copies code units unchanged (lone surrogates included).
#pragma once

#include <QString>

#include "platform/rtl/Strings.h"

namespace halvenk {

inline QString ToQString(UStringView text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

inline UString FromQString(const QString& text) {
  return UString(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

}  // namespace halvenk
