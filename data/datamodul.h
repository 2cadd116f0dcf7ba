// The data module: the one connection of the program, reached as dm->OraSession1, and what
// the main window needs to sign in and to run its four lists on it.
#pragma once

#include "data/ReportQueries.h"
#include "data/ReportStatements.h"
#include "data/SignIn.h"
#include "platform/db/Session.h"

namespace halvenk {

class Tdm {
 public:
  // OraSession1 with its design values: Username "hastane", Server "xe", no stored password
  // (every sign-in sets all three before it connects). The first data module created becomes
  // `dm` until it is destroyed.
  Tdm();
  ~Tdm();
  Tdm(const Tdm&) = delete;
  Tdm& operator=(const Tdm&) = delete;

  TOraSession OraSession1;
};

// The program's data module, created after the main window; nullptr before and after.
extern Tdm* dm;

}  // namespace halvenk
