#include "platform/ui/QtTextMeasurer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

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

}  // namespace
}  // namespace halvenk
