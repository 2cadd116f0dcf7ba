/*
 * Turns the pixel edges the export object registers into sorted column and row scales, gives the
 * provider the sheet size, widths and heights, and converts pixel rectangles into cell ranges by
 * bisecting the scales. The provider cache owns both scales and the provider. The adapter holds a
 * pointer to that cache: it adds edges to the scales while items are built, and it forwards every
 * cell and style operation to the provider. The conversions need arranged scales, so
 * PrepareToExport must run between collecting edges and writing cells. Commit empties the scales
 * before the provider saves.
 */
#include "export/grid/cxGridExportScales.h"

#include <algorithm>
#include <thread>

#include "export/workbook/dxSpreadSheetTypes.h"
#include "platform/rtl/Format.h"

namespace halvenk {

// --- Scale ------------------------------------------------------------------------------------

namespace {

// Sorts slices of the list on worker threads and merges them; the threads end before it
// returns, and the result equals a sequential sort.
void ParallelSort(TcxLargeVector<int32_t>& AItems) {
  // Always between two and eight slices, whatever the hardware reports; hardware_concurrency may
  // report 0, which the clamp raises to 2.
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
  const size_t n = AItems.size();
  std::vector<size_t> bounds;
  // threads + 1 bounds split the list into near-equal slices: 10 items on 4 threads give bounds 0,
  // 2, 5, 7, 10.
  for (size_t i = 0; i <= threads; ++i) bounds.push_back(n * i / threads);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < threads; ++i)
    workers.emplace_back([&AItems, b = bounds[i], e = bounds[i + 1]] {
      std::sort(AItems.begin() + std::ptrdiff_t(b), AItems.begin() + std::ptrdiff_t(e));
    });
  // Every slice must be sorted before merging starts; the joins also make the workers' writes
  // visible to this thread.
  for (std::thread& t : workers) t.join();
  // Merges neighbouring sorted runs in pairs, doubling the run width on each pass. With 3 slices
  // bounded 0, 3, 6, 9: width 1 merges [0,3) with [3,6), and width 2 merges [0,6) with [6,9).
  for (size_t width = 1; width < threads; width *= 2)
    for (size_t i = 0; i + width < threads; i += 2 * width) {
      const size_t first = bounds[i], middle = bounds[i + width];
      // When the slice count is not a power of two, the right run may be shorter than width
      // slices; min keeps last at the end of the list.
      const size_t last = bounds[std::min(i + 2 * width, threads)];
      std::inplace_merge(AItems.begin() + std::ptrdiff_t(first),
                         AItems.begin() + std::ptrdiff_t(middle),
                         AItems.begin() + std::ptrdiff_t(last));
    }
}

}  // namespace

void TcxExportScale::Arrange(TSortMode AMode) {
  // The rows of a list arrive in order, so a large row scale is usually sorted already.
  const bool parallel = AMode == TSortMode::Parallel ||
                        (AMode == TSortMode::Auto && Count() > cxParallelSortThreshold);
  // In Auto mode a list that is already sorted is left as it is, even a large one, because
  // is_sorted costs one pass while a sort costs far more; Sequential and Parallel always sort.
  if (AMode == TSortMode::Auto && std::is_sorted(FItems.begin(), FItems.end())) {
    // nothing to sort
  } else if (parallel) {
    ParallelSort(FItems);
  } else {
    std::sort(FItems.begin(), FItems.end());
  }
  // After this each position appears once, which lets IndexOfEx return the single matching index
  // and lets GetVisibleCount count the cells between distinct edges.
  FItems.erase(std::unique(FItems.begin(), FItems.end()), FItems.end());
}

int TcxExportScale::IndexOfEx(int32_t AValue, int AFirstIndex, int ALastIndex) const {
  int l = AFirstIndex, h = ALastIndex;
  while (l <= h) {
    const int i = l + (h - l) / 2;
    // The difference is taken in 64 bits because two 32-bit positions of opposite sign, such as
    // 2e9 and -2e9, would overflow an int.
    const int64_t c = int64_t(Items(i)) - AValue;
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      // Positions are distinct after Arrange, so the first equal item found is the only one.
      if (c == 0) return i;
    }
  }
  // Reached for a position that was never registered, or one outside the searched index range; the
  // message gives the pixel position, not an index.
  throw EListError(Format(u"List index out of bounds (%d)", {AValue}));
}

void TcxExportScale::GetPosition(int32_t AValue1, int32_t AValue2, int& AIndex1,
                                 int& AIndex2) const {
  // The second edge is searched only from the first edge's index onward, so a right or bottom edge
  // that lies before the left or top one is not found and raises.
  AIndex1 = IndexOf(AValue1);
  AIndex2 = IndexOfEx(AValue2, AIndex1, Count() - 1);
}

