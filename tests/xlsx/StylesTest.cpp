// The styles part: the whole part of an untouched workbook, then number formats, fonts,
// fills, borders and cell formats.
#include <gtest/gtest.h>

#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"
#include "export/xlsx/dxSpreadSheetXLSXStylesBuilder.h"
#include "xlsx/XlsxTestSupport.h"

namespace halvenk {
namespace {

using test::SameBytes;

// cellXfs entry 0 is the default cell format: every apply flag true, general/bottom alignment,
// locked and not hidden. Later tests expect it to stay first even when the book's default style
// changes.
const std::string kDefaultXf =
    "<xf applyAlignment=\"true\" applyBorder=\"true\" applyFill=\"true\" "
    "applyNumberFormat=\"true\" "
    "applyFont=\"true\" applyProtection=\"true\" borderId=\"0\" fillId=\"0\" fontId=\"0\" "
    "numFmtId=\"0\" "
    "xfId=\"0\"><alignment horizontal=\"general\" vertical=\"bottom\" textRotation=\"0\" "
    "shrinkToFit=\"false\" wrapText=\"false\" /><protection hidden=\"false\" locked=\"true\" "
    "/></xf>";
const std::string kDefaultFont =
    "<font><sz val=\"11\" /><name val=\"Calibri\" /><charset val=\"1\" /></font>";
// These two fills always open the fills list, so the first fill that a style brings gets id 2.
const std::string kDefaultFills =
    "<fill><patternFill patternType=\"none\" /></fill>"
    "<fill><patternFill patternType=\"gray125\" /></fill>";
// A border with no styled side still writes all five side elements, empty.
const std::string kEmptyBorder = "<border><left /><right /><top /><bottom /><diagonal /></border>";

class StylesTest : public test::XlsxTest {
 protected:
  // Returns the saved bytes of the styles part.
  std::string Styles() { return SavedPart("xl/styles.xml"); }
  // A cell at A1 with the style, so that the style is registered.
  void Use(TdxSpreadSheetCellStyleHandle* AStyle, int ARow = 0) {
    // ARow lets several styles sit in column A, one per row. The integer value gives each cell
    // content.
    TdxSpreadSheetCell* c = Sheet().CreateCell(ARow, 0);
    c->SetAsInteger(1);
    c->SetStyleHandle(AStyle);
  }
  // Returns s from the first from up to and including the first to after it; if to is missing, it
  // runs to the end of s. For example, Between("a<x>b</x>c", "<x", "</x>") gives "<x>b</x>". A
  // missing from yields a "<no ...>" marker, so a comparison fails with a readable value.
  static std::string Between(const std::string& s, const std::string& from, const std::string& to) {
    size_t a = s.find(from);
    if (a == std::string::npos) return "<no " + from + ">";
    size_t b = s.find(to, a);
    return b == std::string::npos ? s.substr(a) : s.substr(a, b + to.size() - a);
  }
};

// A single unstyled cell leaves only the defaults: one font, the two fixed fills, one empty
// border, one cell format and an empty numFmts list.
TEST_F(StylesTest, UntouchedWorkbook) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1.5);
  EXPECT_TRUE(SameBytes(
      std::string(test::kStreamedDeclaration) +
          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<numFmts count=\"0\" />"
          "<fonts count=\"1\">" +
          kDefaultFont +
          "</fonts>"
          "<fills count=\"2\">" +
          kDefaultFills +
          "</fills>"
          "<borders count=\"1\">" +
          kEmptyBorder +
          "</borders>"
          "<cellStyleXfs count=\"1\"><xf borderId=\"0\" fillId=\"0\" fontId=\"0\" numFmtId=\"0\" "
          "/></cellStyleXfs>"
          "<cellXfs count=\"1\">" +
          kDefaultXf +
          "</cellXfs>"
          "<dxfs count=\"0\" />"
          "</styleSheet>",
      Styles()));
}

