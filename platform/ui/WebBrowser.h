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
  explicit TWebBrowser(QWidget* AParent = nullptr);
  ~TWebBrowser() override;

  // Starts loading `AAddress` (one without a scheme is a web address) and returns at once. The
  // engine starts with the first navigation, so an unused browser costs nothing.
  void Navigate(UStringView AAddress);
  // In silent mode the browser shows no dialog boxes of its own (script alerts, confirmations,
  // prompts, file choosers); they are answered as if cancelled.
  void SetSilent(bool ASilent);
  bool Silent() const { return FSilent; }
  // The address of the last navigation as it was handed to the engine; empty before the first.
  UString LocationURL() const { return FLocation; }
  // Whether pages load inside the control (the web engine is built in).
  static bool Embedded();

 private:
  class TSilentPage;
  bool FSilent = false;
  UString FLocation;
  QWidget* FView = nullptr;
  TSilentPage* FPage = nullptr;
  TcxLabel* FAddressLabel = nullptr;
};

}  // namespace halvenk
