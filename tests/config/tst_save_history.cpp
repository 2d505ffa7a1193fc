// Every save first keeps the content it replaces, privately, whole, within its limits.

#include "TestFiles.h"

#include "config/ConfigFile.h"
#include "config/ConfigStore.h"
#include "config/IniDocument.h"
#include "config/SaveHistory.h"
#include "files/ReplaceFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets a Step travel in a QVariant, which addColumn and QFETCH need for the step column. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(savehistory::Step)

namespace {

// Each number gives different bytes, so a test can tell from an entry's content which save it came
// from.
QByteArray version(int n) { return "[Main]\r\nplayers_min_kills=" + QByteArray::number(n) + "\r\n"; }

// One save through the configuration's file, as the window's save makes it.
files::Result save(const ConfigStore &store, const QByteArray &bytes)
{
    // A new ConfigFile for each call means nothing carries over in this object from one save to
    // the next; the file is loaded afresh each time.
    ConfigFile file(store.ConfigFilePath());
    file.load();
    // The edit swaps the whole document for the given bytes, and the second callback answers true
    // whatever it is handed.
    const ConfigFile::Saving saving =
        file.save([&bytes](IniDocument &document) { document = IniDocument::fromBytes(bytes); },
                  [](const QByteArray &) { return true; });
    // All outcomes that did not save become Failed. An in-place write stays distinct, so a test
    // expecting Replaced also fails when the file was merely overwritten.
    if (!saving.saved())
        return files::Result::Failed;
    return saving.outcome == ConfigFile::Outcome::SavedInPlace ? files::Result::WrittenInPlace
                                                               : files::Result::Replaced;
}

// Permission bits including setuid, setgid and sticky, so a comparison with 0700 or 0600 is exact.
// A failed stat gives -1, which no expected mode equals.
int mode(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

class TestSaveHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        isolateUserSettings();
        ::umask(022); // what most desktops give: the history must be private regardless
    }
    // Runs before every test function and data row, so the History/Keep=false of one test cannot
    // switch off keeping in the next.
    void init() { QSettings().remove(QStringLiteral("History")); }

    void eachSaveKeepsWhatItReplaced()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QCOMPARE(save(store, version(1)), files::Result::Replaced); // a new file replaces nothing
        QVERIFY(savehistory::entries(store.ConfigFilePath()).isEmpty());
        QCOMPARE(save(store, version(2)), files::Result::Replaced);
        QCOMPARE(save(store, version(3)), files::Result::Replaced);
        // Newest first, and the current content, version 3, is not among the entries.
        QCOMPARE(historyBytes(store.ConfigFilePath()), (QList<QByteArray>{version(2), version(1)}));
        QCOMPARE(readFileBytes(store.ConfigFilePath()), version(3));

        const QList<savehistory::Entry> entries = savehistory::entries(store.ConfigFilePath());
        // Numbers start at 1 with the oldest, so version 2, the second content replaced, has
        // number 2.
        QCOMPARE(entries.first().number, 2);
        QCOMPARE(entries.first().size, version(2).size());
        QVERIFY(qAbs(entries.first().kept.secsTo(QDateTime::currentDateTimeUtc())) < 3600);
        const QString folder = savehistory::folderFor(store.ConfigFilePath());
        QCOMPARE(QFileInfo(entries.first().path).absolutePath(), folder);
        QCOMPARE(mode(folder), 0700);
        QCOMPARE(mode(QFileInfo(folder).absolutePath()), 0700);
        for (const savehistory::Entry &entry : entries)
            QCOMPARE(mode(entry.path), 0600);
        // One file per entry and nothing else.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    }

    void twoConfigurationsKeepApart()
    {
        QTemporaryDir one, two;
        const ConfigStore first(one.path()), second(two.path());
        // Written directly, not through save(), so that the first save already has content to
        // replace.
        QVERIFY(writeFileBytes(first.ConfigFilePath(), version(1)));
        QVERIFY(writeFileBytes(second.ConfigFilePath(), version(2)));
        save(first, version(3));
        save(second, version(4));
        QCOMPARE(historyBytes(first.ConfigFilePath()), QList<QByteArray>{version(1)});
        QCOMPARE(historyBytes(second.ConfigFilePath()), QList<QByteArray>{version(2)});
    }

