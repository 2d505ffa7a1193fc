// The engine's window with real engine processes (shell scripts).

#include "FactoryFiles.h"
#include "FakePlatform.h"
#include "ScriptEngine.h"
#include "TestProgramDir.h"

#include "engine/EngineWindow.h"
#include "engine/StatsRunner.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

namespace {

// With these values the page of a run is out/stats.htm below the program directory: the folder
// from dest_path, the base name of main_template0 and the ending from file_ext. The rows of
// openStatisticsPage() and the file written in screenshot() rely on that path.
const QByteArray BaseConfig = "[Main]\r\ndest_path=out\r\n"
                              "[HTML]\r\nfile_ext=htm\r\n"
                              "[TEMPLATES]\r\nmain_templates_number=1\r\nmain_template0=templates/stats.htmlt\r\n";

// Waits for go.txt beside it (looking each second, for 60 seconds at most), then
// prints its last line.
const QByteArray WaitsForGo = "here=$(dirname \"$0\")\n"
                              "echo started\n"
                              "i=0\n"
                              "while [ ! -f \"$here/go.txt\" ] && [ $i -lt 60 ]; do sleep 1; i=$((i + 1)); done\n"
                              "echo done > \"$here/done.txt\"\n"
                              "echo finished\n";

// toPlainText() puts a line break between blocks and none after the last, so the expected texts in
// the tests end without one.
QString viewText(const EngineWindow *window) { return window->outputView()->toPlainText(); }

} // namespace

// Most tests here take the same path: openWith() puts a shell script in the engine's place and
// opens the main window, createStats() starts the script, and the checks read the engine window's
// view, state line and buttons. Scripts that must still be running while a test looks are built on
// WaitsForGo and go on after letGo(). The tests that make an EngineWindow of their own use no
// process and play the runner's part: runStarted(), then appendOutput(), then runEnded().
class TestEngineWindow : public QObject {
    Q_OBJECT
private:
    // Holds the script and the files it exchanges with the tests: go.txt, done.txt and signal.txt.
    // It has to outlive m_window, which works in this directory.
    std::unique_ptr<TestProgramDir> m_dir;
    std::unique_ptr<frmMain> m_window;

    // Usable only after openWith(), since m_window is empty until then.
    StatsRunner *runner() const { return m_window->statsRunner(); }
    // May be null until a run has brought the window up, so tests that do not wait for the end of
    // a run check the pointer before they use it.
    EngineWindow *engineWindow() const { return runner()->engineWindow(); }

    // All files are in place before the main window opens. The template may be empty because the
    // scripts do not read it; it exists since BaseConfig names it.
    void openWith(const QByteArray &engine)
    {
        writeScriptEngine(*m_dir, engine);
        writeFactoryFiles(*m_dir);
        m_dir->writeFile(QStringLiteral("templates/stats.htmlt"), "");
        m_window = m_dir->openWindow();
    }
    // One whole run; false when it did not end in time.
    bool runToEnd(int timeoutMs = 20000)
    {
        // wait() counts only a signal that arrives while it turns the event loop, so nothing that
        // turns the loop may come between createStats() and wait(). A test that has to look at the
        // window in between keeps a spy of its own.
        QSignalSpy finished(runner(), &StatsRunner::runFinished);
        runner()->createStats();
        return finished.wait(timeoutMs);
    }
    // The script looks for this file once a second, so it may go on up to about a second after the
    // call. Callers have to wait for the end of the run.
    void letGo() const { m_dir->writeFile(QStringLiteral("go.txt"), ""); }

private slots:
    void initTestCase() { isolateUserSettings(); }
    void init()
    {
        m_dir = std::make_unique<TestProgramDir>();
        m_dir->writeConfig(BaseConfig);
    }
    void cleanup()
    {
        // A failed check leaves its test at once, perhaps with a script still waiting. Without
        // go.txt that script would go on polling for up to 60 seconds. The file must be written
        // while the directory still exists.
        if (m_dir)
            letGo();
        // The window goes first, so that it does not outlive the directory it was opened on.
        m_window.reset();
        m_dir.reset();
    }

