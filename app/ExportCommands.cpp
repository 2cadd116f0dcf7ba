// The export commands of the lists' popup menu: each asks for a file name with a suggestion made
// of its list's title and the range the list was run with, asks before replacing a file, and
// writes its own list (whichever list the menu was opened on) as an XLSX workbook, showing its
// progress with a way to cancel it.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

#include "app/ListFocus.h"
#include "app/ListStatus.h"
#include "app/main.h"
#include "data/ReportStatements.h"
#include "export/grid/cxGridExportLink.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/rtl/FilePaths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/SaveDialog.h"

namespace halvenk {

namespace {

const char16_t* const kExportFailed = u"Excele Aktarım Başarısız,olası hata\r\n";

}  // namespace

UString CutCellTextsNotice(int ACount) {
  return u"Excel'e aktarıldı. " + IntToStr(ACount) +
         u" hücrenin metni, bir hücrenin alabildiği 32.767 karakteri aştığı için kısaltıldı.";
}

// A modal progress dialog fed by the export's notices. The export runs on this thread, so a
// notice lets the toolkit paint the window and the dialog and read its Cancel button; notices
// come at every thousandth of the work, and the toolkit gets its turn at each new percent, a new
// phase, or kPaintInterval milliseconds after its last turn, which keeps the window painted
// without slowing the export. Until the
// dialog is on screen, user input waits, so nothing else of the window acts while the export
// runs. The bar moves in proportion to the work; the text names the phase running.
class TExportProgressDialog : public IcxExportPhaseProgress, public IcxExportAfterSave {
 public:
  TExportProgressDialog(QWidget* AOwner, int ADelay)
      : FDialog(PhaseText(TcxExportPhase::epCells), ToQString(u"İptal"), 0, Scale, AOwner) {
    FDialog.setObjectName(QStringLiteral("ExportProgress"));
    FDialog.setWindowTitle(ToQString(ApplicationTitle()));
    FDialog.setWindowModality(Qt::ApplicationModal);
    FDialog.setMinimumDuration(ADelay);
    FDialog.setAutoClose(false);
    FDialog.setAutoReset(false);
    FDialog.setValue(0);
  }

  static QString PhaseText(TcxExportPhase APhase) {
    return ToQString(APhase == TcxExportPhase::epCells ? u"Hücreler hazırlanıyor…"
                                                       : u"Dosya yazılıyor…");
  }

  void OnPhaseProgress(TcxGrid&, TcxExportPhase APhase, int APermille, bool& AAbort) override {
    const bool phase_changed = APhase != FPhase;
    const bool percent_changed = APermille / 10 != FDialog.value() / 10;
    if (!phase_changed && !percent_changed && FClock.isValid() && FClock.elapsed() < kPaintInterval)
      return;
    FClock.restart();
    if (phase_changed) {
      FPhase = APhase;
      FDialog.setLabelText(PhaseText(APhase));
    }
    if (APermille != FDialog.value()) FDialog.setValue(APermille);  // may show the dialog
    QCoreApplication::processEvents(FDialog.isVisible() ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents);
    if (FDialog.wasCanceled()) AAbort = true;
  }

  void OnAfterSave(int ACutCellTexts) override { FCutCellTexts = ACutCellTexts; }

  QProgressDialog& Dialog() { return FDialog; }
  int CutCellTexts() const { return FCutCellTexts; }

 private:
  // Milliseconds between two turns of the toolkit while the export runs.
  static constexpr int kPaintInterval = 15;
  QProgressDialog FDialog;
  int FCutCellTexts = 0;
  QElapsedTimer FClock;
  TcxExportPhase FPhase = TcxExportPhase::epCells;
};

void TForm1::ExportList(const char16_t* ATitlePart, TReportList AList) {
  TListFocusGuard focus(*cxPageControl1);
  try {
    const bool windows = cxIsWindowsPlatform();
    // Where the last export was written, not where the last attempt failed: a folder that
    // refused the file (or /proc, which the dialog would read) is not offered again.
    SaveDialog1->InitialDir = LastExportFolder;
    SaveDialog1->Filter = u"Excel files (*.xls)|*.xlsx";
    // The suggestion names the range the list holds and ends in ".xlsx", so the dates in it
    // survive the extension rule.
    UString from, to;
    ExportRange(AList, from, to);
    SaveDialog1->FileName = UString(ATitlePart) + from + u" vs" + to + u").xlsx";
    // The toolkit's dialog cannot see the file the extension rule makes of the typed name, so
    // the question about an existing file is asked here, once, about the file to be written;
    // "Hayır" goes back to the dialog.
    while (true) {
      if (!SaveDialog1->Execute()) return;  // a cancelled dialog writes nothing
      const UString target = cxChangeFileExt(SaveDialog1->FileName, u"xlsx", windows);
      // Only a file is replaced; a folder in the file's place fails the export with its message.
      if (!QFileInfo(ToQString(target)).isFile()) break;
      if (AskYesNo(u"\"" + target + u"\" adlı dosya zaten var.\r\nDeğiştirmek istiyor musunuz?"))
        break;
      SaveDialog1->InitialDir = cxExtractFilePath(SaveDialog1->FileName, windows);
    }
    TExportProgressDialog progress(this, ExportProgressDelay);
    try {
      ExportGridToXLSX(SaveDialog1->FileName, &GridOf(AList).Grid(), true, true, true, u"xlsx",
                       &progress);
    } catch (const EAbort&) {
      return;  // cancelled by the clerk: nothing was written, nothing to report
    }
    LastExportFolder = cxExtractFilePath(SaveDialog1->FileName, windows);
    if (progress.CutCellTexts() > 0) ShowPlainMessage(CutCellTextsNotice(progress.CutCellTexts()));
  } catch (const Exception& e) {
    ShowPlainMessage(UString(kExportFailed) + e.Message);
  }
}

void TForm1::ExportRange(TReportList AList, UString& AFrom, UString& ATo) const {
  // The directory's strip never holds a range.
  const TListStatus& status = StatusOf(AList);
  if (status.HasRange()) {
    AFrom = status.From();
    ATo = status.To();
  } else {
    AFrom = cxDateEdit1->Text();
    ATo = cxDateEdit2->Text();
  }
}

void TForm1::GSSListesi1Click(QObject*) {
  ExportList(u"GSS Alınmayan Listesi (", TReportList::rlGss);
}
void TForm1::FaturaListesi1Click(QObject*) {
  ExportList(u"Fatura Kesilmiyen Listesi (", TReportList::rlFatura);
}
void TForm1::Rehber1Click(QObject*) { ExportList(u"Rehber Listesi (", TReportList::rlRehber); }
void TForm1::DoalAfet1Click(QObject*) { ExportList(u"Doğal Afet Listesi (", TReportList::rlAfet); }

void TForm1::ConnectExportCommands() {
  QObject::connect(GSSListesi1, &QAction::triggered, this,
                   Handler([this] { GSSListesi1Click(GSSListesi1); }));
  QObject::connect(FaturaListesi1, &QAction::triggered, this,
                   Handler([this] { FaturaListesi1Click(FaturaListesi1); }));
  QObject::connect(Rehber1, &QAction::triggered, this, Handler([this] { Rehber1Click(Rehber1); }));
  QObject::connect(DoalAfet1, &QAction::triggered, this,
                   Handler([this] { DoalAfet1Click(DoalAfet1); }));
}

}  // namespace halvenk
