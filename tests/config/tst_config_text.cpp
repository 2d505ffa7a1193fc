/*
 * Checks the conversion between the bytes of a file and QString in both directions. Without a
 * named encoding, decode reads UTF-8 and carries bytes that are not valid UTF-8 in a form that
 * encode turns back into the same bytes. With Windows1252 named, encode can fail and then reports
 * the character that did not fit. encodingOf chooses between the two by whether the bytes are
 * valid UTF-8 throughout.
 */
#include "config/ConfigText.h"

#include <QRandomGenerator>
#include <QtTest>

// QtTest calls each slot once per row of the slot with the same name plus _data, and QFETCH picks
// the columns by name.
class TestConfigText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("C:\\Games\\quake3");
        QTest::newRow("utf-8") << QByteArray("Spi\xC3\xA9le \xE2\x82\xAC \xF0\x9F\x8E\xAE");
        QTest::newRow("latin-1 byte") << QByteArray("C:\\Spiele\\M\xFCller");
        // E2 announces three bytes but only two are there.
        QTest::newRow("cut sequence") << QByteArray("a\xE2\x82");
        // Both sequences are longer spellings of "/", byte 2F. Accepting them as text would write
        // back one byte instead of two or three.
        QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF");
        // These three bytes spell U+DC80, from the same range that holds a stray byte such as FF
        // as U+DCFF. Read as one character, they could come back as the single byte 80.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80\xF5\xFF");
        // The length is given because the array would otherwise end at the zero byte.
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
        // A stray byte becomes a lone low surrogate, 0xDC00 plus the byte, which valid UTF-8 never
        // yields, so it cannot be confused with real text.
        QCOMPARE(configtext::decode("\xFF").at(0).unicode(), char16_t(0xDCFF));
    }

    void windows1252Characters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("character");
        // From 0x80 to 0x9F this encoding differs from Latin-1, which has control characters
        // there; from 0xA0 on, byte and code point are equal again.
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("en dash") << 0x96 << 0x2013;
        QTest::newRow("left quote") << 0x93 << 0x201C;
        QTest::newRow("right quote") << 0x94 << 0x201D;
        QTest::newRow("y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("no-break space") << 0xA0 << 0x00A0;
        QTest::newRow("e acute") << 0xE9 << 0x00E9;
        // Five bytes have no character assigned. They map to the code point of the same number,
        // 0x81 to U+0081, so that they too can be written back.
        for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
            QTest::addRow("undefined 0x%X", undefined) << undefined << undefined;
    }
    void windows1252Characters()
    {
        QFETCH(int, byte);
        QFETCH(int, character);
        const QByteArray bytes(1, char(byte));
        QCOMPARE(configtext::decode(bytes, configtext::Encoding::Windows1252), QString(QChar(char16_t(character))));
        QByteArray back;
        QVERIFY(configtext::encode(QString(QChar(char16_t(character))), configtext::Encoding::Windows1252, &back));
        QCOMPARE(back, bytes);
    }

    // Every byte has a character of its own and comes back as itself.
    void windows1252EveryByteRoundTrips()
    {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
        const QString text = configtext::decode(bytes, configtext::Encoding::Windows1252);
        QCOMPARE(text.size(), 256);
        QByteArray back;
        QVERIFY(configtext::encode(text, configtext::Encoding::Windows1252, &back));
        QCOMPARE(back, bytes);
        // Once in UTF-8 the same text reads back from a UTF-8 file.
        const QByteArray utf8 = configtext::encode(text);
        // Bytes above 7F have become multi-byte sequences, 80 turning into E2 82 AC for example,
        // so no stray byte is left to suggest Windows1252.
        QCOMPARE(configtext::encodingOf(utf8), configtext::Encoding::Utf8);
        QCOMPARE(configtext::decode(utf8, configtext::Encoding::Utf8), text);
    }

    void windows1252CannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unheld");
        QTest::newRow("held") << QStringLiteral("caf\u00E9 \u20AC \u2013") << QString();
        // Only the first character that does not fit is reported: the accented letter before it
        // fits, and the second ideograph is not mentioned.
        QTest::newRow("cjk") << QStringLiteral("a\u00E9\u65E5\u672C") << QStringLiteral("\u65E5");
        // The character takes two UTF-16 units and must be reported as the whole pair, not as half
        // of it.
        QTest::newRow("outside the basic plane") << QStringLiteral("x\U0001F3AE") << QStringLiteral("\U0001F3AE");
        QTest::newRow("latin extended") << QStringLiteral("\u0141\u00F3d\u017A") << QStringLiteral("\u0141");
    }
    void windows1252CannotHold()
    {
        QFETCH(QString, text);
        QFETCH(QString, unheld);
        QByteArray bytes;
        QString found;
        // Success is expected exactly when the row names no unheld character.
        QCOMPARE(configtext::encode(text, configtext::Encoding::Windows1252, &bytes, &found), unheld.isEmpty());
        QCOMPARE(found, unheld);
        // The same output array is used again, so encode has to replace its content rather than
        // append to it.
        QVERIFY(configtext::encode(text, configtext::Encoding::Utf8, &bytes, &found));
        QCOMPARE(bytes, text.toUtf8());
    }

    void encodingOfFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows");
        // Bytes that fit both encodings, including none at all, count as UTF-8.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("ascii") << QByteArray("[Main]\r\nk=v\r\n") << false;
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE") << false;
        QTest::newRow("windows") << QByteArray("caf\xE9 \x80 \x96") << true;
        // One invalid byte decides for the whole file, however much valid UTF-8 surrounds it.
        QTest::newRow("one bad byte among utf-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xE9") << true;
        QTest::newRow("cut sequence at the end") << QByteArray("a\xE2\x82") << true;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80") << true;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << true;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << true;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << true;
        // The last valid code point; together with the row above it pins the upper bound from both
        // sides.
        QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << false;
        // The stray byte sits at index 100, so a scan that skips over plain ASCII still has to
        // notice it.
        QTest::newRow("lone continuation after a long ascii run")
            << QByteArray(100, 'a') + "\x80" + QByteArray(100, 'b') << true;
    }
    void encodingOfFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows);
        QCOMPARE(configtext::encodingOf(bytes) == configtext::Encoding::Windows1252, windows);
    }

    void randomBytesRoundTrip()
    {
        // The fixed seed gives the same arrays in every run, so a failure can be repeated.
        QRandomGenerator generator(3);
        for (int round = 0; round < 2000; ++round) {
            // The upper bound is exclusive: lengths run from 1 to 39.
            QByteArray bytes(generator.bounded(1, 40), '\0');
            for (char &c : bytes)
                c = char(generator.bounded(256));
            QCOMPARE(configtext::encode(configtext::decode(bytes)), bytes);
        }
    }
};

QTEST_APPLESS_MAIN(TestConfigText)
#include "tst_config_text.moc"
