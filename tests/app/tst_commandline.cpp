// The program as a terminal or a menu entry starts it: `rosterpilot [FOLDER]`.

#include "TestFiles.h"
#include "XvfbRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each configuration reads the same; a save rewrites the colour word as its code,
// which tells the one the window opened from those it left alone.
const QByteArray Config = "[HTML]\r\ntext_color=red\r\n";

// drive.sh OUT KEYS PROGRAM [ARGS...]: starts the program with its output in OUT,
// notes the title of its first window, types KEYS there and waits for the end.
const QByteArray Driver = R"(out=$1; keys=$2; shift 2
x_start "$@" >"$out/stdout" 2>"$out/stderr"
x_window
xdotool getwindowname "$x_wid" >"$out/title"
x_key $keys
x_wait_exit
echo "$x_status" >"$out/status"
)";

// What a start is expected to bring up. It decides whether a display is used, which keys are typed
// and which window title is compared.
enum class Shows { Nothing, Window, MissingFileBox };

} // namespace

// Lets the enum be stored in the test table and fetched from it. It has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Shows)

class TestCommandLine : public QObject {
    Q_OBJECT
private:
    // Shared by all rows and removed with the test object, so each row must first reset what an
    // earlier one changed.
    QTemporaryDir root;
    // Every place that holds a settings file. Each row checks all of them, so a save to the wrong
    // one shows up.
    const QStringList configs{QStringLiteral("exe/scorekeep.cfg"), QStringLiteral("cwd/scorekeep.cfg"),
                              QStringLiteral("engines/b/scorekeep.cfg"),
                              QStringLiteral("engines/my engine folder/scorekeep.cfg")};

