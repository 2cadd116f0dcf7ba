// Fixed surroundings for workbook tests: Turkish regional settings, a fixed clock and user, a
// manual timer service driven by the test, and the deterministic text measurer.
#pragma once

#include <gtest/gtest.h>

#include "export/workbook/dxSpreadSheetCore.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SystemServices.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {

class WorkbookTest : public ::testing::Test {
 protected:
  WorkbookTest()
      : settings_(TFormatSettings::Turkish()),
        services_scope_(services_),
        measurer_scope_(measurer_) {
    SetTimerService(&timers_);
  }
  ~WorkbookTest() override { SetTimerService(nullptr); }

  // Moves the tick count on and fires the timers that are due.
  void Elapse(uint64_t AMilliseconds) {
    services_.FixedTicks += AMilliseconds;
    timers_.ProcessTimers();
  }

  TScopedFormatSettings settings_;
  TFixedSystemServices services_;
  TScopedSystemServices services_scope_;
  TFixedTextMeasurer measurer_;
  TScopedTextMeasurer measurer_scope_;
  TManualTimerService timers_;
};

// The text of a variant kind for traces.
inline std::string Utf8(UStringView AText) { return ToUtf8(AText); }

}  // namespace halvenk
