/*
 * Sheet tests for caption repair and renaming, new-sheet numbering, frozen-pane clamping, merged
 * areas, the used range, row and column sizes, outline groups, clearing and packing. Each fixture
 * test starts from a fresh one-sheet workbook and works on its active table. The Areas and Layout
 * helpers turn a merged list or the row, cell and column items into one string, so a whole
 * structure is checked by a single comparison.
 */
#include <gtest/gtest.h>

#include "WorkbookTestSupport.h"

namespace halvenk {
namespace {

class SheetTest : public WorkbookTest {
 protected:
  TdxCustomSpreadSheet book_;
  // Members initialise in declaration order, so book_ exists before this reference takes its
  // active sheet; declaring sheet_ first would bind it to an unbuilt workbook.
  TdxSpreadSheetTableView& sheet_ = *book_.GetActiveSheetAsTable();
};

// Forbidden characters become spaces, the result is cut to 31 UTF-16 units, and apostrophes are
// stripped from both ends while inner ones stay. For example, the 33-character hospital list name
// loses its final "23", and "'''" has nothing left.
TEST(SheetCaption, shouldRepairForbiddenCharactersLengthAndApostrophes) {
  struct Case {
    const char16_t* value;
    const char16_t* caption;
  } cases[] = {
      {u"a/b:c", u"a b c"},
      {u"x*y?z[1]\\2", u"x y z 1  2"},
      {u"0123456789012345678901234567890123456789", u"0123456789012345678901234567890"},
      {u"'Liste'", u"Liste"},
      {u"''Liste'", u"Liste"},
      {u"It's", u"It's"},
      {u"GSS Alınmayan Listesi (01.02.2023", u"GSS Alınmayan Listesi (01.02.20"},
      {u"'''", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.value));
    EXPECT_EQ(TdxSpreadSheetCustomView::RepairCaption(c.value), c.caption);
  }
  // The string is built piece by piece so that the NUL is part of it instead of ending a literal;
  // both control characters turn into spaces, giving "a b ".
  UString controls = u"a";
  controls += char16_t(0);
  controls += u"b";
  controls += char16_t(3);
  EXPECT_EQ(TdxSpreadSheetCustomView::RepairCaption(controls), u"a b ");
}

// Under Turkish case rules "SHEET1" and "ilaç malzeme" match the current caption, so those calls
// keep the old spelling. "REHBER" collides with another sheet case-insensitively and "''" repairs
// to an empty name, so both throw.
TEST_F(SheetTest, shouldRenameUnlessOnlyTheLetterCaseDiffers) {
  EXPECT_EQ(sheet_.Caption(), u"Sheet1");
  sheet_.SetCaption(u"SHEET1");
  EXPECT_EQ(sheet_.Caption(), u"Sheet1");
  sheet_.SetCaption(u"İlaç/Malzeme");
  EXPECT_EQ(sheet_.Caption(), u"İlaç Malzeme");
  sheet_.SetCaption(u"ilaç malzeme");  // Turkish case rules: İ and i are one letter
  EXPECT_EQ(sheet_.Caption(), u"İlaç Malzeme");
  // A name that cannot be written leaves the previous caption.
  book_.AddSheet(u"Rehber");
  EXPECT_THROW(sheet_.SetCaption(u"REHBER"), EdxSpreadSheetError);
  EXPECT_THROW(sheet_.SetCaption(u"''"), EdxSpreadSheetError);
  EXPECT_EQ(sheet_.Caption(), u"İlaç Malzeme");
}

// An unnamed sheet gets the smallest free "SheetN". "Sheet2" comes first because Sheet1 is taken,
// and "Sheet1" comes next once the first sheet has been renamed. The six sheets are the renamed
// first sheet, Sheet2, Sheet1 and the three long ones. Adding sheets leaves the active index at 0.
TEST_F(SheetTest, shouldNumberNewSheetsAndShortenLongCaptions) {
  EXPECT_EQ(book_.SheetCount(), 1);
  EXPECT_EQ(book_.ActiveSheetIndex(), 0);
  EXPECT_EQ(book_.AddSheet().Caption(), u"Sheet2");
  sheet_.SetCaption(u"Kayıtlar");
  EXPECT_EQ(book_.AddSheet().Caption(), u"Sheet1");  // the smallest free number
  EXPECT_EQ(&book_.AddSheet(u"kayıtlar"), &sheet_);  // an existing caption returns its sheet
  UString longName = u"Hastane Kayıtları Ocak Şubat Mart Nisan";  // 39 characters
  TdxSpreadSheetCustomView& first = book_.AddSheet(longName);
  EXPECT_EQ(first.Caption(), u"Hastane Kayıtları Ocak Şubat Ma");
  TdxSpreadSheetCustomView& second = book_.AddSheet(longName + u" 2");
  // The name plus " 2" cuts to the same 31 characters as the first sheet's caption, so its last
  // character gives way to a counter: "Ma" becomes "M1", and the third sheet gets "M2".
  EXPECT_EQ(second.Caption(), u"Hastane Kayıtları Ocak Şubat M1");
  EXPECT_EQ(book_.AddSheet(longName + u" 3").Caption(), u"Hastane Kayıtları Ocak Şubat M2");
  EXPECT_EQ(book_.SheetCount(), 6);
  EXPECT_EQ(book_.ActiveSheetIndex(), 0);
}

// Indices above the last row (1048575) or column (16383) are clamped to it, and a negative index
// becomes -1, which freezes nothing on that axis. Zero stays zero.
TEST_F(SheetTest, shouldClampFrozenPanes) {
  struct Case {
    int row, column, frozenRow, frozenColumn;
  } cases[] = {
      {2000000, 20000, 1048575, 16383},
      {0, -1, 0, -1},
      {-5, -7, -1, -1},
      {3, 2, 3, 2},
  };
  for (const Case& c : cases) {
    sheet_.FreezePanes(c.row, c.column);
    EXPECT_EQ(sheet_.FrozenRow(), c.frozenRow);
    EXPECT_EQ(sheet_.FrozenColumn(), c.frozenColumn);
  }
}

// Writes each merged area in list order as "Left,Top-Right,Bottom ", so the expected strings also
// check order.
std::string Areas(const TdxSpreadSheetMergedCellList& AList) {
  std::string s;
  for (const TdxSpreadSheetMergedCell& m : AList) {
    const TdxSpreadSheetArea& a = m.Area();
    s += std::to_string(a.Left) + "," + std::to_string(a.Top) + "-" + std::to_string(a.Right) +
         "," + std::to_string(a.Bottom) + " ";
  }
  return s;
}

// Make takes left, top, right, bottom. A single cell, a reversed area or a negative edge is
// refused with nullptr and nothing is stored. An overlapping add removes the areas it overlaps and
// appends the new one at the end.
TEST_F(SheetTest, shouldReplaceOverlappedMergedAreasAndIgnoreSingleCells) {
  TdxSpreadSheetMergedCellList& merged = sheet_.MergedCells();
  EXPECT_EQ(merged.Add(TdxSpreadSheetArea::Make(2, 2, 2, 2)), nullptr);
  EXPECT_EQ(merged.Add(TdxSpreadSheetArea::Make(3, 1, 2, 4)), nullptr);  // right before left
  EXPECT_EQ(merged.Add(TdxSpreadSheetArea::Make(-1, 0, 2, 0)), nullptr);
  merged.Add(TdxSpreadSheetArea::Make(0, 0, 2, 0));
  merged.Add(TdxSpreadSheetArea::Make(0, 5, 0, 40));  // a tall one
  merged.Add(TdxSpreadSheetArea::Make(4, 10, 6, 11));
  EXPECT_EQ(Areas(merged), "0,0-2,0 0,5-0,40 4,10-6,11 ");
  merged.Add(TdxSpreadSheetArea::Make(0, 30, 5, 30));  // overlaps the tall one only
  EXPECT_EQ(Areas(merged), "0,0-2,0 4,10-6,11 0,30-5,30 ");
  merged.Add(TdxSpreadSheetArea::Make(3, 0, 4, 0));  // touches, does not overlap
  EXPECT_EQ(merged.Count(), 4);
  // FindCell takes row then column: row 11, column 5 lies in 4,10-6,11, and row 12 lies below it.
  EXPECT_NE(merged.FindCell(11, 5), nullptr);
  EXPECT_EQ(merged.FindCell(12, 5), nullptr);
  // Merged areas widen the used range even with no cells: right 6 comes from 4,10-6,11 and bottom
  // 30 from 0,30-5,30.
  EXPECT_EQ(sheet_.GetDimensions(), TdxSpreadSheetArea::Make(0, 0, 6, 30));
}

// An empty sheet reports the single cell 0,0. CreateCell takes row then column, so cells at (3,7)
// and (5,2) give right 7 and bottom 5.
TEST_F(SheetTest, shouldComputeTheUsedRange) {
  EXPECT_EQ(sheet_.GetDimensions(), TdxSpreadSheetArea::Make(0, 0, 0, 0));
  sheet_.CreateCell(3, 7);
  sheet_.CreateCell(5, 2);
  EXPECT_EQ(sheet_.GetDimensions(), TdxSpreadSheetArea::Make(0, 0, 7, 5));
  sheet_.Rows().CreateItem(9);  // a row item without cells counts for the bottom
  EXPECT_EQ(sheet_.GetDimensions(), TdxSpreadSheetArea::Make(0, 0, 7, 9));
  sheet_.Columns().CreateItem(12);  // a column item does not
  EXPECT_EQ(sheet_.GetDimensions().Right, 7);
}

// Sizing a column marks it custom and non-default. Creating a cell also creates its column item
// with default flags and width 85, and a new row is 20 high. A hidden row reports size 0.
TEST_F(SheetTest, shouldTrackSizesAndTheirFlags) {
  TdxSpreadSheetTableColumn* sized = sheet_.Columns().CreateItem(1);
  sized->SetSize(120);
  EXPECT_FALSE(sized->FDefaultSize);
  EXPECT_TRUE(sized->FIsCustomSize);
  EXPECT_EQ(sized->GetSize(), 120);
  sheet_.CreateCell(0, 4);
  TdxSpreadSheetTableColumn* byCell = sheet_.Columns().GetItem(4);
  ASSERT_NE(byCell, nullptr);
  EXPECT_TRUE(byCell->FDefaultSize);
  EXPECT_FALSE(byCell->FIsCustomSize);
  EXPECT_EQ(byCell->GetSize(), 85);
  TdxSpreadSheetTableRow* row = sheet_.Rows().CreateItem(0);
  EXPECT_EQ(row->GetSize(), 20);
  row->SetVisible(false);
  EXPECT_EQ(row->GetSize(), 0);
  row->SetSize(30);  // sizing shows it again
  EXPECT_TRUE(row->FVisible);
  EXPECT_EQ(row->GetSize(), 30);
  // Only columns that hold a cell or were created have items; column 2 has neither.
  EXPECT_EQ(sheet_.Columns().GetItem(2), nullptr);
}

// The default expand-button position is the group's finish.
TEST_F(SheetTest, shouldNestOutlineGroups) {
  TdxSpreadSheetTableItemGroups& groups = sheet_.Rows().Groups();
  EXPECT_EQ(groups.ExpandButtonPosition(), gebpGroupFinish);
  groups.Add(2, 10);
  groups.Add(4, 6);
  // Count only counts the root groups 2..10 and 11..12; the split pieces 5..6 and 7..10 hang below
  // them.
  groups.Add(5, 12);  // inside [4,6] up to 6, then inside [2,10] up to 10, then at the root
  auto describe = [&](int index) {
    TdxSpreadSheetTableItemGroup* g = groups.Find(index);
    if (!g) return std::string("-");
    return std::to_string(g->StartIndex()) + ".." + std::to_string(g->FinishIndex()) + "@" +
           std::to_string(g->Level());
  };
  EXPECT_EQ(describe(1), "-");
  EXPECT_EQ(describe(2), "2..10@0");
  EXPECT_EQ(describe(4), "4..6@1");
  EXPECT_EQ(describe(5), "5..6@2");
  EXPECT_EQ(describe(7), "7..10@1");
  EXPECT_EQ(describe(11), "11..12@0");
  EXPECT_EQ(describe(13), "-");
  EXPECT_EQ(groups.Count(), 2);
  groups.SetExpandButtonPosition(gebpGroupStart);
  EXPECT_EQ(groups.ExpandButtonPosition(), gebpGroupStart);
  // Clearing the cells also drops every outline group.
  sheet_.DeleteAllCells();
  EXPECT_EQ(groups.Count(), 0);
}

// Clearing removes cells, merged areas and shared strings, and gives every cell back to the pool.
// Column widths and row items survive; the two rows are the ones the cells at rows 0 and 1
// created.
TEST_F(SheetTest, shouldDeleteAllCellsAndKeepSizes) {
  sheet_.CreateCell(0, 0)->SetAsString(u"x");
  sheet_.CreateCell(1, 1)->SetAsInteger(1);
  sheet_.Columns().CreateItem(1)->SetSize(50);
  sheet_.MergedCells().Add(TdxSpreadSheetArea::Make(0, 0, 1, 0));
  sheet_.DeleteAllCells();
  EXPECT_EQ(sheet_.GetCell(0, 0), nullptr);
  EXPECT_EQ(sheet_.MergedCells().Count(), 0);
  EXPECT_EQ(sheet_.Columns().GetItem(1)->GetSize(), 50);
  EXPECT_EQ(sheet_.Rows().Count(), 2);
  EXPECT_EQ(book_.StringTable().ItemCount(), 0);
  EXPECT_EQ(sheet_.CellPool().LiveCount(), 0u);
}

// Row and column items and cells as a compact text: "r<row>:<columns>" per row item, then
// "c<columns>" for the column items.
std::string Layout(const TdxSpreadSheetTableView& ASheet) {
  // Rows and columns are walked in their list order, so a gap in the string shows a deleted item.
  std::string s;
  for (TdxDynamicListItem* item : ASheet.Rows()) {
    auto* row = static_cast<TdxSpreadSheetTableRow*>(item);
    s += "r" + std::to_string(row->Index()) + ":";
    for (TdxSpreadSheetCell* cell : row->Cells()) s += std::to_string(cell->GetColumnIndex()) + ",";
    s += " ";
  }
  s += "c";
  for (TdxDynamicListItem* item : ASheet.Columns()) s += std::to_string(item->Index()) + ",";
  return s;
}

// Pack deletes a blank cell whose style equals what it would inherit: the default when its row and
// column are unstyled, its row's style, or its column's style under a default row. Row and column
// items go when they hold nothing and carry no size, style or hiding.
TEST_F(SheetTest, shouldPackAwayWhatHoldsNothing) {
  TdxSpreadSheetCellStyleHandle* def = book_.CellStyles().DefaultStyle();
  auto styled = [&](TdxSpreadSheetDataAlignHorz AAlign) {
    auto h = def->Clone();
    h->SetAlignHorz(AAlign);
    return book_.CellStyles().AddStyle(std::move(h));
  };
  TdxSpreadSheetCellStyleHandle* left = styled(ssahLeft);
  TdxSpreadSheetCellStyleHandle* right = styled(ssahRight);
  sheet_.CreateCell(0, 0);                        // blank, default: goes
  sheet_.CreateCell(0, 1)->SetAsInteger(1);       // a value stays
  sheet_.CreateCell(1, 2)->SetStyleHandle(left);  // styled blank stays
  sheet_.CreateCell(2, 3);                        // inside a merged area: stays
  sheet_.MergedCells().Add(TdxSpreadSheetArea::Make(3, 2, 4, 2));
  sheet_.Rows().CreateItem(3)->SetStyleHandle(left);
  sheet_.CreateCell(3, 5)->SetStyleHandle(left);  // as its row: goes
  sheet_.CreateCell(3, 6)->SetStyleHandle(def);   // default in a styled row: stays
  sheet_.Columns().CreateItem(7)->SetStyleHandle(right);
  sheet_.CreateCell(4, 7)->SetStyleHandle(right);  // as its column, row default: goes
  sheet_.CreateCell(5, 7)->SetStyleHandle(def);    // default under a styled column: stays
  sheet_.Rows().CreateItem(6)->SetSize(40);        // sized row stays
  sheet_.Rows().CreateItem(7);                     // untouched row goes
  sheet_.Rows().CreateItem(8)->SetVisible(false);  // hidden row stays
  sheet_.Columns().CreateItem(9)->SetSize(10);     // sized column stays
  sheet_.Columns().CreateItem(10);                 // untouched column goes
  EXPECT_EQ(Layout(sheet_),
            "r0:0,1, r1:2, r2:3, r3:5,6, r4:7, r5:7, r6: r7: r8: c0,1,2,3,5,6,7,9,10,");
  TdxSpreadSheetTableViewPackHelper pack(sheet_);
  pack.Pack();
  // Cells (0,0), (3,5) and (4,7) are gone. Row 4 lost its only cell and row 7 was untouched.
  // Column 0 lost its cell at row 0, column 5 lost its cell at row 3, and column 10 was untouched.
  EXPECT_EQ(Layout(sheet_), "r0:1, r1:2, r2:3, r3:6, r5:7, r6: r8: c1,2,3,6,7,9,");
  EXPECT_EQ(pack.DeletedCells(), 3);
  EXPECT_EQ(pack.DeletedRows(), 2);
  EXPECT_EQ(pack.DeletedColumns(), 3);
  // Five cells remain: (0,1), (1,2), (2,3), (3,6) and (5,7).
  EXPECT_EQ(sheet_.CellPool().LiveCount(), 5u);
  // The bottom is 8 because the hidden row is kept, while sized column 9 does not widen the right
  // edge past 7.
  EXPECT_EQ(sheet_.GetDimensions(), TdxSpreadSheetArea::Make(0, 0, 7, 8));
}

}  // namespace
}  // namespace halvenk