void TcxExportScale::GetPositionEx(int32_t AValue1, int32_t AValue2, int AFirstIndex,
                                   int ALastIndex, int& AIndex1, int& AIndex2) const {
  // Both searches stay inside the caller's index range, and the second one also starts at the
  // first one's index.
  AIndex1 = IndexOfEx(AValue1, AFirstIndex, ALastIndex);
  AIndex2 = IndexOfEx(AValue2, AIndex1, ALastIndex);
}

// --- Provider cache ---------------------------------------------------------------------------

TcxGridExportProviderCache::TcxGridExportProviderCache(std::shared_ptr<IcxExportProvider> AProvider)
    : FProvider(std::move(AProvider)) {
  // Room is reserved up front for 100,000 column and 4,000,000 row positions, 400 KB and 16 MB of
  // 32-bit items; both exceed cxLargeBlockSize, so the memory comes from the system.
  FColumns.SetCapacity(100000);
  FRows.SetCapacity(4000000);
  // Position 0 is always a boundary, so the first column and row start at pixel 0 even when no
  // item starts there; this matches the adapter's bounding rectangle, which contains pixel (0, 0).
  FColumns.Add(0);
  FRows.Add(0);
}

void TcxGridExportProviderCache::PrepareToExport(
    bool ADataOnly, TcxCustomProgressCalculationHelper* AProgressHelper) {
  // The scales are arranged even when nothing is sized, because the adapter's conversions bisect
  // them.
  FColumns.Arrange();
  FRows.Arrange();
  // When nothing was registered, or only data is exported, no range, widths or heights are set;
  // the progress helper still gets an empty stage, so the number of stages does not change.
  if (IsEmpty() || ADataOnly) {
    if (AProgressHelper) AProgressHelper->BeginStage(0), AProgressHelper->EndStage();
    return;
  }
  // Cells are the intervals between boundaries: column boundaries 0, 50, 120 give 2 columns, 50
  // and 70 pixels wide.
  const int columns = FColumns.GetVisibleCount();
  const int rows = FRows.GetVisibleCount();
  // Both limits are checked before SetRange, so a list that is too large raises before anything
  // has reached the provider.
  if (rows > dxSpreadSheetMaxRowCount)
    throw EcxGridExport(
        Format(u"Liste bir çalışma sayfasına sığmıyor: %d satır gerekiyor, bir sayfada en çok %d "
               u"satır olabilir.",
               {rows, dxSpreadSheetMaxRowCount}));
  if (columns > dxSpreadSheetMaxColumnCount)
    throw EcxGridExport(
        Format(u"Liste bir çalışma sayfasına sığmıyor: %d sütun gerekiyor, bir sayfada en çok %d "
               u"sütun olabilir.",
               {columns, dxSpreadSheetMaxColumnCount}));
  FProvider->SetRange(columns, rows, false);
  for (int i = 0; i < columns; ++i) FProvider->SetColumnWidth(i, FColumns.GetDelta(i));
  if (AProgressHelper) AProgressHelper->BeginStage(rows);
  // Heights are set one row at a time, and each row advances the progress helper by one task,
  // matching BeginStage(rows).
  for (int i = 0; i < rows; ++i) {
    FProvider->SetRowHeight(i, FRows.GetDelta(i));
    if (AProgressHelper) AProgressHelper->SetTaskNumber(i + 1);
  }
  if (AProgressHelper) AProgressHelper->EndStage();
}

void TcxGridExportProviderCache::Commit(TcxCustomProgressCalculationHelper* AProgressHelper,
                                        IcxUnknown* AHandler) {
  // The scales are emptied and their memory given back before the provider saves, so no
  // pixel-to-cell conversion can work after Commit.
  FRows.Clear();
  FColumns.Clear();
  FProvider->Commit(AProgressHelper, AHandler);
}

// --- Adapter ----------------------------------------------------------------------------------

UString TcxGridExportProviderAdapter::GetFormatCode(int32_t ACol, int32_t ARow) {
  // Every forwarding method reaches the provider through the cache, which owns the shared pointer;
  // the adapter holds no provider of its own.
  return FProviderCache->Provider().GetFormatCode(ACol, ARow);
}

TcxCacheCellStyle TcxGridExportProviderAdapter::GetStyle(int32_t AStyleIndex) {
  return FProviderCache->Provider().GetStyle(AStyleIndex);
}

bool TcxGridExportProviderAdapter::IsGraphicsSupported() {
  return FProviderCache->Provider().SupportGraphic();
}

bool TcxGridExportProviderAdapter::IsRTFSupported() {
  return FProviderCache->Provider().SupportRTF();
}

int32_t TcxGridExportProviderAdapter::RegisterStyle(const TcxCacheCellStyle& AStyle) {
  return FProviderCache->Provider().RegisterStyle(AStyle);
}

void TcxGridExportProviderAdapter::SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) {
  FProviderCache->Provider().SetCellStyle(AArea, AStyleIndex);
}

void TcxGridExportProviderAdapter::SetCellStyle(int32_t AGlobalCol, int32_t AGlobalRow,
                                                int32_t AStyleIndex) {
  FProviderCache->Provider().SetCellStyle(AGlobalCol, AGlobalRow, AStyleIndex);
}

