// The built program in a real X window: F5 runs the stand-in engine beside it.

#include "TestFiles.h"
#include "TestProgramDir.h"
#include "XvfbRun.h"

#include "engine/EngineWindow.h"
#include "engine/StatsRunner.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Several values are chosen to show what a save does: red comes back as #FF0000, logpath0 gains a
// logtype0 that is not given here, and the [Server Notes] section has to survive untouched.
const QByteArray Config = "; written by hand\r\n"
                          "[Main]\r\n"
                          "players_min_time=1234\r\n"
                          "dest_path=./output\r\n"
                          "use_main_log=15\r\nuse_logparser_log=13\r\nuse_templateparser_log=13\r\n"
                          "use_customrank_log=5\r\n"
                          "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n"
                          "[HTML]\r\ntext_color=red\r\nbg_color=#000000\r\nfile_ext=html\r\n"
                          "[TEMPLATES]\r\nmain_templates_number=1\r\nmain_template0=stats\r\n"
                          "[Server Notes]\r\nowner=kept as written\r\n";

// Two players are enough: the test later looks for both names in the page the engine writes.
const QByteArray GameLog = "  0:00 InitGame: \\mapname\\q3dm6\n"
                           "  1:05 Kill: 2 3 7: Alice killed Bob by MOD_ROCKET_SPLASH\n"
                           "  1:09 Kill: 3 2 10: Bob killed Alice by MOD_RAILGUN\n"
                           "  1:12 Kill: 2 3 7: Alice killed Bob by MOD_ROCKET\n"
                           "  2:00 ShutdownGame:\n";

// Starts the program, presses F5 in its window once it is up, waits for the engine's
// last file and its end, then ends the program.
const QByteArray Driver = R"(cd "$1" || exit 10
x_start ./rosterpilot
x_window
x_key F5
x_wait_files logparser.log.txt output/stats.html
x_wait_children
kill "$x_pid"
x_wait_exit
exit 0
)";

