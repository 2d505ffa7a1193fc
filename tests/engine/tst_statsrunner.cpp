/*
 * Runs small shell scripts in the engine's place and checks what StatsRunner makes of them. A
 * typical test fills a temporary program directory with a configuration, a script and the factory
 * files, opens the main window on it, calls createStats() and waits for runFinished. The script
 * and the test talk only through files in that directory, so a test learns what the engine saw, or
 * lets it go on, by reading and writing there. The other evidence is the window's status text and
 * the message boxes that FakePlatform collects. The directory must be filled before the window
 * opens, and the spy must exist before the run starts.
 */
#include "FactoryFiles.h"
#include "FakePlatform.h"
#include "NamedControls.h"
#include "ScriptEngine.h"
#include "TestProgramDir.h"

#include "engine/CheckSettingsBox.h"
#include "engine/EngineWindow.h"
#include "engine/StatsRunner.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

const QByteArray BaseConfig = "[Main]\r\nplayers_min_time=900\r\ntime_format=%X %x\r\n";

// Small shell-script engines; each writes what it saw into files beside itself.
const QByteArray EndsAtOnce = "exit 0\n";
const QByteArray ExitsNonZero = "exit 3\n";
// The first line of args.txt is the argument count, the second the path the script was started by,
// and the arguments follow one to a line. runs.txt is appended to, so a second run would show as a
// second line instead of hiding the first.
const QByteArray Records = "here=$(dirname \"$0\")\n"
                           "cp \"$here/scorekeep.cfg\" \"$here/seen.cfg\"\n"
                           "printf '%s\\n' \"$#\" \"$0\" \"$@\" > \"$here/args.txt\"\n"
                           "echo run >> \"$here/runs.txt\"\n";
// Sleeps until the test lets it end (looking each second, for 60 seconds at most).
const QByteArray Sleeps = "here=$(dirname \"$0\")\n"
                          "echo $$ > \"$here/engine.pid\"\n"
                          "echo run >> \"$here/runs.txt\"\n"
                          "i=0\n"
                          "while [ ! -f \"$here/go.txt\" ] && [ $i -lt 60 ]; do sleep 1; i=$((i + 1)); done\n"
                          "echo done > \"$here/done.txt\"\n";

// The engine and what the settings name, so that the check before a run passes.
void writeEngine(const TestProgramDir &dir, const QByteArray &body)
{
    writeScriptEngine(dir, body);
    writeFactoryFiles(dir);
}

// Running, not a zombie that nobody has reaped yet.
bool running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No stat file means that the process is gone altogether.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter comes two places after the bracket that closes the command name. In "812
    // (sleep) S 1" the bracket is at 10 and the letter at 12. The last bracket is looked for
    // because a command name may hold brackets and spaces of its own.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

