// Two processes save the same configuration over and over, each with values of
// its own, through ConfigFile: every save reported as done held the file when
// it was reported, and none wrote over the other's without asking first.

#include "FileFaults.h"
#include "TestFiles.h"
#include "Unprivileged.h"

#include "config/ConfigFile.h"
#include "files/KeptCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

const char *const SideName = "RP_SAVING_SIDE"; // a child: the prefix of the values it saves
const char *const SideFile = "RP_SAVING_FILE";
const char *const SideInPlace = "RP_SAVING_IN_PLACE"; // the child saves as an unprivileged user
const int SavesPerSide = 50;
const QByteArray Original = "[Game]\r\nmin_kills=10\r\n[Mine]\r\nkeep=the admin's line\r\n";

QByteArray savedValue(const QByteArray &bytes) { return IniDocument::fromBytes(bytes).value("Game", "min_kills"); }

// The child: saves its values one after the other, each when the test says
// so, answering Save Anyway to every question. One line for each save: its
// value, its outcome, the value it wrote over, the value last asked about ("-"
// when none), whether the file held exactly its bytes when it was replaced, and
// whether it waited for the other side's lock.
int savingSide(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = qEnvironmentVariable(SideFile);
    const QByteArray side = qgetenv(SideName);
    // The state folder is that user's already: the other side saves meanwhile.
    const uid_t ownUser = ::geteuid();
    const bool unprivileged = qEnvironmentVariableIsSet(SideInPlace);
    if (unprivileged && ::seteuid(65534) != 0)
        return 3;
    ConfigFile file(path);
    if (file.load().status != ConfigFile::Loaded::Read)
        return 2;
    std::puts("ready");
    std::fflush(stdout);

    FileStepActions steps;
    QByteArray filled;
    int replaced = 0, waited = 0;
    bool exact = false;
    steps.actions[files::Step::LockBusy] = [&] { ++waited; };
    steps.actions[files::Step::Replaced] = [&] {
        ++replaced;
        exact = readFileBytes(path) == filled;
    };
    char go[8];
    for (int i = 0; i < SavesPerSide && std::fgets(go, sizeof go, stdin); ++i) {
        const QByteArray value = side + QByteArray::number(i);
        QByteArray overwrote, askedAbout = "-";
        replaced = waited = 0;
        exact = false;
        const ConfigFile::Saving saving = file.save(
            [&](IniDocument &document) {
                overwrote = document.value("Game", "min_kills");
                document.setValue("Game", "min_kills", value);
                filled = document.toBytes();
            },
            [&](const QByteArray &onDisk) {
                askedAbout = savedValue(onDisk);
                return true;
            });
        std::printf("%s %d %s %s %d %d\n", value.constData(), int(saving.outcome), overwrote.constData(),
                    askedAbout.constData(), int(replaced == 1 && exact), int(waited > 0));
        std::fflush(stdout);
    }
    // The leak checker at exit cannot look at a process of another effective user.
    return !unprivileged || ::seteuid(ownUser) == 0 ? 0 : 3;
}

struct Save {
    QByteArray value;
    ConfigFile::Outcome outcome;
    QByteArray overwrote;
    QByteArray askedAbout;
    bool heldWhenReported;
    bool waited;
};

} // namespace

