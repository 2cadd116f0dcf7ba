/*
 * Defines format handles (a code and an ID) that are hashed by code and parse their formatter on
 * first use. A currency helper builds currency and accounting codes from the regional settings. A
 * predefined list holds references to the built-in handles. The format table registers every
 * built-in at construction; IDs without a fixed code get theirs from the helper, and the handle
 * with ID 0 becomes the default. IsCustom separates user codes from these built-ins.
 */
#include "export/workbook/dxSpreadSheetNumberFormats.h"

#include <algorithm>

#include "export/workbook/dxSpreadSheetNumberFormatter.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

// Only the code feeds the hash, so handles with equal codes and different IDs collide and
// DoIsEqual decides.
uint32_t TdxSpreadSheetFormatData::Hash() const {
  return TdxHashBuilder().AddString(FormatCode).Value();
}

// --- TdxSpreadSheetFormatHandle ----------------------------------------------------------

TdxSpreadSheetFormatHandle::TdxSpreadSheetFormatHandle(UString AFormatCode, int AFormatCodeID)
    : FData{std::move(AFormatCode), AFormatCodeID} {}

TdxSpreadSheetFormatHandle::~TdxSpreadSheetFormatHandle() = default;

bool TdxSpreadSheetFormatHandle::GetIsDateTime() const { return Formatter().IsDateTime(); }

bool TdxSpreadSheetFormatHandle::GetIsText() const { return Formatter().IsText(); }

// These are the IDs whose built-in codes are generated from the regional settings in the
// constructor below.
bool TdxSpreadSheetFormatHandle::IsLocalized() const {
  int id = FData.FormatCodeID;
  return (id >= 5 && id <= 8) || (id >= 41 && id <= 44);
}

const TdxSpreadSheetNumberFormat& TdxSpreadSheetFormatHandle::Formatter() const {
  // Parsed once on first query and cached for later calls.
  if (!FFormatter) FFormatter = std::make_unique<TdxSpreadSheetNumberFormat>(FData.FormatCode);
  return *FFormatter;
}

bool TdxSpreadSheetFormatHandle::DoIsEqual(const TdxHashTableItem& AItem) const {
  // Items of any other type never compare equal.
  auto* other = dynamic_cast<const TdxSpreadSheetFormatHandle*>(&AItem);
  return other && FData == other->FData;
}

// --- TdxSpreadSheetCurrencyFormatHelper ----------------------------------------------------

TdxSpreadSheetCurrencyFormatHelper::TdxSpreadSheetCurrencyFormatHelper(UString ACurrencySymbol,
                                                                       int APositiveFormat,
                                                                       int ANegativeFormat)
    : FCurrencySymbol(std::move(ACurrencySymbol)),
      FPositiveFormat(APositiveFormat),
      FNegativeFormat(ANegativeFormat) {}

TdxSpreadSheetCurrencyFormatHelper::TdxSpreadSheetCurrencyFormatHelper(
    const TFormatSettings& ASettings)
    : TdxSpreadSheetCurrencyFormatHelper(ASettings.CurrencyString, ASettings.CurrencyFormat,
                                         ASettings.NegCurrFormat) {}

// Used by GetSymbol to decide whether a hidden symbol still reserves its width after the value.
bool TdxSpreadSheetCurrencyFormatHelper::IsSymbolAfterValue(int ANegativeFormat) {
  switch (ANegativeFormat) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 13:
    case 15: return true;
    default: return false;
  }
}

UString TdxSpreadSheetCurrencyFormatHelper::GetSymbol(bool AShown) const {
  // A shown symbol "$" becomes "\"$\"". A hidden single-character symbol in a trailing layout
  // becomes "_$", which in a format code reserves that character's width. Otherwise the result is
  // empty.
  if (AShown) return FCurrencySymbol.empty() ? UString() : u"\"" + FCurrencySymbol + u"\"";
  if (FCurrencySymbol.size() == 1 && IsSymbolAfterValue(FNegativeFormat))
    return u"_" + FCurrencySymbol;
  return UString();
}

