// The export commands of the lists' popup menu: each asks for a file name with a suggestion made
// of its list's title and the two dates, and writes its own list (whichever list the menu was
// opened on) as an XLSX workbook, showing its progress with a way to cancel it.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include "app/ListFocus.h"
#include "app/main.h"
#include "export/grid/cxGridExportLink.h"
#include "platform/grid/widget/cxGridWidget.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/SaveDialog.h"

namespace halvenk {

namespace {

const char16_t* const kExportFailed = u"Excele Aktarım Başarısız,olası hata\r\n";

}  // namespace

// A modal progress dialog fed by the export's notices. The export runs on this thread, so a
// notice lets the toolkit paint the window and the dialog and read its Cancel button; notices
// come at every thousandth of the work, and the toolkit gets its turn at each new percent, a new
// phase, or kPaintInterval milliseconds after its last turn, which keeps the window painted
// without slowing the export. Until the
// dialog is on screen, user input waits, so nothing else of the window acts while the export
// runs. The bar moves in proportion to the work; the text names the phase running.
class TExportProgressDialog : public IcxExportPhaseProgress {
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
    return ToQString(APhase == TcxExportPhase::epCells ? u"Hücreler hazırlanıyor…" : u"Dosya yazılıyor…");
  }

  void OnPhaseProgress(TcxGrid&, TcxExportPhase APhase, int APermille, bool& AAbort) override {
    const bool phase_changed = APhase != FPhase;
    const bool percent_changed = APermille / 10 != FDialog.value() / 10;
    if (!phase_changed && !percent_changed && FClock.isValid() && FClock.elapsed() < kPaintInterval) return;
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

  QProgressDialog& Dialog() { return FDialog; }

 private:
  // Milliseconds between two turns of the toolkit while the export runs.
  static constexpr int kPaintInterval = 15;
  QProgressDialog FDialog;
  QElapsedTimer FClock;
  TcxExportPhase FPhase = TcxExportPhase::epCells;
};

void TForm1::ExportList(const char16_t* ATitlePart, TcxGridWidget& AGrid) {
  TListFocusGuard focus(*cxPageControl1);
  try {
    const bool windows = cxIsWindowsPlatform();
    SaveDialog1->InitialDir = cxExtractFilePath(SaveDialog1->FileName, windows);
    SaveDialog1->Filter = u"Excel files (*.xls)|*.xlsx";
    // The suggestion ends in ".xlsx", so the dates in it survive the extension rule.
    SaveDialog1->FileName = UString(ATitlePart) + cxDateEdit1->Text() + u" vs" + cxDateEdit2->Text() + u").xlsx";
    if (!SaveDialog1->Execute()) return;  // a cancelled dialog writes nothing
    TExportProgressDialog progress(this, ExportProgressDelay);
    try {
      ExportGridToXLSX(SaveDialog1->FileName, &AGrid.Grid(), true, true, true, u"xlsx", &progress);
    } catch (const EAbort&) {
      return;  // cancelled by the clerk: nothing was written, nothing to report
    }
  } catch (const Exception& e) {
    ShowPlainMessage(UString(kExportFailed) + e.Message);
  }
}

void TForm1::GSSListesi1Click(QObject*) { ExportList(u"GSS Alınmayan Listesi (", *cxGrid1); }
void TForm1::FaturaListesi1Click(QObject*) { ExportList(u"Fatura Kesilmiyen Listesi (", *cxGrid2); }
void TForm1::Rehber1Click(QObject*) { ExportList(u"Rehber Listesi (", *cxGrid3); }
void TForm1::DoalAfet1Click(QObject*) { ExportList(u"Doğal Afet Listesi (", *cxGrid4); }

void TForm1::ConnectExportCommands() {
  QObject::connect(GSSListesi1, &QAction::triggered, this, Handler([this] { GSSListesi1Click(GSSListesi1); }));
  QObject::connect(FaturaListesi1, &QAction::triggered, this,
                   Handler([this] { FaturaListesi1Click(FaturaListesi1); }));
  QObject::connect(Rehber1, &QAction::triggered, this, Handler([this] { Rehber1Click(Rehber1); }));
  QObject::connect(DoalAfet1, &QAction::triggered, this, Handler([this] { DoalAfet1Click(DoalAfet1); }));
}

}  // namespace halvenk
