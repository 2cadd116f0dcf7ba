// Regional settings from the Unicode CLDR data that the toolkit's locale carries. The runtime
// stays toolkit-free: the program reads the settings here at start-up and hands them over.
#pragma once

#include "platform/rtl/FormatSettings.h"

class QLocale;

namespace halvenk {

// The regional settings of `ALocale`: short date order and separator, time separator, decimal
// and thousands separators, currency symbol, digits and layouts, month and day names. The C
// locale gives the Turkish settings of the workstation. The list separator is ";" where the
// decimal separator is ",", else ",".
TFormatSettings FormatSettingsFromLocale(const QLocale& ALocale);

// The process locale as the environment names it (LC_ALL, then LC_TIME, then LANG), read as
// CLDR data rather than through the C library's tables (whose Turkish date is %d-%m-%Y).
QLocale ProcessLocale();

// Reads the process locale's settings and makes them the runtime's.
void InstallRegionalSettings();

}  // namespace halvenk
