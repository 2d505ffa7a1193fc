/*
 * Opens the main window on small config files and compares what its controls then show with fixed
 * expectations. Nearly all checks come in pairs: a function ending in _data fills a table, and Qt
 * Test runs the function of the same name once per row, handing over the cells by column name. A
 * test makes its own program directory, writes the file if it needs one, and only then opens the
 * window, because the loaded values are what it compares. No test hands a window or file to the
 * next, so rows can be added or reordered freely. Between them the tables pin down when a value is
 * taken as read, when it falls back to a default, and when it counts as empty.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "controls/ColorButton.h"
#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

// What the window shows after opening on a given file.
class TestSettingsLoad : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function, so its two steps are in force
    // before any window is opened.
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    // Two kinds of switch are covered. A plain one is checked only when its value equals 1; an
    // inverse one, game_complete here, is checked by any number but 0. A value that is missing or
    // not a number gives the default of that key, which differs between keys.
    void switches_data()
    {
        // The column type must match what a row streams in. Qt Test stores a bare string literal
        // as a QString, which suits the box names, but file contents have to be wrapped in
        // QByteArray or the row no longer fits its column.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("checked");
        QTest::newRow("1 checks") << QByteArray("[Main]\r\nuse_db=1\r\n") << "ckUseDatabase" << true;
        // The value is compared as a number and not as text, so the leading zero makes no
        // difference.
        QTest::newRow("01 checks") << QByteArray("[Main]\r\nuse_db=01\r\n") << "ckUseDatabase" << true;
        // This box is on by default, so an unchecked box proves that 2 was read as a valid number
        // other than 1 and did not fall back.
        QTest::newRow("2 does not") << QByteArray("[Main]\r\nlimit_overall_killtables=2\r\n") << "ckLimitKillTables"
                                    << false;
        QTest::newRow("0 clears") << QByteArray("[Main]\r\nlimit_overall_killtables=0\r\n") << "ckLimitKillTables"
                                  << false;
        QTest::newRow("missing: default on") << QByteArray("[Main]\r\n") << "ckLimitKillTables" << true;
        QTest::newRow("not a number: default on")
            << QByteArray("[Main]\r\nlimit_overall_killtables=yes\r\n") << "ckLimitKillTables" << true;
        QTest::newRow("empty: default off") << QByteArray("[Main]\r\nuse_cust_rank=\r\n") << "ckUseCustomRank" << false;
        QTest::newRow("inverse 2 checks") << QByteArray("[Game]\r\ngame_complete=2\r\n") << "ckGameCompleted" << true;
        // A negative number is still not 0, so it checks an inverse switch, while in the log masks
        // below a negative number clears everything.
        QTest::newRow("inverse -1 checks") << QByteArray("[Game]\r\ngame_complete=-1\r\n") << "ckGameCompleted" << true;
        QTest::newRow("inverse 0 clears") << QByteArray("[Game]\r\ngame_complete=0\r\n") << "ckGameCompleted" << false;
        QTest::newRow("inverse missing: default off") << QByteArray() << "ckGameCompleted" << false;
        QTest::newRow("section name in any case") << QByteArray("[mAiN]\r\nUSE_DB=1\r\n") << "ckUseDatabase" << true;
    }
    void switches()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, box);
        QFETCH(bool, checked);
        TestProgramDir dir;
        dir.writeConfig(file);
        auto w = dir.openWindow(false);
        QCOMPARE(named<QCheckBox>(w, box)->isChecked(), checked);
    }

    // The mask adds up four bits: 1 is file/normal, 2 is screen/normal, 4 is file/severe and 8 is
    // screen/severe. So 6 = 2 + 4 checks ckMainScrnNorm and ckMainFileSevr, and 9 = 1 + 8 checks
    // the other two.
    void masks_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("checked"); // the grid boxes of the main log that end up checked
        QTest::newRow("6") << QByteArray("use_main_log=6") << "ckMainScrnNorm ckMainFileSevr";
        QTest::newRow("9") << QByteArray("use_main_log=9") << "ckMainFileNorm ckMainScrnSevr";
        QTest::newRow("15") << QByteArray("use_main_log=15")
                            << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
        // A number above 15 is not cut down to its low bits: 16 & 15 is 0 and would clear all four
        // boxes, yet all four are expected to be checked.
        QTest::newRow("16 sets all") << QByteArray("use_main_log=16")
                                     << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
        QTest::newRow("0") << QByteArray("use_main_log=0") << "";
        // The sign is looked at before the bits. The low four bits of -3 are 1101, that is 13,
        // which would check three boxes if they were used.
        QTest::newRow("negative clears all") << QByteArray("use_main_log=-3") << "";
        // The unrelated key x keeps the section filled while use_main_log itself is absent.
        QTest::newRow("missing: default 15")
            << QByteArray("x=1") << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
        QTest::newRow("not a number: default 15")
            << QByteArray("use_main_log=lots") << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
    }
    void masks()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, checked);
        TestProgramDir dir;
        // The log parser mask is set to 0 because its own default would check some of its boxes.
        // With it at 0, a checked box in the second loop can only mean that the main log's mask
        // reached the wrong grid.
        dir.writeConfig("[Main]\r\n" + line + "\r\nuse_logparser_log=0\r\n");
        auto w = dir.openWindow(false);
        const QStringList expected = checked.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each box is checked in both directions, so one that is wrongly set fails as surely as
        // one that is wrongly clear. The order of names in the cell does not matter, and the
        // message names the box that failed.
        for (const char *box : {"ckMainFileNorm", "ckMainScrnNorm", "ckMainFileSevr", "ckMainScrnSevr"})
            QVERIFY2(named<QCheckBox>(w, box)->isChecked() == expected.contains(QLatin1String(box)), box);
        for (const char *box : {"ckLogFileNorm", "ckLogScrNorm", "ckLogFileSevere", "ckLogScrSevere"})
            QVERIFY(!named<QCheckBox>(w, box)->isChecked());
    }

    // The empty rank mask falls back to 5 = 1 + 4, which is both file boxes and no screen box. The
    // template mask is missing from the file and falls back to 13 = 1 + 4 + 8, which leaves out
    // only screen/normal.
    void otherMasksUseTheirOwnDefaults()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\nuse_customrank_log=\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(named<QCheckBox>(w, "ckRankFileNorm")->isChecked(), true);
        QCOMPARE(named<QCheckBox>(w, "ckRankScrNorm")->isChecked(), false);
        QCOMPARE(named<QCheckBox>(w, "ckRankFileSevere")->isChecked(), true);
        QCOMPARE(named<QCheckBox>(w, "ckRankScrSevere")->isChecked(), false);
        QCOMPARE(named<QCheckBox>(w, "ckTemplateScrNorm")->isChecked(), false); // default 13
        QCOMPARE(named<QCheckBox>(w, "ckTemplateScrSevere")->isChecked(), true);
    }

    // A count is accepted when it is a whole number from -32768 to 32767. An accepted count
    // decides the length of the list alone: numbered keys beyond it are ignored, missing ones
    // become empty entries, and zero or less gives an empty list.
    void countedLists_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("logs");
        // Zero is a valid answer and not a missing one, so a list that was emptied on purpose does
        // not get its factory entries back.
        QTest::newRow("count 0 ignores present keys")
            << QByteArray("[Logs]\r\nnumber_of_logs=0\r\nlogpath0=a.log\r\n") << QStringList{};
        QTest::newRow("count 3, one key")
            << QByteArray("[Logs]\r\nnumber_of_logs=3\r\nlogpath0=a.log\r\n") << QStringList{"a.log", "", ""};
        QTest::newRow("negative count") << QByteArray("[Logs]\r\nnumber_of_logs=-2\r\nlogpath0=a.log\r\n")
                                        << QStringList{};
        // Without a whole-number count: the run of numbered keys from 0, else the factory entries.
        QTest::newRow("missing count: keys from 0")
            << QByteArray("[Logs]\r\nlogpath0=a.log\r\nlogpath1=b.log\r\n") << QStringList{"a.log", "b.log"};
        QTest::newRow("missing count: run ends at a gap")
            << QByteArray("[Logs]\r\nlogpath0=a.log\r\nlogpath2=c.log\r\n") << QStringList{"a.log"};
        // The run goes by whether a key exists, not by its value, so an empty logpath0 neither
        // ends the run nor brings in the factory entries.
        QTest::newRow("missing count: empty values count")
            << QByteArray("[Logs]\r\nlogpath0=\r\nlogpath1=b.log\r\n") << QStringList{"", "b.log"};
        // A numbered key of another name does not start the run; only logpath keys are counted for
        // this list.
        QTest::newRow("missing count, no keys: factory")
            << QByteArray("[Logs]\r\nlogtype0=1000\r\n") << QStringList{"games.log"};
        // The run has to start at 0. With logpath0 absent its length is zero, so b.log is passed
        // over and the factory entry appears.
        QTest::newRow("missing count, no key 0: factory")
            << QByteArray("[Logs]\r\nlogpath1=b.log\r\n") << QStringList{"games.log"};
        QTest::newRow("no section: factory") << QByteArray("[MyTool]\r\nx=1\r\n") << QStringList{"games.log"};
        QTest::newRow("non-numeric count: keys from 0")
            << QByteArray("[Logs]\r\nnumber_of_logs=two\r\nlogpath0=a.log\r\n") << QStringList{"a.log"};
        QTest::newRow("non-numeric count, no keys: factory")
            << QByteArray("[Logs]\r\nnumber_of_logs=two\r\n") << QStringList{"games.log"};
        QTest::newRow("count above 32767: keys from 0")
            << QByteArray("[Logs]\r\nnumber_of_logs=40000\r\nlogpath0=a.log\r\n") << QStringList{"a.log"};
        QTest::newRow("count 32768, no keys: factory")
            << QByteArray("[Logs]\r\nnumber_of_logs=32768\r\n") << QStringList{"games.log"};
        // Compare the row with -2 above: that count is in range and empties the list, while -40000
        // is out of range, counts as no count at all, and lets the numbered keys decide.
        QTest::newRow("count below -32768: keys from 0")
            << QByteArray("[Logs]\r\nnumber_of_logs=-40000\r\nlogpath0=a.log\r\n") << QStringList{"a.log"};
        QTest::newRow("negative count, no keys") << QByteArray("[Logs]\r\nnumber_of_logs=-1\r\n") << QStringList{};
        QTest::newRow("count 2, no keys") << QByteArray("[Logs]\r\nnumber_of_logs=2\r\n") << QStringList{"", ""};
        // Section and key names match in any case. The entries are ordered by their number and not
        // by their place in the file, as logpath0 comes second here but is listed first.
        QTest::newRow("count read from LOGS, keys from Logs")
            << QByteArray("[logs]\r\nNUMBER_OF_LOGS=2\r\nLogPath1=b.log\r\nlogpath0=a.log\r\n")
            << QStringList{"a.log", "b.log"};
        QTest::newRow("commas and quotes are text")
            << QByteArray("[Logs]\r\nnumber_of_logs=1\r\nlogpath0=C:\\q3\\a, b.log\r\n")
            << QStringList{"C:\\q3\\a, b.log"};
    }
    void countedLists()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, logs);
        TestProgramDir dir;
        dir.writeConfig(file);
        auto w = dir.openWindow(false);
        QCOMPARE(listTexts(named<QListWidget>(w, "lstLogFiles")), logs);
    }

    // The same count rule for the highlight levels (run of hilite_level keys) and the template lists.
    void otherCountedLists_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("entries");
        const QStringList factoryMain = {"stats",         "playerKDS",     "allkilltable", "otherkilltables",
                                         "playerlist",    "playerFSES",    "playerGWP",    "morekilltables",
                                         "playerpergame", "playerperhour", "playerpermin", "maplist",
                                         "playerrank"};
        // Rows are written as level and colour joined by a bar, the form that rowTexts gives for
        // the two columns.
        const QStringList factoryLevels = {"100|#00ff00", "90|#d0d000", "75|#d07000", "50|#804020"};
        QTest::newRow("main: another tool's section only")
            << QByteArray("[MyTool]\r\na=1\r\n") << "lstTemplates" << factoryMain;
        QTest::newRow("main: missing count, keys")
            << QByteArray("[TEMPLATES]\r\nmain_template0=a\r\nmain_template1=b\r\n") << "lstTemplates"
            << QStringList{"a", "b"};
        QTest::newRow("map: non-numeric, no keys")
            << QByteArray("[TEMPLATES]\r\nmap_templates_number=x\r\n") << "lstMapTemplates"
            << QStringList{"map", "mapplayer", "mapktable", "maprank"};
        QTest::newRow("game: above 32767, keys")
            << QByteArray("[TEMPLATES]\r\ngame_templates_number=99999\r\ngame_template0=g\r\n") << "lstGameTemplates"
            << QStringList{"g"};
        QTest::newRow("game: negative, keys")
            << QByteArray("[TEMPLATES]\r\ngame_templates_number=-3\r\ngame_template0=g\r\n") << "lstGameTemplates"
            << QStringList{};
        // Only hilite_level keys make up the run. hilite_color1 has no hilite_level1 beside it, so
        // it adds no second row.
        QTest::newRow("levels: missing count, keys")
            << QByteArray("[KILL TABLES]\r\nhilite_level0=80\r\nhilite_color0=#111111\r\nhilite_color1=#222222\r\n")
            << "lvwHiliteLevels" << QStringList{"80|#111111"};
        // A colour without any level is a run of length zero, so the factory levels are shown and
        // #111111 is dropped.
        QTest::newRow("levels: missing count, colours only")
            << QByteArray("[KILL TABLES]\r\nhilite_color0=#111111\r\n") << "lvwHiliteLevels" << factoryLevels;
        QTest::newRow("levels: non-numeric, no keys")
            << QByteArray("[KILL TABLES]\r\nhilite_levels=four\r\n") << "lvwHiliteLevels" << factoryLevels;
        QTest::newRow("levels: negative, keys")
            << QByteArray("[KILL TABLES]\r\nhilite_levels=-1\r\nhilite_level0=80\r\n") << "lvwHiliteLevels"
            << QStringList{};
    }
    void otherCountedLists()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, list);
        QFETCH(QStringList, entries);
        TestProgramDir dir;
        dir.writeConfig(file);
        auto w = dir.openWindow(false);
        // The prefix of the control's name picks the widget class to look up: lvw names are tree
        // widgets and the others are plain lists. A new table row has to name a control that
        // follows this.
        if (list.startsWith(QLatin1String("lvw")))
            QCOMPARE(rowTexts(named<QTreeWidget>(w, list), QLatin1Char('|')), entries);
        else
            QCOMPARE(listTexts(named<QListWidget>(w, list)), entries);
    }

    // Four levels are in the file but the count is 2, so the last two are left out. The colour
    // column shows the text as it was written: pink stays although it is no hex value, and #00FF00
    // keeps its capitals.
    void highlightLevelsAndTemplates()
    {
        TestProgramDir dir;
        dir.writeConfig("[KILL TABLES]\r\nhilite_levels=2\r\nhilite_minhilite=7\r\n"
                        "hilite_level0=100\r\nhilite_color0=#00FF00\r\nhilite_level1=50\r\nhilite_color1=pink\r\n"
                        "hilite_level2=25\r\nhilite_color2=#000000\r\nhilite_level3=5\r\nhilite_color3=#000000\r\n"
                        "[TEMPLATES]\r\nmain_templates_number=2\r\nmain_template0=stats\r\nmain_template1=x\r\n"
                        "map_templates_number=0\r\ngame_templates_number=1\r\ngame_template0=g\r\n"
                        "gamelist_template=gl\r\nplayer_template=pl\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(rowTexts(named<QTreeWidget>(w, "lvwHiliteLevels"), QLatin1Char('|')),
                 (QStringList{"100|#00FF00", "50|pink"}));
        QCOMPARE(named<QLineEdit>(w, "txtMinHiLiteValue")->text(), QStringLiteral("7"));
        QCOMPARE(listTexts(named<QListWidget>(w, "lstTemplates")), (QStringList{"stats", "x"}));
        QCOMPARE(listTexts(named<QListWidget>(w, "lstMapTemplates")), QStringList{});
        QCOMPARE(listTexts(named<QListWidget>(w, "lstGameTemplates")), QStringList{"g"});
        QCOMPARE(named<QLineEdit>(w, "txtGameListTemplate")->text(), QStringLiteral("gl"));
        // The file has no key for this box, so it stays empty even though the related list
        // template beside it is set.
        QCOMPARE(named<QLineEdit>(w, "txtGameListLoopTemplate")->text(), QString());
        QCOMPARE(named<QLineEdit>(w, "txtPLayerTemplate")->text(), QStringLiteral("pl"));
    }

    // The expected number holds red in the lowest byte, then green, then blue. So #0000FF is
    // 0xFF0000 = 16711680, and yellow, red plus green, is 0x00FFFF = 65535. Empty and missing
    // values give black, while a value that cannot be read gives the default of that key.
    void colours_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("color");
        QTest::newRow("word yellow") << QByteArray("[HTML]\r\ntext_color=yellow") << "cmdTextColor" << 65535;
        QTest::newRow("word red") << QByteArray("[HTML]\r\nbg_color=red") << "cmdBGColor" << 255;
        QTest::newRow("hex with #") << QByteArray("[HTML]\r\nlink_color=#0000FF") << "cmdLinkColor" << 16711680;
        QTest::newRow("hex without #, lower case") << QByteArray("[HTML]\r\nname3=ffff00") << "cmdNameColor_3" << 65535;
        QTest::newRow("empty is black") << QByteArray("[HTML]\r\nvlink_color=") << "cmdVLinkColor" << 0;
        QTest::newRow("missing is black") << QByteArray("[HTML]\r\n") << "cmdALinkColor" << 0;
        // The missing digits are filled with zeros on the right, so F8 becomes F80000, which is
        // red 0xF8. Padding on the left would have made it a blue.
        QTest::newRow("short hex padded on the right") << QByteArray("[HTML]\r\nname9=#F8") << "cmdNameColor_9" << 0xF8;
        // Colour words are matched in lower case only, unlike section and key names. The fallback
        // 12632256 is 0xC0C0C0.
        QTest::newRow("capitalised word: default")
            << QByteArray("[HTML]\r\ntext_color=Yellow") << "cmdTextColor" << 12632256;
        QTest::newRow("no hex: default") << QByteArray("[HTML]\r\nname1=#GG0000") << "cmdNameColor_1" << 255;
        QTest::newRow("column hex") << QByteArray("[KILL TABLES]\r\ncolumn1=#FF0000") << "cmdColumnColor_1" << 255;
        // The colour words accepted in the HTML section are not accepted for the kill table
        // columns; red falls back to 2105376, which is 0x202020.
        QTest::newRow("column word: default")
            << QByteArray("[KILL TABLES]\r\ncolumn0=red") << "cmdColumnColor_0" << 2105376;
        QTest::newRow("column empty is black") << QByteArray("[KILL TABLES]\r\ncolumn2=") << "cmdColumnColor_2" << 0;
    }
    void colours()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, button);
        QFETCH(int, color);
        TestProgramDir dir;
        dir.writeConfig(line + "\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(named<ColorButton>(w, button)->colorNumber(), color);
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // Separators are converted for path keys such as src_path. The bg_image row below also
        // holds a path, but its key is not one of those and keeps its backslashes.
        QTest::newRow("path with foreign separators")
            << QByteArray("[Main]\r\nsrc_path=.\\templates\\") << "txtSrcPath" << QStringLiteral("./templates/");
        QTest::newRow("path with native separators")
            << QByteArray("[Main]\r\ndest_path=./output/") << "txtDestPath" << QStringLiteral("./output/");
        QTest::newRow("other keys keep backslashes")
            << QByteArray("[HTML]\r\nbg_image=C:\\a\\b.jpg") << "txtBkgndImage" << QStringLiteral("C:\\a\\b.jpg");
        QTest::newRow("time format from MAIN")
            << QByteArray("[MAIN]\r\ntime_format=%H:%M") << "txtTimeFormat" << QStringLiteral("%H:%M");
        // Blanks around the value are trimmed, and the trailing s stays because the box takes text
        // without checking that it is a number.
        QTest::newRow("number as text") << QByteArray("[Game]\r\nmin_time= 21s ") << "txtMinTime"
                                        << QStringLiteral("21s");
        QTest::newRow("missing text is empty") << QByteArray("[Game]\r\n") << "txtMinKills" << QString();
        QTest::newRow("extension as it stands")
            << QByteArray("[HTML]\r\nfile_ext=htm") << "txtFileExtension" << QStringLiteral("htm");
        QTest::newRow("300 characters come whole") << "[Main]\r\ncust_rank_template=" + QByteArray(300, 'r')
                                                   << "txtCustomRankTemplate" << QString(300, QLatin1Char('r'));
        // The bytes C3 A9 are one character in UTF-8, so the box must show a single accented
        // letter and not two. The hex escape ends where it does because the letter after it is not
        // a hex digit.
        QTest::newRow("utf-8 text") << QByteArray("[Main]\r\ndb_path=Spi\xC3\xA9le") << "txtDbPath"
                                    << QStringLiteral("Spi\u00E9le");
    }
    void texts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, box);
        QFETCH(QString, text);
        TestProgramDir dir;
        dir.writeConfig(file + "\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(named<QLineEdit>(w, box)->text(), text);
    }

    // The rows fit a load in two parts: names are collected line by line in file order, and each
    // value is then looked up by name, which finds the first match in any case.
    void userVariables_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("blanks around the name")
            << QByteArray("[USER VARS]\r\ntitle = My Stats\r\n") << QStringList{"title|My Stats"};
        QTest::newRow("lower-case header, comment skipped, comma kept")
            << QByteArray("[user vars]\r\n; x=1\r\n// y=2\r\na=b, c\r\n") << QStringList{"a|b, c"};
        QTest::newRow("no = and empty lines add nothing")
            << QByteArray("[USER VARS]\r\njust text\r\n\r\n   \r\nk=v\r\n") << QStringList{"k|v"};
        // Both spellings get a row of their own, but the lookup for K finds k=1 first, so the 2 is
        // never shown.
        QTest::newRow("same name twice: two rows, first value")
            << QByteArray("[USER VARS]\r\nk=1\r\nK=2\r\n") << QStringList{"k|1", "K|1"};
        QTest::newRow("stops at the next section")
            << QByteArray("[USER VARS]\r\na=1\r\n[Other]\r\nb=2\r\n") << QStringList{"a|1"};
        // The second header makes the scan pick up the name c, but the lookup of its value stays
        // within the first section of that name, which ends at [Other]. The row therefore appears
        // with an empty value.
        QTest::newRow("a later header of the section starts it again")
            << QByteArray("[USER VARS]\r\na=1\r\n[Other]\r\nb=2\r\n [User Vars] \r\nc=3\r\n")
            << QStringList{"a|1", "c|"};
        QTest::newRow("indented header found") << QByteArray("  [USER VARS]\r\na=1\r\n") << QStringList{"a|1"};
        // Blanks outside the brackets are ignored, but blanks inside them are part of the
        // section's name.
        QTest::newRow("[ USER VARS ] is another section") << QByteArray("[ USER VARS ]\r\na=1\r\n") << QStringList{};
        QTest::newRow("quotes dropped from the value")
            << QByteArray("[USER VARS]\r\nq=\"x y\"\r\n") << QStringList{"q|x y"};
        QTest::newRow("lf and cr lines") << QByteArray("[USER VARS]\na=1\rb=2\n") << QStringList{"a|1", "b|2"};
        QTest::newRow("no section") << QByteArray("[Main]\r\na=1\r\n") << QStringList{};
    }
    void userVariables()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, rows);
        TestProgramDir dir;
        dir.writeConfig(file);
        auto w = dir.openWindow(false);
        QCOMPARE(rowTexts(named<QTreeWidget>(w, "lvwUserVars"), QLatin1Char('|')), rows);
    }

    // An absent file acts like one without any known section: lists and masks take their factory
    // values, and the user variables, which have none, stay empty.
    void missingFileOpensWithFactoryForms()
    {
        TestProgramDir dir; // no scorekeep.cfg at all
        auto w = dir.openWindow(false);
        QCOMPARE(listTexts(named<QListWidget>(w, "lstLogFiles")), QStringList{"games.log"});
        QCOMPARE(named<QTreeWidget>(w, "lvwHiliteLevels")->topLevelItemCount(), 4);
        QCOMPARE(named<QCheckBox>(w, "ckMainScrnSevr")->isChecked(), true);
        QCOMPARE(named<QTreeWidget>(w, "lvwUserVars")->topLevelItemCount(), 0);
    }
};

// The macro supplies main and creates the application object that must exist before any widget
// does. The moc output is included after the class because it needs the full definition, which
// exists only in this source.
QTEST_MAIN(TestSettingsLoad)
#include "tst_settings_load.moc"
