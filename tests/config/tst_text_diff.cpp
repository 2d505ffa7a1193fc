/*
 * Feeds pairs of before and after bytes to textdiff::unifiedDiff and compares the whole output
 * byte for byte. The first test takes its cases from a table covering line ends, encodings and
 * empty input, while the other two build their input in a loop to pin down where hunks split and
 * how their lines are numbered.
 */
#include "config/TextDiff.h"

#include <QtTest>

class TestTextDiff : public QObject {
    Q_OBJECT
private slots:
    void diff_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray head("--- a\n+++ b\n");
        // Equal input gives an empty result, without even the two header lines.
        QTest::newRow("same bytes") << QByteArray("[Main]\r\nuse_db=1\r\n") << QByteArray("[Main]\r\nuse_db=1\r\n")
                                    << QByteArray();
        QTest::newRow("value changed, CR LF kept")
            << QByteArray("[Main]\r\nuse_db=1\r\ntime_format=%H\r\n")
            << QByteArray("[Main]\r\nuse_db=0\r\ntime_format=%H\r\n")
            << head + "@@ -1,3 +1,3 @@\n [Main]\n-use_db=1\n+use_db=0\n time_format=%H\n";
        QTest::newRow("new file") << QByteArray() << QByteArray("[Main]\r\nuse_db=1\r\n")
                                  << head + "@@ -0,0 +1,2 @@\n+[Main]\n+use_db=1\n";
        // The missing end counts as a difference, so use_db=1 is removed and added again although
        // its text is equal. The marker follows the old line only.
        QTest::newRow("last line without its end")
            << QByteArray("[Main]\nuse_db=1") << QByteArray("[Main]\nuse_db=1\nmore=2\n")
            << head + "@@ -1,2 +1,3 @@\n [Main]\n-use_db=1\n\\ No newline at end of file\n+use_db=1\n+more=2\n";
        // Only the line ends differ here, so they are drawn as visible symbols; otherwise the
        // removed and added lines would look alike.
        QTest::newRow("CR LF to LF drawn")
            << QByteArray("[Main]\r\nuse_db=1\r\n") << QByteArray("[Main]\nuse_db=1\n")
            << head + "@@ -1,2 +1,2 @@\n-[Main]\u240D\u240A\n-use_db=1\u240D\u240A\n+[Main]\u240A\n+use_db=1\u240A\n";
        // Two old lines become one, and a count of one is left out: "+1", not "+1,1".
        QTest::newRow("a lone CR ends a line") << QByteArray("a=1\rb=2\n") << QByteArray("a=1\n")
                                               << head + "@@ -1,2 +1 @@\n-a=1\u240D\n-b=2\u240A\n+a=1\u240A\n";
        QTest::newRow("Windows-1252 both sides")
            << QByteArray("[Main]\r\nsrc_path=C:\\Spiele\\M\xFCller\r\nuse_db=1\r\n")
            << QByteArray("[Main]\r\nsrc_path=C:\\Spiele\\M\xFCller\r\nuse_db=0\r\n")
            << head + "@@ -1,3 +1,3 @@\n [Main]\n src_path=C:\\Spiele\\M\u00FCller\n-use_db=1\n+use_db=0\n";
        // Decoding goes line by line: the lone byte FC in line a is read as Windows-1252, the pair
        // C3 A9 in line b as UTF-8.
        QTest::newRow("a UTF-8 line in a Windows-1252 file")
            << QByteArray("a=M\xFCller\nb=\xC3\xA9\nc=1\n") << QByteArray("a=M\xFCller\nb=\xC3\xA9\nc=2\n")
            << head + "@@ -1,3 +1,3 @@\n a=M\u00FCller\n b=\u00E9\n-c=1\n+c=2\n";
        // The src_path bytes differ, FC against C3 BC, but both decode to the same text, so the
        // line stays context.
        QTest::newRow("edit forces UTF-8")
            << QByteArray("[Main]\r\nsrc_path=C:\\Spiele\\M\xFCller\r\ntime_format=%H\r\n")
            << QByteArray("[Main]\r\nsrc_path=C:\\Spiele\\M\xC3\xBCller\r\ntime_format=\xC5\x82%H\r\n")
            << "Encoding: Windows-1252 -> UTF-8\n" + head
                   + "@@ -1,3 +1,3 @@\n [Main]\n "
                     "src_path=C:\\Spiele\\M\u00FCller\n-time_format=%H\n+time_format=\u0142%H\n";
        // No text differs, so the encoding line and the header come without a hunk.
        QTest::newRow("only the encoding changed")
            << QByteArray("a=\xE9\n") << QByteArray("a=\xC3\xA9\n") << "Encoding: Windows-1252 -> UTF-8\n" + head;
    }
    void diff()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, expected);
        QCOMPARE(textdiff::unifiedDiff(before, after, u"a", u"b"), expected);
    }

    // Six unchanged lines between two changes still join them; seven part them.
    void hunksJoinWithinTwiceTheContext_data()
    {
        QTest::addColumn<int>("between");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("six between") << 6 << QByteArray("@@ -1,8 +1,8 @@\n-x\n+y\n 1\n 2\n 3\n 4\n 5\n 6\n-x\n+y\n");
        QTest::newRow("seven between")
            << 7 << QByteArray("@@ -1,4 +1,4 @@\n-x\n+y\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n 7\n-x\n+y\n");
    }
    void hunksJoinWithinTwiceTheContext()
    {
        QFETCH(int, between);
        QFETCH(QByteArray, expected);
        QByteArray middle;
        for (int n = 1; n <= between; ++n)
            middle += QByteArray::number(n) + '\n';
        QCOMPARE(textdiff::unifiedDiff("x\n" + middle + "x\n", "y\n" + middle + "y\n", u"a", u"b"),
                 "--- a\n+++ b\n" + expected);
    }

    // A line moved in a long file: the script is the shortest, and the hunk's
    // line numbers count from the file's start.
    void lineNumbersInALongFile()
    {
        QByteArray before, after;
        for (int n = 0; n < 1000; ++n) {
            before += "key" + QByteArray::number(n) + "=1\r\n";
            after += "key" + QByteArray::number(n) + (n == 500 ? "=2\r\n" : "=1\r\n");
        }
        QCOMPARE(textdiff::unifiedDiff(before, after, u"a", u"b"),
                 QByteArray("--- a\n+++ b\n@@ -498,7 +498,7 @@\n key497=1\n key498=1\n key499=1\n-key500=1\n+key500=2\n"
                            " key501=1\n key502=1\n key503=1\n"));
    }
};

QTEST_GUILESS_MAIN(TestTextDiff)
#include "tst_text_diff.moc"
