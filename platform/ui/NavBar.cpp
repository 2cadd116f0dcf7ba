/*
 * Builds the navigation bar from buttons it paints itself: THeader draws a group's header with a
 * chevron, and TLink draws one item's link. The bar owns the items and stacks its groups in a
 * vertical layout that ends in a stretch. Each group holds a header and a body widget that holds
 * its links. A header click opens or closes the group and makes it active; a link click selects
 * the item through the bar, which repaints every link. Headers read the group's expanded flag by
 * reference and links read the bar's selection while painting, so a change shows after the next
 * update.
 */
#include "platform/ui/NavBar.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/ui/Application.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/Skin.h"

namespace halvenk {

namespace {

// Header and link heights are fixed pixel sizes; the margin and spacing are used by the bar's
// layout.
constexpr int kHeaderHeight = 27;
constexpr int kLinkHeight = 23;
constexpr int kGroupSpacing = 8;
constexpr int kBarMargin = 7;

// Enter opens what Space opens (the button's own key).
bool OpenWithEnter(QAbstractButton& AButton, QKeyEvent* AEvent) {
  // Only a first press of Return or Enter clicks, so holding the key clicks once. Every other key
  // goes to the base button, which handles Space.
  if ((AEvent->key() != Qt::Key_Return && AEvent->key() != Qt::Key_Enter) || AEvent->isAutoRepeat())
    return false;
  AEvent->accept();
  AButton.click();
  return true;
}

// The keyboard's place: a dashed frame inside the item.
void PaintFocusFrame(QPainter& APainter, const QRect& ARect, const QColor& AColor) {
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing, false);
  APainter.setBrush(Qt::NoBrush);
  APainter.setPen(QPen(AColor, 1, Qt::DashLine));
  // With a 1-pixel pen, drawRect covers one pixel past right and bottom. For a 100-wide rect (x
  // 0..99), the frame runs from x 1 to 98, one pixel inside each edge.
  APainter.drawRect(ARect.adjusted(1, 1, -2, -2));
  APainter.restore();
}

class THeader : public QAbstractButton {
 public:
  // AExpanded is the group's own flag. The header is created as a child of that group, so the
  // reference lives as long as the header.
  THeader(QWidget* AParent, const UString& ACaption, const bool& AExpanded)
      : QAbstractButton(AParent), FExpanded(AExpanded) {
    setText(ToQString(ACaption));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeaderHeight);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TSkinPalette& skin = SkinPalette();
    QPainter p(this);
    QRect r = rect();
    // WA_Hover repaints the header when the pointer enters or leaves, so the hot colour follows
    // the pointer.
    p.fillRect(r, underMouse() && isEnabled() ? skin.Hot : skin.HeaderFace);
    p.setPen(skin.Border);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A 3-pixel strip on the left edge, in the accent colour while the header is enabled.
    p.fillRect(QRect(r.left(), r.top(), 3, r.height()), isEnabled() ? skin.Accent : skin.Border);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(isEnabled() ? skin.HeaderText : skin.DisabledText);
    // The text starts 11 pixels in, past the strip, and keeps 24 pixels on the right free for the
    // chevron.
    p.drawText(r.adjusted(11, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               text());
    // The chevron points up while the group is open.
    QPointF c(r.right() - 13.5, r.center().y() + 0.5);
    QPainterPath chevron;
    // With d = -2.5 the outer ends sit at c.y()+2.5 and the middle at c.y()-2.5, so the tip points
    // up; +2.5 turns it down.
    double d = FExpanded ? -2.5 : 2.5;
    chevron.moveTo(c.x() - 4, c.y() - d);
    chevron.lineTo(c.x(), c.y() + d);
    chevron.lineTo(c.x() + 4, c.y() - d);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(isEnabled() ? skin.HeaderText : skin.DisabledText, 1.6));
    p.drawPath(chevron);
    // The focus frame starts after the 3-pixel strip.
    if (hasFocus()) PaintFocusFrame(p, r.adjusted(3, 0, 0, 0), skin.HeaderText);
  }
  void keyPressEvent(QKeyEvent* AEvent) override {
    if (!OpenWithEnter(*this, AEvent)) QAbstractButton::keyPressEvent(AEvent);
  }

 private:
  const bool& FExpanded;
};

class TLink : public QAbstractButton {
 public:
  TLink(QWidget* AParent, const UString& ACaption, const TdxNavBar& ABar,
        const TdxNavBarItem& AItem)
      : QAbstractButton(AParent), FBar(ABar), FItem(AItem) {
    setText(ToQString(ACaption));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kLinkHeight);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TSkinPalette& skin = SkinPalette();
    QPainter p(this);
    QRect r = rect().adjusted(4, 1, -4, -1);
    // Selection is compared by address, so only this exact item object counts.
    bool selected = FBar.SelectedItem() == &FItem;
    QColor color = !isEnabled() ? skin.DisabledText : selected ? skin.AccentText : skin.Link;
    // A link with the keyboard's focus is lit as under the pointer, and framed below.
    if (selected && isEnabled()) p.fillRect(r, skin.Accent);
    else if ((underMouse() || hasFocus()) && isEnabled()) p.fillRect(r, skin.Hot);
    // A small square marks each link.
    p.fillRect(QRect(r.left() + 8, r.center().y() - 2, 5, 5), color);
    QFont f = font();
    // Only an enabled, unselected link under the pointer is underlined.
    f.setUnderline(underMouse() && isEnabled() && !selected);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r.adjusted(20, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               text());
    // On the accent fill of a selected link, the frame uses AccentText so it stays visible.
    if (hasFocus()) PaintFocusFrame(p, r, selected ? skin.AccentText : skin.Accent);
  }
  void keyPressEvent(QKeyEvent* AEvent) override {
    if (!OpenWithEnter(*this, AEvent)) QAbstractButton::keyPressEvent(AEvent);
  }

 private:
  const TdxNavBar& FBar;
  const TdxNavBarItem& FItem;
};

}  // namespace