TEST_F(StylesTest, NumberFormatIds) {
  TdxSpreadSheetFormats& formats = Book().CellStyles().Formats();
  auto with_format = [&](TdxSpreadSheetFormatHandle* f) {
    return MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) { h.SetDataFormat(f); });
  };
  // Predefined formats 2 and 14 are referenced by their own ids and get no numFmt entry. The
  // currency format and the custom format are written out with ids 164 and 165, numbered in
  // first-use order.
  Use(with_format(formats.PredefinedFormats().GetFormatHandleByID(2)), 0);   // "0.00": built in
  Use(with_format(formats.PredefinedFormats().GetFormatHandleByID(7)), 1);   // regional currency
  Use(with_format(formats.AddFormat(u"dd.mm.yyyy hh:nn")), 2);               // custom
  Use(with_format(formats.PredefinedFormats().GetFormatHandleByID(14)), 3);  // built-in date
  std::string styles = Styles();
  EXPECT_TRUE(SameBytes(
      "<numFmts count=\"2\">"
      "<numFmt formatCode=\"&quot;\xE2\x82\xBA&quot;#,##0.00_);-&quot;\xE2\x82\xBA&quot;#,##0.00\" "
      "numFmtId=\"164\" />"
      "<numFmt formatCode=\"dd.mm.yyyy hh:nn\" numFmtId=\"165\" />"
      "</numFmts>",
      Between(styles, "<numFmts", "</numFmts>")));
  // cellXfs: the default, then the four styles in the order the cells met them.
  for (const char* id :
       {"numFmtId=\"2\"", "numFmtId=\"164\"", "numFmtId=\"165\"", "numFmtId=\"14\""})
    EXPECT_NE(Between(styles, "<cellXfs", "</cellXfs>").find(id), std::string::npos) << id;
  // Five entries: the default cell format plus the four styles.
  EXPECT_NE(styles.find("<cellXfs count=\"5\">"), std::string::npos);
}

