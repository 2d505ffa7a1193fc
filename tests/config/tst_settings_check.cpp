/*
 * Runs the settings check on real folders and compares the problems it reports. Except in the
 * demo's test, a slot lays out a folder that passes, reads the passing settings into an
 * IniDocument and, in the tables, lets a Fault spoil the document or the files before the check
 * runs. The files must be laid out first, because some faults delete or alter them. Problems are
 * turned into short texts for the comparison, so severity, place and order all count.
 */
#include "TestFiles.h"
#include "TestProgramDir.h"
#include "Unprivileged.h"

#include "config/IniDocument.h"
#include "config/SettingsCheck.h"
#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>
#include <limits>

using settingscheck::Problem;
using settingscheck::Severity;

namespace {

// A folder that passes: the engine, one game log, one template of each kind.
const QByteArray Passing = "[Main]\r\n"
                           "use_cust_rank=0\r\ncust_rank_template=custrank.htmlt\r\n"
                           "src_path=templates\r\ndest_path=output\r\ndb_path=database\r\nuse_db=0\r\n"
                           "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\nlogtype0=1000\r\n"
                           "[HTML]\r\nbg_image=\r\n"
                           "[KILL TABLES]\r\nhilite_levels=1\r\nhilite_level0=100\r\nhilite_color0=#00ff00\r\n"
                           "[TEMPLATES]\r\nmain_templates_number=2\r\nmain_template0=stats\r\n"
                           "main_template1=players.htmlt\r\n"
                           "map_templates_number=0\r\ngame_templates_number=0\r\n"
                           "gamelist_template=gamelist\r\n";

// A change to the passing folder: to its file (section, key, value) or to its files.
using Fault = std::function<void(IniDocument &, const TestProgramDir &)>;

// Returns a change that is made only when the fault is called, after the folder is laid out. The
// lambda copies the three pointers, not the text behind them, so the arguments must outlive it;
// string literals do.
Fault set(const char *section, const char *key, const char *value)
{
    // A failing QVERIFY returns from this lambda only. The failure is recorded, but the slot that
    // called the fault runs on.
    return [=](IniDocument &cfg, const TestProgramDir &) { QVERIFY(cfg.setValue(section, key, value)); };
}

// Applies the faults in the order of the list, each on what the one before left. The list is
// copied into the lambda, so a temporary list may be passed.
Fault both(const QList<Fault> &faults)
{
    return [=](IniDocument &cfg, const TestProgramDir &dir) {
        for (const Fault &fault : faults)
            fault(cfg, dir);
    };
}

// One source for the name, so that the file laid out, the path given to the check and the expected
// text agree.
QString engineName() { return programinfo::engineFileName(); }
QString enginePath(const TestProgramDir &dir) { return dir.file(engineName()); }

// Makes the files that the passing settings need. It makes no output or database folder and no
// custrank.htmlt; the check passes without that template because use_cust_rank is 0.
void layOut(const TestProgramDir &dir)
{
    dir.writeFile(engineName(), "#!/bin/sh\nexit 0\n");
    // Without the right to execute, the check reports the engine as an error. The rights for
    // others matter where the check runs as another user, in the test of the output folder that
    // takes no file.
    QVERIFY(QFile::setPermissions(dir.file(engineName()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                              | QFile::ReadOther | QFile::ExeOther));
    dir.writeFile(QStringLiteral("games.log"), "  0:00 InitGame: \\mapname\\q3dm17\n");
    // The settings name stats without a suffix and players.htmlt with one. Both must be found, so
    // the check has to add the suffix where it is lacking.
    for (const char *name : {"templates/stats.htmlt", "templates/players.htmlt", "templates/gamelist.htmlt"})
        dir.writeFile(QString::fromLatin1(name), "<html></html>\n");
}

// "error [Logs] logpath0" for each problem, in the order found.
QStringList described(const QList<Problem> &problems)
{
    QStringList lines;
    for (const Problem &problem : problems)
        lines << (problem.severity == Severity::Error ? QStringLiteral("error ") : QStringLiteral("warning "))
                     + settingscheck::settingName(problem);
    return lines;
}

// Sets the two paths only and leaves minimumFreeBytes at its default; findsEachFault overrides it.
settingscheck::EngineFolder folderOf(const TestProgramDir &dir) { return {dir.path(), enginePath(dir)}; }

} // namespace

// The lists are compared whole: a problem too many, one missing or a changed order fails the row.
class TestSettingsCheck : public QObject {
    Q_OBJECT
private slots:
    // One fault a folder, and all of them at once: what is found, how bad, where.
    void findsEachFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<qint64>("minimumFree");
        QTest::addColumn<QStringList>("expected");
        // 10485760 bytes. The disk with the temporary folder must have that much free, or even the
        // passing row would get a warning for dest_path.
        const qint64 tenMb = 10 * 1024 * 1024;
        const Fault none = [](IniDocument &, const TestProgramDir &) {};
        const Fault noEngine = [](IniDocument &, const TestProgramDir &dir) {
            QVERIFY(QFile::remove(dir.file(engineName())));
        };
        const Fault plainEngine = [](IniDocument &, const TestProgramDir &dir) {
            QVERIFY(QFile::setPermissions(dir.file(engineName()), QFile::ReadOwner | QFile::WriteOwner));
        };
        // The path exists but is no file, which has to be as much an error as a missing log.
        const Fault logIsFolder = [](IniDocument &cfg, const TestProgramDir &dir) {
            QVERIFY(QDir().mkpath(dir.file(QStringLiteral("logs"))));
            QVERIFY(cfg.setValue("Logs", "logpath0", "logs"));
        };
        // A second section is appended as bytes, in another case, and counts as a repeat of [Logs]
        // logpath0. other.log does not exist, yet only the repeat is expected as a problem, so the
        // first line is the one whose value is checked.
        const Fault twiceInLogs = [](IniDocument &cfg, const TestProgramDir &) {
            cfg = IniDocument::fromBytes(cfg.toBytes() + "[LOGS]\r\nLOGPATH0=other.log\r\n");
        };
        const Fault twiceInUserVars = [](IniDocument &cfg, const TestProgramDir &) {
            cfg = IniDocument::fromBytes(cfg.toBytes() + "[USER VARS]\r\ntitle=One\r\ntitle = Two\r\n");
        };

