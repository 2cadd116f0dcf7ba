/*
 * Maps a registry-style key onto a per-user QSettings opened with no fallbacks and descended
 * through the key's groups; the open settings live in FSettings until CloseKey or the next open.
 */
#include "platform/ui/Registry.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/QtStrings.h"

namespace halvenk {

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(UStringView AKey) {
  // Closed first, so a failed open leaves no key open.
  CloseKey();
  QStringList parts;
  // Doubled or trailing backslashes make empty parts, which are dropped; the first part matches in
  // any case.
  for (const UString& part : SplitString(AKey, u'\\'))
    if (!part.empty()) parts << ToQString(part);
  if (parts.size() < 3 || parts[0].compare(u"SOFTWARE", Qt::CaseInsensitive) != 0) return false;

  auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              parts[1], parts[2]);
  // Only the user's own key: not the organisation-wide or system-wide settings the toolkit
  // would otherwise fall back on.
  settings->setFallbacksEnabled(false);
  if (settings->status() != QSettings::NoError) return false;
#ifndef Q_OS_WIN
  // The key exists when the file does (even empty, as an existing empty key).
  if (!QFileInfo::exists(settings->fileName())) return false;
#endif
  // Each further part must be an existing child group at its level; beginGroup nests into it.
  for (const QString& child : parts.mid(3)) {
    if (!settings->childGroups().contains(child)) return false;
    settings->beginGroup(child);
  }
  // Kept only once every check has passed.
  FSettings = std::move(settings);
  return true;
}

void TRegistry::CloseKey() { FSettings.reset(); }

bool TRegistry::ValueExists(UStringView AName) const {
  // Names are looked up inside the groups entered on opening.
  return FSettings && FSettings->contains(ToQString(AName));
}

UString TRegistry::ReadString(UStringView AName) const {
  if (!FSettings) return UString();
  QVariant value = FSettings->value(ToQString(AName));
  if (!value.isValid()) return UString();
  if (value.typeId() != QMetaType::QString)
    throw ERegistryException(Format(u"Invalid data type for '%s'", {AName}));
  QString text = value.toString();
  qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text.truncate(nul);
  return FromQString(text);
}

}  // namespace halvenk
