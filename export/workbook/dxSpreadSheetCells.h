// Cells and the per-row cell list. A cell is a small fixed-size object kept in its sheet's
// cell pool; the cells of a row form a list sorted by column index with a remembered current
// position, so appending in increasing order and revisiting the last position are cheap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/workbook/dxSpreadSheetCellStyles.h"
#include "export/workbook/dxSpreadSheetStrings.h"
#include "export/workbook/dxSpreadSheetTypes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace halvenk {

class TdxCustomSpreadSheet;
class TdxSpreadSheetCellStyle;
class TdxSpreadSheetTableRow;
class TdxSpreadSheetTableView;

// The 8 bytes of a cell's value; which member holds depends on the data type:
// cdtBoolean and cdtError AsByte, cdtCurrency AsCurrency (value times 10000), cdtFloat and
// cdtDateTime AsFloat (a date-time as its 1900-system serial number), cdtInteger AsInteger,
// cdtString AsSharedString (one counted reference).
union TdxSpreadSheetCellData {
  uint64_t Raw = 0;
  uint8_t AsByte;
  int64_t AsCurrency;
  double AsFloat;
  int32_t AsInteger;
  TdxSpreadSheetSharedString* AsSharedString;
};
static_assert(sizeof(TdxSpreadSheetCellData) == 8);

class TdxSpreadSheetCell {
 public:
  virtual ~TdxSpreadSheetCell();
  TdxSpreadSheetCell(const TdxSpreadSheetCell&) = delete;
  TdxSpreadSheetCell& operator=(const TdxSpreadSheetCell&) = delete;

  TdxSpreadSheetTableRow& Row() const { return *FRow; }
  int GetRowIndex() const;
  int GetColumnIndex() const { return FIndex; }
  TdxSpreadSheetTableView& View() const;
  TdxCustomSpreadSheet& SpreadSheet() const;

  // Value.
  TdxSpreadSheetCellDataType DataType() const { return FDataType; }
  bool IsEmpty() const { return FDataType == cdtBlank; }
  const TdxSpreadSheetCellData& Data() const { return FData; }
  TdxDefaultBoolean ShowFormula() const { return FShowFormula; }
  void SetShowFormula(TdxDefaultBoolean AValue) { FShowFormula = AValue; }

  bool GetAsBoolean() const;
  TdxSpreadSheetCellErrorCode GetAsError() const;
  int64_t GetAsCurrencyScaled() const;  // value times 10000; 0 for other types
  double GetAsCurrency() const;
  // A date-time cell's value in days from 1899-12-30 (the inverse of SetAsDateTime; a serial
  // below 1 is a time of day); other numbers as GetAsFloat.
  TDateTime GetAsDateTime() const;
  // 0 for blank, error and string cells; 0 or 1 for booleans; currency divided by 10000.
  double GetAsFloat() const;
  int32_t GetAsInteger() const;
  TdxSpreadSheetSharedString* GetAsSharedString() const;
  // The text of a string cell; empty for other types.
  UString GetAsString() const;
  // The value as a variant of the matching kind (Empty for blank cells).
  Variant GetAsVariant() const;