    void opensWithTheFocusAndShowsBothStreamsInOrder()
    {
        FakePlatform fake;
        openWith("echo one\necho two >&2\necho three\nprintf 'four, no line break'\n");
        // There is no run to show yet. theViewMenuReopensTheLastRun() checks the other half, that
        // a run enables the entry.
        QVERIFY(!m_window->findChild<QAction *>(QStringLiteral("mnuViewEngineOutput"))->isEnabled());
        QVERIFY(runToEnd());
        EngineWindow *window = engineWindow();
        QVERIFY(window && window->isVisible());
        // The window system hands over the focus some time after the window is shown, so this
        // waits for it instead of asking once.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Scorekeep"));
        QVERIFY(!window->isModal());
        QVERIFY(window->outputView()->isReadOnly());
        // QFontInfo tells about the font really in use, while QFont would only repeat what was
        // asked for.
        QVERIFY(QFontInfo(window->outputView()->font()).fixedPitch());
        // "two" goes to standard error and still has to stand between its neighbours, which two
        // streams read separately could not promise. The last line has no line break and must be
        // shown all the same once the run is over.
        QCOMPARE(viewText(window), QStringLiteral("one\ntwo\nthree\nfour, no line break"));
        QCOMPARE(m_window->statusText(), QStringLiteral("Statistics Generated."));
    }

    void saysHowTheEngineEnded_data()
    {
        QTest::addColumn<QByteArray>("engine");
        QTest::addColumn<QString>("endLine"); // a pattern
        // The patterns leave the last digit of the seconds open, so a slow start does not fail the
        // row: anything from 0:00 to 0:09 fits.
        QTest::newRow("exit code 0") << QByteArray("exit 0\n") << "^Finished after 0:0\\d \\(exit code 0\\)$";
        QTest::newRow("exit code 3") << QByteArray("exit 3\n") << "^Ended with exit code 3 after 0:0\\d$";
        // The shell kills itself, so the process ends by a signal and has no exit code of its own.
        // The pattern allows further words between the signal number and "after".
        QTest::newRow("killed by a signal") << QByteArray("kill -9 $$\n") << "^Ended by signal 9\\b.* after 0:0\\d$";
    }
    void saysHowTheEngineEnded()
    {
        QFETCH(QByteArray, engine);
        QFETCH(QString, endLine);
        FakePlatform fake;
        openWith(engine);
        // Only the time limit can make this false: a failing or killed engine has to lead to
        // runFinished just as a good one does.
        QVERIFY(runToEnd());
        const QString shown = engineWindow()->stateText();
        QVERIFY2(QRegularExpression(endLine).match(shown).hasMatch(), qPrintable(shown));
        QVERIFY(!engineWindow()->stopButton()->isEnabled());
        // The status bar does not judge the engine's outcome.
        QCOMPARE(m_window->statusText(), QStringLiteral("Statistics Generated."));
    }

