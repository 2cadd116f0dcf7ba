/*
 * Tests the hashing and interning code under the workbook's styles and strings. It covers the
 * lookup3 hash, the builder that chains fields through it, equality and hashing of the style key
 * types, a sorted dynamic item list, a reference-counted hash table, and the shared string table.
 * Interning means that adding a value equal to a stored one returns the stored item, while a
 * separate reference count decides when an item is freed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "export/workbook/dxHashTable.h"
#include "export/workbook/dxSpreadSheetCellStyles.h"
#include "export/workbook/dxSpreadSheetStrings.h"

namespace halvenk {
namespace {

TEST(Lookup3, shouldMatchThePublishedValues) {
  // The self-test values of the 32-bit little-endian variant.
  const char* text = "Four score and seven years ago";
  // Even empty input mixes in the initial value, so the two seeds give different results.
  EXPECT_EQ(dxLookup3Hash("", 0, 0), 0xDEADBEEFu);
  EXPECT_EQ(dxLookup3Hash("", 0, 0xDEADBEEFu), 0xBD5B7DDEu);
  EXPECT_EQ(dxLookup3Hash(text, 30, 0), 0x17770551u);
  EXPECT_EQ(dxLookup3Hash(text, 30, 1), 0xCD628161u);
}

// Each field is hashed with the previous result as its initial value, starting from 0; a byte adds
// one byte and an Int32 adds four.
TEST(Lookup3, shouldChainFieldsWithTheRunningResultAsInitialValue) {
  uint8_t byte = 7;
  int32_t number = -2;
  uint32_t expected = dxLookup3Hash(&number, 4, dxLookup3Hash(&byte, 1, 0));
  EXPECT_EQ(TdxHashBuilder().AddByte(7).AddInt32(-2).Value(), expected);
  // Strings go in as UTF-16 code units, two little-endian bytes each.
  const uint8_t bytes[] = {'A', 0, 0x5F, 0x01};  // "Aş"
  EXPECT_EQ(TdxHashBuilder().AddString(u"Aş").Value(), dxLookup3Hash(bytes, 4, 0));
  // Font names go in as bytes of the Turkish code page.
  EXPECT_EQ(dxToAnsiCodePage(u"Ağış€x☃"), std::string("A\xF0\xFD\xFE\x80x?"));
}

// Congruence of each key type: every pair of a list of near-equal values compares as the
// handles do, and equal values hash equally. The first value of each list is the default.
template <class T>
void ExpectCongruent(const std::vector<T>& AValues) {
  // Compares every ordered pair, including each value with itself, and a copy must equal its
  // source and hash alike.
  for (size_t i = 0; i < AValues.size(); ++i)
    for (size_t j = 0; j < AValues.size(); ++j) {
      SCOPED_TRACE(testing::Message() << "values " << i << " and " << j);
      EXPECT_EQ(AValues[i] == AValues[j], i == j);
      T copy = AValues[i];
      EXPECT_TRUE(copy == AValues[i]);
      EXPECT_EQ(copy.Hash(), AValues[i].Hash());
    }
}

TEST(StyleKeys, shouldBeCongruentOverNearEqualValues) {
  auto font = [](auto change) {
    TdxSpreadSheetFontData d;
    change(d);
    return d;
  };
  ExpectCongruent<TdxSpreadSheetFontData>({
      {},
      font([](auto& d) { d.Name = u"calibri"; }),
      font([](auto& d) { d.Name = u"Calibri "; }),
      font([](auto& d) { d.Charset = 162; }),
      font([](auto& d) { d.Color = clBlack; }),
      font([](auto& d) { d.Size = 12; }),
      font([](auto& d) { d.Pitch = fpFixed; }),
      font([](auto& d) { d.Style = fsBold; }),
      font([](auto& d) { d.Style = fsItalic; }),
      font([](auto& d) { d.Script = fsSubscript; }),
  });
  ExpectCongruent<TdxSpreadSheetBrushData>({
      {},
      {clRed, clDefault, sscfsSolid},
      {clDefault, clRed, sscfsSolid},
      {clDefault, clDefault, sscfsGray12},
      {clNone, clDefault, sscfsSolid},
  });
  auto borders = [](auto change) {
    TdxSpreadSheetBordersData d;
    change(d);
    return d;
  };
  ExpectCongruent<TdxSpreadSheetBordersData>({
      {},
      borders([](auto& d) { d.BorderStyle[bLeft] = sscbsThin; }),
      borders([](auto& d) { d.BorderStyle[bRight] = sscbsThin; }),
      borders([](auto& d) { d.BorderColor[bTop] = clBlack; }),
      borders([](auto& d) { d.BorderIsAuto[bBottom] = true; }),
  });
  ExpectCongruent<TdxSpreadSheetFormatData>({
      {u"GENERAL", 0},
      {u"General", 0},
      {u"GENERAL", -1},
      {u"0.00", 2},
      {u"0.00", -1},
      {u"", -1},
  });
  TdxSpreadSheetFontHandle f1, f2;
  auto style = [&](auto change) {
    TdxSpreadSheetCellStyleData d;
    change(d);
    return d;
  };
  ExpectCongruent<TdxSpreadSheetCellStyleData>({
      {},
      style([](auto& d) { d.AlignHorz = ssahLeft; }),
      style([](auto& d) { d.AlignHorzIndent = 1; }),
      style([](auto& d) { d.AlignVert = ssavTop; }),
      style([&](auto& d) { d.Font = &f1; }),
      style([&](auto& d) { d.Font = &f2; }),
      style([](auto& d) { d.Rotation = 90; }),
      style([](auto& d) { d.States = {}; }),
      style([](auto& d) {
        d.States = {csLocked, csWordWrap};
      }),
  });
}

// The hash expected of the default font is built by hand, field after field, in the order and
// widths of the struct.
TEST(StyleKeys, shouldHashTheFieldsInTheirListedOrder) {
  TdxSpreadSheetFontData font;
  std::string name = "Calibri";
  uint32_t h = dxLookup3Hash(name.data(), name.size(), 0);
  uint8_t charset = 1;
  int32_t color = clDefault, size = 11;
  uint8_t pitch = 0, style = 0, script = 0;
  h = dxLookup3Hash(&charset, 1, h);
  h = dxLookup3Hash(&color, 4, h);
  h = dxLookup3Hash(&size, 4, h);
  h = dxLookup3Hash(&pitch, 1, h);
  h = dxLookup3Hash(&style, 1, h);
  h = dxLookup3Hash(&script, 1, h);
  EXPECT_EQ(font.Hash(), h);

  // Braced order is background, foreground, style, but the hash takes foreground first, then
  // background, then the fill.
  TdxSpreadSheetBrushData brush{clRed, clBlue, sscfsGray50};  // background, foreground, style
  int32_t fg = clBlue, bg = clRed;
  uint8_t fill = sscfsGray50;
  uint32_t b = dxLookup3Hash(&fill, 1, dxLookup3Hash(&bg, 4, dxLookup3Hash(&fg, 4, 0)));
  EXPECT_EQ(brush.Hash(), b);
}

// A list item with a visible index, for the sorted list.
class Item : public TdxDynamicListItem {
 public:
  // Tag tells items the test inserted apart from items the list created.
  explicit Item(int AIndex, int ATag = 0) : TdxDynamicListItem(AIndex), Tag(ATag) {}
  int Tag;
};

class ItemList : public TdxDynamicItemList {
 protected:
  std::unique_ptr<TdxDynamicListItem> DoCreateItem(int AIndex) override {
    // Created items are tagged -1, which the test checks after ItemNeeded.
    return std::make_unique<Item>(AIndex, -1);
  }
};

// Lists the indexes in list order, each followed by a space.
std::string Indexes(const TdxDynamicItemList& AList) {
  std::string s;
  for (TdxDynamicListItem* item : AList) s += std::to_string(item->Index()) + " ";
  return s;
}

// Insert keeps duplicate indexes in sorted position, and FindItem returns the first of them.
TEST(DynamicItemList, shouldKeepItemsSortedFindThemAndCreateMissingOnes) {
  ItemList list;
  for (int index : {5, 1, 9, 5, 3}) list.Insert(std::make_unique<Item>(index, index * 10));
  EXPECT_EQ(Indexes(list), "1 3 5 5 9 ");
  EXPECT_EQ(list.FindItem(4), nullptr);
  EXPECT_EQ(list.FindItem(10), nullptr);
  EXPECT_EQ(list.FindItem(5), list.ItemAt(2));  // the first of equal indexes
  EXPECT_EQ(list.ItemAt(2)->Next(), list.ItemAt(3));
  EXPECT_EQ(list.ItemAt(0)->Prev(), nullptr);
  TdxDynamicListItem* created = list.ItemNeeded(4);
  EXPECT_EQ(static_cast<Item*>(created)->Tag, -1);
  // A second ItemNeeded finds the item created before instead of creating a new one.
  EXPECT_EQ(list.ItemNeeded(4), created);
  EXPECT_EQ(Indexes(list), "1 3 4 5 5 9 ");
  list.Delete(list.FindItem(3));
  // DeleteIf returns how many items it removed: both items with index 5.
  EXPECT_EQ(list.DeleteIf([](TdxDynamicListItem* i) { return i->Index() == 5; }), 2);
  EXPECT_EQ(Indexes(list), "1 4 9 ");
  EXPECT_EQ(list.FindItem(9)->Prev()->Index(), 4);
}

// A counted item whose destruction the test can see.
class Counted : public TdxHashTableItem {
 public:
  Counted(int AValue, int* ADestroyed) : Value(AValue), Destroyed(ADestroyed) {}
  ~Counted() override { ++*Destroyed; }
  int Value;
  int* Destroyed;

 protected:
  // Values 1 and 65536 collide in the bucket and in the key: equality alone tells them apart.
  uint32_t DoCalculateHash() const override { return uint32_t(Value % 65535); }
  bool DoIsEqual(const TdxHashTableItem& AItem) const override {
    return static_cast<const Counted&>(AItem).Value == Value;
  }
};

class CountedTable : public TdxHashTable {
 public:
  // The hash must be computed before CheckAndAddItem, which returns the equal item already stored
  // and destroys the candidate.
  Counted* Add(int AValue, int* ADestroyed) {
    auto item = std::make_unique<Counted>(AValue, ADestroyed);
    item->CalculateHash();
    return static_cast<Counted*>(CheckAndAddItem(std::move(item)));
  }
};

// ItemCount counts stored items, and Count sums their references.
TEST(HashTable, shouldInternEqualItemsOnceAndCountOnlyReferences) {
  int destroyed = 0;
  CountedTable table;
  Counted* a = table.Add(1, &destroyed);
  Counted* b = table.Add(1, &destroyed);
  Counted* c = table.Add(65536, &destroyed);  // same key as 1
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a->Key(), c->Key());
  EXPECT_EQ(destroyed, 1);  // the second candidate
  EXPECT_EQ(table.ItemCount(), 2);
  EXPECT_EQ(table.Count(), 0);  // adding counts nothing
  a->AddRef();
  a->AddRef();
  c->AddRef();
  EXPECT_EQ(table.Count(), 3);
  a->Release();
  EXPECT_EQ(table.Count(), 2);
  // When the count reaches zero, the item is destroyed and leaves the table at once.
  a->Release();  // last reference: destroyed and out of the table
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(table.ItemCount(), 1);
  EXPECT_EQ(table.Count(), 1);
  Counted* again = table.Add(1, &destroyed);
  EXPECT_EQ(table.ItemCount(), 2);
  // An item added again starts with no references.
  EXPECT_EQ(again->RefCount(), 0);
  // Clear destroys c and again, even though c still holds a reference, bringing the count to 4.
  table.Clear();
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(table.ItemCount(), 0);
  EXPECT_EQ(table.Count(), 0);
}

TEST(HashTable, shouldInternStringsByExactText) {
  TdxSpreadSheetFonts fonts;
  TdxSpreadSheetSharedStringTable strings(fonts);
  TdxSpreadSheetSharedString* x = strings.Add(u"Işık");
  EXPECT_EQ(strings.Add(u"Işık"), x);
  // Strings are compared by exact text, so a change of letter case gives another entry.
  EXPECT_NE(strings.Add(u"IŞIK"), x);  // another text, another hash
  EXPECT_NE(strings.Add(u""), nullptr);
  EXPECT_EQ(strings.Add(u""), strings.Add(u""));
  // A rich string with the same text is another entry: the classes differ.
  auto rich = std::make_unique<TdxSpreadSheetFormattedSharedString>(u"Işık");
  rich->AddRun(2, fonts.DefaultFont());
  // A run with no font raises instead of being added.
  EXPECT_THROW(rich->AddRun(2, nullptr), EArgumentOutOfRangeException);
  TdxSpreadSheetSharedString* r = strings.Add(std::move(rich));
  EXPECT_NE(r, x);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetFormattedSharedString*>(r), nullptr);
  // Four entries: "Işık", "IŞIK", the empty string and the rich string.
  EXPECT_EQ(strings.ItemCount(), 4);
}

}  // namespace
}  // namespace halvenk
