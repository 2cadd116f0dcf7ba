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
  TcxGridFilterPopup(TcxGridColumn& column, QWidget* parent);
  ~TcxGridFilterPopup() override;

  TcxGridColumn& Column() const { return column_; }
  // The listed values (the empty text stands for empty cells, listed as "(Boş)").
  const std::vector<UString>& Values() const;
  bool IsChecked(int index) const;
  void SetChecked(int index, bool checked);
  void SetAllChecked(bool checked);
  void Apply();   // sets (or clears) the column's filter and closes
  void Cancel();  // closes without a change

 signals:
  void closed();

 protected:
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TcxGridColumn& column_;
  TcxGridFilterValuesModel* model_;
  QListView* list_;
};

}  // namespace halvenk
