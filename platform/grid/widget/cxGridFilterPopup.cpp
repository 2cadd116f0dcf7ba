/*
 * Shows a popup list of a column's filter values with check boxes and turns the checks into a
 * column filter. A list model stores the values and their check flags as parallel vectors and
 * keeps a running count of checked values, which sets the tri-state "(Tümü)" row. The constructor
 * takes the values from the data controller and checks those in the column's current filter, or
 * all of them when there is none. Apply sets or clears the filter and closes. The popup deletes
 * itself on close and emits closed when it is hidden.
 */
#include "platform/grid/widget/cxGridFilterPopup.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/grid/cxGridTableView.h"

namespace halvenk {

namespace {
// Only the display uses kBlank; the stored value stays the empty text.
const QString kAll = QStringLiteral("(Tümü)");
const QString kBlank = QStringLiteral("(Boş)");
}  // namespace

// Row 0 is "(Tümü)"; row i + 1 is value i. Scales to very long lists (no item objects).
class TcxGridFilterValuesModel : public QAbstractListModel {
 public:
  TcxGridFilterValuesModel(std::vector<UString> AValues, std::vector<bool> AChecked,
                           QObject* AParent)
      : QAbstractListModel(AParent), FValues(std::move(AValues)), FChecked(std::move(AChecked)) {
    // Set and SetAll keep the count in step, so the "(Tümü)" state needs no scan.
    FCheckedCount = int(std::count(FChecked.begin(), FChecked.end(), true));
  }

  int rowCount(const QModelIndex& AParent) const override {
    // A flat list: no index has children. The extra row is "(Tümü)".
    return AParent.isValid() ? 0 : int(FValues.size()) + 1;
  }

  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (!AIndex.isValid()) return {};
    int row = AIndex.row();
    if (ARole == Qt::DisplayRole) {
      if (row == 0) return kAll;
      const UString& v = FValues[size_t(row - 1)];
      return v.empty() ? kBlank : QString::fromUtf16(v.data(), qsizetype(v.size()));
    }
    if (ARole == Qt::CheckStateRole) {
      if (row == 0) {
        // All checked gives Checked, none gives Unchecked, and anything between gives
        // PartiallyChecked. An empty list counts as all checked.
        if (FCheckedCount == int(FValues.size())) return Qt::Checked;
        return FCheckedCount == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
      }
      return FChecked[size_t(row - 1)] ? Qt::Checked : Qt::Unchecked;
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& AIndex) const override {
    return QAbstractListModel::flags(AIndex) | Qt::ItemIsUserCheckable;
  }

  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override {
    if (!AIndex.isValid() || ARole != Qt::CheckStateRole) return false;
    // Any state other than Unchecked, including PartiallyChecked, counts as on.
    bool on = AValue.toInt() != Qt::Unchecked;
    // An "off" click on "(Tümü)" clears every value only when all are checked; otherwise it checks
    // them all. Example: with 3 of 5 checked, Unchecked leads to SetAll(true).
    if (AIndex.row() == 0) SetAll(on || FCheckedCount < int(FValues.size()));
    else Set(AIndex.row() - 1, on);
    return true;
  }

  void Set(int AIndex, bool AChecked) {
    // Setting the same value again changes nothing, so the count cannot drift and no signal is
    // sent.
    if (FChecked[size_t(AIndex)] == AChecked) return;
    FChecked[size_t(AIndex)] = AChecked;
    FCheckedCount += AChecked ? 1 : -1;
    emit dataChanged(index(AIndex + 1), index(AIndex + 1));
    // The "(Tümü)" row is refreshed as well, since its state follows the count.
    emit dataChanged(index(0), index(0));
  }

  void SetAll(bool AChecked) {
    std::fill(FChecked.begin(), FChecked.end(), AChecked);
    FCheckedCount = AChecked ? int(FValues.size()) : 0;
    // Rows run from 0 to the value count, so this index is the last row.
    emit dataChanged(index(0), index(int(FValues.size())));
  }

  const std::vector<UString>& Values() const { return FValues; }
  bool Checked(int AIndex) const { return FChecked[size_t(AIndex)]; }
  int CheckedCount() const { return FCheckedCount; }

 private:
  std::vector<UString> FValues;
  std::vector<bool> FChecked;
  int FCheckedCount = 0;
};

TcxGridFilterPopup::TcxGridFilterPopup(TcxGridColumn& AColumn, QWidget* AParent)
    : QFrame(AParent, Qt::Popup), FColumn(AColumn) {
  // close() deletes the popup, so a holder should drop its pointer when closed arrives.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  TcxGridDataController& dc = AColumn.GridView().DataController();
  std::vector<UString> values = dc.GetFilterValueList(AColumn);
  std::vector<bool> checked(values.size(), true);
  // binary_search needs the current filter list sorted. A listed value missing from it stays
  // unchecked.
  if (const std::vector<UString>* current = dc.ColumnFilterValues(AColumn))
    for (size_t i = 0; i < values.size(); ++i)
      checked[i] = std::binary_search(current->begin(), current->end(), values[i]);
  // The model is parented to the popup and destroyed with it.
  FModel = new TcxGridFilterValuesModel(std::move(values), std::move(checked), this);
  FList = new QListView(this);
  // Uniform row heights spare the view from measuring every row of a long list.
  FList->setUniformItemSizes(true);
  FList->setModel(FModel);
  auto* ok = new QPushButton(QStringLiteral("Tamam"), this);
  auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
  connect(ok, &QPushButton::clicked, this, [this] { Apply(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(FList);
  layout->addLayout(buttons);
  resize(240, 280);
}

TcxGridFilterPopup::~TcxGridFilterPopup() = default;

const std::vector<UString>& TcxGridFilterPopup::Values() const { return FModel->Values(); }
bool TcxGridFilterPopup::IsChecked(int AIndex) const { return FModel->Checked(AIndex); }
void TcxGridFilterPopup::SetChecked(int AIndex, bool AChecked) { FModel->Set(AIndex, AChecked); }
void TcxGridFilterPopup::SetAllChecked(bool AChecked) { FModel->SetAll(AChecked); }

void TcxGridFilterPopup::Apply() {
  TcxGridDataController& dc = FColumn.GridView().DataController();
  // With every value checked, the filter is removed rather than set to the full list.
  if (FModel->CheckedCount() == int(FModel->Values().size())) {
    dc.ClearColumnFilter(FColumn);
  } else {
    // Chosen values keep the listed order. When nothing is checked, an empty list is passed on.
    std::vector<UString> chosen;
    for (size_t i = 0; i < FModel->Values().size(); ++i)
      if (FModel->Checked(int(i))) chosen.push_back(FModel->Values()[i]);
    dc.SetColumnFilter(FColumn, std::move(chosen));
  }
  close();
}

void TcxGridFilterPopup::Cancel() { close(); }

void TcxGridFilterPopup::hideEvent(QHideEvent* AEvent) {
  QFrame::hideEvent(AEvent);
  // Emitted on every hide, including when the Qt::Popup closes because of a click outside it.
  emit closed();
}

void TcxGridFilterPopup::keyPressEvent(QKeyEvent* AEvent) {
  // Return and Enter apply, like the Tamam button. All other keys go to QFrame.
  if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
    Apply();
    return;
  }
  QFrame::keyPressEvent(AEvent);
}

}  // namespace halvenk
