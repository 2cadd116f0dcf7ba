// From pixel rectangles to sheet cells. Every distinct left or right edge of the rectangles the
// layout registers becomes a column boundary, every distinct top or bottom edge a row boundary;
// the two sorted lists of boundaries are the scales. A rectangle then covers whole columns and
// rows, and a column's width (a row's height) is the pixel distance between its boundaries, so
// the sheet has the grid's geometry. The adapter is the export object's only door to the
// provider: it records the bounds of every item, turns rectangles into cell ranges and passes
// cell, style and size operations on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/grid/cxGridExportMemory.h"
#include "export/provider/cxExport.h"
#include "platform/grid/cxGridTypes.h"

namespace halvenk {

// Raised by the grid export: an unsupported view, a layout that does not fit a worksheet.
class EcxGridExport : public Exception {
 public:
  using Exception::Exception;
};

// A growable list of 32-bit integers: before an addition that leaves fewer than 2 free places,
// the capacity becomes the larger of twice the count and 1024.
class TcxExportIntList {
 public:
  void Add(int32_t AValue) {
    CheckCapacity();
    FItems.push_back(AValue);
  }
  void AddPairs(int32_t AValue1, int32_t AValue2) {
    CheckCapacity();
    FItems.push_back(AValue1);
    FItems.push_back(AValue2);
  }
  int Count() const { return int(FItems.size()); }
  int32_t Items(int AIndex) const { return FItems[size_t(AIndex)]; }
  size_t Capacity() const { return FItems.capacity(); }
  void SetCapacity(size_t ACapacity) { FItems.reserve(ACapacity); }
  // Empties the list and gives its memory back.
  void Clear() { TcxLargeVector<int32_t>().swap(FItems); }

 protected:
  void CheckCapacity() {
    if (FItems.capacity() - FItems.size() < 2)
      FItems.reserve(std::max<size_t>(FItems.size() * 2, 1024));
  }
  TcxLargeVector<int32_t> FItems;
};

// Pixel positions: collected in any order with duplicates, then arranged (ascending, distinct).
class TcxExportScale : public TcxExportIntList {
 public:
  // Lists longer than this are sorted on worker threads.
  static constexpr int cxParallelSortThreshold = 10000;
  enum class TSortMode : uint8_t { Auto, Sequential, Parallel };

  // Sorts ascending and keeps the first of every run of equal values.
  void Arrange(TSortMode AMode = TSortMode::Auto);
  // The index of a position in the arranged list, searched between two indexes (both
  // included); EListError "List index out of bounds (%d)" with the position when absent.
  int IndexOf(int32_t AItem) const { return IndexOfEx(AItem, 0, GetVisibleCount()); }
  int IndexOfEx(int32_t AValue, int AFirstIndex, int ALastIndex) const;
  void GetPosition(int32_t AValue1, int32_t AValue2, int& AIndex1, int& AIndex2) const;
  void GetPositionEx(int32_t AValue1, int32_t AValue2, int AFirstIndex, int ALastIndex,
                     int& AIndex1, int& AIndex2) const;
  // Cells between neighbouring positions, and the pixel size of one.
  int GetVisibleCount() const { return Count() - 1; }
  int32_t GetDelta(int AIndex) const { return Items(AIndex + 1) - Items(AIndex); }
};

// The provider of one export and its two scales; passes the column widths and row heights on.
class TcxGridExportProviderCache {
 public:
  explicit TcxGridExportProviderCache(std::shared_ptr<IcxExportProvider> AProvider);

  // Arranges the scales; unless nothing was registered or only data is exported, checks that
  // the cells fit a worksheet (EcxGridExport naming the count and the limit, before anything
  // reaches the provider) and gives the provider the range and every width and height. With a
  // progress helper, this is one stage of it, a row's height one task.
  void PrepareToExport(bool ADataOnly,
                       TcxCustomProgressCalculationHelper* AProgressHelper = nullptr);
  // Empties the scales, then the provider writes the file.
  void Commit(TcxCustomProgressCalculationHelper* AProgressHelper, IcxUnknown* AHandler);
  // Either scale has no interval.
  bool IsEmpty() const { return FColumns.GetVisibleCount() <= 0 || FRows.GetVisibleCount() <= 0; }