    void theElapsedTimeAdvancesWhileTheEngineRuns()
    {
        FakePlatform fake;
        openWith(WaitsForGo);
        QSignalSpy finished(runner(), &StatsRunner::runFinished);
        runner()->createStats();
        // The macro evaluates the whole condition again and again while events are handled, so the
        // null check is needed in every round until the window is there.
        QTRY_VERIFY_WITH_TIMEOUT(engineWindow() && engineWindow()->isVisible(), 30000);
        // Patterns, not exact seconds: a loaded machine may skip one.
        const auto shows = [this](const QString &pattern) {
            // Reads the state line afresh at each call, which lets the retrying macros below poll
            // it.
            return QRegularExpression(pattern).match(engineWindow()->stateText()).hasMatch();
        };
        QVERIFY2(shows(QStringLiteral("^Running for 0:0\\d$")), qPrintable(engineWindow()->stateText()));
        QVERIFY(engineWindow()->stopButton()->isEnabled());
        // 0:00 does not fit this pattern, so a match proves that the clock has moved since the
        // start.
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("^Running for 0:0[1-9]$")), 30000);
        const QString first = engineWindow()->stateText();
        QTRY_VERIFY_WITH_TIMEOUT(
            engineWindow()->stateText() != first && shows(QStringLiteral("^Running for 0:[0-5]\\d$")), 30000);
        // Comparing the texts compares the times, because both have the same length and differ
        // only in the digits: "Running for 0:03" sorts before "Running for 0:04". The pattern
        // above keeps the second text below one minute, where this holds.
        QVERIFY2(engineWindow()->stateText() > first, qPrintable(engineWindow()->stateText()));
        letGo();
        QVERIFY(finished.wait(30000));
        QVERIFY(engineWindow()->stateText().startsWith(QStringLiteral("Finished after 0:0")));
    }

    void aFloodOfOutputKeepsTheWindowAnsweringAndTheLastLines()
    {
        FakePlatform fake;
        // Long enough to last many turns of the event loop, also on a fast machine.
        openWith("seq 1 1000000 | sed 's/^/line /'\n");
        // The event loop goes on turning while the flood comes in: a timer fires
        // again and again. Counted, not timed, with a wide bound: a loaded machine
        // makes every turn slower, a window that reads the flood in one go stops them.
        int fired = 0;
        // Shares the thread with the window, so its timeouts can only be delivered when the
        // window's work returns to the event loop.
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++fired; });
        QElapsedTimer clock;
        clock.start();
        timer.start(20);
        QVERIFY(runToEnd(120000));
        // The last lines may still be on their way into the view after the run ends.
        QTRY_VERIFY_WITH_TIMEOUT(engineWindow()->caughtUp(), 60000);
        timer.stop();
        const qint64 took = clock.elapsed();
        // A 20 ms timer could fire 50 times a second, and the check asks for two: after 10000 ms
        // at least 20 of some 500 possible times. The lower limit of 5 keeps the check meaningful
        // when the run is very short.
        QVERIFY2(fired >= qMax<qint64>(5, took / 500),
                 qPrintable(QStringLiteral("%1 times in %2 ms").arg(fired).arg(took)));

        const QPlainTextEdit *view = engineWindow()->outputView();
        QCOMPARE(view->blockCount(), EngineWindow::MaxLines);
        // Of 1000000 lines the newest 10000 stay, so the first one left is 1000000 - 10000 + 1 =
        // 990001. The number is written out and has to change together with
        // EngineWindow::MaxLines.
        QCOMPARE(view->document()->firstBlock().text(), QStringLiteral("line 990001"));
        QCOMPARE(view->document()->lastBlock().text(), QStringLiteral("line 1000000"));
        QVERIFY(!engineWindow()->droppedText().isEmpty());
    }

    // Fed directly: what the view shows of bytes that arrive in any number of reads.
    void controlCharactersAreShownAsReplacements_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("shown");
        const QString r(QChar::ReplacementCharacter);
        // The length is given because a QByteArray made from the bare literal would end at the
        // NUL.
        QTest::newRow("NUL") << QByteArray("a\0b\n", 4) << "a" + r + "b";
        // Only the escape character itself is replaced; the rest of the sequence is printable and
        // stays as text, without any effect on the font.
        QTest::newRow("escape sequence") << QByteArray("\x1b[1mbold\n") << r + "[1mbold";
        QTest::newRow("bell, backspace, form feed") << QByteArray("\a\b\fx\n") << r + r + r + "x";
        // Fed byte by byte, CR and LF arrive in separate reads and must still make one line end,
        // with no replacement character for the CR.
        QTest::newRow("tab kept, CR LF ends a line") << QByteArray("a\tb\r\nc\n") << "a\tb\nc";
        // The last two bytes are one UTF-8 character, U+00E9. They come in two reads, so the first
        // has to be held back until the second is there.
        QTest::newRow("DEL and others kept") << QByteArray("\x7f\xc3\xa9\n") << QString(QChar(0x7f)) + QChar(0xe9);
    }
    void controlCharactersAreShownAsReplacements()
    {
        QFETCH(QByteArray, output);
        QFETCH(QString, shown);
        EngineWindow window;
        window.runStarted();
        for (char byte : output) // one read per byte: nothing depends on where a read ends
            window.appendOutput(QByteArray(1, byte));
        // Ending the run also shows what was still held back. For output this small that happens
        // within the call, which is why caughtUp() is asked once and not polled.
        window.runEnded(EngineWindow::End::Exited, 0);
        QVERIFY(window.caughtUp());
        QCOMPARE(viewText(&window), shown);
    }

    void onlyTheNewestLinesAreKept_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("reads");
        QTest::newRow("fewer than kept, in one read") << 500 << 1;
        QTest::newRow("exactly as many as kept") << int(EngineWindow::MaxLines) << 3;
        // The odd 7 keeps the total from being a multiple of the limit, so a view that dropped
        // only whole blocks of MaxLines lines would show the wrong first line.
        QTest::newRow("far more, in one read") << 3 * EngineWindow::MaxLines + 7 << 1;
        QTest::newRow("far more, in many reads") << 3 * EngineWindow::MaxLines + 7 << 97;
    }
    void onlyTheNewestLinesAreKept()
    {
        QFETCH(int, lines);
        QFETCH(int, reads);
        EngineWindow window;
        window.runStarted();
        QByteArray output;
        for (int i = 1; i <= lines; ++i)
            output += "line " + QByteArray::number(i) + '\n';
        // The + 1 makes the step large enough that no more than the wanted number of reads
        // results: 500 lines are 4392 bytes, and with one read the step of 4393 covers them all.
        // With more reads the cuts fall anywhere, also inside a line.
        const qsizetype step = output.size() / reads + 1;
        // The first read and every fourth after it wait for the view; those between pile up. So
        // output meets both a view that is idle and one that is behind.
        for (qsizetype at = 0; at < output.size(); at += step) {
            window.appendOutput(output.mid(at, step));
            // The chunks reach the view while the output goes on.
            if (at % (4 * step) == 0)
                QTRY_VERIFY(window.caughtUp());
        }
        QTRY_VERIFY(window.caughtUp());
        const QTextDocument *document = window.outputView()->document();
        const int kept = qMin(lines, int(EngineWindow::MaxLines));
        // The output ends with a line break, and that break must not count as an empty line of its
        // own.
        QCOMPARE(document->blockCount(), kept);
        QCOMPARE(document->firstBlock().text(), QStringLiteral("line %1").arg(lines - kept + 1));
        QCOMPARE(document->lastBlock().text(), QStringLiteral("line %1").arg(lines));
        // The limit itself still fits: exactly MaxLines lines drop nothing, so no text about
        // dropped lines may appear.
        QCOMPARE(window.droppedText().isEmpty(), lines <= EngineWindow::MaxLines);
    }

    // More than one chunk still waiting when the run ends: the rest follows in
    // order, and a note of the program's own comes below the engine's last line.
    void whatWaitsAtTheEndFollowsInOrderBeforeANote()
    {
        EngineWindow window;
        window.runStarted();
        QByteArray output;
        for (int i = 1; i <= 2 * EngineWindow::MaxLines; ++i)
            output += "line " + QByteArray::number(i) + '\n';
        window.appendOutput(output);
        // No event is handled between these three calls, so the end and the note both arrive while
        // output is still waiting. The note has to queue behind that output.
        window.runEnded(EngineWindow::End::Exited, 0);
        window.appendNote(QStringLiteral("note"));
        QTRY_VERIFY(window.caughtUp());
        const QTextDocument *document = window.outputView()->document();
        QCOMPARE(document->blockCount(), int(EngineWindow::MaxLines));
        // The note takes up one of the kept lines: 2 * MaxLines lines and the note make one more
        // than twice the limit, so the first MaxLines + 1 go and the next one leads.
        QCOMPARE(document->firstBlock().text(), QStringLiteral("line %1").arg(EngineWindow::MaxLines + 2));
        QCOMPARE(document->lastBlock().previous().text(), QStringLiteral("line %1").arg(2 * EngineWindow::MaxLines));
        QCOMPARE(document->lastBlock().text(), QStringLiteral("note"));
    }

    void aLineThatNeverEndsIsShownInPieces()
    {
        EngineWindow window;
        window.runStarted();
        // Two full pieces and a rest of 100. Each NUL becomes exactly one replacement character,
        // so the bytes sent can be compared with the characters shown.
        const int size = 2 * EngineWindow::MaxLineLength + 100;
        window.appendOutput(QByteArray(size, '\0'));
        QTRY_VERIFY(window.caughtUp());
        // Only the full pieces are in the view. The 100 characters left over are held, because
        // more of the same line could follow.
        QCOMPARE(window.outputView()->document()->blockCount(), 2);
        window.runEnded(EngineWindow::End::Exited, 0);
        const QStringList shown = viewText(&window).split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), 3);
        // Joined without the breaks, the pieces must give the input again, so nothing was lost or
        // doubled at a cut.
        QCOMPARE(shown.join(QString()), QString(size, QChar(QChar::ReplacementCharacter)));
        QCOMPARE(shown.last().size(), 100);
    }

    void theViewFollowsTheEndUnlessScrolledUp()
    {
        FakePlatform fake;
        openWith("seq 1 300\n" + WaitsForGo);
        QSignalSpy finished(runner(), &StatsRunner::runFinished);
        runner()->createStats();
        // Once "started" is the last line the script prints nothing more until letGo(), so the
        // scroll bar stands still while it is examined.
        QTRY_VERIFY_WITH_TIMEOUT(engineWindow() && viewText(engineWindow()).endsWith(QStringLiteral("started")), 30000);
        QScrollBar *bar = engineWindow()->outputView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // Acts as a reader who has scrolled up. The line "finished", which comes after letGo(),
        // must not pull the view away from here.
        bar->setValue(10);
        letGo();
        QVERIFY(finished.wait(30000));
        QCOMPARE(bar->value(), 10);
    }

    void outputThatIsNotUtf8IsShown()
    {
        FakePlatform fake;
        // A broken byte pair, then a two-byte character cut between two writes.
        openWith("printf 'bad \\377\\376 bytes\\n'\nprintf 'cut \\303'\nsleep 1\nprintf '\\251 whole\\n'\n");
        QVERIFY(runToEnd());
        const QString text = viewText(engineWindow());
        // How many replacement characters two broken bytes give is left open; only the text around
        // them is fixed, and that there is at least one.
        QVERIFY2(text.startsWith(QStringLiteral("bad ")) && text.contains(QStringLiteral(" bytes\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QChar(QChar::ReplacementCharacter)));
        // Octal 303 and 251 are the bytes C3 and A9 of one character. The sleep in the script puts
        // them into separate writes, so decoding each read alone would break the character.
        QVERIFY2(text.endsWith(QString::fromUtf8("cut \xC3\xA9 whole")), qPrintable(text));
    }

    void theViewMenuReopensTheLastRun()
    {
        FakePlatform fake;
        openWith("echo kept\n");
        QVERIFY(runToEnd());
        // Closing only hides the window: the object and its text have to survive, since the menu
        // entry shows them again below.
        engineWindow()->close();
        QVERIFY(!engineWindow()->isVisible());
        QAction *entry = m_window->findChild<QAction *>(QStringLiteral("mnuViewEngineOutput"));
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QVERIFY(engineWindow()->isVisible());
        QCOMPARE(viewText(engineWindow()), QStringLiteral("kept"));
    }

    void closingTheWindowDuringARunLeavesTheEngineRunning()
    {
        FakePlatform fake;
        openWith(WaitsForGo);
        QSignalSpy finished(runner(), &StatsRunner::runFinished);
        runner()->createStats();
        QTRY_VERIFY_WITH_TIMEOUT(engineWindow() && engineWindow()->isVisible(), 30000);
        engineWindow()->close();
        // An engine stopped by the close could not write done.txt after the go below.
        QVERIFY(runner()->isBusy());
        letGo();
        QVERIFY(finished.wait(30000));
        QCOMPARE(m_dir->readFile(QStringLiteral("done.txt")), QByteArray("done\n"));
        // "finished" was printed after the close, so a closed window must go on taking output.
        QVERIFY(viewText(engineWindow()).endsWith(QStringLiteral("finished")));
    }

    // The engine notes the TERM it gets; one that goes on after it is killed
    // once the grace period is over.
    void stopEndsTheEngine_data()
    {
        QTest::addColumn<bool>("ignoresTerm");
        QTest::newRow("ends on SIGTERM") << false;
        QTest::newRow("ignores SIGTERM, killed") << true;
    }
    void stopEndsTheEngine()
    {
        QFETCH(bool, ignoresTerm);
        FakePlatform fake;
        // This ends up inside the single quotes of the trap command, so the shell expands $0 only
        // when the signal arrives. The inner double quotes keep a path with blanks in one piece.
        const QByteArray noteTerm = "echo TERM > \"$(dirname \"$0\")/signal.txt\"";
        // 143 is 128 + 15, the shell's usual code for an end by SIGTERM. Without the exit the
        // script returns to its loop after the note, which is how it ignores the signal.
        openWith("trap '" + noteTerm + (ignoresTerm ? "" : "; exit 143") + "' TERM\n" + WaitsForGo);
        runner()->setStopGraceMs(3600 * 1000); // no kill while the test looks
        QSignalSpy finished(runner(), &StatsRunner::runFinished);
        runner()->createStats();
        // The trap is set before "started" is printed, so from here on a TERM is sure to be noted.
        QTRY_VERIFY_WITH_TIMEOUT(engineWindow() && viewText(engineWindow()).contains(QStringLiteral("started")), 30000);
        engineWindow()->stopButton()->click();
        // A shell runs a trap only after its current command, so the note may come up to one sleep
        // of a second after the click.
        QTRY_COMPARE_WITH_TIMEOUT(m_dir->readFile(QStringLiteral("signal.txt")), QByteArray("TERM\n"), 30000);
        if (ignoresTerm) {
            QVERIFY(runner()->isBusy());
            // Has to take effect on a grace period that is already running, not just on the next
            // stop.
            runner()->setStopGraceMs(0); // the grace period is over
        }
        // The run may have ended during the polling above, and then wait() would look for a second
        // signal. The count also sees one that has already come.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        // The same text in both rows: a stop the user asked for is not reported as exit code 143
        // or as an end by a signal.
        QCOMPARE(engineWindow()->stateText(), QStringLiteral("Stopped"));
        // The script writes done.txt after its loop, so a missing file shows that it never got
        // that far.
        QVERIFY(!QFileInfo::exists(m_dir->file(QStringLiteral("done.txt"))));
        QVERIFY(!engineWindow()->pageButton()->isEnabled());
        QCOMPARE(m_window->statusText(), QStringLiteral("Statistics Generated."));
    }

    void closingTheMainWindowDuringARunAsks_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop the engine") << true;
        QTest::newRow("leave it running") << false;
    }
    void closingTheMainWindowDuringARunAsks()
    {
        QFETCH(bool, stop);
        FakePlatform fake;
        // Set beforehand because the question is asked and answered inside close().
        fake.messageAnswers = {stop ? platform::MsgAnswer::Yes : platform::MsgAnswer::No};
        openWith(WaitsForGo);
        QSignalSpy finished(runner(), &StatsRunner::runFinished);
        runner()->createStats();
        QTRY_VERIFY_WITH_TIMEOUT(engineWindow() && viewText(engineWindow()).contains(QStringLiteral("started")), 30000);

        m_window->close();
        QCOMPARE(fake.messageBoxes.size(), 1);
        QCOMPARE(fake.messageBoxes.first().icon, platform::MsgIcon::Question);
        QCOMPARE(fake.messageBoxes.first().buttons, platform::MsgButtons::YesNo);
        // Holds for both answers: the main window goes at once, even though the engine has not
        // ended yet or is left to run.
        QVERIFY(!m_window->isVisible());
        if (stop) {
            QVERIFY(finished.wait(30000));
            QCOMPARE(engineWindow()->stateText(), QStringLiteral("Stopped"));
            QVERIFY(!engineWindow()->isVisible());
            QVERIFY(!QFileInfo::exists(m_dir->file(QStringLiteral("done.txt"))));
        } else {
            // When the engine is left running, its window has to stay, as the only place where the
            // run can still be followed.
            QVERIFY(engineWindow()->isVisible());
            QVERIFY(finished.isEmpty()); // and done.txt below shows the engine was not stopped
            letGo();
            QVERIFY(finished.wait(30000));
            QCOMPARE(m_dir->readFile(QStringLiteral("done.txt")), QByteArray("done\n"));
        }
    }

    void closingTheMainWindowWhenIdleClosesTheEngineWindow()
    {
        FakePlatform fake;
        openWith("echo idle\n");
        QVERIFY(runToEnd());
        QVERIFY(engineWindow()->isVisible());
        m_window->close();
        QVERIFY(fake.messageBoxes.isEmpty());
        QVERIFY(!engineWindow()->isVisible());
    }

    void openStatisticsPage_data()
    {
        QTest::addColumn<QByteArray>("engine");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("target"); // in the program directory
        QTest::newRow("page written") << QByteArray("mkdir -p out\necho page > out/stats.htm\n") << true << true
                                      << "out/stats.htm";
        // With only the folder there, the button stays usable and opens the folder instead of the
        // page.
        QTest::newRow("no page, the folder") << QByteArray("mkdir -p out\n") << true << true << "out";
        QTest::newRow("opening fails") << QByteArray("mkdir -p out\necho page > out/stats.htm\n") << false << true
                                       << "out/stats.htm";
        // After a failed run the button is disabled and the test returns before the click, so the
        // other two values are not used.
        QTest::newRow("engine failed") << QByteArray("exit 3\n") << true << false << "";
    }
    void openStatisticsPage()
    {
        QFETCH(QByteArray, engine);
        QFETCH(bool, opens);
        QFETCH(bool, available);
        QFETCH(QString, target);
        FakePlatform fake;
        fake.openUrlResult = opens;
        openWith(engine);
        QVERIFY(runToEnd());
        QPushButton *page = engineWindow()->pageButton();
        QCOMPARE(page->isEnabled(), available);
        if (!available)
            return;
        page->click();
        const QString path = m_dir->file(target);
        // Exactly one address is asked for, also when opening it fails: there is no second try
        // with the folder.
        QCOMPARE(fake.urls, QStringList{QUrl::fromLocalFile(path).toString()});
        QCOMPARE(fake.messageBoxes.size(), opens ? 0 : 1);
        if (!opens)
            QVERIFY(fake.messageBoxes.first().text.contains(path));
    }

    // Writes the window during a run and after it as PNGs when RP_SCREENSHOT_DIR names a folder.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("RP_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("RP_SCREENSHOT_DIR not set");
        FakePlatform fake;
        openWith("echo '[main] Scorekeep stand-in started.'\n"
                 "echo '[logparser] Read games.log: 1200 lines, 4 games, 311 kills.'\n"
                 "echo '[logparser] SEVERE: Cannot read game log missing.log' >&2\n"
                 + WaitsForGo);
        QSignalSpy finished(runner(), &StatsRunner::runFinished);
        runner()->createStats();
        QTRY_VERIFY_WITH_TIMEOUT(engineWindow() && viewText(engineWindow()).endsWith(QStringLiteral("started")), 30000);
        // Waits until the clock has left 0:00, so that the first picture shows a run under way.
        QTRY_VERIFY_WITH_TIMEOUT(
            QRegularExpression(QStringLiteral("^Running for 0:0[1-9]$")).match(engineWindow()->stateText()).hasMatch(),
            30000);
        QVERIFY(engineWindow()->grab().save(QDir(dir).filePath(QStringLiteral("frmEngine-running.png"))));
        // The script writes no page, so the test does it, before letGo() lets the run end.
        m_dir->writeFile(QStringLiteral("out/stats.htm"), "page");
        letGo();
        QVERIFY(finished.wait(30000));
        QVERIFY(engineWindow()->grab().save(QDir(dir).filePath(QStringLiteral("frmEngine-finished.png"))));
    }
};

// The tests need widgets, so the macro has to set up a full application object. The moc file is
// included because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestEngineWindow)
#include "tst_enginewindow.moc"