// WriteFont is called directly into a fragment, without saving a book. The order in the output is
// colour, vertical alignment, size, name, charset, then one element per style bit. A clDefault
// colour writes no colour element; the system colour clWindowText resolves to FF000000.
TEST_F(StylesTest, Fonts) {
  struct Case {
    const char* name;
    TdxSpreadSheetFontData font;
    const char* expected;
  } cases[] = {
      {"bold red Arial 10",
       {1, clRed, u"Arial", fpDefault, fsNone, 10, fsBold},
       "<font><color rgb=\"FFFF0000\" /><sz val=\"10\" /><name val=\"Arial\" /><charset val=\"1\" "
       "/><b /></font>"},
      {"all style bits, Turkish charset",
       {162, clDefault, u"Roboto", fpDefault, fsNone, 8,
        TFontStyles(fsBold | fsItalic | fsUnderline | fsStrikeOut)},
       "<font><sz val=\"8\" /><name val=\"Roboto\" /><charset val=\"162\" /><b /><i /><u /><strike "
       "/></font>"},
      {"superscript, system colour",
       {1, clWindowText, u"Calibri", fpDefault, fsSuperscript, 11, 0},
       "<font><color rgb=\"FF000000\" /><vertAlign val=\"superscript\" /><sz val=\"11\" /><name "
       "val=\"Calibri\" />"
       "<charset val=\"1\" /></font>"},
      {"subscript",
       {1, clDefault, u"A&B", fpDefault, fsSubscript, 9, 0},
       "<font><vertAlign val=\"subscript\" /><sz val=\"9\" /><name val=\"A&amp;B\" /><charset "
       "val=\"1\" /></font>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TFragment f;
    TdxSpreadSheetFontHandle font(c.font);
    // The last argument names the element for the font name; the same order appears with rFont in
    // the shared strings runs.
    TdxSpreadSheetXLSXWriterStylesBuilder::WriteFont(*f.writer, u"font", font, u"name");
    EXPECT_TRUE(SameBytes(c.expected, f.Bytes()));
  }
}

// A solid fill repeats its colour as both fgColor and bgColor. A solid fill with clNone becomes
// none. For a pattern, the expectations put the brush's second colour in fgColor and its first in
// bgColor. A pattern with default colours writes no colour elements.
TEST_F(StylesTest, Fills) {
  struct Case {
    const char* name;
    TdxSpreadSheetBrushData brush;
    const char* expected;
  } cases[] = {
      {"solid red",
       {clRed, clDefault, sscfsSolid},
       "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\" /><bgColor "
       "rgb=\"FFFF0000\" />"
       "</patternFill></fill>"},
      {"solid without colour is none",
       {clNone, clBlue, sscfsSolid},
       "<fill><patternFill patternType=\"none\" /></fill>"},
      {"pattern uses the foreground",
       {clWhite, clBlue, sscfsThinDiagCrossHatch},
       "<fill><patternFill patternType=\"lightTrellis\"><fgColor rgb=\"FF0000FF\" /><bgColor "
       "rgb=\"FFFFFFFF\" />"
       "</patternFill></fill>"},
      {"pattern without colours",
       {clDefault, clDefault, sscfsGray6},
       "<fill><patternFill patternType=\"gray0625\" /></fill>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream out;
    // ProcessStylesGroupFill is a builder member, so each case builds a writer over a throwaway
    // memory stream and a builder over that writer.
    TdxSpreadSheetXLSXWriter writer(Book(), out);
    TdxSpreadSheetXLSXWriterStylesBuilder builder(writer, nullptr, "xl/styles.xml");
    test::TFragment f;
    TdxSpreadSheetBrushHandle brush(c.brush);
    builder.ProcessStylesGroupFill(*f.writer, brush);
    EXPECT_TRUE(SameBytes(c.expected, f.Bytes()));
  }
  // Every pattern has its name.
  const char* names[] = {
      "solid",           "darkGray",      "mediumGray", "lightGray", "gray125",      "gray0625",
      "darkHorizontal",  "darkVertical",  "darkDown",   "darkUp",    "darkGrid",     "darkTrellis",
      "lightHorizontal", "lightVertical", "lightDown",  "lightUp",   "lightTrellis", "lightGrid"};
  for (int s = 0; s <= sscfsThinThickCrossHatch; ++s) {
    TMemoryStream out;
    TdxSpreadSheetXLSXWriter writer(Book(), out);
    TdxSpreadSheetXLSXWriterStylesBuilder builder(writer, nullptr, "xl/styles.xml");
    test::TFragment f;
    TdxSpreadSheetBrushHandle brush(
        TdxSpreadSheetBrushData{clRed, clDefault, TdxSpreadSheetCellFillStyle(s)});
    builder.ProcessStylesGroupFill(*f.writer, brush);
    EXPECT_NE(f.Bytes().find(std::string("patternType=\"") + names[s] + "\""), std::string::npos)
        << s;
  }
}

// The expectations fit an array order of left, top, right, bottom. A side marked auto is written
// empty despite its double style. A side with style none but a colour still writes style="none"
// and the colour. clNone writes no colour element.
TEST_F(StylesTest, Borders) {
  TdxSpreadSheetBordersData thin_left;
  thin_left.BorderStyle[bLeft] = sscbsThin;
  thin_left.BorderColor[bLeft] = clBlack;
  TdxSpreadSheetBordersData mixed;
  mixed.BorderStyle = {sscbsMediumDashDotDot, sscbsDouble, sscbsNone, sscbsSlantedDashDot};
  mixed.BorderColor = {RGB(0xA0, 0xA0, 0xA0), clDefault, clRed, clNone};
  mixed.BorderIsAuto = {false, true, false, false};
  struct Case {
    const char* name;
    TdxSpreadSheetBordersData borders;
    const char* expected;
  } cases[] = {
      {"thin black left", thin_left,
       "<border><left style=\"thin\"><color rgb=\"FF000000\" /></left><right /><top /><bottom "
       "/><diagonal /></border>"},
      {"styles, colours and auto", mixed,
       "<border><left style=\"mediumDashDotDot\"><color rgb=\"FFA0A0A0\" /></left><right "
       "style=\"none\">"
       "<color rgb=\"FFFF0000\" /></right><top /><bottom style=\"slantDashDot\" /><diagonal "
       "/></border>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream out;
    TdxSpreadSheetXLSXWriter writer(Book(), out);
    TdxSpreadSheetXLSXWriterStylesBuilder builder(writer, nullptr, "xl/styles.xml");
    test::TFragment f;
    TdxSpreadSheetBordersHandle borders(c.borders);
    builder.ProcessStylesGroupBorders(*f.writer, borders);
    EXPECT_TRUE(SameBytes(c.expected, f.Bytes()));
  }
}

// The style's states omit a locked state and include hidden, so protection reads locked="false"
// and hidden="true". Shrink and wrap come out true. The border, fill and font are the first
// non-default items, so they get ids 1, 2 and 1.
TEST_F(StylesTest, CellFormatAlignmentAndProtection) {
  TdxSpreadSheetCellStyleHandle* style = MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
    h.SetAlignHorz(ssahDistributed);
    h.SetAlignVert(ssavCenter);
    h.SetAlignHorzIndent(20);
    h.SetStates({csHidden, csShrinkToFit, csWordWrap});
    TdxSpreadSheetFontData f;
    f.Name = u"Roboto";
    h.SetFont(MakeFont(f));
    TdxSpreadSheetBordersData b;
    b.BorderStyle[bTop] = sscbsThick;
    h.SetBorders(MakeBorders(b));
    h.SetBrush(MakeBrush({RGB(0xDC, 0xE6, 0xF1), clDefault, sscfsSolid}));
  });
  Use(style);
  std::string styles = Styles();
  // The fixed measurer gives Calibri 11 (14.67 px) a two-space width of 15 + 4: 20 * 2 / 19 = 2.
  EXPECT_NE(
      styles.find(
          "<xf applyAlignment=\"true\" applyBorder=\"true\" applyFill=\"true\" "
          "applyNumberFormat=\"true\" "
          "applyFont=\"true\" applyProtection=\"true\" borderId=\"1\" fillId=\"2\" fontId=\"1\" "
          "numFmtId=\"0\" xfId=\"0\"><alignment horizontal=\"distributed\" vertical=\"center\" "
          "indent=\"2\" textRotation=\"0\" shrinkToFit=\"true\" wrapText=\"true\" /><protection "
          "hidden=\"true\" "
          "locked=\"false\" /></xf>"),
      std::string::npos)
      << styles;
  EXPECT_NE(styles.find("<fills count=\"3\">" + kDefaultFills +
                        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFDCE6F1\" />"
                        "<bgColor rgb=\"FFDCE6F1\" /></patternFill></fill></fills>"),
            std::string::npos);
}

// The indent is the pixel indent times two divided by the two-space width: 20 * 2 / 8 = 5. The
// assertion pins the measured width to 8, so the expected 5 holds.
TEST_F(StylesTest, IndentOfTwentyPixelsWithATwoSpaceWidthOfEight) {
  TdxSpreadSheetCellStyleHandle* indented =
      MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) { h.SetAlignHorzIndent(20); });
  TMemoryStream out;
  TdxSpreadSheetXLSXWriter writer(Book(), out);
  // The measuring font is set before the builder is created and its resources are prepared, and
  // the cell style is written after that.
  writer.ColumnWidthHelper().SetFont(TFontDesc::FromPixels(u"Narrow", 6));  // ascent 6 + descent 2
  ASSERT_EQ(writer.ColumnWidthHelper().TwoSpaceWidth(), 8);
  TdxSpreadSheetXLSXWriterStylesBuilder builder(writer, nullptr, "xl/styles.xml");
  builder.PrepareResources();
  test::TFragment f;
  builder.ProcessStylesGroupCellStyle(*f.writer, *indented);
  EXPECT_NE(f.Bytes().find("indent=\"5\" textRotation=\"0\""), std::string::npos) << f.Bytes();
}

