// What the window's tests share: a small hospital database with known rows, per-test settings,
// a recording dialog service, and the main window with its data module as the program block
// creates them.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

class QWidget;

namespace halvenk {

class TForm1;
class Tdm;
class TcxGridTableView;

// Writes the fixture database (the demo schema) at `path`:
// - institutions 1 (GSS, 'T') and 2 (not GSS);
// - visit 7654321 of patient 1234567 "Işık Çelik" on 01.02.2023 09:00 at institution 1, a
//   natural-disaster outpatient visit with two uninvoiced charges (150.25 + 99.75);
// - visit 7654322 on 05.02.2023 at institution 1 of file 9999999, which has no identity row;
// - visit 7654323 of patient 2345678 on 10.02.2023 23:59:59 at institution 2, a natural-disaster
//   inpatient visit whose only charge is invoiced;
// - visit 7654324 on 01.03.2023, outside the range the tests choose;
// - three directory rows.
void WriteFixtureDatabase(const std::string& path);
// Runs one statement on the database at `path` (to change rows between two runs).
void ExecuteOn(const std::string& path, const std::string& sql);

// The window's display texts of one column over the rows shown, in display order.
std::vector<UString> ColumnTexts(const TcxGridTableView& view, int column_index);
// The footer text of a view's footer summary item.
UString FooterText(const TcxGridTableView& view, int item_index);

class TAppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the prefill; nullopt leaves a value out, and no call leaves no settings at all.
  void WriteSettings(std::optional<QString> server, std::optional<QString> username);
  // The main window and then the data module, as the program block creates them.
  void CreateWindow();
  // Frees the data module and the window, as the application object does at the end.
  void DestroyWindow();
  // Writes the fixture database and its prefill, creates the window and shows it at 1200 x 700,
  // the sign-in box open.
  void ShownOnFixture();
  // The window as ShownOnFixture leaves it, signed in, with the date range 01.02.2023 to
  // 10.02.2023.
  void SignedInOnFixture();
  // Sends a key with its text to a widget, as typing does.
  static void Type(QWidget* target, int key, const QString& text);

  QTemporaryDir dir_;
  std::string db_path_;
  TRecordingDialogService dialogs_;
  std::unique_ptr<TScopedDialogService> dialogs_scope_;
  TForm1* form_ = nullptr;
  Tdm* dm_ = nullptr;
};

}  // namespace halvenk
