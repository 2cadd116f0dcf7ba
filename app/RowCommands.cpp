// The lists' popup menu and its copy commands: each copies one fixed column of one fixed list's
// focused row to the clipboard, whichever list the menu was opened on.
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

// The column's edit value in its view's focused row as text: an empty value (no focused row)
// gives the empty text, a null raises the conversion error; the clipboard takes the text.
void CopyEditValue(const TcxGridColumn& column) {
  TListFocusGuard focus(*Form1->cxPageControl1);
  Variant value = column.GetEditValue();
  UString text = value.AsString();
  Clipboard().SetAsText(text);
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

  cxGrid1->SetPopupMenu(cxGrid1DBTableView1, PopupMenu1);
  cxGrid2->SetPopupMenu(cxGridDBTableView1, PopupMenu1);
  cxGrid4->SetPopupMenu(cxGridDBTableView2, PopupMenu1);
}

void TForm1::DosyaKopyala1Click(QObject*) { CopyEditValue(*cxGrid1DBTableView1DOSYA_NO); }
void TForm1::KopyalaProtokol1Click(QObject*) { CopyEditValue(*cxGrid1DBTableView1PROTOKOL_NO); }
void TForm1::KopyalaDosya1Click(QObject*) { CopyEditValue(*cxGridDBTableView1DOSYA_NO); }
void TForm1::KopyalaProtokol2Click(QObject*) { CopyEditValue(*cxGridDBTableView1PROTOKOL_NO); }

}  // namespace halvenk
