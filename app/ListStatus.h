// The strip under a list: the date range the list was last run with and its row count
// ("01.02.2023 – 28.02.2023 · 271 kayıt"; the directory, which has no range, shows its count
// alone), and a plain note when the date editors no longer match that range. Nothing here runs
// a list; the window tells the strip what its list holds.
#pragma once

#include <QWidget>

#include "platform/rtl/Strings.h"

class QHBoxLayout;
class QLabel;

namespace halvenk {

class TListStatus : public QWidget {
 public:
  explicit TListStatus(QWidget* AParent = nullptr);

  // The two dates (as the date editors showed them) of the list's last run.
  void SetRange(UStringView AFrom, UStringView ATo);
  // The list holds no run's rows (never run, or its last run failed).
  void ClearRange();
  bool HasRange() const { return FHasRange; }
  const UString& From() const { return FFrom; }
  const UString& To() const { return FTo; }

  // The rows the list shows; a negative count shows none (the list holds no result).
  void SetCount(int ACount);
  int Count() const { return FCount; }

  // Whether the date editors no longer match the range: the strip then says so.
  void SetStale(bool AStale);
  bool Stale() const { return FStale; }

  // The texts as shown: the range and count, and the note (empty while the range holds).
  UString SummaryText() const;
  UString StaleText() const;

  // Places another note about the list (a run in progress, say) at the strip's right end.
  void AddNote(QWidget* ANote);

 private:
  void Update();

  QHBoxLayout* FLayout;
  QLabel* FSummary;
  QLabel* FStaleNote;
  UString FFrom, FTo;
  bool FHasRange = false;
  int FCount = -1;
  bool FStale = false;
};

}  // namespace halvenk
