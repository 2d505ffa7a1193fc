/*
 * Drives the window's load, save and reopen paths into faults and checks what is then on disk and
 * what the user was shown. The one binary plays several parts: main reads the environment and
 * becomes a child that runs short of memory, dies at a chosen save step or holds a save lock, and
 * otherwise runs the tests. Tests start such children from their own executable and judge them by
 * exit code, output and the files left behind. In one process, an action registered for a
 * files::Step runs in the middle of a save, and an Unprivileged guard makes folder permissions
 * count for root. Guards and limits must end, and folder access must be restored, before results
 * are read or a test returns.
 */
#include "FakePlatform.h"
#include "FileFaults.h"
#include "NamedControls.h"
#include "TestFiles.h"
#include "TestProgramDir.h"
#include "Unprivileged.h"

#include "files/FileSteps.h"
#include "files/KeptCopy.h"
#include "files/SaveLock.h"
#include "files/StateFolder.h"
#include "mainwindow/Main.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTreeWidget>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

// addColumn<files::Step> and QFETCH carry the step through a QVariant, which needs the enum to be
// a known metatype.
Q_DECLARE_METATYPE(files::Step)

namespace {

const char *const MemoryChild = "RP_MEMORY_CHILD"; // "load" or "save": a child under an address-space limit
// The folder whose scorekeep.cfg that child works on; the parent owns it and compares the file
// once the child has ended.
const char *const MemoryChildDir = "RP_MEMORY_DIR";

// Compared whole with the status line, so a change to the window's wording must be made here too.
const QString SavedInPlace =
    QStringLiteral("Configuration Saved (written in place: the folder does not allow a safe replace).");

// A configuration of about `size` bytes, most of it in a section the program does not own.
QByteArray configOfSize(int size)
{
    // These three lines take 30 bytes. The numbered keys that follow are all different, so none of
    // them can be taken for a duplicate.
    QByteArray file = "[Game]\r\nmin_kills=10\r\n[Mine]\r\n";
    // Stops at the first line that reaches the size, so the result is never shorter and exceeds it
    // by less than a line. For 1000: 30 bytes, ten lines of 48 (line0 to line9) and ten of 49 make
    // exactly 1000.
    for (int i = 0; file.size() < size; ++i)
        file += "line" + QByteArray::number(i) + "=" + QByteArray(40, 'a' + i % 26) + "\r\n";
    return file;
}

const char *const LockHolder = "RP_LOCK_HOLDER"; // a configuration: a child holds its save lock

// The child: holds the lock of the configuration until told to let it go.
int lockHolder(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    files::SaveLock lock;
    QString why;
    // The lock object lives until the function returns, so the lock is held during the wait for
    // input below.
    const bool held = files::lockSaves(qEnvironmentVariable(LockHolder), &lock, &why) == files::Locking::Held;
    std::puts(held ? "held" : "not held");
    // Standard output is a pipe here and would be buffered; without the flush the parent would
    // wait for "held" while this child waits for the parent.
    std::fflush(stdout);
    char line[8];
    // Blocks until the parent sends a line. Exit code 0 means the lock was held and the line came;
    // a closed input or a refused lock gives 1.
    return std::fgets(line, sizeof line, stdin) && held ? 0 : 1;
}

// The step travels as the number of its enum value: crashSaveAt writes it and crashingChild casts
// it back.
const char *const CrashAt = "RP_CRASH_AT"; // a step: a child that saves in place and dies there
const char *const CrashDir = "RP_CRASH_DIR";

// Its user variables go with the window's edit: the save writes fewer bytes
// than it held, so a write in place cut off before the truncate leaves a mix.
const QByteArray ShrinkingConfig = [] {
    // The part that stays takes 51 bytes. The 200 variables add 10 lines of 37, 90 of 38 and 100
    // of 39 bytes, 7690 together, so the old file is far longer than the one saved after the list
    // is cleared.
    QByteArray file = "[Game]\r\nmin_kills=10\r\n[Mine]\r\nkeep=1\r\n[USER VARS]\r\n";
    for (int i = 0; i < 200; ++i)
        file += "var" + QByteArray::number(i) + "=" + QByteArray(30, 'v') + "\r\n";
    return file;
}();

// The child: the window saves its edit in place and dies at the step.
int crashingChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    isolateUserSettings();
    FakePlatform os;
    // Must exist before the save, as it carries the action that ends the process at the step.
    FileStepActions steps;
    const QString dir = qEnvironmentVariable(CrashDir);
    frmMain window(dir);
    if (!window.loadWindow())
        return 3;
    // 77 differs from the loaded 10, so a test can tell from this field whether it sees old or new
    // content.
    named<QLineEdit>(&window, "txtMinKills")->setText("77");
    named<QTreeWidget>(&window, "lvwUserVars")->clear();
    // _exit runs no destructors and flushes nothing, so the marker, the kept copy and a
    // half-written file stay as a killed process would leave them. Code 0 therefore means that the
    // step was reached.
    steps.actions[files::Step(qEnvironmentVariableIntValue(CrashAt))] = [] { ::_exit(0); };
    // Root would pass the permission checks and could replace the file by rename. This guard's
    // destructor never runs when the step is reached, which is why the parent does the cleaning
    // up.
    const Unprivileged guard(dir);
    window.settingsIo()->saveSettings();
    return 4; // the step was never reached
}

// A save in place of the program directory's configuration, cut off at step as
// a crash would; the folder is the test's own again afterwards.
bool crashSaveAt(const QString &programDir, files::Step step)
{
    // With the folder locked and the file still writable, a save has no way but to write in place,
    // and the steps asked for here belong to that way.
    const QString config = programDir + "/scorekeep.cfg";
    if (!lockFolderKeepFileWritable(programDir, config))
        return false;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(CrashAt, QString::number(int(step)));
    env.insert(CrashDir, programDir);
    // Lets the child create its QApplication and window without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The same executable again: main finds RP_CRASH_AT set and goes to crashingChild instead of
    // running the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    // A child that hangs gives false after two minutes. The cleaning up below still runs, so the
    // caller can report the failure and remove its folder.
    const bool ended = child.waitForFinished(120000);
    restoreOwnerAccess(programDir);
    handStateFolderTo(geteuid());
    // A signal, a window that failed to load (3) and a step never reached (4) all count as
    // failure; code 0 comes from the action at the step.
    return ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// An edit that makes the saved file longer than the loaded one.
void editWindow(frmMain &window)
{
    // 99 is as long as the 10 it replaces, so the growth comes from the 600 characters of the
    // added variable. The tree widget takes ownership of the item.
    named<QLineEdit>(&window, "txtMinKills")->setText("99");
    named<QTreeWidget>(&window, "lvwUserVars")
        ->addTopLevelItem(new QTreeWidgetItem(QStringList{"extra", QString(600, 'x')}));
}

// The process's virtual size in bytes, the quantity RLIMIT_AS is measured against, or 0 if it
// cannot be read. The kernel gives it in kB: "VmSize:  204800 kB" loses its 7-character label,
// splits at the blank and yields 204800 * 1024 = 209715200.
qint64 addressSpaceInUse()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Changes the soft limit and writes the hard one back as it was, so the process can raise its
// limit again later without privilege. RLIM_INFINITY passes through qint64 as -1 and converts back
// to the same rlim_t.
void limitAddressSpace(qint64 bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_AS, &limit);
}

