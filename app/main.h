// The main window: its regions (the date strip with the search button, the navigation bar, the
// page control with the four lists and the announcements page, the link strip, the floating
// sign-in box and the rotated labels), the lists' popup menu, and every handler of the window.
// Components carry their designer names, which are also their object names.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

#include "platform/rtl/Strings.h"

class QGroupBox;
class QMenu;
class QAction;
class QPushButton;

namespace halvenk {

class TPanel;
class TcxLabel;
class TcxImage;
class TcxDateEdit;
class TcxComboBox;
class TEdit;
class TdxNavBar;
class TdxNavBarGroup;
class TdxNavBarItem;
class TcxPageControl;
class TWebBrowser;
class TcxGridWidget;
class TcxGridDBTableView;
class TcxGridDBColumn;
class TcxGridLevel;
class TOraQuery;
class TDataSource;
class TReportQueries;
class TdxSkinController;
class TSaveDialog;
class TListStatus;
class TListRunner;
enum class TReportList : uint8_t;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm1 : public QWidget {
 public:
  // Builds the window at its design size (953 x 510), to be shown maximised. The four queries
  // find their connection in the data module, which is created after the window.
  TForm1();
  ~TForm1() override;

  // --- handlers of the window ---
  void FormShow(QObject* Sender);
  void FormResize(QObject* Sender);
  void FormClose(QObject* Sender, TCloseAction& Action);
  void cxImage2Click(QObject* Sender);
  void cxLabel2Click(QObject* Sender);
  void cxImage1Click(QObject* Sender);
  void cxLabel1Click(QObject* Sender);

  // --- sign-in ---
  void m_login();
  void btnloginbutonClick(QObject* Sender);
  void btn1Click(QObject* Sender);
  void edt_passKeyPress(QObject* Sender, char16_t& Key);

  // --- navigation ---
  void dxNavBar1Item4Click(QObject* Sender);
  void dxNavBar1Item3Click(QObject* Sender);
  void dxNavBar1Item2Click(QObject* Sender);
  void dxNavBar1Item1Click(QObject* Sender);
  void btn_araClick(QObject* Sender);
  void bar_duyuruClick(QObject* Sender);

  // --- the run routines ---
  void v_gss_sorgula();
  void v_fatura_sorgula();
  void v_afet_sorgula();
  void v_rehber_sorgula();
  // The lists run in the background (ListRun.h); this returns once no list runs any more.
  void WaitForRun();
  TListRunner& ListRunner() const { return *runner_; }

  // --- the lists' places ---
  // Where a list lives in the window: the navigation item that shows its page, its grid, the
  // strip under it and its export command. The window, halvenk-report and the tests find a
  // list through this one table.
  struct TListPlace {
    TReportList List;
    void (TForm1::*Show)(QObject*);
    TcxGridWidget* TForm1::*Grid;
    TListStatus* TForm1::*Status;
    QAction* TForm1::*Export;
  };
  static const TListPlace& PlaceOf(TReportList AList);
  // Shows the list's page, as its navigation item does.
  void ShowList(TReportList AList) { (this->*PlaceOf(AList).Show)(nullptr); }
  TcxGridWidget& GridOf(TReportList AList) const { return *(this->*PlaceOf(AList).Grid); }

  // --- row commands ---
  void DosyaKopyala1Click(QObject* Sender);
  void KopyalaProtokol1Click(QObject* Sender);
  void KopyalaDosya1Click(QObject* Sender);
  void KopyalaProtokol2Click(QObject* Sender);

  // --- export commands ---
  void GSSListesi1Click(QObject* Sender);
  void FaturaListesi1Click(QObject* Sender);
  void Rehber1Click(QObject* Sender);
  void DoalAfet1Click(QObject* Sender);

  // --- components ---
  std::unique_ptr<TdxSkinController> dxSkinController1;
  TPanel* Panel1;
  TcxLabel* cxLabel3;
  TcxDateEdit* cxDateEdit1;
  TcxLabel* cxLabel4;
  TcxDateEdit* cxDateEdit2;
  QPushButton* btn_ara;

  TPanel* Panel2;
  TcxImage* cxImage2;
  TcxLabel* cxLabel2;
  TcxLabel* cxLabel1;
  TcxImage* cxImage1;

