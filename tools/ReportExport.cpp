#include "tools/ReportExport.h"

#include <cstdlib>

#include "app/main.h"
#include "data/datamodul.h"
#include "export/grid/cxGridExportLink.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Conversions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

// Writes the export's percentage over one terminal line.
class TTerminalProgress : public IcxExportProgress {
 public:
  explicit TTerminalProgress(std::ostream& AOut) : FOut(AOut) {}
  void OnProgress(TcxGrid&, int APercents, bool&) override {
    FOut << "\r" << APercents << "%" << std::flush;
    if (APercents >= 100) FOut << "\n";
  }

 private:
  std::ostream& FOut;
};

// A lone carriage return ends a line in a dialog; on a terminal it would hide the line before.
std::string TerminalText(UStringView text) {
  UString out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')) out.push_back(u'\n');
    else out.push_back(text[i]);
  }
  return ToUtf8(out);
}

}  // namespace

int RunReportExport(int& argc, char** argv, const TReportArguments& arguments, UStringView password,
                    std::ostream& err, bool progress) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  TApplication application(argc, argv);
  application.Initialize();
  // What the window would show in a message box is written to the error stream instead.
  TRecordingDialogService dialogs;
  TScopedDialogService scoped(dialogs);
  TForm1 form;
  Tdm module;
  form.setWindowState(Qt::WindowNoState);
  form.resize(arguments.ScreenWidth, arguments.ScreenHeight);  // maximised: the whole screen
  form.show();
  QApplication::processEvents();
  auto fail = [&](UStringView message) {
    err << TerminalText(message) << '\n';
    return 1;
  };
  try {
    SignIn(module.OraSession1, arguments.Server, arguments.User, password);
  } catch (const Exception& e) {
    return fail(SignInFailureText(e));
  }
  TcxGridWidget* grid = nullptr;
  try {
    // The dates as a clerk types them: the run converts the editors' texts.
    form.cxDateEdit1->setText(ToQString(arguments.From));
    form.cxDateEdit2->setText(ToQString(arguments.To));
    switch (arguments.List) {
      case TReportList::rlGss: form.dxNavBar1Item4Click(nullptr); grid = form.cxGrid1; break;
      case TReportList::rlFatura: form.dxNavBar1Item3Click(nullptr); grid = form.cxGrid2; break;
      case TReportList::rlAfet: form.dxNavBar1Item2Click(nullptr); grid = form.cxGrid4; break;
      case TReportList::rlRehber: form.dxNavBar1Item1Click(nullptr); grid = form.cxGrid3; break;
    }
    form.WaitForRun();  // the list's rows and widths are in its grid, or its failure was shown
    QApplication::processEvents();  // the page and its grid at their final size
    if (!dialogs.Shown.empty()) return fail(dialogs.Shown.front().Text);
    TTerminalProgress terminal(err);
    ExportGridToXLSX(arguments.Xlsx, &grid->Grid(), true, true, true, u"xlsx", progress ? &terminal : nullptr);
  } catch (const Exception& e) {
    return fail(ErrorDisplayText(e.Message));
  }
  return 0;
}

}  // namespace halvenk
