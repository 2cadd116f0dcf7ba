// The table view model through strings: rows, group rows and notifications as compact text,
// and the invariant checker after every change.
#include <gtest/gtest.h>

#include <cmath>

#include "GridTestSupport.h"
#include "platform/grid/cxGridFieldKeys.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {
namespace {

using gridtest::CheckInvariants;
using gridtest::Field;
using gridtest::Head;
using gridtest::MakeDataSet;
using gridtest::MakeStaff;
using gridtest::RowsText;
using gridtest::TNotificationLog;
using gridtest::TTestGrid;

class GridModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ds_ = MakeStaff({
        "Doktor|Zeynep Kaya|3|210",
        "Hemşire|Ömer Çelik|1|-",
        "Doktor|Ali Yılmaz|10|205",
        "Sekreter|Işık Demir|2|301",
        "-|İpek Şahin|9|",
        "Hemşire|Çağla Er|1|118",
        "Doktor|Cem Ak|2|207",
    });
    ds_->Open();
    source_.SetDataSet(ds_.get());
    t_ = std::make_unique<TTestGrid>(source_);
    view_ = t_->view;
    ASSERT_EQ(CheckInvariants(*view_), "");
  }
  void Check() { EXPECT_EQ(CheckInvariants(*view_), ""); }
  TcxGridColumn& Col(const char* name) { return *t_->Column(name); }

  std::unique_ptr<TMemDataSet> ds_;
  TDataSource source_;
  std::unique_ptr<TTestGrid> t_;
  TcxGridDBTableView* view_ = nullptr;
};

TEST_F(GridModel, shouldShowTheRowsInDatasetOrderWithTheFirstRowFocused) {
  EXPECT_EQ(RowsText(*view_),
            ">Doktor|Zeynep Kaya|3|210\n"
            "Hemşire|Ömer Çelik|1|\n"
            "Doktor|Ali Yılmaz|10|205\n"
            "Sekreter|Işık Demir|2|301\n"
            "|İpek Şahin|9|\n"
            "Hemşire|Çağla Er|1|118\n"
            "Doktor|Cem Ak|2|207\n");
}

TEST_F(GridModel, shouldSortTextsInTurkishOrderAndToggleOnTheNextClick) {
  TNotificationLog log(*view_);
  // When the name header is clicked
  view_->ToggleSortOrder(Col("AD"));
  // Then the names follow the Turkish alphabet (C, Ç, I, İ, Ö) and the focus stays on its record
  EXPECT_EQ(RowsText(*view_),
            "Doktor|Ali Yılmaz|10|205\n"
            "Doktor|Cem Ak|2|207\n"
            "Hemşire|Çağla Er|1|118\n"
            "Sekreter|Işık Demir|2|301\n"
            "|İpek Şahin|9|\n"
            "Hemşire|Ömer Çelik|1|\n"
            ">Doktor|Zeynep Kaya|3|210\n");
  EXPECT_EQ(log.Take(), "sorted summary layout focus");
  Check();
  // When it is clicked again, the order turns round
  view_->ToggleSortOrder(Col("AD"));
  EXPECT_EQ(Col("AD").SortOrder(), TcxDataSortOrder::soDescending);
  EXPECT_EQ(Head(RowsText(*view_), 1), ">Doktor|Zeynep Kaya|3|210\n");
  Check();
}

TEST_F(GridModel, shouldSortNumbersAsNumbersWithNullsFirstAndTiesInDatasetOrder) {
  // Given a NULL type and equal floors
  view_->ToggleSortOrder(Col("KAT"));
  // Then 10 comes after 9, and the two rows on floor 1 and on floor 2 keep their order
  EXPECT_EQ(RowsText(*view_),
            "Hemşire|Ömer Çelik|1|\n"
            "Hemşire|Çağla Er|1|118\n"
            "Sekreter|Işık Demir|2|301\n"
            "Doktor|Cem Ak|2|207\n"
            ">Doktor|Zeynep Kaya|3|210\n"
            "|İpek Şahin|9|\n"
            "Doktor|Ali Yılmaz|10|205\n");
  Check();
  // When the type header is clicked, the NULL type leads and the floor order is dropped
  view_->ToggleSortOrder(Col("TUR"));
  EXPECT_EQ(Col("KAT").SortOrder(), TcxDataSortOrder::soNone);
  EXPECT_EQ(Head(RowsText(*view_), 1), "|İpek Şahin|9|\n");
  Check();
  // When Shift adds the floor as a second sort column
  view_->ToggleSortOrder(Col("KAT"), true);
  EXPECT_EQ(RowsText(*view_),
            "|İpek Şahin|9|\n"
            "Doktor|Cem Ak|2|207\n"
            ">Doktor|Zeynep Kaya|3|210\n"
            "Doktor|Ali Yılmaz|10|205\n"
            "Hemşire|Ömer Çelik|1|\n"
            "Hemşire|Çağla Er|1|118\n"
            "Sekreter|Işık Demir|2|301\n");
  Check();
}

