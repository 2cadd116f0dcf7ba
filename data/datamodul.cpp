/*
 * Gives the data module's session its design values and makes the first module created the global
 * dm.
 */
#include "data/datamodul.h"

namespace halvenk {

Tdm* dm = nullptr;

Tdm::Tdm() {
  OraSession1.Name = u"OraSession1";
  OraSession1.SetUsername(u"hastane");
  OraSession1.SetServer(u"xe");
  if (!dm) dm = this;
}

Tdm::~Tdm() {
  if (dm == this) dm = nullptr;
}

}  // namespace halvenk
