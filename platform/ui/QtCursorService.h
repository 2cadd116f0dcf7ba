// The hourglass cursor of the runtime's cursor service, shown over the whole application with
// the toolkit's override cursor.
#pragma once

#include "platform/rtl/SystemServices.h"

namespace halvenk {

class TQtCursorService : public ICursorService {
 public:
  void ShowHourglass() override;
  void HideHourglass() override;

  // Installs one service for the whole process (after the application object exists); it is
  // removed when the application object goes.
  static void Install();
};

}  // namespace halvenk
