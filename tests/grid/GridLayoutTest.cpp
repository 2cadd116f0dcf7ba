// The view info with the deterministic measurer (Roboto 13 px: 6 px per character, lines of
// 17 px): data rows 22 px, group rows 26 px, headers 24 px, footer lines 21 px, indents 20 px.
#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {
namespace {

using gridtest::CheckInvariants;
using gridtest::Field;
using gridtest::MakeDataSet;
using gridtest::MakeStaff;
using gridtest::TTestGrid;

std::string RectText(const TcxRect& r) {
  return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" +
         std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ")";
}

class GridLayout : public ::testing::Test {
 protected:
  TFixedTextMeasurer measurer_;
  TScopedTextMeasurer scoped_{measurer_};
};

TEST_F(GridLayout, shouldFitColumnsToTheirWidestTextThenScaleThemToTheViewWidth) {
  // Given a list like the GSS list: names, surnames, file numbers, a footer count
  auto ds = MakeDataSet(
      {Field(u"ADI", TFieldType::ftString, 50), Field(u"SOYADI", TFieldType::ftString, 50),
       Field(u"DOSYA_NO", TFieldType::ftFloat)},
      {"Ali|Yılmaz|1234567", "Mehmet Can Yılmazoğlu|Öztürk|12", "-|-|-"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  t.Column("ADI")->SetCaption(u"Hasta Adı");
  t.Column("SOYADI")->SetCaption(u"Hasta Soyadı");
  t.Column("DOSYA_NO")->SetCaption(u"Dosya");
  view.OptionsView().Footer = true;
  view.OptionsView().GroupByBox = false;
  view.DataController().Summary().FooterSummaryItems.Add(
      t.Column("DOSYA_NO"), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount,
      u"'Toplam kayıt: '0");
  // When best fit runs: the widest of header (caption + 7 + filter button 15), footer text + 7
  // + a digit's room for a spreadsheet's cell padding (6), and every row's text + 7
  view.ApplyBestFit();
  EXPECT_EQ(t.Column("ADI")->Width(), 21 * 6 + 7);           // "Mehmet Can Yılmazoğlu"
  EXPECT_EQ(t.Column("SOYADI")->Width(), 12 * 6 + 7 + 15);   // the header "Hasta Soyadı"
  EXPECT_EQ(t.Column("DOSYA_NO")->Width(), 15 * 6 + 7 + 6);  // "Toplam kayıt: 3"
  // Without auto width the header cells take those widths
  const TcxGridTableViewInfo* vi = &view.ViewInfo();
  EXPECT_EQ(RectText(vi->HeaderViewInfo.Items[0].Bounds), "(0,0)-(133,24)");
  EXPECT_EQ(RectText(vi->HeaderViewInfo.Items[2].Bounds), "(227,0)-(330,24)");
  // Then with column auto width the widths scale to the view's 400 pixels
  view.OptionsView().ColumnAutoWidth = true;
  vi = &view.ViewInfo();
  EXPECT_EQ(RectText(vi->HeaderViewInfo.Items[0].Bounds), "(0,0)-(161,24)");
  EXPECT_EQ(RectText(vi->HeaderViewInfo.Items[1].Bounds), "(161,0)-(275,24)");
  EXPECT_EQ(RectText(vi->HeaderViewInfo.Items[2].Bounds), "(275,0)-(400,24)");
  EXPECT_EQ(vi->DataWidth(), 400);
  // Rows start under the header, one per record, 22 pixels each
  EXPECT_EQ(vi->DataRowHeight(), 22);
  ASSERT_EQ(vi->Rows.size(), 3u);
  EXPECT_EQ(RectText(vi->Rows[1].Bounds), "(0,46)-(400,68)");
  EXPECT_EQ(RectText(vi->Rows[1].Cells[2].Bounds), "(275,46)-(400,68)");
  EXPECT_EQ(vi->Rows[1].Cells[2].AlignmentHorz, TcxAlignmentHorz::taRightJustify);
  // The footer band at the bottom: one line of 17 + 4 pixels; its cell exactly under "Dosya"
  EXPECT_EQ(vi->FooterViewInfo.LineHeight, 21);
  EXPECT_EQ(RectText(vi->FooterViewInfo.Bounds), "(0,279)-(400,300)");
  ASSERT_EQ(vi->FooterViewInfo.Items.size(), 1u);
  EXPECT_EQ(RectText(vi->FooterViewInfo.Items[0].Bounds), "(275,279)-(400,300)");
  EXPECT_EQ(vi->FooterViewInfo.Items[0].Text, u"Toplam kayıt: 3");
  EXPECT_EQ(vi->FooterViewInfo.Items[0].Value.AsInteger(), 3);
  EXPECT_EQ(RectText(vi->RowsAreaBounds), "(0,24)-(400,279)");
  // Best fit again after auto width: the proportions come from the fitted widths
  view.ApplyBestFit();
  EXPECT_EQ(view.ViewInfo().HeaderViewInfo.Items[1].Bounds.Width(), 114);
}

// The cells of every row (on screen or not) and the footer cells whose text the view cuts, as
// "column:row" ("column:footer"), among the columns that keep their text whole and the footer.
std::string CutTexts(const TcxGridTableView& view) {
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  ITextMeasurer& measurer = TextMeasurer();
  std::string cut;
  auto check = [&](const TcxGridColumn* column, const UString& text, const TcxViewParams& params,
                   const TcxRect& bounds, const std::string& where) {
    if (measurer.TextWidth(params.Font, text) > bounds.Width())
      cut += ToUtf8(column->DataBinding().FieldName()) + ":" + where + " ";
  };
  for (int r = 0; r < vi.RowCount(); ++r)
    for (const TcxGridDataCellViewInfo& cell : vi.CalculateRowContents(r).Cells)
      if (cell.Column->Options.KeepTextWhole)
        check(cell.Column, cell.Text, cell.Params, cell.TextBounds, std::to_string(r));
  for (const TcxGridFooterCellViewInfo& cell : vi.CalculateFooterCells())
    check(cell.Column, cell.Text, cell.Params, cell.TextBounds, "footer");
  return cut;
}

TEST_F(GridLayout, shouldNeverFitANumberDateOrFooterTextNarrowerThanItsWidestText) {
  // Given a list like the natural-disaster list: a date text, a file number and a telephone
  // number that are read whole, long names that may be cut, a footer count; fitted once
  auto ds = MakeDataSet(
      {Field(u"TARIH", TFieldType::ftString, 10), Field(u"DOSYA_NO", TFieldType::ftFloat),
       Field(u"ADI_SOYADI", TFieldType::ftString, 101),
       Field(u"BOLUM_ADI", TFieldType::ftString, 30), Field(u"CEP", TFieldType::ftString, 100)},
      {"15.08.2023|1234567|Mehmet Can Yılmazoğlu Öztürkoğulları Karadenizli|Kardiyoloji|0555 123 "
       "45 67",
       "16.08.2023|12|Ali Veli|Göz Hastalıkları Polikliniği|-",
       "17.08.2023|98765432|Ayşe Nur|Kardiyoloji|0212 000 00 00"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  for (const char* field : {"TARIH", "DOSYA_NO", "CEP"})
    t.Column(field)->Options.KeepTextWhole = true;
  view.OptionsView().ColumnAutoWidth = true;
  view.OptionsView().Footer = true;
  view.DataController().Summary().FooterSummaryItems.Add(
      t.Column("DOSYA_NO"), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount,
      u"'Toplam kayıt: '0");
  view.ApplyBestFit();
  // The widest texts with the cell's insets and a digit's room: "15.08.2023", "98765432",
  // "0555 123 45 67"
  EXPECT_EQ(t.Column("TARIH")->ContentWidth(), 10 * 6 + 7 + 6);
  EXPECT_EQ(t.Column("DOSYA_NO")->ContentWidth(), 8 * 6 + 7 + 6);
  EXPECT_EQ(t.Column("ADI_SOYADI")->ContentWidth(), 0);  // may be cut
  const int whole = (10 + 14 + 15) * 6 + 3 * (7 + 6);    // TARIH, CEP, and the footer's DOSYA_NO
  struct Case {
    const char* name;
    int width;
    int group_levels;  // grouped by BOLUM_ADI (0 or 1) before the layout
  };
  const Case cases[] = {
      {"wide: every column at least as wide as its best fit", 900, 0},
      {"narrow: the names give up the width", 400, 0},
      {"narrow and grouped: the date keeps its text after the indent", 400, 1},
      {"narrower than the whole texts: they keep their widths and the view scrolls", 200, 0},
      {"narrower than the whole texts, grouped", 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.Column("BOLUM_ADI")->SetGroupIndex(c.group_levels > 0 ? 0 : -1);
    view.DataController().FullExpand();
    t.grid.SetSize(c.width, 300);
    const TcxGridTableViewInfo& vi = view.ViewInfo();
    // Then no number, date, telephone number or footer text is cut, in any row
    EXPECT_EQ(CutTexts(view), "");
    // and the columns fill the view, or overflow it only as far as the whole texts need
    const int least = whole + c.group_levels * cxGridLevelIndent;
    if (least + (view.VisibleColumnCount() - 3) * t.Column("ADI_SOYADI")->MinWidth() <= c.width) {
      EXPECT_EQ(vi.DataWidth(), c.width);
    } else {
      EXPECT_GT(vi.DataWidth(), c.width);
      // as nothing is won by cutting more, a name keeps room for its header's caption
      EXPECT_EQ(vi.HeaderViewInfo.Items[2].Bounds.Width(), 10 * 6 + 7);  // "ADI_SOYADI"
      // scrolled to the right, every band moves by the same offset
      view.Controller().SetLeftPos(10000);
      const TcxGridTableViewInfo& scrolled = view.ViewInfo();
      EXPECT_EQ(scrolled.LeftPos(), scrolled.DataWidth() - c.width);
      EXPECT_EQ(scrolled.HeaderOffset().X, -scrolled.LeftPos());
      EXPECT_EQ(scrolled.FooterOffset().X, -scrolled.LeftPos());
      EXPECT_EQ(scrolled.HeaderViewInfo.Items.back().Bounds.Right, c.width);
      view.Controller().SetLeftPos(0);
    }
    // while a long name is cut at every width but the widest
    int long_name = -1;  // the row of the first record
    for (int r = 0; r < view.ViewInfo().RowCount(); ++r)
      if (view.ViewData().Records(r)->IsData() && view.ViewData().Records(r)->RecordIndex() == 0)
        long_name = r;
    ASSERT_GE(long_name, 0);
    const TcxGridDataCellViewInfo name = view.ViewInfo().CalculateRowContents(long_name).Cells[2];
    ASSERT_EQ(name.Column, t.Column("ADI_SOYADI"));
    EXPECT_EQ(measurer_.TextWidth(name.Params.Font, name.Text) > name.TextBounds.Width(),
              c.width < 900);
  }
}

TEST_F(GridLayout, shouldFitTheWidestTextOfAllRowsWhetherTextsRepeatOrNot) {
  // Best fit measures a repeated text once; a column whose texts hardly repeat is measured row
  // by row. Either way the widest text decides, wherever it stands, and the width is the one
  // the distinct values give once the column has been sorted.
  struct Case {
    const char* name;
    int rows;
    bool repeating;
    int widest_at;
  };
  const Case cases[] = {
      {"repeated names, the widest once at the end", 10000, true, 9999},
      {"repeated names, the widest first", 10000, true, 0},
      {"distinct texts, the widest past the first thousands", 20000, false, 15000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ds = MakeDataSet({Field(u"T", TFieldType::ftString, 60)}, {});
    const char* names[] = {"Ali", "Ayşe Nur", "Cem"};
    for (int i = 0; i < c.rows; ++i) {
      UString text = i == c.widest_at ? UString(u"Mehmet Can Yılmazoğlu")  // 21 characters
                     : c.repeating    ? FromUtf8(names[i % 3])
                                      : u"K" + IntToStr(100000 + i);
      ds->AppendRow({Variant(text)});
    }
    ds->Open();
    TDataSource source(ds.get());
    TTestGrid t(source);
    TcxGridTableView& view = *t.view;
    EXPECT_EQ(view.GetColumnBestFitWidth(*t.Column("T")), 21 * 6 + 7);
    view.ToggleSortOrder(*t.Column("T"));
    ASSERT_TRUE(view.DataController().HasFieldKeys(0));
    EXPECT_EQ(view.GetColumnBestFitWidth(*t.Column("T")), 21 * 6 + 7);
  }
}

TEST_F(GridLayout, shouldLayOutGroupRowsIndentsAndDataCellsWhereTheExportReadsThem) {
  auto ds = MakeStaff({"Doktor|Ali|1|205", "Hemşire|Ayşe|2|118", "Doktor|Cem|3|207"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  view.OptionsView().ColumnAutoWidth = true;
  view.OptionsView().Indicator = true;
  t.Column("TUR")->SetGroupIndex(0);
  view.DataController().FullExpand();
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  // The group-by box (24 + 2 x 8) holds the grouped column; the header panel follows.
  EXPECT_EQ(RectText(vi.GroupByBoxViewInfo.Bounds), "(0,0)-(400,40)");
  ASSERT_EQ(vi.GroupByBoxViewInfo.Items.size(), 1u);
  // "TUR": 3 x 6 + 7 for the text, 8 + 4 for its sort mark
  EXPECT_EQ(RectText(vi.GroupByBoxViewInfo.Items[0].Bounds), "(8,8)-(45,32)");
  EXPECT_EQ(RectText(vi.HeaderViewInfo.Bounds), "(0,40)-(400,64)");
  // The indicator takes 12 pixels; the first header spans the group indent.
  EXPECT_EQ(vi.DataLeft(), 12);
  EXPECT_EQ(vi.DataWidth(), 388);
  EXPECT_EQ(vi.HeaderViewInfo.Items[0].Bounds.Left, 12);
  EXPECT_EQ(vi.HeaderViewInfo.Items.back().Bounds.Right, 400);
  // A group row: 26 pixels, its indent with the +/- box centred, its text from the indent on.
  ASSERT_GE(vi.Rows.size(), 3u);
  const TcxGridRowViewInfo& group = vi.Rows[0];
  EXPECT_EQ(vi.GroupRowHeight(), 26);
  EXPECT_EQ(RectText(group.Bounds), "(12,64)-(400,90)");
  ASSERT_EQ(group.Indents.size(), 1u);
  EXPECT_EQ(RectText(group.Indents[0].Bounds), "(12,64)-(32,90)");
  EXPECT_EQ(RectText(group.ExpandButtonBounds), "(16,71)-(27,82)");
  EXPECT_EQ(RectText(group.TextAreaBounds), "(32,64)-(400,90)");
  EXPECT_EQ(group.Text, u"TUR : Doktor");
  // A data row under the group: one empty indent, the first cell from the indent's right edge.
  const TcxGridRowViewInfo& data = vi.Rows[1];
  EXPECT_EQ(RectText(data.Bounds), "(12,90)-(400,112)");
  ASSERT_EQ(data.Indents.size(), 1u);
  EXPECT_EQ(RectText(data.Indents[0].Bounds), "(12,90)-(32,112)");
  EXPECT_EQ(data.Cells[0].Bounds.Left, 32);
  EXPECT_EQ(data.Cells[0].Bounds.Right, vi.HeaderViewInfo.Items[0].Bounds.Right);
  EXPECT_EQ(data.Cells[0].Text, u"Ali");
  // Indent cells carry the grid lines without the top; the bottom closes the indent column only
  // below the last group: not under the doctors (the nurses follow), but under Ayşe, the last
  // row of the last group.
  EXPECT_EQ(group.Indents[0].Borders, bLeft | bRight);
  EXPECT_EQ(data.Indents[0].Borders, bLeft | bRight);
  ASSERT_EQ(vi.Rows.size(), 5u);
  EXPECT_EQ(vi.Rows[3].Indents[0].Borders, bLeft | bRight);  // the nurses' group row, expanded
  EXPECT_EQ(vi.Rows[4].Indents[0].Borders, bLeft | bRight | bBottom);
  // Contents coordinates: rows stack from 0; the visible rows are those offset by the scroll.
  EXPECT_EQ(vi.RowContentsTop(0), 0);
  EXPECT_EQ(vi.RowContentsTop(1), 26);
  EXPECT_EQ(vi.RowContentsTop(3), 26 + 2 * 22);
  EXPECT_EQ(vi.ContentsHeight(), 2 * 26 + 3 * 22);
  // The grid lines and their colour in force.
  EXPECT_EQ(vi.GridLines(), cxBordersAll);
  EXPECT_EQ(vi.GridLineColor(), clBtnShadow);
  EXPECT_EQ(CheckInvariants(view), "");
  // A collapsed last group row ends the indent column itself.
  view.ViewData().Records(3)->Collapse(false);
  EXPECT_EQ(view.ViewInfo().Rows[3].Indents[0].Borders, bLeft | bRight | bBottom);
}

TEST_F(GridLayout, shouldShowEveryRectangleAsItsScrollFreeRectangleShiftedByOneOffsetPerBand) {
  // Given a grouped list with an indicator, scrolled down and to the right in a small view
  std::vector<std::string> rows;
  for (int i = 0; i < 40; ++i)
    rows.push_back(std::string(i % 3 ? "Doktor" : "Hemşire") + "|Kişi " + std::to_string(i) + "|" +
                   std::to_string(i % 5) + "|" + std::to_string(100 + i));
  auto ds = MakeStaff(rows);
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  view.OptionsView().Indicator = true;
  view.OptionsView().Footer = true;
  view.DataController().Summary().FooterSummaryItems.Add(
      t.Column("AD"), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
  for (const char* f : {"AD", "KAT", "DAHILI"}) t.Column(f)->SetWidth(150);
  t.Column("TUR")->SetGroupIndex(0);
  view.DataController().FullExpand();
  t.grid.SetSize(300, 200);
  view.Controller().SetTopRowIndex(7);
  view.Controller().SetLeftPos(60);
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  ASSERT_EQ(vi.LeftPos(), 60);
  ASSERT_GT(vi.ScrollTop(), 0);
  // Then every shown row, indent, group text and cell is its scroll-free rectangle moved by the
  // rows' offset; headers and footer cells likewise by theirs
  const TcxPoint rows_offset = vi.RowsOffset();
  ASSERT_FALSE(vi.Rows.empty());
  for (const TcxGridRowViewInfo& row : vi.Rows) {
    SCOPED_TRACE(row.RowIndex);
    const TcxGridRowViewInfo free = vi.CalculateRowContents(row.RowIndex);
    EXPECT_EQ(free.Bounds.Top, vi.RowContentsTop(row.RowIndex));
    EXPECT_EQ(free.Bounds.Height(), vi.RowHeight(row.RowIndex));
    EXPECT_EQ(row.Bounds, free.Bounds.Offset(rows_offset.X, rows_offset.Y));
    ASSERT_EQ(row.Indents.size(), free.Indents.size());
    for (size_t i = 0; i < row.Indents.size(); ++i) {
      EXPECT_EQ(row.Indents[i].Bounds, free.Indents[i].Bounds.Offset(rows_offset.X, rows_offset.Y));
      EXPECT_EQ(row.Indents[i].Borders, vi.IndentSides(*row.Record));
    }
    EXPECT_EQ(row.TextAreaBounds, row.Record->IsData()
                                      ? TcxRect{}
                                      : free.TextAreaBounds.Offset(rows_offset.X, rows_offset.Y));
    ASSERT_EQ(row.Cells.size(), free.Cells.size());
    for (size_t c = 0; c < row.Cells.size(); ++c)
      EXPECT_EQ(row.Cells[c].Bounds, free.Cells[c].Bounds.Offset(rows_offset.X, rows_offset.Y));
  }
  for (int i = 0; i < vi.HeaderViewInfo.Count(); ++i)
    EXPECT_EQ(vi.HeaderViewInfo.Items[size_t(i)].Bounds,
              vi.HeaderCellContentsBounds(i).Offset(vi.HeaderOffset().X, vi.HeaderOffset().Y));
  EXPECT_EQ(vi.HeaderCellContentsBounds(0).Left, 0);
  const std::vector<TcxGridFooterCellViewInfo> footer = vi.CalculateFooterCells();
  ASSERT_EQ(footer.size(), vi.FooterViewInfo.Items.size());
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(vi.FooterViewInfo.Items[0].Bounds,
            footer[0].Bounds.Offset(vi.FooterOffset().X, vi.FooterOffset().Y));
  EXPECT_EQ(footer[0].Bounds.Top, 0);
  EXPECT_EQ(footer[0].Bounds.Height(), vi.FooterBandHeight());
  // and the one offset is the data area's left edge minus the scroll position
  EXPECT_EQ(rows_offset.X, vi.DataLeft() - 60);
  EXPECT_EQ(rows_offset.Y, vi.RowsAreaBounds.Top - vi.ScrollTop());
}

TEST_F(GridLayout, shouldHitTestTheSameRectanglesItLaysOut) {
  auto ds = MakeStaff({"Doktor|Ali|1|205", "Hemşire|Ayşe|2|118", "Doktor|Cem|3|207"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  view.OptionsView().ColumnAutoWidth = true;
  view.OptionsView().Footer = true;
  view.DataController().Summary().FooterSummaryItems.Add(
      t.Column("AD"), TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);
  for (const char* f : {"AD", "KAT", "DAHILI"}) t.Column(f)->SetWidth(100);
  t.Column("TUR")->SetGroupIndex(0);
  view.ViewData().Records(0)->Expand(false);  // "Doktor" with Ali and Cem
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  auto centre = [](const TcxRect& r) {
    return TcxPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  const TcxGridColumnHeaderViewInfo& kat = vi.HeaderViewInfo.Items[1];
  struct Case {
    const char* name;
    TcxPoint p;
    TcxGridHitTestKind kind;
    const TcxGridColumn* column;
    int row;
  };
  const Case cases[] = {
      {"group-by box", {300, 20}, TcxGridHitTestKind::htGroupByBox, nullptr, -1},
      {"grouped column in the box", centre(vi.GroupByBoxViewInfo.Items[0].Bounds),
       TcxGridHitTestKind::htGroupByBoxColumn, t.Column("TUR"), -1},
      {"header", centre(kat.Bounds), TcxGridHitTestKind::htColumnHeader, t.Column("KAT"), -1},
      {"filter button", centre(kat.FilterButtonBounds),
       TcxGridHitTestKind::htColumnHeaderFilterButton, t.Column("KAT"), -1},
      {"sizing edge",
       {kat.Bounds.Right - 1, kat.Bounds.Top + 5},
       TcxGridHitTestKind::htColumnHeaderSizingEdge,
       t.Column("KAT"),
       -1},
      {"expand button", centre(vi.Rows[0].ExpandButtonBounds), TcxGridHitTestKind::htExpandButton,
       nullptr, 0},
      {"group row text", centre(vi.Rows[0].TextAreaBounds), TcxGridHitTestKind::htGroupRow, nullptr,
       0},
      {"indent of a data row", centre(vi.Rows[2].Indents[0].Bounds),
       TcxGridHitTestKind::htRowIndent, nullptr, 2},
      {"data cell", centre(vi.Rows[2].Cells[1].Bounds), TcxGridHitTestKind::htCell, t.Column("KAT"),
       2},
      {"first pixel of a row",
       {5, vi.Rows[2].Bounds.Top},
       TcxGridHitTestKind::htRowIndent,
       nullptr,
       2},
      {"last pixel of a group row",
       {5, vi.Rows[3].Bounds.Bottom - 1},
       TcxGridHitTestKind::htGroupRow,
       nullptr,
       3},
      {"below the rows",
       {200, vi.Rows.back().Bounds.Bottom + 5},
       TcxGridHitTestKind::htRowsArea,
       nullptr,
       -1},
      {"footer cell", centre(vi.FooterViewInfo.Items[0].Bounds), TcxGridHitTestKind::htFooterCell,
       t.Column("AD"), -1},
      {"footer band",
       {vi.FooterViewInfo.Bounds.Right - 2, vi.FooterViewInfo.Bounds.Top + 3},
       TcxGridHitTestKind::htFooter,
       nullptr,
       -1},
      {"outside", {500, 10}, TcxGridHitTestKind::htNone, nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcxGridHitTest hit = vi.GetHitTest(c.p);
    EXPECT_EQ(int(hit.Kind), int(c.kind));
    EXPECT_EQ(hit.Column, c.column);
    EXPECT_EQ(hit.RowIndex, c.row);
  }
}

TEST_F(GridLayout, shouldScrollByRowsAndKeepTheFocusedRowInSight) {
  std::vector<std::string> rows;
  for (int i = 0; i < 50; ++i)
    rows.push_back("Doktor|Kişi " + std::to_string(i) + "|" + std::to_string(i) + "|1");
  auto ds = MakeStaff(rows);
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  view.OptionsView().GroupByBox = false;
  view.OptionsView().ColumnAutoWidth = true;
  // 300 - 24 = 276 pixels of rows: 12 whole rows of 22
  EXPECT_EQ(view.ViewInfo().PageRowCount(), 12);
  EXPECT_EQ(view.ViewInfo().MaxTopRowIndex(), 50 - 12);
  EXPECT_EQ(view.ViewInfo().Rows.size(), 13u);  // the 13th shows in part
  // Focusing row 20 scrolls it to the bottom of the area
  view.Controller().SetFocusedRowIndex(20);
  EXPECT_EQ(view.Controller().TopRowIndex(), 9);
  EXPECT_EQ(view.ViewInfo().ScrollTop(), 9 * 22);
  EXPECT_EQ(RectText(view.ViewInfo().RowBounds(20)), "(0,266)-(400,288)");
  EXPECT_EQ(view.ViewInfo().GetHitTest(TcxPoint{10, 270}).RowIndex, 20);
  // Paging down moves both by a page; the top row never passes the last page
  view.Controller().GoToNextPage();
  EXPECT_EQ(view.Controller().FocusedRowIndex(), 32);
  view.Controller().SetTopRowIndex(1000);
  EXPECT_EQ(view.Controller().TopRowIndex(), 38);
  // A taller view needs no scrolling
  t.grid.SetSize(400, 2000);
  EXPECT_EQ(view.Controller().TopRowIndex(), 0);
  EXPECT_EQ(view.ViewInfo().MaxTopRowIndex(), 0);
}

TEST_F(GridLayout, shouldKeepHeaderExtentsWhenHeadersAreHiddenAndStackMultipleSummaries) {
  auto ds = MakeStaff({"Doktor|Ali|1|205", "Hemşire|Ayşe|2|118"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  view.OptionsView().Header = false;
  view.OptionsView().GroupByBox = false;
  view.OptionsView().Footer = true;
  view.OptionsView().FooterMultiSummaries = true;
  view.OptionsView().GridLines = TcxGridLines::glHorizontal;
  view.OptionsView().GridLineColor = clRed;
  TcxDataSummaryItems& items = view.DataController().Summary().FooterSummaryItems;
  items.Add(t.Column("KAT"), TcxSummaryPosition::spFooter, TcxSummaryKind::skSum);
  items.Add(t.Column("KAT"), TcxSummaryPosition::spFooter, TcxSummaryKind::skMax);
  items.Add(nullptr, TcxSummaryPosition::spFooter, TcxSummaryKind::skCount);  // shown nowhere
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  EXPECT_FALSE(vi.HeaderViewInfo.Visible);
  ASSERT_EQ(vi.HeaderViewInfo.Items.size(), 4u);
  EXPECT_EQ(vi.HeaderViewInfo.Items[1].Bounds.Height(), 0);
  EXPECT_GT(vi.HeaderViewInfo.Items[1].Bounds.Width(), 0);
  EXPECT_EQ(vi.Rows[0].Bounds.Top, 0);
  // Two summaries under one column: two footer lines
  EXPECT_EQ(vi.FooterViewInfo.RowCount, 2);
  EXPECT_EQ(RectText(vi.FooterViewInfo.Bounds),
            "(0,258)-(" + std::to_string(vi.DataWidth()) + ",300)");
  ASSERT_EQ(vi.FooterViewInfo.Items.size(), 2u);
  EXPECT_EQ(vi.FooterViewInfo.Items[0].Text, u"3");
  EXPECT_EQ(vi.FooterViewInfo.Items[1].Text, u"2");
  EXPECT_EQ(vi.FooterViewInfo.Items[1].Bounds.Top, 279);
  EXPECT_EQ(vi.GridLines(), bTop | bBottom);
  EXPECT_EQ(vi.GridLineColor(), clRed);
}

TEST_F(GridLayout, shouldMergeEqualNeighbouringCellsOfAMergingColumn) {
  auto ds =
      MakeStaff({"Doktor|Ali|1|205", "Doktor|Cem|1|207", "Hemşire|Ayşe|1|118", "Doktor|Ece|2|1"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  t.Column("TUR")->Options.CellMerging = true;
  const TcxGridTableViewInfo& vi = t.view->ViewInfo();
  ASSERT_EQ(vi.Rows.size(), 4u);
  EXPECT_EQ(vi.Rows[0].Cells[0].Bounds.Height(), 44);  // two doctors
  EXPECT_TRUE(vi.Rows[1].Cells[0].Hidden);
  EXPECT_FALSE(vi.Rows[2].Cells[0].Hidden);
  EXPECT_FALSE(vi.Rows[3].Cells[0].Hidden);            // not next to the first two
  EXPECT_EQ(vi.Rows[1].Cells[1].Bounds.Height(), 22);  // other columns do not merge
}

TEST_F(GridLayout, shouldSayAnActiveFilterInABoxBetweenTheRowsAndTheFooter) {
  auto ds =
      MakeStaff({"Doktor|Ali|1|205", "Hemşire|Ayşe|2|118", "-|Cem|3|207", "Doktor|Can|1|209"});
  ds->Open();
  TDataSource source(ds.get());
  TTestGrid t(source);
  TcxGridTableView& view = *t.view;
  view.OptionsView().Footer = true;
  const TcxGridTableViewInfo& vi = view.ViewInfo();
  const int rows_bottom = vi.RowsAreaBounds.Bottom;
  EXPECT_FALSE(vi.FilterBoxViewInfo.Visible);

  TcxGridDataController& dc = view.DataController();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::vector<UString>>> filters;
    const char16_t* text;
  } cases[] = {
      {"one value", {{"AD", {u"Ali"}}}, u"AD = Ali"},
      {"several values, empty cells named",
       {{"TUR", {u"", u"Doktor"}}},
       u"TUR içinde ((Boş), Doktor)"},
      {"two columns", {{"TUR", {u"Doktor"}}, {"KAT", {u"1"}}}, u"TUR = Doktor ve KAT = 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dc.ClearFilter();
    for (const auto& [field, values] : c.filters) dc.SetColumnFilter(*t.Column(field), values);
    ASSERT_TRUE(vi.FilterBoxViewInfo.Visible);
    EXPECT_EQ(vi.FilterBoxViewInfo.Text, c.text);
    // The box takes its band from the rows area, right above the footer.
    EXPECT_EQ(vi.FilterBoxViewInfo.Bounds.Bottom, vi.FooterViewInfo.Bounds.Top);
    EXPECT_EQ(vi.RowsAreaBounds.Bottom, vi.FilterBoxViewInfo.Bounds.Top);
    EXPECT_EQ(vi.RowsAreaBounds.Bottom, rows_bottom - vi.FilterBoxViewInfo.Bounds.Height());
    const TcxRect& button = vi.FilterBoxViewInfo.ClearButtonBounds;
    EXPECT_EQ(
        vi.GetHitTest(TcxPoint{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2})
            .Kind,
        TcxGridHitTestKind::htFilterBoxClearButton);
    EXPECT_EQ(
        vi.GetHitTest(TcxPoint{vi.FilterBoxViewInfo.TextBounds.Left + 2, button.Top + 2}).Kind,
        TcxGridHitTestKind::htFilterBox);
    EXPECT_LE(vi.FilterBoxViewInfo.TextBounds.Right, button.Left);
  }
  dc.ClearFilter();
  EXPECT_FALSE(vi.FilterBoxViewInfo.Visible);
  EXPECT_EQ(vi.RowsAreaBounds.Bottom, rows_bottom);
}

}  // namespace
}  // namespace halvenk
