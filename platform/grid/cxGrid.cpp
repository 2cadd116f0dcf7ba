#include "platform/grid/cxGrid.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"

namespace halvenk {

void TcxGridLevel::SetGridView(std::unique_ptr<TcxCustomGridView> view) {
  view_ = std::move(view);
  if (view_) grid_.ViewAttached(*view_, *this);
  grid_.Notify(TcxGridChange::gcActiveLevel);
}

TcxGrid::TcxGrid() : font_(dxSkinSharp().Font), skin_(&dxSkinSharp()) {}

TcxGrid::~TcxGrid() {
  listeners_.clear();
  levels_.clear();
}

TcxGridLevel& TcxGrid::AddLevel(UStringView name) {
  levels_.push_back(std::make_unique<TcxGridLevel>(*this, name));
  Notify(TcxGridChange::gcActiveLevel);
  return *levels_.back();
}

TcxGridLevel* TcxGrid::Levels(int index) const {
  if (index < 0 || index >= LevelCount()) RaiseListIndexError(index);
  return levels_[size_t(index)].get();
}

TcxGridLevel* TcxGrid::ActiveLevel() const {
  if (active_level_) return active_level_;
  return levels_.empty() ? nullptr : levels_.front().get();
}

void TcxGrid::SetActiveLevel(TcxGridLevel* level) {
  if (level && &level->Grid() != this) throw EArgumentException(u"The level belongs to another grid");
  active_level_ = level;
  Notify(TcxGridChange::gcActiveLevel);
}

TcxCustomGridView* TcxGrid::ActiveView() const {
  TcxGridLevel* level = ActiveLevel();
  return level ? level->GridView() : nullptr;
}

TcxGridTableView* TcxGrid::ActiveTableView() const {
  return dynamic_cast<TcxGridTableView*>(ActiveView());
}

void TcxGrid::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Notify(TcxGridChange::gcEnabled);
}

void TcxGrid::BeginUpdate() {
  if (update_count_++ == 0) Notify(TcxGridChange::gcUpdateLock);
}

void TcxGrid::EndUpdate() {
  if (update_count_ <= 0) return;
  if (--update_count_ == 0) Notify(TcxGridChange::gcUpdateLock);
}

void TcxGrid::BeginExport() {
  if (export_count_++ == 0) Notify(TcxGridChange::gcExport);
}

void TcxGrid::EndExport() {
  if (export_count_ <= 0) return;
  if (--export_count_ == 0) Notify(TcxGridChange::gcExport);
}

void TcxGrid::SetFont(const TFontDesc& font) {
  if (font_ == font) return;
  font_ = font;
  LookChanged();
}

void TcxGrid::SetSkinName(UStringView name) {
  const TdxSkin* skin = dxSkinByName(name);
  if (!skin) throw EArgumentException(u"Unknown skin: " + UString(name));
  if (skin == skin_) return;
  skin_ = skin;
  LookChanged();
}

void TcxGrid::LookChanged() {
  for (auto& level : levels_)
    if (auto* view = dynamic_cast<TcxGridTableView*>(level->GridView())) view->LayoutChanged();
  Notify(TcxGridChange::gcLook);
}

void TcxGrid::SetSize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  for (auto& level : levels_)
    if (auto* view = dynamic_cast<TcxGridTableView*>(level->GridView())) view->SetSize(width_, height_);
}

void TcxGrid::ViewAttached(TcxCustomGridView& view, TcxGridLevel& level) {
  view.grid_ = this;
  view.level_ = &level;
  if (auto* table = dynamic_cast<TcxGridTableView*>(&view)) table->SetSize(width_, height_);
}

void TcxGrid::AddListener(IcxGridListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void TcxGrid::RemoveListener(IcxGridListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TcxGrid::Notify(TcxGridChange change) {
  std::vector<IcxGridListener*> copy = listeners_;
  for (IcxGridListener* l : copy)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->GridChanged(*this, change);
}

}  // namespace halvenk
