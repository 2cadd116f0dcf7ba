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
  TdxNavBarItem(UString AName, UString ACaption)
      : Name(std::move(AName)), Caption(std::move(ACaption)) {}
  const UString Name;
  const UString Caption;
  TNotifyEvent OnClick;
};

// A group: its header and, while expanded, the links of its items, top to bottom.
class TdxNavBarGroup : public QWidget {
 public:
  TdxNavBarGroup(TdxNavBar& ABar, UString AName, UString ACaption);

  UString Caption() const { return FCaption; }
  void AddLink(TdxNavBarItem& AItem);
  const std::vector<TdxNavBarItem*>& Links() const { return FItems; }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool AExpanded);
  // The header widget (named after the group) and the link widget of an item (named after it).
  QWidget* Header() const { return FHeader; }
  QWidget* LinkWidget(const TdxNavBarItem& AItem) const;

  // Runs on a click on the header, after the group opened or closed.
  TNotifyEvent OnClick;

 private:
  friend class TdxNavBar;
  void HeaderClicked();
  void LinkClicked(TdxNavBarItem& AItem);

  TdxNavBar& FBar;
  UString FCaption;
  QWidget* FHeader;
  QWidget* FBody;
  QVBoxLayout* FBodyLayout;
  std::vector<TdxNavBarItem*> FItems;
  std::vector<QWidget*> FLinks;
  bool FExpanded = true;
};

class TdxNavBar : public QWidget {
 public:
  explicit TdxNavBar(QWidget* AParent = nullptr);
  ~TdxNavBar() override;

  // Items belong to the bar; groups show links to them.
  TdxNavBarItem& AddItem(UString AName, UString ACaption);
  TdxNavBarGroup& AddGroup(UString AName, UString ACaption);
  const std::vector<TdxNavBarGroup*>& Groups() const { return FGroups; }

  // The highlighted item: the one whose link was clicked last, or the one the program
  // highlights; none at start.
  TdxNavBarItem* SelectedItem() const { return FSelected; }
  // Highlights an item (nullptr: none) without running its click; its group becomes active.
  void SetSelectedItem(TdxNavBarItem* AItem);
  // The group that is active (the first one at start).
  TdxNavBarGroup* ActiveGroup() const { return FActive; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  friend class TdxNavBarGroup;
  void Select(TdxNavBarItem* AItem, TdxNavBarGroup* AGroup);

  QVBoxLayout* FLayout;
  std::vector<std::unique_ptr<TdxNavBarItem>> FItems;
  std::vector<TdxNavBarGroup*> FGroups;
  TdxNavBarItem* FSelected = nullptr;
  TdxNavBarGroup* FActive = nullptr;
};

}  // namespace halvenk
