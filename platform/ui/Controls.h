// The ordinary controls of the window, with the few behaviours the toolkit's own widgets lack:
// labels that may be turned by 90 degrees and be clicked, pictures that are clicked, a date
// editor written with the runtime's date letters, edits that report typed characters, and
// panels that paint their own background. Events are callbacks run through the default error
// handler.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DateEdit.h"

namespace halvenk {

using TNotifyEvent = std::function<void(QObject* ASender)>;

// A plain panel filled with its colour.
class TPanel : public QFrame {
 public:
  explicit TPanel(QWidget* AParent = nullptr);
  void SetColor(const QColor& AColor);
};

// A caption drawn in its font and colour, aligned in the label's box, on a transparent
// background, horizontally or turned by 90 degrees (read from bottom to top). A disabled label
// draws its caption at half strength.
class TcxLabel : public QWidget {
 public:
  explicit TcxLabel(QWidget* AParent = nullptr);

  UString Caption() const { return FCaption; }
  void SetCaption(UString ACaption);
  void SetTextColor(const QColor& AColor);
  QColor TextColor() const { return FTextColor; }
  void SetAlignment(Qt::Alignment AAlignment);
  Qt::Alignment Alignment() const { return FAlignment; }
  // 0 or 90 degrees.
  void SetAngle(int ADegrees);
  int Angle() const { return FAngle; }
  // A label of automatic size fits its caption (plus a small margin).
  void SetAutoSize(bool AValue);

  TNotifyEvent OnClick;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;

 private:
  UString FCaption;
  QColor FTextColor{Qt::black};
  Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  int FAngle = 0;
  bool FAutoSize = false;
};

// A picture drawn centred and not scaled (a picture larger than the control is cut at its
// edges), on a transparent background.
class TcxImage : public QWidget {
 public:
  explicit TcxImage(QWidget* AParent = nullptr);
  void SetPicture(const QPixmap& APicture);
  const QPixmap& Picture() const { return FPicture; }

  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;

 private:
  QPixmap FPicture;
};

// The runtime's date letters turned into the toolkit's ("dd.mm.yyyy" -> "dd.MM.yyyy").
QString ToQtDateFormat(UStringView AFormat);

// Where a drop-down of `ASize` opens for a control at `AAnchor` (global coordinates) so that it
// lies inside `AScreen`: below the control, flipped above it when there is no room below, and
// shifted left or right to stay within the screen's edges.
QPoint PopupPlacement(const QRect& AAnchor, const QSize& ASize, const QRect& AScreen);

// An edit whose typed characters are reported before the edit acts on them. The handler may
// change the character (the edit then takes the new one) or set it to 0 to drop it. Enter is
// reported as the carriage return (13).
class TEdit : public QLineEdit {
 public:
  explicit TEdit(QWidget* AParent = nullptr);
  ~TEdit() override;
  UString Text() const;
  // Replaces the text; the edit shows it from its beginning, the cursor before the first
  // character.
  void SetText(UStringView AText);
  // A character other than 0 hides the text, showing that character for each typed one.
  void SetPasswordChar(char16_t AChar);
  char16_t PasswordChar() const { return FPasswordChar; }

  std::function<void(QObject* ASender, char16_t& AKey)> OnKeyPress;

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  char16_t FPasswordChar = 0;
  std::unique_ptr<QStyle> FPasswordStyle;
};

// A combo box the user types into, with an empty list; Enter adds nothing to the list.
class TcxComboBox : public QComboBox {
 public:
  explicit TcxComboBox(QWidget* AParent = nullptr);
  UString Text() const;
  // Replaces the typed text, shown from its beginning.
  void SetText(UStringView AText);
};

}  // namespace halvenk
