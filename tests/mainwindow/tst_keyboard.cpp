// The main window by keyboard: where the focus starts, where choosing a tab puts
// it, and the order Tab moves it in.

#include "FakePlatform.h"
#include "NamedControls.h"
#include "WindowFixture.h"
#include "XvfbRun.h"

#include "mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Tests compare the file read back with this text, so a save that changed as much as a line ending
// would show.
const QByteArray Config = "[Main]\r\ntime_format=%H:%M\r\nuse_cust_rank=1\r\n"
                          "[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\n";

// Indexed by tab number. Each string is the object name findChild() looks up, so its spelling has
// to match the menu entry's name exactly.
const char *const TabEntries[8] = {"mnuVuewMain",       "mnuViewLogs",      "mnuViewGame",     "mnuViewHTML",
                                   "mnuViewKillTables", "mnuViewTemplates", "mnuViewUserVars", "mnuViewAbout"};

// How the admin chooses a tab.
enum class Way { Mnemonic, ViewEntry, Click };

// What a key does in the control that has the focus.
enum class Probe { None, Types, Toggles, PicksColour };

// What focusName() reports for the tab bar. The brackets keep it apart from the object names it is
// listed with.
const QString TabBar = QStringLiteral("(tab bar)");
// In the order Tab reaches them after the last control of a page; tabOrder() relies on this order
// in both directions.
const QStringList Beside = {"cmdMakeStats", "cmdDefaults", "cmdSave", "cmdClose"};

} // namespace

// Lets QVariant carry the enums, which addColumn() and QFETCH need. The macro has to stand at
// global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Probe)

class TestKeyboard : public QObject, private WindowFixture {
    Q_OBJECT
private:
    // Not made anew between tests. Its lists are expected to be empty only in the first test; a
    // later one compares with a count it took beforehand.
    FakePlatform fake;

    QTabWidget *tabs() const { return named<QTabWidget>(window, QStringLiteral("SSTab1")); }
    QTabBar *bar() const { return tabs()->tabBar(); }
    // Gives the focus as text, so that a failed comparison names the control. The tab bar is
    // recognised by its pointer, because QTabWidget gives it an internal name of its own, and a
    // lost focus yields "(none)" instead of a null pointer being read.
    QString focusName() const
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return QStringLiteral("(none)");
        return focus == bar() ? TabBar : focus->objectName();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // Looks up the focus at each call, so repeated presses of Tab follow it from control to
        // control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

private slots:
    void initTestCase() { isolateUserSettings(); }
    // Runs before every test and every data row, and cleanup() closes the window again, so a
    // changed tab or a disabled check box does not reach the next row.
    void init() { QVERIFY(open(Config, true)); }

    void cleanup() { close(); }

    // First, on the window as it opened: no button has the focus, so Space and
    // Return neither save nor run the engine.
    void startsOnTheTabBar()
    {
        // Tab 7 is About. Its page has no control that takes the focus, as its empty list in
        // tabOrder_data() shows, so the focus belongs on the bar.
        QCOMPARE(tabs()->currentIndex(), 7);
        QCOMPARE(focusName(), TabBar);
        // Key_Return is the main key and Key_Enter the one on the keypad. Events are processed
        // after each press, so that work a key has queued is done before the checks below.
        for (const int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            press(key);
            QCoreApplication::processEvents();
        }
        QCOMPARE(focusName(), TabBar);
        QCOMPARE(tabs()->currentIndex(), 7);
        QCOMPARE(window->statusText(), QStringLiteral("Ready."));
        // The remaining checks look for each trace a save or an engine run could leave: a changed
        // configuration, a message box, a started program, a log file.
        QCOMPARE(dir->readConfig(), Config);
        QVERIFY(fake.messageBoxes.isEmpty());
        QVERIFY(fake.programs.isEmpty());
        QVERIFY(!QFileInfo::exists(dir->file(QStringLiteral("scorekeep.log.txt"))));
    }

