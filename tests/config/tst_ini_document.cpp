/*
 * Checks IniDocument against tables of small byte strings, then checks that its ways in agree with
 * each other: bulk against single writes, texts against bytes, null against empty arguments, and
 * ConfigStore's calls on a file against the document in memory. A function ending in _data fills a
 * table, and Qt Test runs the function of the same name once per row, so the QFETCH names and
 * types must match the columns. Qt Test calls initTestCase() first, before any test that writes
 * through the store. Expected bytes spell out their line ends, because a write puts CR LF on the
 * line it makes and leaves the ends of other lines alone.
 */
#include "TestFiles.h"

#include "config/ConfigStore.h"
#include "config/ConfigText.h"
#include "config/IniDocument.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// The reader and writer rules, on documents made from bytes.
class TestIniDocument : public QObject {
    Q_OBJECT
private slots:
    // The store's saves take their lock in the state folder: this test's own,
    // not the user's, whatever that holds.
    void initTestCase() { isolateStateFolder(); }

    // The found column is needed beside the value, because a missing key and an empty value both
    // give empty bytes.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("found");

        QTest::newRow("plain") << QByteArray("[Main]\r\na=1\r\n") << QByteArray("Main") << QByteArray("a")
                               << QByteArray("1") << true;
        // Splits into "[a]" and "x=0" ended by CR, an empty line ended by CR LF, "k=1" ended by
        // LF, and "j=2" ended by nothing. The key asked for is on that last line.
        QTest::newRow("lines ended by a lone CR, by LF and by nothing")
            << QByteArray("[a]\rx=0\r\r\nk=1\nj=2") << QByteArray("a") << QByteArray("j") << QByteArray("2") << true;
        // The CR ends "x=1", so k is a key of its own and not part of the value of x.
        QTest::newRow("a CR inside what LF ends")
            << QByteArray("[a]\nx=1\rk=3\n") << QByteArray("a") << QByteArray("k") << QByteArray("3") << true;
        QTest::newRow("section case") << QByteArray("[MAIN]\r\na=1\r\n") << QByteArray("main") << QByteArray("a")
                                      << QByteArray("1") << true;
        QTest::newRow("key case") << QByteArray("[Main]\r\nSrc_Path=x\r\n") << QByteArray("Main")
                                  << QByteArray("src_path") << QByteArray("x") << true;
        // Blanks go on both sides of the key and of the value, tabs included, while the space
        // inside "My Stats" stays.
        QTest::newRow("blanks around key and =")
            << QByteArray("[USER VARS]\r\n \ttitle \t=  My Stats \t\r\n") << QByteArray("USER VARS")
            << QByteArray("title") << QByteArray("My Stats") << true;
        QTest::newRow("blanks inside value kept")
            << QByteArray("[s]\r\nk= a  b \r\n") << QByteArray("s") << QByteArray("k") << QByteArray("a  b") << true;
        // Only the first '=' separates; the second belongs to the value.
        QTest::newRow("first = splits") << QByteArray("[s]\r\nk=a=b\r\n") << QByteArray("s") << QByteArray("k")
                                        << QByteArray("a=b") << true;
        QTest::newRow("double quotes dropped")
            << QByteArray("[s]\r\nk=\"a b\"\r\n") << QByteArray("s") << QByteArray("k") << QByteArray("a b") << true;
        QTest::newRow("single quotes dropped")
            << QByteArray("[s]\r\nk= 'a' \r\n") << QByteArray("s") << QByteArray("k") << QByteArray("a") << true;
        // The outer quotes go and the inner pair stays, so the stripping must not be repeated.
        QTest::newRow("only one pair dropped") << QByteArray("[s]\r\nk=\"\"a\"\"\r\n") << QByteArray("s")
                                               << QByteArray("k") << QByteArray("\"a\"") << true;
        QTest::newRow("unmatched quotes kept")
            << QByteArray("[s]\r\nk=\"a'\r\n") << QByteArray("s") << QByteArray("k") << QByteArray("\"a'") << true;
        // The one quote is both the first and the last byte, and must not be taken for a pair.
        QTest::newRow("lone quote kept") << QByteArray("[s]\r\nk=\"\r\n") << QByteArray("s") << QByteArray("k")
                                         << QByteArray("\"") << true;
        QTest::newRow("commas are text") << QByteArray("[s]\r\nk=a, \"b\", c\r\n") << QByteArray("s") << QByteArray("k")
                                         << QByteArray("a, \"b\", c") << true;
        QTest::newRow("comment is no key")
            << QByteArray("[s]\r\n;k=1\r\n") << QByteArray("s") << QByteArray("k") << QByteArray() << false;
        // The comment is passed over despite its indent, and the search goes on to the real key on
        // the next line.
        QTest::newRow("indented comment is no key")
            << QByteArray("[s]\r\n  ;k=1\r\nk=2\r\n") << QByteArray("s") << QByteArray("k") << QByteArray("2") << true;
        // A line above the first header belongs to no section, so it is not found under the one
        // that follows.
        QTest::newRow("lines before a header")
            << QByteArray("k=1\r\n[s]\r\n") << QByteArray("s") << QByteArray("k") << QByteArray() << false;
        QTest::newRow("header name trimmed")
            << QByteArray("[ Main ]\r\nk=1\r\n") << QByteArray("Main") << QByteArray("k") << QByteArray("1") << true;
        // The name ends at the first ']' and what comes after it on the line is ignored, so this
        // header names "a".
        QTest::newRow("header to first ]")
            << QByteArray("  [a]b]\r\nk=1\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("1") << true;
        // The search ends with the first [s]; k in the later [S] is not found, although the names
        // are the same apart from case.
        QTest::newRow("first section wins") << QByteArray("[s]\r\nx=1\r\n[S]\r\nk=2\r\n") << QByteArray("s")
                                            << QByteArray("k") << QByteArray() << false;
        QTest::newRow("first key wins") << QByteArray("[s]\r\nk=1\r\nK=2\r\n") << QByteArray("s") << QByteArray("k")
                                        << QByteArray("1") << true;
        QTest::newRow("key of another section")
            << QByteArray("[a]\r\nk=1\r\n[b]\r\n") << QByteArray("b") << QByteArray("k") << QByteArray() << false;
        // An empty value still counts as found, unlike the rows where the key is missing.
        QTest::newRow("empty value found")
            << QByteArray("[s]\r\nk=\r\n") << QByteArray("s") << QByteArray("k") << QByteArray() << true;
        QTest::newRow("lf only") << QByteArray("[s]\na=1\nk=2\n") << QByteArray("s") << QByteArray("k")
                                 << QByteArray("2") << true;
        QTest::newRow("cr only") << QByteArray("[s]\ra=1\rk=2\r") << QByteArray("s") << QByteArray("k")
                                 << QByteArray("2") << true;
        QTest::newRow("no final line end")
            << QByteArray("[s]\r\nk=2") << QByteArray("s") << QByteArray("k") << QByteArray("2") << true;
        // The mark has to be taken off before the first line is looked at, or the line would not
        // start with '['.
        QTest::newRow("bom does not hide header") << QByteArray("\xEF\xBB\xBF[s]\r\nk=2\r\n") << QByteArray("s")
                                                  << QByteArray("k") << QByteArray("2") << true;
        // The lengths are given because a QByteArray made from a plain literal would stop at the
        // first NUL byte.
        QTest::newRow("nul bytes are text") << QByteArray("[s]\r\nk=a\0b\r\n", 13) << QByteArray("s") << QByteArray("k")
                                            << QByteArray("a\0b", 3) << true;
        QTest::newRow("8-bit bytes") << QByteArray("[s]\r\nk=C:\\Spiele\\\xE9t\xE9\r\n") << QByteArray("s")
                                     << QByteArray("k") << QByteArray("C:\\Spiele\\\xE9t\xE9") << true;
        QTest::newRow("missing section") << QByteArray("[a]\r\nk=1\r\n") << QByteArray("b") << QByteArray("k")
                                         << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << QByteArray("s") << QByteArray("k") << QByteArray() << false;
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(bool, found);
        // Starts as the opposite of what is expected, so a call that never sets the flag fails the
        // row.
        bool wasFound = !found;
        QCOMPARE(IniDocument::fromBytes(file).value(section, key, &wasFound), value);
        QCOMPARE(wasFound, found);
    }

