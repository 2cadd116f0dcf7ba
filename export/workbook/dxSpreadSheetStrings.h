// Cell strings: interned texts shared by every cell that shows them, plain or rich.
#pragma once

#include <memory>
#include <vector>

#include "export/workbook/dxHashTable.h"
#include "export/workbook/dxSpreadSheetStyleItems.h"

namespace halvenk {

class TdxSpreadSheetSharedString : public TdxHashTableItem {
 public:
  explicit TdxSpreadSheetSharedString(UString AValue) : FValue(std::move(AValue)) {}
  const UString& Value() const { return FValue; }

 protected:
  // The hash covers the exact text.
  uint32_t DoCalculateHash() const override;
  // Same class and the same text (exactly, as the hash covers the exact text).
  bool DoIsEqual(const TdxHashTableItem& AItem) const override;

 private:
  UString FValue;
};

// One run of a rich string: from StartIndex (1-based position in the text) up to the next
// run, in the run's font (none: the cell's font).
struct TdxSpreadSheetFormattedSharedStringRun {
  int StartIndex = 1;
  TdxSpreadSheetFontHandle* FontHandle = nullptr;
  bool operator==(const TdxSpreadSheetFormattedSharedStringRun&) const = default;
};

// A text with runs of their own fonts. The writer recognises it by its class.
class TdxSpreadSheetFormattedSharedString : public TdxSpreadSheetSharedString {
 public:
  explicit TdxSpreadSheetFormattedSharedString(UString AValue)
      : TdxSpreadSheetSharedString(std::move(AValue)) {}
  ~TdxSpreadSheetFormattedSharedString() override;

  int RunCount() const { return int(FRuns.size()); }
  const TdxSpreadSheetFormattedSharedStringRun& Runs(int AIndex) const {
    return FRuns[size_t(AIndex)];
  }
  // Appends a run (counting a reference on its font); runs must start in increasing order
  // within the text, else EArgumentOutOfRangeException. Only before the string is interned.
  void AddRun(int AStartIndex, TdxSpreadSheetFontHandle* AFontHandle);

 protected:
  uint32_t DoCalculateHash() const override;
  bool DoIsEqual(const TdxHashTableItem& AItem) const override;

 private:
  std::vector<TdxSpreadSheetFormattedSharedStringRun> FRuns;
};

class TdxSpreadSheetSharedStringTable : public TdxHashTable {
 public:
  explicit TdxSpreadSheetSharedStringTable(TdxSpreadSheetFonts& AFontTable)
      : FFontTable(AFontTable) {}
  ~TdxSpreadSheetSharedStringTable() override;

  TdxSpreadSheetFonts& FontTable() const { return FFontTable; }
  // Interns the text; the returned entry is the one already held when there is one. The
  // caller counts its reference.
  TdxSpreadSheetSharedString* Add(UStringView AValue);
  TdxSpreadSheetSharedString* Add(std::unique_ptr<TdxSpreadSheetSharedString> AString);

 private:
  TdxSpreadSheetFonts& FFontTable;
};

}  // namespace halvenk
