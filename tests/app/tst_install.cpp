// `cmake --install` into a temporary prefix, checked as a desktop would read it, and
// the installed program run on an engine folder named on its command line.

#include "TestFiles.h"
#include "XvfbRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Installs the build once into a temporary prefix, then looks at one part of the result per slot:
// the program and its guide, the desktop entry, the AppStream record, the icons, and last a run of
// the installed program. initTestCase has to fill the prefix first, and the other slots find their
// files in it through installed(). Command line tools go through runTool, which folds waiting,
// output and exit status into a Ran, while the run with a window is driven by a shell script under
// XvfbRun.
struct Ran {
    int status = -1;
    QByteArray output;
};

// The status stays -1 when the tool does not start, crashes or outlives the timeout, so a check
// for 0 means that it ended by itself and reported success.
Ran runTool(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess process;
    // Both streams land in output, so a failed check can show the whole of what the tool said, and
    // an exact comparison also catches a stray warning.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process end before readAll collects what it had written
        // and the QProcess goes out of scope.
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        ran.status = process.exitCode();
    }
    ran.output = process.readAll();
    return ran;
}

// The relative dest_path and logpath0 make the result depend on the folder the engine works in,
// and the colour is given as a word so that a save which rewrites it can be seen.
const QByteArray Config = "[Main]\r\n"
                          "dest_path=./output\r\n"
                          "use_main_log=15\r\nuse_logparser_log=13\r\nuse_templateparser_log=13\r\n"
                          "use_customrank_log=5\r\n"
                          "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n"
                          "[HTML]\r\ntext_color=red\r\nfile_ext=html\r\n"
                          "[TEMPLATES]\r\nmain_templates_number=1\r\nmain_template0=stats\r\n";

// Keel is the killer in both kill lines, and it is the name the test later looks for on the page.
const QByteArray GameLog = "  0:00 InitGame: \\mapname\\q3dm17\n"
                           "  0:40 Kill: 2 3 10: Keel killed Visor by MOD_RAILGUN\n"
                           "  1:02 Kill: 2 3 10: Keel killed Visor by MOD_RAILGUN\n"
                           "  2:00 ShutdownGame:\n";

// drive.sh PROGRAM FOLDER: starts the program on the folder, presses F5 once its
// window is up, waits for the engine's page and last log and for the engine's end,
// then leaves by Exit.
const QByteArray Driver = R"(x_start "$1" "$2"
x_window
x_key F5
x_wait_files "$2/logparser.log.txt" "$2/output/stats.html"
x_wait_children
# The engine's window has the focus now; the main window takes the quit key.
x_key ctrl+q
x_wait_exit
exit "$x_status"
)";

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object and removes the installed tree with it.
    QTemporaryDir prefix;

    QString installed(const QString &relative) const { return QDir(prefix.path()).filePath(relative); }

    static void needTool(const QString &tool)
    {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + tool + QStringLiteral(" (the test script installs it)")));
    }

