/*
 * Tests that settings text survives loading and saving whether its bytes are in the Windows code
 * page or in UTF-8. A test writes raw bytes as the config file, opens the window on it, compares
 * the controls with Unicode strings, then saves and compares the bytes read back. The constants
 * form a pair: the byte text goes into the file, and the QString values are what the window must
 * show for it. An edit that the code page cannot hold moves the file to UTF-8, and the later tests
 * follow that switch.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "config/ConfigText.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

// Files written on Windows are in its code page; files written elsewhere in
// UTF-8. Either shows its characters in the window and keeps its bytes.
namespace {

// é, €, – and the undefined byte 0x81 in a text box, a list entry, a highlight
// colour and a user variable.
const QByteArray Windows = "[Main]\r\n"
                           "time_format=caf\xE9 \x80 \x96 \x81\r\n"
                           "[Logs]\r\n"
                           "number_of_logs=1\r\n"
                           "logpath0=Caf\xE9 \x80\x96\x81.log\r\n"
                           "[KILL TABLES]\r\n"
                           "hilite_levels=1\r\n"
                           "hilite_level0=90\r\n"
                           "hilite_color0=#caf\xE9\x80\x96\x81\r\n"
                           "[USER VARS]\r\n"
                           "caf\xE9=Caf\xE9 Stats \x80 \x96 \x81\r\n";

// What the window must show for the bytes above: 0xE9 becomes U+00E9, 0x80 U+20AC and 0x96 U+2013.
// The undefined 0x81 becomes U+0081 and is not dropped or replaced, which lets a save write the
// same byte again.
const QString TimeFormat = QStringLiteral("caf\u00E9 \u20AC \u2013 \u0081");
const QString LogPath = QStringLiteral("Caf\u00E9 \u20AC\u2013\u0081.log");
// Rows of a tree are compared as one string, with their columns joined by a bar.
const QString HiliteRow = QStringLiteral("90|#caf\u00E9\u20AC\u2013\u0081");
const QString VariableRow = QStringLiteral("caf\u00E9|Caf\u00E9 Stats \u20AC \u2013 \u0081");

// Splits a file into lines for comparison without regard to their order. Latin-1 turns each byte
// into one character, so equal strings mean equal bytes whatever the encoding; trimming removes
// the \r left by the split at \n.
QStringList lines(const QByteArray &file)
{
    QStringList out;
    for (const QByteArray &line : file.split('\n'))
        out << QString::fromLatin1(line.trimmed());
    return out;
}

} // namespace

class TestSettingsEncoding : public QObject {
    Q_OBJECT

private:
    // Compares the four places where Windows puts its special characters. It is no slot, so QtTest
    // does not run it as a test. A failed QCOMPARE leaves only this helper: the failure is
    // recorded, but the calling test goes on.
    static void checkShown(const frmMain &w)
    {
        QCOMPARE(named<QLineEdit>(&w, "txtTimeFormat")->text(), TimeFormat);
        QCOMPARE(listTexts(named<QListWidget>(&w, "lstLogFiles")), QStringList{LogPath});
        QCOMPARE(rowTexts(named<QTreeWidget>(&w, "lvwHiliteLevels"), QLatin1Char('|')), QStringList{HiliteRow});
        QCOMPARE(rowTexts(named<QTreeWidget>(&w, "lvwUserVars"), QLatin1Char('|')), QStringList{VariableRow});
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    void windowsFileShownAndSavedUnchanged()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(Windows);
        auto w = dir.openWindow(false);
        checkShown(*w);
        QVERIFY(w->settingsIo()->saveSettings());
        QCOMPARE(w->statusText(), QStringLiteral("Configuration Saved."));
        const QStringList saved = lines(dir.readConfig());
        // Looks for each original line in the saved file, so the save may add lines or reorder
        // them, but may not change the bytes of one.
        for (const QString &line : lines(Windows))
            QVERIFY2(saved.contains(line), qPrintable(line));
        QVERIFY(os.messageBoxes.isEmpty());
        QVERIFY(os.choiceBoxes.isEmpty());
    }

    // Another program wrote its lines in UTF-8 into a file in the code page: each
    // line is shown as written, and a switch to UTF-8 leaves those lines' bytes.
    void utf8LinesOfAWindowsFileKeepTheirBytes()
    {
        const QByteArray other = "[Other]\r\nplayer=M\xC3\xBCller \xE2\x82\xAC\r\n";
        // The lone 0xE9 before the line break is not valid UTF-8, so the file counts as code page,
        // while the user variable and the [Other] section hold valid UTF-8: C3 BC is ü and E2 82
        // AC is €.
        const QByteArray file = "[Main]\r\ntime_format=caf\xE9\r\n"
                                "[USER VARS]\r\nM\xC3\xBCller=\xE2\x82\xAC 5\r\n"
                                + other;
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(file);
        auto w = dir.openWindow(false);
        QCOMPARE(named<QLineEdit>(w, "txtTimeFormat")->text(), QStringLiteral("caf\u00E9"));
        // Read by the code page, the name would show as MÃ¼ller; the line is decoded as UTF-8 by
        // itself.
        QCOMPARE(rowTexts(named<QTreeWidget>(w, "lvwUserVars"), QLatin1Char('|')),
                 QStringList{QStringLiteral("M\u00FCller|\u20AC 5")});

        // U+65E5 has no place in the code page, so this edit forces the save to switch the file to
        // UTF-8.
        named<QLineEdit>(w, "txtTimeFormat")->setText(QStringLiteral("caf\u00E9 \u65E5"));
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        // These bytes were UTF-8 already. Converting them from the code page once more would
        // encode them twice, turning C3 into C3 83.
        QVERIFY2(saved.contains(other), saved.constData());
        QVERIFY2(saved.contains("\nM\xC3\xBCller=\xE2\x82\xAC 5\r\n"), saved.constData());
        QVERIFY2(saved.contains("\ntime_format=caf\xC3\xA9 \xE6\x97\xA5\r\n"), saved.constData());
        QCOMPARE(configtext::encodingOf(saved), configtext::Encoding::Utf8);
    }

    // A line with one byte that is no UTF-8 is in the code page as a whole.
    void mixedFileIsWindows()
    {
        FakePlatform os;
        TestProgramDir dir;
        // C3 A9 alone would be é in UTF-8, but the E9 after it breaks the line, so its bytes are
        // read one by one as Ã, © and é.
        dir.writeConfig("[Main]\r\ntime_format=caf\xC3\xA9 \xE9\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(named<QLineEdit>(w, "txtTimeFormat")->text(), QStringLiteral("caf\u00C3\u00A9 \u00E9"));
    }

    // The values in a row must follow the order and types of the columns. The flag tells whether
    // the saved file should still be in the code page.
    void editedValueInTheFilesEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("status");
        // The same text as Windows in UTF-8, so checkShown() can expect identical controls for
        // both files.
        const QByteArray utf8 = configtext::encode(configtext::decode(Windows, configtext::Encoding::Windows1252));
        QTest::newRow("windows file") << Windows << QStringLiteral("\u00E9") << QByteArray("time_format=\xE9") << true
                                      << "Configuration Saved.";
        QTest::newRow("utf-8 file stays utf-8")
            << utf8 << QStringLiteral("\u00E9") << QByteArray("time_format=\xC3\xA9") << false
            << "Configuration Saved.";
        // Two of the characters are missing from the code page, but the status names only the
        // first, U+65E5.
        QTest::newRow("a character the code page lacks: utf-8")
            << Windows << QStringLiteral("\u00E9 \u65E5 \u6708")
            << QByteArray("time_format=\xC3\xA9 \xE6\x97\xA5 \xE6\x9C\x88") << false
            << QStringLiteral("Configuration Saved (now in UTF-8: \u65E5 cannot be written in the Windows code page).");
    }
    // Edits one value, saves twice, then reopens the file in a second window to check the
    // encoding, the status text and the values that were not edited.
    void editedValueInTheFilesEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, edit);
        QFETCH(QByteArray, line);
        QFETCH(bool, windows);
        QFETCH(QString, status);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(file);
        auto w = dir.openWindow(false);
        checkShown(*w);
        named<QLineEdit>(w, "txtTimeFormat")->setText(edit);
        QVERIFY(w->settingsIo()->saveSettings());
        QCOMPARE(w->statusText(), status);
        const QByteArray saved = dir.readConfig();
        QVERIFY2(saved.contains("\n" + line + "\r\n"), saved.constData());
        QCOMPARE(configtext::encodingOf(saved) == configtext::Encoding::Windows1252, windows);

        // Every other text comes back unchanged, and the window knows the file
        // it wrote: the next save asks nothing and changes nothing.
        QVERIFY(w->settingsIo()->saveSettings());
        // Equal bytes after the second save also cover the row that switched to UTF-8: the change
        // of encoding happens once and then stays put.
        QCOMPARE(dir.readConfig(), saved);
        QVERIFY(os.choiceBoxes.isEmpty());
        auto again = dir.openWindow(false);
        QCOMPARE(named<QLineEdit>(again, "txtTimeFormat")->text(), edit);
        // Puts the original text back so that checkShown() can be used again; what it really tests
        // here is the log path, the highlight row and the user variable read from the saved file.
        named<QLineEdit>(again, "txtTimeFormat")->setText(TimeFormat);
        checkShown(*again);
        QVERIFY(again->settingsIo()->saveSettings());
        // The plain message is expected even after a switch, because this window loaded a file
        // that was UTF-8 already.
        QCOMPARE(again->statusText(), QStringLiteral("Configuration Saved."));
        QVERIFY(os.messageBoxes.isEmpty());
    }
};

QTEST_MAIN(TestSettingsEncoding)
#include "tst_settings_encoding.moc"
