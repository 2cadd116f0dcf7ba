#include "platform/grid/cxGridFieldKeys.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <utility>

namespace halvenk {

// Four code units at a time, multiply and fold.
uint64_t cxHashText(UStringView AText) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t(AText.size()) * 0xC2B2AE3D27D4EB4Full);
  const char16_t* p = AText.data();
  size_t n = AText.size();
  while (n >= 4) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    p += 4;
    n -= 4;
  }
  uint64_t tail = 0;
  if (n) std::memcpy(&tail, p, n * sizeof(char16_t));
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

namespace {

// An order-preserving integer image of a double: -0 equals +0, NaN sorts last.
uint64_t SortableBits(double AValue) {
  if (AValue == 0) AValue = 0;
  uint64_t bits = std::bit_cast<uint64_t>(AValue);
  return (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
}

}  // namespace

void TcxCollationKeys::Prepare(const std::vector<UStringView>& ATexts) {
  std::vector<bool> seen(0x10000, false);
  for (UStringView t : ATexts)
    for (char16_t c : t) seen[c] = true;
  std::vector<char16_t> units;
  for (uint32_t c = 0; c < 0x10000; ++c)
    if (seen[c]) units.push_back(char16_t(c));
  // Single code units in the runtime's collation order; units it finds equal share a weight.
  auto compare = [](char16_t a, char16_t b) {
    return AnsiCompareText(UStringView(&a, 1), UStringView(&b, 1));
  };
  std::stable_sort(units.begin(), units.end(),
                   [&](char16_t a, char16_t b) { return compare(a, b) < 0; });
  FWeight.assign(0x10000, 0);
  uint16_t w = 0;
  FIdentity = true;
  for (size_t i = 0; i < units.size(); ++i) {
    if (i == 0 || compare(units[i - 1], units[i]) != 0) ++w;
    else FIdentity = false;  // two code units weigh the same
    if (i > 0 && units[i] < units[i - 1]) FIdentity = false;
    FWeight[units[i]] = w;
  }
}

std::u16string TcxCollationKeys::Key(UStringView AText) const {
  std::u16string key;
  AppendKey(AText, key);
  return key;
}

void TcxCollationKeys::AppendKey(UStringView AText, std::u16string& AOut) const {
  for (char16_t c : AText) AOut.push_back(char16_t(FWeight[c]));
}

namespace {

// The distinct texts of a column in order of first appearance, found through an
// open-addressing table of their hashes; each with its first row and its number of rows.
class TDistinctTexts {
 public:
  // The text's id: its place among the distinct texts, a new one at the end for a new text.
  uint32_t Add(UStringView AText, int ARow) {
    const uint64_t hash = cxHashText(AText);
    size_t slot = Find(hash, AText);
    int32_t id = FSlots[slot];
    if (id < 0) {
      id = int32_t(FTexts.size());
      FTexts.push_back(AText);
      FHashes.push_back(hash);
      FFirstRow.push_back(ARow);
      FRowCount.push_back(0);
      FSlots[slot] = id;
      if (FTexts.size() * 2 > FSlots.size()) Grow();
    }
    ++FRowCount[size_t(id)];
    return uint32_t(id);
  }

  const std::vector<UStringView>& Texts() const { return FTexts; }
  int32_t FirstRow(uint32_t AId) const { return FFirstRow[AId]; }
  int32_t RowCount(uint32_t AId) const { return FRowCount[AId]; }

 private:
  // The slot that holds the text, or the empty slot where it would go.
  size_t Find(uint64_t AHash, UStringView AText) const {
    const size_t mask = FSlots.size() - 1;
    size_t slot = size_t(AHash) & mask;
    while (FSlots[slot] >= 0) {
      const size_t id = size_t(FSlots[slot]);
      if (FHashes[id] == AHash && FTexts[id] == AText) break;
      slot = (slot + 1) & mask;
    }
    return slot;
  }

  // Doubles the table, so that at most half of it is in use.
  void Grow() {
    FSlots.assign(FSlots.size() * 2, -1);
    const size_t mask = FSlots.size() - 1;
    for (size_t i = 0; i < FTexts.size(); ++i) {
      size_t slot = size_t(FHashes[i]) & mask;
      while (FSlots[slot] >= 0) slot = (slot + 1) & mask;
      FSlots[slot] = int32_t(i);
    }
  }

