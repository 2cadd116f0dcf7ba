#include "tools/ReportExport.h"

#include <cstdlib>

#include "app/main.h"
#include "data/datamodul.h"
#include "export/grid/cxGridExportLink.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/FilePaths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

// Writes the export's percentage over one terminal line (when asked to) and keeps what the
// saved file holds other than it was given.
class TTerminalProgress : public IcxExportProgress, public IcxExportAfterSave {
 public:
  TTerminalProgress(std::ostream& AOut, bool AShowProgress)
      : FOut(AOut), FShowProgress(AShowProgress) {}
  void OnProgress(TcxGrid&, int APercents, bool&) override {
    if (!FShowProgress) return;
    FOut << "\r" << APercents << "%" << std::flush;
    if (APercents >= 100) FOut << "\n";
  }
  void OnAfterSave(int ACutCellTexts) override { FCutCellTexts = ACutCellTexts; }
  int CutCellTexts() const { return FCutCellTexts; }

 private:
  std::ostream& FOut;
  bool FShowProgress;
  int FCutCellTexts = 0;
};

}  // namespace

int RunReportExport(int& AArgc, char** AArgv, const TReportArguments& AArguments,
                    UStringView APassword, std::ostream& AErr, bool AProgress) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  TApplication application(AArgc, AArgv);
  application.Initialize();
  // What the window would show in a message box is written to the error stream instead.
  TRecordingDialogService dialogs;
  TScopedDialogService scoped(dialogs);
  TForm1 form;
  Tdm module;
  form.setWindowState(Qt::WindowNoState);
  form.resize(AArguments.ScreenWidth, AArguments.ScreenHeight);  // maximised: the whole screen
  form.show();
  QApplication::processEvents();
  auto fail = [&](UStringView message) {
    AErr << ToUtf8(TerminalText(message)) << '\n';
    return 1;
  };
  try {
    SignIn(module.OraSession1, AArguments.Server, AArguments.User, APassword);
  } catch (const Exception& e) {
    return fail(SignInFailureText(e));
  }
  // A reversed range runs as asked; the window shows its note in a message, printed here.
  const UString reversed = AArguments.List == TReportList::rlRehber
                               ? UString()
                               : ReversedRangeNote(AArguments.From, AArguments.To);
  if (!reversed.empty()) AErr << "halvenk-report: " << ToUtf8(TerminalText(reversed)) << '\n';
  TcxGridWidget* grid = nullptr;
  try {
    // The dates as a clerk types them: the run converts the editors' texts.
    form.cxDateEdit1->setText(ToQString(AArguments.From));
    form.cxDateEdit2->setText(ToQString(AArguments.To));
    form.ShowList(AArguments.List);
    grid = &form.GridOf(AArguments.List);
    form.WaitForRun();  // the list's rows and widths are in its grid, or its failure was shown
    QApplication::processEvents();  // the page and its grid at their final size
    for (const auto& shown : dialogs.Shown)
      if (shown.Text != reversed) return fail(shown.Text);
    TTerminalProgress terminal(AErr, AProgress);
    ExportGridToXLSX(AArguments.Xlsx, &grid->Grid(), true, true, true, u"xlsx", &terminal);
    if (terminal.CutCellTexts() > 0)
      AErr << ToUtf8(TerminalText(CutCellTextsNotice(terminal.CutCellTexts()))) << '\n';
  } catch (const Exception& e) {
    return fail(ErrorDisplayText(e.Message));
  }
  // The workbook's extension is always .xlsx: a name given with another one is not the name
  // written, so the file that was is named.
  const UString written = cxChangeFileExt(AArguments.Xlsx, u"xlsx", cxIsWindowsPlatform());
  if (written != AArguments.Xlsx)
    AErr << "halvenk-report: "
         << ToUtf8(TerminalText(u"\"" + DisplayFileName(written) + U("\" yazıldı"))) << '\n';
  return 0;
}

}  // namespace halvenk
