#include "platform/ui/QtTextMeasurer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "ui/TestApplication.h"

namespace halvenk {
namespace {

QApplication& App() { return TestApplication(); }

TEST(QtTextMeasurer, shouldGiveTheWorkbookDefaultFontAMaximumDigitWidthOfSeven) {
  App();
  TQtTextMeasurer m;
  TFontDesc calibri = TFontDesc::FromPoints(u"Calibri", 11);
  // Calibri resolves to its metric twin.
  EXPECT_EQ(QFontInfo(ToQFont(calibri)).family(), "Carlito");
  EXPECT_EQ(m.MaxDigitWidth(calibri), 7);
}

TEST(QtTextMeasurer, shouldAgreeWithTheToolkitsOwnMeasuring) {
  App();
  TQtTextMeasurer m;
  TFontDesc roboto = TFontDesc::FromPixels(u"Roboto", 13);
  EXPECT_EQ(QFontInfo(ToQFont(roboto)).family(), "Roboto");
  const UString texts[] = {u"Hasta Soyadı", u"Protokol Değiştiren", u"1234567", u"İŞĞÜÖÇ ışğüöç"};
  QFontMetricsF qm(ToQFont(roboto));
  for (const auto& t : texts) {
    SCOPED_TRACE(ToUtf8(t));
    double expected = qm.horizontalAdvance(QString::fromUtf16(t.data(), qsizetype(t.size())));
    EXPECT_NEAR(m.TextWidth(roboto, t), expected, 1.0);
  }
  EXPECT_EQ(m.TextWidth(roboto, u""), 0);
  EXPECT_GT(m.LineHeight(roboto), 13);
  EXPECT_EQ(m.TextHeight(roboto, u"a\nb"), 2 * m.LineHeight(roboto));
}

// The toolkit's measurer splits lines as every measurer does: as wide as its widest line, as
// high as its lines.
TEST(QtTextMeasurer, shouldMeasureTextOfSeveralLinesLineByLine) {
  App();
  TQtTextMeasurer m;
  const TFontDesc roboto = TFontDesc::FromPixels(u"Roboto", 13);
  const UString texts[] = {u"Hasta\r\nProtokol Değiştiren", u"Protokol\rBölüm\nİŞĞÜÖÇ",
                           u"1234567\r\n", u"\n\r"};
  for (const UString& t : texts) {
    SCOPED_TRACE(ToUtf8(t));
    int widest = 0;
    ForEachTextLine(
        t, [&](UStringView ALine) { widest = std::max(widest, m.TextWidth(roboto, ALine)); });
    EXPECT_EQ(m.TextWidth(roboto, t), widest);
    EXPECT_EQ(m.TextHeight(roboto, t), TextLineCount(t) * m.LineHeight(roboto));
  }
  EXPECT_EQ(m.TextWidth(roboto, u"Hasta\r\nProtokol Değiştiren"),
            m.TextWidth(roboto, u"Protokol Değiştiren"));
}

// A list's run fits its columns on a worker while the window measures its own texts: threads
// that measure at once, each with fonts the others have not used yet, measure as the toolkit
// does on the user-interface thread.
TEST(QtTextMeasurer, shouldMeasureOnSeveralThreadsAtOnce) {
  App();
  TQtTextMeasurer m;
  const UString text = u"Protokol Değiştiren İŞĞÜÖÇ 1234567";
  std::vector<double> expected;
  for (int px = 8; px < 48; ++px) {
    QFontMetricsF qm(ToQFont(TFontDesc::FromPixels(u"Roboto", px)));
    expected.push_back(
        qm.horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size()))));
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round)
        for (int i = 0; i < int(expected.size()); ++i) {
          int k = (i + 10 * t) % int(expected.size());
          int w = m.TextWidth(TFontDesc::FromPixels(u"Roboto", 8 + k), text);
          if (std::abs(w - expected[size_t(k)]) > 1.0) ++wrong;
        }
    });
  }
  for (int i = 0; i < int(expected.size()); ++i)
    EXPECT_NEAR(m.TextWidth(TFontDesc::FromPixels(u"Roboto", 8 + i), text), expected[size_t(i)],
                1.0);
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace halvenk