// The child: loads (or saves) a large file with little address space to spare,
// and tells on standard output what the user saw.
int memoryChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    isolateUserSettings();
    FakePlatform os;
    const QString dir = qEnvironmentVariable(MemoryChildDir);
    const QString config = dir + "/scorekeep.cfg";
    std::unique_ptr<frmMain> window;
    if (qEnvironmentVariable(MemoryChild) == "load") {
        // Room for the file's bytes plus 96 MB on top of what the process already uses. For the
        // test's 24 MB file of 8 Mi lines that is 120 MB, or 15 bytes a line, for the raw bytes
        // and the document together.
        limitAddressSpace(addressSpaceInUse() + QFileInfo(config).size() + 96 * 1024 * 1024);
        window = Main(dir);
    } else {
        // The load runs without a limit, so the shortage falls on the save alone.
        window = std::make_unique<frmMain>(dir);
        if (!window->loadWindow())
            return 3;
        named<QLineEdit>(window, "txtMinKills")->setText("99");
        // Measured after the load, so the document already in memory does not count against the 16
        // MB. The test's file of 3 Mi lines has about 9 MB, so two further copies of it would not
        // fit.
        limitAddressSpace(addressSpaceInUse() + 16 * 1024 * 1024);
        const bool saved = window->settingsIo()->saveSettings();
        // Lifted before anything is reported, because reading the field and formatting the lines
        // below allocate memory too.
        limitAddressSpace(qint64(RLIM_INFINITY));
        // outOfMemory looks for this text literally, as "saved=0 kept=99"; 99 shows that the edit
        // outlived the failed save.
        std::printf("saved=%d kept=%s\n", int(saved), qPrintable(named<QLineEdit>(window, "txtMinKills")->text()));
    }
    // Line breaks in a box's text become blanks, so that one box is one line of output.
    for (const FakePlatform::MessageBoxCall &box : os.messageBoxes)
        std::printf("box=%s|%s\n", qPrintable(box.title), qPrintable(QString(box.text).replace('\n', ' ')));
    std::fflush(stdout);
    // Main returned no window: exit code 1, which the load row expects. The save branch has a
    // window by now and ends with 0.
    return window ? 0 : 1;
}

