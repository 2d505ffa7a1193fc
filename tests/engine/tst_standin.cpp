// The stand-in engine as a real process in a program directory of its own.

#include "TestFiles.h"
#include "TestProgramDir.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The scores expected below come from these lines. Alice kills Bob twice and dies once by him: 2
// and 1. Bob has one kill and three deaths, the third by the world, which gives nobody a kill. The
// last player kills himself, which counts as a death and not as a kill: 0 and 1. His name carries
// a colour code and markup to test both.
const QByteArray GameLog = "  0:00 InitGame: \\sv_hostname\\test\\mapname\\q3dm1\n"
                           "  0:10 Kill: 0 1 7: Alice killed Bob by MOD_ROCKET_SPLASH\n"
                           "  0:20 Kill: 0 1 10: Alice killed Bob by MOD_RAILGUN\n"
                           "  0:30 Kill: 1 0 3: Bob killed Alice by MOD_MACHINEGUN\n"
                           "  0:40 Kill: 1022 1 22: <world> killed Bob by MOD_TRIGGER_HURT\n"
                           "  0:50 Kill: 2 2 7: ^1Red<b> killed ^1Red<b> by MOD_ROCKET_SPLASH\n"
                           "  1:00 ShutdownGame:\n";

// With a missing game log unless told otherwise.
QByteArray config(const QByteArray &mainExtra, const QByteArray &htmlExtra = {}, bool missingLog = true,
                  const QByteArray &mainTemplate = "stats")
{
    // mainExtra lands in the [Main] section and htmlExtra in [HTML], so each must consist of whole
    // lines ending in CR LF, or the next section header would be joined to it. The blanks in the
    // folder and in the log name test that paths are taken whole.
    return "[Main]\r\ndest_path=./out pages\r\n" + mainExtra
           + (missingLog ? "[Logs]\r\nnumber_of_logs=2\r\nlogpath0=game one.log\r\nlogpath1=missing.log\r\n"
                         : "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=game one.log\r\n")
           + "[HTML]\r\ntext_color=#C0C0C0\r\nbg_color=#102030\r\nlink_color=#0000FF\r\n"
             "vlink_color=#FF0000\r\nalink_color=#00FF00\r\nname1=#FF0000\r\n"
           + htmlExtra + "[TEMPLATES]\r\nmain_template0=" + mainTemplate + "\r\n";
}

struct Run {
    // Stays -1 when the engine did not end in time, so it cannot be mistaken for a good end.
    int exitCode = -1;
    QString out;
};

