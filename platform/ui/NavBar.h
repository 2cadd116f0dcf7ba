// The navigation bar: groups with a header that opens and closes them, each holding links to
// items, drawn as an explorer bar in the skin's colours. Groups and items keep their designer
// names as the object names of their header and link widgets.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"

class QVBoxLayout;

namespace halvenk {

class TdxNavBar;
class TdxNavBarGroup;

class TdxNavBarItem {
 public:
  TdxNavBarItem(UString name, UString caption) : Name(std::move(name)), Caption(std::move(caption)) {}
  const UString Name;
  const UString Caption;
  TNotifyEvent OnClick;
};

// A group: its header and, while expanded, the links of its items, top to bottom.
class TdxNavBarGroup : public QWidget {
 public:
  TdxNavBarGroup(TdxNavBar& bar, UString name, UString caption);

  UString Caption() const { return caption_; }
  void AddLink(TdxNavBarItem& item);
  const std::vector<TdxNavBarItem*>& Links() const { return items_; }
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  // The header widget (named after the group) and the link widget of an item (named after it).
  QWidget* Header() const { return header_; }
  QWidget* LinkWidget(const TdxNavBarItem& item) const;

  // Runs on a click on the header, after the group opened or closed.
  TNotifyEvent OnClick;

 private:
  friend class TdxNavBar;
  void HeaderClicked();
  void LinkClicked(TdxNavBarItem& item);

  TdxNavBar& bar_;
  UString caption_;
  QWidget* header_;
  QWidget* body_;
  QVBoxLayout* body_layout_;
  std::vector<TdxNavBarItem*> items_;
  std::vector<QWidget*> links_;
  bool expanded_ = true;
};

class TdxNavBar : public QWidget {
 public:
  explicit TdxNavBar(QWidget* parent = nullptr);
  ~TdxNavBar() override;

  // Items belong to the bar; groups show links to them.
  TdxNavBarItem& AddItem(UString name, UString caption);
  TdxNavBarGroup& AddGroup(UString name, UString caption);
  const std::vector<TdxNavBarGroup*>& Groups() const { return groups_; }

  // The item whose link was clicked last; none at start.
  TdxNavBarItem* SelectedItem() const { return selected_; }
  // The group that is active (the first one at start).
  TdxNavBarGroup* ActiveGroup() const { return active_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TdxNavBarGroup;
  void Select(TdxNavBarItem* item, TdxNavBarGroup* group);

  QVBoxLayout* layout_;
  std::vector<std::unique_ptr<TdxNavBarItem>> items_;
  std::vector<TdxNavBarGroup*> groups_;
  TdxNavBarItem* selected_ = nullptr;
  TdxNavBarGroup* active_ = nullptr;
};

}  // namespace halvenk