class TestStatsRunner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateUserSettings(); }

    // Stop reaches what the engine started; a child an engine leaves on its own
    // ending is its own choice, said in the engine window and left alone.
    void theEnginesChildren_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped while its child runs") << true;
        QTest::newRow("ends, leaving a child") << false;
    }
    void theEnginesChildren()
    {
        // With stop, the script ends in wait, which keeps the engine alive as long as its child.
        // Without it the engine exits at once, while the child would sleep on for 300 seconds.
        QFETCH(bool, stop);
        // Declared before the window and so destroyed after it: the fake is still in place while
        // the window goes down.
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        // The child's output goes elsewhere, as a daemon's does.
        writeEngine(dir, QByteArray("here=$(dirname \"$0\")\n"
                                    "sleep 300 >/dev/null 2>&1 &\n"
                                    "echo $! > \"$here/child.pid\"\n")
                             + (stop ? "wait\n" : "exit 0\n"));
        auto window = dir.openWindow();
        StatsRunner *runner = window->statsRunner();
        QSignalSpy finished(runner, &StatsRunner::runFinished);
        runner->createStats();
        // The shell creates the file before echo fills it, so the test waits for content and not
        // just for the file to exist.
        QTRY_VERIFY_WITH_TIMEOUT(!dir.readFile(QStringLiteral("child.pid")).trimmed().isEmpty(), 30000);
        const pid_t child = pid_t(dir.readFile(QStringLiteral("child.pid")).trimmed().toLongLong());
        QVERIFY(child > 0);
        QVERIFY(running(child));
        if (stop) {
            // The run is under way before its window is sure to be ready, so both are polled. The
            // left side keeps a null window from being followed.
            QTRY_VERIFY_WITH_TIMEOUT(runner->engineWindow() && runner->engineWindow()->stopButton()->isEnabled(),
                                     30000);
            runner->engineWindow()->stopButton()->click();
            QVERIFY(finished.wait(30000));
            // runFinished tells of the engine, not of its child, so the child's end is waited for
            // separately. A killed child that nobody has reaped yet already counts as ended here.
            QTRY_VERIFY_WITH_TIMEOUT(!running(child), 30000);
            QVERIFY(!runner->engineWindow()->outputView()->toPlainText().contains("left"));
        } else {
            // The engine may have ended while the wait for its child's number ran.
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
            // The notice is polled for too, so it may reach the output view after runFinished has
            // been counted.
            QTRY_VERIFY_WITH_TIMEOUT(runner->engineWindow()->outputView()->toPlainText().contains(
                                         QStringLiteral("The engine left 1 process running.")),
                                     30000);
            // The child must have outlived the engine. It is then killed by hand, or it would
            // outlive the test as well.
            QVERIFY(running(child));
            ::kill(child, SIGKILL);
        }
        // A stopped run ends with the same status as one that ended by itself, and neither raises
        // a message box.
        QCOMPARE(window->statusText(), QStringLiteral("Statistics Generated."));
        QVERIFY(fake.messageBoxes.isEmpty());
    }

    void endsWithGeneratedWhateverTheExitCode_data()
    {
        QTest::addColumn<QByteArray>("engine");
        QTest::newRow("ends at once") << EndsAtOnce;
        QTest::newRow("exits non-zero") << ExitsNonZero;
    }
    void endsWithGeneratedWhateverTheExitCode()
    {
        QFETCH(QByteArray, engine);
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        writeEngine(dir, engine);
        auto window = dir.openWindow();
        StatsRunner *runner = window->statsRunner();
        QSignalSpy finished(runner, &StatsRunner::runFinished);

        runner->createStats();
        // The event loop has not turned since the call, so createStats() itself must have set the
        // status and the busy state before returning.
        QCOMPARE(window->statusText(), QStringLiteral("Generating Statistics..."));
        QVERIFY(runner->isBusy());
        QVERIFY(finished.wait(30000));
        // The signal's argument is true even for the script that exits with 3. It is false when
        // the engine could not be started, as anEngineThatCannotStartIsReported shows.
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(window->statusText(), QStringLiteral("Statistics Generated."));
        QVERIFY(!runner->isBusy());
        QVERIFY(fake.messageBoxes.isEmpty());
    }

    void engineSeesTheWindowsUnsavedEditsAndNoArguments()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        writeEngine(dir, Records);
        auto window = dir.openWindow();
        // This changes the field only; the file on disk still has 900. The engine can copy 4321
        // into seen.cfg only if the run saved the window's values before starting it.
        named<QLineEdit>(window, QStringLiteral("txtPlayersMinTime"))->setText(QStringLiteral("4321"));
        QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);

        window->statsRunner()->createStats();
        QVERIFY(finished.wait(30000));

        QVERIFY(dir.readFile(QStringLiteral("seen.cfg")).contains("players_min_time=4321"));
        // Dropping empty parts removes the piece after the last line break. An empty argument
        // would be dropped as well, but the count on the first line would still give it away.
        const QStringList args = QString::fromLocal8Bit(dir.readFile(QStringLiteral("args.txt")))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(args.value(0), QStringLiteral("0"));
        // value() gives an empty string for a line that is not there, so a short args.txt fails
        // the comparison instead of reading past the list.
        QCOMPARE(args.value(1), window->statsRunner()->enginePath());
        QVERIFY(QFileInfo(args.value(1)).isAbsolute());
    }

    void aFailedSaveStopsBeforeTheEngine()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        writeEngine(dir, Records);
        // The window loads the file while it is still good, so that only the later save meets the
        // folder.
        auto window = dir.openWindow();
        // A folder where the file was: the save cannot replace it.
        QVERIFY(QFile::remove(dir.configPath()));
        QVERIFY(QDir().mkpath(dir.configPath()));
        QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);

        window->statsRunner()->createStats();

        QCOMPARE(fake.messageBoxes.size(), 1); // the save's own report
        QVERIFY(window->statusText() != QStringLiteral("Generating Statistics..."));
        QVERIFY(!window->statsRunner()->isBusy()); // no engine is being waited for
        // A run given up at the save emits no runFinished at all, unlike an engine that fails to
        // start, which emits it with false.
        QVERIFY(finished.isEmpty());
    }

    // The button, the menu entry and its F5 shortcut all save, then run.
    void everyEntryPointRuns_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("menu entry") << QStringLiteral("menu");
        QTest::newRow("F5") << QStringLiteral("F5");
    }
    void everyEntryPointRuns()
    {
        QFETCH(QString, how);
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        writeEngine(dir, Records);
        auto window = dir.openWindow();
        QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);

        if (how == QLatin1String("button")) {
            named<QPushButton>(window, QStringLiteral("cmdMakeStats"))->click();
        } else if (how == QLatin1String("menu")) {
            named<QAction>(window, QStringLiteral("mnuFileGenerate"))->trigger();
        } else {
            // A shortcut works only in the active window, so the key press has to wait until the
            // window system has made it active.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_F5);
        }
        QVERIFY(finished.wait(30000));
        // One line means one run: no entry point may start the engine twice.
        QCOMPARE(dir.readFile(QStringLiteral("runs.txt")), QByteArray("run\n"));
        QCOMPARE(window->statusText(), QStringLiteral("Statistics Generated."));
    }

    void windowAnswersDuringARunAndASecondRunIsRefused()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        writeEngine(dir, Sleeps);
        auto window = dir.openWindow();
        StatsRunner *runner = window->statsRunner();
        QSignalSpy finished(runner, &StatsRunner::runFinished);
        auto *edit = named<QLineEdit>(window, QStringLiteral("txtTimeFormat"));

        // Everything below happens while the engine is known to be running.
        int ticks = 0;
        QString typedDuringRun;
        QString statusOfSecondClick;
        QString statusDuringRun;
        QTimer timer;
        // The lambda only stores what it sees, and the comparisons come after the run. A failing
        // QVERIFY in here would return from the lambda and let the test go on.
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            // Tick 5 types into the window and asks for a second run; tick 10 lets the engine end.
            // The script cannot finish normally between the two, because go.txt does not exist
            // until tick 10.
            if (ticks == 5) {
                statusDuringRun = window->statusText();
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("%H"));
                typedDuringRun = edit->text();
                runner->createStats();
                statusOfSecondClick = window->statusText();
            } else if (ticks == 10) {
                dir.writeFile(QStringLiteral("go.txt"), "");
            }
        });
        timer.start(10);

        // Ticks arrive only while the event loop turns. If the run blocked the window, go.txt
        // would not be written and the script would sleep through its 60 rounds.
        runner->createStats();
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(ticks >= 10);
        QCOMPARE(statusDuringRun, QStringLiteral("Generating Statistics..."));
        QCOMPARE(typedDuringRun, QStringLiteral("%H"));
        QCOMPARE(statusOfSecondClick, QStringLiteral("Statistics Are Already Being Generated."));
        // The refusal's text is only passing: the first run's end still puts its own status in its
        // place.
        QCOMPARE(window->statusText(), QStringLiteral("Statistics Generated."));
        // A single line shows that the refused call started no engine, and done.txt below shows
        // that it did not cut the first one short.
        QCOMPARE(dir.readFile(QStringLiteral("runs.txt")), QByteArray("run\n"));
        QCOMPARE(dir.readFile(QStringLiteral("done.txt")), QByteArray("done\n"));
    }

    void closingDuringARunCanLeaveTheEngineToFinish()
    {
        FakePlatform fake;
        fake.messageAnswers = {platform::MsgAnswer::No}; // leave it running
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        writeEngine(dir, Sleeps);
        auto window = dir.openWindow();
        window->statsRunner()->createStats();
        // The script writes engine.pid before runs.txt, so once runs.txt is there the process
        // number can be relied on further down.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.file(QStringLiteral("runs.txt"))), 30000);
        window->close();
        window.reset();
        // Written only after the window is destroyed. Until then the script is still looping, so
        // done.txt can only come from an engine that outlived the window.
        dir.writeFile(QStringLiteral("go.txt"), "");
        // The engine is not killed with the window: it gets to write its last file.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.file(QStringLiteral("done.txt"))), 30000);
        // Once the engine has been reaped, the notice of its end is ready: the
        // next turn of the loop hands it to what is left.
        const QString engine = QStringLiteral("/proc/") + QString::fromLatin1(dir.readFile("engine.pid").trimmed());
        // An ended process keeps its entry in /proc until it is reaped, so here the entry itself
        // must go; running() would be satisfied too early.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(engine), 30000);
        QCoreApplication::processEvents();
        // processEvents() can leave objects given to deleteLater() standing, so they are deleted
        // here, before the boxes are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(fake.messageBoxes.size(), 1); // the question, and nothing after it
        QCOMPARE(fake.messageBoxes.first().buttons, platform::MsgButtons::YesNo);
    }

    void anEngineThatCannotStartIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("not executable") << QStringLiteral("plain file");
        QTest::newRow("a directory") << QStringLiteral("directory");
    }
    void anEngineThatCannotStartIsReported()
    {
        QFETCH(QString, kind);
        FakePlatform fake;
        // The check before the run names the engine first; the run is let go to fail.
        QStringList checked;
        // Answers the dialog in the user's place: it notes the second column of each problem row,
        // then clicks the button that runs anyway and hands back the result this leaves in the
        // dialog.
        fake.dialogHandler = [&checked](QDialog *dialog) {
            auto *box = qobject_cast<CheckSettingsBox *>(dialog);
            for (int row = 0; box && row < box->problemList()->topLevelItemCount(); ++row)
                checked << box->problemList()->topLevelItem(row)->text(1);
            box->runAnywayButton()->click();
            return dialog->result();
        };
        TestProgramDir dir;
        dir.writeConfig(BaseConfig);
        // The factory files are written without an engine, so the engine is the only problem left
        // for the check to list. The comparison of checked below depends on that.
        writeFactoryFiles(dir);
        const QString engine = dir.file(programinfo::engineFileName());
        if (kind == QLatin1String("plain file"))
            dir.writeFile(programinfo::engineFileName(), "#!/bin/sh\nexit 0\n");
        else if (kind == QLatin1String("directory"))
            QVERIFY(QDir().mkpath(engine));
        auto window = dir.openWindow();
        StatsRunner *runner = window->statsRunner();
        QSignalSpy finished(runner, &StatsRunner::runFinished);

        runner->createStats();
        // The failure may be reported inside createStats() or later. wait() looks only for a new
        // signal and would time out on one that has already come.
        if (finished.isEmpty())
            QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(fake.messageBoxes.size(), 1);
        const FakePlatform::MessageBoxCall &box = fake.messageBoxes.first();
        QCOMPARE(box.icon, platform::MsgIcon::Critical);
        QCOMPARE(box.buttons, platform::MsgButtons::Ok);
        QVERIFY2(box.text.contains(engine), qPrintable(box.text));
        QVERIFY(!runner->isBusy());
        QCOMPARE(window->statusText(), QStringLiteral("Statistics Not Generated."));
        QCOMPARE(checked, QStringList{programinfo::engineFileName()});

        // Nothing is left half-run: the next attempt is tried afresh.
        if (kind == QLatin1String("directory"))
            return;
        // The script takes the free name or replaces the plain file. A directory at that name
        // would be in its way, which is why that row has returned already.
        writeEngine(dir, EndsAtOnce);
        runner->createStats();
        // The spy still holds the first run's signal, so this waits for the second one.
        QVERIFY(finished.wait(30000));
        QCOMPARE(window->statusText(), QStringLiteral("Statistics Generated."));
    }

    // Started from another folder (as a desktop launcher starts it from the home
    // folder), relative paths still mean the program directory, for us and the engine.
    void relativePathsStartAtTheProgramDirectory_data()
    {
        QTest::addColumn<bool>("relativeImage");
        QTest::newRow("image by full path") << false;
        QTest::newRow("image by relative path") << true;
    }
    void relativePathsStartAtTheProgramDirectory()
    {
        QFETCH(bool, relativeImage);
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\ndest_path=./output\r\n");
        dir.writeFile(QStringLiteral("pictures/back.jpg"), "JPEG");
        // pwd -P resolves links, so its output is compared with the canonical path of the program
        // directory further down.
        writeEngine(dir, "pwd -P > \"$(dirname \"$0\")/cwd.txt\"\n");
        // The current directory belongs to the whole process, so it is kept here to be put back
        // for the tests that follow.
        const QString startDir = QDir::currentPath();
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        auto window = dir.openWindow(false);
        named<QLineEdit>(window, QStringLiteral("txtBkgndImage"))
            ->setText(relativeImage ? QDir::toNativeSeparators(QStringLiteral("pictures/back.jpg"))
                                    : dir.file(QStringLiteral("pictures/back.jpg")));
        QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);
        window->statsRunner()->createStats();
        // The result is held back until the directory is restored, because a failing QVERIFY would
        // leave the test at once.
        const bool ended = finished.wait(30000);
        QDir::setCurrent(startDir);
        QVERIFY(ended);

        // The copy lands below the program directory, so dest_path was resolved there, and in the
        // second row the image's path as well. The check after it makes sure that the starting
        // folder got no output of its own.
        QCOMPARE(dir.readFile(QStringLiteral("output/images/back.jpg")), QByteArray("JPEG"));
        QVERIFY(!QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("output"))));
        QCOMPARE(QString::fromLocal8Bit(dir.readFile(QStringLiteral("cwd.txt"))).trimmed(),
                 QFileInfo(dir.path()).canonicalFilePath());
    }

    void aProgramDirectoryWithSpacesRunsItsEngine()
    {
        FakePlatform fake;
        const TestProgramDir dir(QStringLiteral("Quake 3 Stats/Rosterpilot dir"));
        dir.writeConfig(BaseConfig);
        writeEngine(dir, Records);
        const QString enginePath = dir.file(programinfo::engineFileName());

        auto window = dir.openWindow(false);
        QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);
        window->statsRunner()->createStats();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        // The whole file is compared: a path split at its spaces would change the count or cut the
        // second line short.
        QCOMPARE(QString::fromLocal8Bit(dir.readFile(QStringLiteral("args.txt"))),
                 QStringLiteral("0\n%1\n").arg(enginePath));
    }
};

QTEST_MAIN(TestStatsRunner)
#include "tst_statsrunner.moc"