// A small filesystem of its own, unmounted when this goes; root only.
class SmallFilesystem {
public:
    // Leaves mounted() false for a user other than root or when the mount is refused; callers must
    // ask before they rely on it. Declare the object after its QTemporaryDir, so that it is
    // unmounted before the folder is removed.
    explicit SmallFilesystem(const QString &where, const char *options)
    {
        m_where = QFile::encodeName(where);
        m_mounted = geteuid() == 0 && ::mount("tmpfs", m_where.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallFilesystem()
    {
        // MNT_DETACH takes the mount out of the tree even if something there is still open, where
        // a plain unmount would fail as busy.
        if (m_mounted)
            ::umount2(m_where.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Remounts what is already there, files included. Linux refuses this while a file on it is
    // open for writing.
    bool makeReadOnly() { return ::mount("tmpfs", m_where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    QByteArray m_where;
    bool m_mounted = false;
};

// Sets or clears the immutable flag and returns false if the filesystem does not know it or the
// caller lacks the right. The flag must be cleared before the test ends, or the file could not be
// deleted.
bool setImmutable(const QString &path, bool on)
{
    // Read access is enough for both ioctls, and an immutable file could not be opened for writing
    // when the flag is to be cleared.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Changes one bit of the flags just read, so the file's other attributes survive.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // If the flags could not be read, the short circuit keeps a made-up value from being written.
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

} // namespace

// QtTest calls the private slots: a slot ending in _data fills a table, and the slot of the same
// name then runs once for each row. QVERIFY, QCOMPARE and QSKIP return from the function they
// stand in, so whatever must be undone has to be undone before them or by a destructor.
class TestSaveFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once, for this process. The children that open windows call it themselves, being
        // processes of their own.
        isolateUserSettings();
        enterScratchFolder();
    }

    // A file-size limit just below the new file's size, around the sizes where a
    // write buffer holds the file's last part: the old file stays byte for byte,
    // the failure box names the limit, and nothing says "Saved".
    void sizeLimitBelowTheNewFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("inPlace");
        // Five sizes by two ways of saving make ten rows.
        for (const int size : {1000, 15 * 1024, 17 * 1024, 70 * 1024, 1024 * 1024}) {
            QTest::addRow("%d bytes, replace", size) << size << false;
            QTest::addRow("%d bytes, in place", size) << size << true;
        }
    }
    void sizeLimitBelowTheNewFile()
    {
        QFETCH(int, size);
        QFETCH(bool, inPlace);
        const QByteArray old = configOfSize(size);
        // The size a whole save writes, from the same edit on a copy.
        TestProgramDir reference;
        // This folder meets no fault; its saved file serves to measure the length a complete save
        // has.
        reference.writeConfig(old);
        {
            // The block ends this FakePlatform before the one whose message boxes the test counts
            // is created.
            FakePlatform os;
            auto w = reference.openWindow(false);
            editWindow(*w);
            QVERIFY(w->settingsIo()->saveSettings());
        }
        const qint64 newSize = reference.readConfig().size();
        // The limit will be newSize - 1. It must lie above the old length, so that a file of the
        // old size still fits and the new one fails by a single byte.
        QVERIFY(newSize - 1 > old.size());

        FakePlatform os;
        QTemporaryDir outer;
        const QString programDir = outer.filePath("program");
        QVERIFY(QDir().mkpath(programDir));
        const QString config = programDir + "/scorekeep.cfg";
        QVERIFY(writeFileBytes(config, old));
        // Loaded and edited before the folder is locked, so the fault meets the save and not the
        // load.
        frmMain w(programDir);
        QVERIFY(w.loadWindow());
        editWindow(w);
        if (inPlace)
            QVERIFY(lockFolderKeepFileWritable(programDir, config));
        // Starts as true, so the check for a failed save cannot pass unless the save ran and
        // returned false.
        bool saved = true;
        {
            std::unique_ptr<Unprivileged> guard;
            if (inPlace) {
                guard = std::make_unique<Unprivileged>(outer.path());
                // Without an effective guard root would write past the folder's permissions and
                // the row would prove nothing. The guard is dropped before access is restored, and
                // both happen before QSKIP, which returns at once.
                if (!guard->effective()) {
                    guard.reset();
                    restoreOwnerAccess(programDir);
                    QSKIP("root without the right to act as another user passes every permission check");
                }
            }
            // Declared after the guard and so destroyed first: the limit goes, then the identity,
            // and the checks below run with neither.
            const FileSizeLimit limit(newSize - 1);
            saved = w.settingsIo()->saveSettings();
        }
        restoreOwnerAccess(programDir);

        QVERIFY(!saved);
        QCOMPARE(readFileBytes(config), old);
        QCOMPARE(w.statusText(), QStringLiteral("Ready."));
        QCOMPARE(os.messageBoxes.size(), 1);
        // "File too large" is the system's text for EFBIG, so the box must pass on the real cause
        // and not a general failure.
        QVERIFY2(os.messageBoxes[0].text.contains("File too large"), qPrintable(os.messageBoxes[0].text));
        // Hidden files are listed too, so a temporary file left behind by the failed save would
        // show up.
        QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        QVERIFY(!files::saveWasInterrupted(config));
    }

    // A full filesystem refuses the new file's last blocks: the old file stays whole.
    void fullFilesystem()
    {
        QTemporaryDir dir;
        // Declared after the folder and so unmounted before the folder is deleted.
        SmallFilesystem disk(dir.path(), "size=512k");
        if (!disk.mounted())
            QSKIP("mounting a small filesystem needs root");
        const QString config = dir.filePath("scorekeep.cfg");
        // About 200 KB of the 512 KB. The filler then takes 512 - 200 - 100 = 212 KB, which leaves
        // about 100 KB for a new file of more than 200 KB.
        const QByteArray old = configOfSize(200 * 1024);
        QVERIFY(writeFileBytes(config, old));
        FakePlatform os;
        frmMain w(dir.path());
        QVERIFY(w.loadWindow());
        editWindow(w);
        // What is left is less than the new file needs.
        QVERIFY(writeFileBytes(dir.filePath("filler"), QByteArray(512 * 1024 - old.size() - 100 * 1024, 'f')));
        QVERIFY(!w.settingsIo()->saveSettings());
        QCOMPARE(readFileBytes(config), old);
        QCOMPARE(os.messageBoxes.size(), 1);
        QVERIFY2(os.messageBoxes[0].text.contains("No space left on device"), qPrintable(os.messageBoxes[0].text));
        QCOMPARE(w.statusText(), QStringLiteral("Ready."));
    }

    // The file's own refusal is told in the system's words; a sticky folder that
    // refuses the rename over another user's writable file gets it written in place.
    void refusalsInTheSystemsWords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: saved in place
        QTest::newRow("immutable file") << "immutable"
                                        << "Operation not permitted";
        QTest::newRow("read-only mount") << "read-only mount"
                                         << "Read-only file system";
        // No reason means that the save is expected to succeed: the folder refuses the rename, but
        // the file itself may be written.
        QTest::newRow("sticky folder") << "sticky" << QString();
    }
    void refusalsInTheSystemsWords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        if (geteuid() != 0)
            QSKIP("making a file immutable, mounting and handing a file to another user need root");
        QTemporaryDir outer;
        const QString programDir = outer.filePath("program");
        QVERIFY(QDir().mkpath(programDir));
        // Declared before the window and the guard, so that it goes after both, yet before the
        // folder it is mounted on.
        std::optional<SmallFilesystem> disk;
        if (kind == "read-only mount") {
            // Mounted before the configuration is written, since a mount hides what the folder
            // held before.
            disk.emplace(programDir, "size=1m");
            QVERIFY(disk->mounted());
        }
        const QString config = programDir + "/scorekeep.cfg";
        const QByteArray old = configOfSize(2000);
        QVERIFY(writeFileBytes(config, old));
        FakePlatform os;
        frmMain w(programDir);
        QVERIFY(w.loadWindow());
        editWindow(w);
        std::optional<Unprivileged> guard;
        if (kind == "immutable" && !setImmutable(config, true))
            QSKIP("this filesystem keeps no immutable flag");
        // Turned read-only after the load, so the old content is on the mount and the save is the
        // first to meet the refusal.
        if (kind == "read-only mount")
            QVERIFY(disk->makeReadOnly());
        if (kind == "sticky") {
            // Anyone may add files to the folder, only the owner replace them.
            QVERIFY(::chmod(QFile::encodeName(programDir).constData(), 01777) == 0);
            // The file belongs to root, so the unprivileged saver needs write permission for
            // others to write it in place.
            QVERIFY(::chmod(QFile::encodeName(config).constData(), 0666) == 0);
            guard.emplace(outer.path());
            QVERIFY(guard->effective());
        }
        const bool saved = w.settingsIo()->saveSettings();
        // Identity and flag are put back before the first check: a failing check returns at once,
        // and an immutable file would keep the temporary folder from being removed.
        guard.reset();
        if (kind == "immutable")
            setImmutable(config, false);

        if (reason.isEmpty()) {
            QVERIFY(saved);
            QCOMPARE(w.statusText(), SavedInPlace);
            // The edited value between two line ends, so a longer number such as 990 would not
            // match.
            QVERIFY(readFileBytes(config).contains("\r\nmin_kills=99\r\n"));
            QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(readFileBytes(config), old);
        QCOMPARE(os.messageBoxes.size(), 1);
        // The system's words must close the message; what stands before them is left open.
        QVERIFY2(os.messageBoxes[0].text.endsWith(reason), qPrintable(os.messageBoxes[0].text));
    }

    // Another program writes the file at each step of a save: an append, a new
    // file renamed over it, another process that makes it grow. The save writes
    // nothing over it and asks; nothing of the other program's is lost, and no
    // system error is shown.
    void anotherWriterDuringTheSave_data()
    {
        QTest::addColumn<files::Step>("step");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answer"); // to the question asked
        const QList<QPair<const char *, files::Step>> steps{
            {"before the rename", files::Step::BeforeRename},
            {"before the kept copy", files::Step::BeforeKeep},
            {"after the kept copy", files::Step::AfterKeep},
            {"between write and truncate", files::Step::BeforeTruncate}};
        // Four steps by three kinds give twelve rows answered Cancel (2). The rows below add Save
        // Anyway (0) and Reload (1).
        for (const auto &[name, step] : steps)
            for (const char *kind : {"append", "rename over", "growth"})
                QTest::addRow("%s, %s, Cancel", name, kind) << step << QString(kind) << 2;
        QTest::newRow("in place, append, Save Anyway") << files::Step::AfterKeep << "append" << 0;
        QTest::newRow("in place, growth, Save Anyway") << files::Step::BeforeTruncate << "growth" << 0;
        QTest::newRow("replace, rename over, Save Anyway") << files::Step::BeforeRename << "rename over" << 0;
        QTest::newRow("replace, append, Reload") << files::Step::BeforeRename << "append" << 1;
    }
    void anotherWriterDuringTheSave()
    {
        QFETCH(files::Step, step);
        QFETCH(QString, kind);
        QFETCH(int, answer);
        // BeforeRename belongs to a save that replaces the file; the other steps in the table are
        // reached by writing in place, so those rows lock the folder.
        const bool inPlace = step != files::Step::BeforeRename;
        FakePlatform os;
        FileStepActions steps;
        QTemporaryDir outer;
        const QString programDir = outer.filePath("program");
        QVERIFY(QDir().mkpath(programDir));
        const QString config = programDir + "/scorekeep.cfg";
        const QByteArray old = configOfSize(5000);
        QVERIFY(writeFileBytes(config, old));
        frmMain w(programDir);
        QVERIFY(w.loadWindow());
        editWindow(w); // longer than the file: a write in place grows it too
        const QByteArray appended = "[Other]\r\nadded=by another program\r\n";
        const QByteArray renamed = "[Other]\r\nrenamed=over it\r\n";
        std::optional<Unprivileged> guard;
        // Counts how often the save reaches the step, not how often the other program writes.
        int writes = 0;
        steps.actions[step] = [&] {
            // Writes on the first pass alone. Save Anyway makes the save reach the step again, and
            // a second foreign write there would raise the question once more.
            if (writes++)
                return;
            // A failing check in here returns from the lambda alone; the failure is recorded, but
            // the save goes on.
            const auto write = [&] {
                if (kind == "append") {
                    QFile f(config);
                    QVERIFY(f.open(QIODevice::Append));
                    f.write(appended);
                } else if (kind == "growth") {
                    // A real second process. The path and the text arrive as $0 and $1 and need no
                    // quoting inside the script, and printf '%s' writes the text unchanged.
                    QCOMPARE(QProcess::execute("/bin/sh", {"-c", "printf '%s' \"$1\" >> \"$0\"", config,
                                                           QString::fromLatin1(appended)}),
                             0);
                } else {
                    // A rename needs write access to the folder, which the in-place rows have
                    // taken away.
                    restoreOwnerAccess(programDir);
                    QVERIFY(writeFileBytes(programDir + "/elsewhere", renamed));
                    QVERIFY(::rename(QFile::encodeName(programDir + "/elsewhere").constData(),
                                     QFile::encodeName(config).constData())
                            == 0);
                    // Locked again before the save resumes, because the folder has to refuse a
                    // rename as before and the new file has to be writable like the one it
                    // replaced.
                    if (inPlace)
                        QVERIFY(lockFolderKeepFileWritable(programDir, config));
                }
            };
            // While the save runs under a guard, the write goes through the guard's asTestUser,
            // because the other program must not act as the restricted saver. The rows that
            // replace the file have no guard.
            if (guard)
                guard->asTestUser(write);
            else
                write();
        };
        // Queued before the save, since the question comes up inside saveSettings.
        os.choiceAnswers << answer;
        if (answer == 1)
            os.choiceAnswers << 1; // the reload drops the edit: Discard
        if (inPlace)
            QVERIFY(lockFolderKeepFileWritable(programDir, config));
        bool saved = false;
        {
            if (inPlace) {
                // Set through the optional that the step action captured by reference, so the
                // action sees the guard once the save runs.
                guard.emplace(outer.path());
                if (!guard->effective()) {
                    guard.reset();
                    restoreOwnerAccess(programDir);
                    QSKIP("root without the right to act as another user passes every permission check");
                }
            }
            saved = w.settingsIo()->saveSettings();
            guard.reset();
        }
        restoreOwnerAccess(programDir);

        // Save Anyway reaches the step twice, once before the question and once after it; Cancel
        // and Reload stop after the first.
        QCOMPARE(writes, answer == 0 ? 2 : 1);
        // value(0) gives a default box for an empty list, where [0] would be out of range; the
        // message may be built even when the check passes.
        QVERIFY2(os.messageBoxes.isEmpty(), qPrintable(os.messageBoxes.value(0).text));
        // Asked once, when the other write was seen; a reload asks about the edit too.
        QCOMPARE(os.choiceBoxes.size(), answer == 1 ? 2 : 1);
        QVERIFY(os.choiceBoxes[0].choices.contains("Save Anyway"));
        // What the file holds after the other program's write and before any save over it: the
        // renamed file alone, or the old content with the addition at its end.
        const QByteArray theirs = kind == "rename over" ? renamed : old + appended;
        const QByteArray onDisk = readFileBytes(config);
        // Looks for the key line, since Save Anyway may put other content around it. mid(9) drops
        // the 9 bytes of "[Other]\r\n" and leaves "renamed=over it\r\n".
        QVERIFY2(onDisk.contains(kind == "rename over" ? renamed.mid(9) : appended),
                 "the other program's edit is never overwritten");
        QVERIFY(!files::saveWasInterrupted(config));
        QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        switch (answer) {
        case 0:
            // Save Anyway must hold both edits: the window's value, checked here, and the other
            // program's line, checked above.
            QVERIFY(saved);
            QVERIFY(onDisk.contains("\r\nmin_kills=99\r\n"));
            QCOMPARE(w.statusText(), inPlace ? SavedInPlace : QStringLiteral("Configuration Saved."));
            break;
        case 1:
            // A reload is no save: the call returns false, the file keeps the other program's
            // content and the field goes back to the loaded 10.
            QVERIFY(!saved);
            QCOMPARE(onDisk, theirs);
            QCOMPARE(named<QLineEdit>(&w, "txtMinKills")->text(), QStringLiteral("10"));
            QCOMPARE(w.statusText(), QStringLiteral("Configuration Reloaded."));
            break;
        default:
            QVERIFY(!saved);
            QCOMPARE(onDisk, theirs);
            QCOMPARE(w.statusText(), QStringLiteral("Ready."));
        }
    }

    // The configuration replaced after loading by something that is no file:
    // the save returns with the failure box and leaves it alone.
    void notARegularFileAnyMore_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("socket") << "socket";
        QTest::newRow("link to /dev/zero") << "zero";
    }
    void notARegularFileAnyMore()
    {
        QFETCH(QString, kind);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(configOfSize(1000));
        auto w = dir.openWindow(false);
        editWindow(*w);
        // The window has loaded a regular file by now, so the change of type can be noticed only
        // during the save.
        QVERIFY(QFile::remove(dir.configPath()));
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(dir.configPath()).constData(), 0644) == 0);
        else if (kind == "socket")
            QVERIFY(bindSocketAt(dir.configPath()));
        else
            QVERIFY(QFile::link("/dev/zero", dir.configPath()));
        // A plain open of a FIFO waits for the other end, and /dev/zero never comes to an end, so
        // a save that read blindly would hang or grow without bound.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!w->settingsIo()->saveSettings());
        QVERIFY2(clock.elapsed() < 30000, "the save does not wait on what stands there");
        QCOMPARE(os.messageBoxes.size(), 1);
        QVERIFY2(os.messageBoxes[0].text.contains("scorekeep.cfg is not a regular file."),
                 qPrintable(os.messageBoxes[0].text));
        const QFileInfo now(dir.configPath());
        // isFile and exists follow links, so the link row asks for the link itself; in the other
        // rows something that is no regular file must still be there.
        QVERIFY(kind == "zero" ? now.isSymLink() : !now.isFile() && now.exists());
        QCOMPARE(w->statusText(), QStringLiteral("Ready."));
    }

    // A save in place cut off at each step: the next opening asks only when the
    // file may be cut, with the better default, and the answer leaves no marker.
    void interruptedSaveAsked_data()
    {
        QTest::addColumn<files::Step>("step");
        QTest::addColumn<bool>("changedAfter"); // another program writes the cut file
        QTest::addColumn<int>("defaultChoice"); // -1: not asked
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("after"); // old, cut or new
        // The kept copy and the marker exist, but the configuration has not been touched, so they
        // are cleared away without a question. The queued answer goes unused.
        QTest::newRow("before the first byte: nothing to ask") << files::Step::AfterKeep << false << -1 << 0 << "old";
        // The new bytes lie over the start of the longer old file, whose end is still there: the
        // content is a mix, and restoring is the default.
        QTest::newRow("cut, Restore Previous") << files::Step::BeforeTruncate << false << 0 << 0 << "old";
        QTest::newRow("cut, Keep Current") << files::Step::BeforeTruncate << false << 0 << 1 << "cut";
        QTest::newRow("cut, changed since: Keep Current the default")
            << files::Step::BeforeTruncate << true << 1 << 1 << "cut";
        // At this step the new content is complete, so keeping it is the better default although
        // the marker is still there.
        QTest::newRow("written whole: Keep Current the default") << files::Step::Replaced << false << 1 << 1 << "new";
    }
    void interruptedSaveAsked()
    {
        QFETCH(files::Step, step);
        QFETCH(bool, changedAfter);
        QFETCH(int, defaultChoice);
        QFETCH(int, answer);
        QFETCH(QString, after);
        // A temporary guard used as a probe: it is gone again at the end of the condition, before
        // anything is set up.
        if (!Unprivileged(QDir::tempPath()).effective())
            QSKIP("root without the right to act as another user passes every permission check");
        TestProgramDir dir;
        dir.writeConfig(ShrinkingConfig);
        QVERIFY(crashSaveAt(dir.path(), step));
        const QString config = dir.configPath();
        QVERIFY(files::saveWasInterrupted(config));
        if (changedAfter) {
            QFile f(config);
            QVERIFY(f.open(QIODevice::Append));
            f.write("[Other]\r\nfixed=by hand\r\n");
        }
        // Taken after the crash and any foreign write: this is what Keep Current has to leave byte
        // for byte.
        const QByteArray left = readFileBytes(config);
        QCOMPARE(left == ShrinkingConfig, step == files::Step::AfterKeep);
        FakePlatform os;
        os.choiceAnswers << answer;
        // Main puts the question before it returns a window; loadWindow alone, as
        // completedSaveDropsAnEarlierMarker shows, does not.
        const std::unique_ptr<frmMain> window = Main(dir.path());
        QVERIFY(window);
        QVERIFY(os.messageBoxes.isEmpty());
        QCOMPARE(os.choiceBoxes.size(), defaultChoice < 0 ? 0 : 1);
        if (defaultChoice >= 0) {
            QCOMPARE(os.choiceBoxes[0].title, QStringLiteral("Interrupted Save"));
            QCOMPARE(os.choiceBoxes[0].choices, (QStringList{"Restore Previous", "Keep Current"}));
            QCOMPARE(os.choiceBoxes[0].defaultChoice, defaultChoice);
            QVERIFY(os.choiceBoxes[0].text.contains(QDir::toNativeSeparators(config)));
            QVERIFY(os.choiceBoxes[0].text.contains(QDir::toNativeSeparators(files::keptCopyPath(config))));
        }
        // Marker and kept copy must be gone after either answer and also when nothing was asked,
        // or the next start would raise the matter again.
        QVERIFY(!files::saveWasInterrupted(config));
        QVERIFY(!QFileInfo::exists(files::keptCopyPath(config)));
        const QByteArray now = readFileBytes(config);
        if (after == "old")
            QCOMPARE(now, ShrinkingConfig);
        else
            QCOMPARE(now, left);
        if (after == "new")
            QVERIFY(now.contains("\r\nmin_kills=77\r\n"));
        // A cut file also shows 77: the save writes from the start, so min_kills is already new
        // when only the old tail is left to cut off.
        QCOMPARE(named<QLineEdit>(window, "txtMinKills")->text(), after == "old" ? "10" : "77");
    }

    // Restore Previous that cannot write the file: the box says why and where
    // the content is kept, nothing opens, and the next opening asks again.
    void restoreRefusedByTheFile()
    {
        if (!Unprivileged(QDir::tempPath()).effective())
            QSKIP("root without the right to act as another user passes every permission check");
        TestProgramDir dir;
        dir.writeConfig(ShrinkingConfig);
        QVERIFY(crashSaveAt(dir.path(), files::Step::BeforeTruncate));
        const QString config = dir.configPath();
        const QByteArray cut = readFileBytes(config);
        // Made read-only after the crash, so that the kept copy is intact and the restore fails on
        // the configuration alone.
        QVERIFY(
            QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        FakePlatform os;
        os.choiceAnswers << 0;
        std::unique_ptr<frmMain> window;
        {
            // Root could write the file in spite of its mode. The block gives the identity back
            // before the checks read the files.
            Unprivileged guard(dir.path());
            window = Main(dir.path());
        }
        QVERIFY(!window);
        QCOMPARE(os.choiceBoxes.size(), 1);
        QCOMPARE(os.messageBoxes.size(), 1);
        const QString kept = QDir::toNativeSeparators(files::keptCopyPath(config));
        QVERIFY2(os.messageBoxes[0].text.contains(kept), qPrintable(os.messageBoxes[0].text));
        QVERIFY2(os.messageBoxes[0].text.contains("Permission denied"), qPrintable(os.messageBoxes[0].text));
        QCOMPARE(readFileBytes(config), cut);
        // A failed restore must leave both the marker and a kept copy that can still be restored,
        // as they are the way back to the old content.
        QVERIFY(files::saveWasInterrupted(config));
        QVERIFY(files::interruptedSave(config).restorable);
    }

    // A kept copy that is not the one the save kept is never restored: the box
    // says why, names no file that is not there, and offers Keep Current only.
    void keptCopyNotTheSavesIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"truncated", "emptied", "missing", "foreign", "linked", "marker of another file"})
            QTest::newRow(kind) << QString(kind);
    }
    void keptCopyNotTheSavesIsRefused()
    {
        QFETCH(QString, kind);
        if (!Unprivileged(QDir::tempPath()).effective())
            QSKIP("root without the right to act as another user passes every permission check");
        if (kind == "foreign" && geteuid() != 0)
            QSKIP("a file of another user needs root to make");
        TestProgramDir dir;
        dir.writeConfig(ShrinkingConfig);
        QVERIFY(crashSaveAt(dir.path(), files::Step::BeforeTruncate));
        const QString config = dir.configPath();
        const QString kept = files::keptCopyPath(config);
        const QByteArray keptBytes = readFileBytes(kept);
        // The copy is whole at this point, so the refusals below come from the damage done next
        // and not from the crash.
        QCOMPARE(keptBytes, ShrinkingConfig);
        const QByteArray cut = readFileBytes(config);
        if (kind == "truncated")
            QVERIFY(QFile::resize(kept, keptBytes.size() / 2));
        if (kind == "emptied")
            QVERIFY(QFile::resize(kept, 0));
        if (kind == "missing")
            QVERIFY(QFile::remove(kept));
        // Same bytes, another owner: matching content is not enough for a restore.
        if (kind == "foreign")
            QVERIFY(::chown(QFile::encodeName(kept).constData(), 12345, 12345) == 0);
        if (kind == "linked") {
            // The link leads to exactly the right content, so the copy has to be refused for being
            // a link.
            dir.writeFile("planted", keptBytes);
            QVERIFY(QFile::remove(kept));
            QVERIFY(QFile::link(dir.file("planted"), kept));
        }
        if (kind == "marker of another file") {
            // The marker names its own file inside: under another file's name it is no marker of that one.
            TestProgramDir third;
            QVERIFY(QFile::rename(files::markerPath(config), files::markerPath(third.configPath())));
            QVERIFY(QFile::rename(kept, files::keptCopyPath(third.configPath())));
            // The third folder gets the same cut file, so what differs from a genuine case is the
            // file name inside the marker.
            QVERIFY(writeFileBytes(third.configPath(), cut));
            FakePlatform os;
            const std::unique_ptr<frmMain> window = Main(third.path());
            QVERIFY(window);
            QCOMPARE(os.choiceBoxes.size(), 1);
            QCOMPARE(os.choiceBoxes[0].choices, QStringList{"Keep Current"});
            QVERIFY(!files::saveWasInterrupted(third.configPath()));
            QCOMPARE(third.readConfig(), cut);
            return;
        }
        FakePlatform os;
        const std::unique_ptr<frmMain> window = Main(dir.path());
        QVERIFY(window);
        QCOMPARE(os.choiceBoxes.size(), 1);
        QCOMPARE(os.choiceBoxes[0].title, QStringLiteral("Interrupted Save"));
        QCOMPARE(os.choiceBoxes[0].choices, QStringList{"Keep Current"});
        QVERIFY2(!os.choiceBoxes[0].text.contains(QDir::toNativeSeparators(kept)), qPrintable(os.choiceBoxes[0].text));
        QVERIFY(os.messageBoxes.isEmpty());
        // The mixed content stays as it was: a doubtful copy must not be written over it.
        QCOMPARE(readFileBytes(config), cut);
        QVERIFY(!files::saveWasInterrupted(config));
        // exists() follows links and is false for one that leads nowhere, so the link itself is
        // asked about as well.
        QVERIFY(!QFileInfo::exists(kept) && !QFileInfo(kept).isSymLink());
        // Clearing up must remove the link, not the file it leads to.
        if (kind == "linked")
            QCOMPARE(dir.readFile("planted"), keptBytes);
    }

    // A save by rename after a crash leaves no marker for the next start to
    // offer its stale content back; so does every save in place that ends.
    void completedSaveDropsAnEarlierMarker()
    {
        if (!Unprivileged(QDir::tempPath()).effective())
            QSKIP("root without the right to act as another user passes every permission check");
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(ShrinkingConfig);
        // crashSaveAt gives the folder its access back, so the window's save below can replace the
        // file by rename.
        QVERIFY(crashSaveAt(dir.path(), files::Step::BeforeTruncate));
        frmMain w(dir.path()); // the window alone asks nothing
        QVERIFY(w.loadWindow());
        QVERIFY(w.settingsIo()->saveSettings());
        QCOMPARE(w.statusText(), QStringLiteral("Configuration Saved."));
        QVERIFY(!files::saveWasInterrupted(dir.configPath()));
        QVERIFY(!QFileInfo::exists(files::keptCopyPath(dir.configPath())));
        QVERIFY(os.choiceBoxes.isEmpty());
    }

    // Another engine folder opened from the window is asked about before it is read.
    void openingAFolderAsks_data()
    {
        QTest::addColumn<bool>("recent");
        QTest::newRow("Open Engine Folder") << false;
        QTest::newRow("Open Recent") << true;
    }
    void openingAFolderAsks()
    {
        QFETCH(bool, recent);
        if (!Unprivileged(QDir::tempPath()).effective())
            QSKIP("root without the right to act as another user passes every permission check");
        TestProgramDir first, second;
        // 1 here against 10 and 77 in the second folder, so the field tells which file the window
        // has read.
        first.writeConfig("[Game]\r\nmin_kills=1\r\n");
        second.writeConfig(ShrinkingConfig);
        QVERIFY(crashSaveAt(second.path(), files::Step::BeforeTruncate));
        FakePlatform os;
        auto w = first.openWindow(false);
        os.choiceAnswers << 0; // Restore Previous
        if (recent) {
            recentfolders::add(second.path());
            // No menu is shown in the test, so the signal is sent by hand before the first entry
            // is looked up by name.
            emit w->controls().recentFoldersMenu->aboutToShow();
            auto *entry = w->findChild<QAction *>("mnuFileRecent_0");
            QVERIFY(entry);
            entry->trigger();
        } else {
            os.folderAnswers << second.path();
            w->controls().openFolderEntry->trigger();
        }
        QCOMPARE(os.choiceBoxes.size(), 1);
        QCOMPARE(os.choiceBoxes[0].title, QStringLiteral("Interrupted Save"));
        QCOMPARE(w->programDirectory(), second.path());
        QCOMPARE(second.readConfig(), ShrinkingConfig);
        // 10 is the restored value. A window that had read the file before the answer would show
        // 77 from the cut file.
        QCOMPARE(named<QLineEdit>(w, "txtMinKills")->text(), QStringLiteral("10"));
        QVERIFY(!files::saveWasInterrupted(second.configPath()));
    }

    // The images folder as a link is followed only when it belongs to the user
    // who saves (or to root); the copy is as private as its source.
    void imageStep_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("images a link of the saving user") << "own link";
        QTest::newRow("images a link of another user") << "other link";
        QTest::newRow("a private image") << "private";
    }
    void imageStep()
    {
        QFETCH(QString, kind);
        if (kind == "other link" && geteuid() != 0)
            QSKIP("a link of another user needs root to make");
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\ndest_path=out\r\n");
        dir.writeFile("pictures/back.jpg", "picture");
        // Readable by its owner alone; the copy is checked for the same mode at the end.
        QVERIFY(::chmod(QFile::encodeName(dir.file("pictures/back.jpg")).constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(dir.file("out")));
        QVERIFY(QDir().mkpath(dir.file("elsewhere")));
        if (kind != "private") {
            QVERIFY(QFile::link(dir.file("elsewhere"), dir.file("out/images")));
            const uid_t owner = kind == "own link" ? geteuid() : 65534;
            // lchown changes the link and not the folder it leads to, and gid -1 leaves the group
            // alone.
            QVERIFY(::lchown(QFile::encodeName(dir.file("out/images")).constData(), owner, gid_t(-1)) == 0);
        }
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtBkgndImage")->setText(dir.file("pictures/back.jpg"));
        // Under this mask a file created with 0666 would get 0644, so 0600 on the copy must come
        // from the source. The old mask is put back before any check can return.
        const mode_t mask = ::umask(022);
        const bool saved = w->settingsIo()->saveSettings();
        ::umask(mask);
        QVERIFY(saved);
        QVERIFY(os.messageBoxes.isEmpty());
        // The setting names the chosen picture whether or not the copy was made.
        QVERIFY(dir.readConfig().contains("bg_image=" + QFile::encodeName(dir.file("pictures/back.jpg"))));
        if (kind == "other link") {
            QVERIFY(!QFileInfo::exists(dir.file("elsewhere/back.jpg")));
            QVERIFY2(w->statusText().startsWith("Configuration Saved. The background image was not copied:"),
                     qPrintable(w->statusText()));
            QVERIFY(w->statusText().contains(QDir::toNativeSeparators(dir.file("out/images"))));
            return;
        }
        QCOMPARE(w->statusText(), QStringLiteral("Configuration Saved."));
        // With the user's own link the copy lands behind it, in elsewhere; without a link it goes
        // to a real out/images folder.
        const QString copy = dir.file(kind == "own link" ? "elsewhere/back.jpg" : "out/images/back.jpg");
        QCOMPARE(readFileBytes(copy), QByteArray("picture"));
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(copy).constData(), &status) == 0);
        // st_mode also holds the file type, which the mask removes.
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
    }

    // An image that cannot be copied never holds the save up: no copy is made,
    // and the reason follows "Configuration Saved.".
    void imageNotCopiedSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // %1: the image
        QTest::newRow("3 GB, sparse") << "sparse"
                                      << "%1 is larger than 64 MB.";
        QTest::newRow("FIFO") << "fifo"
                              << "%1 is not a regular file.";
        QTest::newRow("link loop") << "loop"
                                   << "Too many levels of symbolic links";
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
    }
    void imageNotCopiedSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\ndest_path=out\r\n");
        QVERIFY(QDir().mkpath(dir.file("pictures")));
        const QString image = dir.file("pictures/back.jpg");
        if (kind == "sparse") {
            QFile sparse(image);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            // Sets the length without writing data, so hardly any disk space is used. The cast
            // comes first because 3 * 1024 * 1024 * 1024 = 3221225472 does not fit an int.
            QVERIFY(sparse.resize(qint64(3) * 1024 * 1024 * 1024));
        }
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(image).constData(), 0644) == 0);
        if (kind == "loop") {
            // Two links that lead to each other, so following either never arrives at a file.
            QVERIFY(QFile::link(dir.file("pictures/front.jpg"), image));
            QVERIFY(QFile::link(image, dir.file("pictures/front.jpg")));
        }
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtBkgndImage")->setText(image);
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(os.messageBoxes.isEmpty());
        // Reasons with a %1 name the image; the system's own texts do not and are compared as they
        // stand.
        const QString why = reason.contains("%1") ? reason.arg(QDir::toNativeSeparators(image)) : reason;
        QCOMPARE(w->statusText(), "Configuration Saved. The background image was not copied: " + why);
        // The filters also list FIFOs and dead links. The list is empty as well if the folder was
        // never made.
        QCOMPARE(QDir(dir.file("out/images"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(dir.readConfig().contains("\r\nbg_image=" + QFile::encodeName(image) + "\r\n"));
    }

    // Another holder of the file's lock while the window saves (a second window
    // of this process inside its save, or another process): the window waits a
    // while, then says so; its edits stay, nothing is written, and once the lock
    // is free they save.
    void savedByAnotherWindow_data()
    {
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("another window of this process") << false;
        QTest::newRow("another process") << true;
    }
    void savedByAnotherWindow()
    {
        QFETCH(bool, otherProcess);
        FakePlatform os;
        FileStepActions steps;
        steps.lockWait = 200;
        TestProgramDir dir;
        dir.writeConfig(configOfSize(1000));
        auto first = dir.openWindow(false);
        auto second = dir.openWindow(false);
        // The first window stays unedited, so 99 in the file can come from the second window
        // alone.
        editWindow(*second);
        QByteArray before;
        // Starts as true for the same reason as in the size test: an action that never ran must
        // not pass.
        bool secondSaved = true;
        if (otherProcess) {
            before = dir.readConfig();
            QProcess holder;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(LockHolder, dir.configPath());
            holder.setProcessEnvironment(env);
            holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            holder.start(QCoreApplication::applicationFilePath(), {});
            // Waits for the child's word before saving; otherwise the window might get the lock
            // first.
            QVERIFY(holder.waitForReadyRead(60000));
            QCOMPARE(holder.readLine(), QByteArray("held\n"));
            secondSaved = second->settingsIo()->saveSettings();
            // Any line ends the holder's fgets; waiting for its exit makes sure that the lock is
            // free for the save further down.
            holder.write("done\n");
            QVERIFY(holder.waitForFinished(60000));
            QCOMPARE(holder.exitCode(), 0);
        } else {
            // The second save runs nested inside the first, at a step where the first holds the
            // lock, and so has to give up rather than wait for a save that cannot go on.
            steps.actions[files::Step::BeforeRename] = [&] {
                before = readFileBytes(dir.configPath());
                secondSaved = second->settingsIo()->saveSettings();
            };
            QVERIFY(first->settingsIo()->saveSettings());
            // The second window saves again below and would otherwise start this action from
            // inside its own save.
            steps.actions.clear();
            QVERIFY(dir.readConfig() != before); // the first window's save went on
            // The first window's result is now the content that the refused save must not have
            // changed.
            before = dir.readConfig();
        }
        QVERIFY(!secondSaved);
        QVERIFY(steps.reachedSteps.contains(files::Step::LockBusy));
        QCOMPARE(os.messageBoxes.size(), 1);
        const QString shown = QDir::toNativeSeparators(dir.configPath());
        QCOMPARE(os.messageBoxes[0].text,
                 QStringLiteral("The settings could not be saved to %1:\n\n%1 is being saved by another window.")
                     .arg(shown));
        QCOMPARE(second->statusText(), QStringLiteral("Ready."));
        QCOMPARE(named<QLineEdit>(second, "txtMinKills")->text(), QStringLiteral("99"));
        QVERIFY(second->settingsIo()->hasUnsavedEdits());
        QCOMPARE(dir.readConfig(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});

        os.choiceAnswers << 0; // Save Anyway, over the first window's save
        QVERIFY(second->settingsIo()->saveSettings());
        QVERIFY(dir.readConfig().contains("\r\nmin_kills=99\r\n"));
        // The other process held the lock without writing, so nothing is asked there. After the
        // first window's save the file differs from what the second one loaded, which brings up
        // one question.
        QCOMPARE(os.choiceBoxes.size(), otherProcess ? 0 : 1);
    }

    // Out of memory while loading or saving a large file is a failure the user
    // is told of, never an abort.
    void outOfMemory_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("load") << "load";
        QTest::newRow("save") << "save";
    }
    void outOfMemory()
    {
        QFETCH(QString, step);
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer reserves more address space than any limit leaves");
#endif
        TestProgramDir dir;
        // Many short lines: each costs the document more than its bytes.
        QByteArray lines;
        // The load row has more lines because its allowance is larger: 8 Mi lines of 3 bytes are
        // 24 MB, 3 Mi lines are 9 MB.
        const int count = step == "load" ? 8 * 1024 * 1024 : 3 * 1024 * 1024;
        // The heading takes 30 bytes, so 64 spare bytes cover it and the array is never
        // reallocated while it grows.
        lines.reserve(count * 3 + 64);
        lines += "[Game]\r\nmin_kills=10\r\n[Mine]\r\n";
        for (int i = 0; i < count; ++i)
            lines += "a\r\n";
        dir.writeConfig(lines);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(MemoryChild, step);
        env.insert(MemoryChildDir, dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // Standard output is kept for the checks below, while the child's errors go through to the
        // test log.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        // An abort on a failed allocation would show here as a crash exit.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        if (step == "load") {
            QCOMPARE(child.exitCode(), 1);
            QVERIFY2(out.contains("box=scorekeep.cfg Too Large|"), qPrintable(out));
        } else {
            QCOMPARE(child.exitCode(), 0);
            QVERIFY2(out.contains("saved=0 kept=99"), qPrintable(out));
            QVERIFY2(out.contains("There is not enough memory"), qPrintable(out));
        }
        // Neither a failed load nor a failed save may change a byte of the file.
        QCOMPARE(dir.readConfig(), lines);
    }
};

int main(int argc, char **argv)
{
    // Decided before any application object is created, since a process can have only one and each
    // child makes its own. Asking whether the variable is set, not for its value, lets a crash
    // step numbered 0 count as well.
    if (qEnvironmentVariableIsSet(MemoryChild))
        return memoryChild(argc, argv);
    if (qEnvironmentVariableIsSet(CrashAt))
        return crashingChild(argc, argv);
    if (qEnvironmentVariableIsSet(LockHolder))
        return lockHolder(argc, argv);
    QApplication app(argc, argv);
    TestSaveFaults test;
    // The exit code is the test result: 0 when nothing failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_save_faults.moc"