  TcxExportScale& Columns() { return FColumns; }
  TcxExportScale& Rows() { return FRows; }
  IcxExportProvider& Provider() { return *FProvider; }
  const std::shared_ptr<IcxExportProvider>& ProviderPtr() const { return FProvider; }

 private:
  TcxExportScale FColumns;
  std::shared_ptr<IcxExportProvider> FProvider;
  TcxExportScale FRows;
};

// What the export object asks of the sheet: registered bounds, conversions from pixels to
// cells, and the provider operations it uses.
class IcxGridExportProviderAdapter {
 public:
  virtual ~IcxGridExportProviderAdapter() = default;
  virtual TcxRect GetBoundingRect() = 0;
  virtual TcxExportRect GetDimensions() = 0;
  virtual UString GetFormatCode(int32_t ACol, int32_t ARow) = 0;
  virtual TcxCacheCellStyle GetStyle(int32_t AStyleIndex) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool IsGraphicsSupported() = 0;
  virtual bool IsRTFSupported() = 0;
  virtual int32_t RegisterStyle(const TcxCacheCellStyle& AStyle) = 0;
  virtual void SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) = 0;
  virtual void SetCellStyle(int32_t AGlobalCol, int32_t AGlobalRow, int32_t AStyleIndex) = 0;
  virtual void SetCellValue(int32_t AGlobalCol, int32_t AGlobalRow, const Variant& AValue,
                            UStringView AValueDisplayFormat,
                            TcxValueDisplayFormatType AValueDisplayFormatType) = 0;
  virtual void SetCellValueAsFormula(int32_t AGlobalCol, int32_t AGlobalRow, UStringView AValue,
                                     UStringView ADisplayText, UStringView AFormatCode,
                                     char16_t AListSeparator) = 0;
  // SetCellValue into the area's top-left cell, then SetCellStyle of the area.
  virtual void SetCellValueAndStyle(const TcxExportRect& AArea, const Variant& AValue,
                                    UStringView AValueDisplayFormat,
                                    TcxValueDisplayFormatType AValueDisplayFormatType,
                                    int32_t AStyleIndex) = 0;
  virtual void SetDefaultStyle(const TcxCacheCellStyle& AStyle) = 0;
  virtual void AddBounds(const TcxRect& ABounds) = 0;
  virtual void AddOutlineGroup(int32_t AStart, int32_t AFinish) = 0;
  virtual void AddRangeHorz(int32_t X1, int32_t X2) = 0;
  virtual void AddRangeVert(int32_t Y1, int32_t Y2) = 0;
  virtual void ApplyBestFit() = 0;
  virtual void FreezePanes(int32_t ACol, int32_t ARow) = 0;
  virtual TcxExportRect RealBoundsToLogicalBounds(const TcxRect& ABounds) = 0;
  virtual TcxExportRect RealBoundsToLogicalBoundsEx(const TcxRect& ABounds,
                                                    const TcxExportRect& ASearchArea) = 0;
  virtual void RealRangeToLogicalRangeHorz(int32_t X1, int32_t X2, int& ALogicalX1,
                                           int& ALogicalX2) = 0;
  virtual void RealRangeToLogicalRangeVert(int32_t Y1, int32_t Y2, int& ALogicalY1,
                                           int& ALogicalY2) = 0;
};

// The adapter of a top-level export (this grid has no detail views, so no parent adapter).
class TcxGridExportProviderAdapter final : public IcxGridExportProviderAdapter {
 public:
  explicit TcxGridExportProviderAdapter(TcxGridExportProviderCache& AProviderCache)
      : FProviderCache(&AProviderCache) {}

