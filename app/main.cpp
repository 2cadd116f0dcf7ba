#include "app/main.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/ListRun.h"
#include "app/Pictures.h"
#include "app/Publisher.h"
#include "data/datamodul.h"
#include "platform/grid/cxGridTableView.h"
#include "platform/grid/dxSkinSharp.h"
#include "platform/grid/widget/dxSkinQt.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Rounding.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Skin.h"
#include "platform/ui/WebBrowser.h"

namespace halvenk {

TForm1* Form1 = nullptr;

namespace {

constexpr char16_t kWindowTitle[] = u"Corvala RirodOrezi Yardımcı Uygulamalar";
constexpr char16_t kVersionStamp[] = u"VER:11022023";
// The platform's default alignment margins of a control placed with margins.
constexpr int kDefaultMargin = 3;

QFont PixelFont(const char* family, int pixels, bool bold = false) {
  QFont font(QString::fromUtf8(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

// A strip label: white text centred both ways on the strip's own background.
TcxLabel* StripLabel(QWidget* parent, const char* name, UStringView caption) {
  auto* label = Named(new TcxLabel(parent), name);
  label->SetCaption(UString(caption));
  label->SetTextColor(Qt::white);
  label->SetAlignment(Qt::AlignCenter);
  label->SetAutoSize(true);
  return label;
}

}  // namespace

TForm1::TForm1() : QWidget(nullptr) {
  Form1 = this;
  CreateSkin();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(kWindowTitle));
  QFont font = PixelFont("Roboto", 13);
  setFont(font);
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(clBtnFace));
  p.setColor(QPalette::WindowText, ToQColor(clWindowText));
  setPalette(p);
  setAutoFillBackground(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Like a designed form, the window can be made smaller than its regions need; the sign-in
  // box is then placed at negative offsets as computed.
  layout->setSizeConstraint(QLayout::SetNoConstraint);

  CreateTopStrip();
  auto* top = new QVBoxLayout();
  top->setContentsMargins(5, 5, 5, 5);
  top->addWidget(Panel1);
  layout->addLayout(top);

  CreateNavBar();
  CreatePages();
  auto* middle = new QHBoxLayout();
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(dxNavBar1);
  middle->addWidget(cxPageControl1, 1);
  layout->addLayout(middle, 1);

  CreateBottomStrip();
  layout->addWidget(Panel2);

  CreateQueries();
  CreateResultViews();
  CreateRotatedLabels();  // over the lists that fill their pages
  CreatePopupMenu();
  CreateListRunner();
  CreateSignInBox();

  resize(953, 510);
  setWindowState(Qt::WindowMaximized);
}

TForm1::~TForm1() {
  runner_.reset();  // a run in flight is cancelled and its result dropped
  // The views let go of the data sources before the queries go.
  for (TcxGridDBTableView* view :
       {cxGrid1DBTableView1, cxGridDBTableView1, cxGrid3DBTableView1, cxGridDBTableView2})
    view->DataController().SetDataSource(nullptr);
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateSkin() {
  // Every themed control is drawn by the skin, not by the desktop's theme.
  dxSkinController1 = std::make_unique<TdxSkinController>();
  dxSkinController1->SkinName = u"Sharp";
  dxSkinController1->NativeStyle = false;
  dxSkinController1->ShowFormShadow = true;
  if (Application) dxSkinController1->Apply(*Application);
  // The toolkit layer's own controls paint with the same colours.
  const TdxSkin& skin = dxSkinSharp();
  TSkinPalette palette;
  palette.Face = ToQColor(skin.Palette.Window);
  palette.Content = ToQColor(skin.Palette.Base);
  palette.Text = ToQColor(skin.Palette.Text);
  palette.DisabledText = ToQColor(skin.Palette.DisabledText);
  palette.Border = ToQColor(skin.Palette.Frame);
  palette.Accent = ToQColor(skin.Palette.Accent);
  palette.AccentText = ToQColor(skin.Palette.HighlightedText);
  palette.HeaderFace = ToQColor(skin.Header.Color);
  palette.HeaderText = ToQColor(skin.Header.TextColor);
  palette.Hot = ToQColor(skin.Palette.Hot);
  palette.Link = ToQColor(skin.Palette.Link);
  SetSkinPalette(palette);
}

void TForm1::CreateTopStrip() {
  Panel1 = Named(new TPanel(this), "Panel1");
  Panel1->SetColor(ToQColor(clWindowFrame));
  Panel1->setFixedHeight(38);
  Panel1->setEnabled(false);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin);
  row->setSpacing(2 * kDefaultMargin);

  cxLabel3 = StripLabel(Panel1, "cxLabel3", u"Başlangıç Tarihi");
  row->addWidget(cxLabel3);
  row->addSpacing(5 - kDefaultMargin);  // its right margin is 5
  cxDateEdit1 = Named(new TcxDateEdit(Panel1), "cxDateEdit1");
  cxDateEdit1->SetDisplayFormat(u"dd.mm.yyyy");
  cxDateEdit1->setFixedWidth(121);
  row->addWidget(cxDateEdit1);
  cxLabel4 = StripLabel(Panel1, "cxLabel4", u"Bitiş Tarihi");
  row->addWidget(cxLabel4);
  cxDateEdit2 = Named(new TcxDateEdit(Panel1), "cxDateEdit2");
  cxDateEdit2->SetDisplayFormat(u"dd.mm.yyyy");
  cxDateEdit2->setFixedWidth(121);
  row->addWidget(cxDateEdit2);
  btn_ara = Named(new QPushButton(ToQString(u"Ara "), Panel1), "btn_ara");
  btn_ara->setIcon(QIcon(SearchPicture()));
  btn_ara->setFixedSize(96, 30);
  QObject::connect(btn_ara, &QPushButton::clicked, this,
                   Handler([this] { btn_araClick(btn_ara); }));
  // Enter on the focused button presses it, and Enter in either date runs the list shown.
  btn_ara->setAutoDefault(true);
  for (TcxDateEdit* edit : {cxDateEdit1, cxDateEdit2})
    QObject::connect(edit, &QLineEdit::returnPressed, this,
                     Handler([this] { btn_araClick(btn_ara); }));
  row->addWidget(btn_ara);
  row->addStretch(1);
}

void TForm1::CreateBottomStrip() {
  Panel2 = Named(new TPanel(this), "Panel2");
  Panel2->SetColor(ToQColor(clWindowFrame));
  Panel2->setFixedHeight(30);
  auto* row = new QHBoxLayout(Panel2);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  cxImage2 = Named(new TcxImage(Panel2), "cxImage2");
  cxImage2->setFixedSize(40, 28);
  cxImage2->SetPicture(WebSitePicture());
  cxImage2->setCursor(Qt::PointingHandCursor);
  cxImage2->OnClick = [this](QObject* sender) { cxImage2Click(sender); };
  row->addWidget(cxImage2);
  cxLabel2 = StripLabel(Panel2, "cxLabel2", kPublisherWebAddress);
  cxLabel2->setCursor(Qt::PointingHandCursor);
  cxLabel2->OnClick = [this](QObject* sender) { cxLabel2Click(sender); };
  row->addWidget(cxLabel2);
  cxLabel1 = StripLabel(Panel2, "cxLabel1", kPublisherSocialHandle);
  cxLabel1->setCursor(Qt::PointingHandCursor);
  cxLabel1->OnClick = [this](QObject* sender) { cxLabel1Click(sender); };
  row->addWidget(cxLabel1);
  cxImage1 = Named(new TcxImage(Panel2), "cxImage1");
  cxImage1->setFixedSize(26, 24);
  cxImage1->SetPicture(SocialPicture());
  cxImage1->setCursor(Qt::PointingHandCursor);
  cxImage1->OnClick = [this](QObject* sender) { cxImage1Click(sender); };
  row->addSpacing(2);
  row->addWidget(cxImage1);
  row->addStretch(1);
}

void TForm1::CreateRotatedLabels() {
  auto version = [](QWidget* page, const char* name) {
    auto* label = Named(new TcxLabel(page), name);
    label->SetCaption(kVersionStamp);
    label->setFont(PixelFont("Roboto", 16));
    label->SetTextColor(ToQColor(clMedGray));
    label->SetAlignment(Qt::AlignCenter);
    label->SetAngle(90);
    label->resize(28, 125);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
  };
  auto address = [](QWidget* page, const char* name) {
    auto* label = Named(new TcxLabel(page), name);
    label->SetCaption(kPublisherWebAddress);
    label->setFont(PixelFont("Tahoma", 13, true));
    label->SetTextColor(ToQColor(clHighlight));
    label->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->SetAngle(90);
    label->resize(29, 93);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
  };
  cxLabel7 = version(tab_gss, "cxLabel7");
  cxLabel8 = address(tab_gss, "cxLabel8");
  cxLabel5 = version(tab_fatura, "cxLabel5");
  cxLabel6 = address(tab_fatura, "cxLabel6");
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The form's show runs once, when the program first shows the window; showing it again
  // (or the window system restoring it) must not refill the box over what the user typed.
  if (event->spontaneous() || shown_) return;
  shown_ = true;
  ResolveDataModule();
  InvokeHandler([this] { FormShow(this); });
  // With the user name filled in, the password is what is left to type: the box starts there,
  // so that typing it and pressing Enter signs in.
  if (!edt_username->Text().empty()) edt_pass->setFocus();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  InvokeHandler([this] { FormResize(this); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  TCloseAction action = TCloseAction::caHide;
  InvokeHandler([&] { FormClose(this, action); });
  if (action == TCloseAction::caNone) event->ignore();
  else event->accept();
}

void TForm1::FormResize(QObject*) {
  // W and H are the window's outer size (frame included); B is the top of the bottom strip in
  // the client area. The labels take these window values as coordinates in their tab page.
  QRect frame = frameGeometry();
  const int W = frame.width();
  const int H = frame.height();
  const int B = Panel2->geometry().top();
  cxLabel5->move(W - 70, B - 228);
  cxLabel6->move(W - 40, B - 200);
  cxLabel7->move(W - 70, B - 228);
  cxLabel8->move(W - 50, B - 200);
  const int top = RoundHalfEven(H / 2.0 - 100);
  const int left = RoundHalfEven(W / 2.0 - 200);
  cxGroupBox1->move(left, top);
}

void TForm1::FormClose(QObject*, TCloseAction&) {
  runner_->Cancel();  // the window closes at once; a worker still running is left behind
  if (Application) Application->Terminate();
}

void TForm1::cxImage2Click(QObject*) { ShellOpen(kPublisherWebAddress); }
void TForm1::cxLabel2Click(QObject*) { ShellOpen(kPublisherWebAddress); }
void TForm1::cxImage1Click(QObject*) { ShellOpen(kPublisherSocialProfile); }
void TForm1::cxLabel1Click(QObject*) { ShellOpen(kPublisherSocialProfile); }

}  // namespace halvenk
