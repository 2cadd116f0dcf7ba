/*
 * Implements the window's small controls on top of the toolkit's widgets. Labels and images paint
 * themselves and turn a left-button release inside their box into OnClick, run through
 * InvokeHandler so a throwing handler reaches the default error handler. TEdit sends each typed
 * character to OnKeyPress and acts on what the handler leaves. A password character is shown
 * through a per-edit proxy style that the edit owns. ToQtDateFormat and PopupPlacement are pure
 * helpers used by the date editor.
 */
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

// Only a left-button release over the widget's own rectangle is a click, so pressing and then
// dragging out before release is not one.
bool ReleasedInside(QWidget* AWidget, QMouseEvent* AEvent) {
  return AEvent->button() == Qt::LeftButton &&
         AWidget->rect().contains(AEvent->position().toPoint());
}

}  // namespace

TPanel::TPanel(QWidget* AParent) : QFrame(AParent) {
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
}

void TPanel::SetColor(const QColor& AColor) {
  QPalette p = palette();
  p.setColor(QPalette::Window, AColor);
  setPalette(p);
}

TcxLabel::TcxLabel(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void TcxLabel::SetCaption(UString ACaption) {
  FCaption = std::move(ACaption);
  // Refitting before updateGeometry lets layouts see the new hint in the same pass.
  if (FAutoSize) adjustSize();
  updateGeometry();
  update();
}

void TcxLabel::SetTextColor(const QColor& AColor) {
  FTextColor = AColor;
  update();
}

void TcxLabel::SetAlignment(Qt::Alignment AAlignment) {
  FAlignment = AAlignment;
  update();
}

void TcxLabel::SetAngle(int ADegrees) {
  FAngle = ADegrees;
  updateGeometry();
  update();
}

void TcxLabel::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  if (AValue) adjustSize();
}

// The text's advance plus 4 by its line height plus 2, turned for 90 degrees: a caption 40 px wide
// in a 15 px font gives 44x17, or 17x44 when turned.
QSize TcxLabel::sizeHint() const {
  QFontMetrics fm(font());
  QSize text(fm.horizontalAdvance(ToQString(FCaption)) + 4, fm.height() + 2);
  return FAngle == 90 ? text.transposed() : text;
}

void TcxLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  // A disabled caption is its own colour at half strength, so it stays readable on the dark
  // strips (white text) as on light faces (dark text).
  QColor color = FTextColor;
  if (!isEnabled()) color.setAlphaF(color.alphaF() * 0.5f);
  painter.setPen(color);
  QRect box = rect();
  if (FAngle == 90) {
    // Turned counter-clockwise: the text runs from the bottom edge to the top.
    painter.translate(0, height());
    painter.rotate(-90);
    // After the rotation, width and height are swapped, so alignment applies along the direction
    // the text runs.
    box = QRect(0, 0, height(), width());
  }
  painter.drawText(box, int(FAlignment) | Qt::TextSingleLine, ToQString(FCaption));
}

void TcxLabel::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (OnClick && ReleasedInside(this, AEvent)) {
    // The release is then consumed and not passed on to the base widget.
    InvokeHandler([this] { OnClick(this); });
    return;
  }
  QWidget::mouseReleaseEvent(AEvent);
}

TcxImage::TcxImage(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void TcxImage::SetPicture(const QPixmap& APicture) {
  FPicture = APicture;
  update();
}

void TcxImage::paintEvent(QPaintEvent*) {
  if (FPicture.isNull()) return;
  QPainter painter(this);
  QSizeF size = FPicture.deviceIndependentSize();
  QPointF origin((width() - size.width()) / 2.0, (height() - size.height()) / 2.0);
  // The origin is floored to whole pixels. A picture wider than the control gets a negative origin
  // and is cut on both sides.
  painter.drawPixmap(QPointF(std::floor(origin.x()), std::floor(origin.y())), FPicture);
}

void TcxImage::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (OnClick && ReleasedInside(this, AEvent)) {
    InvokeHandler([this] { OnClick(this); });
    return;
  }
  QWidget::mouseReleaseEvent(AEvent);
}

