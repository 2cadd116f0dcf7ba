// The drop-down of a header's filter button: the column's distinct display texts with check
// boxes, "(Tümü)" to check or clear them all, and buttons that apply or cancel. Applying with
// every value checked removes the column's filter; otherwise only the checked values remain.
#pragma once

#include <QFrame>

#include <vector>

#include "platform/rtl/Strings.h"

class QListView;
class QPushButton;

namespace halvenk {

class TcxGridColumn;
class TcxGridFilterValuesModel;

class TcxGridFilterPopup : public QFrame {
  Q_OBJECT

 public:
  TcxGridFilterPopup(TcxGridColumn& AColumn, QWidget* AParent);
  ~TcxGridFilterPopup() override;

  TcxGridColumn& Column() const { return FColumn; }
  // The listed values (the empty text stands for empty cells, listed as "(Boş)").
  const std::vector<UString>& Values() const;
  bool IsChecked(int AIndex) const;
  void SetChecked(int AIndex, bool AChecked);
  void SetAllChecked(bool AChecked);
  void Apply();   // sets (or clears) the column's filter and closes
  void Cancel();  // closes without a change

 signals:
  void closed();

 protected:
  void hideEvent(QHideEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  TcxGridColumn& FColumn;
  TcxGridFilterValuesModel* FModel;
  QListView* FList;
};

}  // namespace halvenk
