#include "platform/db/ServerRoute.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Format.h"

namespace halvenk {

namespace {

bool EndsWithNoCase(UStringView text, UStringView suffix) {
  return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

bool StartsWith(UStringView text, UStringView prefix) { return text.substr(0, prefix.size()) == prefix; }

bool HasSQLiteHeader(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char header[16] = {};
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Splits "KEY=value;KEY={va;lue}" into its attributes; values in braces may hold ";".
bool FindAttribute(UStringView text, UStringView key, UString* value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    size_t eq = text.find(u'=', i);
    size_t semi = text.find(u';', i);
    if (eq == UStringView::npos) break;
    if (semi != UStringView::npos && semi < eq) {  // an attribute without "="
      i = semi + 1;
      continue;
    }
    const bool found = SameText(Trim(text.substr(i, eq - i)), key);
    size_t v = eq + 1;
    while (v < n && text[v] == u' ') ++v;
    size_t start = v, end;
    if (v < n && text[v] == u'{') {
      ++v;
      start = v;
      while (v < n) {
        if (text[v] == u'}') {
          if (v + 1 < n && text[v + 1] == u'}') {
            v += 2;
            continue;
          }
          break;
        }
        ++v;
      }
      end = v;
    } else {
      end = std::min(text.find(u';', v), n);
    }
    if (found) {
      if (value) *value = Trim(text.substr(start, end - start));
      return true;
    }
    size_t next = text.find(u';', v);
    if (next == UStringView::npos) break;
    i = next + 1;
  }
  return false;
}

bool ConnectionStringHasKey(UStringView text, UStringView key) {
  return FindAttribute(text, key, nullptr);
}

}  // namespace

bool NamesSQLiteFile(UStringView server) {
  if (server.empty() || server.find(u'=') != UStringView::npos) return false;
  if (HasSQLiteHeader(ToUtf8(server))) return true;
  for (UStringView ext : {u".db", u".db3", u".sqlite", u".sqlite3"})
    if (EndsWithNoCase(server, ext)) return true;
  if (StartsWith(server, u"//")) return false;
  return StartsWith(server, u"/") || StartsWith(server, u"./") || StartsWith(server, u"../");
}

TServerRoute ResolveServer(UStringView server, TOdbcCatalog& catalog) {
  TServerRoute route;
  if (NamesSQLiteFile(server)) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(ToUtf8(server)), ec);
    route.Kind = TServerRouteKind::rkSQLiteFile;
    route.Target = ec ? UString(server) : FromUtf8(p.lexically_normal().string());
    return route;
  }
  if (server.find(u'=') != UStringView::npos) {
    route.Kind = TServerRouteKind::rkConnectionString;
    route.Target = UString(server);
    return route;
  }
  UString dsn = catalog.FindDataSource(server);
  if (!dsn.empty()) {
    route.Kind = TServerRouteKind::rkDataSource;
    route.Target = dsn;
    return route;
  }
  UString driver = catalog.FindOracleDriver();
  route.Target = UString(server);
  if (!driver.empty()) {
    route.Kind = TServerRouteKind::rkOracleDriver;
    route.Driver = driver;
  }
  return route;
}

UString UnresolvedServerMessage(UStringView server) {
  return Format(
      u"Cannot connect to '%s': it is not an SQLite database file, not an ODBC connection "
      u"string, no ODBC data source has this name, and no Oracle ODBC driver is registered",
      {server});
}

namespace {

bool IsPlainAttributeValue(UStringView value) {
  return value.find_first_of(u";{}=") == UStringView::npos &&
         (value.empty() || (value.front() != u' ' && value.back() != u' '));
}

void AppendAttributeValue(UString& text, UStringView value) {
  if (IsPlainAttributeValue(value)) {
    text.append(value);
    return;
  }
  text.push_back(u'{');
  for (char16_t c : value) {
    text.push_back(c);
    if (c == u'}') text.push_back(u'}');
  }
  text.push_back(u'}');
}

}  // namespace

UString OdbcAttributeValue(UStringView value) {
  UString text;
  AppendAttributeValue(text, value);
  return text;
}

// Connection strings carry the password: they are built in one buffer reserved up front, so no
// reallocation leaves a copy behind, and the caller wipes them after use.
UString ConnectionStringWithCredentials(UStringView typed, UStringView user,
                                        UStringView password) {
  UString text;
  text.reserve(typed.size() + 2 * (user.size() + password.size()) + 16);
  text.append(typed);
  auto append = [&](UStringView key, UStringView value) {
    if (ConnectionStringHasKey(typed, key)) return;
    if (!text.empty() && text.back() != u';') text.push_back(u';');
    text.append(key);
    text.push_back(u'=');
    AppendAttributeValue(text, value);
  };
  append(u"UID", user);
  append(u"PWD", password);
  return text;
}

UString OracleDriverConnectionString(UStringView driver, UStringView connect_identifier,
                                     UStringView user, UStringView password) {
  UString text;
  text.reserve(2 * (driver.size() + connect_identifier.size() + user.size() + password.size()) +
               48);
  text.append(u"DRIVER={");
  for (char16_t c : driver) {
    text.push_back(c);
    if (c == u'}') text.push_back(u'}');
  }
  text.append(u"};DBQ=");
  AppendAttributeValue(text, connect_identifier);
  text.append(u";UID=");
  AppendAttributeValue(text, user);
  text.append(u";PWD=");
  AppendAttributeValue(text, password);
  text.append(u";BTD=T");
  return text;
}

void AppendReadOnlyAttributes(UString& text, UStringView typed) {
  UString driver;
  if (!FindAttribute(typed, u"DRIVER", &driver) ||
      UpperCase(driver).find(u"SQLITE") == UString::npos ||
      ConnectionStringHasKey(typed, u"NoCreat"))
    return;
  if (!text.empty() && text.back() != u';') text.push_back(u';');
  text.append(u"NoCreat=1");
}

void WipeText(UString& text) {
  volatile char16_t* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace halvenk
