/*
 * Checks the shared runtime services: error text, colours, text measurement, font hashing, the
 * clock, timers, format settings and streams. These services are reached through global accessors
 * such as SystemServices() and TextMeasurer(). TScopedSystemServices swaps in a fixed
 * implementation only for its own scope, so later tests see the real one again.
 * TManualTimerService fires timers only when ProcessTimers is called.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/rtl/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SystemServices.h"
#include "platform/rtl/TextMeasurer.h"

namespace halvenk {
namespace {

TEST(ErrorDisplayText, shouldAppendAFullStopAfterCharactersAboveTheDot) {
  struct Case {
    const char16_t* message;
    const char16_t* shown;
  } cases[] = {
      {u"Grid view does not exist", u"Grid view does not exist."},
      {u"'x' is not a valid date and time", u"'x' is not a valid date and time."},
      {u"Bitti.", u"Bitti."},
      {u"Sonuç (3)", u"Sonuç (3)"},             // ')' is 41
      {u"yüzde 5%", u"yüzde 5%"},               // '%' is 37
      {u"ends in slash/", u"ends in slash/."},  // '/' is 47
      {u"", u""},
  };
  // Only a last character whose code is above '.' (46) gets a stop: 'e' and '/' (47) do, while
  // '.', ')' and '%' are at or below it, and an empty message stays empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.message));
    EXPECT_EQ(ErrorDisplayText(c.message), c.shown);
  }
}

TEST(Colors, shouldResolveSystemColoursThroughOnePalette) {
  EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(0xA0, 0xA0, 0xA0));
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(ColorToRGB(clWindow), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(ColorToRGB(clBtnText), clBlack);
  EXPECT_EQ(ColorToRGB(clWindowFrame), RGB(0x64, 0x64, 0x64));
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);  // red in the low byte
  // clBtnText resolves to plain clBlack, while clDefault comes back unchanged rather than through
  // the palette.
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
  EXPECT_FALSE(IsValidColor(clNone));
  EXPECT_TRUE(IsSystemColor(clHighlight));
}

TEST(TextMeasurer, shouldGiveDeterministicMetricsUntilTheToolkitInstallsItsOwn) {
  // Fixed metrics for Calibri 11 are 7 pixels a character and 19 a line, so "Dosya" is 5 × 7 = 35,
  // the CR LF text is as wide as its longer line, 4 × 7 = 28, and two lines are 2 × 19 = 38.
  ITextMeasurer& m = TextMeasurer();
  TFontDesc calibri = TFontDesc::FromPoints(u"Calibri", 11);
  EXPECT_EQ(calibri.PointSize(), 11);
  EXPECT_EQ(m.MaxDigitWidth(calibri), 7);
  EXPECT_EQ(m.TextWidth(calibri, u"Dosya"), 35);
  EXPECT_EQ(m.TextWidth(calibri, u"ab\r\nabcd"), 28);
  EXPECT_EQ(m.LineHeight(calibri), 19);
  EXPECT_EQ(m.TextHeight(calibri, u"a\nb"), 38);
  // 13 pixels at 96 per inch is 13 × 72 / 96 = 9.75 points, which is reported as the whole 10.
  EXPECT_EQ(TFontDesc::FromPixels(u"Roboto", 13).PointSize(), 10);
}

// A line ends at "\r\n", "\r" or "\n"; a measurer is as wide as the widest line and as high as
// its lines together.
TEST(TextMeasurer, shouldSplitTextIntoLinesAtEveryKindOfBreak) {
  struct Case {
    const char* name;
    const char16_t* text;
    const char* lines;  // joined by "|"
    int widest;         // in characters
  };
  const Case cases[] = {
      {"empty", u"", "", 0},
      {"one line", u"Dosya", "Dosya", 5},
      {"CR LF is one break", u"ab\r\nabcd", "ab|abcd", 4},
      {"lone CR and LF", u"a\rbcd\nef", "a|bcd|ef", 3},
      {"LF CR is two breaks", u"ab\n\rc", "ab||c", 2},
      {"a break at the end", u"abc\r\n", "abc|", 3},
      {"breaks only", u"\r\n\r\n", "||", 0},
  };
  TFixedTextMeasurer m;
  const TFontDesc calibri = TFontDesc::FromPoints(u"Calibri", 11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string lines;
    int count = 0;
    // Lines reach the callback without their breaks, so a trailing break adds an empty last line
    // and "\r\n\r\n" gives three empty lines.
    ForEachTextLine(c.text, [&](UStringView ALine) {
      if (count++ > 0) lines += '|';
      lines += ToUtf8(ALine);
    });
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(TextLineCount(c.text), count);
    EXPECT_EQ(m.TextWidth(calibri, c.text), c.widest * TFixedTextMeasurer::CharWidth(calibri));
    EXPECT_EQ(m.TextHeight(calibri, c.text), count * m.LineHeight(calibri));
  }
}

// A font cache keyed by the hash tells fonts apart exactly as == does: the character set
// counts, and a size of -0 is the size 0.
TEST(TextMeasurer, shouldHashFontsAlikeExactlyWhenTheyAreEqual) {
  struct Case {
    const char* name;
    TFontDesc font;
    int identity;  // cases with the same identity are equal
  } cases[] = {
      {"Calibri 11", TFontDesc::FromPoints(u"Calibri", 11), 0},
      {"same, from pixels", TFontDesc::FromPixels(u"Calibri", 11 * 96.0 / 72.0), 0},
      {"other name", TFontDesc::FromPoints(u"Carlito", 11), 1},
      {"other size", TFontDesc::FromPoints(u"Calibri", 11.5), 2},
      {"bold", TFontDesc::FromPoints(u"Calibri", 11, fsBold), 3},
      {"Turkish character set", TFontDesc::FromPoints(u"Calibri", 11, 0, 162), 4},
      {"size 0", TFontDesc::FromPixels(u"Calibri", 0.0), 5},
      {"size -0", TFontDesc::FromPixels(u"Calibri", -0.0), 5},
  };
  const TFontDescHash hash;
  // Every ordered pair is checked, each case against itself too; unequal fonts may share a hash,
  // so only equal ones are held to the same value.
  for (const Case& a : cases)
    for (const Case& b : cases) {
      SCOPED_TRACE(std::string(a.name) + " / " + b.name);
      EXPECT_EQ(a.font == b.font, a.identity == b.identity);
      if (a.identity == b.identity) {
        EXPECT_EQ(hash(a.font), hash(b.font));
      }
    }
}

TEST(SystemServices, shouldBeReplaceableForReproducibleOutput) {
  TFixedSystemServices fixed;
  fixed.FixedDisplayName = u"Ayşe Yılmaz";
  {
    // Leaving this scope puts the real services back, and the two checks after it rely on that.
    TScopedSystemServices scope(fixed);
    EXPECT_DOUBLE_EQ(Now(), 45000.5);
    EXPECT_DOUBLE_EQ(NowUTC(), 45000.375);
    EXPECT_EQ(SystemServices().UserDisplayName(), u"Ayşe Yılmaz");
  }
  EXPECT_FALSE(SystemServices().UserDisplayName().empty());
  EXPECT_GT(Now(), 45000);  // the real clock
}

TEST(ManualTimers, shouldFireOnlyWhenTheIntervalHasPassed) {
  TFixedSystemServices clock;
  TScopedSystemServices scope(clock);
  TManualTimerService timers;
  int fired = 0;
  auto id = timers.StartTimer(300, [&] { ++fired; });
  // The timers read ticks through the installed services, so raising FixedTicks is what moves
  // their time: 299 of 300 ticks is too early, and the 300th fires once.
  clock.FixedTicks += 299;
  timers.ProcessTimers();
  EXPECT_EQ(fired, 0);
  clock.FixedTicks += 1;
  timers.ProcessTimers();
  EXPECT_EQ(fired, 1);
  timers.StopTimer(id);
  clock.FixedTicks += 1000;
  timers.ProcessTimers();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timers.ActiveTimers(), 0u);
}

TEST(FormatSettings, shouldUseTheTurkishSettingsUntilAProgramInstallsOthers) {
  // Whatever the C library's locale: its Turkish tables would write dates %d-%m-%Y.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  const TFormatSettings& fs = FormatSettings();
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(fs.ShortDateFormat, u"dd.mm.yyyy");
  EXPECT_EQ(fs.DateSeparator, u'.');
  EXPECT_EQ(fs.TimeSeparator, u':');
  EXPECT_EQ(fs.DecimalSeparator, u',');
  EXPECT_EQ(fs.ThousandSeparator, u'.');
  EXPECT_EQ(fs.CurrencyString, u"₺");
  EXPECT_EQ(fs.ListSeparator, u';');
  EXPECT_EQ(fs.LongMonthNames[1], u"Şubat");
}

TEST(FileStream, shouldReportTheFileSystemsMessage) {
  try {
    TFileStream f(u"/nonexistent-folder/x.xlsx", TFileMode::fmCreate);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message,
              u"Cannot create file \"/nonexistent-folder/x.xlsx\". No such file or directory");
  }
  // /dev/full opens but fails every write with ENOSPC; where it is missing or not writable, the
  // case is skipped.
  if (access("/dev/full", W_OK) == 0) {
    TFileStream full(u"/dev/full", TFileMode::fmOpenReadWrite);
    char byte = 0;
    try {
      full.WriteBuffer(&byte, 1);
      ADD_FAILURE();
    } catch (const EWriteError& e) {
      EXPECT_EQ(e.Message, u"No space left on device");
    }
  }
}

TEST(MemoryStream, shouldGrowSeekAndRead) {
  TMemoryStream s;
  s.WriteBuffer("abcdef", 6);
  // Writing at 2 overwrites "cd" in place, so the size stays 6. From 4, Read returns the 2 bytes
  // left instead of throwing, while ReadBuffer, which needs the full count, raises EReadError.
  s.SetPosition(2);
  s.WriteBuffer("XY", 2);
  EXPECT_EQ(s.ToString(), "abXYef");
  EXPECT_EQ(s.Size(), 6);
  s.SetPosition(4);
  char buf[4] = {};
  EXPECT_EQ(s.Read(buf, 4), 2u);
  EXPECT_EQ(std::string(buf, 2), "ef");
  EXPECT_THROW(s.ReadBuffer(buf, 1), EReadError);
}

}  // namespace
}  // namespace halvenk
