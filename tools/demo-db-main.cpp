// halvenk-demo-db OUT.db [--visits N] [--seed S]: writes the demo database (DemoDatabase.h).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "tools/DemoDatabase.h"

namespace {

const char kUsage[] = "usage: halvenk-demo-db OUT.db [--visits N] [--seed S]\n";

// The whole text must be digits that fit in 64 bits: "12a" stops at 'a' and fails, an empty text
// fails on p != AText, and a sign or out-of-range value sets ec.
bool ParseNumber(const char* AText, uint64_t& AValue) {
  const char* end = AText + std::char_traits<char>::length(AText);
  auto [p, ec] = std::from_chars(AText, end, AValue);
  return ec == std::errc() && p == end && p != AText;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  halvenk::TDemoOptions options;
  bool visits = false, seed = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--visits" || a == "--seed") {
      // A reference to the flag of the option at hand, so one check catches a repeat of either
      // option.
      bool& given = a == "--visits" ? visits : seed;
      if (given) {
        std::fprintf(stderr, "halvenk-demo-db: %s is given more than once\n%s", a.c_str(), kUsage);
        return 2;
      }
      given = true;
      if (i + 1 >= argc) {
        std::fprintf(stderr, "halvenk-demo-db: %s needs a value\n%s", a.c_str(), kUsage);
        return 2;
      }
      uint64_t value = 0;
      // Visits must also fit the signed int64_t of TDemoOptions, so 9223372036854775808 is
      // refused; any unsigned 64-bit seed passes.
      if (!ParseNumber(argv[i + 1], value) ||
          (a == "--visits" && (value < 1 || value > INT64_MAX))) {
        std::fprintf(stderr, "halvenk-demo-db: %s needs a %s, not '%s'\n%s", a.c_str(),
                     a == "--visits" ? "number of at least 1" : "whole number", argv[i + 1],
                     kUsage);
        return 2;
      }
      ++i;
      if (a == "--visits") options.Visits = int64_t(value);
      else options.Seed = value;
    } else if (a == "-") {
      std::fprintf(stderr,
                   "halvenk-demo-db: '-' is no file name: a database cannot go to standard "
                   "output (write ./- for a file of that name)\n%s",
                   kUsage);
      return 2;
    } else if (a.rfind("-", 0) != 0 && out.empty()) {
      out = a;
    } else {
      std::fprintf(stderr, "halvenk-demo-db: unexpected argument '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // Without an output path only the usage is printed; exit code 2 marks a command-line error, 1 a
  // failed write.
  if (out.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    // A steady clock, so a change of the wall clock during the write cannot distort the reported
    // seconds.
    const auto start = std::chrono::steady_clock::now();
    halvenk::TDemoCounts c = halvenk::WriteDemoDatabase(out, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %lld visits, %lld charges, %lld patients, %lld staff (%.1f s)\n", out.c_str(),
                (long long)c.Visits, (long long)c.Charges, (long long)c.Patients,
                (long long)c.Staff, seconds);
  } catch (const halvenk::Exception& e) {
    std::fprintf(stderr, "halvenk-demo-db: %s\n", e.what());
    return 1;
  }
  return 0;
}
