// The lists' popup menu and its copy commands: each copies the file or protocol number of the
// row the clerk right-clicked, in the list the menu was opened on. Both submenus copy alike;
// the menu keeps its entries as the clerks know them.
#include <QAction>
#include <QMenu>

#include "app/Pictures.h"
#include "app/ListFocus.h"
#include "app/main.h"
#include "platform/grid/cxGridColumn.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/SaveDialog.h"

namespace halvenk {

namespace {

QMenu* SubMenu(QMenu* parent, const char* name, const char16_t* caption) {
  QMenu* menu = parent->addMenu(ToQString(caption));
  menu->setObjectName(QString::fromUtf8(name));
  menu->menuAction()->setObjectName(QString::fromUtf8(name));
  return menu;
}

QAction* Entry(QMenu* parent, const char* name, const char16_t* caption) {
  QAction* action = parent->addAction(ToQString(caption));
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

// What the copy names in its messages.
const char16_t* NumberName(UStringView AFieldName) {
  return AFieldName == u"DOSYA_NO" ? u"dosya numarası" : u"protokol numarası";
}

}  // namespace

void TForm1::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

  GSSAlnmyan1 = SubMenu(PopupMenu1, "GSSAlnmyan1", u"GSS Alınmıyan");
  GSSAlnmyan1->menuAction()->setIcon(QIcon(ListPicture()));
  DosyaKopyala1 = Entry(GSSAlnmyan1, "DosyaKopyala1", u"Kopyala + Dosya");
  DosyaKopyala1->setIcon(QIcon(CopyPicture()));
  KopyalaProtokol1 = Entry(GSSAlnmyan1, "KopyalaProtokol1", u"Kopyala + Protokol");

  FaturaKesilmiyen1 = SubMenu(PopupMenu1, "FaturaKesilmiyen1", u"Fatura Kesilmiyen");
  KopyalaDosya1 = Entry(FaturaKesilmiyen1, "KopyalaDosya1", u"Kopyala + Dosya");
  KopyalaProtokol2 = Entry(FaturaKesilmiyen1, "KopyalaProtokol2", u"Kopyala + Protokol");

  N1 = PopupMenu1->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  // A plain line: a separator with a caption is drawn as a captioned section.
  N1->setEnabled(false);

  // The export entries (ExportCommands.cpp).
  ExportExcelaktar1 = SubMenu(PopupMenu1, "ExportExcelaktar1", u"Export / Excel Aktar");
  GSSListesi1 = Entry(ExportExcelaktar1, "GSSListesi1", u"GSS Listesi");
  FaturaListesi1 = Entry(ExportExcelaktar1, "FaturaListesi1", u"Fatura Listesi");
  Rehber1 = Entry(ExportExcelaktar1, "Rehber1", u"Rehber");
  DoalAfet1 = Entry(ExportExcelaktar1, "DoalAfet1", u"Doğal Afet");

  // A blank last entry that does nothing.
  BlankEntry = PopupMenu1->addAction(QString());

  QObject::connect(DosyaKopyala1, &QAction::triggered, this,
                   Handler([this] { DosyaKopyala1Click(DosyaKopyala1); }));
  QObject::connect(KopyalaProtokol1, &QAction::triggered, this,
                   Handler([this] { KopyalaProtokol1Click(KopyalaProtokol1); }));
  QObject::connect(KopyalaDosya1, &QAction::triggered, this,
                   Handler([this] { KopyalaDosya1Click(KopyalaDosya1); }));
  QObject::connect(KopyalaProtokol2, &QAction::triggered, this,
                   Handler([this] { KopyalaProtokol2Click(KopyalaProtokol2); }));

  SaveDialog1 = std::make_unique<TSaveDialog>(this);
  ConnectExportCommands();

  // The menu is shared: each list notes that it opened it (its right click has focused the row
  // under the pointer by then).
  for (TcxGridWidget* grid : {cxGrid1, cxGrid2, cxGrid4}) {
    grid->SetPopupMenu(grid->ActiveView(), PopupMenu1);
    QObject::connect(grid, &TcxGridWidget::popupMenuRequested, this,
                     [this, grid] { popup_grid_ = grid; });
  }
}

void TForm1::CopyFromPopupList(const char16_t* AFieldName) {
  TListFocusGuard focus(*cxPageControl1);
  // The list the menu was opened on; before any opening, the list shown, if it has the menu.
  TcxGridWidget* grid = popup_grid_;
  if (!grid) {
    for (TcxGridWidget* g : {cxGrid1, cxGrid2, cxGrid4})
      if (g->parentWidget() == cxPageControl1->ActivePage()) grid = g;
  }
  TcxGridTableView* view = grid ? grid->ActiveView() : nullptr;
  TcxGridColumn* column = view ? view->FindColumnByFieldName(AFieldName) : nullptr;
  const Variant value = column ? column->GetEditValue() : Variant();
  // Nothing to copy leaves the clipboard as it was and says so, so that the clerk does not
  // paste what it held believing it is this row's number.
  if (value.IsEmpty()) {
    ShowPlainMessage(u"Seçili satır yok; hiçbir şey kopyalanmadı.");
    return;
  }
  if (value.IsNull()) {
    ShowPlainMessage(UString(u"Bu satırda ") + NumberName(AFieldName) +
                     u" yok; hiçbir şey kopyalanmadı.");
    return;
  }
  Clipboard().SetAsText(value.AsString());
}

void TForm1::DosyaKopyala1Click(QObject*) { CopyFromPopupList(u"DOSYA_NO"); }
void TForm1::KopyalaProtokol1Click(QObject*) { CopyFromPopupList(u"PROTOKOL_NO"); }
void TForm1::KopyalaDosya1Click(QObject*) { CopyFromPopupList(u"DOSYA_NO"); }
void TForm1::KopyalaProtokol2Click(QObject*) { CopyFromPopupList(u"PROTOKOL_NO"); }

}  // namespace halvenk
