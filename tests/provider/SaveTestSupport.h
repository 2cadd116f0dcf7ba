// What the provider's tests share: a fixture that fixes the regional settings (Turkish), the
// clock and the user name, and gives each test a folder of its own to save into; and what a
// folder holds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "support/WorkbookCheck.h"
#include "support/ZipReader.h"

namespace halvenk::test {

// The names in `AFolder` (files and folders, no paths), to show that a failed save left no
// temporary file behind.
inline std::set<std::string> FolderEntries(const std::string& AFolder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder))
    names.insert(entry.path().filename());
  return names;
}

class TSaveTest : public ::testing::Test {
 protected:
  TScopedFormatSettings turkish_{TFormatSettings::Turkish()};
  TFixedSystemServices services_;
  TScopedSystemServices scoped_services_{services_};
  TTempDir dir_;
};

}  // namespace halvenk::test
