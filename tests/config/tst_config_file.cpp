// The configuration file's life through ConfigFile, in a program that links the
// configuration library alone: load, edit, save, a change on disk, the save in place.

#include "FileFaults.h"
#include "TestFiles.h"
#include "Unprivileged.h"

#include "config/ConfigFile.h"
#include "config/FileReplacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Original = "[Main]\r\nuse_db=0\r\n; the admin's note\r\n[Mine]\r\nx=1\r\n";

void setUseDb(IniDocument &document, const char *value) { document.setValue("Main", "use_db", value); }

// The folder refuses new files while the file may be written, also for the unprivileged user.
bool refuseNewFiles(const QString &folder, const QString &file)
{
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)
           && QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther);
}

} // namespace

class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateStateFolder(); }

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
        const auto never = [&asked](const QByteArray &) { return ++asked, false; };
        ConfigFile::Saving saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, never);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QCOMPARE(asked, 0);
        const QByteArray saved = readFileBytes(path);
        QVERIFY(saved.contains("\r\nuse_db=1\r\n"));
        QVERIFY(saved.contains("; the admin's note"));
        QCOMPARE(file.knownBytes(), saved);

        // Another program's edit: asked, and nothing written when the answer is no.
        const QByteArray theirs = saved + "[Other]\r\nadded=1\r\n";
        QVERIFY(writeFileBytes(path, theirs));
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
                restoreOwnerAccess(dir.path());
                QSKIP("root without the right to act as another user passes every permission check");
            }
            saving = file.save([](IniDocument &d) { setUseDb(d, "3"); }, never);
        }
        restoreOwnerAccess(dir.path());
        QCOMPARE(saving.outcome, ConfigFile::Outcome::SavedInPlace);
        QVERIFY(readFileBytes(path).contains("\r\nuse_db=3\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        QVERIFY(!filereplacing::saveWasInterrupted(path));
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
        FileStepActions steps;
        int fills = 0;
        steps.actions[files::Step::BeforeRename] = [&] {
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
        const auto stamp = [&path] {
            struct stat status {};
            ::stat(QFile::encodeName(path).constData(), &status);
            return std::make_pair(status.st_ino, status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL);
        };
        const auto before = stamp();
        const auto yes = [](const QByteArray &) { return true; };
        ConfigFile::Saving saving =
            file.save([](IniDocument &d) { setUseDb(d, "0"); }, yes, ConfigFile::Rewrite::ChangesOnly);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Unchanged);
        QVERIFY(stamp() == before);

        const QByteArray theirs = "[Main]\r\nuse_db=1\r\n";
        QVERIFY(writeFileBytes(path, theirs));
        const auto written = stamp();
        saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, yes, ConfigFile::Rewrite::ChangesOnly);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Unchanged);
        QVERIFY(stamp() == written);
        QCOMPARE(file.knownBytes(), theirs);

        saving = file.save([](IniDocument &d) { setUseDb(d, "2"); }, yes, ConfigFile::Rewrite::ChangesOnly);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QCOMPARE(readFileBytes(path), QByteArray("[Main]\r\nuse_db=2\r\n"));

        QVERIFY(QFile::remove(path));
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
        ConfigFile::Saving saving =
            file.save([](IniDocument &d) { setUseDb(d, "0"); }, [](const QByteArray &) { return false; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QVERIFY(readFileBytes(path).endsWith("[Main]\r\nuse_db=0\r\n"));

        // A character the Windows code page lacks turns its file into UTF-8, and says so.
        QVERIFY(writeFileBytes(path, "[Main]\r\ntitle=caf\xE9\r\n"));
        QCOMPARE(file.load().status, ConfigFile::Loaded::Read);
        saving = file.save([](IniDocument &d) { d.setText("Main", u"title", QStringLiteral("\u03A9 league")); },
                           [](const QByteArray &) { return false; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Saved);
        QCOMPARE(saving.utf8Cause, QStringLiteral("\u03A9"));
        QVERIFY(readFileBytes(path).contains("title=\xCE\xA9 league"));

        // Another save holds the lock: busy, in so many words, nothing written.
        QDir().mkpath(filereplacing::stateFolder());
        const int held =
            ::open(QFile::encodeName(filereplacing::lockPath(path)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        QVERIFY(::fcntl(held, F_OFD_SETLK, &whole) == 0);
        FileStepActions steps;
        steps.lockWait = 200;
        const QByteArray before = readFileBytes(path);
        saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return true; });
        ::close(held);
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Busy);
        QCOMPARE(saving.reason, QDir::toNativeSeparators(path) + QStringLiteral(" is being saved by another window."));
        QCOMPARE(readFileBytes(path), before);
        QVERIFY(steps.reachedSteps.contains(files::Step::LockBusy));

        // A folder where the file should be: failed, with the system's words.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        saving = file.save([](IniDocument &d) { setUseDb(d, "1"); }, [](const QByteArray &) { return true; });
        QCOMPARE(saving.outcome, ConfigFile::Outcome::Failed);
        QCOMPARE(saving.reason, QStringLiteral("Is a directory"));
    }
};

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_config_file.moc"
