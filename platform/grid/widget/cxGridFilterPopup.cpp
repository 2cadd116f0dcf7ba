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
const QString kAll = QStringLiteral("(Tümü)");
const QString kBlank = QStringLiteral("(Boş)");
}  // namespace

// Row 0 is "(Tümü)"; row i + 1 is value i. Scales to very long lists (no item objects).
class TcxGridFilterValuesModel : public QAbstractListModel {
 public:
  TcxGridFilterValuesModel(std::vector<UString> values, std::vector<bool> checked, QObject* parent)
      : QAbstractListModel(parent), values_(std::move(values)), checked_(std::move(checked)) {
    checked_count_ = int(std::count(checked_.begin(), checked_.end(), true));
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : int(values_.size()) + 1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    int row = index.row();
    if (role == Qt::DisplayRole) {
      if (row == 0) return kAll;
      const UString& v = values_[size_t(row - 1)];
      return v.empty() ? kBlank : QString::fromUtf16(v.data(), qsizetype(v.size()));
    }
    if (role == Qt::CheckStateRole) {
      if (row == 0) {
        if (checked_count_ == int(values_.size())) return Qt::Checked;
        return checked_count_ == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
      }
      return checked_[size_t(row - 1)] ? Qt::Checked : Qt::Unchecked;
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    bool on = value.toInt() != Qt::Unchecked;
    if (index.row() == 0) SetAll(on || checked_count_ < int(values_.size()));
    else Set(index.row() - 1, on);
    return true;
  }

  void Set(int i, bool on) {
    if (checked_[size_t(i)] == on) return;
    checked_[size_t(i)] = on;
    checked_count_ += on ? 1 : -1;
    emit dataChanged(index(i + 1), index(i + 1));
    emit dataChanged(index(0), index(0));
  }

  void SetAll(bool on) {
    std::fill(checked_.begin(), checked_.end(), on);
    checked_count_ = on ? int(values_.size()) : 0;
    emit dataChanged(index(0), index(int(values_.size())));
  }

  const std::vector<UString>& Values() const { return values_; }
  bool Checked(int i) const { return checked_[size_t(i)]; }
  int CheckedCount() const { return checked_count_; }

 private:
  std::vector<UString> values_;
  std::vector<bool> checked_;
  int checked_count_ = 0;
};

TcxGridFilterPopup::TcxGridFilterPopup(TcxGridColumn& column, QWidget* parent)
    : QFrame(parent, Qt::Popup), column_(column) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  TcxGridDataController& dc = column.GridView().DataController();
  std::vector<UString> values = dc.GetFilterValueList(column);
  std::vector<bool> checked(values.size(), true);
  if (const std::vector<UString>* current = dc.ColumnFilterValues(column))
    for (size_t i = 0; i < values.size(); ++i)
      checked[i] = std::binary_search(current->begin(), current->end(), values[i]);
  model_ = new TcxGridFilterValuesModel(std::move(values), std::move(checked), this);
  list_ = new QListView(this);
  list_->setUniformItemSizes(true);
  list_->setModel(model_);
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
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(240, 280);
}

TcxGridFilterPopup::~TcxGridFilterPopup() = default;

const std::vector<UString>& TcxGridFilterPopup::Values() const { return model_->Values(); }
bool TcxGridFilterPopup::IsChecked(int index) const { return model_->Checked(index); }
void TcxGridFilterPopup::SetChecked(int index, bool checked) { model_->Set(index, checked); }
void TcxGridFilterPopup::SetAllChecked(bool checked) { model_->SetAll(checked); }

void TcxGridFilterPopup::Apply() {
  TcxGridDataController& dc = column_.GridView().DataController();
  if (model_->CheckedCount() == int(model_->Values().size())) {
    dc.ClearColumnFilter(column_);
  } else {
    std::vector<UString> chosen;
    for (size_t i = 0; i < model_->Values().size(); ++i)
      if (model_->Checked(int(i))) chosen.push_back(model_->Values()[i]);
    dc.SetColumnFilter(column_, std::move(chosen));
  }
  close();
}

void TcxGridFilterPopup::Cancel() { close(); }

void TcxGridFilterPopup::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  emit closed();
}

void TcxGridFilterPopup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Apply();
    return;
  }
  QFrame::keyPressEvent(event);
}

}  // namespace halvenk