  // Each setter does nothing when the cell already holds the same value of the same type;
  // otherwise it releases the old value, stores the new one and reports a data change.
  void SetAsBoolean(bool AValue);
  void SetAsError(TdxSpreadSheetCellErrorCode AValue);
  void SetAsFloat(double AValue);
  void SetAsInteger(int32_t AValue);
  // Rounded to four decimals; EConvertError when out of the currency range.
  void SetAsCurrency(double AValue);
  void SetAsCurrencyScaled(int64_t AScaledValue);
  // Days from 1899-12-30; stored as the 1900-system serial number (1 <= x <= 60 is stored as
  // x - 1), then CheckDefaultCellFormat.
  void SetAsDateTime(TDateTime AValue);
  // Interns the text (an empty text too) and stores the entry. A text longer than
  // dxSpreadSheetMaxCellTextLength is cut to that length (one less where the cut would split a
  // surrogate pair) and counted by the workbook (CutCellTextCount).
  void SetAsString(UStringView AValue);
  void SetAsSharedString(TdxSpreadSheetSharedString* AValue);
  // Maps the variant type: Empty/Null clear; ordinal kinds up to 32 bits integer; Single,
  // Double, UInt32, Int64 float; Currency currency; Date date-time; Boolean boolean; every
  // other kind (texts, UInt64, decimals, time stamps) as text through SetText.
  void SetAsVariant(const Variant& AValue);
  // An error name gives that error; under the text format "@" a string; a number, date, time
  // or boolean under the workbook's regional settings that value; otherwise a string. A string
  // with a line break switches word wrap on in the cell's style. Formulas are not supported:
  // with ACheckFormulas a text with a leading "=" is kept as a string.
  void SetText(UStringView AText, bool ACheckFormulas = false);
  // Releases the value; the cell becomes blank and keeps its style.
  void Clear();

  // Moves the value out (a string reference passes to the caller); the cell becomes blank.
  void ExtractValue(TdxSpreadSheetCellDataType& AType, TdxSpreadSheetCellData& AData);
  // Stores a captured value as it stands (a string reference passes to the cell).
  void StoreValue(TdxSpreadSheetCellDataType AType, const TdxSpreadSheetCellData& AData);

  // Style.
  TdxSpreadSheetCellStyleHandle* GetStyleHandle() const;
  // Replaces the counted style reference (through the wrapper when the cell has one).
  void SetStyleHandle(TdxSpreadSheetCellStyleHandle* AHandle);
  // The cell's mutable style wrapper, created on first use.
  TdxSpreadSheetCellStyle& Style();
  bool HasStyleObject() const { return (FStyleObject & 1) != 0; }

  // The text the cell shows under its number format (cached until released or changed).
  const UString& GetDisplayText();
  void ReleaseDisplayValue();

  // Gives a currency value the built-in format 7 and a date-time value without a date format
  // a default date-time format (14, 21 or 22 by whether it has a date and a time part).
  virtual void CheckDefaultCellFormat();

 protected:
  TdxSpreadSheetCell(TdxSpreadSheetTableRow& ARow, int AColumnIndex);
  // Reports a change of the cell to its sheet.
  virtual void Changed(TdxSpreadSheetChanges AChanges);

 private:
  friend class TdxSpreadSheetTableRowCells;
  friend class TdxSpreadSheetTableRow;
  friend class TdxSpreadSheetCellStyleOfCell;
  friend class TdxSpreadSheetTableViewPackHelper;
  void ReleaseValue();
  void SetValue(TdxSpreadSheetCellDataType AType, TdxSpreadSheetCellData AData);
  void ApplyWordWrap();

  TdxSpreadSheetTableRow* FRow;
  uintptr_t FStyleObject;  // the handle, or the wrapper's address with bit 0 set
  TdxSpreadSheetCellData FData;
  uint32_t FNext;   // pool slot of the next cell of the row
  uint16_t FIndex;  // column index
  TdxSpreadSheetCellDataType FDataType = cdtBlank;
  TdxDefaultBoolean FShowFormula = bDefault;
};

// Fixed-size slots for the cells of one sheet, in blocks of 4096, addressed by 32-bit slot
// numbers. Cell classes derived for a row class must have the size of TdxSpreadSheetCell.
class TdxSpreadSheetCellPool {
 public:
  static constexpr uint32_t None = 0xFFFFFFFFu;
  static constexpr size_t SlotSize = sizeof(TdxSpreadSheetCell);

  TdxSpreadSheetCellPool() = default;
  TdxSpreadSheetCellPool(const TdxSpreadSheetCellPool&) = delete;
  TdxSpreadSheetCellPool& operator=(const TdxSpreadSheetCellPool&) = delete;

