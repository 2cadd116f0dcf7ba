/*
 * Provides a date field that keeps whatever the clerk types and reads a date from its text
 * whenever one is needed. ReadDateText trims spaces and accepts bare 6- or 8-digit runs by
 * inserting the regional separators in the regional day/month/year order; everything else goes to
 * the regional TryStrToDate. TcxDateEdit writes dates with its display format. Every text change
 * recolours the face when the text is not a date. A Qt::Popup frame holds a calendar whose pick
 * sets the date, closes the popup and reports editingFinished. Keys, the wheel and the context
 * menu's paste all go through StepPart, DropDown and PasteClipboard.
 */
#include "platform/ui/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

// The face of a field whose text is not a date.
const QColor kMarkedFace(255, 214, 214);

// The order of day, month and year in the regional short date format.
std::array<char, 3> RegionalOrder() { return DateOrder(FormatSettings().ShortDateFormat); }

bool AllDigits(UStringView AText) {
  // Empty text is not all digits, so it falls to TryStrToDate.
  return !AText.empty() &&
         std::all_of(AText.begin(), AText.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

UStringView Trimmed(UStringView AText) {
  while (!AText.empty() && AText.front() == u' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() == u' ') AText.remove_suffix(1);
  return AText;
}

// Digits alone ("01022023", "010223") with the regional separators put between the parts.
UString SeparatedDigits(UStringView ADigits) {
  // Eight digits carry a four-digit year, six a two-digit one. With order d,m,y and separator '.',
  // "01022023" becomes "01.02.2023" and "010223" becomes "01.02.23".
  const size_t year_length = ADigits.size() == 8 ? 4 : 2;
  const char16_t sep = FormatSettings().DateSeparator;
  UString out;
  size_t pos = 0;
  for (char part : RegionalOrder()) {
    const size_t length = part == 'y' ? year_length : 2;
    if (!out.empty()) out.push_back(sep);
    out.append(ADigits.substr(pos, length));
    pos += length;
  }
  return out;
}

QPixmap DropDownGlyph(const QColor& AColor) {
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  // The glyph is 12x12 logical pixels drawn at the screen's device pixel ratio, so it stays sharp
  // on dense screens.
  QPixmap pixmap(QSize(12, 12) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath arrow;
  // The triangle points downward.
  arrow.moveTo(2, 4);
  arrow.lineTo(10, 4);
  arrow.lineTo(6, 9);
  arrow.closeSubpath();
  painter.fillPath(arrow, AColor);
  return pixmap;
}

}  // namespace

bool ReadDateText(UStringView AText, TDateTime& AValue) {
  const UStringView text = Trimmed(AText);
  // Only runs of 6 or 8 digits get separators; "0102" goes to TryStrToDate as it stands.
  if (AllDigits(text) && (text.size() == 8 || text.size() == 6))
    return TryStrToDate(SeparatedDigits(text), AValue);
  return TryStrToDate(text, AValue);
}

TcxDateEdit::TcxDateEdit(QWidget* AParent) : QLineEdit(AParent) {
  // The glyph takes the palette's text colour at construction time.
  auto* button = new QAction(QIcon(DropDownGlyph(palette().color(QPalette::Text))),
                             QStringLiteral("Takvim"), this);
  addAction(button, QLineEdit::TrailingPosition);
  QObject::connect(button, &QAction::triggered, this, [this] { DropDown(); });

  FPopup = new QFrame(this, Qt::Popup);
  FPopup->setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(FPopup);
  layout->setContentsMargins(1, 1, 1, 1);
  FCalendar = new QCalendarWidget(FPopup);
  // The calendar speaks Turkish and starts its weeks on Monday whatever the desktop's locale.
  FCalendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
  FCalendar->setFirstDayOfWeek(Qt::Monday);
  FCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  FCalendar->setGridVisible(true);
  layout->addWidget(FCalendar);
  // Both clicked and activated (Enter or double-click) use this. Focus is set and everything
  // selected again in case the edit already had focus. editingFinished is emitted by hand because
  // setText does not emit it.
  auto pick = [this](QDate ADate) {
    SetDate(EncodeDate(ADate.year(), ADate.month(), ADate.day()));
    CloseUp();
    setFocus(Qt::PopupFocusReason);
    selectAll();
    emit editingFinished();
  };
  QObject::connect(FCalendar, &QCalendarWidget::clicked, this, pick);
  QObject::connect(FCalendar, &QCalendarWidget::activated, this, pick);

  QObject::connect(this, &QLineEdit::textChanged, this, [this] { UpdateMark(); });
  // A new field starts on today's date.
  SetDate(halvenk::Date());
}

TcxDateEdit::~TcxDateEdit() = default;

void TcxDateEdit::SetDisplayFormat(UStringView AFormat) {
  TDateTime value;
  // The date is read before the format changes. Text that is not a date stays exactly as typed.
  const bool was_date = ReadDateText(FromQString(text()), value);
  FDisplayFormat = UString(AFormat);
  if (was_date) SetDate(value);
}

// The formatted text is kept only when the regional reader gets the same value back from it;
// otherwise the regional short form is used, so the field never shows text it cannot read.
UString TcxDateEdit::DateText(TDateTime AValue) const {
  UString shown = FormatDateTime(FDisplayFormat, AValue);
  TDateTime back;
  if (TryStrToDate(shown, back) && back == AValue) return shown;
  return DateToStr(AValue);
}

UString TcxDateEdit::Text() const {
  const UString typed = FromQString(text());
  TDateTime value;
  // Text that is not a date comes back as typed, so callers can report it.
  if (!ReadDateText(typed, value)) return typed;
  return DateText(value);
}

bool TcxDateEdit::IsDate() const {
  TDateTime value;
  return ReadDateText(FromQString(text()), value);
}

TDateTime TcxDateEdit::Date() const {
  const UString typed = FromQString(text());
  TDateTime value;
  if (!ReadDateText(typed, value))
    throw EConvertError(Format(u"'%s' is not a valid date", {typed}));
  return value;
}

void TcxDateEdit::SetDate(TDateTime AValue) {
  setText(ToQString(FormatDateTime(FDisplayFormat, AValue)));
  UpdateMark();  // the same text may read otherwise under other regional settings
}

void TcxDateEdit::Tidy() {
  if (!IsDate()) return;
  const QString tidy = ToQString(Text());
  // Text is written only when it differs, so an already tidy field sees no textChanged and keeps
  // its cursor.
  if (tidy != text()) setText(tidy);
}

void TcxDateEdit::UpdateMark() {
  const bool marked = !IsDate();
  // The palette and tooltip are touched only when the state flips, not on every keystroke.
  if (marked == FMarked) return;
  FMarked = marked;
  QPalette p = palette();
  p.setColor(QPalette::Base,
             marked ? kMarkedFace : QApplication::palette(this).color(QPalette::Base));
  setPalette(p);
  setToolTip(marked ? QStringLiteral("Bu metin bir tarih değil: gün.ay.yıl yazınız") : QString());
}

void TcxDateEdit::SelectWholeDateAtStart() {
  // Typing at position 0 with nothing selected over a valid date replaces the whole date. Typing
  // anywhere else edits in place.
  if (!hasSelectedText() && cursorPosition() == 0 && IsDate()) selectAll();
}

void TcxDateEdit::StepPart(int ADelta) {
  TDateTime value;
  if (!ReadDateText(FromQString(text()), value)) return;
  // The part under the cursor: count the separators before it.
  const QString current = text();
  int part = 0;
  for (int i = 0; i < cursorPosition() && i < current.size(); ++i)
    if (!current[i].isDigit() && i > 0 && current[i - 1].isDigit()) ++part;
  const std::array<char, 3> order = RegionalOrder();
  // More than two separators before the cursor clamp to the last part.
  const char which = order[size_t(std::min(part, 2))];
  TDateParts d = DecodeDate(value);
  TDateTime stepped = value;
  if (which == 'd') {
    // Whole days are added to the value, so a day step crosses months: 31.01 plus 1 gives 01.02.
    stepped = value + ADelta;
  } else {
    int year = d.Year, month = d.Month;
    if (which == 'm') {
      month += ADelta;
      // The month wraps into the year: December plus 1 gives January of the next year.
      while (month > 12) {
        month -= 12;
        ++year;
      }
      while (month < 1) {
        month += 12;
        --year;
      }
    } else {
      year += ADelta;
    }
    // Stepping the month or the year keeps the day where the new month has it.
    if (year < 1 || year > 9999) return;
    const int last = DaysInAMonth(year, month);
    // The day is clamped to the new month's length: 31.01.2023 stepped by a month gives
    // 28.02.2023.
    if (!TryEncodeDate(year, month, std::min<int>(d.Day, last), stepped)) return;
  }
  setText(ToQString(DateText(stepped)));
  // The cursor stays at the start of the same part.
  const QString now = text();
  // The new text may have another length, so the cursor is placed by walking past the same number
  // of separators.
  int pos = 0, seen = 0;
  while (pos < now.size() && seen < part) {
    if (!now[pos].isDigit() && pos > 0 && now[pos - 1].isDigit()) ++seen;
    ++pos;
  }
  setCursorPosition(pos);
}

void TcxDateEdit::DropDown() {
  if (DroppedDown()) return;
  TDateTime value;
  // When the text is not a date, the calendar opens on today.
  const TDateTime shown = ReadDateText(FromQString(text()), value) ? value : halvenk::Date();
  const TDateParts d = DecodeDate(shown);
  FCalendar->setSelectedDate(QDate(d.Year, d.Month, d.Day));
  FPopup->adjustSize();
  const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
  QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
  // Without any screen, a 4096-pixel square from the anchor stands in for the work area.
  const QRect area = on ? on->availableGeometry() : QRect(anchor.topLeft(), QSize(4096, 4096));
  FPopup->move(PopupPlacement(anchor, FPopup->sizeHint(), area));
  FPopup->show();
  // Placed twice: first with the size hint, then with the frame size that is known only once the
  // popup is shown.
  FPopup->move(PopupPlacement(anchor, FPopup->frameGeometry().size(), area));
  FCalendar->setFocus(Qt::PopupFocusReason);
}

void TcxDateEdit::CloseUp() { FPopup->hide(); }

bool TcxDateEdit::DroppedDown() const { return FPopup->isVisible(); }

void TcxDateEdit::keyPressEvent(QKeyEvent* AEvent) {
  // The keypad flag is dropped, so keypad arrows act like the others.
  const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
  const int key = AEvent->key();
  if ((key == Qt::Key_Down && mods == Qt::AltModifier) ||
      (key == Qt::Key_F4 && mods == Qt::NoModifier)) {
    DropDown();
    AEvent->accept();
    return;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
    StepPart(key == Qt::Key_Up ? 1 : -1);
    AEvent->accept();
    return;
  }
  // Enter tidies the text and then still reaches the base edit for its own Enter handling.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) Tidy();
  if (AEvent->matches(QKeySequence::Paste)) {
    PasteClipboard();
    AEvent->accept();
    return;
  }
  const QString typed = AEvent->text();
  // The whole-date selection happens before the base edit inserts the character, so the character
  // replaces the date.
  if (!typed.isEmpty() && typed.at(0).isPrint() &&
      !(mods & (Qt::ControlModifier | Qt::AltModifier)))
    SelectWholeDateAtStart();
  QLineEdit::keyPressEvent(AEvent);
}

void TcxDateEdit::PasteClipboard() {
  SelectWholeDateAtStart();
  // Surrounding whitespace is trimmed from the pasted text, which is inserted at the cursor or
  // over the selection.
  insert(QGuiApplication::clipboard()->text().trimmed());
}

void TcxDateEdit::contextMenuEvent(QContextMenuEvent* AEvent) {
  // The edit menu's paste follows the same rule as Ctrl+V. The toolkit names its entries only
  // by their text, which ends in the shortcut after a tab.
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  const QString paste_keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* action : menu->actions()) {
    // The action's connections to this edit are removed before PasteClipboard is connected, so a
    // paste does not happen twice.
    if (!action->text().endsWith(QLatin1Char('\t') + paste_keys)) continue;
    QObject::disconnect(action, &QAction::triggered, this, nullptr);
    QObject::connect(action, &QAction::triggered, this, [this] { PasteClipboard(); });
  }
  menu->exec(AEvent->globalPos());
}

void TcxDateEdit::wheelEvent(QWheelEvent* AEvent) {
  // The wheel over an editor the clerk is not in scrolls what is under it, not the date.
  if (!hasFocus()) {
    AEvent->ignore();
    return;
  }
  const int steps = AEvent->angleDelta().y();
  // Only the sign of the vertical delta counts: one step per wheel event however far it turned.
  if (steps != 0) StepPart(steps > 0 ? 1 : -1);
  AEvent->accept();
}

void TcxDateEdit::focusInEvent(QFocusEvent* AEvent) {
  QLineEdit::focusInEvent(AEvent);
  // Reached by the keyboard or by the program, the whole date is selected, so that typing
  // replaces it; a click puts the cursor where it was clicked.
  if (AEvent->reason() != Qt::MouseFocusReason) selectAll();
}

void TcxDateEdit::focusOutEvent(QFocusEvent* AEvent) {
  QLineEdit::focusOutEvent(AEvent);
  // Focus lost to the calendar popup does not tidy, so the typed text stays until the clerk
  // actually leaves.
  if (AEvent->reason() != Qt::PopupFocusReason) Tidy();
}

void TcxDateEdit::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  // A date is one word: a double click selects all of it.
  QLineEdit::mouseDoubleClickEvent(AEvent);
  // Selecting everything after the default handling overrides its word-only selection.
  selectAll();
}

}  // namespace halvenk
