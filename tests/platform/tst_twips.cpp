/*
 * Checks twips::toPixels() at 15 twips to the pixel, rounded to the nearest whole pixel, with a
 * table of rows that needs no application object.
 */
#include "platform/Twips.h"

#include <QtTest>

class TestTwips : public QObject {
    Q_OBJECT
private slots:
    void conversion_data()
    {
        QTest::addColumn<int>("twip");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("exact") << 8940 << 596;
        // 7 / 15 is 0.47 and 8 / 15 is 0.53, so these two rows straddle the half.
        QTest::newRow("rounds down") << 7 << 0;
        QTest::newRow("rounds up") << 8 << 1;
        QTest::newRow("negative") << -3375 << -225;
        QTest::newRow("negative rounds") << -8 << -1;
    }
    void conversion()
    {
        QFETCH(int, twip);
        QFETCH(int, pixels);
        QCOMPARE(twips::toPixels(twip), pixels);
    }
};

QTEST_APPLESS_MAIN(TestTwips)
#include "tst_twips.moc"