  TcxRect GetBoundingRect() override { return FBoundingRect; }
  TcxExportRect GetDimensions() override { return RealBoundsToLogicalBounds(FBoundingRect); }
  UString GetFormatCode(int32_t ACol, int32_t ARow) override;
  TcxCacheCellStyle GetStyle(int32_t AStyleIndex) override;
  bool IsEmpty() override { return FBoundingRect.IsEmpty(); }
  bool IsGraphicsSupported() override;
  bool IsRTFSupported() override;
  int32_t RegisterStyle(const TcxCacheCellStyle& AStyle) override;
  void SetCellStyle(const TcxExportRect& AArea, int32_t AStyleIndex) override;
  void SetCellStyle(int32_t AGlobalCol, int32_t AGlobalRow, int32_t AStyleIndex) override;
  void SetCellValue(int32_t AGlobalCol, int32_t AGlobalRow, const Variant& AValue,
                    UStringView AValueDisplayFormat,
                    TcxValueDisplayFormatType AValueDisplayFormatType) override;
  void SetCellValueAsFormula(int32_t AGlobalCol, int32_t AGlobalRow, UStringView AValue,
                             UStringView ADisplayText, UStringView AFormatCode,
                             char16_t AListSeparator) override;
  void SetCellValueAndStyle(const TcxExportRect& AArea, const Variant& AValue,
                            UStringView AValueDisplayFormat,
                            TcxValueDisplayFormatType AValueDisplayFormatType,
                            int32_t AStyleIndex) override;
  void SetDefaultStyle(const TcxCacheCellStyle& AStyle) override;
  void AddBounds(const TcxRect& ABounds) override {
    AddRangeHorz(ABounds.Left, ABounds.Right);
    AddRangeVert(ABounds.Top, ABounds.Bottom);
  }
  void AddOutlineGroup(int32_t AStart, int32_t AFinish) override;
  // A pair just added is not added again: the scales keep each position once, and the cells of
  // a list repeat the same column edges in every row and the same row edges in every cell.
  void AddRangeHorz(int32_t X1, int32_t X2) override {
    FBoundingRect.Left = std::min(FBoundingRect.Left, std::min(X1, X2));
    FBoundingRect.Right = std::max(FBoundingRect.Right, std::max(X1, X2));
    TPair& recent = FRecentHorz[(uint32_t(X1) * 31u + uint32_t(X2)) % FRecentHorz.size()];
    if (recent.Value1 == X1 && recent.Value2 == X2 && recent.Used) return;
    recent = TPair{X1, X2, true};
    FProviderCache->Columns().AddPairs(X1, X2);
  }
  void AddRangeVert(int32_t Y1, int32_t Y2) override {
    FBoundingRect.Top = std::min(FBoundingRect.Top, std::min(Y1, Y2));
    FBoundingRect.Bottom = std::max(FBoundingRect.Bottom, std::max(Y1, Y2));
    if (FRecentVert.Value1 == Y1 && FRecentVert.Value2 == Y2 && FRecentVert.Used) return;
    FRecentVert = TPair{Y1, Y2, true};
    FProviderCache->Rows().AddPairs(Y1, Y2);
  }
  void ApplyBestFit() override;
  void FreezePanes(int32_t ACol, int32_t ARow) override;
  TcxExportRect RealBoundsToLogicalBounds(const TcxRect& ABounds) override;
  TcxExportRect RealBoundsToLogicalBoundsEx(const TcxRect& ABounds,
                                            const TcxExportRect& ASearchArea) override;
  void RealRangeToLogicalRangeHorz(int32_t X1, int32_t X2, int& ALogicalX1,
                                   int& ALogicalX2) override {
    FProviderCache->Columns().GetPosition(X1, X2, ALogicalX1, ALogicalX2);
  }
  void RealRangeToLogicalRangeVert(int32_t Y1, int32_t Y2, int& ALogicalY1,
                                   int& ALogicalY2) override {
    FProviderCache->Rows().GetPosition(Y1, Y2, ALogicalY1, ALogicalY2);
  }

 private:
  TcxRect FBoundingRect;  // starts empty at (0, 0): pixel (0, 0) is always inside
  TcxGridExportProviderCache* FProviderCache;
  struct TPair {
    int32_t Value1 = 0, Value2 = 0;
    bool Used = false;
  };
  std::array<TPair, 64> FRecentHorz{};
  TPair FRecentVert;
  // Lookups remembered: the last vertical one (the cells of a row are converted one after
  // another) and recent horizontal ones (every row has the same column edges).
  struct TLookup {
    int32_t Value1 = 0, Value2 = -1, First = 0, Last = -1;
    int Index1 = 0, Index2 = 0;
  };
  TLookup FLastRows;
  std::array<TLookup, 64> FRecentColumns{};
};

}  // namespace halvenk
