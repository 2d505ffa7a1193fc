/*
 * Runs files::replaceByRename on real files in a temporary directory and checks three things after
 * it: the result it returns, what now stands at the target's name, and whether a temporary file
 * was left beside it. The mode comes from files::newFileMode, which is tested together with it
 * because the caller passes the one's result to the other. The directory is emptied before each
 * test, so the count of leftovers starts from nothing.
 */
#include "TestFiles.h"

#include "files/NewFileMode.h"
#include "files/RenameReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// The replace by rename that the configuration's save and the image copy share.
class TestRenameReplace : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Anything the replace left beside its target.
    QStringList leftovers() const
    {
        // Matches hidden names that end in a dot or a dash and six more characters, such as
        // ".target.Ab12Cd". Without the Hidden filter these would not be listed. The target has no
        // leading dot and is never counted.
        return QDir(m_dir.path())
            .entryList({QStringLiteral(".*.??????"), QStringLiteral(".*-??????")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        // The directory object keeps its path after the folder is removed, so the folder is made
        // again at the same place.
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    // A link at the name is replaced by the new file; what it led to stays.
    void replacesALinkNotItsFile()
    {
        QVERIFY(writeFileBytes(file("elsewhere"), "theirs"));
        QVERIFY(QFile::link(file("elsewhere"), file("target")));
        QString error;
        // The empty fourth argument means no last look, so the rename goes ahead unasked.
        QCOMPARE(files::replaceByRename(file("target"), "ours", 0644, {}, &error), files::Renamed::Replaced);
        QVERIFY(!QFileInfo(file("target")).isSymLink());
        QCOMPARE(readFileBytes(file("target")), QByteArray("ours"));
        QCOMPARE(readFileBytes(file("elsewhere")), QByteArray("theirs"));
        QVERIFY(leftovers().isEmpty());
    }

    void givesTheModeAsked_data()
    {
        QTest::addColumn<unsigned>("mask");
        QTest::addColumn<unsigned>("wanted");
        QTest::addColumn<unsigned>("mode");
        // The umask's bits are taken from the wanted mode: 0666 without 022 leaves 0644.
        QTest::newRow("new file, usual umask") << 022u << 0666u << 0644u;
        QTest::newRow("new file, private umask") << 077u << 0666u << 0600u;
        QTest::newRow("a private image copied") << 022u << 0600u << 0600u;
        // 04775 loses the set-user bit and keeps 0775, as the umask 002 names a bit that is not
        // set in it.
        QTest::newRow("set-user bits dropped") << 002u << 04775u << 0775u;
    }
    // The umask decides as it does for the shell's tools, over an older file's
    // mode too.
    void givesTheModeAsked()
    {
        QFETCH(unsigned, mask);
        QFETCH(unsigned, wanted);
        QFETCH(unsigned, mode);
        QVERIFY(writeFileBytes(file("target"), "old"));
        // 0606 is none of the expected modes, so a mode taken over from the old file would show.
        QVERIFY(::chmod(QFile::encodeName(file("target")).constData(), 0606) == 0);
        // The umask can be read only by setting it and holds for the whole process, so it is put
        // back before the replace runs. The new file must get the given mode whatever the umask is
        // by then.
        const mode_t before = ::umask(mode_t(mask));
        const unsigned given = files::newFileMode(wanted);
        ::umask(before);
        QCOMPARE(given, mode);
        QString error;
        QCOMPARE(files::replaceByRename(file("target"), "new", given, {}, &error), files::Renamed::Replaced);
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(file("target")).constData(), &status) == 0);
        // The mask keeps the set-user, set-group and sticky bits, so one that slipped through
        // would fail the comparison.
        QCOMPARE(unsigned(status.st_mode & 07777), mode);
    }

    // A last look that says no leaves the old file and nothing beside it.
    void stoppedBeforeTheRename()
    {
        QVERIFY(writeFileBytes(file("target"), "old"));
        bool whole = false;
        const auto look = [&] {
            // At this moment the new file must already lie beside the target. A look that is never
            // called leaves whole false and fails the test too.
            whole = leftovers().size() == 1;
            return false;
        };
        QString error;
        QCOMPARE(files::replaceByRename(file("target"), "new", 0644, look, &error), files::Renamed::Stopped);
        QVERIFY(whole);
        QCOMPARE(readFileBytes(file("target")), QByteArray("old"));
        QVERIFY(leftovers().isEmpty());
    }

    void failsWithTheSystemsReason()
    {
        QString error;
        // With the parent folder missing there is nowhere to put the new file, so the system's own
        // text has to come through in error.
        QCOMPARE(files::replaceByRename(file("no folder/target"), "new", 0644, {}, &error), files::Renamed::Failed);
        QCOMPARE(error, QStringLiteral("No such file or directory"));
    }
};

QTEST_GUILESS_MAIN(TestRenameReplace)
#include "tst_rename_replace.moc"
