/*
 * Checks which key changes keychanges::between reports for two raw versions of an ini file. Each
 * data row gives the bytes before and after plus the expected changes, and rows() flattens the
 * result into strings so that one QCOMPARE covers content and order together. An empty expected
 * list means the two versions must count as equal.
 */
#include "config/KeyChanges.h"

#include <QtTest>

// Rows as "section|key|before|after", a key missing on a side as "-".
static QStringList rows(const QByteArray &before, const QByteArray &after)
{
    QStringList all;
    for (const keychanges::Change &c : keychanges::between(before, after))
        all << QStringList{c.section, c.key, c.inBefore ? c.before : "-", c.inAfter ? c.after : "-"}.join('|');
    // The flags choose the dash, not the value, so a key present with an empty value gives an
    // empty field.
    return all;
}

class TestKeyChanges : public QObject {
    Q_OBJECT
private slots:
    void keysAsTheReaderFindsThem_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same keys, other spelling and layout") << QByteArray("[main]\r\nuse_db = 1\r\n; note\r\n")
                                                              << QByteArray("\r\n[MAIN]\nUSE_DB=1\n") << QStringList{};
        // Order matters: sections and keys follow the later version, and what only the earlier one
        // has comes after them, so b follows c and a, and Old follows New.
        QTest::newRow("changed, added, removed, in their sections")
            << QByteArray("[Main]\r\na=1\r\nb=2\r\n[Old]\r\nx=1\r\n")
            << QByteArray("[Main]\r\nc=3\r\na=9\r\n[New]\r\ny=2\r\n")
            << QStringList{"Main|c|-|3", "Main|a|1|9", "Main|b|2|-", "New|y|-|2", "Old|x|1|-"};
        QTest::newRow("the first of a key wins, comments are none")
            << QByteArray("[Main]\r\na=1\r\na=2\r\n;b=1\r\n") << QByteArray("[Main]\r\na=1\r\na=3\r\n;b=2\r\n")
            << QStringList{};
        QTest::newRow("quotes dropped as the reader drops them")
            << QByteArray("[Main]\r\na=\"x\"\r\n") << QByteArray("[Main]\r\na=x\r\n") << QStringList{};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Main]\r\na=1\r\n")
                                         << QByteArray("\xEF\xBB\xBF[Main]\r\na=2\r\n") << QStringList{"Main|a|1|2"};
        QTest::newRow("keys before any section are none")
            << QByteArray("a=1\r\n[Main]\r\n") << QByteArray("a=2\r\n[Main]\r\n") << QStringList{};
        QTest::newRow("an encoding change alone")
            << QByteArray("[Main]\r\na=M\xFCller\r\n") << QByteArray("[Main]\r\na=M\xC3\xBCller\r\n") << QStringList{};
        // A lone FC byte is not valid UTF-8, yet it must still come out as U+00FC.
        QTest::newRow("a Windows-1252 value")
            << QByteArray("[Main]\r\na=M\xFCller\r\n") << QByteArray("[Main]\r\na=M\xFC\r\n")
            << QStringList{"Main|a|M\u00FCller|M\u00FC"};
    }
    void keysAsTheReaderFindsThem()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, expected);
        QCOMPARE(rows(before, after), expected);
    }
};

QTEST_GUILESS_MAIN(TestKeyChanges)
#include "tst_key_changes.moc"
