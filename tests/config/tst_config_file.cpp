// The configuration file's life through ConfigFile, in a program that links the
// configuration library alone: load, edit, save, a change on disk, the save in place.

#include "FileFaults.h"
#include "TestFiles.h"
#include "Unprivileged.h"

#include "config/ConfigFile.h"
#include "files/KeptCopy.h"
#include "files/StateFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The note and the section Mine are there to be kept: the tests edit use_db and then look for the
// note in the saved bytes.
const QByteArray Original = "[Main]\r\nuse_db=0\r\n; the admin's note\r\n[Mine]\r\nx=1\r\n";

// Sets a fixed value, so it may run again on a fresh document: a save that has to read the file
// again calls its edit a second time.
void setUseDb(IniDocument &document, const char *value) { document.setValue("Main", "use_db", value); }

// The folder refuses new files while the file may be written, also for the unprivileged user.
bool refuseNewFiles(const QString &folder, const QString &file)
{
    // The file gets mode 0666 and the folder 0555. Without write permission on the folder no new
    // file can be made beside the configuration and renamed over it, which leaves writing into the
    // file itself. Root passes these checks, so callers save under an Unprivileged guard.
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)
           && QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther);
}

// A folder path of exactly `bytes` bytes under base, of folders named in letters.
QString folderOfBytes(const QString &base, const QString &letters, int bytes)
{
    // The length is counted in encoded bytes, not in characters, because that is what the file
    // system limits. A base that is already long enough comes back unchanged.
    QString folder = base;
    while (QFile::encodeName(folder).size() < bytes) {
        // The one byte taken off is the slash before the new name. Names stop at 120 bytes, well
        // under the 255 that Linux file systems commonly allow for one name.
        const int left = bytes - int(QFile::encodeName(folder).size()) - 1;
        int room = std::min(left, 120);
        // With 121 bytes left, a name of 120 would leave one byte, which the next slash would use
        // up. Cutting the name to 119 leaves two, enough for a slash and one letter.
        if (left - room == 1)
            --room; // no folder of no name after it
        QString name;
        // Adds whole letters, starting over at the end of the list, as long as the encoded name
        // still fits; a letter of two or three bytes is never split.
        for (int i = 0; QFile::encodeName(name + letters[i % letters.size()]).size() <= room; ++i)
            name += letters[i % letters.size()];
        // The next letter may be too wide for the last byte or two. A one-byte x fills them, so
        // that the path reaches the exact length.
        while (QFile::encodeName(name).size() < room)
            name += QLatin1Char('x');
        folder += QLatin1Char('/') + name;
    }
    return folder;
}

// Another state folder while this lives, for a test that spoils it.
struct OtherStateHome {
    // Code that asks for the state folder has to do so after this is built, or it gets the path
    // under the former home.
    OtherStateHome() : previous(qgetenv("XDG_STATE_HOME"))
    {
        // QTemporaryDir makes its folder for the owner alone. The search permission lets the
        // unprivileged user reach a state folder inside it.
        QFile::setPermissions(home.path(),
                              QFile::permissions(home.path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        qputenv("XDG_STATE_HOME", QFile::encodeName(home.path()));
    }
    // The body runs before the members are destroyed, so the variable no longer points to the
    // temporary folder when that is removed.
    ~OtherStateHome() { qputenv("XDG_STATE_HOME", previous); }
    QTemporaryDir home;
    QByteArray previous;
};

} // namespace

class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so it is in place before any save puts a lock,
    // a marker or a kept copy in the state folder.
    void initTestCase() { isolateStateFolder(); }

    // One ConfigFile goes through all the stages, each starting from the bytes the last one left.
    // The count of questions runs on as well, from 0 to 1 to 2, so a stage cannot be moved without
    // changing the numbers.
    void loadEditSaveChangedInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("scorekeep.cfg");
        QVERIFY(writeFileBytes(path, Original));
        ConfigFile file(path);

        const ConfigFile::Load loaded = file.load();
        QCOMPARE(loaded.status, ConfigFile::Loaded::Read);
        QCOMPARE(loaded.document.value("Main", "use_db"), QByteArray("0"));
        QCOMPARE(file.knownBytes(), Original);

