/*
 * Holds a grid's levels, active level, enabled flag, update and export counters, font, skin and
 * client size, and reports each change to the registered listeners through Notify. The grid owns
 * its levels. A view set on a level is linked back to the grid and the level, and a table view is
 * also sized to the grid's client size. A font or skin change re-lays out every table view before
 * listeners hear gcLook. Begin/End pairs nest, and listeners hear only the outermost step of each
 * pair.
 */
#include "platform/grid/cxGrid.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"

namespace halvenk {

void TcxGridLevel::SetGridView(std::unique_ptr<TcxCustomGridView> AView) {
  FView = std::move(AView);
  // ViewAttached runs before Notify, so listeners already see the view linked to its grid and
  // level and sized; a null view still notifies.
  if (FView) FGrid.ViewAttached(*FView, *this);
  FGrid.Notify(TcxGridChange::gcActiveLevel);
}

TcxGrid::TcxGrid() : FFont(dxSkinSharp().Font), FSkin(&dxSkinSharp()) {}

TcxGrid::~TcxGrid() {
  FListeners.clear();
  FLevels.clear();
}

TcxGridLevel& TcxGrid::AddLevel(UStringView AName) {
  FLevels.push_back(std::make_unique<TcxGridLevel>(*this, AName));
  Notify(TcxGridChange::gcActiveLevel);
  return *FLevels.back();
}

TcxGridLevel* TcxGrid::Levels(int AIndex) const {
  // An index outside 0..LevelCount()-1 raises, e.g. index 3 on a grid with 3 levels.
  if (AIndex < 0 || AIndex >= LevelCount()) RaiseListIndexError(AIndex);
  return FLevels[size_t(AIndex)].get();
}

TcxGridLevel* TcxGrid::ActiveLevel() const {
  // Without an explicit choice the first level is active; with no levels there is none.
  if (FActiveLevel) return FActiveLevel;
  return FLevels.empty() ? nullptr : FLevels.front().get();
}

void TcxGrid::SetActiveLevel(TcxGridLevel* ALevel) {
  // A null level is accepted and clears the choice, falling back to the first level.
  if (ALevel && &ALevel->Grid() != this)
    throw EArgumentException(u"The level belongs to another grid");
  FActiveLevel = ALevel;
  Notify(TcxGridChange::gcActiveLevel);
}

TcxCustomGridView* TcxGrid::ActiveView() const {
  TcxGridLevel* level = ActiveLevel();
  return level ? level->GridView() : nullptr;
}

TcxGridTableView* TcxGrid::ActiveTableView() const {
  return dynamic_cast<TcxGridTableView*>(ActiveView());
}

void TcxGrid::SetEnabled(bool AEnabled) {
  if (FEnabled == AEnabled) return;
  FEnabled = AEnabled;
  Notify(TcxGridChange::gcEnabled);
}

void TcxGrid::BeginUpdate() {
  // Only the 0→1 step notifies: Begin, Begin, End, End notifies at the first Begin and the last
  // End.
  if (FUpdateCount++ == 0) Notify(TcxGridChange::gcUpdateLock);
}

void TcxGrid::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the counter never goes below zero.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) Notify(TcxGridChange::gcUpdateLock);
}

void TcxGrid::BeginExport() {
  if (FExportCount++ == 0) Notify(TcxGridChange::gcExport);
}

void TcxGrid::EndExport() {
  if (FExportCount <= 0) return;
  if (--FExportCount == 0) Notify(TcxGridChange::gcExport);
}

void TcxGrid::SetFont(const TFontDesc& AFont) {
  if (FFont == AFont) return;
  FFont = AFont;
  LookChanged();
}

void TcxGrid::SetSkinName(UStringView AName) {
  const TdxSkin* skin = dxSkinByName(AName);
  // An unknown name throws before FSkin changes; the same skin again skips the re-layout.
  if (!skin) throw EArgumentException(u"Unknown skin: " + UString(AName));
  if (skin == FSkin) return;
  FSkin = skin;
  LookChanged();
}

void TcxGrid::LookChanged() {
  for (auto& level : FLevels)
    if (auto* view = dynamic_cast<TcxGridTableView*>(level->GridView())) view->LayoutChanged();
  Notify(TcxGridChange::gcLook);
}

void TcxGrid::SetSize(int AWidth, int AHeight) {
  // Negative sizes are clamped to 0 before being passed to the views.
  FWidth = std::max(0, AWidth);
  FHeight = std::max(0, AHeight);
  for (auto& level : FLevels)
    if (auto* view = dynamic_cast<TcxGridTableView*>(level->GridView()))
      view->SetSize(FWidth, FHeight);
}

void TcxGrid::ViewAttached(TcxCustomGridView& AView, TcxGridLevel& ALevel) {
  AView.FGrid = this;
  AView.FLevel = &ALevel;
  if (auto* table = dynamic_cast<TcxGridTableView*>(&AView)) table->SetSize(FWidth, FHeight);
}

void TcxGrid::AddListener(IcxGridListener* AListener) {
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end())
    FListeners.push_back(AListener);
}

void TcxGrid::RemoveListener(IcxGridListener* AListener) {
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), AListener), FListeners.end());
}

void TcxGrid::Notify(TcxGridChange AChange) {
  // Iterates a copy so a callback may add or remove listeners. A listener removed earlier in the
  // same pass is skipped, and one added during the pass is first called at the next Notify.
  std::vector<IcxGridListener*> copy = FListeners;
  for (IcxGridListener* l : copy)
    if (std::find(FListeners.begin(), FListeners.end(), l) != FListeners.end())
      l->GridChanged(*this, AChange);
}

}  // namespace halvenk
