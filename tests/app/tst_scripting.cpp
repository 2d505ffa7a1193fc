// The commands for scripts, cron and Ansible, run as a shell runs them: the
// built program with no display, on real folders.

#include "FileFaults.h"
#include "ProgramRun.h"
#include "ScriptEngine.h"
#include "TestFiles.h"
#include "TestProgramDir.h"

#include "config/ConfigText.h"
#include "files/KeptCopy.h"
#include "files/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the program's commands on a hand-written fixture and compares exit status, output and the
// file's bytes with what is expected. A Variant is one pairing of encoding and line ending; fileOf
// turns lines into the bytes of a variant, both for the file laid down before a run and for the
// one awaited after it, so an edit is stated as the new lines plus the indexes of those the
// program wrote. Where nothing may be written, backdate and then stampOf come before the run, and
// the stamp is compared after it. The later slots turn to engine runs, lost output, signals and
// saves that meet.
enum class Variant { CrLf1252, Lf1252, CrLfUtf8, LfUtf8 };

// The data functions loop over this list, and the text becomes the first part of a row's name.
const QList<QPair<const char *, Variant>> Variants = {{"CR LF, Windows-1252", Variant::CrLf1252},
                                                      {"LF, Windows-1252", Variant::Lf1252},
                                                      {"CR LF, UTF-8", Variant::CrLfUtf8},
                                                      {"LF, UTF-8", Variant::LfUtf8}};

// A hand-edited file: comments, an inline comment, a colour that looks like a
// comment, unknown keys, a duplicate key, a key with a blank, a non-ASCII value.
const QStringList Fixture = {
    QStringLiteral("; Settings for the nightly run"),
    QStringLiteral("[Main]"),
    QStringLiteral("// paths, relative to the program"),
    QStringLiteral("dest_path = .\\output   ; where the pages go"),
    QStringLiteral("use_db=0"),
    QStringLiteral("players_min_time=900"),
    QString(),
    QStringLiteral("[HTML]"),
    QStringLiteral("name0=#FFFFFF"),
    QStringLiteral("text_color=red"),
    QString(),
    QStringLiteral("[USER VARS]"),
    QStringLiteral("title = Clan Größe"),
    QStringLiteral("my key = \"quoted value\""),
    QStringLiteral("TITLE=second"),
    QStringLiteral("[Extra]"),
    QStringLiteral("unknown_key=kept"),
};

// The file of those lines: each line in the variant's encoding, ended as the
// variant ends lines, except the lines the writer wrote, which end with CR LF.
QByteArray fileOf(const QStringList &lines, Variant variant, const QList<int> &written = {})
{
    // Line ending and encoding are taken from the variant separately, as the four values are the
    // combinations of two of each.
    const bool crlf = variant == Variant::CrLf1252 || variant == Variant::CrLfUtf8;
    const configtext::Encoding encoding = variant == Variant::CrLf1252 || variant == Variant::Lf1252
                                              ? configtext::Encoding::Windows1252
                                              : configtext::Encoding::Utf8;
    QByteArray bytes;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line;
        configtext::encode(lines[i], encoding, &line);
        bytes += line + (crlf || written.contains(i) ? "\r\n" : "\n");
    }
    return bytes;
}

// What tells a write: the file's inode and modification time.
struct Stamp {
    // A save that puts a new file in the old one's place changes the inode, and a write into the
    // same file changes the time, so the pair shows both kinds.
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp &other) const { return inode == other.inode && modifiedNs == other.modifiedNs; }
};

// A path that stat cannot read gives the zero stamp, so a file that was there before and is gone
// afterwards compares as different.
Stamp stampOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. The cast comes
    // before the multiplication, so the product is formed in 64 bits.
    return {status.st_ino, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// An old time, so that any write would show.
void backdate(const QString &path)
{
    QFile file(path);
    // ReadWrite leaves the contents alone, where WriteOnly would empty the file. The file has to
    // be open for setFileTime to work.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime));
}

// Signal 0 delivers nothing and just asks whether the process exists. One that has ended but has
// not been reaped still counts as there, so a caller waiting for an end has to poll.
bool running(pid_t pid) { return ::kill(pid, 0) == 0; }

} // namespace

// Lets the enum travel through a test data column, which stores its values as QVariant. It stands
// outside the unnamed namespace because it specialises a template of the global one.
Q_DECLARE_METATYPE(Variant)

