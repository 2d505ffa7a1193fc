/*
 * Tests what happens when the main window's settings go back to their factory values: the question
 * asked first, the values the controls then show, and the bytes a later save writes. A test sets
 * up a FakePlatform, writes a config file through TestProgramDir and opens the window on it, in
 * that order, so that the window loads its controls from that file. It then restores by button,
 * menu action or SettingsIo, and compares the controls, the status text, the recorded message
 * boxes or the file read back. No window or folder passes from one test to the next.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "controls/ColorButton.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A file far from the factory values, so that every restored control shows.
const QByteArray Custom =
    "[Main]\r\nlimit_overall_killtables=0\r\nplayers_min_time=1\r\nuse_cust_rank=1\r\ncust_rank_start=5\r\n"
    "src_path=a\r\ndest_path=b\r\ndb_path=c\r\nuse_db=1\r\nuse_main_log=0\r\nuse_logparser_log=2\r\n"
    "use_templateparser_log=2\r\nuse_customrank_log=10\r\n"
    "[Logs]\r\nnumber_of_logs=2\r\nlogpath0=x.log\r\nlogpath1=y.log\r\n"
    "[Game]\r\nmin_players=9\r\ngame_complete=1\r\n"
    "[HTML]\r\ntext_color=#123456\r\nbg_color=#FFFFFF\r\nbg_image=C:\\bg.jpg\r\nfile_ext=htm\r\nname0=#000000\r\n"
    "[KILL TABLES]\r\nhilite_levels=7\r\nhilite_minhilite=1\r\ncolumn0=#FFFFFF\r\n"
    "[TEMPLATES]\r\nmain_templates_number=1\r\nmain_template0=only\r\nmap_templates_number=0\r\n"
    "game_templates_number=0\r\nplayer_template=p\r\n"
    "[USER VARS]\r\ntitle=My Stats\r\n";

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills a table for the slot named
// before the suffix, which then runs once per row. A failed check returns from its slot at once,
// so later checks can rely on earlier ones.
class TestSettingsDefaults : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once, ahead of the first test, so both steps are in force for each window
    // opened here.
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    // Both ways to ask for the defaults must lead to the same question, so they share one test
    // body and differ only in this flag.
    void asksFirst_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("Defaults button") << false;
        QTest::newRow("File, Restore Defaults") << true;
    }
    // Answers No and checks that the question was put once with its exact wording, and that the
    // status text and the loaded values stay as they were.
    void asksFirst()
    {
        QFETCH(bool, menu);
        FakePlatform os;
        // The answer must be queued before the click, because the click runs the whole question
        // and returns only after it has been answered.
        os.messageAnswers = {platform::MsgAnswer::No};
        TestProgramDir dir;
        dir.writeConfig(Custom);
        auto w = dir.openWindow(false);
        // A known text in the status line shows that a refused restore does not report anything
        // there either.
        w->SetStatus("before");
        if (menu)
            w->findChild<QAction *>("mnuFileDefaults")->trigger();
        else
            named<QPushButton>(w, "cmdDefaults")->click();
        // The count comes first: if no box was recorded, the test stops here and does not index an
        // empty list below.
        QCOMPARE(os.messageBoxes.size(), 1);
        QCOMPARE(os.messageBoxes[0].title, QStringLiteral("Restore Defaults"));
        QCOMPARE(os.messageBoxes[0].text,
                 QStringLiteral("This will reset defaults for ALL settings.  Do you want to continue?"));
        QCOMPARE(os.messageBoxes[0].icon, platform::MsgIcon::Question);
        QCOMPARE(os.messageBoxes[0].buttons, platform::MsgButtons::YesNo);
        // No: nothing changes.
        QCOMPARE(w->statusText(), QStringLiteral("before"));
        // 1 and the two log files come from Custom; the factory values would be 900 and games.log.
        QCOMPARE(named<QLineEdit>(w, "txtPlayersMinTime")->text(), QStringLiteral("1"));
        QCOMPARE(listTexts(named<QListWidget>(w, "lstLogFiles")), (QStringList{"x.log", "y.log"}));
    }

    // Compares the controls with the factory values after a restore over Custom. A control that
    // was skipped would still show its Custom value wherever the two differ.
    void yesPutsTheFactoryValuesIntoTheControls()
    {
        // No answer is queued in this test, so it relies on FakePlatform's reply without one
        // letting the restore go ahead. Being declared before the window, the fake is also
        // destroyed after it.
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(Custom);
        auto w = dir.openWindow(false);
        // Text typed into the two entry boxes belongs to no stored setting; the end of the test
        // checks that it survives the restore.
        named<QLineEdit>(w, "txtLogFilePath")->setText("typed.log");
        named<QLineEdit>(w, "txtVariable")->setText("typed");
        // Custom switches custom ranking on, so the field starts enabled. Without this check, the
        // disabled state tested further down could have been there from the start.
        QVERIFY(named<QLineEdit>(w, "txtCustomRankStart")->isEnabled());
        w->settingsIo()->askToRestoreDefaults();

        QCOMPARE(w->statusText(), QStringLiteral("Defaults Restored."));
        QCOMPARE(named<QCheckBox>(w, "ckLimitKillTables")->isChecked(), true);
        QCOMPARE(named<QLineEdit>(w, "txtPlayersMinTime")->text(), QStringLiteral("900"));
        QCOMPARE(named<QLineEdit>(w, "txtTimeFormat")->text(), QStringLiteral("%X %x"));
        QCOMPARE(named<QLineEdit>(w, "txtCustomRankStart")->text(), QStringLiteral("1000"));
        // The expected folder goes through toNativeSeparators because the box shows the platform's
        // own separators: .\templates on Windows, ./templates elsewhere.
        QCOMPARE(named<QLineEdit>(w, "txtSrcPath")->text(), QDir::toNativeSeparators("./templates"));
        QCOMPARE(named<QLineEdit>(w, "txtDestPath")->text(), QDir::toNativeSeparators("./output"));
        QCOMPARE(named<QLineEdit>(w, "txtDbPath")->text(), QDir::toNativeSeparators("./database"));
        QCOMPARE(named<QCheckBox>(w, "ckUseDatabase")->isChecked(), false);
        QCOMPARE(named<QCheckBox>(w, "ckGameCompleted")->isChecked(), false);
        QCOMPARE(named<QLineEdit>(w, "txtMinPlayers")->text(), QStringLiteral("2"));
        QCOMPARE(named<QLineEdit>(w, "txtMinTime")->text(), QStringLiteral("21"));
        QCOMPARE(named<QLineEdit>(w, "txtMinKills")->text(), QStringLiteral("10"));
        QCOMPARE(named<QLineEdit>(w, "txtLastPlace")->text(), QStringLiteral("3"));
        QCOMPARE(named<QLineEdit>(w, "txtFileExtension")->text(), QStringLiteral(".html"));
        // Custom names a background image, so an empty box means that the restore cleared it;
        // QString() compares equal to any empty text.
        QCOMPARE(named<QLineEdit>(w, "txtBkgndImage")->text(), QString());
        QCOMPARE(named<QLineEdit>(w, "txtMinHiLiteValue")->text(), QStringLiteral("4"));

        // The message grid, row by row: file normal, screen normal, file severe, screen severe.
        const QList<QPair<QStringList, QList<bool>>> grid = {
            {{"ckMainFileNorm", "ckMainScrnNorm", "ckMainFileSevr", "ckMainScrnSevr"}, {true, true, true, true}},
            {{"ckLogFileNorm", "ckLogScrNorm", "ckLogFileSevere", "ckLogScrSevere"}, {true, false, true, true}},
            {{"ckTemplateFileNorm", "ckTemplateScrNorm", "ckTemplateFileSevere", "ckTemplateScrSevere"},
             {true, false, true, true}},
            {{"ckRankFileNorm", "ckRankScrNorm", "ckRankFileSevere", "ckRankScrSevere"}, {true, false, true, false}},
        };
        // Custom stores the exact opposite of each row, so all sixteen boxes have to flip. With
        // the four columns worth 1, 2, 4 and 8, the template row is 1+4+8=13 against 2 in Custom,
        // and the rank row 1+4=5 against 10. The box name serves as the failure message, since the
        // line number alone would not tell which box was wrong.
        for (const auto &[boxes, states] : grid)
            for (int i = 0; i < 4; ++i)
                QVERIFY2(named<QCheckBox>(w, boxes[i])->isChecked() == states[i], qPrintable(boxes[i]));

        // Colours are compared as plain numbers: 12632256 is 0xC0C0C0, which the save test below
        // finds in the file as text_color=#C0C0C0.
        QCOMPARE(named<ColorButton>(w, "cmdTextColor")->colorNumber(), 12632256);
        QCOMPARE(named<ColorButton>(w, "cmdLinkColor")->colorNumber(), 16711680);
        QCOMPARE(named<ColorButton>(w, "cmdVLinkColor")->colorNumber(), 255);
        QCOMPARE(named<ColorButton>(w, "cmdALinkColor")->colorNumber(), 65280);
        QCOMPARE(named<ColorButton>(w, "cmdBGColor")->colorNumber(), 0);
        // One entry for each of the ten name colour buttons, in index order. Entry 0 is 0xFFFFFF,
        // while Custom stores #000000 for it.
        const int names[] = {16777215, 255, 65280, 65535, 16711680, 16776960, 16711935, 16777215, 16777215, 16777215};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(named<ColorButton>(w, "cmdNameColor", i)->colorNumber(), names[i]);
        // These are the greys 0x202020, 0x404040 and 0x606060; the first is saved as
        // column0=#202020.
        const int columns[] = {2105376, 4210752, 6316128};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(named<ColorButton>(w, "cmdColumnColor", i)->colorNumber(), columns[i]);

        // Custom lists two logs. Comparing the whole list shows that the restore replaces the
        // entries and does not append to them.
        QCOMPARE(listTexts(named<QListWidget>(w, "lstLogFiles")), QStringList{"games.log"});
        // Thirteen names, in order: the save numbers them from 0, so playerrank, the last, becomes
        // main_template12.
        QCOMPARE(listTexts(named<QListWidget>(w, "lstTemplates")),
                 (QStringList{"stats", "playerKDS", "allkilltable", "otherkilltables", "playerlist", "playerFSES",
                              "playerGWP", "morekilltables", "playerpergame", "playerperhour", "playerpermin",
                              "maplist", "playerrank"}));
        // Custom sets the map and game template counts to 0, so these two lists have to be filled
        // from nothing.
        QCOMPARE(listTexts(named<QListWidget>(w, "lstMapTemplates")),
                 (QStringList{"map", "mapplayer", "mapktable", "maprank"}));
        QCOMPARE(listTexts(named<QListWidget>(w, "lstGameTemplates")),
                 (QStringList{"game", "gameplayer", "gamektable"}));
        QCOMPARE(named<QLineEdit>(w, "txtLastGameTemplate")->text(), QStringLiteral("lastgame"));
        QCOMPARE(named<QLineEdit>(w, "txtGameListTemplate")->text(), QStringLiteral("gamelist"));
        QCOMPARE(named<QLineEdit>(w, "txtGameListLoopTemplate")->text(), QStringLiteral("gamelistloop"));
        QCOMPARE(named<QLineEdit>(w, "txtPLayerTemplate")->text(), QStringLiteral("player"));

        auto *levels = named<QTreeWidget>(w, "lvwHiliteLevels");
        // Custom asks for 7 levels, so a count of 4 also rules out leftover rows, and it makes the
        // row access below valid.
        QCOMPARE(levels->topLevelItemCount(), 4);
        const char *rows[4][2] = {{"100", "#00ff00"}, {"90", "#d0d000"}, {"75", "#d07000"}, {"50", "#804020"}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(levels->topLevelItem(i)->text(0), QLatin1String(rows[i][0]));
            QCOMPARE(levels->topLevelItem(i)->text(1), QLatin1String(rows[i][1]));
        }

        // The custom ranking switch is cleared like a click, so its fields follow.
        QCOMPARE(named<QCheckBox>(w, "ckUseCustomRank")->isChecked(), false);
        // These widgets were usable while custom ranking was on; clearing the check box alone,
        // without its click handling, would leave them enabled.
        for (const char *name :
             {"lblCustRank1", "lblCustRank2", "txtCustomRankTemplate", "txtCustomRankStart", "cmdBrowse5"})
            QVERIFY2(!named<QWidget>(w, name)->isEnabled(), name);

        // Not touched: user variables and the entry boxes.
        QCOMPARE(named<QTreeWidget>(w, "lvwUserVars")->topLevelItemCount(), 1);
        QCOMPARE(named<QLineEdit>(w, "txtLogFilePath")->text(), QStringLiteral("typed.log"));
        QCOMPARE(named<QLineEdit>(w, "txtVariable")->text(), QStringLiteral("typed"));
    }

    // Restoring changes only the window. The file keeps its bytes until saveSettings() runs, and
    // then holds the factory values along with the user variable that the restore left alone.
    void restoringWritesNothingUntilSaved()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(Custom);
        auto w = dir.openWindow(false);
        w->settingsIo()->askToRestoreDefaults();
        // A byte for byte comparison, made before the save, so even a rewrite with equal values in
        // another layout would fail.
        QCOMPARE(dir.readConfig(), Custom);

        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        // Each text is searched with a line break on both sides, so it must be a whole line:
        // bg_image= matches only when nothing follows the equals sign. The log values are the sums
        // of the check box grid, such as 1+2+4+8=15 for use_main_log.
        for (const char *line : {"limit_overall_killtables=1",
                                 "players_min_time=900",
                                 "use_cust_rank=0",
                                 "use_main_log=15",
                                 "use_logparser_log=13",
                                 "use_templateparser_log=13",
                                 "use_customrank_log=5",
                                 "number_of_logs=1",
                                 "logpath0=games.log",
                                 "logtype0=1000",
                                 "text_color=#C0C0C0",
                                 "bg_color=#000000",
                                 "bg_image=",
                                 "file_ext=.html",
                                 "name0=#FFFFFF",
                                 "hilite_levels=4",
                                 "hilite_color3=#804020",
                                 "column0=#202020",
                                 "main_templates_number=13",
                                 "main_template12=playerrank",
                                 "map_templates_number=4",
                                 "game_templates_number=3",
                                 "player_template=player",
                                 "title=My Stats"})
            QVERIFY2(saved.contains(QByteArray("\r\n") + line + "\r\n"), line);
        // Entries past the new counts must be gone from the file: one log leaves only index 0, and
        // four levels end at index 3. Custom did contain logpath1.
        QVERIFY(!saved.contains("logpath1"));
        QVERIFY(!saved.contains("hilite_level4"));
    }

    // Restoring the defaults over a value too long for its box gives the box the
    // factory value, editable again with its own tooltip, and the save writes that.
    void defaultReplacesHugeValue()
    {
        FakePlatform os;
        os.messageAnswers = {platform::MsgAnswer::Yes};
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\ntime_format=" + QByteArray(200000, 'x') + "\r\n");
        auto w = dir.openWindow(false);
        // This pointer stays valid across the restore, which refills the same box, so the states
        // before and after can be compared on one object.
        QLineEdit *field = named<QLineEdit>(w, "txtTimeFormat");
        const QString ownTip = QStringLiteral("Format of the time display");
        // The 200000 characters are more than the box takes, so the window locks it and swaps its
        // tooltip. Both are checked first, to show that the restore has something to undo.
        QVERIFY(field->isReadOnly());
        QVERIFY(field->toolTip() != ownTip);
        named<QPushButton>(w, "cmdDefaults")->click();
        QCOMPARE(field->text(), QStringLiteral("%X %x"));
        QVERIFY(!field->isReadOnly());
        QCOMPARE(field->toolTip(), ownTip);
        named<QLineEdit>(w, "txtDestPath")->setText(dir.file("output"));
        QVERIFY(w->settingsIo()->saveSettings());
        // Holding the new value between line breaks proves that the long one was replaced in the
        // file and not kept behind the box.
        QVERIFY(dir.readConfig().contains("\r\ntime_format=%X %x\r\n"));
    }
};

// Supplies main() and runs the slots. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSettingsDefaults)
#include "tst_settings_defaults.moc"