UString TdxSpreadSheetCurrencyFormatHelper::GetPositivePart(UStringView APattern,
                                                            UStringView ASymbol) const {
  UString p(APattern), c(ASymbol);
  // With "#,##0" and "\"$\"", layout 2 gives "\"$\" #,##0"; unknown layouts behave like 0.
  switch (FPositiveFormat) {
    case 1: return p + c;
    case 2: return c + u" " + p;
    case 3: return p + u" " + c;
    default: return c + p;  // 0
  }
}

UString TdxSpreadSheetCurrencyFormatHelper::GetNegativePart(UStringView APattern,
                                                            UStringView ASymbol) const {
  // A pattern with a fill asterisk keeps the symbol and the fill in front in the layouts that
  // open with a sign or a parenthesis before the symbol: symbol, "* ", the sign or
  // parenthesis, the rest of the pattern, the closing parenthesis.
  if (!APattern.empty() && APattern[0] == u'*') {
    // The pattern "* #,##0", symbol S and layout 0 give S + "* (#,##0)". The min call keeps substr
    // valid for patterns shorter than 2.
    auto filled = [&](UStringView APrefix, UStringView ASuffix, const UString& ASymbolText) {
      return ASymbolText + UString(APattern.substr(0, 2)) + UString(APrefix) +
             UString(APattern.substr(std::min<size_t>(2, APattern.size()))) + UString(ASuffix);
    };
    switch (FNegativeFormat) {
      case 0: return filled(u"(", u")", UString(ASymbol));
      case 1: return filled(u"-", u"", UString(ASymbol));
      case 14: return filled(u"(", u")", UString(ASymbol) + u" ");
      default: break;
    }
  }
  return NegativeCurrencyLayout(FNegativeFormat, ASymbol, APattern);
}

UString TdxSpreadSheetCurrencyFormatHelper::GetFormatCode(int AFormatCodeID) const {
  static const UString kCurrency = u"%0:s_);%1:s";
  static const UString kCurrencyRed = u"%0:s_);[Red]%1:s";
  static const UString kAccounting = u"_(%0:s_);_(%1:s;_(%2:s_);_(@_)";
  UString code, first, second;
  // The symbol is always shown for currency codes; among accounting codes, only 42 and 44 show it.
  bool shown = true;
  switch (AFormatCodeID) {
    case 5:
      code = kCurrency;
      first = u"#,##0";
      break;
    case 6:
      code = kCurrencyRed;
      first = u"#,##0";
      break;
    case 7:
      code = kCurrency;
      first = u"#,##0.00";
      break;
    case 8:
      code = kCurrencyRed;
      first = u"#,##0.00";
      break;
    case 41:
    case 42:
      code = kAccounting;
      first = u"* #,##0";
      second = u"* \"-\"";
      shown = AFormatCodeID == 42;
      break;
    case 43:
    case 44:
      code = kAccounting;
      first = u"* #,##0.00";
      second = u"* \"-\"??";
      shown = AFormatCodeID == 44;
      break;
    // Any other ID has no generated code and yields an empty string.
    default: return UString();
  }
  UString symbol = GetSymbol(shown);
  // For ID 41 with a one-character symbol and negative layouts 0 and 1: the symbol is empty, %0
  // becomes "* #,##0", %1 becomes "* -#,##0", and %2 becomes "* \"-\"". The result is _(*
  // #,##0_);_(* -#,##0;_(* "-"_);_(@_).
  code = StringReplaceAll(code, u"%0:s", GetPositivePart(first, symbol));
  code = StringReplaceAll(code, u"%1:s", GetNegativePart(first, symbol));
  return StringReplaceAll(code, u"%2:s", GetPositivePart(second, symbol));
}

// --- TdxSpreadSheetPredefinedFormats -------------------------------------------------------

TdxSpreadSheetPredefinedFormats::~TdxSpreadSheetPredefinedFormats() { Release(); }

void TdxSpreadSheetPredefinedFormats::Add(TdxSpreadSheetFormatHandle* AHandle) {
  // Each stored handle holds one reference until Release.
  AHandle->AddRef();
  FItems.push_back(AHandle);
}

void TdxSpreadSheetPredefinedFormats::Release() {
  // Clearing after the release makes a second call, such as the one from the destructor, do
  // nothing.
  for (TdxSpreadSheetFormatHandle* handle : FItems) handle->Release();
  FItems.clear();
}

