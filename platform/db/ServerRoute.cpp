/*
 * Decides which backend the typed database text reaches, and builds the ODBC connection strings
 * for it. ResolveServer tries four things in order and stops at the first match: an SQLite file
 * (NamesSQLiteFile), a connection string (any "="), a catalog data source, and the catalog's
 * Oracle driver. The string builders share two helpers: FindAttribute reads "KEY=value"
 * attributes, and AppendAttributeValue writes a value in braces when it is not plain. Strings
 * holding a password are reserved at their largest possible size before anything is appended, and
 * WipeText overwrites them afterwards.
 */
#include "platform/db/ServerRoute.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"

namespace halvenk {

namespace {

// The length check comes first: without it, size() - ASuffix.size() would wrap around for a text
// shorter than the suffix.
bool EndsWithNoCase(UStringView AText, UStringView ASuffix) {
  return AText.size() >= ASuffix.size() &&
         SameText(AText.substr(AText.size() - ASuffix.size()), ASuffix);
}

bool StartsWith(UStringView AText, UStringView APrefix) {
  return AText.substr(0, APrefix.size()) == APrefix;
}

// Compares the first 16 bytes with the 15-character literal plus its terminating NUL. A directory,
// an unreadable file or a file shorter than 16 bytes gives false.
bool HasSQLiteHeader(const std::string& APath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(APath, ec)) return false;
  std::FILE* f = std::fopen(APath.c_str(), "rb");
  if (!f) return false;
  char header[16] = {};
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Splits "KEY=value;KEY={va;lue}" into its attributes; values in braces may hold ";".
bool FindAttribute(UStringView AText, UStringView AKey, UString* AValue) {
  // Worked for UID in "DRIVER={a;b};UID=x": the first "=" is at 6 and DRIVER does not match. The
  // braced value runs to the "}" at 11, and the next ";" is at 12. The second round finds UID at
  // 13..15 and returns "x".
  size_t i = 0;
  const size_t n = AText.size();
  while (i < n) {
    size_t eq = AText.find(u'=', i);
    size_t semi = AText.find(u';', i);
    if (eq == UStringView::npos) break;
    if (semi != UStringView::npos && semi < eq) {  // an attribute without "="
      i = semi + 1;
      continue;
    }
    // Keys are trimmed before comparing, so " UID =x" matches UID. The value is read even for a
    // key that does not match, because its end decides where the next attribute starts.
    const bool found = SameText(Trim(AText.substr(i, eq - i)), AKey);
    size_t v = eq + 1;
    while (v < n && AText[v] == u' ') ++v;
    size_t start = v, end;
    if (v < n && AText[v] == u'{') {
      ++v;
      start = v;
      while (v < n) {
        if (AText[v] == u'}') {
          // Inside braces "}}" does not end the value; the first single "}" does. A value never
          // closed runs to the end of the text.
          if (v + 1 < n && AText[v + 1] == u'}') {
            v += 2;
            continue;
          }
          break;
        }
        ++v;
      }
      end = v;
    } else {
      // An unbraced value ends at the next ";", or at the end of the text when npos is clamped to
      // n.
      end = std::min(AText.find(u';', v), n);
    }
    if (found) {
      if (AValue) *AValue = Trim(AText.substr(start, end - start));
      return true;
    }
    // For a braced value v sits on its closing "}", so a ";" inside the braces is never taken as
    // the end of the attribute.
    size_t next = AText.find(u';', v);
    if (next == UStringView::npos) break;
    i = next + 1;
  }
  return false;
}

bool ConnectionStringHasKey(UStringView AText, UStringView AKey) {
  return FindAttribute(AText, AKey, nullptr);
}

}  // namespace

// The "=" test comes first, so a connection string is never taken as a file. The header and
// extension checks come before the "//" rule, so "//srv/data.db" is still a file while "//srv/XE"
// is not.
bool NamesSQLiteFile(UStringView AServer) {
  if (AServer.empty() || AServer.find(u'=') != UStringView::npos) return false;
  if (HasSQLiteHeader(FileNameToNative(UString(AServer)))) return true;
  for (UStringView ext : {u".db", u".db3", u".sqlite", u".sqlite3"})
    if (EndsWithNoCase(AServer, ext)) return true;
  if (StartsWith(AServer, u"//")) return false;
  return StartsWith(AServer, u"/") || StartsWith(AServer, u"./") || StartsWith(AServer, u"../");
}

// When the catalog has neither a data source of that name nor an Oracle driver, the route keeps
// its default rkUnresolved, with the typed text as Target.
TServerRoute ResolveServer(UStringView AServer, TOdbcCatalog& ACatalog) {
  TServerRoute route;
  if (NamesSQLiteFile(AServer)) {
    std::error_code ec;
    // A path that cannot be made absolute keeps the typed text. Otherwise "./a/../b.db" becomes
    // b.db in the working directory, normalised so the same file gives the same Target.
    std::filesystem::path p =
        std::filesystem::absolute(std::filesystem::path(FileNameToNative(UString(AServer))), ec);
    route.Kind = TServerRouteKind::rkSQLiteFile;
    route.Target = ec ? UString(AServer) : FileNameFromNative(p.lexically_normal().string());
    return route;
  }
  if (AServer.find(u'=') != UStringView::npos) {
    route.Kind = TServerRouteKind::rkConnectionString;
    route.Target = UString(AServer);
    return route;
  }
  UString dsn = ACatalog.FindDataSource(AServer);
  if (!dsn.empty()) {
    route.Kind = TServerRouteKind::rkDataSource;
    route.Target = dsn;
    return route;
  }
  UString driver = ACatalog.FindOracleDriver();
  route.Target = UString(AServer);
  if (!driver.empty()) {
    route.Kind = TServerRouteKind::rkOracleDriver;
    route.Driver = driver;
  }
  return route;
}

UString UnresolvedServerMessage(UStringView AServer) {
  return Format(
      u"Cannot connect to '%s': it is not an SQLite database file, not an ODBC connection "
      u"string, no ODBC data source has this name, and no Oracle ODBC driver is registered",
      {AServer});
}

namespace {

// A plain value has no ";", braces or "=", and no blank at either end, where a reader would trim
// it. An empty value is plain and is written as nothing.
bool IsPlainAttributeValue(UStringView AValue) {
  return AValue.find_first_of(u";{}=") == UStringView::npos &&
         (AValue.empty() || (AValue.front() != u' ' && AValue.back() != u' '));
}

// The braced form doubles each "}" so the reader's "}}" rule gives the value back: "a}b" is
// written "{a}}b}".
void AppendAttributeValue(UString& AText, UStringView AValue) {
  if (IsPlainAttributeValue(AValue)) {
    AText.append(AValue);
    return;
  }
  AText.push_back(u'{');
  for (char16_t c : AValue) {
    AText.push_back(c);
    if (c == u'}') AText.push_back(u'}');
  }
  AText.push_back(u'}');
}

}  // namespace

UString OdbcAttributeValue(UStringView AValue) {
  UString text;
  AppendAttributeValue(text, AValue);
  return text;
}

// Connection strings carry the password: they are built in one buffer reserved up front, so no
// reallocation leaves a copy behind, and the caller wipes them after use.
UString ConnectionStringWithCredentials(UStringView ATyped, UStringView AUser,
                                        UStringView APassword) {
  UString text;
  // Worst case: each value is all "}", giving 2n+2 characters each, plus ";UID=" and ";PWD=". That
  // totals 2(user+password)+14, within the 16 spare.
  text.reserve(ATyped.size() + 2 * (AUser.size() + APassword.size()) + 16);
  text.append(ATyped);
  auto append = [&](UStringView key, UStringView value) {
    // The typed text is checked, not the growing buffer, so a UID or PWD already typed keeps its
    // value.
    if (ConnectionStringHasKey(ATyped, key)) return;
    if (!text.empty() && text.back() != u';') text.push_back(u';');
    text.append(key);
    text.push_back(u'=');
    AppendAttributeValue(text, value);
  };
  append(u"UID", AUser);
  append(u"PWD", APassword);
  return text;
}

UString OracleDriverConnectionString(UStringView ADriver, UStringView AConnectIdentifier,
                                     UStringView AUser, UStringView APassword) {
  UString text;
  // 48 covers the 30 fixed characters plus up to two braces for each of the three values after
  // DRIVER, with every "}" counted twice.
  text.reserve(2 * (ADriver.size() + AConnectIdentifier.size() + AUser.size() + APassword.size()) +
               48);
  text.append(u"DRIVER={");
  // The driver name is braced whatever it holds.
  for (char16_t c : ADriver) {
    text.push_back(c);
    if (c == u'}') text.push_back(u'}');
  }
  text.append(u"};DBQ=");
  AppendAttributeValue(text, AConnectIdentifier);
  text.append(u";UID=");
  AppendAttributeValue(text, AUser);
  text.append(u";PWD=");
  AppendAttributeValue(text, APassword);
  text.append(u";BTD=T");
  return text;
}

// Both tests read the typed text, not AText. DRIVER must contain SQLITE in any letter case, and a
// typed NoCreat of any value leaves AText unchanged.
void AppendReadOnlyAttributes(UString& AText, UStringView ATyped) {
  UString driver;
  if (!FindAttribute(ATyped, u"DRIVER", &driver) ||
      UpperCase(driver).find(u"SQLITE") == UString::npos ||
      ConnectionStringHasKey(ATyped, u"NoCreat"))
    return;
  if (!AText.empty() && AText.back() != u';') AText.push_back(u';');
  AText.append(u"NoCreat=1");
}

void WipeText(UString& AText) {
  // The stores go through a volatile pointer so the compiler cannot drop them for memory that is
  // released right after.
  volatile char16_t* p = AText.data();
  for (size_t i = 0; i < AText.size(); ++i) p[i] = 0;
  AText.clear();
}

}  // namespace halvenk
