/*
 * Implements rows and columns of a table sheet, and a row's creation of its cells. Each item keeps
 * its style in one tagged word, FStyleObject. Until Style() is called it holds a bare cell-style
 * handle carrying the item's reference; after that it holds a wrapper's address with bit 0 set,
 * and the wrapper owns the reference and reports a replaced handle as sscStyle. Size, visibility
 * and style changes go through Changed to the view. CreateItem and CreateCell reuse existing items
 * or build new ones and mark the view's dimensions stale. A new cell takes its row's style when
 * that is not the default, else its column's.
 */
#include "export/workbook/dxSpreadSheetTableItems.h"

#include <new>

#include "export/workbook/dxSpreadSheetCellStyle.h"
#include "export/workbook/dxSpreadSheetCore.h"
#include "platform/rtl/Format.h"

namespace halvenk {

// The wrapper a row or column creates on demand: a replaced handle is a style change.
class TdxSpreadSheetCellStyleOfItem : public TdxSpreadSheetCellStyle {
 public:
  // The wrapper keeps a reference to its row or column. The item deletes the wrapper in its own
  // destructor, so the wrapper never outlives it.
  TdxSpreadSheetCellStyleOfItem(TdxSpreadSheetTableItem& AItem, TdxSpreadSheetCellStyles& AStyles,
                                TdxSpreadSheetCellStyleHandle* AHandle)
      : TdxSpreadSheetCellStyle(AStyles, AHandle), FItem(AItem) {}

 protected:
  void Changed() override { FItem.Changed({sscStyle}); }

