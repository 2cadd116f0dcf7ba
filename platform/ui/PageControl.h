// The page control: tabbed pages, each named after its designer name, selected by index.
#pragma once

#include <QTabWidget>

#include "platform/rtl/Strings.h"

namespace halvenk {

class TcxPageControl : public QTabWidget {
 public:
  explicit TcxPageControl(QWidget* AParent = nullptr);

  // Appends a page with its tab caption and returns it (owned by the control).
  QWidget* AddPage(UStringView AName, UStringView ACaption);
  QWidget* Page(int AIndex) const { return widget(AIndex); }
  int PageCount() const { return count(); }

  // The index of the page that is showing; setting it turns to that page.
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int AIndex) { setCurrentIndex(AIndex); }
  QWidget* ActivePage() const { return currentWidget(); }
  UString TabCaption(int AIndex) const;
};

}  // namespace halvenk
