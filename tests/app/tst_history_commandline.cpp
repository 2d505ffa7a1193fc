// The command line's saves keep what they replace, and bring a version back.

#include "ProgramRun.h"
#include "TestFiles.h"
#include "TestProgramDir.h"

#include "config/SaveHistory.h"

#include <QtTest>

namespace {

// Two --set runs replace the file twice, so the history holds two versions, which the test reads
// through savehistory and again through the printed --history listing. One slot carries the whole
// sequence because its steps build on the files left by the steps before: listing, dry run,
// restore, then two refused restores.
const QByteArray First = "[Main]\r\nuse_db=0\r\n";

} // namespace

class TestHistoryCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateUserSettings(); } // the children keep to this test's state folder

    void setKeepsTheReplacedBytesAndRestoreBringsThemBack()
    {
        TestProgramDir dir;
        dir.writeConfig(First);
        QCOMPARE(runProgram({"--set", "Main/use_db=1", dir.path()}).status, 0);
        const QByteArray second = dir.readConfig();
        QCOMPARE(runProgram({"--set", "Main/players_min_kills=4", dir.path()}).status, 0);
        const QByteArray third = dir.readConfig();

        // The list is newest first: last() holds First, the bytes the first --set replaced, and
        // first() holds second.
        const QList<savehistory::Entry> entries = savehistory::entries(dir.configPath());
        QCOMPARE(entries.size(), 2);
        QByteArray kept;
        QVERIFY(savehistory::read(entries.last(), &kept));
        QCOMPARE(kept, First);

        const Ran listed = runProgram({"--history", dir.path()});
        QCOMPARE(listed.status, 0);
        const QList<QByteArray> lines = listed.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        // The columns are number, local time and size in bytes. The newest of two versions is
        // number 2, so --restore 1 asks for the oldest.
        const QList<QByteArray> newest = lines[0].split('\t');
        QCOMPARE(newest.size(), 3);
        QCOMPARE(newest[0], QByteArray("2"));
        QCOMPARE(newest[1], entries.first().kept.toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8());
        QCOMPARE(newest[2], QByteArray::number(second.size()));

        const Ran dry = runProgram({"--restore", "1", "--dry-run", dir.path()});
        QCOMPARE(dry.status, 0);
        // The diff runs from the present file to the version, so both edits appear as removed
        // lines and use_db=0 as the added one.
        QVERIFY2(dry.out.contains("\n-use_db=1\n-players_min_kills=4\n+use_db=0\n") && dry.out.endsWith("changed\n"),
                 dry.out);
        QCOMPARE(dir.readConfig(), third);

        const Ran restored = runProgram({"--restore", "1", dir.path()});
        QCOMPARE(restored.status, 0);
        QCOMPARE(dir.readConfig(), First);
        // The restore is one save, kept like any other.
        QVERIFY(savehistory::read(savehistory::entries(dir.configPath()).first(), &kept));
        QCOMPARE(kept, third);

        // Number 9 is well formed but names no version, hence status 1; x is no number and is
        // refused as usage with 2.
        QCOMPARE(runProgram({"--restore", "9", dir.path()}).status, 1);
        QCOMPARE(runProgram({"--restore", "x", dir.path()}).status, 2);
        QCOMPARE(dir.readConfig(), First);
    }
};

QTEST_GUILESS_MAIN(TestHistoryCommandLine)
#include "tst_history_commandline.moc"