// m or M becomes the month letter M, D becomes d, and Y becomes y. d and y pass through unchanged,
// and anything that is not a letter is copied as it is.
QString ToQtDateFormat(UStringView AFormat) {
  QString out;
  for (char16_t c : AFormat) {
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
  // Example: anchor rows 700–719, popup 200 high, screen rows 0–767. Below would start at 720 and
  // end at 920, past 768, and 700−200=500 fits, so y becomes 500. The final clamp still keeps a
  // too-tall popup on the screen's top.
  if (y + ASize.height() > AScreen.bottom() + 1 && AAnchor.top() - ASize.height() >= AScreen.top())
    y = AAnchor.top() - ASize.height();
  y = std::max(AScreen.top(), std::min(y, AScreen.bottom() + 1 - ASize.height()));
  int x = AAnchor.left();
  x = std::min(x, AScreen.right() + 1 - ASize.width());
  // The left clamp comes last, so a popup wider than the screen starts at its left edge.
  x = std::max(x, AScreen.left());
  return QPoint(x, y);
}

namespace {

// The current application style with another password character.
class TPasswordCharStyle : public QProxyStyle {
 public:
  explicit TPasswordCharStyle(char16_t AChar)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), FChar(AChar) {}
  int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* AData) const override {
    if (AHint == SH_LineEdit_PasswordCharacter) return FChar;
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AData);
  }

 private:
  char16_t FChar;
};

}  // namespace

TEdit::TEdit(QWidget* AParent) : QLineEdit(AParent) {}

TEdit::~TEdit() {
  // The body runs before members are destroyed, so the widget drops the proxy before
  // FPasswordStyle deletes it.
  if (FPasswordStyle) setStyle(nullptr);
}

void TEdit::SetPasswordChar(char16_t AChar) {
  FPasswordChar = AChar;
  // Zero restores normal echo and the application style, then frees the proxy.
  if (AChar == 0) {
    setEchoMode(QLineEdit::Normal);
    setStyle(nullptr);
    FPasswordStyle.reset();
    return;
  }
  auto style = std::make_unique<TPasswordCharStyle>(AChar);
  // The new style is set before the old one is released, so the edit never points at a freed
  // style.
  setStyle(style.get());
  FPasswordStyle = std::move(style);
  setEchoMode(QLineEdit::Password);
}

UString TEdit::Text() const { return FromQString(text()); }

void TEdit::SetText(UStringView AText) {
  setText(ToQString(AText));
  setCursorPosition(0);  // a long text shows its beginning
}

void TEdit::keyPressEvent(QKeyEvent* AEvent) {
  if (OnKeyPress) {
    char16_t key = 0;
    // Keys without text, such as the arrows, are not reported and go straight to the edit.
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) key = u'\r';
    else if (!AEvent->text().isEmpty()) key = char16_t(AEvent->text().at(0).unicode());
    if (key != 0) {
      const char16_t typed = key;
      InvokeHandler([&] { OnKeyPress(this, key); });
      // Zero drops the key. A different character is inserted in its place. A character left
      // unchanged, or changed to carriage return, lets the original key through.
      if (key == 0) return;
      if (key != typed && key != u'\r') {
        insert(QString(QChar(key)));
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(AEvent);
}

TcxComboBox::TcxComboBox(QWidget* AParent) : QComboBox(AParent) {
  setEditable(true);
  // NoInsert keeps Enter from adding the typed text to the list.
  setInsertPolicy(QComboBox::NoInsert);
}

UString TcxComboBox::Text() const { return FromQString(currentText()); }

void TcxComboBox::SetText(UStringView AText) {
  setEditText(ToQString(AText));
  if (lineEdit()) lineEdit()->setCursorPosition(0);  // a long text shows its beginning
}

}  // namespace halvenk
