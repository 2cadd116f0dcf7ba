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
  TcxGridLevel(TcxGrid& grid, UStringView name) : Name(name), grid_(grid) {}
  TcxGridLevel(const TcxGridLevel&) = delete;
  TcxGridLevel& operator=(const TcxGridLevel&) = delete;

  UString Name;
  TcxGrid& Grid() const { return grid_; }
  TcxCustomGridView* GridView() const { return view_.get(); }
  void SetGridView(std::unique_ptr<TcxCustomGridView> view);

  template <class TView>
  TView& CreateView(UStringView name = u"") {
    auto view = std::make_unique<TView>();
    view->Name = UString(name);
    TView& result = *view;
    SetGridView(std::move(view));
    return result;
  }

 private:
  TcxGrid& grid_;
  std::unique_ptr<TcxCustomGridView> view_;
};

enum class TcxGridChange : uint8_t { gcEnabled, gcUpdateLock, gcActiveLevel, gcLook, gcExport };

class IcxGridListener {
 public:
  virtual ~IcxGridListener() = default;
  virtual void GridChanged(TcxGrid& grid, TcxGridChange change) = 0;
};

class TcxGrid {
 public:
  TcxGrid();
  ~TcxGrid();
  TcxGrid(const TcxGrid&) = delete;
  TcxGrid& operator=(const TcxGrid&) = delete;

  UString Name;

  TcxGridLevel& AddLevel(UStringView name = u"");
  int LevelCount() const { return int(levels_.size()); }
  TcxGridLevel* Levels(int index) const;  // EListError when out of range
  // The level whose view is shown: the first level unless another was made active.
  TcxGridLevel* ActiveLevel() const;
  void SetActiveLevel(TcxGridLevel* level);
  TcxCustomGridView* ActiveView() const;  // the active level's view, or nullptr
  // The active view when it is a table view, else nullptr.
  TcxGridTableView* ActiveTableView() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Painting lock: while held, the widget does not repaint; the outermost EndUpdate repaints.
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdateLocked() const { return update_count_ > 0; }
  // Export mode: the grid neither repaints nor takes input while an export reads it.
  void BeginExport();
  void EndExport();
  bool IsExporting() const { return export_count_ > 0; }

  // The font of every view (the window's font unless set).
  const TFontDesc& Font() const { return font_; }
  void SetFont(const TFontDesc& font);
  const TdxSkin& Skin() const { return *skin_; }
  const UString& SkinName() const { return skin_->Name; }
  // Unknown names keep the current skin and raise EArgumentException.
  void SetSkinName(UStringView name);
  bool NativeStyle = false;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The client size; every view of the grid lays itself out for it.
  void SetSize(int width, int height);

  void AddListener(IcxGridListener* listener);
  void RemoveListener(IcxGridListener* listener);

 private:
  friend class TcxGridLevel;
  void Notify(TcxGridChange change);
  void ViewAttached(TcxCustomGridView& view, TcxGridLevel& level);
  void LookChanged();

  std::vector<std::unique_ptr<TcxGridLevel>> levels_;
  TcxGridLevel* active_level_ = nullptr;
  bool enabled_ = true;
  int update_count_ = 0;
  int export_count_ = 0;
  TFontDesc font_;
  const TdxSkin* skin_;
  int width_ = 0;
  int height_ = 0;
  std::vector<IcxGridListener*> listeners_;
};

}  // namespace halvenk
