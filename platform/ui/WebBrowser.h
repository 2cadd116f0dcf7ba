// The embedded web browser. With the toolkit's web engine built in it loads pages inside the
// control; without it the control shows the address, which opens in the desktop's browser when
// clicked. Either way loading is asynchronous and failures are left to the page.
#pragma once

#include <QWidget>

#include "platform/rtl/Strings.h"

namespace halvenk {

class TcxLabel;

class TWebBrowser : public QWidget {
 public:
  explicit TWebBrowser(QWidget* parent = nullptr);
  ~TWebBrowser() override;

  // Starts loading `address` (one without a scheme is a web address) and returns at once. The
  // engine starts with the first navigation, so an unused browser costs nothing.
  void Navigate(UStringView address);
  // In silent mode the browser shows no dialog boxes of its own (script alerts, confirmations,
  // prompts, file choosers); they are answered as if cancelled.
  void SetSilent(bool silent);
  bool Silent() const { return silent_; }
  // The address of the last navigation as it was handed to the engine; empty before the first.
  UString LocationURL() const { return location_; }
  // Whether pages load inside the control (the web engine is built in).
  static bool Embedded();

 private:
  class TSilentPage;
  bool silent_ = false;
  UString location_;
  QWidget* view_ = nullptr;
  TSilentPage* page_ = nullptr;
  TcxLabel* address_label_ = nullptr;
};

}  // namespace halvenk
