/*
 * Shows a running list's state over its page. A framed label with a cancel button is centred by
 * Place, and a translucent veil, a sibling on the same page, is kept over the grid's rectangle.
 * Event filters on the page and the grid re-centre the note and re-fit the veil. ShowRunning and
 * ShowCancelled both go through ShowNote, and Clear hides the note and the veil together.
 */
#include "app/RunningNote.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

// Groups the digits of the absolute value, with a dot before each digit that has a multiple of
// three digits left. For 1234567 there are seven digits: dots go before i = 1 (6 left) and i = 4
// (3 left), giving "1.234.567". For -1234 the result is "-1.234".
UString GroupedCount(int64_t ACount) {
  UString digits = FromQString(QString::number(ACount < 0 ? -ACount : ACount));
  UString out = ACount < 0 ? u"-" : u"";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(u'.');
    out.push_back(digits[i]);
  }
  return out;
}

namespace {

// Paints the page's background colour, two thirds opaque, over the rows below it.
class TVeil : public QWidget {
 public:
  // Mouse events pass through the veil to whatever lies beneath it.
  explicit TVeil(QWidget* AParent) : QWidget(AParent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QColor colour = palette().color(QPalette::Window);
    colour.setAlpha(170);
    QPainter(this).fillRect(rect(), colour);
  }
};

}  // namespace

// The veil is created on the page, not on the note. It starts hidden and takes the grid's current
// geometry.
TRunningNote::TRunningNote(QWidget* APage, QWidget* AGrid)
    : QFrame(APage), FGrid(AGrid), FVeil(new TVeil(APage)) {
  setObjectName(QStringLiteral("RunningNote_") + APage->objectName());
  FVeil->setObjectName(QStringLiteral("RunningVeil_") + APage->objectName());
  FVeil->hide();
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
  // Does nothing when no OnCancel handler is set.
  QObject::connect(FCancel, &QPushButton::clicked, this, Handler([this] {
                     if (OnCancel) OnCancel();
                   }));
  // Watching the page keeps the note centred when the page resizes. Watching the grid keeps the
  // veil on the grid's rectangle.
  APage->installEventFilter(this);
  AGrid->installEventFilter(this);
  FVeil->setGeometry(AGrid->geometry());
  hide();
}

void TRunningNote::ShowRunning(int64_t ARows) {
  ShowNote(u"Sorgulanıyor… " + GroupedCount(ARows) + u" satır", true);
}

void TRunningNote::ShowCancelled() { ShowNote(u"Sorgu iptal edildi; liste boş.", false); }

// While running, the veil is shown and raised only if it is hidden, so repeated row-count updates
// do not restack it. The note is placed and raised afterwards, so it stays above the veil.
void TRunningNote::ShowNote(const UString& AText, bool ARunning) {
  FText->setText(ToQString(AText));
  FCancel->setVisible(ARunning);
  if (!ARunning) {
    FVeil->hide();
  } else if (FVeil->isHidden()) {
    FVeil->show();
    FVeil->raise();
  }
  Place();
  show();
  raise();
}

void TRunningNote::Clear() {
  FVeil->hide();
  hide();
}

bool TRunningNote::Veiled() const { return !FVeil->isHidden(); }

// Empty while the note is hidden, so a caller can test whether the note is gone.
UString TRunningNote::Text() const { return isHidden() ? UString() : FromQString(FText->text()); }

bool TRunningNote::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // A hidden note is not moved here, because ShowNote places it again before showing it.
  if (AWatched == parentWidget() && AEvent->type() == QEvent::Resize && !isHidden()) Place();
  if (AWatched == FGrid && (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Move))
    FVeil->setGeometry(FGrid->geometry());
  return QFrame::eventFilter(AWatched, AEvent);
}

// Centred across the page, a third of the way down, over the rows.
void TRunningNote::Place() {
  // adjustSize runs first so that the size reflects the new text. For example, a note 300 by 50 on
  // an 800 by 600 page goes to (250, 175), since 600 / 3 - 25 = 175.
  adjustSize();
  const QWidget* page = parentWidget();
  move((page->width() - width()) / 2, std::max(0, page->height() / 3 - height() / 2));
}

}  // namespace halvenk
