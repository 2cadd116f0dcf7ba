/*
 * Builds the strip as one horizontal row: the summary label, a hidden bold warning label, then a
 * stretch. Every setter stores its value and calls Update, which rewrites the summary and shows
 * the warning only while the strip is stale. SummaryText yields nothing for a negative count and
 * puts the range before the count only when one is set.
 */
#include "app/ListStatus.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/ui/QtStrings.h"

namespace halvenk {

namespace {

constexpr char16_t kStaleNote[] = u"Tarihler değişti: listeyi yenilemek için Ara";

}  // namespace

TListStatus::TListStatus(QWidget* AParent) : QWidget(AParent) {
  FLayout = new QHBoxLayout(this);
  FLayout->setContentsMargins(6, 2, 6, 2);
  FLayout->setSpacing(12);
  FSummary = new QLabel(this);
  FSummary->setObjectName(QStringLiteral("Summary"));
  FLayout->addWidget(FSummary);
  FStaleNote = new QLabel(ToQString(kStaleNote), this);
  FStaleNote->setObjectName(QStringLiteral("StaleNote"));
  // The note must be noticed: bold, in a warning colour.
  QFont bold = FStaleNote->font();
  bold.setBold(true);
  FStaleNote->setFont(bold);
  QPalette warning = FStaleNote->palette();
  warning.setColor(QPalette::WindowText, QColor(0xB0, 0x30, 0x00));
  FStaleNote->setPalette(warning);
  FStaleNote->hide();
  FLayout->addWidget(FStaleNote);
  FLayout->addStretch(1);
  Update();
}

void TListStatus::SetRange(UStringView AFrom, UStringView ATo) {
  FFrom = UString(AFrom);
  FTo = UString(ATo);
  FHasRange = true;
  Update();
}

void TListStatus::ClearRange() {
  FFrom.clear();
  FTo.clear();
  FHasRange = false;
  // Clearing the range also clears staleness, since UpdateStaleNotes marks only a strip that has a
  // range.
  FStale = false;
  Update();
}

void TListStatus::SetCount(int ACount) {
  FCount = ACount;
  Update();
}

void TListStatus::SetStale(bool AStale) {
  if (AStale == FStale) return;
  FStale = AStale;
  Update();
}

UString TListStatus::SummaryText() const {
  // A negative count, as SetCount(-1) sets while a run is pending, blanks the whole summary, range
  // included.
  if (FCount < 0) return UString();
  UString text;
  if (FHasRange) text = FFrom + u" – " + FTo + u" · ";
  return text + IntToStr(FCount) + u" kayıt";
}

UString TListStatus::StaleText() const { return FStale ? UString(kStaleNote) : UString(); }

void TListStatus::AddNote(QWidget* ANote) {
  ANote->setParent(this);
  // count() - 1 is the stretch added last in the constructor, so each note lands just before it,
  // after any earlier note.
  FLayout->insertWidget(FLayout->count() - 1, ANote);
}

void TListStatus::Update() {
  FSummary->setText(ToQString(SummaryText()));
  FStaleNote->setVisible(FStale);
}

}  // namespace halvenk
