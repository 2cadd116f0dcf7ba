// The note a list's page shows over its greyed rows while the list runs: the rows fetched so far
// ("Sorgulanıyor… 123.456 satır") and an "İptal" button; after a cancelled run, a short note
// that says so over the empty list.
#pragma once

#include <QFrame>

#include <cstdint>
#include <functional>

#include "platform/rtl/Strings.h"

class QLabel;
class QPushButton;

namespace halvenk {

// "123.456": a count with the Turkish thousands separator.
UString GroupedCount(int64_t ACount);

class TRunningNote : public QFrame {
 public:
  // A child of the list's page (not of its grid, which is disabled while the list runs), kept
  // centred over it, hidden until the list runs. While the list runs, a veil of the page's
  // background greys `AGrid`'s rows under the note.
  TRunningNote(QWidget* APage, QWidget* AGrid);

  void ShowRunning(int64_t ARows);
  void ShowCancelled();
  void Clear();  // hides the note

  UString Text() const;
  bool Veiled() const;  // the rows are greyed
  QPushButton* CancelButton() const { return FCancel; }
  std::function<void()> OnCancel;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  // Shows `AText` centred over the page; while running with the cancel button and the rows
  // veiled, otherwise without either.
  void ShowNote(const UString& AText, bool ARunning);
  void Place();

  QWidget* FGrid;
  QWidget* FVeil;
  QLabel* FText;
  QPushButton* FCancel;
};

}  // namespace halvenk