    // The first three saves each find version 1 in the file, which must give one entry, not three.
    // The last one replaces version 2, which becomes the newest entry.
    void theNewestIsNotKeptTwice()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), version(1)));
        save(store, version(1));
        save(store, version(1));
        save(store, version(2));
        save(store, version(1));
        QCOMPARE(historyBytes(store.ConfigFilePath()), (QList<QByteArray>{version(2), version(1)}));
    }

    // Saves 1 to 25 replace versions 0 to 24, which get numbers 1 to 25. Dropping the oldest five
    // leaves versions 5 to 24, and the remaining entries keep their numbers, so version 5 is still
    // number 6.
    void twentyFiveSavesKeepTheLastTwenty()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), version(0)));
        for (int n = 1; n <= 25; ++n)
            QCOMPARE(save(store, version(n)), files::Result::Replaced);
        const QList<QByteArray> kept = historyBytes(store.ConfigFilePath());
        QCOMPARE(kept.size(), savehistory::MostEntries);
        QCOMPARE(kept.first(), version(24));
        QCOMPARE(kept.last(), version(5));
        QCOMPARE(savehistory::entries(store.ConfigFilePath()).last().number, 6);
    }

    void largeFilesKeepWithinTheSizeLimit()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("scorekeep.cfg"));
        // Five of these hold just over the limit: four stay.
        const qint64 fifth = savehistory::MostBytes / 5 + 1;
        // The division rounds down and the added byte makes five entries exceed the limit by 1 to
        // 5 bytes. Different letters keep each content from equalling the newest entry, which
        // would not be kept again.
        for (char c : {'a', 'b', 'c', 'd', 'e'})
            QVERIFY(savehistory::keep(path, QByteArray(fifth, c)));
        QList<savehistory::Entry> entries = savehistory::entries(path);
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.first().number, 5);
        QCOMPARE(entries.last().number, 2);
        // One larger than the limit is still kept, alone.
        QVERIFY(savehistory::keep(path, QByteArray(savehistory::MostBytes + 1, 'f')));
        entries = savehistory::entries(path);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().size, savehistory::MostBytes + 1);
    }

    void keepingTurnedOff()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), version(1)));
        // Set after the file exists, so the save does replace content and an empty history can
        // only come from the setting.
        QSettings().setValue(QStringLiteral("History/Keep"), false);
        QCOMPARE(save(store, version(2)), files::Result::Replaced);
        QVERIFY(savehistory::entries(store.ConfigFilePath()).isEmpty());
    }

    void deleteAll()
    {
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), version(1)));
        save(store, version(2));
        QVERIFY(savehistory::removeAll(store.ConfigFilePath()));
        QVERIFY(savehistory::entries(store.ConfigFilePath()).isEmpty());
        QVERIFY(!QFileInfo::exists(savehistory::folderFor(store.ConfigFilePath())));
        QCOMPARE(readFileBytes(store.ConfigFilePath()), version(2));
        save(store, version(3));
        // With the history gone, numbering starts over: the version 2 just replaced becomes number
        // 1.
        QCOMPARE(savehistory::entries(store.ConfigFilePath()).first().number, 1);
    }

    // A save killed while it keeps the old content leaves the file as it was and
    // at most one entry more; the next save keeps to the limits again.
    void killedDuringTheHistoryWrite_data()
    {
        QTest::addColumn<savehistory::Step>("step");
        QTest::addColumn<int>("entriesAfterKill");
        QTest::newRow("entry written, not yet in its folder") << savehistory::Step::TemporaryWritten << 20;
        QTest::newRow("entry in place, the oldest not yet gone") << savehistory::Step::EntryInPlace << 21;
    }
    void killedDuringTheHistoryWrite()
    {
        QFETCH(savehistory::Step, step);
        QFETCH(int, entriesAfterKill);
        QTemporaryDir dir;
        const ConfigStore store(dir.path());
        QVERIFY(writeFileBytes(store.ConfigFilePath(), version(0)));
        // These saves replace versions 0 to 19 and fill the history to its limit, so the next new
        // entry must push out the oldest.
        for (int n = 1; n <= 20; ++n)
            save(store, version(n));
        QCOMPARE(savehistory::entries(store.ConfigFilePath()).size(), 20);

        // The save to be killed runs in a child, so the signal spares the test process and the
        // hook is set only in the child's copy of the memory.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            savehistory::setStepHook([step](savehistory::Step reached) {
                if (reached == step)
                    ::raise(SIGKILL);
            });
            // Neither SIGKILL nor _exit runs destructors, so the child's copy of the QTemporaryDir
            // does not delete the folder the parent goes on to inspect.
            save(store, version(99));
            ::_exit(3); // the step was never reached
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child that got past the step exits with 3 and fails here, so the checks below only run
        // after a real kill.
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Still version 20, since the old content is kept before the file itself is replaced.
        QCOMPARE(readFileBytes(store.ConfigFilePath()), version(20));
        QCOMPARE(savehistory::entries(store.ConfigFilePath()).size(), entriesAfterKill);
        // Version 20 is the newest entry only if it had reached the folder; otherwise the newest
        // is version 19, from the last completed save.
        QCOMPARE(historyBytes(store.ConfigFilePath()).first(),
                 version(step == savehistory::Step::EntryInPlace ? 20 : 19));

        // This save replaces version 20. Where the kill left 21 entries, that content is already
        // the newest and is not added again, yet the surplus oldest entry must still go. Where it
        // left 20, version 20 is added and the oldest makes room.
        QCOMPARE(save(store, version(21)), files::Result::Replaced);
        QCOMPARE(savehistory::entries(store.ConfigFilePath()).size(), 20);
        QCOMPARE(historyBytes(store.ConfigFilePath()).first(), version(20));
    }
};

QTEST_GUILESS_MAIN(TestSaveHistory)
#include "tst_save_history.moc"