  TdxNavBar* dxNavBar1;
  TdxNavBarGroup* bar_hk;
  TdxNavBarGroup* bar_faturalama;
  TdxNavBarGroup* bar_duyuru;
  TdxNavBarItem* dxNavBar1Item1;
  TdxNavBarItem* dxNavBar1Item2;
  TdxNavBarItem* dxNavBar1Item3;
  TdxNavBarItem* dxNavBar1Item4;

  TcxPageControl* cxPageControl1;
  QWidget* tab_gss;
  QWidget* tab_fatura;
  QWidget* tab_rehber;
  QWidget* tab_afet;
  QWidget* tab_duyuru;
  TWebBrowser* WebBrowser1;
  TcxLabel* cxLabel5;
  TcxLabel* cxLabel6;
  TcxLabel* cxLabel7;
  TcxLabel* cxLabel8;

  QGroupBox* cxGroupBox1;
  TcxImage* Image1;
  TcxLabel* lbl1;
  TcxLabel* lbl2;
  TcxLabel* lbl3;
  TcxComboBox* edt_username;
  TEdit* edt_pass;
  TEdit* edt_server;
  QPushButton* btnloginbuton;
  QPushButton* btn1;

  // The lists: grid, level, view and columns (set up in ResultViews.cpp).
  TcxGridWidget* cxGrid1;
  TcxGridLevel* cxGrid1Level1;
  TcxGridDBTableView* cxGrid1DBTableView1;
  TcxGridDBColumn* cxGrid1DBTableView1ADI;
  TcxGridDBColumn* cxGrid1DBTableView1SOYADI;
  TcxGridDBColumn* cxGrid1DBTableView1DOSYA_NO;
  TcxGridDBColumn* cxGrid1DBTableView1PROTOKOL_NO;
  TcxGridDBColumn* cxGrid1DBTableView1BOLUM_ADI;
  TcxGridDBColumn* cxGrid1DBTableView1ADI_SOYADI;
  TcxGridDBColumn* cxGrid1DBTableView1KURUM_ADI;
  TcxGridDBColumn* cxGrid1DBTableView1GSS_TAKIP_NO;
  TcxGridDBColumn* cxGrid1DBTableView1GSS_BASVURU_NO;
  TcxGridDBColumn* cxGrid1DBTableView1KULLANICI_ACAN;
  TcxGridDBColumn* cxGrid1DBTableView1KULLANICI_DEGISTIREN;

  TcxGridWidget* cxGrid2;
  TcxGridLevel* cxGridLevel1;
  TcxGridDBTableView* cxGridDBTableView1;
  TcxGridDBColumn* cxGridDBTableView1ADI;
  TcxGridDBColumn* cxGridDBTableView1SOYADI;
  TcxGridDBColumn* cxGridDBTableView1DOSYA_NO;
  TcxGridDBColumn* cxGridDBTableView1PROTOKOL_NO;
  TcxGridDBColumn* cxGridDBTableView1BOLUM_ADI;
  TcxGridDBColumn* cxGridDBTableView1ADI_SOYADI;
  TcxGridDBColumn* cxGridDBTableView1KURUM_ADI;
  TcxGridDBColumn* cxGridDBTableView1FATURATIPI;
  TcxGridDBColumn* cxGridDBTableView1CIRO;
  TcxGridDBColumn* cxGridDBTableView1ODETMEALAN;
  TcxGridDBColumn* cxGridDBTableView1EKLEYEN;

  TcxGridWidget* cxGrid3;
  TcxGridLevel* cxGrid3Level1;
  TcxGridDBTableView* cxGrid3DBTableView1;
  TcxGridDBColumn* cxGrid3DBTableView1TUR;
  TcxGridDBColumn* cxGrid3DBTableView1DAHILI;
  TcxGridDBColumn* cxGrid3DBTableView1AD;
  TcxGridDBColumn* cxGrid3DBTableView1GOREV;
  TcxGridDBColumn* cxGrid3DBTableView1KAT;
  TcxGridDBColumn* cxGrid3DBTableView1CEP;
  TcxGridDBColumn* cxGrid3DBTableView1MAIL;

