/*
 * Interns cell texts in a hash table: plain strings are keyed by their exact text, rich strings by
 * the text plus each run's start and font identity. Equality requires the same dynamic class, so a
 * rich string never matches a plain one with the same text. A rich string holds a counted
 * reference on each run's font and releases it when destroyed.
 */
#include "export/workbook/dxSpreadSheetStrings.h"

#include <cstring>
#include <typeinfo>

#include "platform/rtl/Exceptions.h"

namespace halvenk {

uint32_t TdxSpreadSheetSharedString::DoCalculateHash() const {
  return TdxHashBuilder().AddString(FValue).Value();
}

bool TdxSpreadSheetSharedString::DoIsEqual(const TdxHashTableItem& AItem) const {
  // Comparing dynamic types first means the cast below only ever sees an item of this same class.
  return typeid(AItem) == typeid(*this) &&
         static_cast<const TdxSpreadSheetSharedString&>(AItem).FValue == FValue;
}

TdxSpreadSheetFormattedSharedString::~TdxSpreadSheetFormattedSharedString() {
  // Changing each handle to null drops the reference that AddRun counted.
  for (TdxSpreadSheetFormattedSharedStringRun& run : FRuns)
    dxChangeHandle<TdxSpreadSheetFontHandle>(run.FontHandle, nullptr);
}

void TdxSpreadSheetFormattedSharedString::AddRun(int AStartIndex,
                                                 TdxSpreadSheetFontHandle* AFontHandle) {
  if (IsInterned()) throw EInvalidOperation(u"An interned string cannot change");
  // With no runs yet the previous start counts as 0, so the first run may start at 1; a start of
  // size + 1 is accepted, e.g. 6 for a five-character text.
  int previous = FRuns.empty() ? 0 : FRuns.back().StartIndex;
  if (AStartIndex <= previous || AStartIndex < 1 || AStartIndex > int(Value().size()) + 1)
    throw EArgumentOutOfRangeException(u"A run must start after the previous one, within the text");
  TdxSpreadSheetFormattedSharedStringRun run;
  run.StartIndex = AStartIndex;
  dxChangeHandle(run.FontHandle, AFontHandle);
  FRuns.push_back(run);
}

uint32_t TdxSpreadSheetFormattedSharedString::DoCalculateHash() const {
  TdxHashBuilder h;
  h.AddString(Value());
  for (const TdxSpreadSheetFormattedSharedStringRun& run : FRuns)
    h.AddInt32(run.StartIndex).AddIdentity(run.FontHandle);
  return h.Value();
}

bool TdxSpreadSheetFormattedSharedString::DoIsEqual(const TdxHashTableItem& AItem) const {
  return TdxSpreadSheetSharedString::DoIsEqual(AItem) &&
         static_cast<const TdxSpreadSheetFormattedSharedString&>(AItem).FRuns == FRuns;
}

TdxSpreadSheetSharedStringTable::~TdxSpreadSheetSharedStringTable() { Clear(); }

TdxSpreadSheetSharedString* TdxSpreadSheetSharedStringTable::Add(UStringView AValue) {
  // A text met before is found without building a candidate entry.
  uint32_t key = TdxHashBuilder().AddString(AValue).Value();
  TdxHashTableItem* found = Find(key, [AValue](const TdxHashTableItem& AItem) {
    // Only plain entries match here, so a rich string with the same text is never returned for a
    // plain request.
    if (typeid(AItem) != typeid(TdxSpreadSheetSharedString)) return false;
    const UString& value = static_cast<const TdxSpreadSheetSharedString&>(AItem).Value();
    // The empty check keeps memcmp from being called with the data of an empty text.
    return value.size() == AValue.size() &&
           (AValue.empty() ||
            std::memcmp(value.data(), AValue.data(), AValue.size() * sizeof(char16_t)) == 0);
  });
  if (found) return static_cast<TdxSpreadSheetSharedString*>(found);
  return Add(std::make_unique<TdxSpreadSheetSharedString>(UString(AValue)));
}

TdxSpreadSheetSharedString* TdxSpreadSheetSharedStringTable::Add(
    std::unique_ptr<TdxSpreadSheetSharedString> AString) {
  // The hash is computed before the entry reaches the table, which places and finds entries by it.
  AString->CalculateHash();
  return static_cast<TdxSpreadSheetSharedString*>(CheckAndAddItem(std::move(AString)));
}

}  // namespace halvenk
