/*
 * Tests TRegistry reads against per-user native settings, through a fixture that points the
 * user-scope QSettings path at a fresh temporary folder for each test. Values are written with
 * QSettings under organisation "Brintel" and application "Corvala", and the registry opens key
 * paths that name that pair. The tests cover a missing key, missing values, non-text values that
 * raise ERegistryException, isolation from organisation-level and machine-wide settings, and which
 * key paths open at all.
 */
#include "platform/ui/Registry.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <optional>

#include "platform/rtl/Exceptions.h"
#include "ui/TestApplication.h"

namespace halvenk {
namespace {

// Backslash-separated key ending in a separator; the key-path test shows that the first segment's
// letter case and the trailing separator do not matter.
constexpr char16_t kKey[] = u"SOFTWARE\\Brintel\\Corvala\\";

// Points the per-user settings at a fresh folder for each test.
class RegistryTest : public ::testing::Test {
 protected:
  // setPath must run before any QSettings object is built in the test, so that both Write and
  // TRegistry read the temporary folder.
  void SetUp() override {
    TestApplication();
    ASSERT_TRUE(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  }
  // Each call opens its own QSettings, which writes its change out when it is destroyed at return,
  // before the registry reads.
  void Write(const char* name, const QVariant& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Brintel", "Corvala");
    settings.setValue(name, value);
  }
  // The folder is removed together with the fixture, so each test starts with no stored values.
  QTemporaryDir dir_;
};

// Even after the open fails, ReadString gives empty text rather than raising.
TEST_F(RegistryTest, shouldReadNothingWhenTheKeyDoesNotExist) {
  TRegistry registry;
  EXPECT_FALSE(registry.OpenKeyReadOnly(kKey));
  EXPECT_EQ(registry.ReadString(u"server"), u"");
  EXPECT_EQ(registry.ReadString(u"username"), u"");
}

TEST_F(RegistryTest, shouldReadTextValuesAndGiveEmptyTextForMissingOnes) {
  Write("username", QString::fromUtf8("hastane"));
  Write("other", QString::fromUtf8("Işık Ünal, ğ"));
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
  EXPECT_EQ(registry.ReadString(u"server"), u"");
  EXPECT_EQ(registry.ReadString(u"username"), u"hastane");
  EXPECT_EQ(registry.ReadString(u"other"), U("Işık Ünal, ğ"));
  EXPECT_TRUE(registry.ValueExists(u"username"));
  EXPECT_FALSE(registry.ValueExists(u"server"));
}

// Text values read back, cut at an embedded NUL; raw bytes, lists and other stored types raise
// ERegistryException, naming the value.
TEST_F(RegistryTest, shouldRaiseForValuesThatAreNotText) {
  struct Case {
    const char* name;
    QVariant stored;
    std::optional<UString> expected;  // nullopt: the read raises
  } cases[] = {
      {"plain text", QString("/srv/hastane.db"), u"/srv/hastane.db"},
      {"text up to the first NUL", QString::fromUtf16(u"xe\0rest", 7), u"xe"},
      {"raw bytes", QByteArray("\x01\x02", 2), std::nullopt},
      {"list of texts", QStringList{"a", "b"}, std::nullopt},
      {"a stored size", QVariant::fromValue(QSize(1, 2)), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same "server" value and uses a fresh registry, so only the current
    // case's value is read.
    Write("server", c.stored);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
    if (c.expected) {
      EXPECT_EQ(registry.ReadString(u"server"), *c.expected);
    } else {
      // A try/catch is used instead of EXPECT_THROW so that the exception's message can be checked
      // too.
      try {
        registry.ReadString(u"server");
        ADD_FAILURE() << "no error raised";
      } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message, u"Invalid data type for 'server'");
      }
    }
  }
}

TEST_F(RegistryTest, shouldReadOnlyTheUsersOwnKey) {
  // Values of the organisation's key and of the machine-wide settings are not the user's.
  QTemporaryDir system;
  ASSERT_TRUE(system.isValid());
  // Machine-wide settings are redirected to a second temporary folder, so writing them touches no
  // real system settings.
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
  {
    // The block ends both QSettings objects, so their values are written out before the registry
    // opens the key.
    QSettings organisation(QSettings::NativeFormat, QSettings::UserScope, "Brintel");
    organisation.setValue("server", QString("kurum"));
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, "Brintel", "Corvala");
    machine.setValue("server", QString("makine"));
    machine.setValue("username", QString("makine"));
  }
  Write("username", QString("hastane"));
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
  // "server" exists only at organisation level and machine-wide, so the user's key has no such
  // value.
  EXPECT_EQ(registry.ReadString(u"server"), u"");
  EXPECT_FALSE(registry.ValueExists(u"server"));
  EXPECT_EQ(registry.ReadString(u"username"), u"hastane");
}

TEST_F(RegistryTest, shouldOpenOnlyKeysNamingAnOrganisationAndApplication) {
  Write("server", QString("xe"));
  {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Brintel", "Corvala");
    // The "Sub/" prefix stores the value in a group, which the registry opens as the subkey "Sub".
    settings.setValue("Sub/inner", QString("deep"));
  }
  struct Case {
    const char16_t* key;
    bool opens;
  } cases[] = {
      {u"SOFTWARE\\Brintel\\Corvala\\", true},
      {u"Software\\Brintel\\Corvala", true},
      {u"SOFTWARE\\Brintel\\Corvala\\Sub\\", true},
      {u"SOFTWARE\\Brintel\\Corvala\\Missing", false},
      {u"SOFTWARE\\Brintel\\", false},
      {u"SYSTEM\\Brintel\\Corvala\\", false},
      {u"SOFTWARE\\Other\\Corvala\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.key));
    TRegistry registry;
    EXPECT_EQ(registry.OpenKeyReadOnly(c.key), c.opens);
  }
  TRegistry registry;
  // A subkey opens as its own key: it sees "inner" but not the parent's "server".
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"SOFTWARE\\Brintel\\Corvala\\Sub"));
  EXPECT_EQ(registry.ReadString(u"inner"), u"deep");
  EXPECT_EQ(registry.ReadString(u"server"), u"");
}

}  // namespace
}  // namespace halvenk