// The engine starts in workingDir, by default its own folder.
Run runEngine(const TestProgramDir &dir, const QString &workingDir = {})
{
    const QString engine = dir.file(QStringLiteral("scorekeep"));
    // The engine is copied into the test's own directory, since it looks for its configuration and
    // writes its logs beside itself. A second run in the same directory uses the copy already
    // there.
    if (!QFileInfo::exists(engine)) {
        QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), engine);
        QFile::setPermissions(engine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcess process;
    process.setProgram(engine);
    process.setWorkingDirectory(workingDir.isEmpty() ? dir.path() : workingDir);
    process.start();
    Run run;
    // After 20 seconds the run counts as failed and its output is dropped. Leaving the function
    // destroys the QProcess, which kills a process that is still running.
    if (!process.waitForFinished(20000))
        return run;
    run.exitCode = process.exitCode();
    // Only standard output is kept; messages looked for in Run::out have to arrive there.
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

// The row of one player in the page: kills and deaths.
QPair<int, int> row(const QString &page, const QString &nameHtml)
{
    // The name is escaped because it may be HTML with characters that mean something in a pattern.
    // It has to be followed directly by the end of its cell, then by the cells for kills and
    // deaths.
    const QRegularExpression re(QRegularExpression::escape(nameHtml)
                                + QStringLiteral("</td><td[^>]*>(\\d+)</td><td[^>]*>(\\d+)</td>"));
    const QRegularExpressionMatch m = re.match(page);
    // No player can have -1 kills, so a missing row differs from one with 0 and 0.
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

} // namespace

class TestStandin : public QObject {
    Q_OBJECT
private slots:
    void writesThePageWithTheConfiguredLook()
    {
        TestProgramDir dir;
        // The ending is given with its dot here and without it in the test of the page names; both
        // must lead to a single dot. The image is a Windows path, of which only the file name may
        // reach the page.
        dir.writeConfig(config({}, "bg_image=C:\\somewhere\\else\\back drop.jpg\r\nfile_ext=.htm\r\n", false));
        dir.writeFile(QStringLiteral("game one.log"), GameLog);

        const Run run = runEngine(dir);
        QCOMPARE(run.exitCode, 0);

        const QString page = QString::fromUtf8(dir.readFile(QStringLiteral("out pages/stats.htm")));
        QVERIFY2(!page.isEmpty(), "no page written");
        QCOMPARE(row(page, QStringLiteral("Alice")), qMakePair(2, 1));
        QCOMPARE(row(page, QStringLiteral("Bob")), qMakePair(1, 3));
        // Colour codes become the fun-name colours; markup in names stays text.
        QCOMPARE(row(page, QStringLiteral("<font color=\"#FF0000\">Red&lt;b&gt;</font>")), qMakePair(0, 1));
        QVERIFY(page.contains(QStringLiteral("bgcolor=\"#102030\"")));
        QVERIFY(page.contains(QStringLiteral("text=\"#C0C0C0\"")));
        QVERIFY(page.contains(QStringLiteral("background=\"images/back drop.jpg\"")));
        // Alice has two kills and Bob one, so her row comes first. The angle brackets keep the
        // search to whole cells.
        QVERIFY(page.indexOf(QStringLiteral(">Alice<")) < page.indexOf(QStringLiteral(">Bob<")));
    }

    // The masks decide which logs are files and which messages reach the screen.
    void logSwitches_data()
    {
        QTest::addColumn<int>("mainMask");
        QTest::addColumn<int>("parserMask");
        QTest::addColumn<bool>("mainFile");
        QTest::addColumn<bool>("parserFile");
        QTest::addColumn<bool>("mainOnScreen");
        QTest::addColumn<bool>("parserSevereOnScreen");
        // 13 is 8 + 4 + 1, so the parser's default leaves out the 2.
        QTest::newRow("defaults") << 15 << 13 << true << true << true << true;
        QTest::newRow("all off") << 0 << 0 << false << false << false << false;
        // Mask 2 brings the main log's messages to the screen and 8 the parser's severe ones;
        // neither makes a file.
        QTest::newRow("screen only") << 2 << 8 << false << false << true << true;
        // The missing game log gives the parser a severe message, which 4 sends to the file and
        // not to the screen. The same mask leads to no main log file in this run.
        QTest::newRow("severe file only") << 4 << 4 << false << true << false << false;
        // Taken bit by bit, 40 is 32 + 8 and 16 has none of the four low bits, so most switches
        // would be off. The row shows that such values count as 15 instead.
        QTest::newRow("15 or more means all") << 40 << 16 << true << true << true << true;
    }
    void logSwitches()
    {
        QFETCH(int, mainMask);
        QFETCH(int, parserMask);
        QFETCH(bool, mainFile);
        QFETCH(bool, parserFile);
        QFETCH(bool, mainOnScreen);
        QFETCH(bool, parserSevereOnScreen);
        TestProgramDir dir;
        // The last two masks are the same for all rows: 0 must give no template parser log and 5
        // must give a custom rank log, whatever the other two are set to.
        dir.writeConfig(config(QStringLiteral("use_main_log=%1\r\nuse_logparser_log=%2\r\n"
                                              "use_templateparser_log=0\r\nuse_customrank_log=5\r\n")
                                   .arg(mainMask)
                                   .arg(parserMask)
                                   .toLatin1()));
        dir.writeFile(QStringLiteral("game one.log"), GameLog);

        const Run run = runEngine(dir);
        // The masks change only what is reported. The exit code tells of the missing log even with
        // all of them at 0.
        QCOMPARE(run.exitCode, 1); // the missing game log
        QCOMPARE(QFileInfo::exists(dir.file(QStringLiteral("scorekeep.log.txt"))), mainFile);
        QCOMPARE(QFileInfo::exists(dir.file(QStringLiteral("logparser.log.txt"))), parserFile);
        QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("templateparser.log.txt"))));
        QVERIFY(QFileInfo::exists(dir.file(QStringLiteral("custrank.log.txt"))));
        QCOMPARE(run.out.contains(QStringLiteral("[main]")), mainOnScreen);
        QCOMPARE(run.out.contains(QStringLiteral("[logparser] SEVERE: Cannot read game log")), parserSevereOnScreen);
        if (parserFile)
            QVERIFY(dir.readFile(QStringLiteral("logparser.log.txt")).contains("missing.log"));
    }

    void thePageIsNamedAfterTheTemplatesBaseName_data()
    {
        QTest::addColumn<QByteArray>("mainTemplate");
        QTest::addColumn<QString>("page");
        QTest::newRow("file name") << QByteArray("stats.htmlt") << "stats.html";
        QTest::newRow("no extension") << QByteArray("stats") << "stats.html";
        // The backslashes have to separate folders on every platform, or the whole path would
        // become part of the page's name.
        QTest::newRow("Windows path") << QByteArray("C:\\Q3\\templates\\main.htmlt") << "main.html";
        // Only the last ending goes: main.v2.htmlt becomes main.v2, and the configured ending is
        // added to that.
        QTest::newRow("relative path, two dots") << QByteArray("templates/main.v2.htmlt") << "main.v2.html";
    }
    void thePageIsNamedAfterTheTemplatesBaseName()
    {
        QFETCH(QByteArray, mainTemplate);
        QFETCH(QString, page);
        TestProgramDir dir;
        dir.writeConfig(config({}, "file_ext=html\r\n", false, mainTemplate));
        dir.writeFile(QStringLiteral("game one.log"), GameLog);
        QCOMPARE(runEngine(dir).exitCode, 0);
        // Lists the whole folder, so a second file beside the page fails the test as well as a
        // wrong name.
        const QStringList pages = QDir(dir.file(QStringLiteral("out pages"))).entryList(QDir::Files);
        QCOMPARE(pages, QStringList{page});
    }

    void relativePathsStartAtTheWorkingFolder()
    {
        TestProgramDir dir;
        dir.writeConfig(config({}, {}, false));
        QTemporaryDir work;
        // The game log is only in the working folder. If the engine looked beside itself it would
        // not find the log, and the run would end with 1.
        QVERIFY(writeFileBytes(QDir(work.path()).filePath(QStringLiteral("game one.log")), GameLog));
        QCOMPARE(runEngine(dir, work.path()).exitCode, 0);
        const QString page =
            QString::fromUtf8(readFileBytes(QDir(work.path()).filePath(QStringLiteral("out pages/stats.html"))));
        // The configuration sets no file_ext here, so the path read above also shows that the
        // ending is html by default.
        QCOMPARE(row(page, QStringLiteral("Alice")), qMakePair(2, 1));
        QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("out pages"))));
        // The configuration and the message logs stay beside the engine.
        QVERIFY(QFileInfo::exists(dir.file(QStringLiteral("scorekeep.log.txt"))));
    }

    void aGameLogThatCannotBeReadFailsTheRun_data()
    {
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder instead") << true;
    }
    void aGameLogThatCannotBeReadFailsTheRun()
    {
        QFETCH(bool, asFolder);
        TestProgramDir dir;
        dir.writeConfig(config({}, {}, false));
        // A folder of that name exists but cannot be read as a file, so a mere test for existence
        // would not notice it.
        if (asFolder)
            QVERIFY(QDir().mkpath(dir.file(QStringLiteral("game one.log"))));
        const Run run = runEngine(dir);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("[logparser] SEVERE: Cannot read game log")), qPrintable(run.out));
        // No masks are configured, so by default the message goes both to the screen and to the
        // file.
        QVERIFY(dir.readFile(QStringLiteral("logparser.log.txt")).contains("SEVERE: Cannot read game log"));
    }

    void aMissingOrUnreadableConfigurationFails_data()
    {
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder instead") << true;
    }
    void aMissingOrUnreadableConfigurationFails()
    {
        QFETCH(bool, asFolder);
        TestProgramDir dir;
        if (asFolder)
            QVERIFY(QDir().mkpath(dir.configPath()));
        const Run run = runEngine(dir);
        // -1 is the mark of runEngine() for a run that did not end in time. Excluding it makes
        // sure that the engine itself gave up, and did not hang.
        QVERIFY(run.exitCode != 0 && run.exitCode != -1);
        // Without a configuration the engine has to stop before it writes anything, so neither a
        // log nor an output folder may be left.
        QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("scorekeep.log.txt"))));
        QVERIFY(!QFileInfo::exists(dir.file(QStringLiteral("output"))));
    }
};

// No widgets are used here, so an application object without a user interface is enough and the
// tests need no display.
QTEST_GUILESS_MAIN(TestStandin)
#include "tst_standin.moc"
