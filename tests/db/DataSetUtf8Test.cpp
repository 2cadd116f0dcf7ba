// Filling a column straight from UTF-8 gives what FromUtf8 gives, malformed input included,
// and the memory a dataset holds is accounted for.
#include <gtest/gtest.h>

#include "platform/db/DataSet.h"

namespace halvenk {
namespace {

// Both tests use this one wide-string column named T.
TFieldDef TextField() {
  TFieldDef f;
  f.Name = u"T";
  f.DataType = TFieldType::ftWideString;
  return f;
}

TEST(DataSetUtf8Test, shouldDecodeExactlyAsFromUtf8) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ascii", "Dahiliye 12"},
      {"two-byte Turkish letters", "Işık Çağrı Öztürk Şükrü"},
      {"three-byte", "€ ₺"},
      {"four-byte pair", "a\xF0\x9F\x98\x80z"},
      {"empty", ""},
      {"lone continuation", "a\x80z"},
      {"bad lead byte", "a\xFFz"},
      {"overlong two-byte", "\xC0\xAF"},
      {"overlong three-byte", "\xE0\x80\xAF"},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"truncated at the end", "ab\xE2\x82"},
      {"interrupted sequence", "\xE2\x82z"},
  };
  // Each case's bytes go into column 0 as its own record, in order, so record i belongs to
  // cases[i].
  TMemDataSet ds({TextField()});
  for (const Case& c : cases) ds.AppendUtf8(0, c.bytes);
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), int(std::size(cases)));
  for (int i = 0; i < ds.RecordCount(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The expected value comes from FromUtf8 and not from fixed text, so the malformed cases pass
    // exactly when both decode them alike.
    EXPECT_EQ(ds.TextValue(i, 0), FromUtf8(cases[i].bytes));
  }
}

TEST(DataSetUtf8Test, shouldAccountForTheMemoryItHoldsAndGiveBackSpareCapacity) {
  TMemDataSet ds({TextField()});
  for (int i = 0; i < 1000; ++i) ds.AppendUtf8(0, "abcdefgh");
  // 1000 values × 8 UTF-16 units × 2 bytes = 16,000, plus 1001 four-byte entries = 4,004, plus
  // 1000/8 = 125, for 20,129 bytes in all.
  const size_t payload = 1000 * 8 * sizeof(char16_t) + 1001 * sizeof(uint32_t) + 1000 / 8;
  EXPECT_GE(ds.HeldBytes(), payload);
  // Before this the held size may include spare growth capacity; after it, the held size must come
  // within 64 bytes of the payload.
  ds.ShrinkToFit();
  EXPECT_LE(ds.HeldBytes(), payload + 64);
}

}  // namespace
}  // namespace halvenk
