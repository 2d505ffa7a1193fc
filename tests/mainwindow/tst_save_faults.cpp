#include "FakePlatform.h"
#include "FileFaults.h"
#include "NamedControls.h"
#include "TestFiles.h"
#include "TestProgramDir.h"
#include "Unprivileged.h"

#include "config/FileReplacing.h"
#include "mainwindow/Main.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QElapsedTimer>
#include <QLineEdit>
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

namespace {

const char *const MemoryChild = "RP_MEMORY_CHILD"; // "load" or "save": a child under an address-space limit
const char *const MemoryChildDir = "RP_MEMORY_DIR";

const QString SavedInPlace =
    QStringLiteral("Configuration Saved (written in place: the folder does not allow a safe replace).");

// A configuration of about `size` bytes, most of it in a section the program does not own.
QByteArray configOfSize(int size)
{
    QByteArray file = "[Game]\r\nmin_kills=10\r\n[Mine]\r\n";
    for (int i = 0; file.size() < size; ++i)
        file += "line" + QByteArray::number(i) + "=" + QByteArray(40, 'a' + i % 26) + "\r\n";
    return file;
}

// The folder refuses new files while the file may be written, for the
// unprivileged user (who keeps the test's group).
bool lockFolderKeepFileWritable(const QString &folder, const QString &file)
{
    const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                           | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto readEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                           | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    return QFile::setPermissions(file, readWrite) && QFile::setPermissions(folder, readEnter);
}

// An edit that makes the saved file longer than the loaded one.
void editWindow(frmMain &window)
{
    named<QLineEdit>(&window, "txtMinKills")->setText("99");
    named<QTreeWidget>(&window, "lvwUserVars")
        ->addTopLevelItem(new QTreeWidgetItem(QStringList{"extra", QString(600, 'x')}));
}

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
        limitAddressSpace(addressSpaceInUse() + QFileInfo(config).size() + 96 * 1024 * 1024);
        window = Main(dir);
    } else {
        window = std::make_unique<frmMain>(dir);
        if (!window->Form_Load())
            return 3;
        named<QLineEdit>(window, "txtMinKills")->setText("99");
        limitAddressSpace(addressSpaceInUse() + 16 * 1024 * 1024);
        const bool saved = window->settingsIo()->cmdSave_Click();
        limitAddressSpace(qint64(RLIM_INFINITY));
        std::printf("saved=%d kept=%s\n", int(saved), qPrintable(named<QLineEdit>(window, "txtMinKills")->text()));
    }
    for (const FakePlatform::MessageBoxCall &box : os.messageBoxes)
        std::printf("box=%s|%s\n", qPrintable(box.title), qPrintable(QString(box.text).replace('\n', ' ')));
    std::fflush(stdout);
    return window ? 0 : 1;
}