class TestConcurrentSaves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateStateFolder(); }

    void twoProcessesSaveTheSameFile_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("by rename") << false;
        QTest::newRow("in place") << true;
    }
    void twoProcessesSaveTheSameFile()
    {
        QFETCH(bool, inPlace);
        if (inPlace && !Unprivileged(QDir::tempPath()).effective())
            QSKIP("root without the right to act as another user passes every permission check");
        QTemporaryDir outer;
        QVERIFY(QFile::setPermissions(outer.path(), QFile::permissions(outer.path()) | QFileDevice::ExeOther
                                                        | QFileDevice::ExeGroup));
        const QString folder = outer.filePath("program");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/scorekeep.cfg";
        QVERIFY(writeFileBytes(path, Original));
        if (inPlace) {
            QVERIFY(lockFolderKeepFileWritable(folder, path));
            handStateFolderTo(65534);
        }

        QList<QProcess *> sides;
        for (const char *name : {"a", "b"}) {
            auto *side = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(SideName, name);
            env.insert(SideFile, path);
            if (inPlace)
                env.insert(SideInPlace, "1");
            side->setProcessEnvironment(env);
            side->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            side->start(QCoreApplication::applicationFilePath(), {});
            sides << side;
        }
        for (QProcess *side : sides) {
            QVERIFY(side->waitForReadyRead(60000));
            QCOMPARE(side->readLine(), QByteArray("ready\n"));
        }
        // A save lock lets its holder take it again at once: left alone, one
        // side would do all its saves while the other waits. So after a save a
        // side sometimes waits until the other has saved once more; the saves
        // then meet at the lock in every order.
        QRandomGenerator generator(25);
        QList<Save> saves;
        bool deferred[2] = {false, false};
        int ended = 0;
        const auto release = [&](int which) {
            if (deferred[which]) {
                deferred[which] = false;
                sides[which]->write("go\n");
            }
        };
        for (int which : {0, 1}) {
            QProcess *side = sides[which];
            const int other = 1 - which;
            connect(side, &QProcess::readyReadStandardOutput, this, [&, side, which, other] {
                while (side->canReadLine()) {
                    const QList<QByteArray> fields = side->readLine().trimmed().split(' ');
                    if (fields.size() != 6)
                        continue;
                    saves.append({fields[0], ConfigFile::Outcome(fields[1].toInt()), fields[2], fields[3],
                                  fields[4] == "1", fields[5] == "1"});
                    release(other);
                    if (generator.bounded(2) && !deferred[other] && sides[other]->state() == QProcess::Running)
                        deferred[which] = true;
                    else
                        side->write("go\n");
                }
            });
            connect(side, &QProcess::finished, this, [&, other] {
                ++ended;
                release(other);
            });
            side->write("go\n");
        }
        QTRY_VERIFY_WITH_TIMEOUT(ended == 2, 120000);
        for (QProcess *side : sides) {
            QCOMPARE(side->exitStatus(), QProcess::NormalExit);
            QCOMPARE(side->exitCode(), 0);
            delete side;
        }
        if (inPlace) {
            restoreOwnerAccess(folder);
            handStateFolderTo(geteuid());
        }
        QCOMPARE(saves.size(), 2 * SavesPerSide);

        const ConfigFile::Outcome done = inPlace ? ConfigFile::Outcome::SavedInPlace : ConfigFile::Outcome::Saved;
        // Which save wrote over which content: every content is written over at
        // most once, by its own side unasked or by the other side after it asked.
        QHash<QByteArray, QByteArray> overwrittenBy;
        int asked = 0, waited = 0;
        for (const Save &save : saves) {
            waited += save.waited;
            QVERIFY2(save.outcome == done, save.value.constData());
            QVERIFY2(save.heldWhenReported, save.value.constData());
            QVERIFY2(!overwrittenBy.contains(save.overwrote), save.overwrote.constData());
            overwrittenBy.insert(save.overwrote, save.value);
            const QByteArray side = save.value.left(1);
            const int number = save.value.mid(1).toInt();
            const QByteArray ownBefore = number == 0 ? QByteArray("10") : side + QByteArray::number(number - 1);
            if (save.overwrote == ownBefore) {
                QVERIFY2(save.askedAbout == "-", save.value.constData()); // nothing changed since its own
            } else {
                QCOMPARE(save.askedAbout, save.overwrote);
                ++asked;
            }
        }
        // One line of saves from the original to what the file holds: none lost.
        QByteArray content = "10";
        for (int i = 0; i < saves.size(); ++i) {
            QVERIFY2(overwrittenBy.contains(content), content.constData());
            content = overwrittenBy.value(content);
        }
        const QByteArray onDisk = readFileBytes(path);
        QCOMPARE(savedValue(onDisk), content);
        QVERIFY(onDisk.contains("\r\nkeep=the admin's line\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        QVERIFY(!files::saveWasInterrupted(path));
        qInfo("%d of %d saves waited for the other's lock; %d wrote over the other's save, each after asking", waited,
              int(saves.size()), asked);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(SideName))
        return savingSide(argc, argv);
    QCoreApplication app(argc, argv);
    TestConcurrentSaves test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrent_saves.moc"
