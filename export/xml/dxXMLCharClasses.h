// One byte of flags per UTF-16 code unit, built once from range lists; the streaming writer's
// escaping loop and its name checks consult it and leave the copy loop only for flagged units.
#pragma once

#include <cstdint>

namespace halvenk::xml_detail {

enum TCharClass : uint8_t {
  ccAttrCopy = 1,   // copied unchanged inside an attribute value
  ccTextCopy = 2,   // copied unchanged inside element text
  ccNameStart = 4,  // may start a name (NCName: no colon)
  ccNameChar = 8,   // may continue a name
  ccHighSurrogate = 16,
  ccLowSurrogate = 32,
};

struct TCharClassTable {
  uint8_t Flags[65536];
};
// Built at compile time, so the hot loops read it without an initialisation guard.
extern const TCharClassTable kCharClassTable;

inline const uint8_t* CharClasses() { return kCharClassTable.Flags; }  // 65,536 entries

}  // namespace halvenk::xml_detail