void TcxGridExportProviderAdapter::SetCellValue(int32_t AGlobalCol, int32_t AGlobalRow,
                                                const Variant& AValue,
                                                UStringView AValueDisplayFormat,
                                                TcxValueDisplayFormatType AValueDisplayFormatType) {
  FProviderCache->Provider().SetCellValue(AGlobalCol, AGlobalRow, AValue, AValueDisplayFormat,
                                          AValueDisplayFormatType);
}

void TcxGridExportProviderAdapter::SetCellValueAndStyle(
    const TcxExportRect& AArea, const Variant& AValue, UStringView AValueDisplayFormat,
    TcxValueDisplayFormatType AValueDisplayFormatType, int32_t AStyleIndex) {
  FProviderCache->Provider().SetCellValueAndStyle(AArea, AValue, AValueDisplayFormat,
                                                  AValueDisplayFormatType, AStyleIndex);
}

void TcxGridExportProviderAdapter::SetCellValueAsFormula(int32_t AGlobalCol, int32_t AGlobalRow,
                                                         UStringView AValue,
                                                         UStringView ADisplayText,
                                                         UStringView AFormatCode,
                                                         char16_t AListSeparator) {
  FProviderCache->Provider().SetCellValueAsFormula(AGlobalCol, AGlobalRow, AValue, ADisplayText,
                                                   AFormatCode, AListSeparator);
}

void TcxGridExportProviderAdapter::SetDefaultStyle(const TcxCacheCellStyle& AStyle) {
  FProviderCache->Provider().SetDefaultStyle(AStyle);
}

void TcxGridExportProviderAdapter::AddOutlineGroup(int32_t AStart, int32_t AFinish) {
  FProviderCache->Provider().AddOutlineGroup(AStart, AFinish);
}

void TcxGridExportProviderAdapter::ApplyBestFit() { FProviderCache->Provider().ApplyBestFit(); }

void TcxGridExportProviderAdapter::FreezePanes(int32_t ACol, int32_t ARow) {
  FProviderCache->Provider().FreezePanes(ACol, ARow);
}

TcxExportRect TcxGridExportProviderAdapter::RealBoundsToLogicalBounds(const TcxRect& ABounds) {
  TcxExportRect r;
  // Both edges must be registered positions, or EListError is raised. With column boundaries 0,
  // 50, 120, x from 50 to 120 becomes Left 1, Right 2: the range is half-open, and Right is the
  // index of the closing boundary.
  FProviderCache->Columns().GetPosition(ABounds.Left, ABounds.Right, r.Left, r.Right);
  FProviderCache->Rows().GetPosition(ABounds.Top, ABounds.Bottom, r.Top, r.Bottom);
  return r;
}

TcxExportRect TcxGridExportProviderAdapter::RealBoundsToLogicalBoundsEx(
    const TcxRect& ABounds, const TcxExportRect& ASearchArea) {
  TcxExportRect r;
  // One of 64 remembered lookups, picked by a hash of the two edges: edges 10 and 60 give (10 * 31
  // + 60) % 64 = 50. A colliding pair simply replaces the entry.
  TLookup& columns = FRecentColumns[(uint32_t(ABounds.Left) * 31u + uint32_t(ABounds.Right)) %
                                    FRecentColumns.size()];
  // A remembered result is reused only for the same edges and the same search area, because
  // GetPositionEx's answer depends on both.
  if (columns.Value1 != ABounds.Left || columns.Value2 != ABounds.Right ||
      columns.First != ASearchArea.Left || columns.Last != ASearchArea.Right) {
    int index1 = 0, index2 = 0;
    FProviderCache->Columns().GetPositionEx(ABounds.Left, ABounds.Right, ASearchArea.Left,
                                            ASearchArea.Right, index1, index2);
    columns =
        TLookup{ABounds.Left, ABounds.Right, ASearchArea.Left, ASearchArea.Right, index1, index2};
  }
  r.Left = columns.Index1;
  r.Right = columns.Index2;
  // Rows keep only the last lookup: the cells of one row share its top and bottom, so consecutive
  // conversions mostly repeat it.
  TLookup& rows = FLastRows;
  if (rows.Value1 != ABounds.Top || rows.Value2 != ABounds.Bottom ||
      rows.First != ASearchArea.Top || rows.Last != ASearchArea.Bottom) {
    // The indexes are written straight into the remembered entry, and the entry is then stored
    // again with its new keys.
    FProviderCache->Rows().GetPositionEx(ABounds.Top, ABounds.Bottom, ASearchArea.Top,
                                         ASearchArea.Bottom, rows.Index1, rows.Index2);
    rows = TLookup{ABounds.Top,        ABounds.Bottom, ASearchArea.Top,
                   ASearchArea.Bottom, rows.Index1,    rows.Index2};
  }
  r.Top = rows.Index1;
  r.Bottom = rows.Index2;
  return r;
}

}  // namespace halvenk