class TestScripting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateStateFolder(); }

    void get_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // null: not in the file
        // The rows fix how a value is read: names match in any case, text after a blank and ";"
        // belongs to the value, "#" starts no comment, and surrounding quotes are dropped. The
        // last two are a missing key in a known section and a known key in a missing section.
        const QList<QPair<QString, QString>> cases = {
            {"Main/dest_path", ".\\output   ; where the pages go"},
            {"main/DEST_PATH", ".\\output   ; where the pages go"},
            {"HTML/name0", "#FFFFFF"},
            {"USER VARS/title", "Clan Größe"},
            {"USER VARS/my key", "quoted value"},
            {"Extra/unknown_key", "kept"},
            {"Main/players_min_kills", QString()},
            {"Nowhere/title", QString()},
        };
        // Eight keys in four variants make 32 rows.
        for (const auto &[name, variant] : Variants)
            for (const auto &[key, value] : cases)
                QTest::addRow("%s: %s", name, qPrintable(key)) << variant << key << value;
    }
    void get()
    {
        QFETCH(Variant, variant);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestProgramDir dir;
        dir.writeConfig(fileOf(Fixture, variant));
        const Ran ran = runProgram({QStringLiteral("--get"), key, dir.path()});
        QCOMPARE(ran.err, QByteArray());
        // A null string marks a key that is not there, which gives status 1 and prints nothing,
        // not even a complaint. Testing isNull() keeps that apart from a value that is present but
        // empty.
        QCOMPARE(ran.status, value.isNull() ? 1 : 0);
        // The same UTF-8 text is awaited for all four variants, so the output does not follow the
        // file's encoding.
        QCOMPARE(ran.out, value.isNull() ? QByteArray() : value.toUtf8() + '\n');
    }

    void list_data()
    {
        QTest::addColumn<Variant>("variant");
        for (const auto &[name, variant] : Variants)
            QTest::newRow(name) << variant;
    }
    void list()
    {
        QFETCH(Variant, variant);
        TestProgramDir dir;
        dir.writeConfig(fileOf(Fixture, variant));
        const Ran lines = runProgram({QStringLiteral("--list"), dir.path()});
        QCOMPARE(lines.status, 0);
        // The duplicate reads as its first line, as the engine reads it.
        QCOMPARE(QString::fromUtf8(lines.out), QStringLiteral("Main/dest_path=.\\output   ; where the pages go\n"
                                                              "Main/use_db=0\n"
                                                              "Main/players_min_time=900\n"
                                                              "HTML/name0=#FFFFFF\n"
                                                              "HTML/text_color=red\n"
                                                              "USER VARS/title=Clan Größe\n"
                                                              "USER VARS/my key=quoted value\n"
                                                              "Extra/unknown_key=kept\n"));

        const Ran json = runProgram({QStringLiteral("--list"), QStringLiteral("--json"), dir.path()});
        QCOMPARE(json.status, 0);
        QJsonParseError error;
        const QJsonObject sections = QJsonDocument::fromJson(json.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject hands out its keys sorted, so this list is alphabetical whatever order was
        // printed. The printed order has to be checked on the raw bytes below.
        QCOMPARE(sections.keys(), (QStringList{"Extra", "HTML", "Main", "USER VARS"}));
        QCOMPARE(sections.value("USER VARS").toObject().value("title").toString(), QStringLiteral("Clan Größe"));
        QCOMPARE(sections.value("USER VARS").toObject().value("my key").toString(), QStringLiteral("quoted value"));
        // Three keys, as neither the comment line nor the inline comment in this section adds one.
        QCOMPARE(sections.value("Main").toObject().size(), 3);
        // In file order, as the lines.
        QVERIFY(json.out.indexOf("\"Main\"") < json.out.indexOf("\"HTML\""));
        QVERIFY(json.out.indexOf("\"use_db\"") < json.out.indexOf("\"players_min_time\""));
    }

    // Only the named lines differ, byte for byte.
    void edit_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines"); // the file afterwards
        // Indexes into the lines after the edit, not before it. These lines end with CR LF even in
        // an LF file.
        QTest::addColumn<QList<int>>("written");
        // True where the new value cannot be held in Windows-1252, so the whole file changes its
        // encoding and not just the edited line.
        QTest::addColumn<bool>("turnsUtf8");

        // Works on a copy, so each case starts again from the untouched fixture.
        const auto replaced = [](int at, const QString &line) {
            QStringList lines = Fixture;
            lines[at] = line;
            return lines;
        };
        const auto removed = [](QList<int> at) {
            QStringList lines = Fixture;
            std::sort(at.rbegin(), at.rend());
            for (int i : at)
                lines.removeAt(i);
            return lines;
        };
        QStringList newKey = Fixture;
        newKey.insert(10, QStringLiteral("link_color=#0000FF"));
        const QStringList newSection =
            Fixture + QStringList{QString(), QString(), QStringLiteral("[Brand New]"), QStringLiteral("k=v")};
        QStringList several = replaced(4, QStringLiteral("use_db=1"));
        several[9] = QStringLiteral("text_color=#00FF00");
        several.removeAt(16);

        struct Case {
            const char *name;
            QStringList arguments;
            QStringList lines;
            QList<int> written;
            // Has a default, so a row names it when the file does turn UTF-8 and leaves it out
            // otherwise.
            bool turnsUtf8 = false;
        };
        const QList<Case> cases = {
            {"a switch", {"--set", "Main/use_db=1"}, replaced(4, "use_db=1"), {4}},
            {"the line with an inline comment",
             {"--set", "Main/dest_path=.\\web"},
             replaced(3, "dest_path=.\\web"),
             {3}},
            {"names in another case, spelled as the file spells them",
             {"--set", "html/NAME0=#000000"},
             replaced(8, "name0=#000000"),
             {8}},
            {"a key with a blank", {"--set", "USER VARS/my key=new"}, replaced(13, "my key=new"), {13}},
            {"a duplicate key: its first line", {"--set", "USER VARS/title=Neu"}, replaced(12, "title=Neu"), {12}},
            {"a Windows code page character",
             {"--set", "Extra/unknown_key=Größe €5"},
             replaced(16, "unknown_key=Größe €5"),
             {16}},
            // The whole file turns UTF-8, as the window's save turns it; its text stays.
            {"a character only UTF-8 holds",
             {"--set", "Extra/unknown_key=Łódź"},
             replaced(16, "unknown_key=Łódź"),
             {16},
             true},
            {"a new key at the end of its section", {"--set", "HTML/link_color=#0000FF"}, newKey, {10}},
            {"a new section at the end of the file", {"--set", "Brand New/k=v"}, newSection, {17, 18, 19, 20}},
            {"a key removed", {"--del", "Main/use_db"}, removed({4}), {}},
            {"a duplicate key removed whole", {"--del", "USER VARS/Title"}, removed({12, 14}), {}},
            {"several changes in one save",
             {"--set", "Main/use_db=1", "--set", "HTML/text_color=#00FF00", "--del", "Extra/unknown_key"},
             several,
             {4, 9}},
        };
        // Twelve cases in four variants make 48 rows.
        for (const auto &[name, variant] : Variants)
            for (const Case &c : cases)
                QTest::addRow("%s: %s", name, c.name) << variant << c.arguments << c.lines << c.written << c.turnsUtf8;
    }
    void edit()
    {
        QFETCH(Variant, variant);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, written);
        QFETCH(bool, turnsUtf8);
        TestProgramDir dir;
        dir.writeConfig(fileOf(Fixture, variant));
        const Ran ran = runProgram(arguments << dir.path());
        QCOMPARE(ran.err, QByteArray());
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out, QByteArray("changed\n"));
        const Variant after = !turnsUtf8                     ? variant
                              : variant == Variant::CrLf1252 ? Variant::CrLfUtf8
                              : variant == Variant::Lf1252   ? Variant::LfUtf8
                                                             : variant;
        // Compares the whole file, so a change to a line that was not named fails as well.
        QCOMPARE(dir.readConfig(), fileOf(lines, after, written));
    }

    void unchangedWritesNothing_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QStringList>("arguments");
        // New and old are compared as values, not as lines, so a quoted value set to its bare text
        // leaves the quotes in place. Removing what is not there counts as success.
        const QList<QPair<const char *, QStringList>> cases = {
            {"the value it holds", {"--set", "Main/use_db=0"}},
            {"the value without its quotes", {"--set", "USER VARS/my key=quoted value"}},
            {"the value of an inline comment line", {"--set", "Main/dest_path=.\\output   ; where the pages go"}},
            {"a key that is not there removed", {"--del", "Main/use_cust_rank"}},
            {"a section that is not there", {"--del", "Nowhere/title"}},
        };
        for (const auto &[name, variant] : Variants)
            for (const auto &[what, arguments] : cases)
                QTest::addRow("%s: %s", name, what) << variant << arguments;
    }
    void unchangedWritesNothing()
    {
        QFETCH(Variant, variant);
        QFETCH(QStringList, arguments);
        TestProgramDir dir;
        const QByteArray before = fileOf(Fixture, variant);
        dir.writeConfig(before);
        backdate(dir.configPath());
        // Taken after the date was set back, or that change itself would look like a write.
        const Stamp stamp = stampOf(dir.configPath());
        // The real run and the dry run must answer alike. One check of the stamp after the loop
        // covers both.
        for (const bool dryRun : {false, true}) {
            // A fresh copy for each pass, so the arguments added in one do not pile up in the
            // next.
            QStringList call = arguments;
            if (dryRun)
                call << QStringLiteral("--dry-run");
            const Ran ran = runProgram(call << dir.path());
            QCOMPARE(ran.status, 0);
            QCOMPARE(ran.out, QByteArray("unchanged\n"));
        }
        QVERIFY(stampOf(dir.configPath()) == stamp);
        QCOMPARE(dir.readConfig(), before);
    }

    // A setting the window shows takes only a value its control can hold.
    void valueForms_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("form"); // in the refusal; empty: taken
        QTest::newRow("switch: 1") << "Main/use_db=1"
                                   << "";
        QTest::newRow("switch: 2") << "Main/use_db=2"
                                   << "0 or 1";
        QTest::newRow("switch: yes") << "Main/limit_overall_killtables=yes"
                                     << "0 or 1";
        // The number 01 equals 1 but is refused: a switch takes the exact text 0 or 1.
        QTest::newRow("inverse switch: 01") << "Game/game_complete=01"
                                            << "0 or 1";
        // A whole number may carry a minus sign, while the count below refuses one.
        QTest::newRow("number: negative") << "Main/cust_rank_start=-5"
                                          << "";
        QTest::newRow("number: a word") << "Game/min_kills=ten"
                                        << "a whole number";
        QTest::newRow("number: blanks inside") << "Main/players_min_time=9 00"
                                               << "a whole number";
        QTest::newRow("number: empty") << "Game/min_time="
                                       << "a whole number";
        QTest::newRow("count: 3") << "Logs/number_of_logs=3"
                                  << "";
        QTest::newRow("count: negative") << "Logs/number_of_logs=-1"
                                         << "a count";
        // 40000 would still fit an unsigned 16-bit number, which ends at 65535. The bound is
        // therefore lower; a signed one ends at 32767.
        QTest::newRow("count: past 16 bits") << "TEMPLATES/main_templates_number=40000"
                                             << "a count";
        QTest::newRow("log mask: 15") << "Main/use_main_log=15"
                                      << "";
        // 15 is 1 + 2 + 4 + 8, the four lowest bits all set, so 16 is the first value that needs a
        // further bit.
        QTest::newRow("log mask: 16") << "Main/use_logparser_log=16"
                                      << "a log mask";
        QTest::newRow("colour: a word") << "HTML/text_color=blue"
                                        << "";
        QTest::newRow("colour: lower case digits") << "HTML/name3=#a0b0c0"
                                                   << "";
        QTest::newRow("colour: five digits") << "HTML/name3=#12345"
                                             << "a colour";
        // Some colour words are taken, as blue above shows, but not every word that names a
        // colour.
        QTest::newRow("colour: not a word") << "HTML/bg_color=purple"
                                            << "a colour";
        // The same word is taken for HTML/text_color. Here the refusal has to name the #RRGGBB
        // form, as words are not on offer.
        QTest::newRow("column colour: no words") << "KILL TABLES/column0=red"
                                                 << "a colour: #RRGGBB";
        QTest::newRow("column colour: hexadecimal") << "KILL TABLES/column2=#606060"
                                                    << "";
        // The index need not fit a count: the fixture has no number_of_logs, and entry 7 is still
        // taken.
        QTest::newRow("list entry: any text") << "Logs/logpath7=games 2.log"
                                              << "";
        QTest::newRow("text: any text") << "TEMPLATES/player_template=9 x"
                                        << "";
        // The check goes by section and key together. use_db is a switch in [Main] but free text
        // here, and min_kills in [Extra] below is free as well.
        QTest::newRow("user variable: any text") << "USER VARS/use_db=maybe"
                                                 << "";
        QTest::newRow("unknown key: any text") << "Extra/min_kills=many"
                                               << "";
    }
    void valueForms()
    {
        QFETCH(QString, setting);
        QFETCH(QString, form);
        TestProgramDir dir;
        const QByteArray before = fileOf(Fixture, Variant::CrLf1252);
        dir.writeConfig(before);
        backdate(dir.configPath());
        const Stamp stamp = stampOf(dir.configPath());
        // A refusal of one change writes none of them.
        const Ran ran = runProgram(
            {QStringLiteral("--set"), QStringLiteral("Main/use_db=1"), QStringLiteral("--set"), setting, dir.path()});
        // The first --set turns use_db from 0 to 1, so an accepted row prints "changed" whatever
        // its own setting does.
        if (form.isEmpty()) {
            QCOMPARE(ran.err, QByteArray());
            QCOMPARE(ran.status, 0);
            QCOMPARE(ran.out, QByteArray("changed\n"));
            return;
        }
        QCOMPARE(ran.status, 2);
        QCOMPARE(ran.out, QByteArray());
        // The key is the part before the first "=". The refusal has to name it together with the
        // awaited form, so that a command with several settings shows which one was wrong.
        const QString key = setting.left(setting.indexOf(QLatin1Char('=')));
        QVERIFY2(ran.err.contains(key.toUtf8()) && ran.err.contains(form.toUtf8()), ran.err.constData());
        QVERIFY(stampOf(dir.configPath()) == stamp);
        QCOMPARE(dir.readConfig(), before);
    }

    void exitStatus_data()
    {
        // Names the state in which exitStatus() puts the folder before the run.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("arguments");
        // In these rows 65 goes with a file that cannot be read, 73 with one that cannot be
        // written, and 2 with a command line that is refused.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("complaint");

        for (const char *command :
             {"--get Main/use_db", "--set Main/use_db=1", "--del Main/use_db", "--list", "--run-engine"}) {
            // Split at blanks, so a command in this list cannot hold an argument with a blank of
            // its own. Five commands with two faults give ten rows.
            const QStringList arguments = QString::fromLatin1(command).split(QLatin1Char(' '));
            QTest::addRow("no file: %s", command) << "missing" << arguments << 65 << "does not exist";
            QTest::addRow("a folder for the file: %s", command) << "folder" << arguments << 65 << "";
        }
        QTest::newRow("unreadable") << "unreadable" << QStringList{"--get", "Main/use_db"} << 65 << "denied";
        // exitStatus() stretches the file to 257 MiB, which is refused like a file that cannot be
        // read.
        QTest::newRow("too large") << "large" << QStringList{"--list"} << 65 << "";
        // The full disk is played by a limit on file size, so the system's complaint is that the
        // file is too large.
        QTest::newRow("a full disk") << "full" << QStringList{"--set", "Main/use_db=1"} << 73 << "too large";
        QTest::newRow("read-only file and folder")
            << "read-only" << QStringList{"--set", "Main/use_db=1"} << 73 << "denied";
        QTest::newRow("two commands") << "" << QStringList{"--list", "--get", "Main/use_db"} << 2 << "Only one";
        QTest::newRow("--dry-run alone") << "" << QStringList{"--dry-run"} << 2 << "--dry-run";
        QTest::newRow("--json alone") << "" << QStringList{"--json", "--get", "Main/use_db"} << 2 << "--json";
        QTest::newRow("--set without a value") << "" << QStringList{"--set", "Main/use_db"} << 2 << "no value";
        QTest::newRow("a key without a section") << "" << QStringList{"--get", "use_db"} << 2 << "SECTION/KEY";
        QTest::newRow("a key the file cannot hold") << "" << QStringList{"--set", "USER VARS/;x=1"} << 2 << "\";\"";
        QTest::newRow("a section the file cannot hold") << "" << QStringList{"--set", "A]B/x=1"} << 2 << "\"]\"";
        // The argument holds a real line feed, which would split the setting over two lines of the
        // file.
        QTest::newRow("a value over two lines")
            << "" << QStringList{"--set", "Main/time_format=%X\n%x"} << 2 << "line break";
        QTest::newRow("an unknown option") << "" << QStringList{"--get-all"} << 2 << "Unknown option";
    }
    void exitStatus()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, complaint);
        TestProgramDir dir;
        const QByteArray before = fileOf(Fixture, Variant::CrLf1252);
        // mkpath creates a folder under the configuration's own name, so the path exists but is no
        // file.
        if (fault == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(dir.configPath()));
        else if (fault == QLatin1String("large"))
            QVERIFY(writeFileBytes(dir.configPath(), before)
                    && QFile::resize(dir.configPath(), qint64(257) * 1024 * 1024)); // sparse: no disk used
        else if (fault != QLatin1String("missing"))
            dir.writeConfig(before);

        const bool denied = fault == QLatin1String("unreadable") || fault == QLatin1String("read-only");
        std::unique_ptr<FileSizeLimit> limit;
        if (denied) {
            // The unreadable file keeps its write permission and the read-only one its read
            // permission, so each row fails for one reason.
            QVERIFY(QFile::setPermissions(dir.configPath(), fault == QLatin1String("unreadable")
                                                                ? QFileDevice::WriteOwner
                                                                : QFileDevice::ReadOwner | QFileDevice::ReadOther));
            // The folder loses its write permission too. Otherwise a save could still succeed by
            // putting a new file in place of the read-only one.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
        } else if (fault == QLatin1String("full")) {
            // 64 bytes is less than the fixture takes up, so the save breaks off partway.
            limit = std::make_unique<FileSizeLimit>(64);
        }
        const Ran ran = runProgram(arguments << dir.path(), denied);
        // Lifted straight after the run, so the limit does not outlast the one command it is meant
        // for.
        limit.reset();
        // Comes before the first check: a failed check returns from the slot, and a folder without
        // write permission could not be emptied when it is removed.
        restoreOwnerAccess(dir.path());

        QCOMPARE(ran.status, status);
        QCOMPARE(ran.out, QByteArray());
        QVERIFY2(ran.err.contains(complaint.toUtf8()), ran.err.constData());
        // A usage error must be the first thing on the error stream, either as the bare complaint
        // or after the program's name.
        if (status == 2)
            QVERIFY2(ran.err.startsWith(complaint.toUtf8()) || ran.err.startsWith("rosterpilot: "),
                     ran.err.constData());
        // These two are the faults that stop a save. The old bytes must all be there, even though
        // one of the saves had begun to write.
        if (fault == QLatin1String("full") || fault == QLatin1String("read-only")) {
            QFile::setPermissions(dir.configPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(dir.readConfig(), before);
        }
    }

    // Where the folder refuses a new file, the file is written where it is, as the window writes it.
    void writesInPlaceWhereTheFolderRefusesNewFiles()
    {
        TestProgramDir dir;
        dir.writeConfig(fileOf(Fixture, Variant::LfUtf8));
        // The file may be written but its folder may not, so a new file beside it is impossible
        // while a write into the old one is allowed.
        QVERIFY(QFile::setPermissions(dir.configPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ReadOther | QFileDevice::WriteOther));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
        // The date is not set back here: a write is expected, and just the inode is compared.
        const Stamp before = stampOf(dir.configPath());
        const Ran ran = runProgram({QStringLiteral("--set"), QStringLiteral("Main/use_db=1"), dir.path()}, true);
        restoreOwnerAccess(dir.path());
        QCOMPARE(ran.err, QByteArray());
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.out, QByteArray("changed\n"));
        QStringList lines = Fixture;
        lines[4] = QStringLiteral("use_db=1");
        QCOMPARE(dir.readConfig(), fileOf(lines, Variant::LfUtf8, {4}));
        // The same inode shows that the old file was written into and not replaced.
        QCOMPARE(stampOf(dir.configPath()).inode, before.inode);
        // A write in place can be cut short halfway, so a finished one must leave no sign of an
        // interrupted save.
        QVERIFY(!files::saveWasInterrupted(dir.configPath()));
    }

    void dryRun()
    {
        TestProgramDir dir;
        const QByteArray before = fileOf(Fixture, Variant::CrLf1252);
        dir.writeConfig(before);
        backdate(dir.configPath());
        const Stamp stamp = stampOf(dir.configPath());
        const Ran ran =
            runProgram({QStringLiteral("--dry-run"), QStringLiteral("--set"), QStringLiteral("Main/use_db=1"),
                        QStringLiteral("--del"), QStringLiteral("USER VARS/title"), dir.path()});
        QCOMPARE(ran.err, QByteArray());
        QCOMPARE(ran.status, 0);
        const QList<QByteArray> lines = ran.out.split('\n');
        // value() gives an empty array past the end of the list, so output that is too short fails
        // the check instead of reading out of range.
        QVERIFY2(lines.value(0).startsWith("--- ") && lines.value(1).startsWith("+++ "), ran.out.constData());
        QVERIFY2(lines.value(2).startsWith("@@ -"), ran.out.constData());
        QVERIFY(lines.contains("-use_db=0"));
        QVERIFY(lines.contains("+use_db=1"));
        // In UTF-8 whatever the file's encoding.
        QVERIFY(lines.contains(QStringLiteral("-title = Clan Größe").toUtf8()));
        // Removing title takes its duplicate along, so the preview shows both lines going.
        QVERIFY(lines.contains("-TITLE=second"));
        // The last line is the word a real save prints, though the stamp and bytes below show that
        // nothing was written.
        QVERIFY(ran.out.endsWith("\nchanged\n"));
        QVERIFY(stampOf(dir.configPath()) == stamp);
        QCOMPARE(dir.readConfig(), before);
    }

    void runEngine_data()
    {
        QTest::addColumn<QByteArray>("gameLog"); // empty: none
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("a good run") << QByteArray("  0:00 InitGame: \\sv_hostname\\test\n"
                                                  "  0:05 Kill: 2 3 7: Anarki killed Sarge by MOD_ROCKET\n")
                                    << 0 << QByteArray("Finished.");
        QTest::newRow("a game log missing: the engine's own failure")
            << QByteArray() << 1 << QByteArray("Finished with errors.");
    }
    void runEngine()
    {
        QFETCH(QByteArray, gameLog);
        QFETCH(int, status);
        QFETCH(QByteArray, printed);
        TestProgramDir dir;
        // A relative game log: found only from the engine folder as the working folder.
        dir.writeConfig("[Main]\r\nuse_main_log=15\r\nuse_logparser_log=15\r\n"
                        "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n");
        if (!gameLog.isEmpty())
            dir.writeFile(QStringLiteral("games.log"), gameLog);
        QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), dir.file(QStringLiteral("scorekeep"))));
        const Ran ran = runProgram({QStringLiteral("--run-engine"), dir.path()});
        // The engine's own exit status is passed on, so a script sees 1 when the engine fails,
        // just as if it had run the engine itself.
        QCOMPARE(ran.status, status);
        QVERIFY2(ran.out.contains("Scorekeep stand-in started"), ran.out.constData());
        QVERIFY2(ran.out.contains(printed), ran.out.constData());
        // The log's path is relative as well, so finding it here also shows which folder the
        // engine worked in.
        QVERIFY(QFileInfo::exists(dir.file(QStringLiteral("scorekeep.log.txt"))));
    }

    // Output a full disk refused is no success: a script must not take a cut
    // listing for the whole. A run of the engine keeps the engine's status.
    void outputLostIsNoSuccess_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // 74 stands apart from the statuses for unreadable and unwritable files: the command did
        // its work, but its output was lost.
        QTest::newRow("--get") << QStringList{"--get", "Main/use_db"} << 74;
        QTest::newRow("--list") << QStringList{"--list"} << 74;
        QTest::newRow("--list --json") << QStringList{"--list", "--json"} << 74;
        QTest::newRow("--check") << QStringList{"--check"} << 74;
        QTest::newRow("--history") << QStringList{"--history"} << 74;
        QTest::newRow("--set --dry-run") << QStringList{"--set", "Main/use_db=1", "--dry-run"} << 74;
        QTest::newRow("--set") << QStringList{"--set", "Main/use_db=1"} << 74;
        QTest::newRow("--run-engine") << QStringList{"--run-engine"} << 0;
    }
    void outputLostIsNoSuccess()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        // Linux offers this device, on which every write fails as on a full disk.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        TestProgramDir dir;
        // One folder serves all the commands: use_db=0 gives --set a change to report, and the
        // game log lets the engine succeed, so its 0 can be told from the 74 of lost output.
        dir.writeConfig(
            "[Main]\r\nuse_db=0\r\nuse_main_log=15\r\n[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n");
        dir.writeFile(QStringLiteral("games.log"), "  0:00 InitGame: \\sv_hostname\\test\n");
        QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), dir.file(QStringLiteral("scorekeep"))));
        // Each command with something to print: a problem, a version.
        if (arguments.first() == QLatin1String("--check"))
            QVERIFY(runProgram({"--set", "Logs/logpath0=gone.log", dir.path()}).status == 0);
        // The history has nothing to list until a save has replaced a version.
        if (arguments.first() == QLatin1String("--history"))
            QVERIFY(runProgram({"--set", "Main/use_db=1", dir.path()}).status == 0);
        const Ran ran = runProgram(arguments << dir.path(), false, QStringLiteral("/dev/full"));
        QCOMPARE(ran.status, status);
        QVERIFY2(ran.err.contains("standard output could not be written: No space left on device"),
                 ran.err.constData());
    }

    void runEngineNotStarted_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("status");
        // These follow the shell's custom: 127 for a command that is not found and 126 for one
        // that is found but cannot be executed.
        QTest::newRow("no engine") << false << 127;
        QTest::newRow("an engine not marked executable") << true << 126;
    }
    void runEngineNotStarted()
    {
        QFETCH(bool, present);
        QFETCH(int, status);
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        // The script would end with 0 if it were run after all, so a wrong start would show in the
        // status.
        if (present)
            dir.writeFile(QStringLiteral("scorekeep"), "#!/bin/sh\nexit 0\n");
        const Ran ran = runProgram({QStringLiteral("--run-engine"), dir.path()});
        QCOMPARE(ran.status, status);
        QVERIFY2(ran.err.contains("could not be started"), ran.err.constData());
    }

    // SIGINT and SIGTERM stop the engine and what it started, its output streamed until then.
    void runEngineStoppedBySignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void runEngineStoppedBySignal()
    {
        QFETCH(int, signal);
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        // The shell writes down the pid of its background child before it prints, so once
        // "working" arrives child.pid is there to read. The wait keeps the shell alive, which
        // gives the signal two processes to stop.
        writeScriptEngine(dir, "sleep 300 &\n"
                               "echo \"$!\" > child.pid\n"
                               "echo working\n"
                               "wait\n");
        // Started by hand rather than through runProgram, because the signal has to be sent while
        // the program is still running.
        QProcess program;
        program.setProcessEnvironment(withoutDisplay());
        program.start(QStringLiteral(RP_PROGRAM_EXE), {QStringLiteral("--run-engine"), dir.path()});
        QVERIFY(program.waitForStarted());
        QByteArray out;
        // Output may arrive in pieces, so the loop collects until the whole line is there and
        // gives up after a minute of silence.
        while (!out.contains("working\n") && program.waitForReadyRead(60000))
            out += program.readAllStandardOutput();
        // The engine is still waiting at this point, so the line must have been passed on while it
        // ran and not at its end.
        QCOMPARE(out, QByteArray("working\n"));
        const pid_t child = pid_t(dir.readFile(QStringLiteral("child.pid")).trimmed().toLongLong());
        // An empty pid file would give 0, and signal 0 sent to pid 0 goes to the caller's own
        // process group and succeeds. Hence the check for a positive number first.
        QVERIFY(child > 0 && running(child));

        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(60000));
        // The program has to catch the signal and exit by itself. The code compared next is 128 +
        // 15 = 143 in both rows.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // The engine's own end: the group's stop is SIGTERM whichever signal asked for it.
        QCOMPARE(program.exitCode(), 128 + SIGTERM);
        // The child's parent is gone too, so it may take a moment until the process is reaped. The
        // sleep lasts 300 seconds, far longer than these 30, so it cannot pass by simply running
        // out.
        QTRY_VERIFY_WITH_TIMEOUT(!running(child), 30000);
    }

    // Two shells at once on one folder, each setting its own keys: no change is lost.
    void concurrentShells()
    {
        TestProgramDir dir;
        dir.writeConfig(fileOf(Fixture, Variant::CrLf1252));
        // Here $0 is the program, $1 the prefix and $2 the folder; the third pass of shell "a"
        // sets a3=3. A bare exit hands on the status of the command that failed, so the shell's
        // code is the program's.
        const QString loop = QStringLiteral("for i in $(seq 1 15); do \"$0\" --set \"USER VARS/$1$i=$i\" \"$2\" "
                                            ">/dev/null || exit; done");
        QList<QProcess *> shells;
        for (const char *prefix : {"a", "b"}) {
            // The test object is the parent, so a shell is still freed when a failed check leaves
            // the slot before the delete below.
            auto *shell = new QProcess(this);
            shell->setProcessEnvironment(withoutDisplay());
            shell->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), loop, QStringLiteral(RP_PROGRAM_EXE),
                                                     QString::fromLatin1(prefix), dir.path()});
            shells << shell;
        }
        // Both shells were started in the loop above, so waiting for the first does not hold back
        // the second.
        for (QProcess *shell : shells) {
            QVERIFY(shell->waitForFinished(240000));
            const QByteArray err = shell->readAllStandardError();
            QVERIFY2(shell->exitCode() == 0,
                     qPrintable(
                         QStringLiteral("exit status %1: %2").arg(shell->exitCode()).arg(QString::fromLocal8Bit(err))));
            delete shell;
        }
        // A save that read the file before the other shell's save and wrote after it would drop
        // that shell's key. Looking for all 30 keys shows such a loss.
        const Ran listed = runProgram({QStringLiteral("--list"), dir.path()});
        for (const char *prefix : {"a", "b"})
            for (int i = 1; i <= 15; ++i)
                QVERIFY2(listed.out.contains(QStringLiteral("USER VARS/%1%2=%2\n").arg(prefix).arg(i).toUtf8()),
                         qPrintable(QStringLiteral("%1%2").arg(prefix).arg(i)));
        // What was there before stays.
        QVERIFY(listed.out.contains("Extra/unknown_key=kept\n"));
    }

    // Another save of the file holds its lock past the bound: busy, nothing written.
    void busyWhileAnotherSaveHoldsTheFile()
    {
        TestProgramDir dir;
        const QByteArray before = fileOf(Fixture, Variant::CrLf1252);
        dir.writeConfig(before);
        // No save has run for this folder yet, so the folder that holds the lock file may not
        // exist.
        QVERIFY(QDir().mkpath(QFileInfo(files::lockPath(dir.configPath())).path()));
        const int lock = ::open(QFile::encodeName(files::lockPath(dir.configPath())).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(lock >= 0);
        // Zeroed start and length mean the whole file, however long it is, and this kind of lock
        // also requires l_pid to be 0.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        // This lock belongs to the open file and not to the process. It stays until the descriptor
        // is closed, which happens after the run, and F_OFD_SETLK fails at once instead of waiting
        // if the file is already locked.
        QCOMPARE(::fcntl(lock, F_OFD_SETLK, &whole), 0);
        const Ran ran = runProgram({QStringLiteral("--set"), QStringLiteral("Main/use_db=1"), dir.path()});
        ::close(lock);
        // A busy file has a status of its own, apart from the 73 of a refused write, so a script
        // can tell the two cases from each other.
        QCOMPARE(ran.status, 75);
        // Neither "changed" nor "unchanged" may be printed, as the command did not get as far as
        // deciding.
        QCOMPARE(ran.out, QByteArray());
        QVERIFY(!ran.err.isEmpty());
        QCOMPARE(dir.readConfig(), before);
    }
};

QTEST_GUILESS_MAIN(TestScripting)
#include "tst_scripting.moc"
