/*
 * Checks how the column-width helper turns a font's maximum digit width into conversions between
 * pixels, column widths, character counts and indent spaces, and that it measures again after the
 * font changes.
 */
#include <gtest/gtest.h>

#include "WorkbookTestSupport.h"

namespace halvenk {
namespace {

TEST_F(WorkbookTest, shouldConvertColumnWidthsWithTheMaximumDigitWidthOfTheDefaultFont) {
  TdxSpreadSheetCellStyles styles;
  TdxSpreadSheetExcelColumnWidthHelper helper;
  helper.SetFont(*styles.Fonts().DefaultFont());  // Calibri 11: 7 px digits, 15 + 4 px high
  EXPECT_EQ(helper.MaxDigitWidth(), 7);
  EXPECT_EQ(helper.TwoSpaceWidth(), 19);
  struct Case {
    int pixels;
    double width;
  } cases[] = {{85, 12.140625}, {7, 1.0},           {64, 9.140625},
               {0, 0.0},        {100, 14.28515625}, {1, 0.140625}};
  // Widths are pixels divided by the digit width, truncated to 256ths: 85 / 7 = 12.1428…, which
  // becomes 12 + 36/256 = 12.140625, and that converts back to exactly 85.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    EXPECT_EQ(helper.PixelsToWidth(c.pixels), c.width);
    EXPECT_EQ(helper.WidthToPixels(c.width), c.pixels);
  }
  EXPECT_EQ(helper.CharsNumberToWidth(8.43), 9.140625);
  EXPECT_EQ(helper.WidthToCharsNumber(9.140625), 8.43);
  // Indents: multiply-divide rounded to the nearest whole number (halves away from zero).
  EXPECT_EQ(helper.PixelsToSpacesNumber(20), 2);  // 40 / 19 = 2.1
  EXPECT_EQ(helper.PixelsToSpacesNumber(24), 3);  // 48 / 19 = 2.5+
  EXPECT_EQ(helper.SpacesNumberToPixels(5), 48);  // 95 / 2 = 47.5
  EXPECT_EQ(helper.SpacesNumberToPixels(4), 38);
}

TEST_F(WorkbookTest, shouldMeasureAgainAfterTheFontChanged) {
  TdxSpreadSheetExcelColumnWidthHelper helper;
  EXPECT_EQ(helper.MaxDigitWidth(), 7);
  helper.SetFont(TFontDesc::FromPoints(u"Calibri", 22));  // 29.3 px: 14 px digits
  EXPECT_EQ(helper.MaxDigitWidth(), 14);
  // With 14 px digits, 85 / 14 = 6.0714…, which is truncated to 6 + 18/256 = 6.0703125.
  EXPECT_EQ(helper.PixelsToWidth(85), 6.0703125);
}

}  // namespace
}  // namespace halvenk
