// The one application object of a test executable, created on first use with the toolkit's
// services installed. It is never destroyed: the toolkit's threads may outlive static
// destruction.
#pragma once

#include "platform/ui/Application.h"

namespace halvenk {

inline TApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "halvenk-tests";
  static char* argv[] = {name, nullptr};
  static TApplication* app = [] {
    auto* created = new TApplication(argc, argv);
    created->Initialize();
    return created;
  }();
  return *app;
}

}  // namespace halvenk
