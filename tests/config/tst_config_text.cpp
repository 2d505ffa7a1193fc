#include "config/ConfigText.h"

#include <QRandomGenerator>
#include <QtTest>

class TestConfigText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("C:\\Games\\quake3");
        QTest::newRow("utf-8") << QByteArray("Spi\xC3\xA9le \xE2\x82\xAC \xF0\x9F\x8E\xAE");
        QTest::newRow("latin-1 byte") << QByteArray("C:\\Spiele\\M\xFCller");
        QTest::newRow("cut sequence") << QByteArray("a\xE2\x82");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5\xFF");
        QTest::newRow("nul") << QByteArray("a\0b", 3);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(configtext::encode(configtext::decode(bytes)), bytes);
    }

    void validTextDecodesAsText()
    {
        QCOMPARE(configtext::decode("Spi\xC3\xA9le"), QStringLiteral("Spi\u00E9le"));
        QCOMPARE(configtext::encode(QStringLiteral("\u20AC")), QByteArray("\xE2\x82\xAC"));
        QCOMPARE(configtext::decode("\xFF").at(0).unicode(), char16_t(0xDCFF));
    }

    void randomBytesRoundTrip()
    {
        QRandomGenerator generator(3);
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes(generator.bounded(1, 40), '\0');
            for (char &c : bytes)
                c = char(generator.bounded(256));
            QCOMPARE(configtext::encode(configtext::decode(bytes)), bytes);
        }
    }
};

QTEST_APPLESS_MAIN(TestConfigText)
#include "tst_config_text.moc"
