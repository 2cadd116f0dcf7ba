// After a command of the lists' popup menu (a copy, an export), the keyboard goes back to the
// list: to the grid that had the focus when the command began, else to the grid of the page
// shown. An export disables its grid while it runs, which moves the focus away (to the start
// date, whose text is then selected and would be wiped by the next key).
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/PageControl.h"

namespace halvenk {

class TListFocusGuard {
 public:
  explicit TListFocusGuard(TcxPageControl& APages)
      : FPages(APages), FList(qobject_cast<TcxGridWidget*>(QApplication::focusWidget())) {}
  ~TListFocusGuard() {
    QWidget* list = FList;
    if (!list && FPages.ActivePage()) list = FPages.ActivePage()->findChild<TcxGridWidget*>();
    if (list && list->isVisible() && list->isEnabled()) list->setFocus(Qt::OtherFocusReason);
  }
  TListFocusGuard(const TListFocusGuard&) = delete;
  TListFocusGuard& operator=(const TListFocusGuard&) = delete;

 private:
  TcxPageControl& FPages;
  QPointer<QWidget> FList;
};

}  // namespace halvenk
