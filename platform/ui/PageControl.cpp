#include "platform/ui/PageControl.h"

#include <QTabBar>

#include "platform/ui/QtStrings.h"

namespace halvenk {

TcxPageControl::TcxPageControl(QWidget* parent) : QTabWidget(parent) {
  setDocumentMode(false);
  tabBar()->setExpanding(false);
  tabBar()->setDrawBase(true);
}

QWidget* TcxPageControl::AddPage(UStringView name, UStringView caption) {
  auto* page = new QWidget();
  page->setObjectName(ToQString(name));
  page->setAutoFillBackground(true);
  addTab(page, ToQString(caption));
  return page;
}

UString TcxPageControl::TabCaption(int index) const { return FromQString(tabText(index)); }

}  // namespace halvenk
