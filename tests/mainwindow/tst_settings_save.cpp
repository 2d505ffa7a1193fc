/*
 * Pins down what a save writes into the configuration file and what else it does: copying the
 * background image, asking before it overwrites a file changed by another program, and holding
 * back commands that depend on it. The tests set controls by name in a window opened on a
 * TestProgramDir, save, and look at the file, mostly one key at a time through keyLine().
 * Questions are answered by FakePlatform, whose choiceAnswers must be filled before the call that
 * asks; it also records the boxes shown. Several tests save twice, since a second save without
 * edits should change no byte.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "controls/ColorButton.h"
#include "engine/PrintCommand.h"
#include "engine/StatsRunner.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// What a save writes, and its side effects.
class TestSettingsSave : public QObject {
    Q_OBJECT

private:
    // Returns the first line that starts with the key and "=", in exactly this case and without
    // regard to sections. Trimming removes the carriage return that splitting at the line feed
    // leaves behind.
    static QByteArray keyLine(const QByteArray &file, const QByteArray &key)
    {
        for (const QByteArray &line : file.split('\n'))
            if (line.startsWith(key + '='))
                return line.trimmed();
        // A missing key gives an empty result, which differs from the "key=" of a key with an
        // empty value.
        return {};
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    // The file starts with one numbered entry, so an emptied list has to remove the old keys and
    // not just write a count of 0.
    void removingTheOnlyLogLeavesNoLogKeys()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Logs]\r\nnumber_of_logs=1\r\nlogpath0=games.log\r\nlogtype0=1000\r\n");
        auto w = dir.openWindow(false);
        named<QListWidget>(w, "lstLogFiles")->clear();
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        QCOMPARE(keyLine(saved, "number_of_logs"), QByteArray("number_of_logs=0"));
        // Searched for in the whole file, so a numbered key left in any section or form would be
        // found.
        QVERIFY(!saved.contains("logpath"));
        QVERIFY(!saved.contains("logtype"));
    }

    // A file that another tool's section alone fills is saved with the lists' factory
    // entries, not with blank numbered keys.
    void listsWithoutCountsSaveFactoryEntries()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[MyTool]\r\nx=1\r\n");
        auto w = dir.openWindow(false);
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        // A count of 13 goes with entries numbered 0 to 12, so the first and the last are checked.
        QCOMPARE(keyLine(saved, "main_templates_number"), QByteArray("main_templates_number=13"));
        QCOMPARE(keyLine(saved, "main_template0"), QByteArray("main_template0=stats"));
        QCOMPARE(keyLine(saved, "main_template12"), QByteArray("main_template12=playerrank"));
        QCOMPARE(keyLine(saved, "logpath0"), QByteArray("logpath0=games.log"));
        QCOMPARE(keyLine(saved, "hilite_level3"), QByteArray("hilite_level3=50"));
        QCOMPARE(keyLine(saved, "hilite_color3"), QByteArray("hilite_color3=#804020"));
        // The other tool's own line has to be in the file still, next to the sections the save
        // adds.
        QCOMPARE(keyLine(saved, "x"), QByteArray("x=1"));
    }

    // Each row names a text box, the text put into it and the line expected in the file.
    void valueForms_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("extension gains its dot") << "txtFileExtension"
                                                 << "htm" << QByteArray("file_ext=.htm");
        QTest::newRow("extension with dot unchanged") << "txtFileExtension"
                                                      << ".htm" << QByteArray("file_ext=.htm");
        // The dot is added to an empty extension as well, which leaves a value of just the dot.
        QTest::newRow("empty extension") << "txtFileExtension"
                                         << "" << QByteArray("file_ext=.");
        // The second character is the letter O, not a zero. The text goes to the file as it
        // stands; it is not turned into a number on the way.
        QTest::newRow("number exactly as typed") << "txtMinKills"
                                                 << "1O" << QByteArray("min_kills=1O");
        QTest::newRow("empty text written") << "txtTimeFormat"
                                            << "" << QByteArray("time_format=");
        // Both kinds of separator stay as typed, so a save does not convert a path entered in its
        // box.
        QTest::newRow("path unchanged") << "txtDbPath"
                                        << "db\\x/y" << QByteArray("db_path=db\\x/y");
        // Each line break character becomes one blank of its own, so the closing pair of carriage
        // return and line feed gives two. A raw break would split the setting over two lines of
        // the file.
        QTest::newRow("line breaks become spaces") << "txtLastGameTemplate"
                                                   << "last\ngame\r\n"
                                                   << QByteArray("lastgame_template=last game  ");
        // The one accented letter is written as the two bytes C3 A9.
        QTest::newRow("utf-8 text") << "txtPLayerTemplate" << QStringLiteral("sp\u00E9ler")
                                    << QByteArray("player_template=sp\xC3\xA9ler");
    }
    void valueForms()
    {
        QFETCH(QString, control);
        QFETCH(QString, input);
        QFETCH(QByteArray, line);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, control)->setText(input);
        QVERIFY(w->settingsIo()->saveSettings());
        // The key is cut out of the expected line, so file_ext=.htm leads to a search for
        // file_ext.
        const QByteArray key = line.left(line.indexOf('='));
        // keyLine() trims what it returns, so the expected line is trimmed as well.
        QCOMPARE(keyLine(dir.readConfig(), key), line.trimmed());
        if (control == "txtFileExtension")
            QCOMPARE(named<QLineEdit>(w, control)->text(), input); // the box itself is not changed
    }

    void switchesMasksAndColours()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto w = dir.openWindow(false);
        // All four boxes are cleared first, so that boxes ticked by default cannot add to the
        // number expected below.
        for (const char *box : {"ckMainFileNorm", "ckMainScrnNorm", "ckMainFileSevr", "ckMainScrnSevr"})
            named<QCheckBox>(w, box)->setChecked(false);
        named<QCheckBox>(w, "ckMainFileNorm")->setChecked(true);
        named<QCheckBox>(w, "ckMainScrnSevr")->setChecked(true);
        named<QCheckBox>(w, "ckGameCompleted")->setChecked(true);
        named<QCheckBox>(w, "ckLimitKillTables")->setChecked(false);
        // The number 16711680 is 0xFF0000 and is saved as #0000FF: a colour number has red in its
        // lowest byte and blue in its highest, the reverse of the text form. In the same way
        // 0x0080FF becomes #FF8000.
        named<ColorButton>(w, "cmdLinkColor")->setColorNumber(16711680);
        named<ColorButton>(w, "cmdNameColor", 7)->setColorNumber(0x0080FF);
        named<ColorButton>(w, "cmdColumnColor", 2)->setColorNumber(0);
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        // The boxes are packed into one number as bits: two ticked boxes out of four give 9, which
        // is 8 + 1.
        QCOMPARE(keyLine(saved, "use_main_log"), QByteArray("use_main_log=9"));
        QCOMPARE(keyLine(saved, "game_complete"), QByteArray("game_complete=1"));
        QCOMPARE(keyLine(saved, "limit_overall_killtables"), QByteArray("limit_overall_killtables=0"));
        QCOMPARE(keyLine(saved, "link_color"), QByteArray("link_color=#0000FF"));
        QCOMPARE(keyLine(saved, "name7"), QByteArray("name7=#FF8000"));
        QCOMPARE(keyLine(saved, "column2"), QByteArray("column2=#000000"));
    }

    // Names that differ only in case are one variable: title and TITLE give a single line, at the
    // place and in the spelling of the first, with the value of the last.
    void userVariables()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[USER VARS]\r\nold=1\r\n");
        auto w = dir.openWindow(false);
        auto *vars = named<QTreeWidget>(w, "lvwUserVars");
        vars->clear();
        vars->addTopLevelItem(new QTreeWidgetItem(QStringList{"title", "first"}));
        vars->addTopLevelItem(new QTreeWidgetItem(QStringList{"site", "x, \"y\""}));
        vars->addTopLevelItem(new QTreeWidgetItem(QStringList{"TITLE", "second"}));
        // Each line break character turns into a blank here too, so the value gets two blanks
        // between a and b.
        vars->addTopLevelItem(new QTreeWidgetItem(QStringList{"two\nlines", "a\r\nb"}));
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        // The section was already in the file, so it keeps its place at the top, and the sections
        // the file lacked follow it, starting with [Main].
        QVERIFY(saved.startsWith(
            "\r\n\r\n[USER VARS]\r\ntitle=second\r\nsite=x, \"y\"\r\ntwo lines=a  b\r\n\r\n\r\n[Main]\r\n"));
        // The variable was removed from the list in the window, so its line must not linger in the
        // file.
        QVERIFY(!saved.contains("old="));
    }

    // A save after another writes the user variables the window shows, whatever
    // came in between: the file read by a new window shows the same rows and text.
    void userVariablesAfterASave_data()
    {
        QTest::addColumn<QString>("between");
        // The text is both the row's name and the value the test compares with, so rewording a
        // step here means rewording its branch below. The first step has no branch: it runs with
        // just the edit that all cases share.
        for (const char *step : {"a text box", "a row's value", "a row edited and put back", "a row added and removed",
                                 "a text the code page cannot hold", "another program's rows reloaded"})
            QTest::newRow(step) << QString(step);
    }
    void userVariablesAfterASave()
    {
        QFETCH(QString, between);
        FakePlatform os;
        TestProgramDir dir;
        // A file in the code page, with rows that need it.
        dir.writeConfig("[Main]\r\ntime_format=%X\r\n[USER VARS]\r\ncaf\xE9=cr\xE8me\r\nsite=x\r\nb=2\r\n");
        auto w = dir.openWindow(false);
        auto *vars = named<QTreeWidget>(w, "lvwUserVars");
        auto *timeFormat = named<QLineEdit>(w, "txtTimeFormat");
        // This first save makes the file the window's own output, which is the starting point the
        // edits below need.
        QVERIFY(w->settingsIo()->saveSettings());

        timeFormat->setText("%x"); // every case saves an edit
        // Row 1 is site=x, as rows count from 0. No branch uses this pointer after the reload,
        // which may replace the rows.
        QTreeWidgetItem *row = vars->topLevelItem(1);
        if (between == "a row's value") {
            row->setText(1, "y");
        } else if (between == "a row edited and put back") {
            row->setText(1, "y");
            // Asked while the row differs, so the window has looked at the changed row before its
            // old text is put back.
            QVERIFY(w->settingsIo()->hasUnsavedEdits());
            row->setText(1, "x");
        } else if (between == "a row added and removed") {
            vars->addTopLevelItem(new QTreeWidgetItem(QStringList{"new", "1"}));
            QVERIFY(w->settingsIo()->hasUnsavedEdits());
            // takeTopLevelItem() hands the item over to the caller, who has to delete it. The last
            // index is the row just added.
            delete vars->takeTopLevelItem(vars->topLevelItemCount() - 1);
        } else if (between == "a text the code page cannot hold") {
            // The row names and values in the file are stored in a code page that lacks this
            // letter, so the save has to write both in a way the next load reads correctly.
            timeFormat->setText(QStringLiteral("%x \u0142"));
        } else if (between == "another program's rows reloaded") {
            dir.writeConfig("[USER VARS]\r\ntheirs=\xE9\r\nsite=z\r\n"); // in the code page too
            // The answers are used up in order: the first for the changed file, the second for the
            // unsaved time format.
            os.choiceAnswers << 1 << 1;                                  // Reload, and drop the edit
            // A save that ends in a reload returns false, because nothing was written.
            QVERIFY(!w->settingsIo()->saveSettings());
            QCOMPARE(w->statusText(), QStringLiteral("Configuration Reloaded."));
            // The reload dropped the edit, so it is made again to give the following save
            // something to write.
            timeFormat->setText("%x");
        }
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(os.messageBoxes.isEmpty());
        // Read from the window that saved, as the standard the new window is compared with.
        const QStringList rows = rowTexts(vars, QLatin1Char('='));
        // Two empty lists would compare equal as well, so the rows have to be there for the
        // comparison to mean something.
        QVERIFY(!rows.isEmpty());

        auto fresh = dir.openWindow(false);
        QCOMPARE(rowTexts(named<QTreeWidget>(fresh, "lvwUserVars"), QLatin1Char('=')), rows);
        QCOMPARE(named<QLineEdit>(fresh, "txtTimeFormat")->text(), timeFormat->text());
        // Saving again changes no byte.
        const QByteArray saved = dir.readConfig();
        QVERIFY(fresh->settingsIo()->saveSettings());
        QCOMPARE(dir.readConfig(), saved);
    }

    // Lines the window does not show outlive a save where they stand; the lines
    // of the keys a save writes go, the stale numbered ones too, and are written
    // once. The next save changes no byte.
    void handWrittenLinesOutliveSaves_data()
    {
        // A line in kept has to be in its section exactly once, and a line in gone nowhere in the
        // file. A line in once has to be there a single time and be the only one with its key,
        // whatever the case of the letters.
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QList<QByteArray>>("kept");
        QTest::addColumn<QList<QByteArray>>("gone");
        QTest::addColumn<QList<QByteArray>>("once");
        using Lines = QList<QByteArray>;
        // Of a key given twice the first value counts, so src_path stays "first" and the second
        // line goes. USE_DB is read in spite of its capitals and written back as use_db.
        QTest::newRow("Main") << QByteArray("[Main]")
                              << QByteArray("new_engine_option=5\r\nsrc_path=first\r\na note without a semicolon\r\n"
                                            "src_path=second\r\nUSE_DB=1\r\n")
                              << Lines{"new_engine_option=5", "a note without a semicolon"}
                              << Lines{"src_path=second", "USE_DB=1"} << Lines{"src_path=first", "use_db=1"};
        // The count is 2, so entry 7 is stale. logtype1 is not in the file, yet the save writes
        // it, because each log gets both of its keys.
        QTest::newRow("Logs") << QByteArray("[Logs]")
                              << QByteArray("number_of_logs=2\r\nlogpath0=a.log\r\nlogpath1=b.log\r\n"
                                            "logpath7=old.log\r\nlogtype7=1000\r\nlog_rotation=daily\r\n")
                              << Lines{"log_rotation=daily"} << Lines{"logpath7=old.log", "logtype7=1000"}
                              << Lines{"logpath1=b.log", "logtype1=1000"};
        QTest::newRow("Game") << QByteArray("[Game]") << QByteArray("MIN_KILLS=7\r\nbots_count=3\r\n")
                              << Lines{"bots_count=3"} << Lines{"MIN_KILLS=7"} << Lines{"min_kills=7"};
        // Name3 and name3 are the same key, and the earlier line wins with #00FF00. name12 goes
        // along with the numbered names although no button shows it.
        QTest::newRow("HTML") << QByteArray("[HTML]")
                              << QByteArray("name12=#123456\r\ntheme=dark\r\nName3=#00FF00\r\nname3=#FF0000\r\n")
                              << Lines{"theme=dark"} << Lines{"name12=#123456", "Name3=#00FF00"}
                              << Lines{"name3=#00FF00"};
        // With one level, the keys numbered 5 are stale, and so is column4. hilite_fade resembles
        // these keys but is not one the save writes, so it stays.
        QTest::newRow("KILL TABLES") << QByteArray("[KILL TABLES]")
                                     << QByteArray("hilite_levels=1\r\nhilite_level0=90\r\nhilite_color0=#d0d000\r\n"
                                                   "hilite_level5=10\r\nhilite_color5=#000000\r\ncolumn4=#111111\r\n"
                                                   "hilite_fade=1\r\n")
                                     << Lines{"hilite_fade=1"}
                                     << Lines{"hilite_level5=10", "hilite_color5=#000000", "column4=#111111"}
                                     << Lines{"hilite_level0=90"};
        QTest::newRow("TEMPLATES") << QByteArray("[TEMPLATES]")
                                   << QByteArray("map_templates_number=1\r\nmap_template0=map\r\nmap_template3=old\r\n"
                                                 "extra_template=e\r\n")
                                   << Lines{"extra_template=e"} << Lines{"map_template3=old"}
                                   << Lines{"map_template0=map"};
        // While loading, the first of two variables whose names differ in case wins, so title
        // stays t. Comment lines stay in this section, but a line without "=" does not, unlike in
        // [Main].
        QTest::newRow("USER VARS: every variable written again")
            << QByteArray("[USER VARS]") << QByteArray("title=t\r\n; note\r\nno equals sign\r\nTITLE=u\r\n")
            << Lines{"; note"} << Lines{"no equals sign", "TITLE=u"} << Lines{"title=t"};
    }
    void handWrittenLinesOutliveSaves()
    {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, lines);
        QFETCH(QList<QByteArray>, kept);
        QFETCH(QList<QByteArray>, gone);
        QFETCH(QList<QByteArray>, once);
        FakePlatform os;
        TestProgramDir dir;
        // The section stands between two others, so its header follows a line break, as the search
        // below needs, and another header marks its end.
        dir.writeConfig("[Other]\r\nx=1\r\n" + section + "\r\n" + lines + "[Last]\r\ny=2\r\n");
        auto w = dir.openWindow(false);
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        // The lines of the section, from its header to the next one.
        const qsizetype start = saved.indexOf("\r\n" + section + "\r\n");
        QVERIFY(start >= 0);
        // The search starts two characters further on to step over the line break before the
        // section's own header; otherwise it would find that header again.
        const qsizetype end = saved.indexOf("\r\n[", start + 2);
        // With no next header a length of -1 takes everything up to the end. Splitting at the line
        // feed leaves a carriage return on each line, which is why the comparisons add one.
        const QList<QByteArray> written = saved.mid(start, end < 0 ? -1 : end - start).split('\n');
        const auto count = [&written](const QByteArray &line) { return written.count(line + '\r'); };
        for (const QByteArray &line : kept)
            QVERIFY2(count(line) == 1, line);
        // Looked for in the whole file and not just in this section, so a stale line that was
        // moved elsewhere is caught too.
        for (const QByteArray &line : gone)
            QVERIFY2(!saved.contains("\n" + line + "\r"), line);
        for (const QByteArray &line : once) {
            QVERIFY2(count(line) == 1, line);
            // The "=" is kept as part of the key, so hilite_level0= cannot match a longer key that
            // begins the same way.
            const QByteArray key = line.left(line.indexOf('=') + 1).toLower();
            QCOMPARE(std::count_if(written.begin(), written.end(),
                                   [&key](const QByteArray &l) { return l.toLower().startsWith(key); }),
                     1);
        }
        // Kept lines keep their order.
        if (kept.size() > 1)
            QVERIFY(written.indexOf(kept[0] + '\r') < written.indexOf(kept[1] + '\r'));
        QVERIFY(w->settingsIo()->saveSettings());
        QCOMPARE(dir.readConfig(), saved);
    }

    void newSectionsInTheirOrder_data()
    {
        QTest::addColumn<bool>("withVariables");
        QTest::newRow("with user variables") << true;
        QTest::newRow("without") << false;
    }
    void newSectionsInTheirOrder()
    {
        QFETCH(bool, withVariables);
        FakePlatform os;
        TestProgramDir dir;
        // The file ends without a line break, so the save has to finish the line k=1 before it
        // adds a header.
        dir.writeConfig("[Mine]\r\nk=1");
        auto w = dir.openWindow(false);
        if (withVariables)
            named<QTreeWidget>(w, "lvwUserVars")->addTopLevelItem(new QTreeWidgetItem(QStringList{"a", "b"}));
        QVERIFY(w->settingsIo()->saveSettings());
        QList<QByteArray> headers;
        for (const QByteArray &line : dir.readConfig().split('\n'))
            if (line.startsWith('['))
                headers << line.trimmed();
        // The file's own section comes first, then the window's sections in a fixed order. [USER
        // VARS] is added only when there are variables to put in it.
        QList<QByteArray> expected = {"[Mine]", "[Main]", "[Logs]", "[Game]", "[HTML]", "[KILL TABLES]", "[TEMPLATES]"};
        if (withVariables)
            expected << "[USER VARS]";
        QCOMPARE(headers, expected);
        // Even the first header in the file gets two line breaks in front of it.
        QVERIFY(dir.readConfig().startsWith("\r\n\r\n[Mine]\r\nk=1\r\n\r\n\r\n[Main]\r\nlimit_overall_killtables="));
    }

    void buttonAndMenuEntrySave_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("Save button") << false;
        QTest::newRow("File, Save") << true;
    }
    // The button and the menu entry must end in the same save, with the same line in the file and
    // the same status text.
    void buttonAndMenuEntrySave()
    {
        QFETCH(bool, menu);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Game]\r\nmin_kills=10\r\n");
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtMinKills")->setText("12");
        if (menu)
            w->findChild<QAction *>("mnuFileSave")->trigger();
        else
            named<QPushButton>(w, "cmdSave")->click();
        QCOMPARE(keyLine(dir.readConfig(), "min_kills"), QByteArray("min_kills=12"));
        QCOMPARE(w->statusText(), QStringLiteral("Configuration Saved."));
    }

    void imagesFolder_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("images"); // relative to the program directory, not the current one
        QTest::newRow("relative") << "out"
                                  << "out/images";
        QTest::newRow("trailing separator") << "out/"
                                            << "out/images";
        QTest::newRow("empty: the program directory") << ""
                                                      << "images";
    }
    void imagesFolder()
    {
        QFETCH(QString, output);
        QFETCH(QString, images);
        FakePlatform os;
        TestProgramDir dir;
        // The picture is in the program directory, and its 7 bytes are the size expected of the
        // copy.
        dir.writeFile("pic/bg.jpg", "picture");
        // An empty folder becomes the current directory for the save, so that a relative output
        // path resolved against it would leave traces there.
        QTemporaryDir current;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(current.path());
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtDestPath")->setText(output);
        named<QLineEdit>(w, "txtBkgndImage")->setText(dir.file("pic/bg.jpg"));
        const bool saved = w->settingsIo()->saveSettings();
        // Put back before the first check: a failing QVERIFY leaves the function at once, and
        // later tests would then run in a folder that no longer exists.
        QDir::setCurrent(previous);
        QVERIFY(saved);
        QCOMPARE(QFile(dir.file(images + "/bg.jpg")).size(), qint64(7));
        QVERIFY(QDir(current.path()).isEmpty());
    }

    void backgroundImage_data()
    {
        QTest::addColumn<QString>("choice"); // {img}: the image outside, {copy}: the copy in the output
        QTest::addColumn<bool>("copied");
        QTest::newRow("full path with blanks") << "  {img}  " << true;
        QTest::newRow("bare file name") << "bg.jpg" << false;
        // Source and target are the same file here; its bytes must survive, where opening it for
        // writing before reading would empty it.
        QTest::newRow("the copy itself") << "{copy}" << true;
        // An image that does not exist is not an error: the save succeeds, writes the path and
        // shows no message box.
        QTest::newRow("missing image") << "{img}.gone" << false;
        QTest::newRow("empty") << "" << false;
    }
    void backgroundImage()
    {
        QFETCH(QString, choice);
        QFETCH(bool, copied);
        FakePlatform os;
        TestProgramDir dir;
        // The length 17 includes the zero byte that closes the literal, after 16 visible
        // positions, so the picture is binary data that a copy treating it as text would damage.
        const QByteArray picture("\xFF\xD8 picture bytes", 17);
        dir.writeFile("pictures/bg.jpg", picture);
        const QString output = dir.file("out");
        const QString copy = output + "/images/bg.jpg";
        // Where a copy is expected, an older file already stands in its place, so the test also
        // shows that it is overwritten. Where none is expected the place stays empty, and the
        // check for a missing file holds.
        if (choice == "{copy}")
            dir.writeFile("out/images/bg.jpg", picture);
        else if (copied)
            dir.writeFile("out/images/bg.jpg", "an older copy");
        QString text = choice;
        text.replace("{img}", dir.file("pictures/bg.jpg")).replace("{copy}", copy);
        dir.writeConfig("[HTML]\r\n");
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtDestPath")->setText(output);
        named<QLineEdit>(w, "txtBkgndImage")->setText(text);
        QVERIFY(w->settingsIo()->saveSettings());

        const QString trimmed = text.trimmed();
        // The save trims the box itself, not just the line it writes.
        QCOMPARE(named<QLineEdit>(w, "txtBkgndImage")->text(), trimmed);
        QCOMPARE(keyLine(dir.readConfig(), "bg_image"), ("bg_image=" + trimmed).toUtf8());
        // The images folder is made even when there is no image to copy.
        QVERIFY(QFileInfo(output + "/images").isDir());
        if (copied)
            QCOMPARE(dir.readFile("out/images/bg.jpg"), picture);
        else
            QVERIFY(!QFile::exists(copy));
        QVERIFY(os.messageBoxes.isEmpty());
    }

    // A link planted where the copy goes (a shared output folder) is replaced by
    // the copy; the file it points to keeps its bytes, and no file appears where
    // a dangling link points.
    void linkInTheImagesFolderIsReplaced_data()
    {
        QTest::addColumn<QString>("linkTo"); // in the program directory
        QTest::newRow("another file") << "shared/index.html";
        QTest::newRow("dangling") << "shared/nothing.html";
        // With this link a copy written through it would land on its own source, so the chosen
        // image is at risk and not just some other file.
        QTest::newRow("the chosen image") << "pictures/bg.jpg";
    }
    void linkInTheImagesFolderIsReplaced()
    {
        QFETCH(QString, linkTo);
        FakePlatform os;
        TestProgramDir dir;
        const QByteArray picture("\xFF\xD8 picture bytes", 17);
        dir.writeFile("pictures/bg.jpg", picture);
        dir.writeFile("shared/index.html", "the page another program serves");
        // The folder has to exist before a link can be made in it.
        QVERIFY(QDir().mkpath(dir.file("out/images")));
        // QFile::link() takes the target first and the link second; the target need not exist,
        // which is how the dangling row works.
        QVERIFY(QFile::link(dir.file(linkTo), dir.file("out/images/bg.jpg")));
        dir.writeConfig("[HTML]\r\n");
        auto w = dir.openWindow(false);
        named<QLineEdit>(w, "txtDestPath")->setText(dir.file("out"));
        named<QLineEdit>(w, "txtBkgndImage")->setText(dir.file("pictures/bg.jpg"));
        QVERIFY(w->settingsIo()->saveSettings());

        QVERIFY(!QFileInfo(dir.file("out/images/bg.jpg")).isSymLink());
        QCOMPARE(dir.readFile("out/images/bg.jpg"), picture);
        QCOMPARE(dir.readFile("pictures/bg.jpg"), picture);
        QCOMPARE(dir.readFile("shared/index.html"), QByteArray("the page another program serves"));
        QVERIFY(!QFileInfo::exists(dir.file("shared/nothing.html")));
        // Hidden entries are listed too, so a temporary file left behind by the replacement would
        // show up.
        QCOMPARE(QDir(dir.file("out/images")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"bg.jpg"});
        QVERIFY(os.messageBoxes.isEmpty());
    }

    // Another program edits the file between the load and a save: the save asks
    // first, in a box naming the file, and does what the answer says.
    void fileChangedOnDiskIsNotOverwrittenUnasked_data()
    {
        QTest::addColumn<int>("answer"); // index of the button chosen
        QTest::newRow("Save Anyway") << 0;
        QTest::newRow("Reload") << 1;
        QTest::newRow("Cancel") << 2;
    }
    void fileChangedOnDiskIsNotOverwrittenUnasked()
    {
        QFETCH(int, answer);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Game]\r\nmin_kills=10\r\n[Logs]\r\nnumber_of_logs=1\r\nlogpath0=old.log\r\n");
        auto w = dir.openWindow(false);
        // The window's own saves change the file's bytes too: no question then.
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(os.choiceBoxes.isEmpty());

        // With this edit pending, a reload has something to lose and must ask a second time.
        named<QLineEdit>(w, "txtMinKills")->setText("77"); // not saved yet
        const QByteArray theirs = "[Game]\r\nmin_kills=20\r\n[Logs]\r\nnumber_of_logs=2\r\n"
                                  "logpath0=a.log\r\nlogpath1=b.log\r\n[Theirs]\r\nx=1\r\n";
        dir.writeConfig(theirs);
        os.choiceAnswers << answer;
        if (answer == 1)
            os.choiceAnswers << 1; // the reload drops the edit: Discard
        const bool saved = w->settingsIo()->saveSettings();

        // Reload leads to two boxes, the changed file and then the unsaved edit; the other answers
        // lead to one.
        QCOMPARE(os.choiceBoxes.size(), answer == 1 ? 2 : 1);
        if (answer == 1)
            QCOMPARE(os.choiceBoxes[1].title, QStringLiteral("Unsaved Changes"));
        const FakePlatform::ChoiceBoxCall &box = os.choiceBoxes[0];
        QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
        QCOMPARE(box.choices, (QStringList{"Save Anyway", "Reload", "Cancel", "Show Changes..."}));
        // Index 2 is Cancel, so dismissing the box with Escape leaves both the file and the edits
        // alone.
        QCOMPARE(box.escapeChoice, 2);
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(dir.configPath())), qPrintable(box.text));
        QVERIFY2(box.text.contains("dropped"), qPrintable(box.text));
        QVERIFY(os.messageBoxes.isEmpty());
        // Only Save Anyway counts as saved; callers rely on false to mean that the file was not
        // written.
        QCOMPARE(saved, answer == 0);
        const QByteArray onDisk = dir.readConfig();
        if (answer == 0) {
            QVERIFY(onDisk.contains("\r\nmin_kills=77\r\n"));
            // Even when saving over the change, the save works from the file now on disk: the
            // other program's section stays, while the window's own keys get the window's values.
            QVERIFY(onDisk.contains("[Theirs]\r\nx=1\r\n"));
            QCOMPARE(w->statusText(), QStringLiteral("Configuration Saved."));
        } else {
            QCOMPARE(onDisk, theirs);
        }
        QCOMPARE(named<QLineEdit>(w, "txtMinKills")->text(), QString(answer == 1 ? "20" : "77"));
        // After a reload the list holds the two new entries alone; they replace old.log and are
        // not added to it.
        QCOMPARE(listTexts(named<QListWidget>(w, "lstLogFiles")),
                 (answer == 1 ? QStringList{"a.log", "b.log"} : QStringList{"old.log"}));

        // Saved over or reloaded, the file is the window's again; cancelled, it is not.
        const qsizetype asked = os.choiceBoxes.size();
        // An answer is at hand in case the question comes again, as it should after Cancel. In the
        // other two cases it is left unused.
        os.choiceAnswers << 2;
        w->settingsIo()->saveSettings();
        QCOMPARE(os.choiceBoxes.size(), asked + (answer == 2 ? 1 : 0));
    }

    // Create Stats and Print save first; after Reload or Cancel they stop there.
    void commandsStopWhenTheChangedFileIsNotSaved_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        for (const char *command : {"Create Stats", "Print"}) {
            QTest::addRow("%s, Reload", command) << QString(command) << 1;
            // Either answer must stop the command, as neither leaves the window's settings in the
            // file.
            QTest::addRow("%s, Cancel", command) << QString(command) << 2;
        }
    }
    void commandsStopWhenTheChangedFileIsNotSaved()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Game]\r\nmin_kills=10\r\n");
        auto w = dir.openWindow(false);
        // Changed right after the load and with no edit in the window, so Reload has nothing to
        // discard and one box is expected for either answer.
        dir.writeConfig("[Game]\r\nmin_kills=20\r\n");
        os.choiceAnswers << answer;
        if (command == "Print")
            w->printCommand()->printSettings();
        else
            w->statsRunner()->createStats();

        QCOMPARE(os.choiceBoxes.size(), 1);
        QCOMPARE(dir.readConfig(), QByteArray("[Game]\r\nmin_kills=20\r\n"));
        QVERIFY(os.printedFiles.isEmpty());
        // The command must stop before it starts any work, so neither a run nor its status text
        // may show.
        QVERIFY(!w->statsRunner()->isBusy());
        QVERIFY(w->statusText() != QStringLiteral("Generating Statistics..."));
        QVERIFY(os.messageBoxes.isEmpty());
    }
};

QTEST_MAIN(TestSettingsSave)
#include "tst_settings_save.moc"
