#include "platform/rtl/Format.h"

#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

namespace halvenk {

namespace {

[[noreturn]] void BadFormat(UStringView AFormat) {
  UString msg = u"Format '";
  msg.append(AFormat);
  msg.append(u"' invalid or incompatible with argument");
  throw EConvertError(msg);
}

}  // namespace

UString Format(UStringView AFormat, std::initializer_list<TFormatArg> AArgs) {
  const TFormatArg* argv = AArgs.begin();
  const size_t argc = AArgs.size();
  size_t next_arg = 0;
  UString out;
  size_t i = 0;
  const size_t n = AFormat.size();
  while (i < n) {
    char16_t c = AFormat[i];
    if (c != u'%') {
      out.push_back(c);
      ++i;
      continue;
    }
    ++i;
    if (i < n && AFormat[i] == u'%') {
      out.push_back(u'%');
      ++i;
      continue;
    }
    // [index ":"] ["-"] [width] ["." prec] type
    size_t spec_start = i;
    int number = -1;
    auto read_number = [&]() {
      int v = -1;
      while (i < n && AFormat[i] >= u'0' && AFormat[i] <= u'9') {
        v = (v < 0 ? 0 : v * 10) + (AFormat[i] - u'0');
        ++i;
      }
      return v;
    };
    number = read_number();
    if (i < n && AFormat[i] == u':') {
      if (number < 0) BadFormat(AFormat);
      next_arg = size_t(number);
      ++i;
      number = -1;
    } else {
      i = spec_start;
    }
    bool left = false;
    if (i < n && AFormat[i] == u'-') {
      left = true;
      ++i;
    }
    int width = read_number();
    int prec = -1;
    if (i < n && AFormat[i] == u'.') {
      ++i;
      prec = read_number();
      if (prec < 0) prec = 0;
    }
    if (i >= n || next_arg >= argc) BadFormat(AFormat);
    char16_t type = LowerChar(AFormat[i]);
    if (type == 0x0131) type = u'i';
    ++i;
    const auto& v = argv[next_arg++].value();
    UString piece;
    switch (type) {
      case u'd':
      case u'u': {
        if (std::holds_alternative<int64_t>(v)) {
          int64_t x = std::get<int64_t>(v);
          UString digits = UIntToStr(x < 0 ? ~uint64_t(x) + 1 : uint64_t(x));
          while (prec > 0 && int(digits.size()) < prec) digits.insert(digits.begin(), u'0');
          piece = (x < 0 ? u"-" : u"") + digits;
        } else if (std::holds_alternative<uint64_t>(v)) {
          piece = UIntToStr(std::get<uint64_t>(v));
          while (prec > 0 && int(piece.size()) < prec) piece.insert(piece.begin(), u'0');
        } else {
          BadFormat(AFormat);
        }
        break;
      }
      case u'x': {
        uint64_t x;
        if (std::holds_alternative<int64_t>(v)) x = uint64_t(std::get<int64_t>(v));
        else if (std::holds_alternative<uint64_t>(v)) x = std::get<uint64_t>(v);
        else BadFormat(AFormat);
        piece = IntToHex(x, prec < 0 ? 0 : prec, true);
        break;
      }
      case u's': {
        if (!std::holds_alternative<UStringView>(v)) BadFormat(AFormat);
        piece = UString(std::get<UStringView>(v));
        if (prec >= 0 && size_t(prec) < piece.size()) piece.resize(size_t(prec));
        break;
      }
      case u'f':
      case u'g':
      case u'e':
      case u'n': {
        double x;
        if (std::holds_alternative<double>(v)) x = std::get<double>(v);
        else if (std::holds_alternative<int64_t>(v)) x = double(std::get<int64_t>(v));
        else if (std::holds_alternative<uint64_t>(v)) x = double(std::get<uint64_t>(v));
        else BadFormat(AFormat);
        const TFormatSettings& format_settings = FormatSettings();
        if (type == u'f')
          piece = FloatToStrF(x, TFloatFormat::ffFixed, 18, prec < 0 ? 2 : prec, format_settings);
        else if (type == u'n')
          piece = FloatToStrF(x, TFloatFormat::ffNumber, 18, prec < 0 ? 2 : prec, format_settings);
        else if (type == u'e')
          piece = FloatToStrF(x, TFloatFormat::ffExponent, prec < 0 ? 15 : prec, 3, format_settings);
        else
          piece = FloatToStrF(x, TFloatFormat::ffGeneral, prec < 0 ? 15 : prec, 3, format_settings);
        break;
      }
      default:
        BadFormat(AFormat);
    }
    if (width > 0 && int(piece.size()) < width) {
      UString pad(size_t(width) - piece.size(), u' ');
      piece = left ? piece + pad : pad + piece;
    }
    out.append(piece);
  }
  return out;
}

}  // namespace halvenk