    void choosingATabFocusesItsFirstControl_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("first");
        QTest::addColumn<Probe>("probe");
        // Indexed by tab number. An empty name stands for a page without a control to focus, and
        // the row then expects the tab bar.
        const struct {
            const char *first;
            Probe probe;
        } firsts[8] = {
            {"txtTimeFormat", Probe::Types},     {"txtLogFilePath", Probe::Types},
            {"ckGameCompleted", Probe::Toggles}, {"cmdTextColor", Probe::PicksColour},
            {"txtMinHiliteLevel", Probe::Types}, {"txtTemplate", Probe::Types},
            {"txtVariable", Probe::Types},       {"", Probe::None},
        };
        const struct {
            Way way;
            const char *name;
        } ways[] = {{Way::Mnemonic, "Alt+letter"}, {Way::ViewEntry, "View entry"}, {Way::Click, "click"}};
        // Makes 3 x 8 = 24 rows, named like "Alt+letter to 0" or "click to 7". The row added after
        // the loops uses -1 as a mark, which the test turns into tab 2.
        for (const auto &w : ways)
            for (int tab = 0; tab < 8; ++tab)
                QTest::addRow("%s to %d", w.name, tab)
                    << w.way << tab << (firsts[tab].first[0] ? QString::fromLatin1(firsts[tab].first) : TabBar)
                    << firsts[tab].probe;
        // Choosing the tab already shown moves the focus all the same.
        QTest::newRow("View entry of the current tab") << Way::ViewEntry << -1 << "txtLastPlace" << Probe::Types;
    }
    void choosingATabFocusesItsFirstControl()
    {
        QFETCH(Way, way);
        QFETCH(int, tab);
        QFETCH(QString, first);
        QFETCH(Probe, probe);
        if (tab < 0) {
            // On the Game tab, whose check box is off: the box after it comes first.
            tab = 2;
            // With the tab already current, the View entry causes no change of tab, and QTabWidget
            // emits currentChanged only on a change. The focus must move all the same.
            tabs()->setCurrentIndex(tab);
            named<QCheckBox>(window, QStringLiteral("ckGameCompleted"))->setEnabled(false);
        } else {
            // Starts from another tab whichever one is to be chosen: 0 starts from 3, and 7 from
            // (7 + 3) % 8 = 2.
            tabs()->setCurrentIndex((tab + 3) % 8);
        }
        // Where the issue left it: on a button beside the tabs.
        named<QWidget>(window, QStringLiteral("cmdSave"))->setFocus();
        QCOMPARE(focusName(), QStringLiteral("cmdSave"));

        switch (way) {
        case Way::Mnemonic: {
            const QString caption = bar()->tabText(tab);
            // Takes the letter after the "&": "&Game" gives G, hence Alt+G. Qt's key codes for
            // letters equal the capitals' character codes, so the letter must be upper case before
            // the cast.
            const QChar letter = caption.at(caption.indexOf(QLatin1Char('&')) + 1).toUpper();
            QTest::keyClick(window.get(), Qt::Key(letter.unicode()), Qt::AltModifier);
            break;
        }
        case Way::ViewEntry:
            // Runs the entry's action directly, without opening the menu.
            window->findChild<QAction *>(QString::fromLatin1(TabEntries[tab]))->trigger();
            break;
        case Way::Click:
            QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->tabRect(tab).center());
            break;
        }
        QCOMPARE(tabs()->currentIndex(), tab);
        QCOMPARE(focusName(), first);

        // The next key goes to that control.
        switch (probe) {
        case Probe::Types: {
            auto *box = named<QLineEdit>(window, first);
            const QString before = box->text();
            // The q must land at the end: "%H:%M" becomes "%H:%Mq". The check therefore also fails
            // if taking the focus selects the text, since the q would then replace it.
            press(Qt::Key_Q);
            QCOMPARE(box->text(), before + QLatin1Char('q'));
            box->setText(before);
            break;
        }
        case Probe::Toggles: {
            auto *box = named<QCheckBox>(window, first);
            const bool before = box->isChecked();
            press(Qt::Key_Space);
            QCOMPARE(box->isChecked(), !before);
            // Puts the box back to its earlier state before cleanup() closes the window, as the
            // text probe does with its field.
            box->setChecked(before);
            break;
        }
        case Probe::PicksColour: {
            const qsizetype before = fake.colorRequests.size();
            press(Qt::Key_Space);
            // The request may come only after the key press has returned, so events are processed
            // until the count rises, for at most 30 seconds.
            QTRY_COMPARE_WITH_TIMEOUT(fake.colorRequests.size(), before + 1, 30000);
            break;
        }
        case Probe::None:
            break;
        }
    }

    // The tab bar's own keys move through the tabs and keep the focus on the bar.
    void arrowKeysKeepTheFocusOnTheTabBar()
    {
        tabs()->setCurrentIndex(3);
        bar()->setFocus();
        // Right goes from 3 to 4, and two Lefts go back to 2. Unlike a tab chosen by mnemonic,
        // menu or mouse, these steps must not send the focus into the page, or the second key
        // would no longer reach the bar.
        press(Qt::Key_Right);
        QCOMPARE(tabs()->currentIndex(), 4);
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(focusName(), TabBar);
    }

    // From the tab bar, Tab goes through the page in its reading order, then the
    // buttons beside the tabs, and back to the tab bar; Shift+Tab the other way.
    void tabOrder_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("page");
        // Each list holds only the page's own controls; the test itself adds the buttons beside
        // the tabs and the tab bar.
        QTest::newRow("Main") << 0
                              << QStringList{"txtTimeFormat",       "txtSrcPath",           "cmdBrowse2",
                                             "txtDestPath",         "cmdBrowse3",           "txtDbPath",
                                             "cmdBrowse4",          "ckLimitKillTables",    "txtPlayersMinTime",
                                             "txtPlayersMinGames",  "txtPlayersMinKills",   "ckUseCustomRank",
                                             "ckUseDatabase",       "txtCustomRankStart",   "txtCustomRankTemplate",
                                             "cmdBrowse5",          "ckMainFileNorm",       "ckMainFileSevr",
                                             "ckMainScrnNorm",      "ckMainScrnSevr",       "ckLogFileNorm",
                                             "ckLogFileSevere",     "ckLogScrNorm",         "ckLogScrSevere",
                                             "ckTemplateFileNorm",  "ckTemplateFileSevere", "ckTemplateScrNorm",
                                             "ckTemplateScrSevere", "ckRankFileNorm",       "ckRankFileSevere",
                                             "ckRankScrNorm",       "ckRankScrSevere",      "cmdClearAll",
                                             "cmdCheckAll"};
        QTest::newRow("Q3A Logs") << 1
                                  << QStringList{"txtLogFilePath", "cmdLogFileBrowse", "cmdAddLog", "lstLogFiles",
                                                 "cmdRemovelog"};
        QTest::newRow("Game") << 2
                              << QStringList{"ckGameCompleted", "txtLastPlace", "txtMinPlayers", "txtMinTime",
                                             "txtMinKills"};
        // The order does not follow the array numbers: cmdNameColor_6 comes before cmdNameColor_5.
        QTest::newRow("HTML") << 3 << QStringList{"cmdTextColor",     "cmdLinkColor",   "cmdVLinkColor",
                                                  "cmdALinkColor",    "cmdBGColor",     "cmdNameColor_0",
                                                  "cmdNameColor_1",   "cmdNameColor_2", "cmdNameColor_3",
                                                  "cmdNameColor_4",   "cmdNameColor_6", "cmdNameColor_5",
                                                  "cmdNameColor_7",   "cmdNameColor_8", "cmdNameColor_9",
                                                  "txtFileExtension", "txtBkgndImage",  "cmdBkgndImageBrowse",
                                                  "cmdColorPreview"};
        QTest::newRow("Kill Tables") << 4
                                     << QStringList{"txtMinHiliteLevel",    "Command4",          "lvwHiliteLevels",
                                                    "cmdRemoveHiLiteLevel", "cmdColumnColor_0",  "cmdColumnColor_1",
                                                    "cmdColumnColor_2",     "txtMinHiLiteValue", "cmdKillPreview"};
        QTest::newRow("Templates") << 5 << QStringList{"txtTemplate",           "cmdBrsTemplate",
                                                       "cmdAddMainTemplate",    "lstTemplates",
                                                       "cmdRemoveMainTemplate", "txtMapTemplate",
                                                       "cmdBrowseMaps",         "cmdAddMapTemplate",
                                                       "lstMapTemplates",       "cmdRemoveMapTemplate",
                                                       "txtGameTemplate",       "cmdBrsGame",
                                                       "cmdAddGameTemplate",    "lstGameTemplates",
                                                       "cmdRemoveGameTemplate", "txtGameListTemplate",
                                                       "cmdBrsGameList",        "txtPLayerTemplate",
                                                       "cmdBrwsPlayers",        "txtLastGameTemplate",
                                                       "cmdBrowseLastGame",     "txtGameListLoopTemplate",
                                                       "cmdBrowseGameListLoop"};
        QTest::newRow("User Vars") << 6
                                   << QStringList{"txtVariable", "txtValue", "cmdAddUserVar", "cmdRemoveUserVar",
                                                  "lvwUserVars"};
        // With no control on the page, Tab goes from the bar straight to cmdMakeStats, and the
        // round has five stops.
        QTest::newRow("About") << 7 << QStringList{};
    }
    void tabOrder()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, page);
        // One full round starting after the tab bar, so the bar comes last. Game has 5 controls, 4
        // buttons and the bar: 10 stops.
        const QStringList round = QStringList{page} << Beside << TabBar;
        tabs()->setCurrentIndex(tab);
        bar()->setFocus();
        QCOMPARE(focusName(), TabBar);

        QStringList forward;
        // Ends when the focus is back on the bar. The limit of five extra presses stops the loop
        // when the focus never returns there, and the comparison then shows the path it took.
        while (forward.size() < round.size() + 5 && !forward.endsWith(TabBar)) {
            press(Qt::Key_Tab);
            forward << focusName();
        }
        QCOMPARE(forward, round);

        QStringList backward;
        while (backward.size() < round.size() + 5 && !backward.endsWith(TabBar)) {
            // Qt reports Shift+Tab as the key Backtab with Shift held, so both are sent.
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward << focusName();
        }
        // Bar, page and buttons, turned round: the way back starts at cmdClose, passes the other
        // buttons, then the page from its last control to its first, and ends on the bar.
        QStringList expected = QStringList{TabBar} << page << Beside;
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(backward, expected);
        QCOMPARE(tabs()->currentIndex(), tab);
    }

    // The built program under X, as an admin starts it: Space and Return at once,
    // then Ctrl+Q. Nothing is saved and no engine runs, so Exit ends it at once.
    void spaceAtStartUpUnderX()
    {
        // Checked before any file is made, so a machine without the tools skips the test instead
        // of failing it.
        const QString missing = XvfbRun::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("needs ") + missing));
        TestProgramDir program;
        program.writeConfig(Config);
        // $1 is the program folder, passed in by run() below. Exit code 10 tells a failed cd
        // apart, and the last line hands on the program's own exit status, so 0 means it started,
        // took the keys and ended normally.
        program.writeFile(QStringLiteral("drive.sh"), "cd \"$1\" || exit 10\n"
                                                      "x_start ./rosterpilot\n"
                                                      "x_window\n"
                                                      "x_key space Return\n"
                                                      "x_key ctrl+q\n"
                                                      "x_wait_exit\n"
                                                      "exit \"$x_status\"\n");
        const auto exe = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // The program, the engine and the configuration have to stand in one folder, the engine
        // under the name scorekeep. copy() does not overwrite, so an existing file of that name
        // would fail the test.
        QVERIFY(QFile::copy(QStringLiteral(RP_PROGRAM_EXE), program.file(QStringLiteral("rosterpilot"))));
        QVERIFY(QFile::copy(QStringLiteral(RP_STANDIN_ENGINE), program.file(QStringLiteral("scorekeep"))));
        // The script was written as plain data and needs the right to run as well; the copies get
        // the same rights.
        for (const char *name : {"rosterpilot", "scorekeep", "drive.sh"})
            QVERIFY(QFile::setPermissions(program.file(QString::fromLatin1(name)), exe));

        XvfbRun x;
        const int status = x.run(program.file(QStringLiteral("drive.sh")), {program.path()}, program.path());
        QVERIFY2(status == 0, x.output().constData());
        QCOMPARE(program.readConfig(), Config);
        // Hidden files are listed too, so a leftover whose name starts with a dot is noticed. QDir
        // sorts by name, which is why the expected list is alphabetical.
        const QStringList left = QDir(program.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({"drive.sh", "rosterpilot", "scorekeep", "scorekeep.cfg"}));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
