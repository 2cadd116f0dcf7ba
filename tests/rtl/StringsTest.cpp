/*
 * Checks the string layer: UTF-8 conversion both ways with U+FFFD for anything malformed, Turkish
 * case mapping and collation, and the trim, split, replace and integer helpers.
 */
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

namespace halvenk {
namespace {

TEST(Utf8, shouldRoundTripEveryPlaneAndReplaceMalformedInput) {
  const UString text = u"Işık ₺ \U0001F600 ü";
  // U+1F600 lies outside the basic plane, so it takes a surrogate pair in UString and four bytes
  // in UTF-8.
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"ğ"), "\xC4\x9F");
  UString appended = u"Ş";  // appending keeps what is there and takes only what it writes
  // The last two bytes are a cut-off sequence and become a single U+FFFD.
  AppendFromUtf8(appended, "\xF0\x9F\x98\x80 \xC4\x9F\xE2\x82");
  EXPECT_EQ(appended, u"Ş\U0001F600 ğ\uFFFD");

  struct Case {
    const char* name;
    std::string bytes;
    UString expected;
  } cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"truncated at end", "ab\xE2\x82", u"ab\uFFFD"},
      {"interrupted", "\xE2\x82z", u"\uFFFDz"},
  };
  // An overlong form yields one replacement per byte here, while an encoded surrogate, a value
  // above U+10FFFF or a cut-off sequence yields one; a byte that interrupts a sequence is kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FromUtf8(c.bytes), c.expected);
  }
}

TEST(Utf8, shouldEncodeLoneSurrogatesAsReplacementCharacters) {
  const char16_t high_alone[] = {u'a', 0xD800, u'b', 0};
  const char16_t low_first[] = {0xDC00, 0xD800, 0};
  // The literal is split because 'b' is a hex digit and would otherwise extend the \xBD escape.
  EXPECT_EQ(ToUtf8(high_alone),
            "a\xEF\xBF\xBD"
            "b");
  // A low surrogate before a high one is no pair, so each becomes its own replacement.
  EXPECT_EQ(ToUtf8(low_first), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(TurkishCase, shouldMapDottedAndDotlessIAsTheWorkstationDoes) {
  EXPECT_EQ(AnsiUpperCase(u"istanbul ılıca şğüöç"), u"İSTANBUL ILICA ŞĞÜÖÇ");
  EXPECT_EQ(AnsiLowerCase(u"IŞIK İZMİR"), u"ışık izmir");
  EXPECT_TRUE(AnsiSameText(u"Işık", u"IŞIK"));
  EXPECT_TRUE(AnsiSameText(u"izmir", u"İZMİR"));
  EXPECT_FALSE(AnsiSameText(u"I", u"i"));
  EXPECT_FALSE(AnsiSameText(u"ı", u"i"));
  EXPECT_TRUE(AnsiSameText(u"Sheet1", u"SHEET1"));
  EXPECT_TRUE(SameText(u"AmPm", u"AMPM"));
}

TEST(TurkishCollation, shouldSortInAlphabeticalOrder) {
  // c < ç < d, g < ğ < h, ı < i, o < ö < p, s < ş < t, u < ü < v
  const char16_t* ordered[] = {u"1",    u"Ahmet", u"ayşe", u"Cem",   u"Çınar", u"Deniz",
                               u"Gül",  u"Güler", u"Ğ",    u"Irmak", u"İlker", u"Osman",
                               u"Ömer", u"Sema",  u"Şule", u"Umut",  u"Ümit",  u"Zeynep"};
  for (size_t i = 0; i + 1 < sizeof ordered / sizeof ordered[0]; ++i) {
    SCOPED_TRACE(ToUtf8(ordered[i]));
    // Each neighbouring pair is compared both ways, so an order that only holds in one direction
    // fails.
    EXPECT_LT(AnsiCompareText(ordered[i], ordered[i + 1]), 0);
    EXPECT_GT(AnsiCompareText(ordered[i + 1], ordered[i]), 0);
  }
  EXPECT_EQ(AnsiCompareText(u"ŞULE", u"şule"), 0);
  // AnsiCompareText ignores case, while AnsiCompareStr puts the lowercase form first.
  EXPECT_LT(AnsiCompareStr(u"şule", u"Şule"), 0);
}

TEST(StringHelpers, shouldTrimSplitReplaceAndWriteIntegers) {
  EXPECT_EQ(Trim(u" \t Dosya \r\n"), u"Dosya");
  EXPECT_EQ(TrimRight(u"Dosya "), u"Dosya");
  EXPECT_EQ(StringReplaceAll(u"a/b/c", u"/", u"\\"), u"a\\b\\c");
  EXPECT_EQ(SplitString(u"a;;b", u';'), (std::vector<UString>{u"a", u"", u"b"}));
  EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), u"-9223372036854775808");
  EXPECT_EQ(IntToHex(0x1b, 4, false), u"001b");
}

}  // namespace
}  // namespace halvenk