  TcxGridWidget* cxGrid4;
  TcxGridLevel* cxGridLevel2;
  TcxGridDBTableView* cxGridDBTableView2;
  TcxGridDBColumn* cxGridDBTableView2TARIH;
  TcxGridDBColumn* cxGridDBTableView2DOSYA_NO;
  TcxGridDBColumn* cxGridDBTableView2ADI_SOYADI;
  TcxGridDBColumn* cxGridDBTableView2PROTOKOL_NO;
  TcxGridDBColumn* cxGridDBTableView2BOLUM;
  TcxGridDBColumn* cxGridDBTableView2BOLUM_ADI;
  TcxGridDBColumn* cxGridDBTableView2DR_KODU;
  TcxGridDBColumn* cxGridDBTableView2DOKTOR;
  TcxGridDBColumn* cxGridDBTableView2PROVIZYON;
  TcxGridDBColumn* cxGridDBTableView2TEDAVI;

  // The strip under each list (ListStatus.h): the range and row count of its last run, and a
  // note when the date editors no longer match that range.
  TListStatus* sts_gss = nullptr;
  TListStatus* sts_fatura = nullptr;
  TListStatus* sts_rehber = nullptr;
  TListStatus* sts_afet = nullptr;

  // The popup menu of the GSS, invoice and natural-disaster lists.
  QMenu* PopupMenu1;
  QMenu* GSSAlnmyan1;
  QAction* DosyaKopyala1;
  QAction* KopyalaProtokol1;
  QMenu* FaturaKesilmiyen1;
  QAction* KopyalaDosya1;
  QAction* KopyalaProtokol2;
  QAction* N1;
  QMenu* ExportExcelaktar1;
  QAction* GSSListesi1;
  QAction* FaturaListesi1;
  QAction* Rehber1;
  QAction* DoalAfet1;
  QAction* BlankEntry;  // the unnamed last entry
  // The save dialog of the export commands; it keeps its last file name between them.
  std::unique_ptr<TSaveDialog> SaveDialog1;
  // The folder of the last export that was written; the dialog opens there (empty: the
  // toolkit's choice). A failed export, a cancelled one, does not move it.
  UString LastExportFolder;
  // How long an export runs before its progress dialog appears, milliseconds.
  int ExportProgressDelay = 400;

  // The queries and their data sources, owned by the window; their connection is
  // dm->OraSession1, taken up once the data module exists (before the first showing and before
  // any run).
  TOraQuery* qr_gss;
  TOraQuery* qr_fatura;
  TOraQuery* qr_rehber;
  TOraQuery* qr_afet;
  TDataSource* ds_gss;
  TDataSource* ds_fatura;
  TDataSource* ds_rehber;
  TDataSource* ds_afet;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateSkin();
  void CreateTopStrip();
  void CreateBottomStrip();
  void CreateNavBar();
  void CreatePages();
  void CreateSignInBox();
  void CreateRotatedLabels();
  void CreateResultViews();
  void CreatePopupMenu();
  void CreateQueries();
  void ResolveDataModule();
  void CreateListRunner();
  // Starts the dated list's run; its strip gets the range and count when the rows arrive.
  void RunDatedList(TReportList list, TOraQuery& query);
  // The strip under a list's page.
  TListStatus& StatusOf(TReportList list) const;
  // Each dated list's strip says whether the date editors still match the list's range.
  void UpdateStaleNotes();
  // The navigation bar highlights the item of the page shown (none for the announcements).
  void ShowPageInNavBar();
  // The range a dated list's export names: the list's own, or the editors' for a list without
  // one (the directory, a list that never ran).
  void ExportRange(TReportList AList, UString& AFrom, UString& ATo) const;
  // Copies the field's value in the focused row of the list the popup menu was opened on.
  void CopyFromPopupList(const char16_t* AFieldName);
  void ConnectExportCommands();
  // One export command: the save dialog set up and shown, then the grid written to the chosen
  // file; a failure is shown with the export's lead text, a cancellation ends quietly. After an
  // export that cut cell texts, the clerk is told how many.
  void ExportList(const char16_t* ATitlePart, TReportList AList);

  std::unique_ptr<TReportQueries> queries_;
  TcxGridWidget* popup_grid_ = nullptr;  // the list the popup menu was last opened on
  std::unique_ptr<TListRunner> runner_;  // goes before the queries it runs
  bool shown_ = false;                   // FormShow has run
};

// The main window, once created.
extern TForm1* Form1;

// The notice after an export whose file holds ACount cell texts cut to the 32,767 characters a
// cell holds (ACount > 0), the same in the window and from halvenk-report.
UString CutCellTextsNotice(int ACount);

}  // namespace halvenk