    void longValuesReadWhole_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("255") << 255;
        QTest::newRow("256") << 256;
        QTest::newRow("300") << 300;
        QTest::newRow("1 MB") << (1 << 20);
    }
    void longValuesReadWhole()
    {
        QFETCH(int, length);
        const QByteArray value(length, 'v');
        IniDocument document = IniDocument::fromBytes("[s]\r\nk=" + value + "\r\n");
        QCOMPARE(document.value("s", "k"), value);
        // Writing a second key and parsing the result shows that the long line also comes through
        // a write whole, not just a read.
        document.setValue("s", "other", "1");
        QCOMPARE(IniDocument::fromBytes(document.toBytes()).value("s", "k"), value);
    }

    // Each row gives the complete file before and after one write, so a change to any line the
    // write should have left alone fails as well.
    void writing_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");

        // The two empty lines come before a new section even when nothing stands above it.
        QTest::newRow("empty file") << QByteArray() << QByteArray("Main") << QByteArray("k") << QByteArray("1")
                                    << QByteArray("\r\n\r\n[Main]\r\nk=1\r\n");
        // The new line takes "Key" from the file, not "key" from the call, and loses the indent
        // and the blanks around '='.
        QTest::newRow("replace in place, key spelled as in file")
            << QByteArray("[MAIN]\r\n  Key = old \r\nz=1\r\n") << QByteArray("Main") << QByteArray("key")
            << QByteArray("new") << QByteArray("[MAIN]\r\nKey=new\r\nz=1\r\n");
        // The key is trimmed, but the value is written with its blanks and quotes. Reading it back
        // would drop the blanks, so the bytes are compared here.
        QTest::newRow("value exactly as given") << QByteArray("[s]\r\n") << QByteArray("s") << QByteArray(" k ")
                                                << QByteArray("  \"a\", b ") << QByteArray("[s]\r\nk=  \"a\", b \r\n");
        // The comment is the last line that is not empty, so the new key goes below it and above
        // the gap before [b].
        QTest::newRow("new key after the section's last line, before empty lines")
            << QByteArray("[a]\r\nx=1\r\n; note\r\n\r\n\r\n[b]\r\ny=2\r\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("v") << QByteArray("[a]\r\nx=1\r\n; note\r\nk=v\r\n\r\n\r\n[b]\r\ny=2\r\n");
        // With nothing but empty lines in the section, the header itself is the line to insert
        // after.
        QTest::newRow("new key into a header-only section")
            << QByteArray("\r\n\r\n[a]\r\n\r\n\r\n[b]\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("\r\n\r\n[a]\r\nk=v\r\n\r\n\r\n[b]\r\n");
        QTest::newRow("new section at the end, after two empty lines")
            << QByteArray("[a]\r\nx=1\r\n") << QByteArray("KILL TABLES") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nx=1\r\n\r\n\r\n[KILL TABLES]\r\nk=v\r\n");
        // The old lines keep LF, and just the four new lines end in CR LF.
        QTest::newRow("new section after an lf line")
            << QByteArray("[a]\nx=1\n") << QByteArray("b") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\nx=1\n\r\n\r\n[b]\r\nk=v\r\n");
        // The last line first gets the CR LF it lacks; otherwise it would run into the empty lines
        // and only one of them would be left.
        QTest::newRow("new section after a last line without line end")
            << QByteArray("[a]\r\nx=1") << QByteArray("b") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\r\nx=1\r\n\r\n\r\n[b]\r\nk=v\r\n");
        // The added line end is CR LF even though the file otherwise uses LF.
        QTest::newRow("new key after a last line without line end")
            << QByteArray("[a]\nx=1") << QByteArray("a") << QByteArray("k") << QByteArray("v")
            << QByteArray("[a]\nx=1\r\nk=v\r\n");
        // The replaced line changes from LF to CR LF; its three neighbours keep theirs.
        QTest::newRow("lf lines untouched") << QByteArray("[a]\nx=1\n[b]\ny=2\n") << QByteArray("a") << QByteArray("x")
                                            << QByteArray("3") << QByteArray("[a]\nx=3\r\n[b]\ny=2\n");
        QTest::newRow("cr lines untouched") << QByteArray("[a]\rx=1\r") << QByteArray("a") << QByteArray("k")
                                            << QByteArray("v") << QByteArray("[a]\rx=1\rk=v\r\n");
        // The first [a] gets a new k although [A] already has one, since reading would look in the
        // first section as well.
        QTest::newRow("duplicate section: first one written")
            << QByteArray("[a]\r\nx=1\r\n[A]\r\nk=1\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("2")
            << QByteArray("[a]\r\nx=1\r\nk=2\r\n[A]\r\nk=1\r\n");
        // Writing the first of two equal keys is what makes the new value readable, because the
        // first one also wins in a lookup.
        QTest::newRow("duplicate key: first one written")
            << QByteArray("[a]\r\nk=1\r\nk=2\r\n") << QByteArray("a") << QByteArray("K") << QByteArray("3")
            << QByteArray("[a]\r\nk=3\r\nk=2\r\n");
        QTest::newRow("comment looking like the key stays")
            << QByteArray("[a]\r\n;k=1\r\n") << QByteArray("a") << QByteArray("k") << QByteArray("2")
            << QByteArray("[a]\r\n;k=1\r\nk=2\r\n");
        QTest::newRow("bom kept") << QByteArray("\xEF\xBB\xBF[a]\r\n") << QByteArray("a") << QByteArray("k")
                                  << QByteArray("v") << QByteArray("\xEF\xBB\xBF[a]\r\nk=v\r\n");
        QTest::newRow("lines before a header stay first")
            << QByteArray("; top\r\nx=1\r\n") << QByteArray("a") << QByteArray("x") << QByteArray("v")
            << QByteArray("; top\r\nx=1\r\n\r\n\r\n[a]\r\nx=v\r\n");
        // CR and LF are replaced one by one, so CR LF leaves two spaces in the value and the lone
        // CR leaves one.
        QTest::newRow("line breaks become spaces")
            << QByteArray("[a]\r\n") << QByteArray("a") << QByteArray("na\nme") << QByteArray("one\r\ntwo\rthree")
            << QByteArray("[a]\r\nna me=one  two three\r\n");
        // Bytes written through setValue() go in as given; no encoding is applied to old or new
        // ones.
        QTest::newRow("8-bit bytes untouched")
            << QByteArray("[a]\r\np=\xE9\xFF\r\n") << QByteArray("a") << QByteArray("q") << QByteArray("\xC0")
            << QByteArray("[a]\r\np=\xE9\xFF\r\nq=\xC0\r\n");
    }
    void writing()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        IniDocument document = IniDocument::fromBytes(before);
        document.setValue(section, key, value);
        QCOMPARE(document.toBytes(), after);
    }

    // Many texts into one section at once give what writing them one by one gives.
    void manyTextsAsOneAtATime_data()
    {
        using Pairs = QList<QPair<QString, QString>>;
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Pairs>("pairs");
        // The third pair finds the line of the first and keeps its spelling, which leaves
        // "Clan=three" ahead of "b=2". The file's last line also lacks its end.
        QTest::newRow("new section, a name twice in two spellings")
            << QByteArray("[a]\r\nx=1") << Pairs{{"Clan", "one"}, {"b", "2"}, {"clan", "three"}};
        // K replaces k where it stands, n and m go below the note, and the k of [b] is not
        // touched.
        QTest::newRow("keys in place and new ones before the empty lines")
            << QByteArray("[USER VARS]\r\nk = old\r\n; note\r\n\r\n\r\n[b]\r\nk=2\r\n")
            << Pairs{{"n", "1"}, {"K", "new"}, {"n", "2"}, {"m", "3"}};
        // The names "=x" and "; c" are refused, "a" is written, and "b\nc" goes in as "b c". The
        // reason handed back has to be the one for "=x".
        QTest::newRow("refused names passed over, the first reason given")
            << QByteArray("[USER VARS]\r\n") << Pairs{{"a", "1"}, {"=x", "2"}, {"; c", "3"}, {"b\nc", "4"}};
        // The code page has no ł, so the second pair turns the file into UTF-8 after café was
        // already written in the code page. That line must be converted along with the old one.
        QTest::newRow("a text the code page cannot hold, after others")
            << QByteArray("[USER VARS]\r\np=\xE9\r\n") << Pairs{{"caf\u00e9", "1"}, {"w", "\u0142"}, {"p", "x"}};
        // A replaces the a written just before it, and the one line has to land between the two
        // headers.
        QTest::newRow("a header-only section before another")
            << QByteArray("[USER VARS]\r\n[b]\r\n") << Pairs{{"a", "1"}, {"A", "2"}};
    }
    void manyTextsAsOneAtATime()
    {
        using Pairs = QList<QPair<QString, QString>>;
        QFETCH(QByteArray, before);
        QFETCH(Pairs, pairs);
        IniDocument oneByOne = IniDocument::fromBytes(before);
        bool allWritten = true;
        QString firstReason;
        for (const auto &pair : pairs) {
            QString reason;
            // setText() stands first in the condition, so later pairs are still written after a
            // refusal, while only the first reason is kept.
            if (!oneByOne.setText("USER VARS", pair.first, pair.second, &reason) && allWritten) {
                allWritten = false;
                firstReason = reason;
            }
        }
        IniDocument atOnce = IniDocument::fromBytes(before);
        QString reason;
        // The bulk write reports success only if every pair went in, as the loop above does.
        QCOMPARE(atOnce.setTexts("USER VARS", pairs, &reason), allWritten);
        QCOMPARE(reason, firstReason);
        QCOMPARE(atOnce.toBytes(), oneByOne.toBytes());
        QCOMPARE(atOnce.utf8Cause(), oneByOne.utf8Cause());
        // The index took the new keys: each reads back, and a later write finds it.
        for (const auto &pair : pairs)
            QCOMPARE(atOnce.text("USER VARS", pair.first), oneByOne.text("USER VARS", pair.first));
        // The last key of every row is an accepted one, so this write has to succeed. It goes to a
        // key the bulk write put in or replaced.
        QVERIFY(atOnce.setText("USER VARS", pairs.last().first, u"last"));
        QVERIFY(oneByOne.setText("USER VARS", pairs.last().first, u"last"));
        QCOMPARE(atOnce.toBytes(), oneByOne.toBytes());
    }

    // The lines one save made, added again to the file as read and cleared, give
    // the bytes of making them again: over the same file and over the one they
    // were saved into.
    void keyLinesWrittenAgain_data()
    {
        using Pairs = QList<QPair<QString, QString>>;
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Pairs>("pairs");
        QTest::addColumn<bool>("reused"); // over the same file
        QTest::newRow("section missing, a name twice in two spellings")
            << QByteArray("[a]\r\nx=1") << Pairs{{"Clan", "one"}, {"b", "2"}, {"clan", "three"}} << true;
        QTest::newRow("one pair into a missing section") << QByteArray("[a]\r\nx=1\r\n") << Pairs{{"k", "v"}} << true;
        // Clearing empties both [USER VARS] and [user vars] but keeps the note, so the lines added
        // must go below the note in the first section.
        QTest::newRow("comments stay, repeated section, the next one after")
            << QByteArray("[USER VARS]\r\n; note\r\nk = old\r\n\r\n[user vars]\r\nj=2\r\n[b]\r\nk=2")
            << Pairs{{"n", "1"}, {"K", "new"}, {"N", "2"}} << true;
        // The breaks in the last pair turn into spaces, giving "b c=4  5". One pair stays one
        // line, which the count of line ends below depends on.
        QTest::newRow("refused names passed over")
            << QByteArray("[USER VARS]\r\n") << Pairs{{"a", "1"}, {"=x", "2"}, {"b\nc", "4\r\n5"}} << true;
        // Empty key lines still have to be accepted, and must leave the cleared file as it is.
        QTest::newRow("no pairs") << QByteArray("[USER VARS]\r\nk=1\r\n[b]\r\n") << Pairs{} << true;
        QTest::newRow("code page file, code page texts")
            << QByteArray("[USER VARS]\r\np=\xE9\r\n") << Pairs{{"caf\u00e9", "\u20ac"}} << true;
        // The first save turns the file into UTF-8: its lines are not the code page's.
        QTest::newRow("code page file, a text it cannot hold")
            << QByteArray("[USER VARS]\r\np=\xE9\r\n") << Pairs{{"caf\u00e9", "1"}, {"w", "\u0142"}} << false;
        QTest::newRow("UTF-8 file") << QByteArray("[USER VARS]\r\np=\xC3\xA9\r\n") << Pairs{{"caf\u00e9", "\u0142"}}
                                    << true;
    }
    void keyLinesWrittenAgain()
    {
        using Pairs = QList<QPair<QString, QString>>;
        QFETCH(QByteArray, before);
        QFETCH(Pairs, pairs);
        QFETCH(bool, reused);
        // Parses and clears anew on each call, so no document inherits anything from another. The
        // clearing must come before addKeyLines(), which refuses a section that still holds keys.
        const auto cleared = [](const QByteArray &bytes) {
            IniDocument document = IniDocument::fromBytes(bytes, IniDocument::Indexing::AtFirstLookup);
            document.clearSectionKeys(QByteArray("USER VARS"));
            return document;
        };
        IniDocument made = cleared(before);
        made.setTexts("USER VARS", pairs);
        const IniDocument::KeyLines lines = made.keyLines("USER VARS");
        // Each key is one line, so the line feeds must be as many as the keys. More would mean a
        // break got through from a name or value.
        QCOMPARE(lines.bytes.count('\n'), made.keyNames("USER VARS").size());
        const QByteArray saved = made.toBytes();

        IniDocument again = cleared(before);
        QCOMPARE(again.addKeyLines("USER VARS", lines), reused);
        // When the lines are refused, the document must be just as it was after clearing, with no
        // section or blank lines added.
        QCOMPARE(again.toBytes(), reused ? saved : cleared(before).toBytes());

        // The same lines again, now over the file they were saved into; one document takes them
        // ready-made and the other writes the pairs.
        IniDocument next = cleared(saved), nextMade = cleared(saved);
        QVERIFY(next.addKeyLines("USER VARS", lines));
        nextMade.setTexts("USER VARS", pairs);
        QCOMPARE(next.toBytes(), nextMade.toBytes());
        QCOMPARE(next.toBytes(), saved); // saving twice gives the same file
        // The keys read back, and a later write finds them.
        for (const auto &pair : pairs)
            QCOMPARE(next.text("USER VARS", pair.first), nextMade.text("USER VARS", pair.first));
        // The row without pairs has no last key to write, and last() must not be called on an
        // empty list.
        if (!pairs.isEmpty()) {
            QVERIFY(next.setText("USER VARS", pairs.last().first, u"last"));
            QVERIFY(nextMade.setText("USER VARS", pairs.last().first, u"last"));
            QCOMPARE(next.toBytes(), nextMade.toBytes());
        }
    }

    // A section's key lines are all of them, those it held too; lines are
    // never added to a section that still holds a key, which would fold them.
    void keyLinesNotIntoKeys()
    {
        IniDocument document = IniDocument::fromBytes("[USER VARS]\r\nk=1\r\n; note\r\n");
        QVERIFY(document.setTexts("USER VARS", {{"j", "2"}}));
        // The file now holds k, the note and j in this order. The note is left out of the key
        // lines, and k is in them although it was there before the write.
        QCOMPARE(document.keyLines("USER VARS").bytes, QByteArray("k=1\r\nj=2\r\n"));
        IniDocument empty = IniDocument::fromBytes("[b]\r\n");
        empty.setTexts("USER VARS", {{"j", "2"}});
        const IniDocument::KeyLines lines = empty.keyLines("USER VARS");
        QCOMPARE(lines.bytes, QByteArray("j=2\r\n"));
        const QByteArray bytes = document.toBytes();
        // The section still holds k and j, so the lines are refused, and the comparison after it
        // shows that nothing was added before the refusal.
        QVERIFY(!document.addKeyLines("USER VARS", lines));
        QCOMPARE(document.toBytes(), bytes);
    }

    // Texts written straight into the document give the bytes of encoding them first.
    void textsAndBytesWriteAlike_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "title"
                               << "My Stats";
        // The key loses its blanks and the value keeps them, in both forms of the call.
        QTest::newRow("blanks around the key") << " \tpadded\t "
                                               << " kept ";
        // The key becomes "two lines", its last break being a space that is then trimmed. The
        // value becomes "a  b c " with the space at its end kept.
        QTest::newRow("line breaks") << "two\nlines\r"
                                     << "a\r\nb\rc\n";
        // Breaks must become spaces before the trimming, so that "k \n" ends up as "k". Trimmed
        // first, it would be written with blanks after it.
        QTest::newRow("break next to a blank") << "k \n"
                                               << "\n";
        QTest::newRow("non-ascii") << QStringLiteral("M\u00FCller") << QStringLiteral("\u20AC \U0001F3AE");
        QTest::newRow("escaped bytes") << configtext::decode("n\xE9") << configtext::decode("\xFF\xFE");
        // The empty key is refused in both forms, so here the test shows that neither document
        // changes.
        QTest::newRow("empty") << ""
                               << "";
    }
    void textsAndBytesWriteAlike()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The empty start makes a new section. The other has "K=1", which the key "k" replaces in
        // place, and a further section that must stay behind the new lines.
        for (const QByteArray &start : {QByteArray(), QByteArray("[USER VARS]\r\nK=1\r\nother=2\r\n\r\n[x]\r\n")}) {
            IniDocument texts = IniDocument::fromBytes(start);
            IniDocument bytes = IniDocument::fromBytes(start);
            texts.setText("USER VARS", key, value);
            bytes.setValue("USER VARS", configtext::encode(key), configtext::encode(value));
            QCOMPARE(texts.toBytes(), bytes.toBytes());
            // The same key a second time takes the replacing path, since the first write left it
            // in the document.
            texts.setText("USER VARS", key, QStringLiteral("again"));
            bytes.setValue("USER VARS", configtext::encode(key), "again");
            QCOMPARE(texts.toBytes(), bytes.toBytes());
        }
    }

    // The order of the lines is that of the first writes and is never sorted. "S" finds the
    // section written as "s", so d goes to its end, above [t], although it was written last.
    void keysKeepTheirWriteOrder()
    {
        IniDocument document;
        for (const char *key : {"b", "a", "c"})
            document.setValue("s", key, "1");
        document.setValue("t", "x", "1");
        document.setValue("S", "d", "2");
        QCOMPARE(document.toBytes(), QByteArray("\r\n\r\n[s]\r\nb=1\r\na=1\r\nc=1\r\nd=2\r\n\r\n\r\n[t]\r\nx=1\r\n"));
    }

    // Whatever the bytes, parsing and writing them back loses nothing, and a
    // write leaves every other line as it was.
    void badInputKeepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray random(4096, '\0');
        QRandomGenerator generator(7);
        // The fixed seed gives the same 4096 bytes in every run, so a failure can be repeated.
        for (char &c : random)
            c = char(generator.bounded(256));
        QTest::newRow("random bytes") << random;
        QTest::newRow("nul bytes") << QByteArray(300, '\0');
        QTest::newRow("1 MB line") << QByteArray(1 << 20, 'x');
        // A '[' makes a header only at the start of a line; a million of them in a value must
        // change nothing.
        QTest::newRow("1 MB key line") << "[USER VARS]\r\nk=" + QByteArray(1 << 20, '[');
        QTest::newRow("no sections") << QByteArray("a=1\r\nb=2\r\n");
        QTest::newRow("duplicate sections") << QByteArray("[a]\r\nk=1\r\n[a]\r\nk=2\r\n");
        QTest::newRow("lf only") << QByteArray("[a]\nk=1\n\n[b]\n");
        QTest::newRow("cr only") << QByteArray("[a]\rk=1\r\r[b]\r");
        // Six lines in all: "[a]" ended by CR LF, "k=1" by LF, two empty ones by CR and by CR LF,
        // "[b]" by CR and "x" by LF.
        QTest::newRow("mixed ends") << QByteArray("[a]\r\nk=1\n\r\r\n[b]\rx\n");
        QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("unclosed header") << QByteArray("[a\r\nk=1\r\n");
        // An empty section name, an empty key with an empty value, and a header that is never
        // closed, one after the other.
        QTest::newRow("header only brackets") << QByteArray("[]\r\n=\r\n[\r\n");
    }
    void badInputKeepsEveryByte()
    {
        QFETCH(QByteArray, bytes);
        IniDocument document = IniDocument::fromBytes(bytes);
        // Compared before any lookup or write, so this shows that parsing alone loses nothing.
        QCOMPARE(document.toBytes(), bytes);
        // The answer is not looked at; the call just has to get through the odd lines, and the
        // write after it has to work on a document already searched.
        document.value("a", "k");
        document.setValue("zz new", "k", "v");
        const QByteArray written = document.toBytes();
        // The new section goes to the very end, so the old bytes must all stand in front of it.
        // This holds without a final line end too, since the one added comes after them.
        QVERIFY(written.startsWith(bytes));
        QCOMPARE(IniDocument::fromBytes(written).value("zz new", "k"), QByteArray("v"));
        // Clearing rewrites line ends and empty lines, so nothing is compared after it; the two
        // calls just have to return on such input.
        document.clearSectionKeys("zz new");
        document.clearSectionKeys("a");
    }

    // A null text is the empty text: never a null pointer handed on.
    void nullTextsAreEmpty_data()
    {
        QTest::addColumn<bool>("nullSection");
        QTest::addColumn<bool>("nullKey");
        QTest::addColumn<bool>("nullValue");
        QTest::newRow("section") << true << false << false;
        QTest::newRow("key") << false << true << false;
        QTest::newRow("value") << false << false << true;
        QTest::newRow("all three") << true << true << true;
    }
    void nullTextsAreEmpty()
    {
        QFETCH(bool, nullSection);
        QFETCH(bool, nullKey);
        QFETCH(bool, nullValue);
        // An empty text that is not null: its size is 0 but its data pointer is valid, while a
        // default view has a null pointer.
        const QByteArray empty(""), section("s"), key("k"), value("v");
        const QByteArrayView s = nullSection ? QByteArrayView() : QByteArrayView(section);
        const QByteArrayView k = nullKey ? QByteArrayView() : QByteArrayView(key);
        const QByteArrayView v = nullValue ? QByteArrayView() : QByteArrayView(value);
        const QByteArrayView es = nullSection ? QByteArrayView(empty) : s;
        const QByteArrayView ek = nullKey ? QByteArrayView(empty) : k;
        const QByteArrayView ev = nullValue ? QByteArrayView(empty) : v;
        // The second start has a header with an empty name and a line with an empty key, so null
        // arguments find something to match and are not merely missing.
        for (const QByteArray &start : {QByteArray(), QByteArray("[]\r\n=x\r\n[s]\nk=1\n")}) {
            IniDocument nulls = IniDocument::fromBytes(start);
            IniDocument empties = IniDocument::fromBytes(start);
            QCOMPARE(nulls.value(s, k), empties.value(es, ek));
            // An empty key is refused, a null one the same way.
            QCOMPARE(nulls.setValue(s, k, v), !nullKey);
            QCOMPARE(empties.setValue(es, ek, ev), !nullKey);
            QCOMPARE(nulls.toBytes(), empties.toBytes());
            if (!nullKey)
                QCOMPARE(nulls.value(s, k), ev.toByteArray());
            // The text call goes through the same checks with a key of its own, k2, so a new line
            // is added beside the one setValue() wrote.
            QCOMPARE(nulls.setText(s, nullKey ? QStringView() : u"k2", nullValue ? QStringView() : u"w"), !nullKey);
            QCOMPARE(empties.setText(es, nullKey ? u"" : u"k2", nullValue ? u"" : u"w"), !nullKey);
            QCOMPARE(nulls.toBytes(), empties.toBytes());
            nulls.clearSectionKeys(s);
            empties.clearSectionKeys(es);
            QCOMPARE(nulls.toBytes(), empties.toBytes());
            // Run after the clearing, to show that a null section name still gives the same list
            // of keys.
            QCOMPARE(nulls.keyNames(s), empties.keyNames(es));
        }
    }

    // A section name holding "]" would be written as a header that never reads
    // back: the document and WriteIni both refuse it, and nothing is written.
    void sectionNameWithBracketRefused_data()
    {
        QTest::addColumn<QByteArray>("section");
        // Written as a header this would be "[Kill]Tables]", which reads back as the section
        // "Kill". The file in the test has that section, so a write ending up there would show.
        QTest::newRow("inside") << QByteArray("Kill]Tables");
        QTest::newRow("alone") << QByteArray("]");
        QTest::newRow("at the end, blanks around") << QByteArray(" Main] ");
        // The break becomes a space, and the bracket after it is still refused.
        QTest::newRow("after a line break") << QByteArray("a\n]");
    }
    void sectionNameWithBracketRefused()
    {
        QFETCH(QByteArray, section);
        const QByteArray before = "[Main]\r\nk=1\r\n[Kill]\nk=2\n";
        IniDocument document = IniDocument::fromBytes(before);
        QString documentError, textError, textsError;
        QVERIFY(!document.setValue(section, "k", "v", &documentError));
        QVERIFY(!document.setText(section, u"k", u"v", &textError));
        // All pairs fail for the same cause, the section name, so the one reason returned must
        // match that of a single write.
        QVERIFY(!document.setTexts(section, {{"a", "1"}, {"b", "2"}}, &textsError));
        QCOMPARE(document.toBytes(), before);
        QVERIFY(!documentError.isEmpty());
        QCOMPARE(textError, documentError);
        QCOMPARE(textsError, documentError);

        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QString storeError;
        // No file exists yet, and a refused write must not create one. The second call repeats
        // this over an existing file, whose bytes must stay the same.
        QVERIFY(!store.WriteIni(configtext::decode(section), "k", "v", &storeError));
        QVERIFY(!QFile::exists(store.ConfigFilePath()));
        QVERIFY(writeFileBytes(store.ConfigFilePath(), before));
        QVERIFY(!store.WriteIni(configtext::decode(section), "k", "v", &storeError));
        QCOMPARE(storeError, documentError);
        QCOMPARE(readFileBytes(store.ConfigFilePath()), before);
    }

    // A key that would read back as something else (a header, a comment, another
    // key and value, no key) is refused by the document and by WriteIni, and
    // nothing is written; any other key reads back as written.
    void keysThatWouldNotReadBack_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("refused");
        // The line would be "[Main]=v", which starts with '[' and so reads as a header.
        QTest::newRow("header") << QByteArray("[Main]") << true;
        QTest::newRow("header after blanks") << QByteArray(" \t[x") << true;
        QTest::newRow("semicolon") << QByteArray(";x") << true;
        // The blank does not hide the slashes, because it is trimmed before the check.
        QTest::newRow("slashes after a blank") << QByteArray(" //x") << true;
        // Would be written as "a=b=v" and read back as the key "a" with the value "b=v".
        QTest::newRow("equals sign") << QByteArray("a=b") << true;
        QTest::newRow("equals sign alone") << QByteArray("=") << true;
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("blanks only") << QByteArray(" \t ") << true;
        // Both breaks turn into spaces and are trimmed away, which leaves an empty key.
        QTest::newRow("line breaks only") << QByteArray("\r\n") << true;
        // These characters matter only at the start of a key, so in the middle they are allowed.
        // The same goes for one slash in front, as two are needed for a comment.
        QTest::newRow("bracket, semicolon, slashes inside") << QByteArray("a[b;c//d]") << false;
        QTest::newRow("one slash") << QByteArray("/x") << false;
        QTest::newRow("8-bit") << QByteArray("M\xC3\xBCller") << false;
    }
    void keysThatWouldNotReadBack()
    {
        QFETCH(QByteArray, key);
        QFETCH(bool, refused);
        const QByteArray before = "[USER VARS]\r\nold=1\r\n";
        IniDocument document = IniDocument::fromBytes(before);
        QString reason;
        QCOMPARE(document.setValue("USER VARS", key, "v", &reason), !refused);
        QCOMPARE(reason.isEmpty(), !refused);
        // keyProblem() must give the same text as the refused write, and an empty one for a key
        // that is accepted. Callers can then ask before they write.
        QCOMPARE(IniDocument::keyProblem(key), reason);

        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), before));
        QString storeReason;
        QCOMPARE(store.WriteIni("USER VARS", QString::fromUtf8(key), "v", &storeReason), !refused);
        QCOMPARE(storeReason, reason);
        // Holds for both outcomes: after a refusal both sides still have the old bytes, and
        // otherwise both have the same new line.
        QCOMPARE(readFileBytes(store.ConfigFilePath()), document.toBytes());
        if (refused) {
            QCOMPARE(document.toBytes(), before);
        } else {
            // Names come in file order with the new key last. The accepted keys of the table have
            // no outer blanks, so they read back just as given.
            QCOMPARE(document.keyNames("USER VARS"), QList<QByteArray>({"old", key}));
            QCOMPARE(document.value("USER VARS", key), QByteArray("v"));
        }
    }

    // ReadIni and WriteIni (one file round trip per call) and the
    // document in memory give the same bytes and the same answers.
    // A file in the code page with lines another program wrote in UTF-8: each
    // line reads in its own encoding, and a text that needs UTF-8 converts only
    // the code-page lines, keeping every line end.
    void mixedEncodingsLineByLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("switched");
        // é is a single byte in the code page, so the file stays as it is and the line is written
        // with that byte.
        QTest::newRow("held by the code page") << QStringLiteral("\u00E9") << QByteArray("\xE9") << false;
        // The code page has no such character, so the file switches to UTF-8 and the text takes
        // three bytes.
        QTest::newRow("beyond the code page") << QStringLiteral("\u65E5") << QByteArray("\xE6\x97\xA5") << true;
        // In the code page these would be the UTF-8 bytes of "é" and read back so.
        QTest::newRow("code-page bytes that read as UTF-8")
            << QStringLiteral("\u00C3\u00A9") << QByteArray("\xC3\x83\xC2\xA9") << true;
    }
    void mixedEncodingsLineByLine()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QFETCH(bool, switched);
        // The three lines end in CR LF, LF and a lone CR, so a conversion that rebuilt line ends
        // would be noticed.
        const QByteArray utf8Lines = "[Other]\r\nplayer=M\xC3\xBCller \xE2\x82\xAC\nnote=\xC3\xA9t\xC3\xA9\r";
        IniDocument document = IniDocument::fromBytes("[Main]\r\nname=Caf\xE9\r\n" + utf8Lines);
        // The lone \xE9 in the first part is not valid UTF-8, which makes the file as a whole
        // count as code page. The lines below it still read as UTF-8.
        QCOMPARE(document.encoding(), configtext::Encoding::Windows1252);
        QCOMPARE(document.text("Other", u"player"), QStringLiteral("M\u00FCller \u20AC"));
        QCOMPARE(document.text("Main", u"name"), QStringLiteral("Caf\u00E9"));
        QCOMPARE(document.keyTexts("Other").value(1).second, QStringLiteral("\u00E9t\u00E9"));

        QVERIFY(document.setText("Main", u"time", text));
        const QByteArray bytes = document.toBytes();
        // These lines must come out byte for byte, switched or not. Converted a second time, the
        // two bytes of é would become four.
        QVERIFY2(bytes.endsWith(utf8Lines), bytes.constData());
        QVERIFY2(bytes.contains("\r\ntime=" + written + "\r\n"), bytes.constData());
        QCOMPARE(document.encoding() == configtext::Encoding::Utf8, switched);
        // The name line is the one that depends on the switch: \xE9 becomes \xC3\xA9 if the file
        // turned into UTF-8 and stays otherwise.
        QVERIFY(
            bytes.startsWith(switched ? QByteArray("[Main]\r\nname=Caf\xC3\xA9\r\n") : "[Main]\r\nname=Caf\xE9\r\n"));
        // Parsing the written bytes shows that the encoding can be told from the file again, with
        // no help from the document that wrote it.
        const IniDocument reread = IniDocument::fromBytes(bytes);
        QCOMPARE(reread.text("Main", u"time"), text);
        QCOMPARE(reread.text("Main", u"name"), QStringLiteral("Caf\u00E9"));
        QCOMPARE(reread.text("Other", u"player"), QStringLiteral("M\u00FCller \u20AC"));
    }

    void perCallAndDocumentAgree()
    {
        // Sections and keys differ in case and outer blanks only in part, so a run of 40 steps
        // often meets the same line under another spelling.
        const QList<QByteArray> sections = {"Main",      "MAIN",      "main",  "Logs",
                                            "USER VARS", "user vars", "Other", " Main "};
        const QList<QByteArray> keys = {"a", "A", "b", " b ", "logpath0", "title", "x y"};
        const QList<QByteArray> values = {"", "1", " spaced ", "\"q\"", "a, b", "\xE9\xFF", "x=y", "line\nbreak"};
        // The three starts are a missing file, one with mixed line ends and a repeated section,
        // and one with a byte order mark and no final line end. Sixty rounds use each of them
        // twenty times.
        const QList<QByteArray> fixtures = {
            QByteArray(),
            QByteArray("; head\r\n[main]\r\n// c\r\nA=1\r\n\r\n[Other]\nb = 2\n[MAIN]\rb=3\r"),
            QByteArray("\xEF\xBB\xBF[USER VARS]\r\n title = t\r\n;x=1\r\n[Logs]\r\nlogpath0=g"),
        };
        QRandomGenerator generator(42);
        for (int round = 0; round < 60; ++round) {
            // Content, not durability, is checked here: on a memory file system, where
            // there is one, its thousands of synced writes wait for no disk.
            QTemporaryDir memoryDir(QStringLiteral("/dev/shm/tst_ini_document-XXXXXX"));
            QTemporaryDir diskDir;
            // Both folders exist until the round ends; the one on disk is used only if the other
            // could not be made.
            const QTemporaryDir &dir = memoryDir.isValid() ? memoryDir : diskDir;
            QVERIFY(dir.isValid());
            const ConfigStore store(dir.path());
            const QByteArray fixture = fixtures[round % fixtures.size()];
            // For the empty start no file is written at all, so the store's first call has to cope
            // with a missing one.
            if (!fixture.isEmpty())
                QVERIFY(writeFileBytes(store.ConfigFilePath(), fixture));
            IniDocument document = IniDocument::fromBytes(fixture);
            for (int step = 0; step < 40; ++step) {
                const QByteArray section = sections[generator.bounded(int(sections.size()))];
                const QByteArray key = keys[generator.bounded(int(keys.size()))];
                const int op = generator.bounded(10);
                // Texts as a load of the file now decodes them, in its encoding.
                const IniDocument onDisk = IniDocument::fromBytes(document.toBytes());
                if (op < 4) {
                    QCOMPARE(store.ReadIni(QString::fromLatin1(section), QString::fromLatin1(key)),
                             onDisk.decoded(document.value(section, key)));
                } else if (op < 9) {
                    const QByteArray value = values[generator.bounded(int(values.size()))];
                    // The store takes text, so the bytes are decoded first as the file stands now.
                    // Encoding them again must give what setValue() puts into the document
                    // unchanged.
                    QVERIFY(
                        store.WriteIni(QString::fromLatin1(section), QString::fromLatin1(key), onDisk.decoded(value)));
                    document.setValue(section, key, value);
                } else {
                    QVERIFY(store.ClearSectionKeys(QString::fromLatin1(section)));
                    // Passes the store's own rules for the section and not just its name, since
                    // ClearSectionKeys() is to be compared with the same kind of clearing.
                    document.clearSectionKeys({ConfigStore::sectionClearing(QString::fromLatin1(section))});
                }
                // Compared after every step, reads included, so the first call that makes file and
                // document differ is the one that fails.
                QCOMPARE(readFileBytes(store.ConfigFilePath()), document.toBytes());
            }
        }
    }
};

// No application object is created. The moc output has to follow the class, because Q_OBJECT is
// used in a .cpp file.
QTEST_APPLESS_MAIN(TestIniDocument)
#include "tst_ini_document.moc"
