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

using TNotifyEvent = std::function<void(QObject* sender)>;

// A plain panel filled with its colour.
class TPanel : public QFrame {
 public:
  explicit TPanel(QWidget* parent = nullptr);
  void SetColor(const QColor& color);
};

// A caption drawn in its font and colour, aligned in the label's box, on a transparent
// background, horizontally or turned by 90 degrees (read from bottom to top). A disabled label
// draws its caption at half strength.
class TcxLabel : public QWidget {
 public:
  explicit TcxLabel(QWidget* parent = nullptr);

  UString Caption() const { return caption_; }
  void SetCaption(UString caption);
  void SetTextColor(const QColor& color);
  QColor TextColor() const { return text_color_; }
  void SetAlignment(Qt::Alignment alignment);
  Qt::Alignment Alignment() const { return alignment_; }
  // 0 or 90 degrees.
  void SetAngle(int degrees);
  int Angle() const { return angle_; }
  // A label of automatic size fits its caption (plus a small margin).
  void SetAutoSize(bool on);

  TNotifyEvent OnClick;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  UString caption_;
  QColor text_color_{Qt::black};
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  int angle_ = 0;
  bool auto_size_ = false;
};

// A picture drawn centred and not scaled (a picture larger than the control is cut at its
// edges), on a transparent background.
class TcxImage : public QWidget {
 public:
  explicit TcxImage(QWidget* parent = nullptr);
  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }

  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
};

// The runtime's date letters turned into the toolkit's ("dd.mm.yyyy" -> "dd.MM.yyyy").
QString ToQtDateFormat(UStringView format);

// Where a drop-down of `ASize` opens for a control at `AAnchor` (global coordinates) so that it
// lies inside `AScreen`: below the control, flipped above it when there is no room below, and
// shifted left or right to stay within the screen's edges.
QPoint PopupPlacement(const QRect& AAnchor, const QSize& ASize, const QRect& AScreen);

// An edit whose typed characters are reported before the edit acts on them. The handler may
// change the character (the edit then takes the new one) or set it to 0 to drop it. Enter is
// reported as the carriage return (13).
class TEdit : public QLineEdit {
 public:
  explicit TEdit(QWidget* parent = nullptr);
  ~TEdit() override;
  UString Text() const;
  // Replaces the text; the edit shows it from its beginning, the cursor before the first
  // character.
  void SetText(UStringView text);
  // A character other than 0 hides the text, showing that character for each typed one.
  void SetPasswordChar(char16_t c);
  char16_t PasswordChar() const { return password_char_; }

  std::function<void(QObject* sender, char16_t& key)> OnKeyPress;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  char16_t password_char_ = 0;
  std::unique_ptr<QStyle> password_style_;
};

// A combo box the user types into, with an empty list; Enter adds nothing to the list.
class TcxComboBox : public QComboBox {
 public:
  explicit TcxComboBox(QWidget* parent = nullptr);
  UString Text() const;
  // Replaces the typed text, shown from its beginning.
  void SetText(UStringView text);
};

}  // namespace halvenk
