#include "platform/ui/Controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

bool ReleasedInside(QWidget* widget, QMouseEvent* event) {
  return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
}

void TPanel::SetColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
}

TcxLabel::TcxLabel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void TcxLabel::SetCaption(UString caption) {
  caption_ = std::move(caption);
  if (auto_size_) adjustSize();
  updateGeometry();
  update();
}

void TcxLabel::SetTextColor(const QColor& color) {
  text_color_ = color;
  update();
}

void TcxLabel::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void TcxLabel::SetAngle(int degrees) {
  angle_ = degrees;
  updateGeometry();
  update();
}

void TcxLabel::SetAutoSize(bool on) {
  auto_size_ = on;
  if (on) adjustSize();
}

QSize TcxLabel::sizeHint() const {
  QFontMetrics fm(font());
  QSize text(fm.horizontalAdvance(ToQString(caption_)) + 4, fm.height() + 2);
  return angle_ == 90 ? text.transposed() : text;
}

void TcxLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  // A disabled caption is its own colour at half strength, so it stays readable on the dark
  // strips (white text) as on light faces (dark text).
  QColor color = text_color_;
  if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.5f);
  painter.setPen(color);
  QRect box = rect();
  if (angle_ == 90) {
    // Turned counter-clockwise: the text runs from the bottom edge to the top.
    painter.translate(0, height());
    painter.rotate(-90);
    box = QRect(0, 0, height(), width());
  }
  painter.drawText(box, int(alignment_) | Qt::TextSingleLine, ToQString(caption_));
}

void TcxLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (OnClick && ReleasedInside(this, event)) {
    InvokeHandler([this] { OnClick(this); });
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

TcxImage::TcxImage(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void TcxImage::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void TcxImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  QSizeF size = picture_.deviceIndependentSize();
  QPointF origin((width() - size.width()) / 2.0, (height() - size.height()) / 2.0);
  painter.drawPixmap(QPointF(std::floor(origin.x()), std::floor(origin.y())), picture_);
}

void TcxImage::mouseReleaseEvent(QMouseEvent* event) {
  if (OnClick && ReleasedInside(this, event)) {
    InvokeHandler([this] { OnClick(this); });
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

QString ToQtDateFormat(UStringView format) {
  QString out;
  for (char16_t c : format) {
    if (c == u'm' || c == u'M') {
      out += QChar(u'M');
    } else if (c == u'D') {
      out += QChar(u'd');
    } else if (c == u'Y') {
      out += QChar(u'y');
    } else if (c == u'd' || c == u'y') {
      out += QChar(c);
    } else if (QChar(c).isLetter() || c == u'\'') {
      // Any other letter is literal text here; the toolkit needs it quoted.
      out += QChar(u'\'');
      out += QChar(c);
      out += QChar(u'\'');
    } else {
      out += QChar(c);
    }
  }
  return out;
}

QPoint PopupPlacement(const QRect& AAnchor, const QSize& ASize, const QRect& AScreen) {
  int y = AAnchor.bottom() + 1;
  if (y + ASize.height() > AScreen.bottom() + 1 && AAnchor.top() - ASize.height() >= AScreen.top())
    y = AAnchor.top() - ASize.height();
  y = std::max(AScreen.top(), std::min(y, AScreen.bottom() + 1 - ASize.height()));
  int x = AAnchor.left();
  x = std::min(x, AScreen.right() + 1 - ASize.width());
  x = std::max(x, AScreen.left());
  return QPoint(x, y);
}

namespace {

// The current application style with another password character.
class TPasswordCharStyle : public QProxyStyle {
 public:
  explicit TPasswordCharStyle(char16_t c)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), c_(c) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return c_;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  char16_t c_;
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

TEdit::~TEdit() {
  if (password_style_) setStyle(nullptr);
}

void TEdit::SetPasswordChar(char16_t c) {
  password_char_ = c;
  if (c == 0) {
    setEchoMode(QLineEdit::Normal);
    setStyle(nullptr);
    password_style_.reset();
    return;
  }
  auto style = std::make_unique<TPasswordCharStyle>(c);
  setStyle(style.get());
  password_style_ = std::move(style);
  setEchoMode(QLineEdit::Password);
}

UString TEdit::Text() const { return FromQString(text()); }

void TEdit::SetText(UStringView text) {
  setText(ToQString(text));
  setCursorPosition(0);  // a long text shows its beginning
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (OnKeyPress) {
    char16_t key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      key = u'\r';
    else if (!event->text().isEmpty())
      key = char16_t(event->text().at(0).unicode());
    if (key != 0) {
      const char16_t typed = key;
      InvokeHandler([&] { OnKeyPress(this, key); });
      if (key == 0) return;
      if (key != typed && key != u'\r') {
        insert(QString(QChar(key)));
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

TcxComboBox::TcxComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
}

UString TcxComboBox::Text() const { return FromQString(currentText()); }

void TcxComboBox::SetText(UStringView text) {
  setEditText(ToQString(text));
  if (lineEdit()) lineEdit()->setCursorPosition(0);  // a long text shows its beginning
}

}  // namespace halvenk