TdxNavBarGroup::TdxNavBarGroup(TdxNavBar& ABar, UString AName, UString ACaption)
    : QWidget(&ABar), FBar(ABar), FCaption(std::move(ACaption)) {
  // Example: the name "Sales" gives the group "SalesGroup", the header "Sales" and the body
  // "SalesLinks".
  setObjectName(ToQString(AName) + QStringLiteral("Group"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The header gets a reference to FExpanded, so its chevron follows SetExpanded once it is
  // repainted.
  auto* header = new THeader(this, FCaption, FExpanded);
  header->setObjectName(ToQString(AName));
  // With this group as the context object, the connection ends when the group is destroyed.
  QObject::connect(header, &QAbstractButton::clicked, this, [this] { HeaderClicked(); });
  FHeader = header;
  layout->addWidget(FHeader);
  FBody = new QWidget(this);
  FBody->setObjectName(ToQString(AName) + QStringLiteral("Links"));
  FBody->setAutoFillBackground(true);
  QPalette body_palette = FBody->palette();
  body_palette.setColor(QPalette::Window, SkinPalette().Content);
  FBody->setPalette(body_palette);
  FBodyLayout = new QVBoxLayout(FBody);
  FBodyLayout->setContentsMargins(1, 3, 1, 3);
  FBodyLayout->setSpacing(0);
  layout->addWidget(FBody);
  // FExpanded starts true; the body stays hidden while the group has no links.
  FBody->setVisible(false);  // shown once it holds a link
}

void TdxNavBarGroup::AddLink(TdxNavBarItem& AItem) {
  auto* link = new TLink(FBody, AItem.Caption, FBar, AItem);
  link->setObjectName(ToQString(AItem.Name));
  QObject::connect(link, &QAbstractButton::clicked, this, [this, &AItem] { LinkClicked(AItem); });
  FBodyLayout->addWidget(link);
  FItems.push_back(&AItem);
  FLinks.push_back(link);
  // The first link shows the body if the group is expanded.
  FBody->setVisible(FExpanded);
}

// FItems and FLinks are pushed together, so the same index pairs an item with its link. Returns
// nullptr for an item that is not in this group.
QWidget* TdxNavBarGroup::LinkWidget(const TdxNavBarItem& AItem) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == &AItem) return FLinks[i];
  return nullptr;
}

void TdxNavBarGroup::SetExpanded(bool AExpanded) {
  FExpanded = AExpanded;
  // An expanded group with no links shows only its header.
  FBody->setVisible(FExpanded && !FItems.empty());
  // Repaints the header so the chevron turns.
  FHeader->update();
}

void TdxNavBarGroup::HeaderClicked() {
  SetExpanded(!FExpanded);
  // Makes this group active without touching the selected item.
  FBar.FActive = this;
  // Runs after the toggle, so the handler sees the new Expanded().
  if (OnClick) InvokeHandler([this] { OnClick(this); });
}

void TdxNavBarGroup::LinkClicked(TdxNavBarItem& AItem) {
  // Selection and active group are set before the handler runs, so the handler already reads the
  // new SelectedItem().
  FBar.Select(&AItem, this);
  if (AItem.OnClick) InvokeHandler([&AItem, this] { AItem.OnClick(LinkWidget(AItem)); });
}

TdxNavBar::TdxNavBar(QWidget* AParent) : QWidget(AParent) {
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(kBarMargin, kBarMargin, kBarMargin, kBarMargin);
  FLayout->setSpacing(kGroupSpacing);
  // The trailing stretch keeps the groups at the top; AddGroup inserts each group just before it,
  // at count() - 1.
  FLayout->addStretch(1);
}

TdxNavBar::~TdxNavBar() = default;

TdxNavBarItem& TdxNavBar::AddItem(UString AName, UString ACaption) {
  FItems.push_back(std::make_unique<TdxNavBarItem>(std::move(AName), std::move(ACaption)));
  return *FItems.back();
}

TdxNavBarGroup& TdxNavBar::AddGroup(UString AName, UString ACaption) {
  auto* group = new TdxNavBarGroup(*this, std::move(AName), std::move(ACaption));
  FLayout->insertWidget(FLayout->count() - 1, group);
  FGroups.push_back(group);
  // The first group added becomes the active one.
  if (!FActive) FActive = group;
  return *group;
}

void TdxNavBar::Select(TdxNavBarItem* AItem, TdxNavBarGroup* AGroup) {
  FSelected = AItem;
  FActive = AGroup;
  // Every link is repainted so that the link selected before loses its highlight.
  for (auto* g : FGroups)
    for (auto* link : g->FLinks) link->update();
}

void TdxNavBar::SetSelectedItem(TdxNavBarItem* AItem) {
  // A null item, or one in no group, keeps the current active group. If an item is linked in
  // several groups, the last of them wins.
  TdxNavBarGroup* group = FActive;
  for (auto* g : FGroups)
    if (AItem && g->LinkWidget(*AItem)) group = g;
  Select(AItem, group);
}

void TdxNavBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TSkinPalette& skin = SkinPalette();
  // darker(104) gives a face colour slightly darker than the skin's face.
  p.fillRect(rect(), skin.Face.darker(104));
  p.setPen(skin.Border);
  p.drawLine(rect().topRight(), rect().bottomRight());
}

}  // namespace halvenk
