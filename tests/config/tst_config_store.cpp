/*
 * Drives ConfigStore and IniDocument against real files, each test in its own temporary folder,
 * and compares the bytes left on disk rather than trusting a read through the same store. The
 * plain tests write through the store and then look at the file. The failure tests first bring the
 * file or folder into a bad state, run one write inside a block that holds the fault guards, and
 * restore access before checking anything. That order matters, because a failed check returns from
 * the test at once and the folder must be removable by then.
 */
#include "FileFaults.h"
#include "TestFiles.h"
#include "Unprivileged.h"

#include "config/ConfigStore.h"
#include "config/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// The store on real files: per-call access, replacing the file, and failures.
class TestConfigStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateStateFolder(); }

    void pathIsInTheProgramDirectory()
    {
        const ConfigStore store(QStringLiteral("/some/where"));
        // The folder need not exist: the path is joined from the directory given to the
        // constructor.
        QCOMPARE(store.ConfigFilePath(), QDir("/some/where").filePath("scorekeep.cfg"));
    }

    void missingFileReadsEmptyAndFirstWriteCreatesIt()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        // Reading comes before the existence check to show that a read of a missing file creates
        // nothing.
        QCOMPARE(store.ReadIni("Main", "src_path"), QString());
        QVERIFY(!QFile::exists(store.ConfigFilePath()));
        QVERIFY(store.WriteIni("Main", "src_path", "x"));
        // A section added to an empty document is preceded by two line breaks, so a new file
        // starts with them.
        QCOMPARE(readFileBytes(store.ConfigFilePath()), QByteArray("\r\n\r\n[Main]\r\nsrc_path=x\r\n"));
    }

    void valuesComeBackWhole_data()
    {
        QTest::addColumn<int>("length");
        // 255 characters plus a terminator just fill a 256-byte buffer and 256 no longer fit, so
        // these rows catch a value cut at that size.
        QTest::newRow("255") << 255;
        QTest::newRow("256") << 256;
        QTest::newRow("4000") << 4000;
    }
    void valuesComeBackWhole()
    {
        QFETCH(int, length);
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        const QString value(length, QLatin1Char('p'));
        QVERIFY(store.WriteIni("Main", "dest_path", value));
        QCOMPARE(store.ReadIni("Main", "dest_path"), value);
    }

    void capitalSectionUpdatedInPlace()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        // The header is in capitals while the calls say "Main", so section names have to match
        // without regard to case. The changed key keeps its line, and the new one goes at the end
        // of that section, before [Game], with no second [Main] added.
        QVERIFY(writeFileBytes(store.ConfigFilePath(), "[MAIN]\r\nuse_db=0\r\n[Game]\r\nmin_kills=10\r\n"));
        QCOMPARE(store.ReadIni("Main", "use_db"), QStringLiteral("0"));
        QVERIFY(store.WriteIni("Main", "use_db", "1"));
        QVERIFY(store.WriteIni("Main", "db_path", "db"));
        QCOMPARE(readFileBytes(store.ConfigFilePath()),
                 QByteArray("[MAIN]\r\nuse_db=1\r\ndb_path=db\r\n[Game]\r\nmin_kills=10\r\n"));
    }

    void textOutsideTheSystemEncodingSurvives()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        // Byte FC followed by "l" is not valid UTF-8. The value passes through a QString and must
        // reach dest_path as that same single byte, neither replaced nor widened to two bytes.
        QVERIFY(writeFileBytes(store.ConfigFilePath(), "[Main]\r\nsrc_path=C:\\Spiele\\M\xFC"
                                                       "ller\r\n"));
        const QString path = store.ReadIni("Main", "src_path");
        QVERIFY(store.WriteIni("Main", "dest_path", path));
        QCOMPARE(readFileBytes(store.ConfigFilePath()), QByteArray("[Main]\r\nsrc_path=C:\\Spiele\\M\xFC"
                                                                   "ller\r\ndest_path=C:\\Spiele\\M\xFC"
                                                                   "ller\r\n"));
    }

    void replacingKeepsPermissionsAndLeavesNoTemporaryFile()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), "[Main]\r\n"));
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(store.ConfigFilePath(), mode));
        // Two different operations write the file in turn, so the permissions have to survive both
        // of them.
        QVERIFY(store.WriteIni("Main", "k", "v"));
        QVERIFY(store.ClearSectionKeys("Main"));
        // The mask leaves out 0x0700, Qt's bits for the current user, which vary with who runs the
        // test. What remains is 0x6040: read and write for the owner, read for the group.
        QCOMPARE(QFile::permissions(store.ConfigFilePath()) & 0x7077, mode); // owner, group, others
        // Hidden is included so that a leftover temporary file with a leading dot would show up
        // too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
    }

    // Every way of writing fails the same way on a file that cannot be replaced:
    // reported with a reason, the old file whole.
    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        // Four kinds times four operations give 16 rows, named like "disk full, save".
        for (const char *kind : {"read-only file", "read-only folder", "missing folder", "disk full"})
            for (const char *operation : {"WriteIni", "ClearSectionKeys", "ClearConfigSections", "save"})
                QTest::addRow("%s, %s", kind, operation) << QString(kind) << QString(operation);
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        QTemporaryDir dir;
        // The "gone" folder is never created, so there is nowhere to put the file.
        const QString programDir = kind == "missing folder" ? dir.filePath("gone") : dir.path();
        const ConfigStore store(programDir);
        const QByteArray old = "[Main]\r\nk=1\r\n; keep\r\n[Mine]\r\nx=1\r\n";
        if (kind != "missing folder")
            QVERIFY(writeFileBytes(store.ConfigFilePath(), old));
        // The folder stays writable here. Renaming a new file over the old one would need only
        // that, so the refusal has to come from regard for the file's own permissions.
        if (kind == "read-only file")
            QVERIFY(QFile::setPermissions(store.ConfigFilePath(),
                                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Without write permission no entry can be added or renamed in the folder. Read and
        // execute stay, for others as well, so that a user who is not the owner can still reach
        // the file.
        if (kind == "read-only folder")
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));

        IniDocument big;
        // 256 KiB is four times the 64 KiB limit used for the "disk full" rows.
        big.setValue("Main", "k", QByteArray(256 * 1024, 'x'));

        QString error;
        // Starts as the opposite of the expected result, so only a failure returned by the
        // operation can satisfy the check below.
        bool ok = true;
        {
            // The guards live only to the end of this block, with the size limit ending before
            // this one, so the repair and the checks below run without them.
            std::unique_ptr<Unprivileged> guard;
            if (kind == "read-only folder")
                guard = std::make_unique<Unprivileged>(dir.path());
            // QSKIP returns from the test, so the guard is dropped and the folder unlocked first;
            // otherwise the temporary folder could not be cleared away.
            if (guard && !guard->effective()) {
                guard.reset();
                restoreOwnerAccess(dir.path());
                QSKIP("root without the right to act as another user passes every permission check");
            }
            std::optional<FileSizeLimit> diskFull;
            if (kind == "disk full")
                diskFull.emplace(64 * 1024);
            const QString big64k(100 * 1024, QLatin1Char('y'));
            // Clearing keys or sections only shrinks this small file and could never reach the
            // size limit. In the "disk full" rows those two operations therefore save the big
            // document instead.
            if (operation == "WriteIni")
                ok = store.WriteIni("Main", "k", kind == "disk full" ? big64k : "2", &error);
            else if (operation == "ClearSectionKeys")
                ok = kind == "disk full" ? big.save(store.ConfigFilePath(), &error)
                                         : store.ClearSectionKeys("Main", &error);
            else if (operation == "ClearConfigSections")
                ok = kind == "disk full" ? big.save(store.ConfigFilePath(), &error) : store.ClearConfigSections(&error);
            else
                ok = big.save(store.ConfigFilePath(), &error);
        }
        // Must come before the first check, since a failing QVERIFY leaves the function at once.
        restoreOwnerAccess(dir.path());

        QVERIFY(!ok);
        QVERIFY2(!error.isEmpty(), "the failure names its reason");
        // The system's own words for it.
        const QHash<QString, QString> reasons = {{"read-only file", "Permission denied"},
                                                 {"read-only folder", "Permission denied"},
                                                 {"missing folder", "No such file or directory"},
                                                 {"disk full", "File too large"}};
        // The message may hold more than the system's text, so it is searched, not compared. "File
        // too large" is what a write past a process's file-size limit reports, unlike the message
        // of a disk that is really full.
        QVERIFY2(error.contains(reasons.value(kind)), qPrintable(error));
        if (kind == "missing folder") {
            QVERIFY(!QFile::exists(store.ConfigFilePath()));
        } else {
            // The old bytes include a comment and a second section, so a partial clear or a
            // rewrite would show here.
            QCOMPARE(readFileBytes(store.ConfigFilePath()), old);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        }
    }

    // A folder that refuses a temporary file, holding a file that may be
    // written (a root-owned folder on a shared server): the file is written
    // over; should that fail, its old bytes are back and the system names why.
    void writableFileInAnUnwritableFolder_data()
    {
        QTest::addColumn<qint64>("sizeLimit"); // 0 for none
        QTest::newRow("written in place") << qint64(0);
        // 1024 lies between the 34 bytes of the old file and the more than 4096 of the new one.
        // The new content fails part way, yet putting the old bytes back fits under the limit.
        QTest::newRow("past the file-size limit") << qint64(1024);
    }
    void writableFileInAnUnwritableFolder()
    {
        QFETCH(qint64, sizeLimit);
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        const QByteArray old = "[Main]\r\nk=1\r\n; keep\r\n[Mine]\r\nx=1\r\n";
        QVERIFY(writeFileBytes(store.ConfigFilePath(), old));
        QVERIFY(lockFolderKeepFileWritable(dir.path(), store.ConfigFilePath()));
        // Parsed from the bytes in memory, so the save under test is the first use of the file by
        // the document.
        IniDocument document = IniDocument::fromBytes(old);
        document.setValue("Main", "k", QByteArray(4096, 'x'));

        QString error;
        // Reports a completed write over the existing file: true in the successful row, still
        // false when the write failed and was undone.
        bool inPlace = false;
        bool ok = false;
        {
            auto guard = std::make_unique<Unprivileged>(dir.path());
            if (!guard->effective()) {
                guard.reset();
                restoreOwnerAccess(dir.path());
                QSKIP("root without the right to act as another user passes every permission check");
            }
            std::optional<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(sizeLimit);
            ok = document.save(store.ConfigFilePath(), &error, &inPlace);
        }
        restoreOwnerAccess(dir.path());

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        if (sizeLimit == 0) {
            QVERIFY2(ok, qPrintable(error));
            QVERIFY(inPlace);
            QCOMPARE(readFileBytes(store.ConfigFilePath()), document.toBytes());
        } else {
            QVERIFY(!ok);
            QVERIFY(!inPlace);
            QCOMPARE(error, QStringLiteral("File too large"));
            QCOMPARE(readFileBytes(store.ConfigFilePath()), old);
        }
    }

    void unreadableFileLoadsAsAFailure()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("scorekeep.cfg")); // a folder where the file should be
        IniDocument document;
        QString error;
        // Either step may be the one that refuses: save runs only if load accepted the folder, and
        // then it has to fail.
        QVERIFY(!document.load(store.ConfigFilePath(), &error) || !document.save(store.ConfigFilePath(), &error));
        // Whichever step failed, the folder must not have been replaced by a file.
        QVERIFY(QFileInfo(store.ConfigFilePath()).isDir());
    }
};

QTEST_APPLESS_MAIN(TestConfigStore)
#include "tst_config_store.moc"