// Linear search for an exact code match; returns -1 when no handle matches.
int TdxSpreadSheetPredefinedFormats::GetIDByFormatCode(UStringView ACode) const {
  for (TdxSpreadSheetFormatHandle* handle : FItems)
    if (handle->FormatCode() == ACode) return handle->FormatCodeID();
  return -1;
}

TdxSpreadSheetFormatHandle* TdxSpreadSheetPredefinedFormats::GetFormatHandleByID(int AID) const {
  for (TdxSpreadSheetFormatHandle* handle : FItems)
    if (handle->FormatCodeID() == AID) return handle;
  return nullptr;
}

bool TdxSpreadSheetPredefinedFormats::Contains(const TdxSpreadSheetFormatHandle* AHandle) const {
  return std::find(FItems.begin(), FItems.end(), AHandle) != FItems.end();
}

// --- TdxSpreadSheetFormats ---------------------------------------------------------------

TdxSpreadSheetFormats::TdxSpreadSheetFormats(const TFormatSettings& ASettings,
                                             TdxSpreadSheetCellStyles* AStyles)
    : FStyles(AStyles) {
  TdxSpreadSheetCurrencyFormatHelper currency(ASettings);
  struct TBuiltIn {
    int ID;
    const char16_t* Code;  // none: generated from the regional settings
  };
  // Entries are registered in array order, not ID order; a null code marks the IDs generated from
  // the regional settings.
  static const TBuiltIn kBuiltIn[] = {
      {0, u"GENERAL"},
      {1, u"0"},
      {2, u"0.00"},
      {3, u"#,##0"},
      {4, u"#,##0.00"},
      {5, nullptr},
      {6, nullptr},
      {7, nullptr},
      {8, nullptr},
      {41, nullptr},
      {42, nullptr},
      {43, nullptr},
      {44, nullptr},
      {9, u"0%"},
      {10, u"0.00%"},
      {11, u"0.00E+00"},
      {12, u"# ?/?"},
      {13, u"# ?\?/??"},
      {14, u"m/d/yy"},
      {15, u"d-mmm-yy"},
      {16, u"d-mmm"},
      {17, u"mmm-yy"},
      {18, u"h:mm AM/PM"},
      {19, u"h:mm:ss AM/PM"},
      {20, u"h:mm"},
      {21, u"h:mm:ss"},
      {22, u"m/d/yy h:mm"},
      {37, u"#,##0_);(#,##0)"},
      {38, u"#,##0_);[Red](#,##0)"},
      {39, u"#,##0.00_);(#,##0.00)"},
      {40, u"#,##0.00_);[Red](#,##0.00)"},
      {45, u"mm:ss"},
      {46, u"[h]:mm:ss"},
      {47, u"mm:ss.0"},
      {48, u"##0.0E+0"},
      {49, u"@"},
  };
  for (const TBuiltIn& b : kBuiltIn) {
    UString code = b.Code ? UString(b.Code) : currency.GetFormatCode(b.ID);
    FPredefinedFormats.Add(AddFormat(code, b.ID));
  }
  // The handle with ID 0, "GENERAL", is the default format.
  FDefaultFormat = FPredefinedFormats.GetFormatHandleByID(0);
}

TdxSpreadSheetFormats::~TdxSpreadSheetFormats() {
  // The predefined references are dropped before Clear empties the table.
  FPredefinedFormats.Release();
  Clear();
}

TdxSpreadSheetFormatHandle* TdxSpreadSheetFormats::AddFormat(UStringView AFormatCode,
                                                             int AFormatCodeID) {
  auto handle = std::make_unique<TdxSpreadSheetFormatHandle>(UString(AFormatCode), AFormatCodeID);
  // The hash is computed from the code before the handle is handed to CheckAndAddItem.
  handle->CalculateHash();
  return static_cast<TdxSpreadSheetFormatHandle*>(CheckAndAddItem(std::move(handle)));
}

bool TdxSpreadSheetFormats::IsCustom(const TdxSpreadSheetFormatHandle* AFormat) const {
  // A handle is custom when its ID is negative, when its code depends on the regional settings, or
  // when it is not one of the predefined handles. For example, a separate handle that carries ID 3
  // still counts as custom.
  return AFormat->FormatCodeID() < 0 || AFormat->IsLocalized() ||
         !FPredefinedFormats.Contains(AFormat);
}

}  // namespace halvenk
