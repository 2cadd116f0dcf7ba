// Locale-free number texts for cell values and float attributes, and the rule for preserved
// spaces.
#include "export/xml/dxXMLHelper.h"

#include <gtest/gtest.h>

namespace halvenk {
namespace {

// The float texts are the runtime's FloatToText (tested at the runtime); the integer texts are
// the XML helper's own.
TEST(XmlNumbersTest, NumbersAsText) {
  char buf[dxNumberTextSize];
  EXPECT_EQ(dxFloatToText(-1.5E-7, buf), "-1.5E-7");
  EXPECT_EQ(dxFloatToText(45000.25, buf), "45000.25");
  EXPECT_EQ(dxIntToText(-9223372036854775807 - 1, buf), "-9223372036854775808");
}

TEST(XmlNumbersTest, BooleansAndPreserveRule) {
  EXPECT_EQ(TdxXMLHelper::EncodeBoolean(true), u"true");
  EXPECT_EQ(TdxXMLHelper::EncodeBoolean(false), u"false");
  struct Case {
    const char16_t* text;
    bool preserve;
  } cases[] = {{u"", false},    {u"a", false},   {u"a b", false}, {u" a", true},
               {u"a ", true},   {u"\ta", true},  {u"a\n", true},  {u"\ra", true},
               {u"a\nb", true}, {u"a\rb", true}, {u"a\tb", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(TdxXMLHelper::IsPreserveSpacesNeeded(c.text), c.preserve);
  }
}

}  // namespace
}  // namespace halvenk
