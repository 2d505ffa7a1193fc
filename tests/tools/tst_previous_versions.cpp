// The window's saves keep what they replace; the admin goes back to any of it.

#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestFiles.h"
#include "TestProgramDir.h"

#include "config/SaveHistory.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "tools/ChangesDialog.h"
#include "tools/PreviousVersions.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Written unlike the window's own output, with a comment and blanks around the equals sign. A
// history entry equal to these bytes therefore has to be a copy of the file, not something written
// anew from parsed settings.
const QByteArray HandWritten = "; our server\r\n"
                               "[main]\r\n"
                               "players_min_kills = 5\r\n"
                               "[USER VARS]\r\nclan = Keel's\r\n";

void typeInto(QLineEdit *box, const QString &text)
{
    // With the old text selected, the first key typed replaces it. Real key events are used
    // instead of setText, so the box sees the edit as a user makes it.
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

// Each test saves a few times through the window and then looks at the history kept for the
// configuration file. The Previous Versions window is reached through its menu action; the handler
// set in initTestCase runs the test's own steps while that window is open.
class TestPreviousVersions : public QObject {
    Q_OBJECT
private:
    FakePlatform fake;
    // What the test does in the Previous Versions window, which is shown until it returns.
    std::function<void(PreviousVersions *)> inVersions;
    // Nested as dialogs, then rows, then cells.
    QList<QList<QStringList>> changesShown; // the table of each Changes dialog

    // Copies the cell texts, so they can still be compared after the dialog and its list are gone.
    static QList<QStringList> rowsOf(const QTreeWidget *list)
    {
        QList<QStringList> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            for (int column = 0; column < list->columnCount(); ++column)
                row << list->topLevelItem(i)->text(column);
            rows << row;
        }
        return rows;
    }

    // Saves with players_min_kills at each value in turn.
    void saveEach(frmMain &w, const QStringList &values)
    {
        // A save puts what it replaces into the history. After 1, 2, 3 the file holds 3, and the
        // history holds 2, 1 and the text the test began with.
        for (const QString &value : values) {
            typeInto(named<QLineEdit>(&w, "txtPlayersMinKills"), value);
            QVERIFY(w.settingsIo()->saveSettings());
        }
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
        // Stays installed for all tests and may be entered again from within itself: inVersions
        // clicks Show Changes, which brings the Changes dialog here while the first call is still
        // running.
        fake.dialogHandler = [this](QDialog *dialog) {
            if (auto *versions = qobject_cast<PreviousVersions *>(dialog)) {
                if (inVersions)
                    inVersions(versions);
                return versions->result();
            }
            if (auto *changes = qobject_cast<ChangesDialog *>(dialog))
                changesShown << rowsOf(changes->keyTable());
            return int(QDialog::Rejected);
        };
    }
    void init()
    {
        // The steps set by a test capture its local variables by reference, so they must not
        // outlive it.
        inVersions = nullptr;
        changesShown.clear();
        fake.messageBoxes.clear();
        fake.messageAnswers.clear();
    }

    void windowSavesKeepTheReplacedBytes()
    {
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        typeInto(named<QLineEdit>(w, "txtPlayersMinKills"), "7");
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray firstSave = dir.readConfig();
        QCOMPARE(historyBytes(dir.configPath()), QList<QByteArray>{HandWritten});

        typeInto(named<QLineEdit>(w, "txtPlayersMinKills"), "8");
        QVERIFY(w->settingsIo()->saveSettings());
        // Newest first: the bytes of the first save now stand before the handwritten file.
        QCOMPARE(historyBytes(dir.configPath()), (QList<QByteArray>{firstSave, HandWritten}));
    }

    void listsNewestFirstThenRestoresAsUnsavedEdits()
    {
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        saveEach(*w, {"1", "2", "3"});
        const QByteArray third = dir.readConfig();

        QList<QStringList> listed;
        inVersions = [&](PreviousVersions *versions) {
            QCOMPARE(versions->windowTitle(),
                     QStringLiteral("Previous Versions - ") + QDir::toNativeSeparators(dir.configPath()));
            listed = rowsOf(versions->versionList());
            // Row 0 is the save of 2, row 1 the save of 1, row 2 the handwritten file.
            versions->versionList()->setCurrentItem(versions->versionList()->topLevelItem(1));
            versions->showChangesButton()->click();
            versions->restoreButton()->click();
        };
        named<QAction>(w, "mnuFileVersions")->trigger();
        QCOMPARE(listed.size(), 3);
        // The saves of 2 and 1 differ from the file in one key; the file as written by hand in many.
        QCOMPARE(listed[0][2], QStringLiteral("1"));
        QCOMPARE(listed[1][2], QStringLiteral("1"));
        QVERIFY(listed[2][2].toInt() > 10);
        // Equal texts pass, since the saves follow each other within moments.
        QVERIFY(listed[0][0] >= listed[1][0] && listed[1][0] >= listed[2][0]);
        // One dialog with one row: section, key, the value in the file, the value in the chosen
        // version.
        QCOMPARE(changesShown, (QList<QList<QStringList>>{{{"main", "players_min_kills", "3", "1"}}}));

        // The version is in the window, the file untouched until Save.
        QCOMPARE(named<QLineEdit>(w, "txtPlayersMinKills")->text(), QStringLiteral("1"));
        QCoreApplication::processEvents(); // the mark follows on the next turn
        QVERIFY(w->isWindowModified());
        QCOMPARE(dir.readConfig(), third);
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(!w->isWindowModified());
        QVERIFY(dir.readConfig().contains("\r\nplayers_min_kills=1\r\n"));
        // The save that restored it is recorded too.
        QCOMPARE(historyBytes(dir.configPath()).first(), third);
        // Three entries from before, plus the save of 3 that the restored version replaced.
        QCOMPARE(savehistory::entries(dir.configPath()).size(), 4);
    }

    void deleteAllAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void deleteAllAsksFirst()
    {
        QFETCH(bool, yes);
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        saveEach(*w, {"1", "2"});
        const QByteArray saved = dir.readConfig();
        fake.messageAnswers << (yes ? platform::MsgAnswer::Yes : platform::MsgAnswer::No);
        // Noted while the window is open and compared after it has closed, as its widgets can be
        // read only inside the handler.
        bool emptyShown = false, buttonsOff = false;
        inVersions = [&](PreviousVersions *versions) {
            versions->deleteAllButton()->click();
            // isHidden tells whether the label itself was hidden, whatever the state of the window
            // around it.
            emptyShown = !versions->findChild<QLabel *>(QStringLiteral("lblNoVersions"))->isHidden();
            buttonsOff = !versions->restoreButton()->isEnabled() && !versions->showChangesButton()->isEnabled()
                         && !versions->deleteAllButton()->isEnabled();
        };
        named<QAction>(w, "mnuFileVersions")->trigger();
        QCOMPARE(fake.messageBoxes.size(), 1);
        QCOMPARE(fake.messageBoxes[0].icon, platform::MsgIcon::Question);
        QCOMPARE(fake.messageBoxes[0].buttons, platform::MsgButtons::YesNo);
        // Two saves leave two entries: the handwritten file and the save of 1.
        QVERIFY2(fake.messageBoxes[0].text.contains("2 previous versions"), qPrintable(fake.messageBoxes[0].text));
        QCOMPARE(savehistory::entries(dir.configPath()).size(), yes ? 0 : 2);
        QCOMPARE(emptyShown, yes);
        QCOMPARE(buttonsOff, yes);
        // Either answer concerns the history alone; the configuration keeps its bytes.
        QCOMPARE(dir.readConfig(), saved);
    }
};

QTEST_MAIN(TestPreviousVersions)
#include "tst_previous_versions.moc"
