/*
 * Tests TdxSpreadSheetCell through a fixture that holds a workbook and its active table sheet. The
 * covered behaviour is date-time serial storage with default formats, currency scaling, mapping of
 * variant types, text parsing under Turkish regional settings, word wrap, cutting text at the cell
 * limit, shared-string reference counts, style keeping and derivation, cell addressing and
 * ordering, and display text. The Cell helper creates the cell at a position or returns the one
 * already there, so the loops rewrite a single cell case after case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorkbookTestSupport.h"

namespace halvenk {
namespace {

// sheet_ is declared after book_, so book_ is constructed first and its active sheet exists when
// the reference is bound.
class CellTest : public WorkbookTest {
 protected:
  // Calling this twice for one position gives the same cell, because CreateCell returns an
  // existing cell.
  TdxSpreadSheetCell& Cell(int ARow = 0, int AColumn = 0) {
    return *sheet_.CreateCell(ARow, AColumn);
  }
  // Reads the format code ID of the cell's current style, which setting a date-time or currency
  // value may have changed.
  int FormatID(const TdxSpreadSheetCell& ACell) {
    return ACell.GetStyleHandle()->DataFormat()->FormatCodeID();
  }

  TdxCustomSpreadSheet book_;
  TdxSpreadSheetTableView& sheet_ = *book_.GetActiveSheetAsTable();
};

// The default format depends on the stored serial: 21 for a time only (0.5, or 1.0 stored as 0),
// 14 for whole days (60 stored as 59, and -3), and 22 for a day with a time (45000.25).
TEST_F(CellTest, shouldStoreDateTimesAsSerialNumbersOfThe1900System) {
  struct Case {
    double value;
    double stored;
    int format;  // the default date-time format it gets
  } cases[] = {
      // Serial 0 reads as a time of day (the day before 1900-01-01 has no date of its own).
      {1.0, 0.0, 21}, {60.0, 59.0, 14},         {61.0, 61.0, 14}, {59.5, 58.5, 22},
      {0.5, 0.5, 21}, {45000.25, 45000.25, 22}, {-3.0, -3.0, 14}, {60.75, 60.75, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TdxSpreadSheetCell& cell = Cell(1, 1);
    // The style is reset each round, so the date-time format given in the previous case cannot
    // count as the cell's own.
    cell.SetStyleHandle(nullptr);
    cell.SetAsDateTime(c.value);
    EXPECT_EQ(cell.DataType(), cdtDateTime);
    EXPECT_EQ(cell.Data().AsFloat, c.stored);
    EXPECT_EQ(cell.GetAsFloat(), c.stored);
    EXPECT_EQ(FormatID(cell), c.format);
    // Values in [1, 2) are skipped: 1.0 is stored as serial 0, which does not read back as 1.
    if (c.value >= 2 || c.value < 1) {
      EXPECT_EQ(cell.GetAsDateTime(), c.value);
    }
  }
  // A date-time under a date format of its own keeps it.
  TdxSpreadSheetCell& dated = Cell(2, 2);
  // The date format is set before the value, and it survives because it already is a date format.
  dated.Style().DataFormat().SetFormatCode(u"dd.mm.yyyy");
  dated.SetAsDateTime(45000);
  EXPECT_EQ(dated.GetStyleHandle()->DataFormat()->FormatCode(), u"dd.mm.yyyy");
}

TEST_F(CellTest, shouldStoreCurrencyScaledWithItsFormat) {
  TdxSpreadSheetCell& cell = Cell();
  cell.SetAsCurrency(12.5);
  EXPECT_EQ(cell.DataType(), cdtCurrency);
  // Currency is kept as an integer in ten-thousandths: 12.5 times 10,000 gives 125000.
  EXPECT_EQ(cell.Data().AsCurrency, 125000);
  EXPECT_EQ(cell.GetAsFloat(), 12.5);
  EXPECT_EQ(FormatID(cell), 7);
  cell.SetAsCurrency(0.00005);  // rounded to four decimals, half away from zero
  EXPECT_EQ(cell.GetAsCurrencyScaled(), 1);
  // 1e300 scaled by 10,000 fits no integer, so the conversion raises instead of storing.
  EXPECT_THROW(cell.SetAsCurrency(1e300), EConvertError);
}

// Small integer types become cdtInteger, while the unsigned 32-bit, 64-bit, BCD and number-text
// cases become cdtFloat.
TEST_F(CellTest, shouldMapVariantTypes) {
  struct Case {
    const char* name;
    Variant value;
    TdxSpreadSheetCellDataType type;
    double number;
  } cases[] = {
      {"empty", Variant(), cdtBlank, 0},
      {"null", Variant::Null(), cdtBlank, 0},
      {"smallint", Variant::FromSmallint(-7), cdtInteger, -7},
      {"integer", Variant(123456), cdtInteger, 123456},
      {"shortint", Variant::FromShortInt(-8), cdtInteger, -8},
      {"byte", Variant::FromByte(200), cdtInteger, 200},
      {"word", Variant::FromWord(60000), cdtInteger, 60000},
      {"single", Variant::FromSingle(0.5f), cdtFloat, 0.5},
      {"double", Variant(2.25), cdtFloat, 2.25},
      {"uint32", Variant::FromUInt32(4000000000u), cdtFloat, 4e9},
      {"int64", Variant(int64_t(1) << 40), cdtFloat, 1099511627776.0},
      {"currency", Variant::FromCurrency(125000), cdtCurrency, 12.5},
      {"date", Variant::FromDate(45000.5), cdtDateTime, 45000.5},
      {"boolean", Variant(true), cdtBoolean, 1},
      {"uint64 as text", Variant::FromUInt64(18446744073709551615ull), cdtFloat,
       18446744073709551615.0},
      {"number text", Variant(u"1,5"), cdtFloat, 1.5},
      {"decimal", Variant::FromBcd(TBcd::FromString("-12.5")), cdtFloat, -12.5},
      {"text", Variant(u"Ayşe"), cdtString, 0},
      {"formula text", Variant(u"=A1"), cdtString, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdxSpreadSheetCell& cell = Cell(3, 3);
    // Each case starts from a string, so the check proves that the variant replaced both the type
    // and the value.
    cell.SetAsString(u"previous");
    cell.SetAsVariant(c.value);
    EXPECT_EQ(cell.DataType(), c.type);
    EXPECT_EQ(cell.GetAsFloat(), c.number);
  }
  // The last case leaves "=A1" in the cell as plain text, not as a formula.
  EXPECT_EQ(Cell(3, 3).GetAsString(), u"=A1");
}

// "15.03.2023 06:00" gives 45000.25, because a quarter day is six hours; error names match without
// regard to letter case under Turkish rules, so "#div/0!" stays text.
TEST_F(CellTest, shouldParseTextUnderTheRegionalSettings) {
  struct Case {
    const char16_t* text;
    TdxSpreadSheetCellDataType type;
    double number;
  } cases[] = {
      {u"12", cdtInteger, 12},
      {u"-3", cdtInteger, -3},
      {u"1,5", cdtFloat, 1.5},
      {u"1.5E3", cdtString, 0},  // "." is not the decimal separator here
      {u"1,5E3", cdtFloat, 1500},
      {u"15.03.2023", cdtDateTime, 45000},
      {u"15.03.2023 06:00", cdtDateTime, 45000.25},
      {u"12:00", cdtDateTime, 0.5},
      {u"true", cdtBoolean, 1},
      {u"FALSE", cdtBoolean, 0},
      {u"#N/A", cdtError, 0},
      {u"#n/a", cdtError, 0},
      {u"#dıv/0!", cdtError, 0},  // Turkish letter case: I is the capital of ı
      {u"#div/0!", cdtString, 0},
      {u"Hasta", cdtString, 0},
      {u"", cdtString, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    TdxSpreadSheetCell& cell = Cell(4, 4);
    // The style is reset each round, so no format a case sets can sway how the next text is
    // parsed.
    cell.SetStyleHandle(nullptr);
    cell.SetText(c.text);
    EXPECT_EQ(cell.DataType(), c.type);
    EXPECT_EQ(cell.GetAsFloat(), c.number);
  }
  TdxSpreadSheetCell& err = Cell(5, 5);
  err.SetText(u"#DIV/0!");
  // The stored error value is the matching error code, not just cdtError.
  EXPECT_EQ(err.GetAsError(), ecDivByZero);
  // Under the text format the text stays a string.
  TdxSpreadSheetCell& text = Cell(6, 6);
  // This format ID is the text format, under which "12" is not turned into an integer.
  text.Style().DataFormat().SetFormatCodeID(49);
  text.SetText(u"12");
  EXPECT_EQ(text.DataType(), cdtString);
  EXPECT_EQ(text.GetAsString(), u"12");
}

TEST_F(CellTest, shouldSwitchWordWrapOnForATextWithALineBreak) {
  TdxSpreadSheetCell& plain = Cell(0, 0);
  plain.SetText(u"one line");
  EXPECT_FALSE(plain.GetStyleHandle()->HasState(csWordWrap));
  TdxSpreadSheetCell& broken = Cell(0, 1);
  broken.SetText(u"two\r\nlines");
  EXPECT_EQ(broken.GetAsString(), u"two\r\nlines");
  EXPECT_TRUE(broken.GetStyleHandle()->HasState(csWordWrap));
  // Switching wrap on keeps the style's other states, such as csLocked.
  EXPECT_TRUE(broken.GetStyleHandle()->HasState(csLocked));
}

// A text longer than a cell holds is cut to 32,767 code units, one less where the cut would
// part a surrogate pair; the workbook counts each text it cut, through SetText too.
TEST_F(CellTest, shouldCutATextLongerThanACellHoldsAndCountIt) {
  // One character outside the basic plane: two UTF-16 code units, a surrogate pair.
  const UString pair = u"\U0001F600";
  struct Case {
    const char* name;
    UString text;
    size_t kept;
    int cut;
  } cases[] = {
      {"at the limit", UString(32767, u'a'), 32767, 0},
      {"one over", UString(32768, u'b'), 32767, 1},
      {"ten million", UString(10000000, u'c'), 32767, 1},
      {"a pair across the limit", UString(32766, u'd') + pair, 32766, 1},
      {"a pair ending at the limit", UString(32765, u'e') + pair + u"f", 32767, 1},
      {"a lone high surrogate at the limit", UString(32766, u'g') + u"\xD800x", 32767, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = book_.CutCellTextCount();
    // The "lone high surrogate" case keeps all 32767 units: only a real high-low pair at the cut
    // drops one unit.
    Cell().SetAsString(c.text);
    EXPECT_EQ(Cell().GetAsString(), c.text.substr(0, c.kept));
    EXPECT_EQ(book_.CutCellTextCount() - before, c.cut);
  }
  Cell(1, 0).SetText(UString(40000, u'h'));
  EXPECT_EQ(Cell(1, 0).GetAsString().size(), 32767u);
  // The five cut cases above plus the one SetText cut give 6.
  EXPECT_EQ(book_.CutCellTextCount(), 6);
}

// The shared string's count equals the number of cells holding it, and the table frees the entry
// at zero.
TEST_F(CellTest, shouldCountStringReferencesAcrossChangesAndHandOvers) {
  TdxSpreadSheetCell& a = Cell(0, 0);
  TdxSpreadSheetCell& b = Cell(0, 1);
  a.SetAsString(u"Kardiyoloji");
  b.SetAsString(u"Kardiyoloji");
  TdxSpreadSheetSharedString* s = a.GetAsSharedString();
  EXPECT_EQ(s, b.GetAsSharedString());
  EXPECT_EQ(s->RefCount(), 2);
  a.SetAsString(u"Kardiyoloji");  // the same value: nothing happens
  EXPECT_EQ(s->RefCount(), 2);
  // A captured value moves with its reference.
  TdxSpreadSheetCellDataType type;
  TdxSpreadSheetCellData data;
  // ExtractValue blanks the cell but keeps the reference in data, so the count stays at 2 until
  // StoreValue hands it to another cell.
  a.ExtractValue(type, data);
  EXPECT_EQ(a.DataType(), cdtBlank);
  EXPECT_EQ(s->RefCount(), 2);
  TdxSpreadSheetCell& c = Cell(2, 0);
  c.StoreValue(type, data);
  EXPECT_EQ(c.GetAsSharedString(), s);
  EXPECT_EQ(s->RefCount(), 2);
  // After b lets go and c takes an integer, no cell holds the string, so the table drops it.
  b.Clear();
  c.SetAsInteger(5);
  EXPECT_EQ(book_.StringTable().ItemCount(), 0);  // the last reference freed the entry
  EXPECT_EQ(book_.StringTable().Count(), 0);
  // An empty text is still stored as a string, not as a blank.
  Cell(3, 0).SetAsString(u"");
  EXPECT_EQ(Cell(3, 0).DataType(), cdtString);
  // A formula cannot be stored from raw data, even when the data is empty.
  EXPECT_THROW(Cell(4, 0).StoreValue(cdtFormula, TdxSpreadSheetCellData{}), EdxSpreadSheetError);
}

// Clear drops the value only; the cell's own style handle, used by no other cell, keeps a count of
// 1.
TEST_F(CellTest, shouldKeepTheStyleWhenCleared) {
  TdxSpreadSheetCell& cell = Cell();
  cell.Style().SetAlignHorz(ssahRight);
  TdxSpreadSheetCellStyleHandle* h = cell.GetStyleHandle();
  cell.SetAsFloat(1.5);
  cell.Clear();
  EXPECT_EQ(cell.DataType(), cdtBlank);
  EXPECT_EQ(cell.GetStyleHandle(), h);
  EXPECT_EQ(h->RefCount(), 1);
}

// Rows run from 0 to 1048575 and columns from 0 to 16383; anything outside raises.
TEST_F(CellTest, shouldAddressCellsByRowAndColumn) {
  TdxSpreadSheetCell* cell = sheet_.CreateCell(7, 3);
  EXPECT_EQ(cell->GetRowIndex(), 7);
  EXPECT_EQ(cell->GetColumnIndex(), 3);
  EXPECT_EQ(sheet_.CreateCell(7, 3), cell);
  EXPECT_EQ(sheet_.GetCell(7, 3), cell);
  EXPECT_EQ(sheet_.GetCell(7, 4), nullptr);
  EXPECT_EQ(sheet_.GetCell(8, 3), nullptr);
  EXPECT_EQ(cell->DataType(), cdtBlank);
  EXPECT_EQ(cell->GetStyleHandle(), book_.CellStyles().DefaultStyle());
  EXPECT_THROW(sheet_.CreateCell(0, 16384), EArgumentOutOfRangeException);
  EXPECT_THROW(sheet_.CreateCell(1048576, 0), EArgumentOutOfRangeException);
  EXPECT_THROW(sheet_.CreateCell(-1, 0), EArgumentOutOfRangeException);
  EXPECT_NE(sheet_.CreateCell(1048575, 16383), nullptr);
}

// Cells are inserted in column order, whatever order they are created in, and deleting keeps the
// rest in order.
TEST_F(CellTest, shouldKeepTheCellsOfARowInColumnOrderWhateverTheOrderOfCreation) {
  TdxSpreadSheetTableRow* row = sheet_.Rows().CreateItem(0);
  for (int column : {5, 1, 9, 3, 7, 0, 10, 2}) row->CreateCell(column)->SetAsInteger(column);
  std::string order;
  for (TdxSpreadSheetCell* cell : row->Cells())
    order += std::to_string(cell->GetColumnIndex()) + " ";
  EXPECT_EQ(order, "0 1 2 3 5 7 9 10 ");
  for (int column : {10, 0, 5, 2, 9}) EXPECT_EQ(row->GetCell(column)->GetAsInteger(), column);
  row->Cells().Delete(row->GetCell(5));
  row->Cells().Delete(row->GetCell(0));
  row->Cells().Delete(row->GetCell(10));
  order.clear();
  for (TdxSpreadSheetCell* cell : row->Cells())
    order += std::to_string(cell->GetColumnIndex()) + " ";
  EXPECT_EQ(order, "1 2 3 7 9 ");
  // Column 11 lies past the last remaining cell (9), so it goes to the end.
  EXPECT_EQ(row->CreateCell(11)->GetColumnIndex(), 11);  // appended after the new last cell
  EXPECT_EQ(row->Cells().Last()->GetColumnIndex(), 11);
  EXPECT_EQ(row->Cells().Count(), 6);
}

// The row's style wins over the column's; with neither, the cell shares the book's default style
// handle.
TEST_F(CellTest, shouldDeriveANewCellsStyleFromItsRowThenItsColumn) {
  sheet_.Columns().CreateItem(2)->Style().SetAlignHorz(ssahCenter);
  sheet_.Rows().CreateItem(4)->Style().SetAlignHorz(ssahRight);
  EXPECT_EQ(sheet_.CreateCell(4, 2)->GetStyleHandle()->AlignHorz(), ssahRight);
  EXPECT_EQ(sheet_.CreateCell(5, 2)->GetStyleHandle()->AlignHorz(), ssahCenter);
  EXPECT_EQ(sheet_.CreateCell(5, 3)->GetStyleHandle(), book_.CellStyles().DefaultStyle());
}

// Numbers show the regional decimal comma, and "#,##0.00" adds the dot as thousand separator:
// 1234.5 gives "1.234,50".
TEST_F(CellTest, shouldShowItsValueUnderItsFormat) {
  TdxSpreadSheetCell& cell = Cell();
  cell.SetAsFloat(1234.5);
  EXPECT_EQ(cell.GetDisplayText(), u"1234,5");
  cell.Style().DataFormat().SetFormatCode(u"#,##0.00");
  EXPECT_EQ(cell.GetDisplayText(), u"1.234,50");
  cell.SetAsDateTime(45000);  // a number format is no date format: the default one takes over
  EXPECT_EQ(cell.GetDisplayText(), u"3/15/23");
  cell.SetAsBoolean(true);
  EXPECT_EQ(cell.GetDisplayText(), u"TRUE");
  // The display text is cached per sheet; releasing the only cell's entry empties the cache.
  cell.ReleaseDisplayValue();
  EXPECT_TRUE(sheet_.DisplayValues().empty());
}

}  // namespace
}  // namespace halvenk