 private:
  TdxSpreadSheetTableItem& FItem;
};

namespace {
TdxSpreadSheetCellStyle* WrapperOf(uintptr_t AStyleObject) {
  // Masks off the tag bit to recover the wrapper's address. Bit 0 is free because an object with
  // virtual functions is aligned to more than one byte.
  return reinterpret_cast<TdxSpreadSheetCellStyle*>(AStyleObject & ~uintptr_t(1));
}
}  // namespace

// --- TdxSpreadSheetTableItem -------------------------------------------------------------

TdxSpreadSheetTableItem::TdxSpreadSheetTableItem(TdxSpreadSheetTableItems& AOwner, int AIndex)
    : TdxDynamicListItem(AIndex), FSize(AOwner.GetDefaultSize()) {
  // Every new item starts on the default style and takes a reference of its own. The address is
  // stored untagged, so HasStyleObject reports no wrapper.
  TdxSpreadSheetCellStyleHandle* handle = AOwner.View().SpreadSheet().CellStyles().DefaultStyle();
  handle->AddRef();
  FStyleObject = reinterpret_cast<uintptr_t>(handle);
}

TdxSpreadSheetTableItem::~TdxSpreadSheetTableItem() {
  // With a wrapper, deleting it gives up the reference the wrapper holds; without one, the item
  // releases the handle itself.
  if (HasStyleObject()) delete WrapperOf(FStyleObject);
  else reinterpret_cast<TdxSpreadSheetCellStyleHandle*>(FStyleObject)->Release();
}

TdxSpreadSheetTableItems& TdxSpreadSheetTableItem::Items() const {
  return *static_cast<TdxSpreadSheetTableItems*>(Owner());
}

TdxSpreadSheetTableView& TdxSpreadSheetTableItem::View() const { return Items().View(); }

int TdxSpreadSheetTableItem::GetDefaultSize() const { return Items().GetDefaultSize(); }

int TdxSpreadSheetTableItem::GetSize() const {
  // Example: a hidden item returns 0 whatever FSize holds. A visible one with FDefaultSize set
  // returns the list's current default, ignoring any stale FSize.
  if (!FVisible) return 0;
  return FDefaultSize ? GetDefaultSize() : FSize;
}

void TdxSpreadSheetTableItem::SetSize(int ASize) {
  // The call is skipped only when the item already has an explicit size equal to ASize. While the
  // default is in use, even an equal value is stored and becomes custom: with a row default of 20,
  // SetSize(20) stores 20 and clears FDefaultSize. A hidden item with an explicit size reports 0,
  // so SetSize(0) returns early on it.
  if (!FDefaultSize && ASize == GetSize()) return;
  FSize = ASize;
  FDefaultSize = false;
  FIsCustomSize = true;
  FVisible = true;
  Changed({sscLayout});
}

void TdxSpreadSheetTableItem::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  Changed({sscLayout});
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetTableItem::GetStyleHandle() const {
  if (HasStyleObject()) return WrapperOf(FStyleObject)->Handle();
  return reinterpret_cast<TdxSpreadSheetCellStyleHandle*>(FStyleObject);
}

void TdxSpreadSheetTableItem::SetStyleHandle(TdxSpreadSheetCellStyleHandle* AHandle) {
  // A null handle stands for the default style.
  if (!AHandle) AHandle = View().SpreadSheet().CellStyles().DefaultStyle();
  if (HasStyleObject()) {
    // The wrapper performs the swap. The item adds no sscStyle itself on this path.
    WrapperOf(FStyleObject)->SetHandle(AHandle);
    return;
  }
  auto* current = reinterpret_cast<TdxSpreadSheetCellStyleHandle*>(FStyleObject);
  // dxChangeHandle updates current in place and reports whether it changed. The new pointer is
  // written back into the tagged word, and only a real change is reported.
  if (dxChangeHandle(current, AHandle)) {
    FStyleObject = reinterpret_cast<uintptr_t>(current);
    Changed({sscStyle});
  }
}

TdxSpreadSheetCellStyle& TdxSpreadSheetTableItem::Style() {
  if (!HasStyleObject()) {
    auto* handle = reinterpret_cast<TdxSpreadSheetCellStyleHandle*>(FStyleObject);
    auto* style =
        new TdxSpreadSheetCellStyleOfItem(*this, View().SpreadSheet().CellStyles(), handle);
    handle->Release();  // the wrapper holds the reference now
    // The pointer is cast to the base class before tagging, so that WrapperOf later returns the
    // very address it reads back as TdxSpreadSheetCellStyle*.
    FStyleObject = reinterpret_cast<uintptr_t>(static_cast<TdxSpreadSheetCellStyle*>(style)) | 1;
  }
  return *WrapperOf(FStyleObject);
}

void TdxSpreadSheetTableItem::Changed(TdxSpreadSheetChanges AChanges) {
  // Items have no update lock of their own; every change goes straight to the view.
  View().AddChanges(AChanges);
}

// --- TdxSpreadSheetTableItems ------------------------------------------------------------

TdxSpreadSheetTableItems::TdxSpreadSheetTableItems(TdxSpreadSheetTableView& AView)
    : FView(AView), FGroups(std::make_unique<TdxSpreadSheetTableItemGroups>(*this)) {}

TdxSpreadSheetTableItems::~TdxSpreadSheetTableItems() { Clear(); }

TdxSpreadSheetTableItem* TdxSpreadSheetTableItems::CreateItem(int AIndex) {
  if (AIndex < 0 || AIndex > GetMaxItemIndex())
    throw EArgumentOutOfRangeException(
        Format(u"Index %d is outside the sheet (0..%d)", {AIndex, GetMaxItemIndex()}));
  if (TdxDynamicListItem* item = FindItem(AIndex))
    return static_cast<TdxSpreadSheetTableItem*>(item);
  // Only a newly made item marks the view's dimensions stale. Returning an existing one leaves
  // them as they are.
  auto* item = static_cast<TdxSpreadSheetTableItem*>(ItemNeeded(AIndex));
  FView.DimensionsChanged();
  return item;
}

int TdxSpreadSheetTableRows::GetDefaultSize() const { return View().Options().DefaultRowHeight(); }

int TdxSpreadSheetTableColumns::GetDefaultSize() const {
  return View().Options().DefaultColumnWidth();
}

std::unique_ptr<TdxDynamicListItem> TdxSpreadSheetTableRows::DoCreateItem(int AIndex) {
  return std::make_unique<TdxSpreadSheetTableRow>(*this, AIndex);
}

std::unique_ptr<TdxDynamicListItem> TdxSpreadSheetTableColumns::DoCreateItem(int AIndex) {
  return std::make_unique<TdxSpreadSheetTableColumn>(*this, AIndex);
}

// --- TdxSpreadSheetTableRow --------------------------------------------------------------

TdxSpreadSheetTableRow::TdxSpreadSheetTableRow(TdxSpreadSheetTableRows& AOwner, int AIndex)
    : TdxSpreadSheetTableItem(AOwner, AIndex), FCells(AOwner.View().CellPool()) {}

TdxSpreadSheetTableRow::~TdxSpreadSheetTableRow() { FCells.Clear(); }

TdxSpreadSheetCell* TdxSpreadSheetTableRow::CreateCell(int AColumn) {
  // The lookup comes first, so an existing cell is returned before any range check.
  if (TdxSpreadSheetCell* cell = FCells.FindItem(AColumn)) return cell;
  if (AColumn < 0 || AColumn > dxSpreadSheetMaxColumnIndex)
    throw EArgumentOutOfRangeException(
        Format(u"Column %d is outside the sheet (0..%d)", {AColumn, dxSpreadSheetMaxColumnIndex}));
  TdxSpreadSheetTableView& view = View();
  // The predecessor is found first, so the new slot can be linked in column order. Allocate hands
  // back raw storage and fills slot.
  uint32_t prev = FCells.FindPredecessor(AColumn);
  uint32_t slot;
  void* place = view.CellPool().Allocate(slot);
  TdxSpreadSheetCell* cell;
  // A catch rather than a failure guard: this runs for every cell of a sheet, and a catch costs
  // nothing until something throws.
  try {
    cell = NewCell(place, AColumn);
  } catch (...) {
    // The slot was never linked, so returning it to the pool leaves the row's list unchanged when
    // construction throws.
    view.CellPool().Free(slot);
    throw;
  }
  // The cell is linked only after construction succeeded. A column item is then made for the
  // column, and DoCellCreated runs last, once the cell is already in the row.
  FCells.LinkAfter(prev, slot);
  view.DimensionsChanged();
  view.Columns().CreateItem(AColumn);
  DoCellCreated(*cell);
  return cell;
}

TdxSpreadSheetCell* TdxSpreadSheetTableRow::NewCell(void* APlace, int AColumn) {
  return ConstructCell<TdxSpreadSheetCell>(APlace, AColumn);
}

void TdxSpreadSheetTableRow::DoCellCreated(TdxSpreadSheetCell& ACell) {
  TdxSpreadSheetCellStyleHandle* def = View().SpreadSheet().CellStyles().DefaultStyle();
  TdxSpreadSheetCellStyleHandle* row_style = GetStyleHandle();
  // Example: a row styled S gives the cell S whatever its column has. A row on the default with a
  // column styled T gives T. When both are default the cell's style is left untouched.
  if (row_style != def) {
    ACell.SetStyleHandle(row_style);
    return;
  }
  if (TdxSpreadSheetTableColumn* column = View().Columns().GetItem(ACell.GetColumnIndex()))
    if (column->GetStyleHandle() != def) ACell.SetStyleHandle(column->GetStyleHandle());
}

}  // namespace halvenk
