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

bool TRegistry::OpenKeyReadOnly(UStringView key) {
  CloseKey();
  QStringList parts;
  for (const UString& part : SplitString(key, u'\\'))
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
  for (const QString& child : parts.mid(3)) {
    if (!settings->childGroups().contains(child)) return false;
    settings->beginGroup(child);
  }
  settings_ = std::move(settings);
  return true;
}

void TRegistry::CloseKey() { settings_.reset(); }

bool TRegistry::ValueExists(UStringView name) const {
  return settings_ && settings_->contains(ToQString(name));
}

UString TRegistry::ReadString(UStringView name) const {
  if (!settings_) return UString();
  QVariant value = settings_->value(ToQString(name));
  if (!value.isValid()) return UString();
  if (value.typeId() != QMetaType::QString)
    throw ERegistryException(Format(u"Invalid data type for '%s'", {name}));
  QString text = value.toString();
  qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text.truncate(nul);
  return FromQString(text);
}

}  // namespace halvenk
