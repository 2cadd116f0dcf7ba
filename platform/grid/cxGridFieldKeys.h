// Per-field precomputation over every row of an open dataset, so that sorting, grouping,
// filtering and best fit over a million rows look at each distinct value once:
// every row gets a 32-bit rank; equal values share a rank, ranks ascend in the sort order of
// the field's kind (texts in Turkish alphabetical order with case breaking ties, numbers and
// date-times by value), and rank 0 is NULL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/rtl/Strings.h"

namespace halvenk {

// A 64-bit hash of a text, four code units at a time; for tables of texts inside the grid.
uint64_t cxHashText(UStringView AText);

class TcxFieldKeys {
 public:
  // Reads the field's values of every row.
  void Build(const IDataSet& ADataset, int AField);

  bool IsText() const { return FIsText; }
  const std::vector<uint32_t>& Ranks() const { return FRanks; }
  uint32_t Rank(int ARecord) const { return FRanks[size_t(ARecord)]; }
  // Ranks in use are 0 .. RankCount() - 1 (rank 0 exists even when no row is NULL).
  uint32_t RankCount() const { return uint32_t(FFirstRow.size()); }
  // The first row (dataset order) holding the value of a rank; -1 for rank 0 without NULLs.
  int FirstRow(uint32_t ARank) const { return FFirstRow[ARank]; }
  // Number of rows holding the value of a rank.
  int RowCount(uint32_t ARank) const { return FRowCount[ARank]; }

 private:
  void BuildText(const IDataSet& ADataset, int AField);
  void BuildNumber(const IDataSet& ADataset, int AField);

  bool FIsText = false;
  std::vector<uint32_t> FRanks;
  std::vector<int32_t> FFirstRow;
  std::vector<int32_t> FRowCount;
};

// Orders texts as AnsiCompareText does, with AnsiCompareStr breaking ties, through
// precomputed collation keys: a key per text whose plain comparison gives that order.
// Build it over every text that will be compared.
class TcxCollationKeys {
 public:
  // Prepares the weights of every code unit that occurs in the texts.
  void Prepare(const std::vector<UStringView>& ATexts);
  // The key of one text (a text of weights); compare keys with <, then break ties with
  // AnsiCompareStr on the texts themselves.
  std::u16string Key(UStringView AText) const;
  void AppendKey(UStringView AText, std::u16string& AOut) const;
  // Whether the prepared code units sort in collation order by their values and no two weigh
  // the same: then plain comparison of the texts is the collation order.
  bool IsIdentity() const { return FIdentity; }

 private:
  std::vector<uint16_t> FWeight;  // per code unit; 0 for code units not prepared
  bool FIdentity = true;
};

}  // namespace halvenk