        QTest::newRow("passing") << none << tenMb << QStringList{};
        QTest::newRow("no engine") << noEngine << tenMb << QStringList{"error " + engineName()};
        QTest::newRow("engine not executable") << plainEngine << tenMb << QStringList{"error " + engineName()};
        QTest::newRow("game log missing")
            << set("Logs", "logpath0", "gone.log") << tenMb << QStringList{"error [Logs] logpath0"};
        QTest::newRow("game log is a folder") << logIsFolder << tenMb << QStringList{"error [Logs] logpath0"};
        QTest::newRow("game log without a name")
            << set("Logs", "logpath0", "") << tenMb << QStringList{"error [Logs] logpath0"};
        // A count without its entry is only a warning, whereas an entry whose file is missing is
        // an error. The missing entry is named by its own key, logpath1, not by the count.
        QTest::newRow("count past the entries")
            << set("Logs", "number_of_logs", "2") << tenMb << QStringList{"warning [Logs] logpath1"};
        QTest::newRow("entry past the count")
            << set("Logs", "logpath1", "games.log") << tenMb << QStringList{"warning [Logs] logpath1"};
        // Two warnings: one for the count itself, and one for logpath0, which now lies past the
        // count, just as logpath1 does in the row before.
        QTest::newRow("no game logs") << set("Logs", "number_of_logs", "0") << tenMb
                                      << QStringList{"warning [Logs] number_of_logs", "warning [Logs] logpath0"};
        // If the count cannot be read, only the count is reported; logpath0 is not called an entry
        // past the end.
        QTest::newRow("count not a number")
            << set("Logs", "number_of_logs", "one") << tenMb << QStringList{"warning [Logs] number_of_logs"};
        // One error stands for the whole folder. The templates in it are missing too but are not
        // reported one by one.
        QTest::newRow("template folder missing")
            << set("Main", "src_path", "gone") << tenMb << QStringList{"error [Main] src_path"};
        QTest::newRow("template missing") << set("TEMPLATES", "main_template1", "nobody") << tenMb
                                          << QStringList{"warning [TEMPLATES] main_template1"};
        QTest::newRow("single template missing") << set("TEMPLATES", "gamelist_template", "lists/gamelist") << tenMb
                                                 << QStringList{"warning [TEMPLATES] gamelist_template"};
        QTest::newRow("custom-rank template missing, ranking on")
            << set("Main", "use_cust_rank", "1") << tenMb << QStringList{"warning [Main] cust_rank_template"};
        // games.log is a file, so no folder can be made below it.
        QTest::newRow("output folder under a file")
            << set("Main", "dest_path", "games.log/output") << tenMb << QStringList{"error [Main] dest_path"};
        // Neither new nor new/output exists, but both could be made, so this is no problem.
        QTest::newRow("output folder still to be made")
            << set("Main", "dest_path", "new/output") << tenMb << QStringList{};
        QTest::newRow("database folder under a file, database on")
            << both({set("Main", "db_path", "games.log/db"), set("Main", "use_db", "1")}) << tenMb
            << QStringList{"error [Main] db_path"};
        // The same bad path as in the row before; with use_db at 0 it is not looked at.
        QTest::newRow("database folder under a file, database off")
            << set("Main", "db_path", "games.log/db") << tenMb << QStringList{};
        QTest::newRow("background image missing")
            << set("HTML", "bg_image", " pictures\\back.jpg ") << tenMb << QStringList{"warning [HTML] bg_image"};
        // No disk has this many bytes free, so the warning comes on any machine.
        QTest::newRow("little free space")
            << none << std::numeric_limits<qint64>::max() << QStringList{"warning [Main] dest_path"};
        QTest::newRow("key twice in a section") << twiceInLogs << tenMb << QStringList{"warning [Logs] logpath0"};
        QTest::newRow("user variable twice") << twiceInUserVars << tenMb << QStringList{"warning [USER VARS] title"};