// A small filesystem of its own, unmounted when this goes; root only.
class SmallFilesystem {
public:
    explicit SmallFilesystem(const QString &where, const char *options)
    {
        m_where = QFile::encodeName(where);
        m_mounted = geteuid() == 0 && ::mount("tmpfs", m_where.constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallFilesystem()
    {
        if (m_mounted)
            ::umount2(m_where.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool makeReadOnly() { return ::mount("tmpfs", m_where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    QByteArray m_where;
    bool m_mounted = false;
};

bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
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
        reference.writeConfig(old);
        {
            FakePlatform os;
            auto w = reference.openWindow(false);
            editWindow(*w);
            QVERIFY(w->settingsIo()->cmdSave_Click());
        }
        const qint64 newSize = reference.readConfig().size();
        QVERIFY(newSize - 1 > old.size());

        FakePlatform os;
        QTemporaryDir outer;
        const QString programDir = outer.filePath("program");
        QVERIFY(QDir().mkpath(programDir));
        const QString config = programDir + "/scorekeep.cfg";
        QVERIFY(writeFileBytes(config, old));
        frmMain w(programDir);
        QVERIFY(w.Form_Load());
        editWindow(w);
        if (inPlace)
            QVERIFY(lockFolderKeepFileWritable(programDir, config));
        bool saved = true;
        {
            std::unique_ptr<Unprivileged> guard;
            if (inPlace) {
                guard = std::make_unique<Unprivileged>(outer.path());
                if (!guard->effective()) {
                    guard.reset();
                    restoreOwnerAccess(programDir);
                    QSKIP("root without the right to act as another user passes every permission check");
                }
            }
            const FileSizeLimit limit(newSize - 1);
            saved = w.settingsIo()->cmdSave_Click();
        }
        restoreOwnerAccess(programDir);

        QVERIFY(!saved);
        QCOMPARE(readFileBytes(config), old);
        QCOMPARE(w.statusText(), QStringLiteral("Ready."));
        QCOMPARE(os.messageBoxes.size(), 1);
        QVERIFY2(os.messageBoxes[0].text.contains("File too large"), qPrintable(os.messageBoxes[0].text));
        QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        QVERIFY(!filereplacing::saveWasInterrupted(config));
    }

    // A full filesystem refuses the new file's last blocks: the old file stays whole.
    void fullFilesystem()
    {
        QTemporaryDir dir;
        SmallFilesystem disk(dir.path(), "size=512k");
        if (!disk.mounted())
            QSKIP("mounting a small filesystem needs root");
        const QString config = dir.filePath("scorekeep.cfg");
        const QByteArray old = configOfSize(200 * 1024);
        QVERIFY(writeFileBytes(config, old));
        FakePlatform os;
        frmMain w(dir.path());
        QVERIFY(w.Form_Load());
        editWindow(w);
        // What is left is less than the new file needs.
        QVERIFY(writeFileBytes(dir.filePath("filler"), QByteArray(512 * 1024 - old.size() - 100 * 1024, 'f')));
        QVERIFY(!w.settingsIo()->cmdSave_Click());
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
        std::optional<SmallFilesystem> disk;
        if (kind == "read-only mount") {
            disk.emplace(programDir, "size=1m");
            QVERIFY(disk->mounted());
        }
        const QString config = programDir + "/scorekeep.cfg";
        const QByteArray old = configOfSize(2000);
        QVERIFY(writeFileBytes(config, old));
        FakePlatform os;
        frmMain w(programDir);
        QVERIFY(w.Form_Load());
        editWindow(w);
        std::optional<Unprivileged> guard;
        if (kind == "immutable" && !setImmutable(config, true))
            QSKIP("this filesystem keeps no immutable flag");
        if (kind == "read-only mount")
            QVERIFY(disk->makeReadOnly());
        if (kind == "sticky") {
            // Anyone may add files to the folder, only the owner replace them.
            QVERIFY(::chmod(QFile::encodeName(programDir).constData(), 01777) == 0);
            QVERIFY(::chmod(QFile::encodeName(config).constData(), 0666) == 0);
            guard.emplace(outer.path());
            QVERIFY(guard->effective());
        }
        const bool saved = w.settingsIo()->cmdSave_Click();
        guard.reset();
        if (kind == "immutable")
            setImmutable(config, false);

        if (reason.isEmpty()) {
            QVERIFY(saved);
            QCOMPARE(w.statusText(), SavedInPlace);
            QVERIFY(readFileBytes(config).contains("\r\nmin_kills=99\r\n"));
            QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(readFileBytes(config), old);
        QCOMPARE(os.messageBoxes.size(), 1);
        QVERIFY2(os.messageBoxes[0].text.endsWith(reason), qPrintable(os.messageBoxes[0].text));
    }

    // Another program appends to the file between the save's check and its
    // replace: the save writes nothing and asks again.
    void appendDuringTheSave_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<int>("answer"); // to the question asked again
        QTest::newRow("replace, Cancel") << false << 2;
        QTest::newRow("replace, Save Anyway") << false << 0;
        QTest::newRow("in place, Cancel") << true << 2;
        QTest::newRow("in place, Save Anyway") << true << 0;
        QTest::newRow("replace, Reload") << false << 1;
    }
    void appendDuringTheSave()
    {
        QFETCH(bool, inPlace);
        QFETCH(int, answer);
        FakePlatform os;
        QTemporaryDir outer;
        const QString programDir = outer.filePath("program");
        QVERIFY(QDir().mkpath(programDir));
        const QString config = programDir + "/scorekeep.cfg";
        const QByteArray old = configOfSize(5000);
        QVERIFY(writeFileBytes(config, old));
        frmMain w(programDir);
        QVERIFY(w.Form_Load());
        named<QLineEdit>(&w, "txtMinKills")->setText("99");
        const QByteArray appended = "[Other]\r\nadded=by another program\r\n";
        int appends = 0;
        w.settingsIo()->setBeforeReplace([&] {
            if (appends++ == 0) {
                QFile f(config);
                QVERIFY(f.open(QIODevice::Append));
                f.write(appended);
            }
        });
        os.choiceAnswers << answer;
        if (answer == 1)
            os.choiceAnswers << 1; // the reload drops the edit: Discard
        if (inPlace)
            QVERIFY(lockFolderKeepFileWritable(programDir, config));
        bool saved = false;
        {
            std::optional<Unprivileged> guard;
            if (inPlace) {
                guard.emplace(outer.path());
                if (!guard->effective()) {
                    guard.reset();
                    restoreOwnerAccess(programDir);
                    QSKIP("root without the right to act as another user passes every permission check");
                }
            }
            saved = w.settingsIo()->cmdSave_Click();
        }
        restoreOwnerAccess(programDir);

        // Asked once, when the append was seen; a reload asks about the edit too.
        QCOMPARE(os.choiceBoxes.size(), answer == 1 ? 2 : 1);
        QVERIFY(os.choiceBoxes[0].choices.contains("Save Anyway"));
        const QByteArray onDisk = readFileBytes(config);
        QVERIFY2(onDisk.contains(appended), "the other program's edit is never overwritten");
        switch (answer) {
        case 0:
            QVERIFY(saved);
            QVERIFY(onDisk.contains("\r\nmin_kills=99\r\n"));
            QCOMPARE(w.statusText(), inPlace ? SavedInPlace : QStringLiteral("Configuration Saved."));
            break;
        case 1:
            QVERIFY(!saved);
            QCOMPARE(onDisk, old + appended);
            QCOMPARE(named<QLineEdit>(&w, "txtMinKills")->text(), QStringLiteral("10"));
            QCOMPARE(w.statusText(), QStringLiteral("Configuration Reloaded."));
            break;
        default:
            QVERIFY(!saved);
            QCOMPARE(onDisk, old + appended);
            QCOMPARE(w.statusText(), QStringLiteral("Ready."));
        }
        QVERIFY(os.messageBoxes.isEmpty());
    }

    // The configuration replaced after loading by something that is no file:
    // the save returns with the failure box and leaves it alone.
    void notARegularFileAnyMore_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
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
        QVERIFY(QFile::remove(dir.configPath()));
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(dir.configPath()).constData(), 0644) == 0);
        else
            QVERIFY(QFile::link("/dev/zero", dir.configPath()));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!w->settingsIo()->cmdSave_Click());
        QVERIFY2(clock.elapsed() < 30000, "the save does not wait on what stands there");
        QCOMPARE(os.messageBoxes.size(), 1);
        QVERIFY2(os.messageBoxes[0].text.contains("scorekeep.cfg is not a regular file."),
                 qPrintable(os.messageBoxes[0].text));
        const QFileInfo now(dir.configPath());
        QVERIFY(kind == "fifo" ? !now.isFile() && now.exists() : now.isSymLink());
        QCOMPARE(w->statusText(), QStringLiteral("Ready."));
    }