  // Raw storage for one cell and its slot number.
  void* Allocate(uint32_t& ASlot);
  // Returns the storage of a destroyed cell.
  void Free(uint32_t ASlot);
  TdxSpreadSheetCell* At(uint32_t ASlot) const {
    return reinterpret_cast<TdxSpreadSheetCell*>(FBlocks[ASlot >> BlockShift].get() +
                                                 (ASlot & BlockMask));
  }
  size_t LiveCount() const { return FLive; }
  // Bytes reserved for cells.
  size_t ReservedBytes() const { return FBlocks.size() * (size_t(1) << BlockShift) * SlotSize; }

 private:
  static constexpr uint32_t BlockShift = 12;
  static constexpr uint32_t BlockMask = (1u << BlockShift) - 1;
  struct alignas(TdxSpreadSheetCell) TSlot {
    std::byte Bytes[SlotSize];
  };
  std::vector<std::unique_ptr<TSlot[]>> FBlocks;
  uint32_t FUsed = 0;     // slots handed out from the blocks so far
  uint32_t FFree = None;  // first free slot; a free slot holds the next one's number
  size_t FLive = 0;
};

// The cells of one row in column order.
class TdxSpreadSheetTableRowCells {
 public:
  explicit TdxSpreadSheetTableRowCells(TdxSpreadSheetCellPool& APool) : FPool(&APool) {}
  ~TdxSpreadSheetTableRowCells() { Clear(); }
  TdxSpreadSheetTableRowCells(const TdxSpreadSheetTableRowCells&) = delete;
  TdxSpreadSheetTableRowCells& operator=(const TdxSpreadSheetTableRowCells&) = delete;

  int Count() const { return FCount; }
  TdxSpreadSheetCell* First() const { return At(FFirst); }
  TdxSpreadSheetCell* Last() const { return At(FLast); }
  TdxSpreadSheetCell* Next(const TdxSpreadSheetCell* ACell) const { return At(ACell->FNext); }
  // The cell of the column, or none.
  TdxSpreadSheetCell* FindItem(int AColumn) const;
  // Destroys one cell or all of them.
  void Delete(TdxSpreadSheetCell* ACell);
  void Clear();

  class Iterator {
   public:
    Iterator(const TdxSpreadSheetTableRowCells* AList, TdxSpreadSheetCell* ACell)
        : list_(AList), cell_(ACell) {}
    TdxSpreadSheetCell* operator*() const { return cell_; }
    Iterator& operator++() {
      cell_ = list_->Next(cell_);
      return *this;
    }
    bool operator!=(const Iterator& AOther) const { return cell_ != AOther.cell_; }

   private:
    const TdxSpreadSheetTableRowCells* list_;
    TdxSpreadSheetCell* cell_;
  };
  Iterator begin() const { return Iterator(this, First()); }
  Iterator end() const { return Iterator(this, nullptr); }

 private:
  friend class TdxSpreadSheetTableRow;
  friend class TdxSpreadSheetTableViewPackHelper;
  TdxSpreadSheetCell* At(uint32_t ASlot) const {
    return ASlot == TdxSpreadSheetCellPool::None ? nullptr : FPool->At(ASlot);
  }
  // Slot of the last cell before the column (None when there is none), walking from the
  // nearest remembered position.
  uint32_t FindPredecessor(int AColumn) const;
  // Links a constructed cell in after APrev (None: at the front).
  void LinkAfter(uint32_t APrev, uint32_t ASlot);
  // Unlinks and destroys the cell after APrev (None: the first cell).
  void DeleteAfter(uint32_t APrev);

  TdxSpreadSheetCellPool* FPool;
  uint32_t FFirst = TdxSpreadSheetCellPool::None;
  uint32_t FLast = TdxSpreadSheetCellPool::None;
  mutable uint32_t FCurrent = TdxSpreadSheetCellPool::None;
  int FCount = 0;
};

}  // namespace halvenk