        int asked = 0;
        // The comma operator counts the question and then answers no. A save that asks when it
        // should not therefore fails twice: by its outcome and by the count.
        const auto never = [&asked](const QByteArray &) { return ++asked, false; };
        ConfigFile::Saving saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, never);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QCOMPARE(asked, 0);
        const QByteArray saved = readFileBytes(path);
        QVERIFY(saved.contains("\r\nuse_db=1\r\n"));
        QVERIFY(saved.contains("; the admin's note"));
        // The bytes just written become the known ones. The next save compares the disk with them,
        // so the program's own save is not taken for another's edit.
        QCOMPARE(file.knownBytes(), saved);

        // Another program's edit: asked, and nothing written when the answer is no.
        const QByteArray theirs = saved + "[Other]\r\nadded=1\r\n";
        QVERIFY(writeFileBytes(path, theirs));
        // The file on disk now differs from the known bytes, which brings up the question. The
        // refused edit leaves the known bytes behind the disk, so the same edit below has to ask
        // again.
        saving = file.save([](IniDocument &d) { setUseDb(d, "2"); }, never);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Changed);
        QCOMPARE(asked, 1);
        QCOMPARE(readFileBytes(path), theirs);
        // Yes: the edit goes into the file as it is now, theirs kept.
        saving =
            file.save([](IniDocument &d) { setUseDb(d, "2"); }, [&asked](const QByteArray &) { return ++asked, true; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QCOMPARE(asked, 2);
        QVERIFY(readFileBytes(path).contains("\r\nuse_db=2\r\n"));
        QVERIFY(readFileBytes(path).contains("\r\nadded=1\r\n"));

        // A folder that refuses new files: written in place, nothing left behind.
        QVERIFY(refuseNewFiles(dir.path(), path));
        {
            const Unprivileged guard(dir.path());
            if (!guard.effective()) {
                // QSKIP returns from the test at once, so the folder's permissions are put back
                // first; otherwise an ordinary user could not remove the temporary folder's
                // contents.
                restoreOwnerAccess(dir.path());
                QSKIP("root without the right to act as another user passes every permission check");
            }
            saving = file.save([](IniDocument &d) { setUseDb(d, "3"); }, never);
        }
        // Runs after the guard's block has ended, with the test's own rights again.
        restoreOwnerAccess(dir.path());
        QCOMPARE(saving.outcome, ConfigFile::Outcome::SavedInPlace);
        QVERIFY(readFileBytes(path).contains("\r\nuse_db=3\r\n"));
        // Hidden files are listed too, since the new file a save makes beside the configuration
        // has a name that starts with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        QVERIFY(!files::saveWasInterrupted(path));
        // Still 2: the save in place found the bytes it knew and asked nothing.
        QCOMPARE(asked, 2);
    }

    // A writer that takes no lock, between the save's read and its replace: the
    // save reads again and asks, and the other writer's line stays.
    void writtenDuringTheSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("scorekeep.cfg");
        QVERIFY(writeFileBytes(path, Original));
        ConfigFile file(path);
        file.load();
        // The action is hooked in before the save and has to live until it returns, as it is
        // called from within it.
        FileStepActions steps;
        int fills = 0;
        steps.actions[files::Step::BeforeRename] = [&] {
            // Writes during the first attempt alone. Without the condition each new attempt would
            // meet yet another change and the save would have to start over again.
            if (fills == 1) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::Append));
                f.write("[Other]\r\nduring=1\r\n");
            }
        };
        int asked = 0;
        const ConfigFile::Saving saving = file.save(
            [&fills](IniDocument &d) {
                ++fills;
                setUseDb(d, "1");
            },
            [&asked](const QByteArray &) { return ++asked, true; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        // The first fill worked on Original, the second on the file with the other writer's line,
        // after one question. The result of the first was dropped.
        QCOMPARE(fills, 2);
        QCOMPARE(asked, 1);
        const QByteArray now = readFileBytes(path);
        QVERIFY(now.contains("\r\nduring=1\r\n"));
        QVERIFY(now.contains("\r\nuse_db=1\r\n"));
    }

    // A script's edit writes nothing when no byte would change, also after
    // another program made the same edit, and nothing to a file gone since.
    void changesOnlyWritesNothingElse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("scorekeep.cfg");
        QVERIFY(writeFileBytes(path, Original));
        ConfigFile file(path);
        file.load();
        // Equal bytes cannot show whether a file was written again, so this takes the inode, which
        // a rename over the file changes, and the modification time in nanoseconds, which a write
        // in place changes.
        const auto stamp = [&path] {
            struct stat status {};
            ::stat(QFile::encodeName(path).constData(), &status);
            return std::make_pair(status.st_ino, status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL);
        };
        const auto before = stamp();
        const auto yes = [](const QByteArray &) { return true; };
        // The edit sets use_db to the 0 it already has. The callback would agree to any write, so
        // it is ChangesOnly that holds this one back.
        ConfigFile::Saving saving =
            file.save([](IniDocument &d) { setUseDb(d, "0"); }, yes, ConfigFile::Rewrite::ChangesOnly);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Unchanged);
        QVERIFY(stamp() == before);

        const QByteArray theirs = "[Main]\r\nuse_db=1\r\n";
        QVERIFY(writeFileBytes(path, theirs));
        const auto written = stamp();
        // The disk differs from the known bytes, but the edit changes nothing in what is there
        // now. The save writes nothing and still takes the other program's bytes as the known
        // ones.
        saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, yes, ConfigFile::Rewrite::ChangesOnly);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Unchanged);
        QVERIFY(stamp() == written);
        QCOMPARE(file.knownBytes(), theirs);

        // The known bytes are now the other program's, so this is an ordinary edit of them. The
        // admin's note is gone because their version did not have it.
        saving = file.save([](IniDocument &d) { setUseDb(d, "2"); }, yes, ConfigFile::Rewrite::ChangesOnly);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QCOMPARE(readFileBytes(path), QByteArray("[Main]\r\nuse_db=2\r\n"));

        QVERIFY(QFile::remove(path));
        // Agreeing to the question does not bring the file back: with ChangesOnly a file that has
        // vanished is reported and not created.
        saving = file.save([](IniDocument &d) { setUseDb(d, "3"); }, yes, ConfigFile::Rewrite::ChangesOnly);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Missing);
        QVERIFY(!QFileInfo::exists(path));
    }

    void missingFileAndOtherOutcomes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("scorekeep.cfg");
        ConfigFile file(path);
        QCOMPARE(file.load().status, ConfigFile::Loaded::Missing);
        QVERIFY(file.knownMissing());
        // The callback would refuse, yet the save goes through: the file was known to be missing
        // and still is, so there is nothing to ask about.
        ConfigFile::Saving saving =
            file.save([](IniDocument &d) { setUseDb(d, "0"); }, [](const QByteArray &) { return false; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QVERIFY(readFileBytes(path).endsWith("[Main]\r\nuse_db=0\r\n"));

        // A character the Windows code page lacks turns its file into UTF-8, and says so.
        QVERIFY(writeFileBytes(path, "[Main]\r\ntitle=caf\xE9\r\n"));
        // The file was replaced behind the object's back, so it is loaded again. Otherwise the
        // save below would find a change, ask, and be refused.
        QCOMPARE(file.load().status, ConfigFile::Loaded::Read);
        // The E9 byte is an e with an acute accent in Windows-1252, which has no capital omega.
        // The save names that character as the cause and writes it as the two UTF-8 bytes CE A9.
        saving = file.save([](IniDocument &d) { d.setText("Main", u"title", QStringLiteral("\u03A9 league")); },
                           [](const QByteArray &) { return false; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QCOMPARE(saving.utf8Cause, QStringLiteral("\u03A9"));
        QVERIFY(readFileBytes(path).contains("title=\xCE\xA9 league"));

        // Another save holds the lock: busy, in so many words, nothing written.
        QDir().mkpath(files::stateFolder());
        // Opens the lock file that the save itself uses, to stand in for another window. It stays
        // open across the save, since closing it would give up the lock.
        const int held =
            ::open(QFile::encodeName(files::lockPath(path)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        // Zeroed start and length make the lock cover the whole file, and the kernel requires a
        // zero process id for this kind of lock.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        // This lock belongs to the open file description and not to the process, so it also stands
        // against the save's own descriptor here. A classic record lock would not conflict within
        // one process.
        QVERIFY(::fcntl(held, F_OFD_SETLK, &whole) == 0);
        FileStepActions steps;
        steps.lockWait = 200;
        const QByteArray before = readFileBytes(path);
        saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return true; });
        ::close(held);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Busy);
        QCOMPARE(saving.reason, QDir::toNativeSeparators(path) + QStringLiteral(" is being saved by another window."));
        QCOMPARE(readFileBytes(path), before);
        // Shows that the save did meet the held lock and did not give up for some other reason.
        QVERIFY(steps.reachedSteps.contains(files::Step::LockBusy));

        // A folder where the file should be: failed, with the system's words.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        // The reason expected below is the system's text for EISDIR, passed on without a prefix.
        saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return true; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Failed);
        QCOMPARE(saving.reason, QStringLiteral("Is a directory"));
    }

    // Something that is no file where the configuration should be: the load and
    // the save say so in those words, and leave it as it is.
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("socket") << "socket";
        QTest::newRow("FIFO") << "fifo";
    }
    void notARegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("scorekeep.cfg");
        // Neither kind can be read like a file. An ordinary blocking open of a FIFO waits for a
        // writer, so a load that opened it that way would hang here.
        if (kind == "socket")
            QVERIFY(bindSocketAt(path));
        else
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        const QString reason = QDir::toNativeSeparators(path) + QStringLiteral(" is not a regular file.");
        ConfigFile file(path);
        const ConfigFile::Load loaded = file.load();
        QCOMPARE(loaded.status, ConfigFile::Loaded::Unreadable);
        QCOMPARE(loaded.reason, reason);
        const ConfigFile::Saving saving =
            file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return true; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Failed);
        QCOMPARE(saving.reason, reason);
        struct stat status {};
        // lstat looks at the entry itself. The refused save must not have replaced the socket or
        // FIFO with a regular file.
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &status) == 0);
        QVERIFY(kind == "socket" ? S_ISSOCK(status.st_mode) : S_ISFIFO(status.st_mode));
        // QDir::System is needed because QDir leaves sockets and FIFOs out of its lists without
        // it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"scorekeep.cfg"});
    }

    // A configuration deep in folders of long non-ASCII names, in a folder that
    // refuses new files: saved in place like any other.
    void longFolderPathSavedInPlace_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::newRow("Cyrillic, two bytes a letter") << QStringLiteral("Лига_сервер");
        QTest::newRow("Japanese, three bytes a letter") << QStringLiteral("設定フォルダ");
    }
    void longFolderPathSavedInPlace()
    {
        QFETCH(QString, letters);
        QTemporaryDir outer;
        // With "/scorekeep.cfg" the path comes to 264 bytes, more than the 255 a single file name
        // can commonly hold, so a state file could not carry the whole path in its name byte for
        // byte.
        const QString folder = folderOfBytes(outer.path(), letters, 250);
        QCOMPARE(QFile::encodeName(folder).size(), 250);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/scorekeep.cfg";
        QVERIFY(writeFileBytes(path, Original));
        ConfigFile file(path);
        // The load comes before the permissions change and sets the known bytes, so the save has
        // no reason to ask; its callback would refuse.
        QCOMPARE(file.load().status, ConfigFile::Loaded::Read);
        QVERIFY(refuseNewFiles(folder, path));
        ConfigFile::Saving saving;
        {
            const Unprivileged guard(outer.path());
            if (!guard.effective()) {
                restoreOwnerAccess(folder);
                QSKIP("root without the right to act as another user passes every permission check");
            }
            saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return false; });
        }
        restoreOwnerAccess(folder);
        // Prints the save's own reason on failure, which a plain comparison of outcomes would not
        // show.
        QVERIFY2(saving.outcome == ConfigFile::Outcome::SavedInPlace, qPrintable(saving.reason));
        const QByteArray now = readFileBytes(path);
        QVERIFY(now.contains("\r\nuse_db=1\r\n"));
        QVERIFY(now.contains("; the admin's note"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        QVERIFY(!files::saveWasInterrupted(path));
    }

    // The old bytes of a save in place go only into a folder that is the user's
    // alone; any other state folder refuses the save with the reason, and nothing
    // of the file is put there.
    void inPlaceRefusedWithoutAPrivateStateFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // %1: the state folder
        QTest::newRow("another user's, mode 0777") << "other"
                                                   << "%1 belongs to another user.";
        QTest::newRow("the user's own, mode 0777") << "shared"
                                                   << "Other users may write to %1 (mode 0777).";
        QTest::newRow("a link to a private folder") << "link"
                                                    << "%1 is not a folder.";
    }
    void inPlaceRefusedWithoutAPrivateStateFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Giving a folder to another user takes root, so this is decided before anything is made.
        if (geteuid() != 0)
            QSKIP("a folder of another user and a folder that refuses new files need root to make");
        // Has to stand before the call of stateFolder below, which reads the path in this new
        // home. The other tests get their own state folder back when it goes out of scope.
        const OtherStateHome home;
        const QString state = files::stateFolder();
        QTemporaryDir outer;
        const QString folder = outer.filePath("program");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/scorekeep.cfg";
        QVERIFY(writeFileBytes(path, Original));
        ConfigFile file(path);
        file.load();
        QVERIFY(refuseNewFiles(folder, path));
        ConfigFile::Saving saving;
        // Stays false when a step of the preparation fails. The save is then left out, and the
        // check after the block reports the preparation, not a wrong outcome.
        bool spoiled = false;
        {
            const Unprivileged guard(outer.path());
            if (!guard.effective()) {
                restoreOwnerAccess(folder);
                QSKIP("root without the right to act as another user passes every permission check");
            }
            guard.asTestUser([&] {
                const QByteArray name = QFile::encodeName(state);
                // A group of -1 leaves the group as it is. The owner is neither root nor the
                // saving user, so it is the ownership that gets named although the mode is open
                // too.
                if (kind == "other")
                    spoiled = ::chown(name.constData(), 12345, gid_t(-1)) == 0 && ::chmod(name.constData(), 0777) == 0;
                if (kind == "shared")
                    spoiled = ::chmod(name.constData(), 0777) == 0;
                // The real folder moves aside and a link takes its name. lchown gives the link
                // itself to the user and leaves the target alone, so the link's owner is no ground
                // for the refusal.
                if (kind == "link")
                    spoiled = QFile::rename(state, state + "-private") && QFile::link(state + "-private", state)
                              && ::lchown(name.constData(), 65534, gid_t(-1)) == 0;
            });
            if (spoiled)
                saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return false; });
        }
        restoreOwnerAccess(folder);
        QVERIFY(spoiled);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Failed);
        const QString shown = QDir::toNativeSeparators(state);
        // The inner reason gets its folder first and then goes in as %2. Both arguments are filled
        // in by one call, so a percent sign in the path is not taken for a placeholder.
        QCOMPARE(saving.reason, QStringLiteral("The file's present content could not be kept in %1 before writing "
                                               "over it: %2")
                                    .arg(shown, reason.arg(shown)));
        QCOMPARE(readFileBytes(path), Original);
        // For the link the search goes to the folder it points to, since a copy written through
        // the link would end up there.
        QDirIterator inside(kind == "link" ? state + "-private" : state,
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        QVERIFY2(!inside.hasNext(), qPrintable(inside.hasNext() ? inside.next() : QString()));
        struct stat status {};
        QVERIFY(::lstat(QFile::encodeName(state).constData(), &status) == 0);
        // The save must refuse the folder and not tighten its mode to make it fit. The mode of a
        // link says nothing, so that case is left out.
        if (kind != "link")
            QCOMPARE(status.st_mode & 07777, mode_t(0777)); // not taken over
    }

    // What killed saves left of this configuration goes with its next save,
    // under its lock: the new file beside it and the unfinished state files.
    // Another configuration's stay, and so does all that is no such leftover.
    void leftoversOfKilledSavesGo()
    {
        QTemporaryDir dir, other;
        const QString path = dir.filePath("scorekeep.cfg"), otherPath = other.filePath("scorekeep.cfg");
        QVERIFY(writeFileBytes(path, Original));
        QVERIFY(writeFileBytes(otherPath, Original));
        ConfigFile file(path);
        file.load();
        // The kept copies and markers made by hand below lie in this folder, and no save has had
        // cause to create it in this test.
        QVERIFY(QDir().mkpath(files::stateFolder()));
        // A leftover's name is this prefix and six more characters. The list of files that stay
        // has near misses: seven characters, no leading dot, or the prefix without its last part.
        const QString ours = ".scorekeep.cfg.rosterpilot-";
        // One of each kind that a killed save can leave: the new file beside the configuration, an
        // unfinished kept copy and an unfinished marker.
        const QStringList gone{dir.filePath(ours + "a1B2c3"), files::keptCopyPath(path) + ".Zz9yX8",
                               files::markerPath(path) + ".Qq1wE2"};
        // The admin's own files beside it stay, even of the same length as a leftover's suffix.
        QStringList stay{dir.filePath(".scorekeep.cfg.backup"),
                         dir.filePath(".scorekeep.cfg.a1B2c3"),
                         dir.filePath(".scorekeep.cfg.bak"),
                         dir.filePath(ours + "a1B2c3d"),
                         dir.filePath("scorekeep.cfg.rosterpilot-a1B2c3"),
                         other.filePath(ours + "a1B2c3"),
                         files::keptCopyPath(otherPath) + ".Zz9yX8",
                         files::markerPath(otherPath) + ".Qq1wE2"};
        // Writes the plain files before the folder and the link join the list, as those cannot be
        // made by writing bytes to their names.
        for (const QString &name : gone + stay)
            QVERIFY(writeFileBytes(name, QByteArray(4096, 's')));
        // Not a file this program leaves: a folder, a link, another user's file.
        QVERIFY(QDir().mkdir(dir.filePath(ours + "Dd4Ee5")));
        // The name fits a leftover's pattern, but the entry is a link to the admin's backup;
        // neither the link nor its target may go.
        QVERIFY(QFile::link(dir.filePath(".scorekeep.cfg.bak"), dir.filePath(ours + "Ff6Gg7")));
        stay << dir.filePath(ours + "Dd4Ee5") << dir.filePath(ours + "Ff6Gg7");
        // Only root can give a file away, so without root this case is left out and the rest still
        // runs.
        if (geteuid() == 0) {
            QVERIFY(writeFileBytes(dir.filePath(ours + "Hh8Ii9"), "theirs"));
            QVERIFY(::chown(QFile::encodeName(dir.filePath(ours + "Hh8Ii9")).constData(), 12345, 12345) == 0);
            stay << dir.filePath(ours + "Hh8Ii9");
        }
        const ConfigFile::Saving saving =
            file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return false; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        for (const QString &name : gone)
            QVERIFY2(!QFileInfo::exists(name), qPrintable(name));
        // exists() follows a link and is false when its target is gone, so a link is also looked
        // for as such.
        for (const QString &name : stay)
            QVERIFY2(QFileInfo::exists(name) || QFileInfo(name).isSymLink(), qPrintable(name));
        QVERIFY(readFileBytes(path).contains("\r\nuse_db=1\r\n"));
    }

    // The marker of a save that another window is making, and that ends while
    // this one waits for the lock, is no interrupted save.
    void markerOfASaveThatEndsMeanwhileIsNoInterruption()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("scorekeep.cfg");
        QVERIFY(writeFileBytes(path, Original));
        QVERIFY(QDir().mkpath(files::stateFolder()));
        // Left alone, this marker would look like that of a save that never finished.
        QVERIFY(writeFileBytes(files::markerPath(path), "under way"));
        int held = ::open(QFile::encodeName(files::lockPath(path)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        QVERIFY(::fcntl(held, F_OFD_SETLK, &whole) == 0);
        FileStepActions steps;
        // Plays the other window's end at the moment this one finds the lock taken: first the
        // marker goes, then closing the descriptor frees the lock, so whoever gets the lock next
        // finds no marker.
        steps.actions[files::Step::LockBusy] = [&] {
            // The step may come more than once while waiting. The descriptor must not be closed
            // again, as its number could by then belong to another file.
            if (held < 0)
                return;
            QFile::remove(files::markerPath(path));
            ::close(held);
            held = -1;
        };
        // The answer has to rest on the marker as it is once the lock is held; one seen before the
        // wait would report an interruption here.
        const ConfigFile::Interruption interruption = ConfigFile(path).interruption();
        QVERIFY(steps.reachedSteps.contains(files::Step::LockBusy));
        QVERIFY2(!interruption.interrupted, qPrintable(interruption.refusal));
    }
};

// Sets up a QCoreApplication and no graphical one, so the tests run without a display.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_config_file.moc"