        // logpath0 appears twice, as an error for its missing file and as a warning for its second
        // line. The free-space limit cannot be met here either, but no warning is expected for it,
        // since dest_path already has an error. The missing template folder again hides its
        // templates.
        QTest::newRow("all at once") << both(
            {noEngine, set("Logs", "logpath0", "gone.log"), set("Logs", "number_of_logs", "2"),
             set("Main", "src_path", "gone"), set("Main", "dest_path", "games.log/output"), set("Main", "use_db", "1"),
             set("Main", "db_path", "games.log/db"), set("HTML", "bg_image", "back.jpg"), twiceInLogs})
                                     << std::numeric_limits<qint64>::max()
                                     << QStringList{"error " + engineName(),   "error [Logs] logpath0",
                                                    "error [Main] src_path",   "error [Main] dest_path",
                                                    "error [Main] db_path",    "warning [HTML] bg_image",
                                                    "warning [Logs] logpath1", "warning [Logs] logpath0"};
    }
    void findsEachFault()
    {
        QFETCH(Fault, fault);
        QFETCH(qint64, minimumFree);
        QFETCH(QStringList, expected);
        TestProgramDir dir;
        layOut(dir);
        IniDocument cfg = IniDocument::fromBytes(Passing);
        fault(cfg, dir);
        // Taken after the fault, because a fault may itself add or remove files, such as the logs
        // folder or the engine.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden, QDir::Name);

        settingscheck::EngineFolder folder = folderOf(dir);
        folder.minimumFreeBytes = minimumFree;
        const QList<Problem> problems = settingscheck::check(cfg, folder);
        QCOMPARE(described(problems), expected);
        // The expected answer is derived from the texts: true as soon as one contains the word
        // error. A key containing that word would break this.
        QCOMPARE(settingscheck::hasErrors(problems), expected.join(' ').contains("error"));
        for (const Problem &problem : problems)
            QVERIFY2(!problem.message.isEmpty() && problem.message.endsWith('.'), qPrintable(problem.message));
        // The probe of the output folder leaves nothing behind, nor makes the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden, QDir::Name), before);
    }