  std::vector<int32_t> FSlots = std::vector<int32_t>(1024, -1);  // ids; -1 for an empty slot
  std::vector<UStringView> FTexts;
  std::vector<uint64_t> FHashes;
  std::vector<int32_t> FFirstRow;
  std::vector<int32_t> FRowCount;
};

// The ids of the texts in collation order: by their collation keys (one buffer), with the
// runtime's comparison breaking ties; texts whose code units already sort in collation order
// (digits, for example) are their own keys.
std::vector<uint32_t> CollationOrder(const std::vector<UStringView>& ATexts) {
  TcxCollationKeys collation;
  collation.Prepare(ATexts);
  std::vector<uint32_t> order(ATexts.size());
  std::iota(order.begin(), order.end(), 0u);
  if (collation.IsIdentity()) {
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return ATexts[a] < ATexts[b]; });
    return order;
  }
  std::u16string buffer;
  std::vector<uint32_t> start(ATexts.size() + 1, 0);
  for (size_t i = 0; i < ATexts.size(); ++i) {
    collation.AppendKey(ATexts[i], buffer);
    start[i + 1] = uint32_t(buffer.size());
  }
  auto key = [&](uint32_t i) {
    return UStringView(buffer).substr(start[i], start[i + 1] - start[i]);
  };
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const UStringView ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    return AnsiCompareStr(ATexts[a], ATexts[b]) < 0;
  });
  return order;
}

}  // namespace

void TcxFieldKeys::Build(const IDataSet& ADataset, int AField) {
  FRanks.clear();
  FFirstRow.clear();
  FRowCount.clear();
  FIsText = IsTextField(ADataset.FieldDef(AField).DataType);
  if (FIsText) BuildText(ADataset, AField);
  else BuildNumber(ADataset, AField);
}

void TcxFieldKeys::BuildText(const IDataSet& ADataset, int AField) {
  const int n = ADataset.RecordCount();
  FRanks.resize(size_t(n));
  constexpr uint32_t kNull = 0xFFFFFFFFu;
  TDistinctTexts distinct;
  std::vector<uint32_t> ids(static_cast<size_t>(n));
  int nulls = 0, first_null = -1;
  for (int row = 0; row < n; ++row) {
    if (ADataset.IsNull(row, AField)) {
      ids[size_t(row)] = kNull;
      if (nulls++ == 0) first_null = row;
      continue;
    }
    ids[size_t(row)] = distinct.Add(ADataset.TextValue(row, AField), row);
  }
  const std::vector<uint32_t> order = CollationOrder(distinct.Texts());
  std::vector<uint32_t> rank_of(order.size());
  FFirstRow.assign(order.size() + 1, -1);
  FRowCount.assign(order.size() + 1, 0);
  FFirstRow[0] = first_null;
  FRowCount[0] = nulls;
  for (size_t r = 0; r < order.size(); ++r) {
    rank_of[order[r]] = uint32_t(r + 1);
    FFirstRow[r + 1] = distinct.FirstRow(order[r]);
    FRowCount[r + 1] = distinct.RowCount(order[r]);
  }
  for (int row = 0; row < n; ++row) {
    const uint32_t id = ids[size_t(row)];
    FRanks[size_t(row)] = id == kNull ? 0 : rank_of[id];
  }
}

void TcxFieldKeys::BuildNumber(const IDataSet& ADataset, int AField) {
  const int n = ADataset.RecordCount();
  FRanks.assign(size_t(n), 0);
  std::vector<std::pair<uint64_t, uint32_t>> values;
  values.reserve(size_t(n));
  int nulls = 0, first_null = -1;
  for (int row = 0; row < n; ++row) {
    if (ADataset.IsNull(row, AField)) {
      if (nulls++ == 0) first_null = row;
      continue;
    }
    values.emplace_back(SortableBits(ADataset.NumberValue(row, AField)), uint32_t(row));
  }
  std::sort(values.begin(), values.end());
  FFirstRow.assign(1, first_null);
  FRowCount.assign(1, nulls);
  uint32_t rank = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i == 0 || values[i].first != values[i - 1].first) {
      ++rank;
      FFirstRow.push_back(int32_t(values[i].second));
      FRowCount.push_back(0);
    }
    FRanks[values[i].second] = rank;
    ++FRowCount[rank];
  }
}

}  // namespace halvenk
