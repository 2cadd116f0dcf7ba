// The sign-in box, its prefill from the settings store, and the sign-in that unlocks the window.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/Pictures.h"
#include "app/main.h"
#include "data/datamodul.h"
#include "platform/db/Session.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NavBar.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/Registry.h"

namespace halvenk {

namespace {

// Settings key that FormShow opens read-only to prefill the box with the saved server and user
// name.
constexpr char16_t kSettingsKey[] = u"SOFTWARE\\Brintel\\Corvala\\";

// Places an auto-sized label at a fixed spot in the box. Its text takes the box's window-text
// colour, so it follows the palette set on the box.
TcxLabel* BoxLabel(QWidget* box, const char* name, const char16_t* caption, int left, int top) {
  auto* label = new TcxLabel(box);
  label->setObjectName(QString::fromUtf8(name));
  label->SetCaption(caption);
  label->SetTextColor(box->palette().color(QPalette::WindowText));
  label->SetAutoSize(true);
  label->move(left, top);
  return label;
}

// Every button sits on one row at top 122 with the same 75 x 25 size; only the left edge differs.
// For example, 261 for "İptal" and 342 for "Giriş" put cancel to the left of sign-in.
QPushButton* BoxButton(QWidget* box, const char* name, const char16_t* caption,
                       const QPixmap& picture, int left) {
  auto* button = new QPushButton(ToQString(caption), box);
  button->setObjectName(QString::fromUtf8(name));
  button->setIcon(QIcon(picture));
  button->setGeometry(left, 122, 75, 25);
  return button;
}

}  // namespace

// Only the box's size is set here; FormResize moves it to the middle of the window later.
void TForm1::CreateSignInBox() {
  cxGroupBox1 = new QGroupBox(windowTitle(), this);
  cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
  cxGroupBox1->resize(441, 193);
  cxGroupBox1->setAutoFillBackground(true);

  Image1 = new TcxImage(cxGroupBox1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(24, 40, 90, 90);
  Image1->SetPicture(LogoPicture());

  lbl1 = BoxLabel(cxGroupBox1, "lbl1", u"Kullanıcı Adı", 120, 40);
  lbl2 = BoxLabel(cxGroupBox1, "lbl2", u"Şifre Password", 120, 64);
  lbl3 = BoxLabel(cxGroupBox1, "lbl3", u"Database adı", 120, 93);

  edt_username = new TcxComboBox(cxGroupBox1);
  edt_username->setObjectName(QStringLiteral("edt_username"));
  edt_username->setGeometry(224, 37, 193, 23);
  edt_pass = new TEdit(cxGroupBox1);
  edt_pass->setObjectName(QStringLiteral("edt_pass"));
  edt_pass->setGeometry(224, 64, 193, 23);
  edt_pass->SetPasswordChar(u'*');
  // Enter in the password field reaches m_login through edt_passKeyPress. Other keys pass through
  // unchanged.
  edt_pass->OnKeyPress = [this](QObject* sender, char16_t& key) { edt_passKeyPress(sender, key); };
  edt_server = new TEdit(cxGroupBox1);
  edt_server->setObjectName(QStringLiteral("edt_server"));
  edt_server->setGeometry(224, 95, 193, 23);
  // Enter signs in from every field, as from the password.
  edt_server->OnKeyPress = [this](QObject* sender, char16_t& key) {
    edt_passKeyPress(sender, key);
  };
  // The user-name combo box signs in through its line edit's returnPressed signal rather than
  // through edt_passKeyPress.
  QObject::connect(edt_username->lineEdit(), &QLineEdit::returnPressed, this,
                   Handler([this] { m_login(); }));

  btnloginbuton = BoxButton(cxGroupBox1, "btnloginbuton", u"Giriş", SignInPicture(), 342);
  QObject::connect(btnloginbuton, &QPushButton::clicked, this,
                   Handler([this] { btnloginbutonClick(btnloginbuton); }));
  btn1 = BoxButton(cxGroupBox1, "btn1", u"İptal", CancelPicture(), 261);
  // Enter on a focused button presses it.
  btnloginbuton->setAutoDefault(true);
  btn1->setAutoDefault(true);
  QObject::connect(btn1, &QPushButton::clicked, this, Handler([this] { btn1Click(btn1); }));

  QWidget::setTabOrder(edt_username, edt_pass);
  QWidget::setTabOrder(edt_pass, edt_server);
  // Top to bottom, left to right: "İptal" stands left of "Giriş".
  QWidget::setTabOrder(edt_server, btn1);
  QWidget::setTabOrder(btn1, btnloginbuton);
  // Raising the box stacks it above the sibling regions created before it, so it floats over the
  // locked window.
  cxGroupBox1->raise();
}

// Only the server and the user name are prefilled; the password field stays empty.
void TForm1::FormShow(QObject*) {
  TRegistry registry;
  registry.OpenKeyReadOnly(kSettingsKey);
  edt_server->SetText(registry.ReadString(u"server"));
  edt_username->SetText(registry.ReadString(u"username"));
}

// The strip, pages and navigation bar are enabled and the box is hidden only after SignIn returns.
// An Exception from SignIn leaves the window locked and the box shown with its fields intact, so
// the user can retry.
void TForm1::m_login() {
  try {
    SignIn(dm->OraSession1, edt_server->Text(), edt_username->Text(), edt_pass->Text());
    Panel1->setEnabled(true);
    cxPageControl1->setEnabled(true);
    cxGroupBox1->hide();
    dxNavBar1->setEnabled(true);
    // The clerk goes on with the start date: the whole date is selected, typing replaces it.
    cxDateEdit1->setFocus(Qt::OtherFocusReason);
  } catch (const Exception& e) {
    ShowPlainMessage(SignInFailureText(e));
  }
}

void TForm1::btnloginbutonClick(QObject*) { m_login(); }

void TForm1::btn1Click(QObject*) {
  // Application is checked first, so pressing cancel without it does nothing.
  if (Application) Application->Terminate();
}

void TForm1::edt_passKeyPress(QObject*, char16_t& Key) {
  // Only carriage return acts; Key is never changed, so every typed character still reaches the
  // field.
  if (Key == u'\r') m_login();
}

}  // namespace halvenk
