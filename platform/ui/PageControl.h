// The page control: tabbed pages, each named after its designer name, selected by index.
#pragma once

#include <QTabWidget>

#include "platform/rtl/Strings.h"

namespace halvenk {

class TcxPageControl : public QTabWidget {
 public:
  explicit TcxPageControl(QWidget* parent = nullptr);

  // Appends a page with its tab caption and returns it (owned by the control).
  QWidget* AddPage(UStringView name, UStringView caption);
  QWidget* Page(int index) const { return widget(index); }
  int PageCount() const { return count(); }

  // The index of the page that is showing; setting it turns to that page.
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int index) { setCurrentIndex(index); }
  QWidget* ActivePage() const { return currentWidget(); }
  UString TabCaption(int index) const;
};

}  // namespace halvenk
