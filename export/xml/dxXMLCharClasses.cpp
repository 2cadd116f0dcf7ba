#include "export/xml/dxXMLCharClasses.h"

namespace halvenk::xml_detail {

namespace {

struct TRange {
  char16_t first, last;
};

// Characters copied as they are; the markup characters " & ' < >, the controls and the
// underscore (which may start an escape-like sequence) are not.
constexpr TRange kCopyRanges[] = {{0x0020, 0x0021}, {0x0023, 0x0025}, {0x0028, 0x003B},
                                  {0x003D, 0x003D}, {0x003F, 0x005E}, {0x0060, 0xD7FF},
                                  {0xE000, 0xFFFD}};

// XML 1.0 (fifth edition) name characters, without the colon.
constexpr TRange kNameStartRanges[] = {
    {u'A', u'Z'},     {u'_', u'_'},     {u'a', u'z'},     {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
    {0x00F8, 0x02FF}, {0x0370, 0x037D}, {0x037F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F},
    {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}};
constexpr TRange kNameExtraRanges[] = {
    {u'-', u'.'}, {u'0', u'9'}, {0x00B7, 0x00B7}, {0x0300, 0x036F}, {0x203F, 0x2040}};

constexpr TCharClassTable Build() {
  TCharClassTable t{};
  auto mark = [&](const TRange& r, uint8_t flags) {
    for (uint32_t c = r.first; c <= r.last; ++c) t.Flags[c] |= flags;
  };
  for (const TRange& r : kCopyRanges) mark(r, ccAttrCopy | ccTextCopy);
  t.Flags[u'\''] |= ccAttrCopy | ccTextCopy;
  t.Flags[u'"'] |= ccTextCopy;
  t.Flags[u'\t'] |= ccTextCopy;
  for (const TRange& r : kNameStartRanges) mark(r, ccNameStart | ccNameChar);
  for (const TRange& r : kNameExtraRanges) mark(r, ccNameChar);
  mark({0xD800, 0xDBFF}, ccHighSurrogate);
  mark({0xDC00, 0xDFFF}, ccLowSurrogate);
  return t;
}

}  // namespace

constinit const TCharClassTable kCharClassTable = Build();

}  // namespace halvenk::xml_detail
