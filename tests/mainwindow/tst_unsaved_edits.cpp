// The window knows when it holds edits that a save would write, shows it in its
// caption, and asks before Exit or a close would drop them.

#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

namespace {

// Written by hand: keys missing, blanks around "=", a colour word, lower-case
// sections, a comment; a save would write it differently, which is no edit.
const QByteArray HandWritten = "; our server\r\n"
                               "[main]\r\n"
                               "players_min_kills = 5\r\n"
                               "src_path=./templates/\r\n"
                               "use_main_log=6\r\n"
                               "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n"
                               "[HTML]\r\ntext_color=yellow\r\n"
                               "[USER VARS]\r\nclan = Keel's\r\n";

enum class Edit { TextBox, CheckBox, List, ColorButton, UserVariable };

constexpr int Timeout = 10000; // generous: the mark follows on the next turn of the event loop

bool windowSettingsStored()
{
    QSettings s(programinfo::organisation(), programinfo::title());
    s.beginGroup(QStringLiteral("WindowPos"));
    return !s.allKeys().isEmpty();
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestUnsavedEdits : public QObject {
    Q_OBJECT
private:
    FakePlatform fake;

    // Makes the edit, or undoes it by hand.
    void edit(frmMain &w, Edit what, bool undo)
    {
        switch (what) {
        case Edit::TextBox: {
            auto *box = named<QLineEdit>(&w, "txtPlayersMinKills");
            box->selectAll();
            QTest::keyClicks(box, undo ? "5" : "999");
            break;
        }
        case Edit::CheckBox:
            QTest::mouseClick(named<QCheckBox>(&w, "ckMainScrnNorm"), Qt::LeftButton);
            break;
        case Edit::List:
            if (undo)
                delete named<QListWidget>(&w, "lstLogFiles")->takeItem(1);
            else
                named<QListWidget>(&w, "lstLogFiles")->addItem("more.log");
            break;
        case Edit::ColorButton:
            fake.colorAnswers << (undo ? QColor(Qt::yellow) : QColor(Qt::blue));
            QTest::mouseClick(named<QPushButton>(&w, "cmdTextColor"), Qt::LeftButton);
            break;
        case Edit::UserVariable:
            named<QTreeWidget>(&w, "lvwUserVars")->topLevelItem(0)->setText(1, undo ? "Keel's" : "Visor's");
            break;
        }
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }
    void init()
    {
        QSettings(programinfo::organisation(), programinfo::title()).clear();
        fake.messageBoxes.clear();
        fake.choiceBoxes.clear();
        fake.choiceAnswers.clear();
    }

    void aLoadATabSwitchAndAReloadAreNoEdits()
    {
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();
        QVERIFY(!w->isWindowModified());
        auto *tabs = named<QTabWidget>(w, "SSTab1");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            QVERIFY(!w->isWindowModified());
        }
        // Another program changes the file; Save offers to reload it.
        dir.writeConfig(HandWritten + "[Game]\r\nmin_kills=3\r\n");
        fake.choiceAnswers << 1; // Reload
        QVERIFY(!w->settingsIo()->saveSettings());
        QCOMPARE(named<QLineEdit>(w, "txtMinKills")->text(), QStringLiteral("3"));
        QCoreApplication::processEvents();
        QVERIFY(!w->isWindowModified());
        QCOMPARE(fake.choiceBoxes.size(), 1); // no question about edits: there were none
        QVERIFY(!w->settingsIo()->hasUnsavedEdits());
    }

    void anEditSetsTheMark_data()
    {
        QTest::addColumn<Edit>("what");
        QTest::newRow("text box") << Edit::TextBox;
        QTest::newRow("check box") << Edit::CheckBox;
        QTest::newRow("list") << Edit::List;
        QTest::newRow("colour button") << Edit::ColorButton;
        QTest::newRow("user variable") << Edit::UserVariable;
    }
    void anEditSetsTheMark()
    {
        QFETCH(Edit, what);
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString clean = w->windowHandle()->title();

        edit(*w, what, false);
        QTRY_VERIFY_WITH_TIMEOUT(w->isWindowModified(), Timeout);
        // Qt's mark, beside the folder's name.
        QCOMPARE(w->windowHandle()->title(),
                 QDir(dir.path()).dirName() + QStringLiteral("* - Ludomark's Rosterpilot v1.0"));

        // Undone by hand, the window holds no edit again.
        edit(*w, what, true);
        QTRY_VERIFY_WITH_TIMEOUT(!w->isWindowModified(), Timeout);
        QCOMPARE(w->windowHandle()->title(), clean);

        // Saved, the edit is the file's.
        edit(*w, what, false);
        QTRY_VERIFY_WITH_TIMEOUT(w->isWindowModified(), Timeout);
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(!w->isWindowModified());
        QCoreApplication::processEvents();
        QVERIFY(!w->isWindowModified());
        QVERIFY(fake.choiceBoxes.isEmpty());
    }

    // The mark compares rows with those of the last load or save, whatever
    // changed them in between and however often.
    void rowsComparedWithTheLastSave_data()
    {
        QTest::addColumn<QStringList>("steps"); // "save", or a row's value
        QTest::addColumn<bool>("modified");
        QTest::newRow("edited twice, back by hand") << QStringList{"Visor's", "Keel's"} << false;
        QTest::newRow("saved, then the old value again") << QStringList{"Visor's", "save", "Keel's"} << true;
        QTest::newRow("saved, then the saved value again") << QStringList{"Visor's", "save", "x", "Visor's"} << false;
        QTest::newRow("a row added, saved, removed") << QStringList{"add", "save", "remove"} << true;
        QTest::newRow("a row added and removed") << QStringList{"add", "remove"} << false;
        QTest::newRow("moved down and back") << QStringList{"add", "save", "swap", "swap"} << false;
        QTest::newRow("moved down") << QStringList{"add", "save", "swap"} << true;
    }
    void rowsComparedWithTheLastSave()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, modified);
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        auto *vars = named<QTreeWidget>(w, "lvwUserVars");
        for (const QString &step : steps) {
            if (step == u"save") {
                QVERIFY(w->settingsIo()->saveSettings());
            } else if (step == u"add") {
                vars->addTopLevelItem(new QTreeWidgetItem(QStringList{"map", "q3dm17"}));
            } else if (step == u"remove") {
                delete vars->takeTopLevelItem(1);
            } else if (step == u"swap") {
                QTreeWidgetItem *first = vars->takeTopLevelItem(0);
                vars->insertTopLevelItem(1, first);
            } else {
                vars->topLevelItem(0)->setText(1, step);
            }
            // The mark looks after each step, as it does after a user's.
            QCoreApplication::processEvents();
        }
        QCOMPARE(w->settingsIo()->hasUnsavedEdits(), modified);
        QTRY_COMPARE_WITH_TIMEOUT(w->isWindowModified(), modified, Timeout);
    }

    void restoreDefaultsIsAnEditWhenTheFileDiffers()
    {
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        {
            auto w = dir.openWindow();
            w->settingsIo()->RestoreDefaults();
            QTRY_VERIFY_WITH_TIMEOUT(w->isWindowModified(), Timeout);
            QVERIFY(w->settingsIo()->saveSettings());
        }
        // The file now holds the defaults: restoring them changes nothing.
        auto w = dir.openWindow();
        w->settingsIo()->RestoreDefaults();
        QCoreApplication::processEvents();
        QVERIFY(!w->isWindowModified());
        QVERIFY(!w->settingsIo()->hasUnsavedEdits());
    }

    void leavingWithEditsAsks_data()
    {
        QTest::addColumn<bool>("byExit"); // else the title bar's close button
        QTest::addColumn<int>("answer");  // Save, Discard, Cancel
        for (const bool byExit : {true, false})
            for (int answer = 0; answer < 3; ++answer) {
                const char *const names[3] = {"Save", "Discard", "Cancel"};
                QTest::addRow("%s, %s", byExit ? "Exit" : "close", names[answer]) << byExit << answer;
            }
    }
    void leavingWithEditsAsks()
    {
        QFETCH(bool, byExit);
        QFETCH(int, answer);
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        edit(*w, Edit::TextBox, false);
        fake.choiceAnswers << answer;
        if (byExit)
            QTest::mouseClick(named<QPushButton>(w, "cmdClose"), Qt::LeftButton);
        else
            w->close();

        QCOMPARE(fake.choiceBoxes.size(), 1);
        const FakePlatform::ChoiceBoxCall &box = fake.choiceBoxes[0];
        QCOMPARE(box.title, QStringLiteral("Unsaved Changes"));
        QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
        QCOMPARE(box.choices, (QStringList{"Save", "Discard", "Cancel", "Show Changes..."}));
        QCOMPARE(box.defaultChoice, 0);
        QCOMPARE(box.escapeChoice, 2);
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(dir.configPath())), qPrintable(box.text));

        const bool stays = answer == 2;
        QCOMPARE(w->isVisible(), stays);
        QCOMPARE(dir.readConfig().contains("players_min_kills=999"), answer == 0);
        if (answer != 0)
            QCOMPARE(dir.readConfig(), HandWritten);
        // Exit stores the window settings only when it goes on.
        QCOMPARE(windowSettingsStored(), byExit && !stays);
        if (stays)
            QCOMPARE(named<QLineEdit>(w, "txtPlayersMinKills")->text(), QStringLiteral("999"));
    }

    void leavingWithoutEditsAsksNothing_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("Exit") << true;
        QTest::newRow("close") << false;
    }
    void leavingWithoutEditsAsksNothing()
    {
        QFETCH(bool, byExit);
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        edit(*w, Edit::TextBox, false);
        edit(*w, Edit::TextBox, true); // undone: nothing to lose
        if (byExit)
            w->exitProgram();
        else
            w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(fake.choiceBoxes.isEmpty());
        QCOMPARE(dir.readConfig(), HandWritten);
    }

    // Save in the question saves as Save does: when that fails, the window stays.
    void aFailedSaveKeepsTheWindow()
    {
        auto dir = std::make_unique<TestProgramDir>();
        dir->writeConfig(HandWritten);
        auto w = dir->openWindow();
        edit(*w, Edit::TextBox, false);
        const QString folder = dir->path();
        dir.reset(); // the engine folder is gone: nothing can be written there
        QVERIFY(!QFileInfo::exists(folder));
        fake.choiceAnswers << 0;
        w->exitProgram();
        QCOMPARE(fake.choiceBoxes.size(), 1);
        QCOMPARE(fake.messageBoxes.size(), 1); // why the save failed
        QVERIFY(w->isVisible());
        QVERIFY(!windowSettingsStored());
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The end of the desktop session never waits for an answer.
    void theSessionsEndAsksNothing()
    {
        TestProgramDir dir;
        dir.writeConfig(HandWritten);
        auto w = dir.openWindow();
        edit(*w, Edit::TextBox, false);
        w->commitData();
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(fake.choiceBoxes.isEmpty());
        QCOMPARE(dir.readConfig(), HandWritten);
    }
};

QTEST_MAIN(TestUnsavedEdits)
#include "tst_unsaved_edits.moc"
