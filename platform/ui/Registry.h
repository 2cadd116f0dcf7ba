// The per-user settings store, addressed the way the Windows registry names its keys. A key
// "SOFTWARE\<organisation>\<application>[\<group>...]" under the current user is the toolkit's
// per-user settings of that organisation and application: the registry key itself on Windows,
// the file ~/.config/<organisation>/<application>.conf on Linux. Only reading is offered; the
// program never writes its settings.
#pragma once

#include <memory>

#include "platform/rtl/Strings.h"

class QSettings;

namespace halvenk {

class TRegistry {
 public:
  TRegistry();  // root: the current user
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens an existing key for reading. False (and nothing open) when the key does not exist or
  // does not name an organisation and application under "SOFTWARE".
  bool OpenKeyReadOnly(UStringView AKey);
  void CloseKey();
  bool ValueExists(UStringView AName) const;

  // The text of a value: empty when no key is open or the value does not exist; the stored text
  // up to its first NUL character; an expandable text unexpanded. A value of any other kind
  // (a number, raw bytes, a list) raises ERegistryException "Invalid data type for '<name>'".
  UString ReadString(UStringView AName) const;

 private:
  std::unique_ptr<QSettings> FSettings;
};

}  // namespace halvenk
