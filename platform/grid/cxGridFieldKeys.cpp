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
  // Distinct texts in order of first appearance, found through an open-addressing table.
  std::vector<UStringView> texts;
  std::vector<int32_t> first, count;
  std::vector<uint32_t> ids(static_cast<size_t>(n));
  constexpr uint32_t kNull = 0xFFFFFFFFu;
  int nulls = 0, first_null = -1;
  size_t capacity = 1024;
  std::vector<int32_t> slots(capacity, -1);
  std::vector<uint64_t> hashes;
  for (int row = 0; row < n; ++row) {
    if (ADataset.IsNull(row, AField)) {
      ids[size_t(row)] = kNull;
      if (nulls++ == 0) first_null = row;
      continue;
    }
    UStringView text = ADataset.TextValue(row, AField);
    uint64_t h = cxHashText(text);
    size_t mask = capacity - 1, slot = size_t(h) & mask;
    int32_t id = -1;
    while (slots[slot] >= 0) {
      int32_t candidate = slots[slot];
      if (hashes[size_t(candidate)] == h && texts[size_t(candidate)] == text) {
        id = candidate;
        break;
      }
      slot = (slot + 1) & mask;
    }
    if (id < 0) {
      id = int32_t(texts.size());
      texts.push_back(text);
      hashes.push_back(h);
      first.push_back(row);
      count.push_back(0);
      slots[slot] = id;
      if (texts.size() * 2 > capacity) {
        capacity *= 2;
        slots.assign(capacity, -1);
        for (size_t i = 0; i < texts.size(); ++i) {
          size_t s = size_t(hashes[i]) & (capacity - 1);
          while (slots[s] >= 0) s = (s + 1) & (capacity - 1);
          slots[s] = int32_t(i);
        }
      }
    }
    ids[size_t(row)] = uint32_t(id);
    ++count[size_t(id)];
  }
  // Rank the distinct texts in collation order: by their collation keys (one buffer), with
  // the runtime's comparison breaking ties; texts whose code units already sort in collation
  // order (digits, for example) are their own keys.
  TcxCollationKeys collation;
  collation.Prepare(texts);
  std::vector<uint32_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0u);
  if (collation.IsIdentity()) {
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
  } else {
    std::u16string buffer;
    std::vector<uint32_t> start(texts.size() + 1, 0);
    for (size_t i = 0; i < texts.size(); ++i) {
      collation.AppendKey(texts[i], buffer);
      start[i + 1] = uint32_t(buffer.size());
    }
    auto key = [&](uint32_t i) { return UStringView(buffer).substr(start[i], start[i + 1] - start[i]); };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      UStringView ka = key(a), kb = key(b);
      if (ka != kb) return ka < kb;
      return AnsiCompareStr(texts[a], texts[b]) < 0;
    });
  }
  std::vector<uint32_t> rank_of(texts.size());
  FFirstRow.assign(texts.size() + 1, -1);
  FRowCount.assign(texts.size() + 1, 0);
  FFirstRow[0] = first_null;
  FRowCount[0] = nulls;
  for (size_t r = 0; r < order.size(); ++r) {
    rank_of[order[r]] = uint32_t(r + 1);
    FFirstRow[r + 1] = first[order[r]];
    FRowCount[r + 1] = count[order[r]];
  }
  for (int row = 0; row < n; ++row) {
    uint32_t id = ids[size_t(row)];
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
