// The date editor of the window: a text field in a display format with a drop-down calendar.
// The text the clerk typed is the text the run converts; nothing is clamped, skipped or
// completed while typing. A text that is not a date stays as typed and is marked.
#pragma once

#include <QLineEdit>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

class QCalendarWidget;
class QFrame;

namespace halvenk {

// Reads `AText` as a date under the regional settings in use: the regional conversion's own
// forms ("01.02.2023", "1.2.2023", "01.02.23" with the conversion's two-digit year window), or
// the digits alone in the regional order ("01022023", "010223"). False for anything else, an
// impossible date (31.02.2023) and the empty text included.
bool ReadDateText(UStringView AText, TDateTime& AValue);

class TcxDateEdit : public QLineEdit {
 public:
  explicit TcxDateEdit(QWidget* AParent = nullptr);
  ~TcxDateEdit() override;

  // The runtime's date letters: d dd (day), m mm (month), yy yyyy (year), other characters
  // literal ("dd.mm.yyyy").
  void SetDisplayFormat(UStringView AFormat);
  const UString& DisplayFormat() const { return FDisplayFormat; }

  // The text as the run takes it: a date the editor reads is written in the display format
  // when that format reads back as the same date under the regional settings (digits alone get
  // the regional separators otherwise); any other text exactly as typed.
  UString Text() const;
  // Whether the text is read as a date.
  bool IsDate() const;
  // The date read; raises EConvertError "'%s' is not a valid date" for any other text.
  TDateTime Date() const;
  // Writes the date in the display format (under regional settings that read dates otherwise,
  // such as "/" between the parts, that text is then marked and a run refuses it).
  void SetDate(TDateTime AValue);

  // The drop-down calendar: opened by the button, Alt+Down and F4, closed by picking a day or
  // Escape. It opens inside the screen.
  void DropDown();
  void CloseUp();
  bool DroppedDown() const;
  QCalendarWidget* Calendar() const { return FCalendar; }
  QFrame* CalendarPopup() const { return FPopup; }

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;

 private:
  // Writes a date the editor reads in its tidy form (leaving the field, Enter).
  void Tidy();
  // Shows whether the text is a date: a marked field has a reddish face and says why.
  void UpdateMark();
  // Moves the part of the date under the cursor (day, month or year) by `ADelta`.
  void StepPart(int ADelta);
  // The text of a date in the display format if that reads back as the same date, else in the
  // regional short date format (a date the clerk typed or stepped stays readable).
  UString DateText(TDateTime AValue) const;
  // A typed character or a paste replaces a whole date when nothing is selected and the cursor
  // is at its start: the clerk is typing a new date over the old one.
  void SelectWholeDateAtStart();
  // The clipboard's text, trimmed, typed in as by the keyboard (Ctrl+V and the edit menu).
  void PasteClipboard();

  UString FDisplayFormat = u"dd.mm.yyyy";
  QFrame* FPopup = nullptr;
  QCalendarWidget* FCalendar = nullptr;
  bool FMarked = false;
};

}  // namespace halvenk