// Under Xvfb: the demo's program directory with the stand-in engine, F5 pressed
// through the X server, and the engine's window found among the program's windows.
void f5InTheDemoUnderX()
{
    // Runs in the child process started by the test below. A failing QVERIFY leaves only this
    // function, but the failure is recorded and the caller returns straight after.
    TestProgramDir dir(QStringLiteral("demo"));
    for (const char *name : {"scorekeep.cfg", "games.log", "quickstart.txt"})
        QVERIFY(QFile::copy(QStringLiteral(RP_SOURCE_DIR "/demo/") + QLatin1String(name),
                            dir.file(QString::fromLatin1(name))));
    // The templates too: without them the check before the run stops it.
    const QDir templates(QStringLiteral(RP_SOURCE_DIR "/demo/templates"));
    for (const QString &name : templates.entryList(QDir::Files))
        dir.writeFile(QStringLiteral("templates/") + name, readFileBytes(templates.filePath(name)));
    QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), dir.file(QStringLiteral("scorekeep"))));
    // The owner needs the execute right on the copy, or the window could not start the engine.
    QVERIFY(QFile::setPermissions(dir.file(QStringLiteral("scorekeep")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    auto window = dir.openWindow();
    window->activateWindow();
    // The key goes where X has the focus: only once the window is active.
    QVERIFY2(QTest::qWaitForWindowActive(window.get(), 60000), "the main window to become active");
    // Set up before the key is sent, so that the end of a quick run cannot be missed.
    QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);
    // execute() blocks until xdotool has ended and runs no event loop meanwhile; the window
    // handles the key during the wait that follows.
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F5")}), 0);
    // With the 60 seconds above, the waits add up to at most 180, below the 240 the parent allows,
    // so a timeout is reported here before the parent kills the process.
    QVERIFY2(finished.wait(120000), "the engine's run to finish");

    EngineWindow *engine = nullptr;
    // The engine window is not handed out by the main window here, so it is picked by type from
    // the application's top-level widgets.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<EngineWindow *>(top))
            engine = candidate;
    QVERIFY(engine);
    QVERIFY(engine->isVisible());
    QCOMPARE(engine->windowTitle(), QStringLiteral("Scorekeep"));
    // Only the beginning is compared, as the text after it depends on how long the run took.
    QVERIFY2(engine->stateText().startsWith(QStringLiteral("Finished after")), qPrintable(engine->stateText()));
    const QString text = engine->outputView()->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("[main] Scorekeep stand-in started")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("[main] Finished.")), qPrintable(text));
    QVERIFY(QFileInfo::exists(dir.file(QStringLiteral("output/stats.html"))));
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void f5InTheDemoShowsTheEngineWindow()
    {
        // The test starts its own executable again, and this variable tells the two apart: the
        // child does the real work, the parent prepares the display and judges the result.
        if (qEnvironmentVariableIsSet("RP_UNDER_XVFB")) {
            f5InTheDemoUnderX();
            return;
        }
        const QString missing = XvfbRun::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing));
        // Declared before the process, so it is destroyed after it and the display object outlasts
        // its user.
        XvfbRun x;
        QProcessEnvironment env = x.displayEnvironment();
        QVERIFY2(!env.isEmpty(), x.output().constData());
        // Forces the child onto the X server, even if the parent itself runs on another Qt
        // platform.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Without this the child would take the parent's path and start yet another child.
        env.insert(QStringLiteral("RP_UNDER_XVFB"), QStringLiteral("1"));
        QProcess run;
        run.setProcessEnvironment(env);
        // Error output is merged in, so the failure messages below show all that the child
        // printed.
        run.setProcessChannelMode(QProcess::MergedChannels);
        // The argument limits the child to this one test function.
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("f5InTheDemoShowsTheEngineWindow")});
        QVERIFY(run.waitForStarted());
        if (!run.waitForFinished(240000)) {
            // kill() only asks for the end; the second wait lets the process finish before its
            // QProcess object is destroyed.
            run.kill();
            run.waitForFinished();
            QFAIL("the run under Xvfb did not finish in time");
        }
        const QByteArray output = run.readAll();
        // Exit code 0 alone is not enough, because a skipped test also ends with 0. The PASS line
        // proves that the function ran to its end.
        QVERIFY2(run.exitCode() == 0 && output.contains("PASS   : TestEndToEnd::f5InTheDemoShowsTheEngineWindow()"),
                 output.constData());
    }

    void f5SavesAndRunsTheEngine()
    {
        // This test sets up a display of its own, which is not wanted inside the child.
        if (qEnvironmentVariableIsSet("RP_UNDER_XVFB"))
            QSKIP("only the in-process run here");
        const QString missing = XvfbRun::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing));

        TestProgramDir dir;
        dir.writeConfig(Config);
        dir.writeFile(QStringLiteral("games.log"), GameLog);
        dir.writeFile(QStringLiteral("drive.sh"), Driver);
        const auto exe = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // The program is copied next to its config because the driver changes into this folder and
        // starts ./rosterpilot from there.
        QVERIFY(QFile::copy(QStringLiteral(RP_PROGRAM_EXE), dir.file(QStringLiteral("rosterpilot"))));
        QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), dir.file(QStringLiteral("scorekeep"))));
        for (const char *name : {"rosterpilot", "scorekeep", "drive.sh"})
            QVERIFY(QFile::setPermissions(dir.file(QString::fromLatin1(name)), exe));

        XvfbRun x;
        // The folder is passed as the script's first argument, which the driver uses for its cd.
        const int status = x.run(dir.file(QStringLiteral("drive.sh")), {dir.path()}, dir.path());
        QVERIFY2(status == 0, x.output().constData());

        const QString page = QString::fromUtf8(dir.readFile(QStringLiteral("output/stats.html")));
        QVERIFY(page.contains(QStringLiteral("Alice")));
        QVERIFY(page.contains(QStringLiteral("Bob")));
        // One log is expected for each part of the engine, not just the page.
        for (const char *log : {"scorekeep.log.txt", "logparser.log.txt", "templateparser.log.txt", "custrank.log.txt"})
            QVERIFY2(QFileInfo::exists(dir.file(QString::fromLatin1(log))), log);

        // The engine ran on the file as the window saved it.
        const QByteArray cfg = dir.readConfig();
        QVERIFY2(cfg.contains("players_min_time=1234"), cfg.constData());
        QVERIFY2(cfg.contains("text_color=#FF0000"), cfg.constData());
        QVERIFY2(cfg.contains("logtype0=1000"), cfg.constData());
        QVERIFY(cfg.contains("owner=kept as written"));
        // The file written by hand said red, so this value in the page shows that the engine read
        // the config after the save, not before it.
        QVERIFY(page.contains(QStringLiteral("text=\"#FF0000\"")));
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
