/*
 * Checks how the View menu offers, opens and deletes the four message logs of the engine. A bit
 * mask says which log files exist; the tests write them into a temporary program directory, set
 * off the menu entries or call MessageLogs directly, and then look at the entries, the files, the
 * status bar and the calls noted by FakePlatform. Answers to message boxes are queued in the fake
 * before the action that asks, because the box is answered within that action.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "engine/MessageLogs.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

const QByteArray BaseConfig = "[Main]\r\nplayers_min_time=900\r\n";

// Bit n of a mask stands for log n of MessageLogs::Log.
void writeLogs(const TestProgramDir &dir, int mask)
{
    // The bit positions follow the order of the MessageLogs::Log values: custom rank 1, main 2,
    // log parser 4, template parser 8. So mask 12 writes the log parser's and the template
    // parser's files. Reordering the enum would change what every mask here means.
    for (int log = 0; log < 4; ++log)
        if (mask & (1 << log))
            dir.writeFile(MessageLogs::fileName(MessageLogs::Log(log)), "message\r\n");
}

// For a submenu entry this tells about the entry itself, which is why the submenu's own state is
// checked separately through its menu action.
bool enabled(const frmMain &window, const char *name)
{
    return named<QAction>(&window, QString::fromLatin1(name))->isEnabled();
}

} // namespace

class TestMessageLogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateUserSettings(); }

    // Which entries the View menu offers, over which of the four files exist.
    void availabilityFollowsTheFiles_data()
    {
        QTest::addColumn<int>("present"); // bits: custrank, main, logparser, templateparser
        QTest::addColumn<bool>("custRank");
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("logParser");
        QTest::addColumn<bool>("templateParser");
        QTest::addColumn<bool>("submenu"); // the submenu and Delete Logs together

        QTest::newRow("none") << 0 << false << false << false << false << false;
        QTest::newRow("only log parser") << 4 << false << false << true << false << true;
        // Mask 3 is 1 + 2. Both logs exist and both entries are on, yet the submenu and Delete
        // Logs stay off: over all rows these two follow the log parser's file alone.
        QTest::newRow("main and custom rank, no log parser") << 3 << true << true << false << false << false;
        QTest::newRow("only template parser") << 8 << false << false << false << true << false;
        QTest::newRow("only custom rank") << 1 << true << false << false << false << false;
        QTest::newRow("log parser and template parser") << 12 << false << false << true << true << true;
        QTest::newRow("all four") << 15 << true << true << true << true << true;
    }
    void availabilityFollowsTheFiles()
    {
        QFETCH(int, present);
        QFETCH(bool, custRank);
        QFETCH(bool, main);
        QFETCH(bool, logParser);
        QFETCH(bool, templateParser);
        QFETCH(bool, submenu);
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        // Declared after the directory and so destroyed before it. The files are changed while
        // this window is open, because the entries must follow the disk and not the state at
        // startup.
        auto window = dir.openWindow();
        // Logs left by an earlier run are forgotten: only the files at opening time count.
        writeLogs(dir, 15 & ~present);
        // The signal is emitted by hand, which brings the entries up to date without a menu on the
        // screen. This first round sees the opposite set of files: for present = 4 the mask is 15
        // & ~4 = 11, all but the log parser's.
        emit named<QMenu>(window, QStringLiteral("mnuView"))->aboutToShow();
        // remove() fails without harm for logs that were not written, so all four can be tried.
        // Afterwards only the files of the row exist.
        for (int log = 0; log < 4; ++log)
            QFile::remove(dir.file(MessageLogs::fileName(MessageLogs::Log(log))));
        writeLogs(dir, present);

        emit named<QMenu>(window, QStringLiteral("mnuView"))->aboutToShow();

        QCOMPARE(enabled(*window, "mnuViewLogCustRank"), custRank);
        QCOMPARE(enabled(*window, "mnuViewLogMain"), main);
        QCOMPARE(enabled(*window, "mnuViewLogLogParser"), logParser);
        QCOMPARE(enabled(*window, "mnuViewLogTemplateParser"), templateParser);
        // The state of a submenu within its parent menu belongs to its menu action, not to the
        // entries inside it.
        QCOMPARE(named<QMenu>(window, QStringLiteral("mnuViewLog"))->menuAction()->isEnabled(), submenu);
        QCOMPARE(enabled(*window, "mnuViewLogsDelete"), submenu);
    }

    void eachEntryOpensItsLogInTheEditor_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::newRow("custom rank") << "mnuViewLogCustRank"
                                     << "custrank.log.txt";
        QTest::newRow("main") << "mnuViewLogMain"
                              << "scorekeep.log.txt";
        QTest::newRow("log parser") << "mnuViewLogLogParser"
                                    << "logparser.log.txt";
        QTest::newRow("template parser") << "mnuViewLogTemplateParser"
                                         << "templateparser.log.txt";
    }
    void eachEntryOpensItsLogInTheEditor()
    {
        QFETCH(QString, entry);
        QFETCH(QString, file);
        FakePlatform fake;
        // Blanks in the path: the editor must still get it as one argument.
        const TestProgramDir dir(QStringLiteral("Game Server/stats dir"));
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow(false);

        // Not tested again when chosen: a log removed since the menu opened is still handed over.
        named<QAction>(window, entry)->trigger();

        // The full path arrives as a single entry, blanks included. No log was written and the
        // menu was never shown, so the entry has to be enabled from the start: trigger() does
        // nothing on a disabled action.
        QCOMPARE(fake.editorFiles, QStringList{dir.file(file)});
        QVERIFY(fake.messageBoxes.isEmpty());
    }

    void aLogWithNoProgramToOpenItSaysSo()
    {
        FakePlatform fake;
        fake.openInEditorResult = false;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow(false);
        // Called directly, without the menu, since only the report matters here. The box must name
        // the whole path, so that the user knows which file was meant.
        window->messageLogs()->openLogParserLog();
        QCOMPARE(fake.messageBoxes.size(), 1);
        QVERIFY(fake.messageBoxes.first().text.contains(dir.file(QStringLiteral("logparser.log.txt"))));
    }

    void deleteAnsweredYesRemovesThoseThatExist()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        // The other two logs are missing on purpose: deleting has to pass over them without an
        // error.
        writeLogs(dir, 4 | 2); // log parser and main only
        fake.messageAnswers << platform::MsgAnswer::Yes;

        named<QAction>(window, QStringLiteral("mnuViewLogsDelete"))->trigger();

        // Only the question was shown. A second box would mean that one of the missing logs was
        // reported as not deletable.
        QCOMPARE(fake.messageBoxes.size(), 1);
        const FakePlatform::MessageBoxCall &box = fake.messageBoxes.first();
        QCOMPARE(box.title, QStringLiteral("Message Logs"));
        QCOMPARE(box.text, QStringLiteral("Are you sure you want to remove all message logs?"));
        QCOMPARE(box.icon, platform::MsgIcon::Question);
        QCOMPARE(box.buttons, platform::MsgButtons::YesNo);
        QCOMPARE(box.defaultAnswer, platform::MsgAnswer::Yes);
        for (int log = 0; log < 4; ++log)
            QVERIFY(!QFileInfo::exists(dir.file(MessageLogs::fileName(MessageLogs::Log(log)))));
        QCOMPARE(window->statusText(), QStringLiteral("Message Logs Deleted."));
    }

    void deleteAnsweredNoKeepsEverything()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        // A mark of the test's own. If it is still there after the answer No, nothing has written
        // to the status bar.
        window->SetStatus(QStringLiteral("before"));
        writeLogs(dir, 15);
        fake.messageAnswers << platform::MsgAnswer::No;

        window->messageLogs()->deleteLogs();

        for (int log = 0; log < 4; ++log)
            QVERIFY(QFileInfo::exists(dir.file(MessageLogs::fileName(MessageLogs::Log(log)))));
        QCOMPARE(window->statusText(), QStringLiteral("before"));
        QCOMPARE(fake.messageBoxes.size(), 1);
    }

    void anUndeletableLogIsNamedAndTheOthersGo()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        auto window = dir.openWindow();
        // 1 + 4 + 8 = 13 is every log but the main one, whose place is taken by the folder below.
        writeLogs(dir, 1 | 4 | 8);
        // A non-empty folder in the main log's place cannot be removed as a file.
        dir.writeFile(QStringLiteral("scorekeep.log.txt/held.txt"), "x");
        // One answer is enough for two boxes: the question needs it, while the report that follows
        // has only an OK button.
        fake.messageAnswers << platform::MsgAnswer::Yes;

        window->messageLogs()->deleteLogs();

        // One log that cannot be removed must not end the work on the others, wherever it comes in
        // the order.
        QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("custrank.log.txt"))));
        QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("logparser.log.txt"))));
        QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("templateparser.log.txt"))));
        QVERIFY(QFileInfo::exists(dir.file(QStringLiteral("scorekeep.log.txt"))));
        QCOMPARE(fake.messageBoxes.size(), 2);
        const FakePlatform::MessageBoxCall &report = fake.messageBoxes.at(1);
        QVERIFY2(report.text.contains(dir.file(QStringLiteral("scorekeep.log.txt"))), qPrintable(report.text));
        // Only what is still there may be named; a log that was removed would mislead the user.
        QVERIFY(!report.text.contains(QStringLiteral("logparser.log.txt")));
        QCOMPARE(report.buttons, platform::MsgButtons::Ok);
        // The wording after a partial failure is left open. It only must not claim success, and
        // must not be empty.
        QVERIFY(window->statusText() != QStringLiteral("Message Logs Deleted."));
        QVERIFY(!window->statusText().isEmpty());
    }
};

QTEST_MAIN(TestMessageLogs)
#include "tst_messagelogs.moc"
