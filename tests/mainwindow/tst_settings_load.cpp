#include "FakePlatform.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "mainwindow/ColorButton.h"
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
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    void switches_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("checked");
        QTest::newRow("1 checks") << QByteArray("[Main]\r\nuse_db=1\r\n") << "ckUseDatabase" << true;
        QTest::newRow("01 checks") << QByteArray("[Main]\r\nuse_db=01\r\n") << "ckUseDatabase" << true;
        QTest::newRow("2 does not") << QByteArray("[Main]\r\nlimit_overall_killtables=2\r\n") << "ckLimitKillTables" << false;
        QTest::newRow("0 clears") << QByteArray("[Main]\r\nlimit_overall_killtables=0\r\n") << "ckLimitKillTables" << false;
        QTest::newRow("missing: default on") << QByteArray("[Main]\r\n") << "ckLimitKillTables" << true;
        QTest::newRow("not a number: default on") << QByteArray("[Main]\r\nlimit_overall_killtables=yes\r\n") << "ckLimitKillTables" << true;
        QTest::newRow("empty: default off") << QByteArray("[Main]\r\nuse_cust_rank=\r\n") << "ckUseCustomRank" << false;
        QTest::newRow("inverse 2 checks") << QByteArray("[Game]\r\ngame_complete=2\r\n") << "ckGameCompleted" << true;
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
        QCOMPARE(w->ctl<QCheckBox>(box)->isChecked(), checked);
    }

    void masks_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("checked"); // the grid boxes of the main log that end up checked
        QTest::newRow("6") << QByteArray("use_main_log=6") << "ckMainScrnNorm ckMainFileSevr";
        QTest::newRow("9") << QByteArray("use_main_log=9") << "ckMainFileNorm ckMainScrnSevr";
        QTest::newRow("15") << QByteArray("use_main_log=15") << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
        QTest::newRow("16 sets all") << QByteArray("use_main_log=16") << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
        QTest::newRow("0") << QByteArray("use_main_log=0") << "";
        QTest::newRow("negative clears all") << QByteArray("use_main_log=-3") << "";
        QTest::newRow("missing: default 15") << QByteArray("x=1") << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
        QTest::newRow("not a number: default 15") << QByteArray("use_main_log=lots") << "ckMainFileNorm ckMainScrnNorm ckMainFileSevr ckMainScrnSevr";
    }
    void masks()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, checked);
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n" + line + "\r\nuse_logparser_log=0\r\n");
        auto w = dir.openWindow(false);
        const QStringList expected = checked.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const char *box : {"ckMainFileNorm", "ckMainScrnNorm", "ckMainFileSevr", "ckMainScrnSevr"})
            QVERIFY2(w->ctl<QCheckBox>(box)->isChecked() == expected.contains(QLatin1String(box)), box);
        for (const char *box : {"ckLogFileNorm", "ckLogScrNorm", "ckLogFileSevere", "ckLogScrSevere"})
            QVERIFY(!w->ctl<QCheckBox>(box)->isChecked());
    }

    void otherMasksUseTheirOwnDefaults()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\nuse_customrank_log=\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(w->ctl<QCheckBox>("ckRankFileNorm")->isChecked(), true);
        QCOMPARE(w->ctl<QCheckBox>("ckRankScrNorm")->isChecked(), false);
        QCOMPARE(w->ctl<QCheckBox>("ckRankFileSevere")->isChecked(), true);
        QCOMPARE(w->ctl<QCheckBox>("ckRankScrSevere")->isChecked(), false);
        QCOMPARE(w->ctl<QCheckBox>("ckTemplateScrNorm")->isChecked(), false); // default 13
        QCOMPARE(w->ctl<QCheckBox>("ckTemplateScrSevere")->isChecked(), true);
    }

    void countedLists_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("logs");
        QTest::newRow("count 0 ignores present keys") << QByteArray("[Logs]\r\nnumber_of_logs=0\r\nlogpath0=a.log\r\n") << QStringList{};
        QTest::newRow("count 3, one key") << QByteArray("[Logs]\r\nnumber_of_logs=3\r\nlogpath0=a.log\r\n") << QStringList{"a.log", "", ""};
        QTest::newRow("negative count") << QByteArray("[Logs]\r\nnumber_of_logs=-2\r\nlogpath0=a.log\r\n") << QStringList{};
        QTest::newRow("missing count: default 1") << QByteArray("[Logs]\r\nlogpath0=a.log\r\nlogpath1=b.log\r\n") << QStringList{"a.log"};
        QTest::newRow("non-numeric count: default 1") << QByteArray("[Logs]\r\nnumber_of_logs=two\r\nlogpath0=a.log\r\n") << QStringList{"a.log"};
        QTest::newRow("count above 32767: default 1") << QByteArray("[Logs]\r\nnumber_of_logs=40000\r\nlogpath0=a.log\r\n") << QStringList{"a.log"};
        QTest::newRow("count read from LOGS, keys from Logs") << QByteArray("[logs]\r\nNUMBER_OF_LOGS=2\r\nLogPath1=b.log\r\nlogpath0=a.log\r\n") << QStringList{"a.log", "b.log"};
        QTest::newRow("commas and quotes are text") << QByteArray("[Logs]\r\nnumber_of_logs=1\r\nlogpath0=C:\\q3\\a, b.log\r\n") << QStringList{"C:\\q3\\a, b.log"};
    }
    void countedLists()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, logs);
        TestProgramDir dir;
        dir.writeConfig(file);
        auto w = dir.openWindow(false);
        QCOMPARE(listTexts(w->ctl<QListWidget>("lstLogFiles")), logs);
    }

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
        QCOMPARE(rowTexts(w->ctl<QTreeWidget>("lvwHiliteLevels"), QLatin1Char('|')),
                 (QStringList{"100|#00FF00", "50|pink"}));
        QCOMPARE(w->ctl<QLineEdit>("txtMinHiLiteValue")->text(), QStringLiteral("7"));
        QCOMPARE(listTexts(w->ctl<QListWidget>("lstTemplates")), (QStringList{"stats", "x"}));
        QCOMPARE(listTexts(w->ctl<QListWidget>("lstMapTemplates")), QStringList{});
        QCOMPARE(listTexts(w->ctl<QListWidget>("lstGameTemplates")), QStringList{"g"});
        QCOMPARE(w->ctl<QLineEdit>("txtGameListTemplate")->text(), QStringLiteral("gl"));
        QCOMPARE(w->ctl<QLineEdit>("txtGameListLoopTemplate")->text(), QString());
        QCOMPARE(w->ctl<QLineEdit>("txtPLayerTemplate")->text(), QStringLiteral("pl"));
    }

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
        QTest::newRow("short hex padded on the right") << QByteArray("[HTML]\r\nname9=#F8") << "cmdNameColor_9" << 0xF8;
        QTest::newRow("capitalised word: default") << QByteArray("[HTML]\r\ntext_color=Yellow") << "cmdTextColor" << 12632256;
        QTest::newRow("no hex: default") << QByteArray("[HTML]\r\nname1=#GG0000") << "cmdNameColor_1" << 255;
        QTest::newRow("column hex") << QByteArray("[KILL TABLES]\r\ncolumn1=#FF0000") << "cmdColumnColor_1" << 255;
        QTest::newRow("column word: default") << QByteArray("[KILL TABLES]\r\ncolumn0=red") << "cmdColumnColor_0" << 2105376;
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
        QCOMPARE(w->ctl<ColorButton>(button)->colorNumber(), color);
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("path with foreign separators") << QByteArray("[Main]\r\nsrc_path=.\\templates\\") << "txtSrcPath" << QStringLiteral("./templates/");
        QTest::newRow("path with native separators") << QByteArray("[Main]\r\ndest_path=./output/") << "txtDestPath" << QStringLiteral("./output/");
        QTest::newRow("other keys keep backslashes") << QByteArray("[HTML]\r\nbg_image=C:\\a\\b.jpg") << "txtBkgndImage" << QStringLiteral("C:\\a\\b.jpg");
        QTest::newRow("time format from MAIN") << QByteArray("[MAIN]\r\ntime_format=%H:%M") << "txtTimeFormat" << QStringLiteral("%H:%M");
        QTest::newRow("number as text") << QByteArray("[Game]\r\nmin_time= 21s ") << "txtMinTime" << QStringLiteral("21s");
        QTest::newRow("missing text is empty") << QByteArray("[Game]\r\n") << "txtMinKills" << QString();
        QTest::newRow("extension as it stands") << QByteArray("[HTML]\r\nfile_ext=htm") << "txtFileExtension" << QStringLiteral("htm");
        QTest::newRow("300 characters come whole") << "[Main]\r\ncust_rank_template=" + QByteArray(300, 'r') << "txtCustomRankTemplate" << QString(300, QLatin1Char('r'));
        QTest::newRow("utf-8 text") << QByteArray("[Main]\r\ndb_path=Spi\xC3\xA9le") << "txtDbPath" << QStringLiteral("Spi\u00E9le");
    }
    void texts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, box);
        QFETCH(QString, text);
        TestProgramDir dir;
        dir.writeConfig(file + "\r\n");
        auto w = dir.openWindow(false);
        QCOMPARE(w->ctl<QLineEdit>(box)->text(), text);
    }

    void userVariables_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("blanks around the name") << QByteArray("[USER VARS]\r\ntitle = My Stats\r\n") << QStringList{"title|My Stats"};
        QTest::newRow("lower-case header, comment skipped, comma kept")
            << QByteArray("[user vars]\r\n; x=1\r\n// y=2\r\na=b, c\r\n") << QStringList{"a|b, c"};
        QTest::newRow("no = and empty lines add nothing") << QByteArray("[USER VARS]\r\njust text\r\n\r\n   \r\nk=v\r\n") << QStringList{"k|v"};
        QTest::newRow("same name twice: two rows, first value")
            << QByteArray("[USER VARS]\r\nk=1\r\nK=2\r\n") << QStringList{"k|1", "K|1"};
        QTest::newRow("stops at the next section")
            << QByteArray("[USER VARS]\r\na=1\r\n[Other]\r\nb=2\r\n") << QStringList{"a|1"};
        QTest::newRow("a later header of the section starts it again")
            << QByteArray("[USER VARS]\r\na=1\r\n[Other]\r\nb=2\r\n [User Vars] \r\nc=3\r\n") << QStringList{"a|1", "c|"};
        QTest::newRow("indented header found") << QByteArray("  [USER VARS]\r\na=1\r\n") << QStringList{"a|1"};
        QTest::newRow("[ USER VARS ] is another section") << QByteArray("[ USER VARS ]\r\na=1\r\n") << QStringList{};
        QTest::newRow("quotes dropped from the value") << QByteArray("[USER VARS]\r\nq=\"x y\"\r\n") << QStringList{"q|x y"};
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
        QCOMPARE(rowTexts(w->ctl<QTreeWidget>("lvwUserVars"), QLatin1Char('|')), rows);
    }

    void missingFileOpensWithFactoryForms()
    {
        TestProgramDir dir; // no scorekeep.cfg at all
        auto w = dir.openWindow(false);
        QCOMPARE(listTexts(w->ctl<QListWidget>("lstLogFiles")), QStringList{""});
        QCOMPARE(w->ctl<QTreeWidget>("lvwHiliteLevels")->topLevelItemCount(), 4);
        QCOMPARE(w->ctl<QCheckBox>("ckMainScrnSevr")->isChecked(), true);
        QCOMPARE(w->ctl<QTreeWidget>("lvwUserVars")->topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestSettingsLoad)
#include "tst_settings_load.moc"