// One font and one brush shared by all the styles give one new font (2 with the default) and one
// new fill (3 with the two fixed fills). The repeated left style adds no cell format, so there are
// 3 cell formats.
TEST_F(StylesTest, SharedItemsAreWrittenOnceAndNumberedByFirstUse) {
  TdxSpreadSheetFontHandle* roboto = MakeFont({1, clDefault, u"Roboto", fpDefault, fsNone, 8, 0});
  TdxSpreadSheetBrushHandle* white = MakeBrush({clWhite, clDefault, sscfsSolid});
  auto styled = [&](TdxSpreadSheetDataAlignHorz align) {
    return MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
      h.SetFont(roboto);
      h.SetBrush(white);
      h.SetAlignHorz(align);
    });
  };
  Use(styled(ssahLeft), 0);
  Use(styled(ssahRight), 1);
  Use(styled(ssahLeft), 2);  // the same interned style
  std::string styles = Styles();
  EXPECT_NE(styles.find("<fonts count=\"2\">"), std::string::npos);
  EXPECT_NE(styles.find("<fills count=\"3\">"), std::string::npos);
  EXPECT_NE(styles.find("<cellXfs count=\"3\">"), std::string::npos);
  std::string sheet = SavedPart("xl/worksheets/sheet1.xml");
  // A3 reuses the left style, which is cell format 1, the same as A1.
  EXPECT_NE(sheet.find("<c r=\"A3\" s=\"1\""), std::string::npos);
}

// With the book's default style replaced by an italic one, entry 0 stays the plain default format.
// The italic default takes position 1 with font 1, and a cell that has no style of its own points
// to s="1".
TEST_F(StylesTest, ChangedDefaultStyleTakesPositionOne) {
  TdxSpreadSheetCellStyleHandle* italic = MakeStyle([&](TdxSpreadSheetCellStyleHandle& h) {
    TdxSpreadSheetFontData f;
    f.Style = fsItalic;
    h.SetFont(MakeFont(f));
  });
  Book().DefaultCellStyle().SetHandle(italic);
  Sheet().CreateCell(0, 0)->SetAsInteger(1);
  std::string styles = Styles();
  EXPECT_NE(styles.find("<cellXfs count=\"2\">" + kDefaultXf), std::string::npos) << styles;
  EXPECT_NE(styles.find("fontId=\"1\""), std::string::npos);
  EXPECT_NE(SavedPart("xl/worksheets/sheet1.xml").find("<c r=\"A1\" s=\"1\" t=\"n\">"),
            std::string::npos);
}

}  // namespace
}  // namespace halvenk