    QString at(const QString &relative) const { return QDir(root.path()).filePath(relative); }

private slots:
    // Runs once before the rows. The program is copied into exe so that its own folder lies inside
    // the temporary root, beside a settings file the test controls. The folder engines/empty is
    // made but gets no settings, and engines/none is deliberately not made.
    void initTestCase()
    {
        QVERIFY(root.isValid());
        for (const char *folder : {"exe", "cwd", "engines/b", "engines/my engine folder", "engines/empty"})
            QVERIFY(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        QVERIFY(QFile::copy(QStringLiteral(RP_PROGRAM_EXE), at(QStringLiteral("exe/rosterpilot"))));
        // Makes sure the copy can be started, whatever permissions came with it.
        QVERIFY(QFile::setPermissions(at(QStringLiteral("exe/rosterpilot")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeFileBytes(at(QStringLiteral("drive.sh")), Driver));
    }

    void startsOnTheFolderItIsGiven_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "@" stands for the temporary root
        QTest::addColumn<Shows>("shows");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("printed");   // on standard output; "" for nothing
        QTest::addColumn<QString>("complaint"); // on standard error; "" for nothing
        QTest::addColumn<QString>("opened");    // the configuration the window saved to

        // The program is started in cwd, which has a settings file too. The expected
        // exe/scorekeep.cfg therefore tells its own folder from the working folder.
        QTest::newRow("no argument: the program's own folder") << QStringList{} << Shows::Window << 0 << ""
                                                               << ""
                                                               << "exe/scorekeep.cfg";
        QTest::newRow("a folder") << QStringList{"@/engines/b"} << Shows::Window << 0 << ""
                                  << ""
                                  << "engines/b/scorekeep.cfg";
        // Seen from cwd, this leads to engines/b, and the closing slash must make no difference.
        QTest::newRow("a relative folder") << QStringList{"../engines/b/"} << Shows::Window << 0 << ""
                                           << ""
                                           << "engines/b/scorekeep.cfg";
        QTest::newRow("a folder with blanks") << QStringList{"@/engines/my engine folder"} << Shows::Window << 0 << ""
                                              << ""
                                              << "engines/my engine folder/scorekeep.cfg";
        // A folder that does not exist and one without settings are expected to end alike: a
        // message box, status 1 and nothing saved.
        QTest::newRow("a missing folder") << QStringList{"@/engines/none"} << Shows::MissingFileBox << 1 << ""
                                          << ""
                                          << "";
        QTest::newRow("a folder without scorekeep.cfg")
            << QStringList{"@/engines/empty"} << Shows::MissingFileBox << 1 << ""
            << ""
            << "";
        // Text without a closing line feed is compared as a beginning only, since the rest of the
        // help may vary. The version row ends in one and must match exactly.
        QTest::newRow("--help") << QStringList{"--help"} << Shows::Nothing << 0 << "Usage: "
                                << ""
                                << "";
        QTest::newRow("--version") << QStringList{"--version"} << Shows::Nothing << 0 << "rosterpilotq3 1.0.0\n"
                                   << ""
                                   << "";
        // Mistakes on the command line give 2, not the 1 of a missing settings file, and open no
        // window even though a good folder is named.
        QTest::newRow("an unknown option") << QStringList{"--verbose", "@/engines/b"} << Shows::Nothing << 2 << ""
                                           << "Unknown option 'verbose'."
                                           << "";
        QTest::newRow("two folders") << QStringList{"@/engines/b", "@/exe"} << Shows::Nothing << 2 << ""
                                     << "Only one folder can be given."
                                     << "";
    }
    // Starts the program as the row says, directly or on a virtual display, and collects its
    // output either way. The checks after the branch then apply to both kinds of start.
    void startsOnTheFolderItIsGiven()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Shows, shows);
        QFETCH(int, status);
        QFETCH(QString, printed);
        QFETCH(QString, complaint);
        QFETCH(QString, opened);
        // Undoes the save of an earlier row; otherwise its rewritten colour would count as this
        // row's.
        for (const QString &config : configs)
            QVERIFY(writeFileBytes(at(config), Config));
        arguments.replaceInStrings(QStringLiteral("@"), root.path());
        const QString program = at(QStringLiteral("exe/rosterpilot"));
        XvfbRun x;

        QByteArray out, err;
        if (shows == Shows::Nothing) {
            // No display at all: these answers must not need one.
            QProcess process;
            process.setProcessEnvironment(x.environment());
            process.setWorkingDirectory(at(QStringLiteral("cwd")));
            process.start(program, arguments);
            QVERIFY(process.waitForFinished(10000));
            // Comes before the exit code, which means nothing if the process crashed.
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), status);
            out = process.readAllStandardOutput();
            err = process.readAllStandardError();
        } else {
            // Only rows that show something are skipped when tools are missing; the plain answers
            // are tested everywhere.
            const QString missing = XvfbRun::missingTools();
            if (!missing.isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs ") + missing));
            // A new folder for each row, so that no title or status of an earlier start can be
            // read by mistake.
            QTemporaryDir results;
            // Save, then Exit; or OK on the box.
            const QString keys = shows == Shows::Window ? QStringLiteral("ctrl+s ctrl+q") : QStringLiteral("Return");
            // The script takes the first two arguments as its own and runs the rest as the
            // command. It expands the keys unquoted, so "ctrl+s ctrl+q" arrives as two key
            // presses.
            const int driven = x.run(at(QStringLiteral("drive.sh")),
                                     QStringList{results.path(), keys, program} + arguments, at(QStringLiteral("cwd")));
            // This is the driver's own status. The program's is read from the file the driver
            // wrote, so a failed driver is not mistaken for a failed program.
            QVERIFY2(driven == 0, x.output().constData());
            const auto result = [&](const char *name) {
                return readFileBytes(QDir(results.path()).filePath(QString::fromLatin1(name)));
            };
            QCOMPARE(result("status").trimmed(), QByteArray::number(status));
            // The caption names the engine folder unless it is the program's own.
            const QString folderName = opened.section(QLatin1Char('/'), -2, -2);
            // For engines/b/scorekeep.cfg the second part from the end is "b", which is put before
            // the plain caption; for exe/scorekeep.cfg the plain caption stands alone. Rows with
            // the message box leave the value unused.
            const QString caption = folderName == QLatin1String("exe")
                                        ? QStringLiteral("Ludomark's Rosterpilot v1.0")
                                        : folderName + QStringLiteral(" - Ludomark's Rosterpilot v1.0");
            QCOMPARE(QString::fromUtf8(result("title").trimmed()),
                     shows == Shows::Window ? caption : QStringLiteral("scorekeep.cfg Not Found"));
            out = result("stdout");
            err = result("stderr");
        }

        // An empty expectation is a check too: the stream must then carry nothing at all.
        if (printed.isEmpty())
            QCOMPARE(out, QByteArray());
        else if (printed.endsWith(QLatin1Char('\n')))
            QCOMPARE(QString::fromUtf8(out), printed);
        else
            QVERIFY2(out.startsWith(printed.toUtf8()) && out.contains("rosterpilot [options] [folder]\n"),
                     out.constData());
        if (complaint.isEmpty()) {
            QCOMPARE(err, QByteArray());
        } else {
            // The complaint has to come first, with the usage text on a later line.
            QVERIFY2(err.startsWith(complaint.toUtf8()), err.constData());
            QVERIFY2(err.contains("\nUsage: "), err.constData());
        }
        // Only the opened configuration may hold the colour code in place of "red". When the row
        // expects none to be opened, all of them must be unchanged.
        for (const QString &config : configs) {
            const bool saved = readFileBytes(at(config)).contains("text_color=#FF0000");
            QVERIFY2(saved == (config == opened), qPrintable(config));
        }
        // Nothing appears where the folder was missing.
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("engines/none"))));
        // The program must not have created a settings file in the folder that lacked one.
        QCOMPARE(QDir(at(QStringLiteral("engines/empty"))).isEmpty(), true);
    }
};

// The test process itself needs no display; windows belong to the programs it starts.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
