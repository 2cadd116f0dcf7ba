// The spreadsheet provider on its workbook: style conversion and registration, values with
// their number formats, styles over formats, merged areas, best fit, naming and the commit of
// an untouched provider.
#include "export/provider/cxExportProviders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "export/provider/dxSpreadSheetTextService.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "platform/rtl/TextMeasurer.h"
#include "provider/SaveTestSupport.h"
#include "support/WorkbookCheck.h"

namespace halvenk {
namespace {

// Members are built in declaration order, so the fixed measurer exists before the scoped object
// that installs it, and both exist before the provider. Best fit therefore measures with fixed
// metrics for the fixture's whole lifetime.
class ProviderTest : public test::TSaveTest {
 protected:
  TFixedTextMeasurer measurer_;
  TScopedTextMeasurer scoped_measurer_{measurer_};
  TcxExportToXLSXProvider provider_{FromUtf8(dir_.File("out.xlsx"))};

  // The table view takes the row first while Cell takes the column first; a cell that was never
  // written comes back null.
  TdxSpreadSheetCell* Cell(int col, int row) { return provider_.TableView().GetCell(row, col); }
  static const TdxSpreadSheetFormatHandle& FormatOf(const TdxSpreadSheetCell* cell) {
    // Dereferences the format handle without a check, so it is called only on cells that exist.
    return *cell->GetStyleHandle()->DataFormat();
  }
  // Fixes the font name so that every record built here starts from the same known font.
  static TcxCacheCellStyle Plain() {
    TcxCacheCellStyle s = DefaultCellStyle();
    s.FontName = u"Tahoma";
    return s;
  }
};

// Operator == tells these two records apart, as the next test shows, yet registration hands back
// the first index for the second one.
TEST_F(ProviderTest, RecordsDifferingOnlyInBrushStyleShareAnIndex) {
  TcxCacheCellStyle a = Plain();
  TcxCacheCellStyle b = a;
  b.BrushStyle = a.BrushStyle == cbsSolid ? cbsClear : cbsSolid;
  const int ia = provider_.RegisterStyle(a);
  EXPECT_EQ(provider_.RegisterStyle(b), ia);
  TcxCacheCellStyle c = a;
  c.FontSize = 9;
  const int ic = provider_.RegisterStyle(c);
  EXPECT_NE(ic, ia);
  // Only a and c added entries; b reused a's.
  EXPECT_EQ(provider_.StyleCount(), 2);
  TcxCacheCellStyle got = provider_.GetStyle(ic);
  EXPECT_EQ(got.FontSize, 9);
  ASSERT_NE(got.Reference, nullptr);
  // The kept workbook style has a solid fill whatever brush style the record had.
  EXPECT_EQ(got.Reference->Brush()->Style, sscfsSolid);
  EXPECT_GE(got.Reference->RefCount(), 1)
      << "the provider holds a reference on each registered style";
}

// A record's identity is every field but the reference: near-equal records, each differing
// from the default in one field, are all told apart, hash alike only when equal, and a record
// whose reference is set stays equal to one whose reference is not.
TEST_F(ProviderTest, StyleRecordsAreEqualExactlyWhenEveryFieldButTheReferenceIs) {
  struct Case {
    const char* name;
    TcxCacheCellStyle style;
    int identity;  // cases with the same identity are equal
  };
  std::vector<Case> cases;
  // Each case gets its position as its identity, so every case differs from every other unless the
  // identity is overwritten.
  auto add = [&](const char* name, auto change) {
    TcxCacheCellStyle s = Plain();
    change(s);
    cases.push_back({name, s, int(cases.size())});
  };
  add("default", [](TcxCacheCellStyle&) {});
  add("empty record", [](TcxCacheCellStyle& s) { s = TcxCacheCellStyle{}; });
  add("align text", [](TcxCacheCellStyle& s) { s.AlignText = catRight; });
  add("align vertically", [](TcxCacheCellStyle& s) { s.AlignTextVert = atvBottom; });
  add("left side not drawn", [](TcxCacheCellStyle& s) { s.Borders[bLeft].IsDefault = true; });
  add("top side wider", [](TcxCacheCellStyle& s) { s.Borders[bTop].Width = 2; });
  add("right side coloured", [](TcxCacheCellStyle& s) { s.Borders[bRight].Color = 0x0000FF; });
  add("bottom side coloured", [](TcxCacheCellStyle& s) { s.Borders[bBottom].Color = 0x0000FF; });
  add("background", [](TcxCacheCellStyle& s) { s.BrushBkColor ^= 1; });
  add("pattern colour", [](TcxCacheCellStyle& s) { s.BrushFgColor ^= 1; });
  add("brush style",
      [](TcxCacheCellStyle& s) { s.BrushStyle = s.BrushStyle == cbsSolid ? cbsClear : cbsSolid; });
  add("character set", [](TcxCacheCellStyle& s) { s.FontCharset = 162; });
  add("font colour", [](TcxCacheCellStyle& s) { s.FontColor ^= 1; });
  add("font name", [](TcxCacheCellStyle& s) { s.FontName = u"Tahomb"; });
  // Font names compare with case, so a lower-case name is a different record.
  add("font name case", [](TcxCacheCellStyle& s) { s.FontName = u"tahoma"; });
  add("font size", [](TcxCacheCellStyle& s) { s.FontSize += 1; });
  add("font style", [](TcxCacheCellStyle& s) { s.FontStyle = fsBold; });
  add("single line", [](TcxCacheCellStyle& s) { s.SingleLine = !s.SingleLine; });
  // Registering first supplies a real workbook handle for the reference case below.
  const int registered = provider_.RegisterStyle(Plain());
  add("reference set",
      [&](TcxCacheCellStyle& s) { s.Reference = provider_.GetStyle(registered).Reference; });
  // The reference case differs from "default" only in its reference, so it takes identity 0 and
  // must compare equal to it.
  cases.back().identity = 0;
  // Without a reference set, this case would match "default" trivially.
  ASSERT_NE(cases.back().style.Reference, nullptr);

  const TcxCacheCellStyleHash hash;
  // Every ordered pair is compared, self pairs included, so symmetry and reflexivity are checked
  // too. Hashes are compared only for equal pairs, because unequal records may collide.
  for (const Case& a : cases)
    for (const Case& b : cases) {
      SCOPED_TRACE(std::string(a.name) + " / " + b.name);
      EXPECT_EQ(a.style == b.style, a.identity == b.identity);
      if (a.identity == b.identity) {
        EXPECT_EQ(hash(a.style), hash(b.style));
      }
    }
}

// Indexes follow the order in which records are first registered, whatever order the lookup
// keeps; a record registered again, with or without a
// reference of its own, gets its first index back.
TEST_F(ProviderTest, RegisteredStylesKeepTheOrderOfFirstRegistration) {
  std::vector<TcxCacheCellStyle> records;
  for (int i = 0; i < 64; ++i) {
    TcxCacheCellStyle s = Plain();
    // Since 37 and 64 share no factor, (i * 37) % 64 visits 0 to 63 once each, giving 64 distinct
    // sizes from 6 to 69; for example, i = 1 gives 43 and i = 2 gives 16.
    s.FontSize = 6 + (i * 37) % 64;  // distinct sizes in a scrambled order
    s.FontStyle = TFontStyles(i % 2 ? fsBold : 0);
    records.push_back(s);
  }
  // On first registration the indexes come back as 0, 1, 2 and so on, in call order.
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(provider_.RegisterStyle(records[i]), int(i));
  // Walks backwards with the unsigned countdown idiom and gives each copy the reference of index
  // 63 - i, a different record's handle, so matching must ignore the reference.
  for (size_t i = records.size(); i-- > 0;) {
    TcxCacheCellStyle again = records[i];
    again.Reference = provider_.GetStyle(int(records.size() - 1 - i)).Reference;
    EXPECT_EQ(provider_.RegisterStyle(again), int(i));
  }
  EXPECT_EQ(provider_.StyleCount(), int(records.size()));
  // Each index keeps its own record and the workbook style converted from it.
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const TcxCacheCellStyle got = provider_.GetStyle(int(i));
    EXPECT_TRUE(got == records[i]);
    // The handle at each index was converted from that index's own record, not from a neighbour's.
    EXPECT_EQ(got.Reference->Font()->Size, records[i].FontSize);
    EXPECT_EQ(bool(got.Reference->Font()->Style & fsBold), bool(records[i].FontStyle & fsBold));
  }
}

TEST_F(ProviderTest, BorderWidthsAndDefaultBorders) {
  struct Case {
    const char* name;
    bool is_default;
    int width;
    TdxSpreadSheetCellBorderStyle expected;
  };
  // Widths 0 to 3 map to none, thin, medium and thick, and any other width, negative included,
  // maps to thin. A side marked default becomes the default style and colour whatever its width.
  const Case cases[] = {
      {"width 0: none", false, 0, sscbsNone},     {"width 1: thin", false, 1, sscbsThin},
      {"width 2: medium", false, 2, sscbsMedium}, {"width 3: thick", false, 3, sscbsThick},
      {"width 4: thin", false, 4, sscbsThin},     {"width 5: thin", false, 5, sscbsThin},
      {"negative: thin", false, -1, sscbsThin},   {"default side", true, 3, sscbsDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcxCacheCellStyle s = Plain();
    s.Borders[bTop].IsDefault = c.is_default;
    s.Borders[bTop].Width = c.width;
    s.Borders[bTop].Color = RGB(1, 2, 3);
    const auto* borders = provider_.GetStyle(provider_.RegisterStyle(s)).Reference->Borders();
    EXPECT_EQ(borders->BorderStyle[bTop], c.expected);
    EXPECT_EQ(borders->BorderColor[bTop], c.is_default ? clDefault : RGB(1, 2, 3));
    // The untouched left side shows that the default record's sides convert to thin lines in the
    // button-shadow colour.
    EXPECT_EQ(borders->BorderStyle[bLeft], sscbsThin);
    EXPECT_EQ(borders->BorderColor[bLeft], cxBtnShadowColor());
  }
}

TEST_F(ProviderTest, StyleConversionOfFontFillAlignmentAndWrap) {
  struct Case {
    const char* name;
    TcxAlignText align;
    TcxAlignTextVert vert;
    bool single_line;
    TdxSpreadSheetDataAlignHorz horz;
    TdxSpreadSheetDataAlignVert expected_vert;
  };
  const Case cases[] = {
      {"left, default vertical", catLeft, atvDefault, false, ssahLeft, ssavTop},
      {"centre, top", catCenter, atvTop, true, ssahCenter, ssavTop},
      {"right, centre", catRight, atvCenter, false, ssahRight, ssavCenter},
      {"left, bottom", catLeft, atvBottom, true, ssahLeft, ssavBottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcxCacheCellStyle s = Plain();
    s.AlignText = c.align;
    s.AlignTextVert = c.vert;
    s.SingleLine = c.single_line;
    s.FontName = u"Arial";
    s.FontSize = 10;
    s.FontStyle = fsBold | fsItalic;
    s.FontColor = RGB(0x11, 0x22, 0x33);
    // The result depends only on the record, so each case below expects the same font and fill
    // values.
    s.FontCharset = 0x1A2;  // only the low byte counts: 162, Turkish
    s.BrushBkColor = RGB(0xF0, 0xF0, 0xF0);
    s.BrushFgColor = clNone;
    // A clear brush still converts to a solid fill, and the clNone pattern colour leaves the
    // default in place, as the checks below expect.
    s.BrushStyle = cbsClear;
    const TdxSpreadSheetCellStyleHandle* h =
        provider_.GetStyle(provider_.RegisterStyle(s)).Reference;
    EXPECT_EQ(h->AlignHorz(), c.horz);
    EXPECT_EQ(h->AlignVert(), c.expected_vert);
    // Wrapping is the inverse of SingleLine, and every converted style is locked.
    EXPECT_EQ(h->HasState(csWordWrap), !c.single_line);
    EXPECT_TRUE(h->HasState(csLocked));
    EXPECT_EQ(h->Font()->Name, u"Arial");
    EXPECT_EQ(h->Font()->Size, 10);
    EXPECT_EQ(h->Font()->Style, fsBold | fsItalic);
    EXPECT_EQ(h->Font()->Color, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(h->Font()->Charset, 162);
    EXPECT_EQ(h->Brush()->BackgroundColor, RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(h->Brush()->ForegroundColor, clDefault) << "an invalid colour leaves the default";
    EXPECT_EQ(h->Brush()->Style, sscfsSolid);
  }
}

// The same record registered through different provider types shows the vertical default: HTML and
// XML centre it, while CSV keeps it at the top, as the xlsx provider does.
TEST_F(ProviderTest, CentredProvidersPreferVerticalCentring) {
  TcxCacheCellStyle s = Plain();
  s.AlignTextVert = atvDefault;
  TcxExportToHTMLProvider html(u"x.html");
  TcxExportToXMLProvider xml(u"x.xml");
  TcxExportToCSVProvider csv(u"x.csv");
  EXPECT_EQ(html.GetStyle(html.RegisterStyle(s)).Reference->AlignVert(), ssavCenter);
  EXPECT_EQ(xml.GetStyle(xml.RegisterStyle(s)).Reference->AlignVert(), ssavCenter);
  EXPECT_EQ(csv.GetStyle(csv.RegisterStyle(s)).Reference->AlignVert(), ssavTop);
  EXPECT_TRUE(html.CellAutoHeight());
  EXPECT_FALSE(provider_.CellAutoHeight());
}

// After one registration only index 0 is valid; both lookup and cell styling range-check the
// index, including one past the end.
TEST_F(ProviderTest, GetStyleOutsideTheRegisteredRangeRaises) {
  provider_.RegisterStyle(Plain());
  for (int index : {-1, 1, 100}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(provider_.GetStyle(index), EArgumentOutOfRangeException);
    EXPECT_THROW(provider_.SetCellStyle(0, 0, index), EArgumentOutOfRangeException);
  }
}

// Registering a record equal to the default still builds a new handle, and the workbook default
// keeps the font it was given.
TEST_F(ProviderTest, RecordEqualToTheDefaultStyleGetsAHandleOfItsOwn) {
  TcxCacheCellStyle s = Plain();
  provider_.SetDefaultStyle(s);
  const TdxSpreadSheetCellStyleHandle* registered =
      provider_.GetStyle(provider_.RegisterStyle(s)).Reference;
  EXPECT_NE(registered, provider_.SpreadSheet().CellStyles().DefaultStyle());
  EXPECT_EQ(provider_.SpreadSheet().CellStyles().DefaultStyle()->Font()->Name, u"Tahoma");
}

TEST_F(ProviderTest, SetCellValueStoresTypesAndNumberFormats) {
  TSQLTimeStamp ts{2023, 2, 1, 8, 30, 0, 0};
  struct Case {
    const char* name;
    Variant value;
    const char16_t* display_format;
    TcxValueDisplayFormatType type;
    TdxSpreadSheetCellDataType expected_type;
    const char16_t* expected_code;
    int expected_id;
  };
  // An id of -1 means a custom code with no built-in number; 0 is General, 4 is #,##0.00 and 7 is
  // currency. Conversions seen here: nn becomes mm, "0,0" becomes "#,#00", and the lira sign is
  // escaped. Whole dates, pure times and mixed values each get their own default code.
  const Case cases[] = {
      {"string ignores its format", Variant(u"12,5"), u"0.00", vdftNumeric, cdtString, u"GENERAL",
       0},
      {"empty string stays a string", Variant(u""), u"", vdftAuto, cdtString, u"GENERAL", 0},
      {"rich text falls back to a string", Variant(u"kalın"), u"", vdftRTF, cdtString, u"GENERAL",
       0},
      {"date-time, auto, no format", Variant::FromDate(45000.5), u"", vdftAuto, cdtDateTime,
       u"dd.mm.yyyy hh:mm:ss", -1},
      {"whole date, auto, no format", Variant::FromDate(45000), u"", vdftAuto, cdtDateTime,
       u"dd.mm.yyyy", -1},
      {"time, auto, no format", Variant::FromDate(0.5), u"", vdftAuto, cdtDateTime, u"hh:mm", -1},
      {"date-time with a display format", Variant::FromDate(45000.5), u"dd.mm.yyyy hh:nn",
       vdftDateTime, cdtDateTime, u"dd.mm.yyyy hh:mm", -1},
      {"time stamp", Variant::FromSQLTimeStamp(ts), u"", vdftAuto, cdtDateTime,
       u"dd.mm.yyyy hh:mm:ss", -1},
      {"currency without a format", Variant::FromCurrency(125000), u"", vdftAuto, cdtCurrency,
       nullptr, 7},
      {"decimal becomes currency", Variant::FromBcd(TBcd::FromString("12.5")), u"", vdftAuto,
       cdtCurrency, nullptr, 7},
      {"double with a built-in format", Variant(1234.5), u"#,##0.00", vdftAuto, cdtFloat,
       u"#,##0.00", 4},
      {"double with a converted format", Variant(1234.5), u"0,0", vdftNumeric, cdtFloat, u"#,#00",
       -1},
      {"lira suffix", Variant(1234.5), u"###,## ₺", vdftAuto, cdtFloat, u"##,### \\₺", -1},
      {"integer without a format", Variant(42), u"", vdftAuto, cdtInteger, u"GENERAL", 0},
      {"null is blank", Variant::Null(), u"", vdftAuto, cdtBlank, u"GENERAL", 0},
  };
  // One case per row of column 1, so the checks after the loop find a case by its position: row 7
  // holds the time stamp and row 8 holds 125000, which reads back as 12.5 in ten-thousandths.
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    provider_.SetCellValue(1, row, c.value, c.display_format, c.type);
    const TdxSpreadSheetCell* cell = Cell(1, row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->DataType(), c.expected_type);
    // The currency cases give no code, so only their built-in id is checked.
    if (c.expected_code) {
      EXPECT_EQ(FormatOf(cell).FormatCode(), UString(c.expected_code));
    }
    EXPECT_EQ(FormatOf(cell).FormatCodeID(), c.expected_id);
    ++row;
  }
  EXPECT_EQ(Cell(1, 0)->GetAsString(), u"12,5");
  EXPECT_DOUBLE_EQ(Cell(1, 8)->GetAsCurrency(), 12.5);
  EXPECT_DOUBLE_EQ(Cell(1, 7)->GetAsDateTime(), EncodeDateTime(2023, 2, 1, 8, 30, 0, 0));
}

// A date cell keeps the format its value set and takes font, fill, alignment and the shared
// borders handle from the registered style. A General cell is given the registered handle itself.
TEST_F(ProviderTest, SetCellStyleKeepsAFormatSetByTheValue) {
  TcxCacheCellStyle s = Plain();
  s.FontName = u"Verdana";
  s.BrushBkColor = RGB(0xFF, 0xEE, 0xDD);
  s.AlignText = catRight;
  const int index = provider_.RegisterStyle(s);
  provider_.SetCellValue(0, 0, Variant::FromDate(45000), u"", vdftAuto);
  provider_.SetCellValue(0, 1, Variant(3.5), u"", vdftAuto);
  provider_.SetCellStyle(0, 0, index);
  provider_.SetCellStyle(0, 1, index);
  const TdxSpreadSheetCellStyleHandle* dated = Cell(0, 0)->GetStyleHandle();
  EXPECT_EQ(dated->DataFormat()->FormatCode(), u"dd.mm.yyyy");
  EXPECT_EQ(dated->Font()->Name, u"Verdana");
  EXPECT_EQ(dated->Brush()->BackgroundColor, RGB(0xFF, 0xEE, 0xDD));
  EXPECT_EQ(dated->AlignHorz(), ssahRight);
  EXPECT_EQ(dated->Borders(), provider_.GetStyle(index).Reference->Borders());
  EXPECT_EQ(Cell(0, 1)->GetStyleHandle(), provider_.GetStyle(index).Reference)
      << "a general-format cell takes the registered style itself";
}

// SetCellUnion takes height before width, and areas are inclusive column/row corners. For example,
// column 4, row 10, height 2 and width 3 cover columns 4 to 6 and rows 10 to 11. A zero extent
// counts as one, and a 1×1 union merges nothing. Each case uses its own provider, so merges do not
// pile up.
TEST_F(ProviderTest, SetCellUnion) {
  struct Case {
    const char* name;
    int col, row, h, w;
    bool merges;
    TdxSpreadSheetArea area;
  };
  const Case cases[] = {
      {"single cell", 4, 10, 1, 1, false, {}},
      {"two rows, three columns", 4, 10, 2, 3, true, TdxSpreadSheetArea::Make(4, 10, 6, 11)},
      {"no height counts as one row", 0, 0, 0, 3, true, TdxSpreadSheetArea::Make(0, 0, 2, 0)},
      {"no width counts as one column", 0, 0, 3, 0, true, TdxSpreadSheetArea::Make(0, 0, 0, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcxExportToXLSXProvider p(u"u.xlsx");
    p.SetCellUnion(c.col, c.row, c.h, c.w);
    const TdxSpreadSheetMergedCellList& merged = p.TableView().MergedCells();
    ASSERT_EQ(merged.Count(), c.merges ? 1 : 0);
    if (c.merges) {
      EXPECT_EQ(merged.begin()->Area(), c.area);
    }
  }
}

TEST_F(ProviderTest, SetCellStyleOnAnAreaMergesAndCreatesEveryCell) {
  const int index = provider_.RegisterStyle(Plain());
  // The exclusive rectangle becomes the inclusive area (2, 3)-(4, 4); every cell inside is created
  // with the style, and the cells just past each edge stay absent.
  provider_.SetCellStyle(TcxExportRect{2, 3, 5, 5}, index);  // columns 2..4, rows 3..4
  ASSERT_EQ(provider_.TableView().MergedCells().Count(), 1);
  EXPECT_EQ(provider_.TableView().MergedCells().begin()->Area(),
            TdxSpreadSheetArea::Make(2, 3, 4, 4));
  for (int col = 2; col < 5; ++col)
    for (int row = 3; row < 5; ++row) {
      SCOPED_TRACE(testing::Message() << col << "," << row);
      ASSERT_NE(Cell(col, row), nullptr);
      EXPECT_EQ(Cell(col, row)->GetStyleHandle(), provider_.GetStyle(index).Reference);
    }
  EXPECT_EQ(Cell(5, 3), nullptr);
  EXPECT_EQ(Cell(2, 5), nullptr);
}

// Column 1 holds both a 19-character line and "satır" (5 characters), so the longest line sets its
// width. Column 2 and row 5 had sizes but no cells, so they return to the defaults of 85 and 20.
// The merge covering columns 3 to 4 creates no column 4 item, and the hidden column keeps its
// custom size.
TEST_F(ProviderTest, ApplyBestFitLeavesMeasuredOrDefaultSizesMarkedAsBestFit) {
  TdxSpreadSheetTableView& sheet = provider_.TableView();
  provider_.SetCellValueAsString(0, 0, u"kısa");
  provider_.SetCellValueAsString(1, 1, u"epey uzun bir metin");
  provider_.SetCellValueAsString(1, 2, u"iki\nsatır");
  provider_.SetCellValueAsString(3, 1, u"birleşik hücrenin uzun metni");
  provider_.SetCellUnion(3, 1, 1, 2);
  provider_.SetColumnWidth(2, 300);  // a column without cells
  provider_.SetRowHeight(5, 40);     // a row without cells
  provider_.SetColumnWidth(6, 50);
  sheet.Columns().GetItem(6)->SetVisible(false);

  provider_.ApplyBestFit();

  // The cells keep the workbook's default font, Calibri 11 (14.67 px): in the fixed measurer
  // characters are 7 px wide and lines 19 px high.
  const int margins = 2 * TdxSpreadSheetTextService::ContentMarginHorz;
  const int vertical_margins = 2 * TdxSpreadSheetTextService::ContentMarginVert;
  const int line = 19;
  struct Expect {
    const char* name;
    TdxSpreadSheetTableItem* item;
    int size;
  };
  const Expect expected[] = {
      {"column 0: a short text", sheet.Columns().GetItem(0), 4 * 7 + margins},
      {"column 1: the longest line", sheet.Columns().GetItem(1), 19 * 7 + margins},
      {"column 2: nothing measured, default width", sheet.Columns().GetItem(2), 85},
      {"column 3: merged text contributes nothing", sheet.Columns().GetItem(3), 85},
      {"row 0: one line", sheet.Rows().GetItem(0), line + vertical_margins},
      {"row 2: two lines", sheet.Rows().GetItem(2), 2 * line + vertical_margins},
      {"row 5: nothing measured, default height", sheet.Rows().GetItem(5), 20},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_NE(e.item, nullptr);
    EXPECT_EQ(e.item->FSize, e.size);
    EXPECT_FALSE(e.item->FDefaultSize);
    EXPECT_FALSE(e.item->FIsCustomSize);
  }
  EXPECT_EQ(sheet.Columns().GetItem(4), nullptr) << "items that never existed stay absent";
  EXPECT_EQ(sheet.Rows().GetItem(3), nullptr);
  TdxSpreadSheetTableItem* hidden = sheet.Columns().GetItem(6);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_TRUE(hidden->FIsCustomSize) << "hidden items are left as they were";
}

// Each case renames the same sheet. The long name is cut to its first 31 characters, '/' and ':'
// become spaces, and enclosing quotes are removed.
TEST_F(ProviderTest, SetNameRepairsTheSheetCaption) {
  struct Case {
    const char16_t* name;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"GSS Alınmayan Listesi (01.02.2023 vs10.02", u"GSS Alınmayan Listesi (01.02.20"},
      {u"a/b:c", u"a b c"},
      {u"'rapor'", u"rapor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    provider_.SetName(c.name);
    EXPECT_EQ(provider_.TableView().Caption(), UString(c.expected));
  }
}

TEST_F(ProviderTest, GetFormatCodeOfWrittenAndMissingCells) {
  // A percent sign in a numeric format is escaped as a literal; a cell that was never written
  // reports GENERAL instead of failing.
  provider_.SetCellValue(2, 2, Variant(1.5), u"0.00%", vdftNumeric);
  EXPECT_EQ(provider_.GetFormatCode(2, 2), u"0.00\\%");
  EXPECT_EQ(provider_.GetFormatCode(7, 7), u"GENERAL");
}

// Committing with nothing written removes the blank proxy cell and its row, still drives progress
// to 100, and saves one sheet with no cell or style entries. The rfind(prefix, 0) != 0 test means
// the line does not start with that prefix.
TEST_F(ProviderTest, UntouchedProviderCommitsAnEmptySheet) {
  const std::string path = dir_.File("out.xlsx");
  std::vector<int> percents;
  TcxProgressCalculationHelper progress(1, [&](int p) { percents.push_back(p); });
  provider_.Commit(&progress, nullptr);
  TdxSpreadSheetTableView& sheet = provider_.TableView();
  EXPECT_EQ(sheet.Rows().Count(), 0) << "the blank proxy cell and its row were packed away";
  EXPECT_EQ(sheet.Columns().Count(), 0);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  test::ToolResult read = test::ReadBackXlsx(path);
  ASSERT_TRUE(test::CheckSavedWorkbook(path, {"sheet Sheet1"}));
  for (const std::string& line : test::Lines(read.output))
    EXPECT_TRUE(line.rfind("cell ", 0) != 0 && line.rfind("style ", 0) != 0) << line;
}

// Records which spreadsheet the handler was given and the generation lock count at that moment;
// the reference dynamic_cast throws if the spreadsheet is not the exporter type.
class BeforeSaveHandler : public IcxExportBeforeSave {
 public:
  void OnBeforeSave(TdxCustomSpreadSheet& spreadsheet) override {
    seen = &spreadsheet;
    generating = dynamic_cast<TdxSpreadSheetBasedExporter&>(spreadsheet).GenerateLockCount();
  }
  TdxCustomSpreadSheet* seen = nullptr;
  int generating = -1;
};

TEST_F(ProviderTest, CommitOffersTheWorkbookToTheHandlerFirst) {
  BeforeSaveHandler handler;
  provider_.Commit(nullptr, &handler);
  EXPECT_EQ(handler.seen, &provider_.SpreadSheet());
  // The handler runs while generation holds its lock, which is released once Commit returns.
  EXPECT_EQ(handler.generating, 1) << "before generation ends";
  EXPECT_EQ(provider_.SpreadSheet().GenerateLockCount(), 0);
}

// Each of the five other types throws the same message on Commit. The directory stays empty, so
// neither those commits nor constructing the fixture's xlsx provider writes a file.
TEST_F(ProviderTest, FormatsWithoutAWriterFailAndLeaveNoFile) {
  std::vector<TcxCustomExportProviderPtr> providers;
  for (int type : {cxExportToCSV, cxExportToHtml, cxExportToText, cxExportToExcel, cxExportToXml})
    providers.push_back(TcxExport::Provider(type, FromUtf8(dir_.File("x" + std::to_string(type)))));
  for (auto& provider : providers) {
    SCOPED_TRACE(ToUtf8(provider->FileName()));
    auto export_provider = std::dynamic_pointer_cast<IcxExportProvider>(provider);
    export_provider->SetCellValueAsString(0, 0, u"a");
    try {
      export_provider->Commit(nullptr, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, u"Unsupported document format");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(ProviderTest, DataItemsCarryAValueAndItsFormatToTheirCell) {
  const int index = provider_.RegisterStyle(Plain());
  TcxExportDataItem text;
  text.Bounds = TcxExportRect{0, 4, 2, 5};
  text.Style = index;
  // AddText and AddValue use cell (0, 0) as scratch to fill the item's type and format, then reset
  // that cell to blank with the default style. SetData later writes each item to its own bounds:
  // the two-column text merges, while the date keeps its format and the registered font.
  provider_.AddText(text, u"metin");
  TcxExportDataItem date;
  date.Bounds = TcxExportRect{3, 4, 4, 5};
  date.Style = index;
  provider_.AddValue(date, Variant::FromDate(45000), nullptr, u"", vdftAuto);
  EXPECT_EQ(text.DataType, cdtString);
  EXPECT_EQ(date.DataType, cdtDateTime);
  ASSERT_NE(date.DataFormat, nullptr);
  EXPECT_EQ(Cell(0, 0)->DataType(), cdtBlank) << "the scratch cell is reset";
  EXPECT_EQ(Cell(0, 0)->GetStyleHandle(), provider_.SpreadSheet().CellStyles().DefaultStyle());

  provider_.SetData(text);
  provider_.SetData(date);
  EXPECT_EQ(Cell(0, 4)->GetAsString(), u"metin");
  EXPECT_EQ(provider_.TableView().MergedCells().Count(), 1);
  EXPECT_EQ(Cell(3, 4)->DataType(), cdtDateTime);
  EXPECT_EQ(FormatOf(Cell(3, 4)).FormatCode(), u"dd.mm.yyyy");
  EXPECT_EQ(Cell(3, 4)->GetStyleHandle()->Font()->Name, u"Tahoma");
}

// The xlsx provider supports RTF but not graphics, conditional formatting or range names, and once
// it has committed, adding more text is an invalid operation.
TEST_F(ProviderTest, UnavailableOperationsSayWhy) {
  TdxSpreadSheetImageHandle* handle = nullptr;
  EXPECT_FALSE(provider_.SupportGraphic());
  EXPECT_TRUE(provider_.SupportRTF());
  EXPECT_FALSE(provider_.TryGetSharedImageHandle(nullptr, 0, handle));
  EXPECT_THROW(provider_.SetCellGraphic(TcxExportRect{0, 0, 1, 1}, 0, nullptr, ifmFit),
               ENotSupportedException);
  EXPECT_THROW(provider_.AddConditionalFormattingRule(nullptr, {}), ENotSupportedException);
  EXPECT_THROW(provider_.SetRangeName(u"ad", TcxExportRect{0, 0, 1, 1}), ENotSupportedException);
  provider_.Commit(nullptr, nullptr);
  TcxExportDataItem item;
  EXPECT_THROW(provider_.AddText(item, u"geç"), EInvalidOperation);
}

}  // namespace
}  // namespace halvenk
