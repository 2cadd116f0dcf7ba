#include "app/RunningNote.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

UString GroupedCount(int64_t ACount) {
  UString digits = FromQString(QString::number(ACount < 0 ? -ACount : ACount));
  UString out = ACount < 0 ? u"-" : u"";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(u'.');
    out.push_back(digits[i]);
  }
  return out;
}

TRunningNote::TRunningNote(QWidget* APage) : QFrame(APage) {
  setObjectName(QStringLiteral("RunningNote_") + APage->objectName());
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(12);
  FText = new QLabel(this);
  FText->setObjectName(QStringLiteral("RunningNoteText"));
  row->addWidget(FText);
  FCancel = new QPushButton(ToQString(u"İptal"), this);
  FCancel->setObjectName(QStringLiteral("RunningNoteCancel"));
  row->addWidget(FCancel);
  QObject::connect(FCancel, &QPushButton::clicked, this, Handler([this] {
                     if (OnCancel) OnCancel();
                   }));
  APage->installEventFilter(this);
  hide();
}

void TRunningNote::ShowRunning(int64_t ARows) {
  FText->setText(ToQString(u"Sorgulanıyor… " + GroupedCount(ARows) + u" satır"));
  FCancel->show();
  Place();
  show();
  raise();
}

void TRunningNote::ShowCancelled() {
  FText->setText(ToQString(u"Sorgu iptal edildi; liste boş."));
  FCancel->hide();
  Place();
  show();
  raise();
}

void TRunningNote::Clear() { hide(); }

UString TRunningNote::Text() const { return isHidden() ? UString() : FromQString(FText->text()); }

bool TRunningNote::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == parentWidget() && AEvent->type() == QEvent::Resize && !isHidden()) Place();
  return QFrame::eventFilter(AWatched, AEvent);
}

// Centred across the page, a third of the way down, over the rows.
void TRunningNote::Place() {
  adjustSize();
  const QWidget* page = parentWidget();
  move((page->width() - width()) / 2, std::max(0, page->height() / 3 - height() / 2));
}

}  // namespace halvenk
