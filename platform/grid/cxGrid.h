// The grid control without its window: levels, each holding one view, the active level, the
// enabled state, the painting lock, export mode, the font and the skin. A widget
// (platform/grid/widget/cxGridWidget.h) shows the active level's view and follows these
// states; the export reads the grid through this interface alone.
#pragma once

#include <memory>
#include <vector>

#include "platform/grid/cxGridTableView.h"
#include "platform/grid/cxGridTableViewInfo.h"
#include "platform/grid/dxSkinSharp.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

class TcxGrid;

class TcxGridLevel {
 public:
  TcxGridLevel(TcxGrid& AGrid, UStringView AName) : Name(AName), FGrid(AGrid) {}
  TcxGridLevel(const TcxGridLevel&) = delete;
  TcxGridLevel& operator=(const TcxGridLevel&) = delete;

  UString Name;
  TcxGrid& Grid() const { return FGrid; }
  TcxCustomGridView* GridView() const { return FView.get(); }
  void SetGridView(std::unique_ptr<TcxCustomGridView> AView);

  template <class TView>
  TView& CreateView(UStringView AName = u"") {
    auto view = std::make_unique<TView>();
    view->Name = UString(AName);
    TView& result = *view;
    SetGridView(std::move(view));
    return result;
  }

 private:
  TcxGrid& FGrid;
  std::unique_ptr<TcxCustomGridView> FView;
};

enum class TcxGridChange : uint8_t { gcEnabled, gcUpdateLock, gcActiveLevel, gcLook, gcExport };

class IcxGridListener {
 public:
  virtual ~IcxGridListener() = default;
  virtual void GridChanged(TcxGrid& AGrid, TcxGridChange AChange) = 0;
};

class TcxGrid {
 public:
  TcxGrid();
  ~TcxGrid();
  TcxGrid(const TcxGrid&) = delete;
  TcxGrid& operator=(const TcxGrid&) = delete;

  UString Name;

  TcxGridLevel& AddLevel(UStringView AName = u"");
  int LevelCount() const { return int(FLevels.size()); }
  TcxGridLevel* Levels(int AIndex) const;  // EListError when out of range
  // The level whose view is shown: the first level unless another was made active.
  TcxGridLevel* ActiveLevel() const;
  void SetActiveLevel(TcxGridLevel* ALevel);
  TcxCustomGridView* ActiveView() const;  // the active level's view, or nullptr
  // The active view when it is a table view, else nullptr.
  TcxGridTableView* ActiveTableView() const;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);

  // Painting lock: while held, the widget does not repaint; the outermost EndUpdate repaints.
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdateLocked() const { return FUpdateCount > 0; }
  // Export mode: the grid neither repaints nor takes input while an export reads it.
  void BeginExport();
  void EndExport();
  bool IsExporting() const { return FExportCount > 0; }

  // The font of every view (the window's font unless set).
  const TFontDesc& Font() const { return FFont; }
  void SetFont(const TFontDesc& AFont);
  const TdxSkin& Skin() const { return *FSkin; }
  const UString& SkinName() const { return FSkin->Name; }
  // Unknown names keep the current skin and raise EArgumentException.
  void SetSkinName(UStringView AName);
  bool NativeStyle = false;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The client size; every view of the grid lays itself out for it.
  void SetSize(int AWidth, int AHeight);

  void AddListener(IcxGridListener* AListener);
  void RemoveListener(IcxGridListener* AListener);

 private:
  friend class TcxGridLevel;
  void Notify(TcxGridChange AChange);
  void ViewAttached(TcxCustomGridView& AView, TcxGridLevel& ALevel);
  void LookChanged();

  std::vector<std::unique_ptr<TcxGridLevel>> FLevels;
  TcxGridLevel* FActiveLevel = nullptr;
  bool FEnabled = true;
  int FUpdateCount = 0;
  int FExportCount = 0;
  TFontDesc FFont;
  const TdxSkin* FSkin;
  int FWidth = 0;
  int FHeight = 0;
  std::vector<IcxGridListener*> FListeners;
};

}  // namespace halvenk
