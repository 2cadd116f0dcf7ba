#include "platform/ui/NavBar.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/ui/Application.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/Skin.h"

namespace halvenk {

namespace {

constexpr int kHeaderHeight = 27;
constexpr int kLinkHeight = 23;
constexpr int kGroupSpacing = 8;
constexpr int kBarMargin = 7;

class THeader : public QAbstractButton {
 public:
  THeader(QWidget* parent, const UString& caption, const bool& expanded)
      : QAbstractButton(parent), expanded_(expanded) {
    setText(ToQString(caption));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeaderHeight);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TSkinPalette& skin = SkinPalette();
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, underMouse() && isEnabled() ? skin.Hot : skin.HeaderFace);
    p.setPen(skin.Border);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(r.left(), r.top(), 3, r.height()), isEnabled() ? skin.Accent : skin.Border);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(isEnabled() ? skin.HeaderText : skin.DisabledText);
    p.drawText(r.adjusted(11, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               text());
    // The chevron points up while the group is open.
    QPointF c(r.right() - 13.5, r.center().y() + 0.5);
    QPainterPath chevron;
    double d = expanded_ ? -2.5 : 2.5;
    chevron.moveTo(c.x() - 4, c.y() - d);
    chevron.lineTo(c.x(), c.y() + d);
    chevron.lineTo(c.x() + 4, c.y() - d);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(isEnabled() ? skin.HeaderText : skin.DisabledText, 1.6));
    p.drawPath(chevron);
  }

 private:
  const bool& expanded_;
};

class TLink : public QAbstractButton {
 public:
  TLink(QWidget* parent, const UString& caption, const TdxNavBar& bar, const TdxNavBarItem& item)
      : QAbstractButton(parent), bar_(bar), item_(item) {
    setText(ToQString(caption));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kLinkHeight);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TSkinPalette& skin = SkinPalette();
    QPainter p(this);
    QRect r = rect().adjusted(4, 1, -4, -1);
    bool selected = bar_.SelectedItem() == &item_;
    QColor color = !isEnabled() ? skin.DisabledText : selected ? skin.AccentText : skin.Link;
    if (selected && isEnabled()) p.fillRect(r, skin.Accent);
    else if (underMouse() && isEnabled()) p.fillRect(r, skin.Hot);
    // A small square marks each link.
    p.fillRect(QRect(r.left() + 8, r.center().y() - 2, 5, 5), color);
    QFont f = font();
    f.setUnderline(underMouse() && isEnabled() && !selected);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r.adjusted(20, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               text());
  }

 private:
  const TdxNavBar& bar_;
  const TdxNavBarItem& item_;
};

}  // namespace

TdxNavBarGroup::TdxNavBarGroup(TdxNavBar& bar, UString name, UString caption)
    : QWidget(&bar), bar_(bar), caption_(std::move(caption)) {
  setObjectName(ToQString(name) + QStringLiteral("Group"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new THeader(this, caption_, expanded_);
  header->setObjectName(ToQString(name));
  QObject::connect(header, &QAbstractButton::clicked, this, [this] { HeaderClicked(); });
  header_ = header;
  layout->addWidget(header_);
  body_ = new QWidget(this);
  body_->setObjectName(ToQString(name) + QStringLiteral("Links"));
  body_->setAutoFillBackground(true);
  QPalette body_palette = body_->palette();
  body_palette.setColor(QPalette::Window, SkinPalette().Content);
  body_->setPalette(body_palette);
  body_layout_ = new QVBoxLayout(body_);
  body_layout_->setContentsMargins(1, 3, 1, 3);
  body_layout_->setSpacing(0);
  layout->addWidget(body_);
  body_->setVisible(false);  // shown once it holds a link
}

void TdxNavBarGroup::AddLink(TdxNavBarItem& item) {
  auto* link = new TLink(body_, item.Caption, bar_, item);
  link->setObjectName(ToQString(item.Name));
  QObject::connect(link, &QAbstractButton::clicked, this, [this, &item] { LinkClicked(item); });
  body_layout_->addWidget(link);
  items_.push_back(&item);
  links_.push_back(link);
  body_->setVisible(expanded_);
}

QWidget* TdxNavBarGroup::LinkWidget(const TdxNavBarItem& item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == &item) return links_[i];
  return nullptr;
}

void TdxNavBarGroup::SetExpanded(bool expanded) {
  expanded_ = expanded;
  body_->setVisible(expanded_ && !items_.empty());
  header_->update();
}

void TdxNavBarGroup::HeaderClicked() {
  SetExpanded(!expanded_);
  bar_.active_ = this;
  if (OnClick) InvokeHandler([this] { OnClick(this); });
}

void TdxNavBarGroup::LinkClicked(TdxNavBarItem& item) {
  bar_.Select(&item, this);
  if (item.OnClick) InvokeHandler([&item, this] { item.OnClick(LinkWidget(item)); });
}

TdxNavBar::TdxNavBar(QWidget* parent) : QWidget(parent) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(kBarMargin, kBarMargin, kBarMargin, kBarMargin);
  layout_->setSpacing(kGroupSpacing);
  layout_->addStretch(1);
}

TdxNavBar::~TdxNavBar() = default;

TdxNavBarItem& TdxNavBar::AddItem(UString name, UString caption) {
  items_.push_back(std::make_unique<TdxNavBarItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

TdxNavBarGroup& TdxNavBar::AddGroup(UString name, UString caption) {
  auto* group = new TdxNavBarGroup(*this, std::move(name), std::move(caption));
  layout_->insertWidget(layout_->count() - 1, group);
  groups_.push_back(group);
  if (!active_) active_ = group;
  return *group;
}

void TdxNavBar::Select(TdxNavBarItem* item, TdxNavBarGroup* group) {
  selected_ = item;
  active_ = group;
  for (auto* g : groups_)
    for (auto* link : g->links_) link->update();
}

void TdxNavBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TSkinPalette& skin = SkinPalette();
  p.fillRect(rect(), skin.Face.darker(104));
  p.setPen(skin.Border);
  p.drawLine(rect().topRight(), rect().bottomRight());
}

}  // namespace halvenk