    // A save cut off while writing in place left its marker and the file's
    // previous content: the next start asks before it reads anything.
    void interruptedSaveAtStartUp_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("restoreFails");
        QTest::newRow("Restore Previous") << 0 << false;
        QTest::newRow("Keep Current") << 1 << false;
        QTest::newRow("Restore Previous, the file refuses") << 0 << true;
    }
    void interruptedSaveAtStartUp()
    {
        QFETCH(int, answer);
        QFETCH(bool, restoreFails);
        TestProgramDir dir;
        const QByteArray previous = "[Game]\r\nmin_kills=42\r\n[Mine]\r\nkeep=1\r\n";
        const QByteArray cut = "[Game]\r\nmin_kills=7";
        dir.writeConfig(cut);
        const QString config = dir.configPath();
        QVERIFY(writeFileBytes(filereplacing::keptCopyPath(config), previous));
        QVERIFY(writeFileBytes(filereplacing::markerPath(config), QFile::encodeName(config)));
        FakePlatform os;
        os.choiceAnswers << answer;
        std::unique_ptr<frmMain> window;
        if (restoreFails) {
            QVERIFY(QFile::setPermissions(config,
                                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            Unprivileged guard(dir.path());
            if (!guard.effective())
                QSKIP("root without the right to act as another user passes every permission check");
            window = Main(dir.path());
        } else {
            window = Main(dir.path());
        }

        QCOMPARE(os.choiceBoxes.size(), 1);
        QCOMPARE(os.choiceBoxes[0].title, QStringLiteral("Interrupted Save"));
        QCOMPARE(os.choiceBoxes[0].choices, (QStringList{"Restore Previous", "Keep Current"}));
        QVERIFY(os.choiceBoxes[0].text.contains(QDir::toNativeSeparators(config)));
        const QString kept = QDir::toNativeSeparators(filereplacing::keptCopyPath(config));
        QVERIFY(os.choiceBoxes[0].text.contains(kept));
        if (restoreFails) {
            QVERIFY(!window);
            QCOMPARE(os.messageBoxes.size(), 1);
            QVERIFY2(os.messageBoxes[0].text.contains(kept), qPrintable(os.messageBoxes[0].text));
            QVERIFY2(os.messageBoxes[0].text.contains("Permission denied"), qPrintable(os.messageBoxes[0].text));
            QCOMPARE(readFileBytes(config), cut);
            QVERIFY(filereplacing::saveWasInterrupted(config)); // asked again next time
            QCOMPARE(readFileBytes(filereplacing::keptCopyPath(config)), previous);
            return;
        }
        QVERIFY(window);
        QVERIFY(os.messageBoxes.isEmpty());
        QVERIFY(!filereplacing::saveWasInterrupted(config));
        QCOMPARE(readFileBytes(config), answer == 0 ? previous : cut);
        QCOMPARE(named<QLineEdit>(window, "txtMinKills")->text(), answer == 0 ? QStringLiteral("42") : "7");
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
        QVERIFY(::chmod(QFile::encodeName(dir.file("pictures/back.jpg")).constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(dir.file("out")));
        QVERIFY(QDir().mkpath(dir.file("elsewhere")));
        if (kind != "private") {
            QVERIFY(QFile::link(dir.file("elsewhere"), dir.file("out/images")));
            const uid_t owner = kind == "own link" ? geteuid() : 65534;
            QVERIFY(::lchown(QFile::encodeName(dir.file("out/images")).constData(), owner, gid_t(-1)) == 0);
        }
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtBkgndImage")->setText(dir.file("pictures/back.jpg"));
        const mode_t mask = ::umask(022);
        const bool saved = w->settingsIo()->cmdSave_Click();
        ::umask(mask);
        QVERIFY(saved);
        QVERIFY(os.messageBoxes.isEmpty());
        QVERIFY(dir.readConfig().contains("bg_image=" + QFile::encodeName(dir.file("pictures/back.jpg"))));
        if (kind == "other link") {
            QVERIFY(!QFileInfo::exists(dir.file("elsewhere/back.jpg")));
            QVERIFY2(w->statusText().startsWith("Configuration Saved. The background image was not copied:"),
                     qPrintable(w->statusText()));
            QVERIFY(w->statusText().contains(QDir::toNativeSeparators(dir.file("out/images"))));
            return;
        }
        QCOMPARE(w->statusText(), QStringLiteral("Configuration Saved."));
        const QString copy = dir.file(kind == "own link" ? "elsewhere/back.jpg" : "out/images/back.jpg");
        QCOMPARE(readFileBytes(copy), QByteArray("picture"));
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(copy).constData(), &status) == 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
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
        const int count = step == "load" ? 8 * 1024 * 1024 : 3 * 1024 * 1024;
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
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        if (step == "load") {
            QCOMPARE(child.exitCode(), 1);
            QVERIFY2(out.contains("box=scorekeep.cfg Too Large|"), qPrintable(out));
        } else {
            QCOMPARE(child.exitCode(), 0);
            QVERIFY2(out.contains("saved=0 kept=99"), qPrintable(out));
            QVERIFY2(out.contains("There is not enough memory"), qPrintable(out));
        }
        QCOMPARE(dir.readConfig(), lines);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(MemoryChild))
        return memoryChild(argc, argv);
    QApplication app(argc, argv);
    TestSaveFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_save_faults.moc"
