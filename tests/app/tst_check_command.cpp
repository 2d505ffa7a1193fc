// The settings check from a shell: the built program without a display.
#include "ProgramRun.h"
#include "TestProgramDir.h"

#include "config/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The engine, one game log and the templates the settings name.
const QByteArray Passing = "[Main]\r\nsrc_path=templates\r\ndest_path=output\r\n"
                           "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n"
                           "[TEMPLATES]\r\nmain_templates_number=1\r\nmain_template0=stats\r\n"
                           "map_templates_number=0\r\ngame_templates_number=0\r\n";

// One game and one kill, in the form the engine's parser matches.
const QByteArray GameLog = "  0:00 InitGame: \\sv_hostname\\test\n"
                           "  0:05 Kill: 2 3 7: Anarki killed Sarge by MOD_ROCKET\n";

// Each edit is SECTION/KEY=VALUE, set in the passing settings.
void layOut(const TestProgramDir &dir, const QStringList &edits)
{
    // Fills a fresh directory with settings, game log, template and engine, so that a row without
    // edits has nothing to complain about. It needs a directory without an engine, because
    // QFile::copy does not overwrite.
    IniDocument cfg = IniDocument::fromBytes(Passing);
    for (const QString &edit : edits) {
        // The first slash and the first equals sign divide the edit, so the value may hold more of
        // either. In "Main/dest_path=games.log/out" they are at 4 and 14, which leaves 14 - 4 - 1
        // = 9 characters for dest_path.
        const qsizetype slash = edit.indexOf('/');
        const qsizetype equals = edit.indexOf('=');
        QVERIFY(
            cfg.setText(edit.left(slash).toLatin1(), edit.mid(slash + 1, equals - slash - 1), edit.mid(equals + 1)));
    }
    dir.writeConfig(cfg.toBytes());
    dir.writeFile(QStringLiteral("games.log"), GameLog);
    dir.writeFile(QStringLiteral("templates/stats.htmlt"), "<html></html>\n");
    QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), dir.file(QStringLiteral("scorekeep"))));
}

// Each line's severity and key, the message left out.
QStringList problemsIn(const QByteArray &output)
{
    QStringList lines;
    // The search for the closing colon starts at the bracket, because the severity has a colon of
    // its own. "warning: [HTML] bg_image: some text" is cut to "warning: [HTML] bg_image".
    for (const QByteArray &line : output.split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(line.left(line.indexOf(": ", line.indexOf("] "))));
    return lines;
}

} // namespace

// Runs the built program as a separate process and judges it by its exit status and by what it
// prints on each stream.
class TestCheckCommand : public QObject {
    Q_OBJECT
private slots:
    void check_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("passing") << QStringList() << 0 << QStringList{};
        // Warnings are listed but leave the status at 0; a single error makes it 1.
        QTest::newRow("a warning alone") << QStringList{"HTML/bg_image=back.jpg"} << 0
                                         << QStringList{"warning: [HTML] bg_image"};
        QTest::newRow("an error") << QStringList{"Main/src_path=gone"} << 1 << QStringList{"error: [Main] src_path"};
        // The expected order puts errors before warnings, whatever the order of the edits. An
        // output folder below games.log cannot exist because that is a file, and a count of 2
        // leaves logpath1 without an entry.
        QTest::newRow("errors and warnings") << QStringList{"Logs/number_of_logs=2", "Logs/logpath0=gone.log",
                                                            "Main/dest_path=games.log/out", "HTML/bg_image=back.jpg"}
                                             << 1
                                             << QStringList{"error: [Logs] logpath0", "error: [Main] dest_path",
                                                            "warning: [HTML] bg_image", "warning: [Logs] logpath1"};
    }
    void check()
    {
        QFETCH(QStringList, edits);
        QFETCH(int, status);
        QFETCH(QStringList, problems);
        TestProgramDir dir;
        layOut(dir, edits);
        const Ran ran = runProgram({QStringLiteral("--check"), dir.path()});
        QCOMPARE(ran.status, status);
        // With --check the problems are the program's answer and belong on standard output;
        // standard error has to stay empty.
        QCOMPARE(problemsIn(ran.out), problems);
        QVERIFY2(ran.err.isEmpty(), ran.err.constData());
    }

    void aFolderWithoutItsFileCannotBeChecked()
    {
        // layOut is not called here, so the directory has no settings file. The status of 65 keeps
        // this apart from the 1 that errors within the settings give.
        TestProgramDir dir;
        const Ran ran = runProgram({QStringLiteral("--check"), dir.path()});
        QCOMPARE(ran.status, 65);
        QVERIFY2(ran.err.contains("scorekeep.cfg does not exist"), ran.err.constData());
    }

    // The engine runs only without errors; the problems go to standard error.
    void runEngineCheckFirst_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("passing") << QStringList() << 0 << true << QStringList{};
        QTest::newRow("a warning alone") << QStringList{"HTML/bg_image=back.jpg"} << 0 << true
                                         << QStringList{"warning: [HTML] bg_image"};
        QTest::newRow("an error") << QStringList{"Main/src_path=gone"} << 1 << false
                                  << QStringList{"error: [Main] src_path"};
    }
    void runEngineCheckFirst()
    {
        QFETCH(QStringList, edits);
        QFETCH(int, status);
        QFETCH(bool, ran);
        QFETCH(QStringList, problems);
        TestProgramDir dir;
        layOut(dir, edits);
        // Here standard output is left to the engine, so the problems are looked for on standard
        // error.
        const Ran result = runProgram({QStringLiteral("--run-engine"), QStringLiteral("--check-first"), dir.path()});
        QCOMPARE(result.status, status);
        QCOMPARE(problemsIn(result.err), problems);
        // Two signs show whether the engine ran: its opening message and its main log file. The
        // settings do not mention use_main_log, so the default mask of 15 sends that message to
        // both places.
        QCOMPARE(result.out.contains("Scorekeep stand-in started"), ran);
        QCOMPARE(QFileInfo::exists(dir.file(QStringLiteral("scorekeep.log.txt"))), ran);
    }

    void checkFirstGoesWithRunEngine()
    {
        // The option is refused for want of its partner, so any existing folder will do and no
        // settings are laid out.
        const Ran ran = runProgram({QStringLiteral("--check-first"), QDir::tempPath()});
        QCOMPARE(ran.status, 2);
        QVERIFY2(ran.err.contains("--check-first goes with --run-engine."), ran.err.constData());
    }
};

// Gives the test a core application only, so it runs without a display, like the commands it
// starts.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_check_command.moc"