TEST_F(GridModel, shouldListDistinctDisplayTextsAndFilterByTheChosenOnes) {
  TcxGridDataController& dc = view_->DataController();
  TcxGridTableSummaryItem* count = dc.Summary().FooterSummaryItems.Add(
      &Col("AD"), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
  (void)count;
  // The drop-down of the type column: the empty text (NULL) first, then in sort order
  std::vector<UString> types = dc.GetFilterValueList(Col("TUR"));
  EXPECT_EQ(types, (std::vector<UString>{u"", u"Doktor", u"Hemşire", u"Sekreter"}));
  // Numbers are listed by value, as shown
  EXPECT_EQ(dc.GetFilterValueList(Col("KAT")),
            (std::vector<UString>{u"1", u"2", u"3", u"9", u"10"}));
  // NULL and the empty text of the extension both show as the empty entry
  EXPECT_EQ(dc.GetFilterValueList(Col("DAHILI")).front(), u"");
  EXPECT_EQ(dc.GetFilterValueList(Col("DAHILI")).size(), 6u);

  TNotificationLog log(*view_);
  // When only the nurses and the empty type are chosen
  dc.SetColumnFilter(Col("TUR"), {u"Hemşire", u""});
  EXPECT_EQ(RowsText(*view_),
            ">Hemşire|Ömer Çelik|1|\n"
            "|İpek Şahin|9|\n"
            "Hemşire|Çağla Er|1|118\n");
  EXPECT_EQ(log.Take(), "filtered summary layout focus");
  EXPECT_EQ(dc.Summary().FooterSummaryValues(0).AsInteger(), 3);
  Check();
  // When the extension column is filtered for empty cells too, both filters hold
  dc.SetColumnFilter(Col("DAHILI"), {u""});
  EXPECT_EQ(RowsText(*view_), ">Hemşire|Ömer Çelik|1|\n|İpek Şahin|9|\n");
  Check();
  // A value that matches nothing leaves no rows and no focus
  dc.SetColumnFilter(Col("TUR"), {u"Yönetim"});
  EXPECT_EQ(RowsText(*view_), "");
  EXPECT_EQ(view_->Controller().FocusedRowIndex(), -1);
  Check();
  dc.ClearFilter();
  EXPECT_EQ(dc.FilteredRecordCount(), 7);
  Check();
}

TEST_F(GridModel, shouldGroupCollapsedAndExpandCollapseGroups) {
  TNotificationLog log(*view_);
  // When the type column is dragged into the group-by box
  Col("TUR").SetGroupIndex(0);
  EXPECT_EQ(log.Take(), "grouped summary layout focus");
  // Then the groups show collapsed in type order, the type column leaves the header
  EXPECT_EQ(RowsText(*view_),
            "+  (1)\n"
            ">+ Doktor (3)\n"
            "+ Hemşire (2)\n"
            "+ Sekreter (1)\n");
  EXPECT_EQ(view_->VisibleColumnCount(), 3);
  Check();
  // When the doctors are expanded
  view_->ViewData().Records(1)->Expand(false);
  EXPECT_EQ(log.Take(), "expanded summary layout");
  EXPECT_EQ(RowsText(*view_),
            "+  (1)\n"
            ">- Doktor (3)\n"
            "  Zeynep Kaya|3|210\n"
            "  Ali Yılmaz|10|205\n"
            "  Cem Ak|2|207\n"
            "+ Hemşire (2)\n"
            "+ Sekreter (1)\n");
  TcxCustomGridRecord* cem = view_->ViewData().Records(4);
  EXPECT_EQ(cem->ParentRecord(), view_->ViewData().Records(1));
  EXPECT_TRUE(cem->IsLastOfParent());
  EXPECT_FALSE(view_->ViewData().Records(3)->IsLastOfParent());
  EXPECT_TRUE(view_->ViewData().Records(6)->IsLastOfParent());
  Check();
  // When the names are sorted, the open group stays open
  view_->ToggleSortOrder(Col("AD"));
  EXPECT_EQ(Head(RowsText(*view_), 4),
            "+  (1)\n>- Doktor (3)\n  Ali Yılmaz|10|205\n  Cem Ak|2|207\n");
  Check();
  // When it is collapsed again
  view_->ViewData().Records(1)->Collapse(false);
  EXPECT_EQ(view_->ViewData().RecordCount(), 4);
  Check();
}

TEST_F(GridModel, shouldNestGroupsByLevelWithParentsAndLastOfParent) {
  Col("TUR").SetGroupIndex(0);
  Col("KAT").SetGroupIndex(1);
  view_->DataController().FullExpand();
  EXPECT_EQ(RowsText(*view_),
            "-  (1)\n"
            "  - 9 (1)\n"
            "    İpek Şahin|\n"
            ">- Doktor (3)\n"
            "  - 2 (1)\n"
            "    Cem Ak|207\n"
            "  - 3 (1)\n"
            "    Zeynep Kaya|210\n"
            "  - 10 (1)\n"
            "    Ali Yılmaz|205\n"
            "- Hemşire (2)\n"
            "  - 1 (2)\n"
            "    Ömer Çelik|\n"
            "    Çağla Er|118\n"
            "- Sekreter (1)\n"
            "  - 2 (1)\n"
            "    Işık Demir|301\n");
  TcxGridViewData& data = view_->ViewData();
  EXPECT_EQ(data.Records(8)->Level(), 1);
  EXPECT_TRUE(data.Records(8)->IsLastOfParent());   // "10" closes the doctors
  EXPECT_FALSE(data.Records(6)->IsLastOfParent());  // "3" does not
  EXPECT_TRUE(data.Records(14)->IsLastOfParent());  // the last top group
  EXPECT_EQ(data.Records(9)->ParentRecord()->ParentRecord(), data.Records(3));
  Check();
  // Collapsing a top group recursively closes its sub-groups too
  data.Records(3)->Collapse(true);
  data.Records(3)->Expand(false);
  EXPECT_EQ(RowsText(*view_).substr(RowsText(*view_).find(">- Doktor")),
            ">- Doktor (3)\n"
            "  + 2 (1)\n"
            "  + 3 (1)\n"
            "  + 10 (1)\n"
            "- Hemşire (2)\n"
            "  - 1 (2)\n"
            "    Ömer Çelik|\n"
            "    Çağla Er|118\n"
            "- Sekreter (1)\n"
            "  - 2 (1)\n"
            "    Işık Demir|301\n");
  Check();
  // Ungrouping brings the columns back
  Col("KAT").SetGroupIndex(-1);
  Col("TUR").SetGroupIndex(-1);
  EXPECT_EQ(view_->VisibleColumnCount(), 4);
  EXPECT_EQ(view_->ViewData().RecordCount(), 7);
  Check();
}

TEST_F(GridModel, shouldKeepTheFocusOnItsRecordAndFallBackToItsGroup) {
  // Given the focus on Ali (dataset row 2)
  view_->Controller().SetFocusedRowIndex(2);
  EXPECT_EQ(view_->Controller().FocusedRecordIndex(), 2);
  EXPECT_EQ(ds_->CurrentRecord(), 2);  // the dataset follows the focus
  // When grouped, the collapsed group that holds Ali takes the focus
  Col("TUR").SetGroupIndex(0);
  EXPECT_EQ(Head(RowsText(*view_), 2), "+  (1)\n>+ Doktor (3)\n");
  // When that group opens, the focus stays on the group row
  view_->Controller().FocusedRecord()->Expand(false);
  EXPECT_EQ(view_->Controller().FocusedRowIndex(), 1);
  // When the dataset moves to Cem, the focus follows
  ds_->SetCurrentRecord(6);
  EXPECT_EQ(view_->Controller().FocusedRecord()->RecordIndex(), 6);
  Check();
  // Moving beyond the ends stops at the first and the last row
  view_->Controller().GoToLast();
  view_->Controller().GoToNext();
  EXPECT_EQ(view_->Controller().FocusedRowIndex(), view_->ViewData().RecordCount() - 1);
  view_->Controller().GoToFirst();
  view_->Controller().GoToPrev();
  EXPECT_EQ(view_->Controller().FocusedRowIndex(), 0);
  Check();
}

TEST_F(GridModel, shouldCountEveryRowIncludingEmptyLinkedValuesAndFormatSums) {
  TcxDataSummary& s = view_->DataController().Summary();
  // A count linked to the extension column, which is empty in two rows
  s.FooterSummaryItems.Add(&Col("DAHILI"), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
  s.FooterSummaryItems.Add(&Col("KAT"), TcxSummaryPosition::spFooter, TcxSummaryKind::skSum,
                           u"###,## ₺");
  s.FooterSummaryItems.Add(&Col("KAT"), TcxSummaryPosition::spFooter, TcxSummaryKind::skMax);
  TcxGridTableSummaryItem* unlinked = s.FooterSummaryItems.Add();
  unlinked->Kind = TcxSummaryKind::skSum;  // no column, no field
  EXPECT_EQ(s.FooterSummaryValues(0).AsInteger(), 7);
  EXPECT_EQ(s.FooterSummaryTexts(0), u"7");
  EXPECT_EQ(s.FooterSummaryValues(1).AsDouble(), 28);
  EXPECT_EQ(s.FooterSummaryTexts(1), u"28 ₺");
  EXPECT_EQ(s.FooterSummaryTexts(2), u"10");
  EXPECT_TRUE(s.FooterSummaryValues(3).IsNull());
  EXPECT_EQ(s.FooterSummaryTexts(3), u"");
  // A text handler replaces the text
  s.FooterSummaryItems.Items(0)->OnGetText = [](const TcxGridTableSummaryItem&, const Variant& v,
                                                bool, UString& text) {
    text = u"Kayıt: " + v.AsString();
  };
  EXPECT_EQ(s.FooterSummaryTexts(0), u"Kayıt: 7");
  // Group summaries per group, after filtering
  s.DefaultGroupSummaryItems.Add(&Col("AD"), TcxSummaryPosition::spGroup, TcxSummaryKind::skCount);
  s.DefaultGroupSummaryItems.Add(nullptr, TcxSummaryPosition::spGroup, TcxSummaryKind::skSum,
                                 u"###,## ₺");
  s.DefaultGroupSummaryItems.Add(&Col("KAT"), TcxSummaryPosition::spGroup, TcxSummaryKind::skSum);
  s.DefaultGroupSummaryItems.Add(&Col("KAT"), TcxSummaryPosition::spFooter, TcxSummaryKind::skMax);
  view_->DataController().SetColumnFilter(Col("KAT"), {u"1", u"2", u"10"});
  Col("TUR").SetGroupIndex(0);
  EXPECT_EQ(s.FooterSummaryValues(0).AsInteger(), 5);
  TcxCustomGridRecord* doctors = view_->ViewData().Records(0);
  EXPECT_EQ(doctors->GroupValueText(), u"Doktor");
  // The group row shows the summaries placed in it; the sum linked to nothing shows nothing
  EXPECT_EQ(doctors->DisplayCaption(), u"TUR : Doktor (2, 12)");
  EXPECT_EQ(s.GroupSummaryValues(doctors->GroupIndex(), 0).AsInteger(), 2);
  Check();
}

TEST_F(GridModel, shouldFollowTheDatasetWhenItClosesAndReopens) {
  view_->DataController().Summary().FooterSummaryItems.Add(&Col("AD"), TcxSummaryPosition::spFooter,
                                                           TcxSummaryKind::skCount);
  view_->ToggleSortOrder(Col("AD"));
  view_->Controller().SetFocusedRowIndex(3);
  TNotificationLog log(*view_);
  // When the dataset closes
  ds_->Close();
  EXPECT_EQ(RowsText(*view_), "");
  EXPECT_EQ(view_->Controller().FocusedRowIndex(), -1);
  EXPECT_EQ(view_->DataController().Summary().FooterSummaryTexts(0), u"0");
  EXPECT_EQ(Col("AD").GetEditValue().VarType(), varEmpty);
  EXPECT_EQ(log.Take(), "reloaded summary layout focus");
  Check();
  // When it reopens with another row, the sort holds and the first row has the focus
  ds_->AppendRow({Variant(u"Yönetim"), Variant(u"Bora Ün"), Variant(4.0), Variant(u"100")});
  ds_->Open();
  EXPECT_EQ(view_->DataController().RecordCount(), 8);
  EXPECT_EQ(view_->Controller().FocusedRowIndex(), 0);
  EXPECT_EQ(Head(RowsText(*view_), 1), ">Doktor|Ali Yılmaz|10|205\n");
  EXPECT_EQ(view_->DataController().Summary().FooterSummaryTexts(0), u"8");
  Check();
}

TEST_F(GridModel, shouldNotifyOnceForAllChangesInsideAnUpdateLock) {
  TNotificationLog log(*view_);
  view_->BeginUpdate();
  view_->ToggleSortOrder(Col("AD"));
  view_->ToggleSortOrder(Col("KAT"), true);
  Col("TUR").SetGroupIndex(0);
  view_->DataController().FullExpand();
  EXPECT_EQ(log.Take(), "");
  view_->EndUpdate();
  EXPECT_EQ(log.Take(), "sorted grouped expanded summary layout focus");
  // The focus stays on its record (Zeynep), which the expanded group now shows
  EXPECT_EQ(RowsText(*view_),
            "-  (1)\n"
            "  İpek Şahin|9|\n"
            "- Doktor (3)\n"
            "  Ali Yılmaz|10|205\n"
            "  Cem Ak|2|207\n"
            ">  Zeynep Kaya|3|210\n"
            "- Hemşire (2)\n"
            "  Çağla Er|1|118\n"
            "  Ömer Çelik|1|\n"
            "- Sekreter (1)\n"
            "  Işık Demir|2|301\n");
  Check();
}

// The edit value the copy commands read, and the display texts of the kinds of fields.
TEST(GridValues, shouldGiveDisplayTextsAndEditValuesByFieldKind) {
  TScopedFormatSettings turkish(TFormatSettings::Turkish());
  auto ds = MakeDataSet(
      {Field(u"N", TFieldType::ftFloat), Field(u"F", TFieldType::ftFloat, 0, false, u"#,##0.00"),
       Field(u"C", TFieldType::ftFloat, 0, true), Field(u"D", TFieldType::ftDateTime),
       Field(u"T", TFieldType::ftString, 20), Field(u"I", TFieldType::ftInteger)},
      {"1234567|1234.5|12.5|01.02.2023|Işık|-7", "12.5|-|0|-|-|-",
       "1E20|0.001|-3|28.02.2023 13:45:10|x|0", "0.000012|-|-|-||-"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  struct Case {
    const char* name;
    int row;
    const char* field;
    const char* display;
    Variant edit;
  };
  const Case cases[] = {
      {"whole number", 0, "N", "1234567", Variant(u"1234567")},
      {"decimal comma", 1, "N", "12,5", Variant(u"12,5")},
      {"scientific above 15 digits", 2, "N", "1E20", Variant(u"1E20")},
      {"scientific below -4", 3, "N", "1,2E-5", Variant(u"1,2E-5")},
      {"display format shows, edit text does not", 0, "F", "1.234,50", Variant(u"1234,5")},
      {"NULL number", 1, "F", "", Variant::Null()},
      {"currency flag", 0, "C", "₺12,50", Variant(u"12,5")},
      {"negative currency", 2, "C", "-₺3,00", Variant(u"-3")},
      {"date at midnight", 0, "D", "01.02.2023", Variant::FromDate(EncodeDate(2023, 2, 1))},
      {"date-time", 2, "D", "28.02.2023 13:45:10",
       Variant::FromDate(EncodeDateTime(2023, 2, 28, 13, 45, 10, 0))},
      {"text", 0, "T", "Işık", Variant(u"Işık")},
      {"NULL text", 1, "T", "", Variant::Null()},
      {"empty text", 3, "T", "", Variant(u"")},
      {"integer", 0, "I", "-7", Variant(u"-7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcxGridColumn& col = *t.Column(c.field);
    t.view->Controller().SetFocusedRowIndex(c.row);
    EXPECT_EQ(ToUtf8(t.view->ViewData().Records(c.row)->DisplayTexts(col)), c.display);
    Variant v = col.GetEditValue();
    EXPECT_EQ(v.VarType(), c.edit.VarType());
    if (!c.edit.IsEmptyOrNull()) {
      EXPECT_TRUE(v == c.edit) << ToUtf8(VarToStr(v));
    }
  }
  // The date column's field is a date field: a date editor, typed value; the text columns a
  // mask editor that edits text; numbers line up on the right.
  EXPECT_EQ(t.Column("D")->GetProperties().Kind(), TcxEditPropertiesKind::epkDateEdit);
  EXPECT_EQ(t.Column("T")->GetProperties().Kind(), TcxEditPropertiesKind::epkMaskEdit);
  EXPECT_EQ(t.Column("N")->GetProperties().Alignment.Horz, TcxAlignmentHorz::taRightJustify);
  EXPECT_EQ(t.Column("T")->GetProperties().Alignment.Horz, TcxAlignmentHorz::taLeftJustify);
  // Without a focused row the edit value is Empty
  ds->Close();
  EXPECT_EQ(t.Column("N")->GetEditValue().VarType(), varEmpty);
}

TEST(GridValues, shouldWriteWholeNumbersExactlyAsTheGeneralForm) {
  TScopedFormatSettings turkish(TFormatSettings::Turkish());
  const double values[] = {
      0,   -0.0,  1,   -5, 1234567, 999999999999999, -999999999999999, 1e15, 123456789012345678.0,
      0.5, -2.25, 1e-5};
  auto ds = MakeDataSet({Field(u"N", TFieldType::ftFloat)}, {});
  for (double v : values) ds->AppendRow({Variant(v)});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  for (int i = 0; i < ds->RecordCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.view->DataController().DisplayTexts(i, *t.Column("N")), FloatToStr(values[i]));
  }
}

TEST(GridValues, shouldGiveColumnsTheirCaptionOrFieldName) {
  auto ds = MakeStaff({});
  TDataSource source(ds.get());
  TTestGrid t(source);
  t.Column("AD")->SetCaption(u"Dosya ");
  t.Column("TUR")->SetCaption(u"");
  EXPECT_EQ(t.Column("AD")->CaptionText(), u"Dosya ");  // blanks kept
  EXPECT_EQ(t.Column("TUR")->CaptionText(), u"TUR");
  // An unbound column shows empty cells and never fails
  TcxGridDBColumn& loose = t.view->CreateColumn(u"loose");
  loose.DataBinding().SetFieldName(u"NOPE");
  ds->AppendRow({Variant(u"Doktor"), Variant(u"Ali"), Variant(1.0), Variant(u"2")});
  ds->Open();
  EXPECT_EQ(t.view->ViewData().Records(0)->DisplayTexts(loose), u"");
  EXPECT_EQ(loose.GetEditValue().VarType(), varEmpty);
  EXPECT_EQ(loose.CaptionText(), u"NOPE");
  EXPECT_THROW(t.view->Columns(99), EListError);
}

// The precomputed collation keys order texts as the runtime compares them.
TEST(GridCollation, shouldOrderTextsAsAnsiCompareStr) {
  std::vector<UString> texts = {
      u"ali",  u"Ali",  u"ALİ",  u"alı",  u"Çiğdem", u"cem",  u"Işık",   u"ışık", u"İpek", u"ipek",
      u"Ömer", u"öMER", u"Şule", u"sule", u"Ümit",   u"umut", u"10",     u"9",    u"",     u" x",
      u"a-b",  u"ab",   u"a",    u"ğ",    u"g",      u"h",    u"Zeynep", u"é",    u"ß"};
  std::vector<UStringView> views(texts.begin(), texts.end());
  TcxCollationKeys keys;
  keys.Prepare(views);
  for (const UString& a : texts)
    for (const UString& b : texts) {
      int expected = AnsiCompareStr(a, b);
      std::u16string ka = keys.Key(a), kb = keys.Key(b);
      int got = ka < kb ? -1 : (kb < ka ? 1 : AnsiCompareStr(a, b));
      EXPECT_EQ(got < 0, expected < 0) << ToUtf8(a) << " vs " << ToUtf8(b);
      EXPECT_EQ(got > 0, expected > 0) << ToUtf8(a) << " vs " << ToUtf8(b);
    }
}

}  // namespace
}  // namespace halvenk
