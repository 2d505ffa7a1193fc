#include "FakePlatform.h"
#include "FileFaults.h"
#include "NamedControls.h"
#include "TestFiles.h"
#include "TestProgramDir.h"
#include "Unprivileged.h"
#include "WidgetTexts.h"

#include "config/ConfigStore.h"
#include "controls/ColorButton.h"
#include "files/KeptCopy.h"
#include "mainwindow/InterruptedSave.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <optional>

namespace {

const char *const ChildMode = "RP_SAVING_CHILD"; // program directory of a child that saves until killed

QByteArray bigFile(int variables)
{
    QByteArray file = "[Main]\r\nuse_db=0\r\n[Mine]\r\nkeep=this, \"line\"\r\n[USER VARS]\r\n";
    for (int i = 0; i < variables; ++i)
        file += "var" + QByteArray::number(i) + " = value " + QByteArray::number(i) + "\r\n";
    return file;
}

// The child: opens the window on the directory, changes one setting and saves
// over and over until it is killed.
int savingChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    isolateUserSettings();
    FakePlatform os;
    if (qEnvironmentVariableIsSet("RP_RESTORING")) {
        os.choiceAnswers << 0; // Restore Previous
        std::fputs("restoring\n", stdout);
        std::fflush(stdout);
        return interruptedsave::settle(ConfigStore(qEnvironmentVariable(ChildMode)).ConfigFilePath()) ? 0 : 1;
    }
    frmMain window(qEnvironmentVariable(ChildMode));
    window.loadWindow();
    const QString value = qEnvironmentVariable("RP_SAVING_VALUE", QStringLiteral("77"));
    named<QLineEdit>(&window, QStringLiteral("txtMinKills"))->setText(value);
    const bool once = qEnvironmentVariableIsSet("RP_SAVING_ONCE");
    // Cut off between the write in place and the truncate, as a crash would.
    FileStepActions steps;
    if (qEnvironmentVariableIsSet("RP_SAVING_CRASH"))
        steps.actions[files::Step::BeforeTruncate] = [] { ::_exit(0); };
    // In a folder locked for this user: every save is written in place.
    std::optional<Unprivileged> guard;
    if (qEnvironmentVariableIsSet("RP_SAVING_UNPRIVILEGED"))
        guard.emplace(qEnvironmentVariable(ChildMode));
    // A save that fails says why on the forwarded error channel: the parent only sees the status.
    const auto failed = [&os] {
        const QString why = os.messageBoxes.isEmpty() ? QStringLiteral("no box") : os.messageBoxes.last().text;
        std::fprintf(stderr, "save failed: %s\n", qPrintable(why));
        return 1;
    };
    if (!window.settingsIo()->saveSettings())
        return failed();
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    // Values of two lengths in turn: a write cut off leaves a file of neither.
    for (int i = 1; !once; ++i) {
        named<QLineEdit>(&window, QStringLiteral("txtMinKills"))->setText(i % 2 ? QStringLiteral("7777") : value);
        if (!window.settingsIo()->saveSettings())
            return failed();
    }
    return 0;
}

} // namespace

class TestSettingsFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    // A save that cannot replace the file says so, names the file and the
    // reason, and leaves the old file whole.
    void failedSaveIsNeverReportedAsSaved_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // the system's words in the box
        QTest::newRow("read-only file") << "read-only file"
                                        << "Permission denied";
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "Permission denied";
        QTest::newRow("disk full") << "disk full"
                                   << "File too large";
        QTest::newRow("folder vanished") << "folder vanished"
                                         << "No such file or directory";
        QTest::newRow("file is a folder") << "file is a folder"
                                          << "Is a directory";
        // Written in place, which fails: the old bytes go back.
        QTest::newRow("writable file in a read-only folder, disk full")
            << "writable file in a read-only folder, disk full"
            << "File too large";
    }
    void failedSaveIsNeverReportedAsSaved()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        FakePlatform os;
        QTemporaryDir outer;
        const QString programDir = outer.filePath("program");
        QVERIFY(QDir().mkpath(programDir));
        const QString config = programDir + "/scorekeep.cfg";
        const bool diskFullKind = kind.endsWith("disk full");
        const QByteArray old = bigFile(diskFullKind ? 4000 : 3);
        QVERIFY(writeFileBytes(config, old));
        frmMain w(programDir);
        w.loadWindow();
        named<QLineEdit>(&w, "txtMinKills")->setText("99");
        named<QTreeWidget>(&w, "lvwUserVars")
            ->addTopLevelItem(new QTreeWidgetItem(QStringList{"extra", QString(50000, 'x')}));

        if (kind == "read-only file")
            QVERIFY(QFile::setPermissions(config,
                                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        if (kind == "read-only folder")
            QVERIFY(QFile::setPermissions(programDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
        if (kind.startsWith("writable file in a read-only folder"))
            QVERIFY(lockFolderKeepFileWritable(programDir, config));
        if (kind == "folder vanished")
            QVERIFY(QDir(programDir).removeRecursively());
        if (kind == "file is a folder") {
            QVERIFY(QFile::remove(config));
            QVERIFY(QDir().mkpath(config));
        }
        // A file the user can no longer read reads as other bytes than the window
        // loaded; the save is then asked for anyway.
        os.choiceAnswers << 0;
        bool saved = true;
        {
            std::unique_ptr<Unprivileged> guard;
            if (kind.contains("read-only folder"))
                guard = std::make_unique<Unprivileged>(outer.path());
            if (guard && !guard->effective()) {
                guard.reset();
                restoreOwnerAccess(outer.path());
                QSKIP("root without the right to act as another user passes every permission check");
            }
            std::optional<FileSizeLimit> diskFull;
            if (diskFullKind)
                diskFull.emplace(old.size() + 100); // the old file fits, the new one does not
            saved = w.settingsIo()->saveSettings();
        }
        restoreOwnerAccess(programDir);

        QVERIFY(!saved);
        QCOMPARE(w.statusText(), QStringLiteral("Ready."));
        QCOMPARE(os.messageBoxes.size(), 1);
        QCOMPARE(os.messageBoxes[0].icon, platform::MsgIcon::Critical);
        QCOMPARE(os.messageBoxes[0].buttons, platform::MsgButtons::Ok);
        QVERIFY2(os.messageBoxes[0].text.contains(QDir::toNativeSeparators(config)),
                 qPrintable(os.messageBoxes[0].text));
        QVERIFY2(!os.messageBoxes[0].text.trimmed().endsWith(':'), "the reason is given");
        QVERIFY2(os.messageBoxes[0].text.contains(reason), qPrintable(os.messageBoxes[0].text));
        if (kind == "folder vanished" || kind == "file is a folder")
            return;
        QCOMPARE(readFileBytes(config), old);
        QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
    }

    // A folder that refuses a temporary file, holding a file that may be
    // written: the save writes the file over and says once that it could not
    // replace it safely.
    void writableFileInAReadOnlyFolderIsWrittenInPlace()
    {
        FakePlatform os;
        QTemporaryDir outer;
        const QString programDir = outer.filePath("program");
        QVERIFY(QDir().mkpath(programDir));
        const QString config = programDir + "/scorekeep.cfg";
        QVERIFY(writeFileBytes(config, bigFile(3)));
        frmMain w(programDir);
        w.loadWindow();
        named<QLineEdit>(&w, "txtMinKills")->setText("99");
        QVERIFY(lockFolderKeepFileWritable(programDir, config));
        bool saved = false;
        {
            auto guard = std::make_unique<Unprivileged>(outer.path());
            if (!guard->effective()) {
                guard.reset();
                restoreOwnerAccess(programDir);
                QSKIP("root without the right to act as another user passes every permission check");
            }
            saved = w.settingsIo()->saveSettings();
        }
        restoreOwnerAccess(programDir);

        QVERIFY(saved);
        QVERIFY(os.messageBoxes.isEmpty());
        QCOMPARE(w.statusText(),
                 QStringLiteral("Configuration Saved (written in place: the folder does not allow a safe replace)."));
        const QByteArray onDisk = readFileBytes(config);
        QVERIFY(onDisk.contains("\r\nmin_kills=99\r\n"));
        QVERIFY(onDisk.contains("\r\nkeep=this, \"line\"\r\n"));
        QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList{"scorekeep.cfg"});
        // A save that can replace the file says nothing more.
        QVERIFY(w.settingsIo()->saveSettings());
        QCOMPARE(w.statusText(), QStringLiteral("Configuration Saved."));
    }

    // A save is one step: nothing queued for the window runs inside it, so no
    // edit or second save comes between its read of the file and the replace.
    void noEventRunsInsideASave()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Game]\r\nmin_kills=10\r\n");
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtMinKills")->setText("77");
        bool ran = false;
        bool ranInsideASave = false;
        QTimer::singleShot(0, w.get(), [&] {
            ran = true;
            ranInsideASave = w->settingsIo()->isSaving();
            named<QLineEdit>(w, "txtMinKills")->setText("88");
        });
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(!ran);
        QVERIFY(dir.readConfig().contains("\r\nmin_kills=77\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(ran, 30000);
        QVERIFY(!ranInsideASave);
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(dir.readConfig().contains("\r\nmin_kills=88\r\n"));
        QVERIFY(os.messageBoxes.isEmpty());
    }

    // Killed at any moment, a save leaves the old file or the new one; a save in
    // place may also leave its kept copy, which the next opening puts back, and
    // a restore killed in turn is offered again at the next opening.
    void killedSaveLeavesOldOrNewFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("replace") << "replace";
        QTest::newRow("in place") << "in place";
        QTest::newRow("Restore Previous") << "restore";
    }
    void killedSaveLeavesOldOrNewFile()
    {
        QFETCH(QString, path);
        const bool inPlace = path != "replace";
        // Several megabytes, so that a kill lands inside the writing too.
        const QByteArray old = bigFile(10000) + "[Big]\r\nvalue=" + QByteArray(4 * 1024 * 1024, 'b') + "\r\n";
        auto runChild = [&](const QString &dir, const QList<QPair<QString, QString>> &extra) {
            auto *child = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(ChildMode, dir);
            env.insert("QT_QPA_PLATFORM", "offscreen");
            for (const auto &[name, value] : extra)
                env.insert(name, value);
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->start(QCoreApplication::applicationFilePath(), {});
            return child;
        };
        if (inPlace && !Unprivileged(QDir::tempPath()).effective())
            QSKIP("root without the right to act as another user passes every permission check");
        // The saves that follow: the first one lays the file out anew, the
        // second one settles it (its owned sections now exist), later ones repeat it.
        QTemporaryDir reference;
        QVERIFY(writeFileBytes(reference.filePath("scorekeep.cfg"), old));
        QList<QByteArray> saves;
        for (int i = 0; i < 3; ++i) {
            QProcess *once = runChild(reference.path(), {{"RP_SAVING_ONCE", "1"}});
            QVERIFY(once->waitForFinished(60000));
            QCOMPARE(once->exitCode(), 0);
            delete once;
            saves << readFileBytes(reference.filePath("scorekeep.cfg"));
        }
        QCOMPARE(saves[2], saves[1]);
        QVERIFY(saves[0] != old);
        QVERIFY(saves[0].contains("\r\nmin_kills=77\r\n"));
        QProcess *longer = runChild(reference.path(), {{"RP_SAVING_ONCE", "1"}, {"RP_SAVING_VALUE", "7777"}});
        QVERIFY(longer->waitForFinished(60000));
        delete longer;
        const QByteArray first = saves[0], settled = saves[1],
                         settledLonger = readFileBytes(reference.filePath("scorekeep.cfg"));
        const auto whole = [&](const QByteArray &bytes) {
            return bytes == old || bytes == first || bytes == settled || bytes == settledLonger;
        };

        QTemporaryDir dir;
        const QString config = dir.filePath("scorekeep.cfg");
        QRandomGenerator generator(11);
        int sawOld = 0, sawNew = 0, restored = 0, cutOff = 0, untouched = 0;
        for (int round = 0; round < 40; ++round) {
            QVERIFY(writeFileBytes(config, old));
            if (inPlace)
                QVERIFY(lockFolderKeepFileWritable(dir.path(), config));
            QProcess *child = nullptr;
            if (path == "restore") {
                // A save cut off between its write and the truncate, then its restore killed.
                QProcess *crash = runChild(
                    dir.path(), {{"RP_SAVING_UNPRIVILEGED", "1"}, {"RP_SAVING_ONCE", "1"}, {"RP_SAVING_CRASH", "1"}});
                QVERIFY(crash->waitForFinished(60000));
                QCOMPARE(crash->exitCode(), 0);
                delete crash;
                handStateFolderTo(geteuid());
                QVERIFY(files::saveWasInterrupted(config));
                child = runChild(dir.path(), {{"RP_RESTORING", "1"}});
                QVERIFY(child->waitForReadyRead(60000)); // about to restore
                QThread::usleep(generator.bounded(60000));
            } else if (inPlace) {
                child = runChild(dir.path(), {{"RP_SAVING_UNPRIVILEGED", "1"}});
                QVERIFY(child->waitForReadyRead(60000)); // saving in place, over and over
                QThread::usleep(generator.bounded(150000));
            } else if (round % 2) {
                child = runChild(dir.path(), {});
                QVERIFY(child->waitForReadyRead(60000)); // the first save is done, more follow
                QThread::usleep(generator.bounded(20000));
            } else {
                child = runChild(dir.path(), {});
                QVERIFY(child->waitForStarted(60000)); // anywhere in loading or the first save
                QThread::usleep(generator.bounded(300000));
            }
            ::kill(pid_t(child->processId()), SIGKILL);
            QVERIFY(child->waitForFinished(60000));
            delete child;
            restoreOwnerAccess(dir.path());
            handStateFolderTo(geteuid());
            const QByteArray left = readFileBytes(config);
            if (files::saveWasInterrupted(config)) {
                QVERIFY(inPlace);
                FakePlatform os;
                os.choiceAnswers << 0; // Restore Previous
                QVERIFY(interruptedsave::settle(config));
                QVERIFY(!files::saveWasInterrupted(config));
                const QByteArray back = readFileBytes(config);
                QVERIFY2(whole(back), qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(back.size())));
                if (!os.choiceBoxes.isEmpty()) {
                    QCOMPARE(os.choiceBoxes[0].title, QStringLiteral("Interrupted Save"));
                    // The file as it was before the save that was cut off.
                    QCOMPARE(back, path == "restore" ? old : back);
                    cutOff += !whole(left);
                    ++restored;
                    continue;
                }
                ++untouched; // killed before the file's first byte: nothing to ask
            }
            const QByteArray onDisk = readFileBytes(config);
            QVERIFY2(whole(onDisk), qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(onDisk.size())));
            sawOld += onDisk == old;
            sawNew += onDisk != old;
        }
        qInfo("%s, 40 kills: %d old, %d new, %d restored (%d of them cut off before), 0 partial; %d markers of "
              "an untouched file dropped unasked",
              qPrintable(path), sawOld, sawNew, restored, cutOff, untouched);
        QVERIFY(path == "restore" ? sawOld + restored == 40 : sawNew > 0);
    }

    // A file of wrong values opens with the factory values for exactly those keys; a list
    // without a whole-number count takes its numbered keys.
    void wrongValuesTakeTheirDefaults()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(
            "[Main]\r\nlimit_overall_killtables=abc\r\nuse_cust_rank=\r\nuse_db=1\r\n"
            "use_main_log=zz\r\nuse_logparser_log=\r\nuse_templateparser_log=3\r\nuse_customrank_log=1.5\r\n"
            "[Logs]\r\nnumber_of_logs=abc\r\nlogpath0=first.log\r\nlogpath1=second.log\r\n"
            "[Game]\r\ngame_complete=x\r\nmin_kills=many\r\n"
            "[HTML]\r\ntext_color=#GGGGGG\r\nlink_color=Blue\r\nname2=#123456\r\nname4=\r\n"
            "[KILL TABLES]\r\nhilite_levels=99999\r\nhilite_level0=10\r\nhilite_color0=#111111\r\n"
            "column1=blue\r\ncolumn2=#0A0B0C\r\n"
            "[TEMPLATES]\r\nmain_templates_number=\r\nmap_templates_number=-4\r\ngame_templates_number=1\r\n"
            "game_template0=g\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(named<QCheckBox>(w, "ckLimitKillTables")->isChecked(), true); // default 1
        QCOMPARE(named<QCheckBox>(w, "ckUseCustomRank")->isChecked(), false);  // default 0
        QCOMPARE(named<QCheckBox>(w, "ckUseDatabase")->isChecked(), true);     // as read
        QCOMPARE(named<QCheckBox>(w, "ckGameCompleted")->isChecked(), false);  // default 0
        for (const char *box : {"ckMainFileNorm", "ckMainScrnNorm", "ckMainFileSevr", "ckMainScrnSevr"})
            QVERIFY2(named<QCheckBox>(w, box)->isChecked(), box);          // default 15
        QCOMPARE(named<QCheckBox>(w, "ckLogScrNorm")->isChecked(), false); // default 13
        QCOMPARE(named<QCheckBox>(w, "ckLogScrSevere")->isChecked(), true);
        QCOMPARE(named<QCheckBox>(w, "ckTemplateScrNorm")->isChecked(), true); // 3 as read
        QCOMPARE(named<QCheckBox>(w, "ckTemplateFileSevere")->isChecked(), false);
        QCOMPARE(named<QCheckBox>(w, "ckRankFileSevere")->isChecked(), true); // default 5
        auto *logs = named<QListWidget>(w, "lstLogFiles");
        QCOMPARE(listTexts(logs), (QStringList{"first.log", "second.log"}));          // the numbered keys
        QCOMPARE(named<QLineEdit>(w, "txtMinKills")->text(), QStringLiteral("many")); // text is not checked
        QCOMPARE(named<ColorButton>(w, "cmdTextColor")->colorNumber(), 12632256);     // default #C0C0C0
        QCOMPARE(named<ColorButton>(w, "cmdLinkColor")->colorNumber(), 16711680);     // default #0000FF
        QCOMPARE(named<ColorButton>(w, "cmdNameColor", 2)->colorNumber(), 0x563412);  // as read
        QCOMPARE(named<ColorButton>(w, "cmdNameColor", 4)->colorNumber(), 0);         // empty is black
        auto *levels = named<QTreeWidget>(w, "lvwHiliteLevels");
        QCOMPARE(rowTexts(levels, QLatin1Char('|')), QStringList{"10|#111111"});      // the numbered keys
        QCOMPARE(named<ColorButton>(w, "cmdColumnColor", 1)->colorNumber(), 4210752); // default #404040
        QCOMPARE(named<ColorButton>(w, "cmdColumnColor", 2)->colorNumber(), 0x0C0B0A);
        QCOMPARE(named<QListWidget>(w, "lstTemplates")->count(), 13); // factory entries
        QCOMPARE(named<QListWidget>(w, "lstTemplates")->item(0)->text(), QStringLiteral("stats"));
        QCOMPARE(named<QListWidget>(w, "lstMapTemplates")->count(), 0); // negative: empty
        QCOMPARE(named<QListWidget>(w, "lstGameTemplates")->count(), 1);
        QVERIFY(os.messageBoxes.isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(ChildMode))
        return savingChild(argc, argv);
    QApplication app(argc, argv);
    TestSettingsFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_faults.moc"
