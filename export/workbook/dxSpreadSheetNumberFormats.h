// Number formats: the interned format handles, the table of built-in formats and the
// generation of the regional currency and accounting codes.
#pragma once

#include <memory>
#include <vector>

#include "export/workbook/dxHashTable.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

class TdxSpreadSheetNumberFormat;

// Identity of a number format: the code (case-sensitive) and the built-in id (-1 when the
// format is not built in). The hash covers the code only.
struct TdxSpreadSheetFormatData {
  UString FormatCode;
  int FormatCodeID = -1;

  bool operator==(const TdxSpreadSheetFormatData&) const = default;
  uint32_t Hash() const;
};

class TdxSpreadSheetFormatHandle : public TdxHashTableItem {
 public:
  TdxSpreadSheetFormatHandle(UString AFormatCode, int AFormatCodeID);
  ~TdxSpreadSheetFormatHandle() override;

  const UString& FormatCode() const { return FData.FormatCode; }
  int FormatCodeID() const { return FData.FormatCodeID; }
  const TdxSpreadSheetFormatData& Data() const { return FData; }

  // The code formats dates or times (it has date or time letters outside quotes).
  bool GetIsDateTime() const;
  // The code is a text format ("@").
  bool GetIsText() const;
  // Ids 5..8 and 41..44: codes generated from the regional settings.
  bool IsLocalized() const;
  // The interpreter of the code, created on first use.
  const TdxSpreadSheetNumberFormat& Formatter() const;

 protected:
  uint32_t DoCalculateHash() const override { return FData.Hash(); }
  bool DoIsEqual(const TdxHashTableItem& AItem) const override;

 private:
  TdxSpreadSheetFormatData FData;
  mutable std::unique_ptr<TdxSpreadSheetNumberFormat> FFormatter;
};

// Builds the currency (ids 5..8) and accounting (ids 41..44) codes from a currency symbol, a
// positive currency format number (0..3) and a negative currency format number (0..15).
class TdxSpreadSheetCurrencyFormatHelper {
 public:
  TdxSpreadSheetCurrencyFormatHelper(UString ACurrencySymbol, int APositiveFormat,
                                     int ANegativeFormat);
  explicit TdxSpreadSheetCurrencyFormatHelper(const TFormatSettings& ASettings);

  // The symbol as the code writes it: quoted when shown; when hidden, "_" and the symbol for a
  // one-character symbol that the negative format places after the value, else empty.
  UString GetSymbol(bool AShown) const;
  // The positive or negative part of a number pattern with the given symbol text.
  UString GetPositivePart(UStringView APattern, UStringView ASymbol) const;
  UString GetNegativePart(UStringView APattern, UStringView ASymbol) const;
  // The code of a built-in id 5..8 or 41..44 (empty for any other id).
  UString GetFormatCode(int AFormatCodeID) const;
  // Negative formats 4, 5, 6, 7, 8, 10, 13 and 15 place the symbol after the value.
  static bool IsSymbolAfterValue(int ANegativeFormat);

 private:
  UString FCurrencySymbol;
  int FPositiveFormat;
  int FNegativeFormat;
};

// The built-in formats in the order of creation (ids are not contiguous). The list holds one
// reference to each of its handles, so they live as long as the formats table.
class TdxSpreadSheetPredefinedFormats {
 public:
  TdxSpreadSheetPredefinedFormats() = default;
  ~TdxSpreadSheetPredefinedFormats();
  TdxSpreadSheetPredefinedFormats(const TdxSpreadSheetPredefinedFormats&) = delete;
  TdxSpreadSheetPredefinedFormats& operator=(const TdxSpreadSheetPredefinedFormats&) = delete;

  int Count() const { return int(FItems.size()); }
  TdxSpreadSheetFormatHandle* Items(int AIndex) const { return FItems[size_t(AIndex)]; }
  // Id of the first handle whose code equals ACode exactly (case-sensitive), or -1.
  int GetIDByFormatCode(UStringView ACode) const;
  // The handle with the id, or none.
  TdxSpreadSheetFormatHandle* GetFormatHandleByID(int AID) const;
  // True when the handle is one of the list's.
  bool Contains(const TdxSpreadSheetFormatHandle* AHandle) const;

 private:
  friend class TdxSpreadSheetFormats;
  void Add(TdxSpreadSheetFormatHandle* AHandle);  // counts a reference
  void Release();

  std::vector<TdxSpreadSheetFormatHandle*> FItems;
};

class TdxSpreadSheetCellStyles;

// The number formats table. Its built-in formats are created, in list order, when the table is
// created; the currency and accounting codes come from the given regional settings.
class TdxSpreadSheetFormats : public TdxHashTable {
 public:
  explicit TdxSpreadSheetFormats(const TFormatSettings& ASettings = FormatSettings(),
                                 TdxSpreadSheetCellStyles* AStyles = nullptr);
  ~TdxSpreadSheetFormats() override;

  // The built-in format with id 0 ("GENERAL").
  TdxSpreadSheetFormatHandle* DefaultFormat() const { return FDefaultFormat; }
  const TdxSpreadSheetPredefinedFormats& PredefinedFormats() const { return FPredefinedFormats; }
  TdxSpreadSheetCellStyles* Styles() const { return FStyles; }

  // Creates and interns a format handle (the equal handle already held when there is one).
  TdxSpreadSheetFormatHandle* AddFormat(UStringView AFormatCode, int AFormatCodeID = -1);
  // A format the file must spell out: a negative id, a regional id, or not one of the
  // built-in handles.
  bool IsCustom(const TdxSpreadSheetFormatHandle* AFormat) const;

 private:
  TdxSpreadSheetFormatHandle* FDefaultFormat = nullptr;
  TdxSpreadSheetPredefinedFormats FPredefinedFormats;
  TdxSpreadSheetCellStyles* FStyles;
};

}  // namespace halvenk
