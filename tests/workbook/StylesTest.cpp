/*
 * Tests for the style table, which interns cell styles, fonts, brushes, borders and formats by
 * content so that equal data share one handle. Reference counts decide when an interned item stays
 * listed. The default style and sub-items are singled out, built-in format ids are looked up, and
 * cells restyle through wrappers that swap in interned handles.
 */
#include <gtest/gtest.h>

#include "WorkbookTestSupport.h"
#include "export/workbook/dxSpreadSheetCellStyle.h"
#include "export/workbook/dxSpreadSheetCellStyles.h"

namespace halvenk {
namespace {

class CellStylesTest : public WorkbookTest {
 protected:
  // A standalone style table, not attached to any workbook.
  TdxSpreadSheetCellStyles styles_;
};

TEST_F(CellStylesTest, shouldStartWithTheDefaultStyleAndOnlyDefaultItems) {
  TdxSpreadSheetCellStyleHandle* def = styles_.DefaultStyle();
  EXPECT_TRUE(def->IsDefault());
  EXPECT_EQ(def->Font()->Name, u"Calibri");
  EXPECT_EQ(def->Font()->Size, 11);
  EXPECT_EQ(def->Font()->Charset, 1);
  EXPECT_EQ(def->Font()->Color, clDefault);
  EXPECT_EQ(def->DataFormat()->FormatCodeID(), 0);
  EXPECT_EQ(def->DataFormat()->FormatCode(), u"GENERAL");
  EXPECT_EQ(def->AlignHorz(), ssahGeneral);
  EXPECT_EQ(def->AlignVert(), ssavBottom);
  EXPECT_EQ(def->States(), TdxSpreadSheetCellStates{csLocked});
  EXPECT_EQ(def->Brush()->Data(), TdxSpreadSheetBrushData{});
  EXPECT_EQ(def->Borders()->Data(), TdxSpreadSheetBordersData{});
  EXPECT_EQ(styles_.ItemCount(), 0);  // the default handle is kept outside the buckets
  EXPECT_EQ(styles_.Count(), 1);      // the table's own reference
  // Each sub-item list starts with just its own default entry.
  EXPECT_EQ(styles_.Fonts().ItemCount(), 1);
  EXPECT_EQ(styles_.Brushes().ItemCount(), 1);
  EXPECT_EQ(styles_.Borders().ItemCount(), 1);
}

// A second equal font returns the first handle. ItemCount includes it at once, but Count only
// rises while a reference is held, and releasing the last reference removes the font. A brush or
// border set equal to the default gives back the default handle.
TEST_F(CellStylesTest, shouldInternEqualSubItemsAsOneObject) {
  auto bold = [&] {
    auto f = styles_.Fonts().CreateFont();
    f->Name = u"Arial";
    f->Style = fsBold;
    return f;
  };
  int before = styles_.Fonts().Count();
  TdxSpreadSheetFontHandle* a = styles_.Fonts().AddFont(bold());
  TdxSpreadSheetFontHandle* b = styles_.Fonts().AddFont(bold());
  EXPECT_EQ(a, b);
  EXPECT_EQ(styles_.Fonts().ItemCount(), 2);
  EXPECT_EQ(styles_.Fonts().Count(), before);  // counted only when somebody keeps it
  a->AddRef();
  EXPECT_EQ(styles_.Fonts().Count(), before + 1);
  a->Release();  // its last reference: gone again
  EXPECT_EQ(styles_.Fonts().ItemCount(), 1);

  auto red = styles_.Brushes().CreateBrush();
  red->BackgroundColor = clRed;
  TdxSpreadSheetBrushHandle* r = styles_.Brushes().AddBrush(std::move(red));
  EXPECT_EQ(styles_.Brushes().AddBrush(styles_.Brushes().CreateBrush()),
            styles_.Brushes().DefaultBrush());
  EXPECT_NE(r, styles_.Brushes().DefaultBrush());
  EXPECT_EQ(styles_.Borders().AddBorders(styles_.Borders().CreateBorders()),
            styles_.Borders().DefaultBorders());
}

// A style equal to the default, whether newly created or cloned, comes back as the default handle.
// Two separately built centred styles intern to one handle.
TEST_F(CellStylesTest, shouldReturnTheDefaultHandleForAStyleEqualToIt) {
  TdxSpreadSheetCellStyleHandle* def = styles_.DefaultStyle();
  EXPECT_EQ(styles_.AddStyle(styles_.CreateStyle()), def);
  EXPECT_EQ(styles_.AddStyle(def->Clone()), def);
  auto centred = styles_.CreateStyle();
  centred->SetAlignHorz(ssahCenter);
  TdxSpreadSheetCellStyleHandle* c1 = styles_.AddStyle(std::move(centred));
  auto again = def->Clone();
  again->SetAlignHorz(ssahCenter);
  EXPECT_EQ(styles_.AddStyle(std::move(again)), c1);
  EXPECT_NE(c1, def);
  EXPECT_EQ(styles_.ItemCount(), 1);
  // Interned handles do not change; a clone does.
  EXPECT_THROW(c1->SetAlignVert(ssavTop), EInvalidOperation);
  auto indent = c1->Clone();
  indent->SetAlignHorzIndent(400);
  EXPECT_EQ(indent->AlignHorzIndent(), 250);
  indent->SetAlignHorzIndent(-3);
  EXPECT_EQ(indent->AlignHorzIndent(), 0);
}

// A style holds a reference to its font and its clone takes another, so the count rises by 2. When
// both go out of scope the count returns to its starting value.
TEST_F(CellStylesTest, shouldCountSubItemReferencesOfHandles) {
  TdxSpreadSheetFontHandle* font = styles_.Fonts().DefaultFont();
  int refs = font->RefCount();
  {
    auto style = styles_.CreateStyle();
    EXPECT_EQ(font->RefCount(), refs + 1);
    auto clone = style->Clone();
    EXPECT_EQ(font->RefCount(), refs + 2);
  }
  EXPECT_EQ(font->RefCount(), refs);
}

// Lookup is by exact, case-sensitive code: "General", "general" and "M/D/YY" miss with -1. Id 23
// is not in the built-in list, so no handle is returned.
TEST_F(CellStylesTest, shouldFindBuiltInFormatIdsByExactCode) {
  const TdxSpreadSheetPredefinedFormats& formats = styles_.Formats().PredefinedFormats();
  EXPECT_EQ(formats.GetIDByFormatCode(u"GENERAL"), 0);
  EXPECT_EQ(formats.GetIDByFormatCode(u"general"), -1);
  EXPECT_EQ(formats.GetIDByFormatCode(u"General"), -1);
  EXPECT_EQ(formats.GetIDByFormatCode(u"0.00"), 2);
  EXPECT_EQ(formats.GetIDByFormatCode(u"M/D/YY"), -1);
  EXPECT_EQ(formats.GetIDByFormatCode(u"@"), 49);
  EXPECT_EQ(formats.GetFormatHandleByID(14)->FormatCode(), u"m/d/yy");
  EXPECT_EQ(formats.GetFormatHandleByID(23), nullptr);
}

// A format is built-in only when AddFormat gets the built-in id that the list holds for that exact
// code. With id -1 or a mismatched id, even "0.00" becomes a custom handle.
TEST_F(CellStylesTest, shouldTellCustomFormatsFromBuiltInOnes) {
  TdxSpreadSheetFormats& formats = styles_.Formats();
  struct Case {
    const char16_t* code;
    int id;
    bool custom;
  } cases[] = {
      {u"0.00", 2, false},       {u"0.00", -1, true},  // same code, not the built-in handle
      {u"dd.mm.yyyy", -1, true}, {u"@", 49, false},
      {u"0.00", 3, true},  // an id that the built-in list does not hold for this code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.code));
    EXPECT_EQ(formats.IsCustom(formats.AddFormat(c.code, c.id)), c.custom);
  }
  EXPECT_EQ(formats.AddFormat(u"0.00", 2), formats.PredefinedFormats().GetFormatHandleByID(2));
  // The currency ids count as custom because their codes follow the regional currency settings.
  for (int id : {5, 6, 7, 8, 41, 42, 43, 44}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(formats.IsCustom(formats.PredefinedFormats().GetFormatHandleByID(id)));
  }
}

class StyleWrapperTest : public WorkbookTest {
 protected:
  TdxCustomSpreadSheet book_;
  TdxSpreadSheetTableView& sheet_ = *book_.GetActiveSheetAsTable();
};

// Each wrapper setter replaces the cell's handle with an interned one, while BeginUpdate holds the
// changes until EndUpdate. Cell a and cell b reach the same font through different orders, so they
// share a handle.
TEST_F(StyleWrapperTest, shouldRestyleThroughInternedHandles) {
  TdxSpreadSheetCell* a = sheet_.CreateCell(0, 0);
  TdxSpreadSheetCell* b = sheet_.CreateCell(0, 1);
  a->Style().Font().SetName(u"Arial");
  a->Style().Font().SetStyle(fsBold);
  b->Style().BeginUpdate();
  b->Style().Font().SetStyle(fsBold);
  b->Style().Font().SetName(u"Arial");
  EXPECT_EQ(b->GetStyleHandle(), book_.CellStyles().DefaultStyle());  // nothing until the end
  b->Style().EndUpdate();
  EXPECT_EQ(a->GetStyleHandle(), b->GetStyleHandle());
  EXPECT_EQ(a->GetStyleHandle()->Font()->Name, u"Arial");
  a->Style().Brush().SetBackgroundColor(clRed);
  a->Style().Borders(bLeft).SetStyle(sscbsThin);
  a->Style().DataFormat().SetFormatCode(u"0.00");
  a->Style().SetWordWrap(true);
  TdxSpreadSheetCellStyleHandle* h = a->GetStyleHandle();
  EXPECT_EQ(h->Brush()->BackgroundColor, clRed);
  EXPECT_EQ(h->Borders()->BorderStyle[bLeft], sscbsThin);
  EXPECT_EQ(h->DataFormat()->FormatCodeID(), 2);  // a built-in code keeps its id
  EXPECT_TRUE(h->HasState(csWordWrap));
  EXPECT_NE(h, b->GetStyleHandle());
  a->Style().DataFormat().SetFormatCodeID(49);
  EXPECT_TRUE(a->Style().DataFormat().IsText());
  // Id 23 is not a built-in format, so it throws instead of changing the cell.
  EXPECT_THROW(a->Style().DataFormat().SetFormatCodeID(23), EArgumentOutOfRangeException);
}

// SetHandle copies h's content into the existing default handle instead of swapping handles. Cells
// already on the default, and new cells, show Tahoma at once, and the default handle's key does
// not change.
TEST_F(StyleWrapperTest, shouldChangeEveryDefaultStyledCellWhenTheDefaultStyleIsSet) {
  TdxSpreadSheetCellStyles& styles = book_.CellStyles();
  TdxSpreadSheetCellStyleHandle* def = styles.DefaultStyle();
  uint32_t creationKey = def->Key();
  TdxSpreadSheetCell* cell = sheet_.CreateCell(3, 3);
  auto font = styles.Fonts().CreateFont();
  font->Name = u"Tahoma";
  font->Size = 8;
  auto tahoma = styles.CreateStyle(styles.Fonts().AddFont(std::move(font)));
  tahoma->SetAlignHorz(ssahCenter);
  TdxSpreadSheetCellStyleHandle* h = styles.AddStyle(std::move(tahoma));
  book_.DefaultCellStyle().SetHandle(h);

  EXPECT_EQ(book_.DefaultCellStyle().Handle(), def);  // the wrapper keeps the default handle
  EXPECT_EQ(cell->GetStyleHandle(), def);
  EXPECT_EQ(def->Font()->Name, u"Tahoma");
  EXPECT_EQ(def->AlignHorz(), ssahCenter);
  EXPECT_EQ(def->Key(), creationKey);
  EXPECT_EQ(sheet_.CreateCell(5, 5)->GetStyleHandle()->Font()->Name, u"Tahoma");
  // The key stays the creation-time one: a style equal to the changed default is its own
  // handle, and one equal to the original default is no longer the default handle either.
  auto copy = def->Clone();
  // A clone of the changed default interns to a new handle even though its data compares equal.
  TdxSpreadSheetCellStyleHandle* interned = styles.AddStyle(std::move(copy));
  EXPECT_NE(interned, def);
  EXPECT_TRUE(interned->Data() == def->Data());
  // A freshly created style is not the default handle either.
  EXPECT_NE(styles.AddStyle(styles.CreateStyle()), def);
}

}  // namespace
}  // namespace halvenk
