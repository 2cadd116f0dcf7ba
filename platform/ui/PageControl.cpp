/*
 * Wraps QTabWidget: each page is a plain widget named when it is created, appended as a tab with
 * its caption, and reached by index.
 */
#include "platform/ui/PageControl.h"

#include <QTabBar>

#include "platform/ui/QtStrings.h"

namespace halvenk {

TcxPageControl::TcxPageControl(QWidget* AParent) : QTabWidget(AParent) {
  setDocumentMode(false);
  tabBar()->setExpanding(false);
  tabBar()->setDrawBase(true);
}

QWidget* TcxPageControl::AddPage(UStringView AName, UStringView ACaption) {
  auto* page = new QWidget();
  page->setObjectName(ToQString(AName));
  page->setAutoFillBackground(true);
  addTab(page, ToQString(ACaption));
  return page;
}

// An index out of range gives an empty caption.
UString TcxPageControl::TabCaption(int AIndex) const { return FromQString(tabText(AIndex)); }

}  // namespace halvenk