private slots:
    void initTestCase()
    {
        // A failure in this slot keeps Qt Test from running the others, so none of them meets a
        // half-filled prefix.
        QVERIFY(prefix.isValid());
        const Ran install =
            runTool(QStringLiteral(RP_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(RP_BUILD_DIR),
                                                       QStringLiteral("--prefix"), prefix.path()});
        QVERIFY2(install.status == 0, install.output.constData());
    }

    void theProgramAndItsGuideAreInstalled()
    {
        const Ran version = runTool(installed(QStringLiteral("bin/rosterpilot")), {QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.output, QByteArray("rosterpilotq3 1.0.0\n"));
        for (const char *guide : {"quickstart.txt", "SETUP.TXT"})
            QCOMPARE(readFileBytes(installed(QStringLiteral("share/doc/rosterpilot/") + QLatin1String(guide))),
                     readFileBytes(QStringLiteral(RP_SOURCE_DIR "/demo/") + QLatin1String(guide)));
        // The stand-in engine is for the demo and the tests only.
        QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{"rosterpilot"});
    }

    void theDesktopEntryValidatesAndNamesWhatIsInstalled()
    {
        needTool(QStringLiteral("desktop-file-validate"));
        // The count is checked before constFirst(), which needs a list that is not empty.
        const QStringList entries = QDir(installed(QStringLiteral("share/applications"))).entryList(QDir::Files);
        QCOMPARE(entries.size(), 1);
        const QString entry = installed(QStringLiteral("share/applications/") + entries.constFirst());
        const Ran valid = runTool(QStringLiteral("desktop-file-validate"), {entry});
        QVERIFY2(valid.status == 0 && !valid.output.contains("error"), valid.output.constData());

        // A desktop entry has the shape of an INI file, so QSettings can read it with the header
        // as its group.
        QSettings desktop(entry, QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        // A launcher puts a single chosen file or folder in the place of %f, which reaches the
        // program as its folder argument.
        QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(), QStringLiteral("rosterpilot %f"));
        // Claiming inode/directory would make it the opener of every folder on a
        // desktop without a file manager of its own.
        QVERIFY(!desktop.contains(QStringLiteral("MimeType")));
        // The value is a bare name without folder or suffix. The same name has to exist as a PNG
        // in the three sizes and as the scalable SVG.
        const QString icon = desktop.value(QStringLiteral("Icon")).toString();
        for (const char *size : {"48x48", "128x128", "256x256"}) {
            const QString png =
                installed(QStringLiteral("share/icons/hicolor/%1/apps/%2.png").arg(QLatin1String(size), icon));
            QVERIFY2(QFileInfo::exists(png), qPrintable(png));
        }
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + icon + ".svg")));
    }

    void theAppStreamRecordValidates()
    {
        const QStringList records = QDir(installed(QStringLiteral("share/metainfo"))).entryList(QDir::Files);
        QCOMPARE(records.size(), 1);
        const QString record = installed(QStringLiteral("share/metainfo/") + records.constFirst());
        // Either validator will do, with appstreamcli preferred. Its --no-net keeps the result
        // from depending on a network connection.
        Ran valid;
        if (!QStandardPaths::findExecutable(QStringLiteral("appstreamcli")).isEmpty())
            valid = runTool(QStringLiteral("appstreamcli"),
                            {QStringLiteral("validate"), QStringLiteral("--no-net"), record});
        else if (!QStandardPaths::findExecutable(QStringLiteral("appstream-util")).isEmpty())
            valid = runTool(QStringLiteral("appstream-util"), {QStringLiteral("validate-relax"), record});
        else
            QSKIP("needs appstreamcli or appstream-util (the test script installs appstream)");
        QVERIFY2(valid.status == 0, valid.output.constData());
        // It launches the entry that is installed.
        const QString entry = records.constFirst().section(QStringLiteral(".metainfo.xml"), 0, 0) + ".desktop";
        // The leading ">" ties the match to the start of the element's text: for x.metainfo.xml it
        // looks for ">x.desktop</launchable>", which an entry named other.x.desktop would not
        // satisfy.
        QVERIFY(readFileBytes(record).contains(">" + entry.toUtf8() + "</launchable>"));
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("share/applications/") + entry)));
    }

    void everyIconIsAPngOfItsFoldersSize()
    {
        // Captures width and height from the folder name: /hicolor/48x48/apps/a.png gives 48 and
        // 48. A file lying deeper than apps does not match.
        const QRegularExpression sizeFolder(QStringLiteral("/hicolor/(\\d+)x(\\d+)/apps/[^/]+$"));
        int pngs = 0;
        QDirIterator it(installed(QStringLiteral("share/icons")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.contains(QStringLiteral("/hicolor/scalable/"))) {
                // An SVG has no fixed pixel size to compare, so its opening tag is enough.
                QVERIFY2(readFileBytes(file).contains("<svg"), qPrintable(file));
                continue;
            }
            const auto match = sizeFolder.match(file);
            // A file under share/icons that is neither scalable nor in a size folder fails here
            // instead of being passed over.
            QVERIFY2(match.hasMatch(), qPrintable(file));
            QImageReader reader(file);
            // Without this the suffix would have a say in the format, and another kind of image
            // named .png could pass.
            reader.setDecideFormatFromContent(true);
            QCOMPARE(reader.format(), QByteArray("png"));
            QCOMPARE(reader.size(), QSize(match.captured(1).toInt(), match.captured(2).toInt()));
            ++pngs;
        }
        // With no icons installed the loop would check nothing and still succeed. Three is the
        // number of sizes the desktop entry test asks for.
        QVERIFY(pngs >= 3);
    }

    void theInstalledProgramRunsTheEngineOfTheFolderItIsGiven()
    {
        const QString missing = XvfbRun::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing));
        QTemporaryDir work;
        // The blank in the folder name shows that the path survives the command line, the driver
        // script and the start of the engine.
        const QString engineFolder = QDir(work.path()).filePath(QStringLiteral("q3 server/scorekeep"));
        // Serves as the working folder of the run. It must still be empty at the end, which shows
        // that no relative path was resolved against it.
        const QString elsewhere = QDir(work.path()).filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(engineFolder) && QDir().mkpath(elsewhere));
        const QDir engine(engineFolder);
        QVERIFY(writeFileBytes(engine.filePath(QStringLiteral("scorekeep.cfg")), Config));
        QVERIFY(writeFileBytes(engine.filePath(QStringLiteral("games.log")), GameLog));
        QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), engine.filePath(QStringLiteral("scorekeep"))));
        // The mode is set outright, so the copy can be executed whatever permissions came with it.
        QVERIFY(QFile::setPermissions(engine.filePath(QStringLiteral("scorekeep")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString driver = QDir(work.path()).filePath(QStringLiteral("drive.sh"));
        QVERIFY(writeFileBytes(driver, Driver));

        XvfbRun x;
        // The script receives the program as $1 and the engine folder as $2, and ends with the
        // program's own exit status.
        const int status = x.run(driver, {installed(QStringLiteral("bin/rosterpilot")), engineFolder}, elsewhere);
        QVERIFY2(status == 0, x.output().constData());

        // The engine beside the configuration ran on the file as the window saved it,
        // and the relative output folder lies in the engine folder, not where we started.
        const QString page = QString::fromUtf8(readFileBytes(engine.filePath(QStringLiteral("output/stats.html"))));
        QVERIFY2(page.contains(QStringLiteral("Keel")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("text=\"#FF0000\"")));
        // The file began with text_color=red, so the six-digit form shows that the run rewrote it.
        QVERIFY(readFileBytes(engine.filePath(QStringLiteral("scorekeep.cfg"))).contains("text_color=#FF0000"));
        QVERIFY(QFileInfo(engine.filePath(QStringLiteral("output/images"))).isDir());
        // The configuration switches on four logs. The driver waits for one of them and the page,
        // then for the engine's end, so the rest are complete by now.
        for (const char *log : {"scorekeep.log.txt", "logparser.log.txt", "templateparser.log.txt", "custrank.log.txt"})
            QVERIFY2(QFileInfo::exists(engine.filePath(QString::fromLatin1(log))), log);
        QVERIFY(QDir(elsewhere).isEmpty());
    }
};

// The test process itself has no GUI application; the window belongs to the child under XvfbRun.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