    // Each problem names the setting whose control fixes it, and the entry of a list.
    void namesTheSettingThatFixesIt_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("setting"); // -1: none
        QTest::addColumn<int>("element");
        // Repeated keys are appended as text and the whole is read again, since set gives one
        // value to one key.
        const auto appended = [](const QByteArray &lines) -> Fault {
            return
                [=](IniDocument &cfg, const TestProgramDir &) { cfg = IniDocument::fromBytes(cfg.toBytes() + lines); };
        };
        // Entries count from 0, so logpath1 is element 1.
        QTest::newRow("second game log") << both(
            {set("Logs", "number_of_logs", "2"), set("Logs", "logpath1", "gone.log")})
                                         << int(schema::Setting::LogPaths) << 1;
        QTest::newRow("template folder") << set("Main", "src_path", "gone") << int(schema::Setting::SrcPath) << -1;
        // The count belongs to the same setting as the paths. Element -1 says that no single entry
        // is meant.
        QTest::newRow("count") << set("Logs", "number_of_logs", "x") << int(schema::Setting::LogPaths) << -1;
        QTest::newRow("fun-name colour twice")
            << appended("[Html]\r\nname3=red\r\nname3=blue\r\n") << int(schema::Setting::NameColor) << 3;
        // The repeat is reported even though no setting owns this key, so both numbers are -1.
        QTest::newRow("unknown key twice") << appended("[Main]\r\nmotd=a\r\nmotd=b\r\n") << -1 << -1;
    }
    void namesTheSettingThatFixesIt()
    {
        QFETCH(Fault, fault);
        QFETCH(int, setting);
        QFETCH(int, element);
        TestProgramDir dir;
        layOut(dir);
        IniDocument cfg = IniDocument::fromBytes(Passing);
        fault(cfg, dir);
        const QList<Problem> problems = settingscheck::check(cfg, folderOf(dir));
        // This must come before first(): a failing QCOMPARE leaves the slot, so an empty list is
        // never read.
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().setting ? int(*problems.first().setting) : -1, setting);
        QCOMPARE(problems.first().element, element);
    }

    // The demo, laid out as scripts/run-demo lays it out, beside the stand-in engine.
    void theDemoPassesItsOwnCheck()
    {
        TestProgramDir dir;
        const QString demo = QStringLiteral(RP_SOURCE_DIR "/demo");
        for (const QString &folder : {QString(), QStringLiteral("templates")})
            for (const QString &name : QDir(QDir(demo).filePath(folder)).entryList(QDir::Files))
                dir.writeFile(QDir(folder).filePath(name), readFileBytes(QDir(demo).filePath(folder + '/' + name)));
        // QFile::copy takes the permissions along, so the copy stays executable if the source is.
        QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), enginePath(dir)));
        IniDocument cfg;
        QVERIFY(cfg.load(dir.configPath()));
        // Warnings count as well: the list has to be empty.
        QCOMPARE(described(settingscheck::check(cfg, folderOf(dir))), QStringList{});
    }

    void anOutputFolderThatTakesNoFileIsAnError()
    {
        TestProgramDir dir;
        layOut(dir);
        const QString output = dir.file(QStringLiteral("output"));
        QVERIFY(QDir().mkpath(output));
        // The folder can be read and entered, but nobody may create a file in it.
        QVERIFY(QFile::setPermissions(output, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        QList<Problem> problems;
        {
            // Root may write whatever the permissions say, so the check has to run as another user
            // when the test is started by root. The block ends the guard before the permissions
            // are set back.
            Unprivileged guard(dir.path());
            if (!guard.effective()) {
                // QSKIP leaves the slot at once, so the write permission is restored here too and
                // not only after the block.
                QFile::setPermissions(output, QFile::permissions(output) | QFile::WriteOwner);
                QSKIP("root without the right to act as another user passes every permission check");
            }
            problems = settingscheck::check(IniDocument::fromBytes(Passing), folderOf(dir));
        }
        QFile::setPermissions(output, QFile::permissions(output) | QFile::WriteOwner);
        // Only problems of dest_path are compared, so what the check finds in other settings does
        // not decide this test.
        QStringList outputProblems;
        for (const Problem &problem : problems)
            if (problem.key == QLatin1String("dest_path"))
                outputProblems << described({problem});
        QCOMPARE(outputProblems, QStringList{"error [Main] dest_path"});
        // The attempt to write must leave nothing, hidden files included. Without NoDotAndDotDot
        // the folder's own two entries would count and it would never be empty.
        QVERIFY(QDir(output).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
};

// Creates a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestSettingsCheck)
#include "tst_settings_check.moc"
