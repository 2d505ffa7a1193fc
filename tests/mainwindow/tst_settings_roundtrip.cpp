/*
 * Checks that a configuration file survives the trip through the main window: load, save, load
 * again. Each test writes a config into a TestProgramDir, opens a window on it, saves through
 * SettingsIo and reads the bytes back from disk. loadSaveLoad compares a whole file with Expected,
 * and the controls of two windows through snapshot(); the other tests follow single values that
 * are long, shortened, quoted or paths. FakePlatform records the message boxes a save would raise.
 * The config has to be on disk before the window opens, because the window reads it then.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "controls/ColorButton.h"
#include "mainwindow/LongValueBox.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "tools/ClipboardCommands.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A file as an administrator keeps it: comments inside owned sections, a
// section of their own with commas and quotes, headers in any case, blanks
// before "=", "/" in the paths, bytes that are no valid UTF-8, an engine option
// the window does not show.
const QByteArray Fixture = "; Scorekeep configuration, edited by hand\r\n"
                           "[main]\r\n"
                           "// paths, relative to the program\r\n"
                           "src_path=./templates\r\n"
                           "dest_path = ./output/\r\n"
                           "db_path=./database\r\n"
                           "limit_overall_killtables=1\r\n"
                           "players_min_time=900\r\n"
                           "players_min_games=2\r\n"
                           "players_min_kills=2\r\n"
                           "time_format=%X %x\r\n"
                           "use_cust_rank=1\r\n"
                           "cust_rank_start=1000\r\n"
                           "cust_rank_template=r\xE9sum\xE9.htmlt\r\n"
                           "use_db=0\r\n"
                           "use_main_log=6\r\n"
                           "use_logparser_log=13\r\n"
                           "use_templateparser_log=13\r\n"
                           "use_customrank_log=5\r\n"
                           "new_engine_option=5\r\n"
                           "\r\n"
                           "[Servers]\r\n"
                           "list=alpha, \"beta\", 'gamma'\r\n"
                           " spaced = a , b\r\n"
                           "\r\n"
                           "[LOGS]\r\n"
                           "number_of_logs=2\r\n"
                           "logpath0=games.log\r\n"
                           "logtype0=1000\r\n"
                           "logpath1=C:\\q3\\baseq3\\other, log.log\r\n"
                           "logtype1=1000\r\n"
                           "logpath2=stale.log\r\n"
                           "[Game]\r\n"
                           "min_players=2\r\n"
                           "min_time=21\r\n"
                           "min_kills=10\r\n"
                           "game_complete=1\r\n"
                           "game_last_placed=3\r\n"
                           "[Html]\r\n"
                           "text_color=yellow\r\n"
                           "link_color=#0000ff\r\n"
                           "vlink_color=#FF0000\r\n"
                           "alink_color=#00FF00\r\n"
                           "bg_color=black\r\n"
                           "bg_image=\r\n"
                           "file_ext=htm\r\n"
                           "name0=#FFFFFF\r\nname1=#FF0000\r\nname2=#00FF00\r\nname3=#FFFF00\r\nname4=#0000FF\r\n"
                           "name5=#00FFFF\r\nname6=#FF00FF\r\nname7=#FFFFFF\r\nname8=#FFFFFF\r\nname9=white\r\n"
                           "[Kill Tables]\r\n"
                           "hilite_levels=2\r\n"
                           "hilite_minhilite=4\r\n"
                           "hilite_level0=100\r\n"
                           "hilite_color0=#00ff00\r\n"
                           "hilite_level1=50\r\n"
                           "hilite_color1=#804020\r\n"
                           "column0=#202020\r\n"
                           "column1=#404040\r\n"
                           "column2=#606060\r\n"
                           "[templates]\r\n"
                           "main_templates_number=1\r\n"
                           "main_template0=stats\r\n"
                           "map_templates_number=0\r\n"
                           "game_templates_number=1\r\n"
                           "game_template0=game\r\n"
                           "gamelist_template=gamelist\r\n"
                           "gamelist_loop_template=gamelistloop\r\n"
                           "lastgame_template=lastgame\r\n"
                           "player_template=player\r\n"
                           "[USER VARS]\r\n"
                           "; site settings\r\n"
                           "title = My Stats\r\n"
                           "owner  =Ludo, \"the admin\"\r\n"
                           "M\xFC"
                           "ller=\xFF\xFE\r\n";

// What one save makes of Fixture. In a section the window owns, the lines it does not know come
// first, then its own keys in its own order, so new_engine_option moves above src_path. [Servers]
// keeps its lines as written, the blank before "spaced" too. Headers keep their case and stand
// after two line breaks. logpath2 goes because number_of_logs is 2, yellow becomes #FFFF00 and htm
// gains its dot, while hilite_color0 keeps its lower-case digits. The bytes that are no valid
// UTF-8 come out unchanged.
const QByteArray Expected = "; Scorekeep configuration, edited by hand\r\n"
                            "\r\n\r\n[main]\r\n"
                            "// paths, relative to the program\r\n"
                            "new_engine_option=5\r\n"
                            "limit_overall_killtables=1\r\n"
                            "players_min_time=900\r\n"
                            "players_min_games=2\r\n"
                            "players_min_kills=2\r\n"
                            "time_format=%X %x\r\n"
                            "use_cust_rank=1\r\n"
                            "cust_rank_start=1000\r\n"
                            "cust_rank_template=r\xE9sum\xE9.htmlt\r\n"
                            "src_path=./templates\r\n"
                            "dest_path=./output/\r\n"
                            "db_path=./database\r\n"
                            "use_db=0\r\n"
                            "use_main_log=6\r\n"
                            "use_logparser_log=13\r\n"
                            "use_templateparser_log=13\r\n"
                            "use_customrank_log=5\r\n"
                            "\r\n\r\n[Servers]\r\n"
                            "list=alpha, \"beta\", 'gamma'\r\n"
                            " spaced = a , b\r\n"
                            "\r\n\r\n[LOGS]\r\n"
                            "number_of_logs=2\r\n"
                            "logpath0=games.log\r\n"
                            "logtype0=1000\r\n"
                            "logpath1=C:\\q3\\baseq3\\other, log.log\r\n"
                            "logtype1=1000\r\n"
                            "\r\n\r\n[Game]\r\n"
                            "min_players=2\r\n"
                            "min_time=21\r\n"
                            "min_kills=10\r\n"
                            "game_complete=1\r\n"
                            "game_last_placed=3\r\n"
                            "\r\n\r\n[Html]\r\n"
                            "text_color=#FFFF00\r\n"
                            "link_color=#0000FF\r\n"
                            "vlink_color=#FF0000\r\n"
                            "alink_color=#00FF00\r\n"
                            "bg_color=#000000\r\n"
                            "bg_image=\r\n"
                            "file_ext=.htm\r\n"
                            "name0=#FFFFFF\r\nname1=#FF0000\r\nname2=#00FF00\r\nname3=#FFFF00\r\nname4=#0000FF\r\n"
                            "name5=#00FFFF\r\nname6=#FF00FF\r\nname7=#FFFFFF\r\nname8=#FFFFFF\r\nname9=#FFFFFF\r\n"
                            "\r\n\r\n[Kill Tables]\r\n"
                            "hilite_levels=2\r\n"
                            "hilite_minhilite=4\r\n"
                            "hilite_level0=100\r\n"
                            "hilite_color0=#00ff00\r\n"
                            "hilite_level1=50\r\n"
                            "hilite_color1=#804020\r\n"
                            "column0=#202020\r\n"
                            "column1=#404040\r\n"
                            "column2=#606060\r\n"
                            "\r\n\r\n[templates]\r\n"
                            "main_templates_number=1\r\n"
                            "main_template0=stats\r\n"
                            "map_templates_number=0\r\n"
                            "game_templates_number=1\r\n"
                            "game_template0=game\r\n"
                            "gamelist_template=gamelist\r\n"
                            "gamelist_loop_template=gamelistloop\r\n"
                            "lastgame_template=lastgame\r\n"
                            "player_template=player\r\n"
                            "\r\n\r\n[USER VARS]\r\n"
                            "; site settings\r\n"
                            "title=My Stats\r\n"
                            "owner=Ludo, \"the admin\"\r\n"
                            "M\xFC"
                            "ller=\xFF\xFE\r\n";

// Every setting control's state, by name.
QMap<QString, QString> snapshot(const frmMain &w)
{
    // The object name is the key, so two controls of the same name would leave only the later
    // one's state in the map.
    QMap<QString, QString> state;
    // Line edits without a name would all land on the empty key and overwrite each other, so they
    // are left out.
    for (const QLineEdit *e : w.findChildren<QLineEdit *>())
        if (!e->objectName().isEmpty())
            state[e->objectName()] = e->text();
    for (const QCheckBox *c : w.findChildren<QCheckBox *>())
        state[c->objectName()] = c->isChecked() ? "1" : "0";
    // Colours are compared as numbers, so yellow in the first file and #FFFF00 in the saved one
    // count as the same state.
    for (const ColorButton *b : w.findChildren<ColorButton *>())
        state[b->objectName()] = QString::number(b->colorNumber());
    // The entries are joined in list order, so a changed order shows up as a difference just as a
    // changed text does.
    for (const QListWidget *l : w.findChildren<QListWidget *>())
        state[l->objectName()] = listTexts(l).join(QLatin1Char('\n'));
    // Each row becomes one line with "=" between its columns, in row order.
    for (const QTreeWidget *t : w.findChildren<QTreeWidget *>())
        state[t->objectName()] = rowTexts(t, QLatin1Char('=')).join(QLatin1Char('\n'));
    return state;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot named like another with _data added
// supplies that test's rows. The tests share no members, so each one builds its own platform,
// directory and windows and can run alone.
class TestSettingsRoundTrip : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the tests, so both helpers have run by the time the
    // first window opens.
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    // Two windows are needed: the first shows what the hand-written file loads as, the second what
    // the saved file loads as. Equal snapshots mean that the save lost no setting, even where the
    // bytes differ.
    void loadSaveLoad()
    {
        // Declared before the directory and the windows, so it is destroyed after them and is
        // still there while a window closes.
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(Fixture);
        auto first = dir.openWindow(false);
        // Taken before the save, because a save may write into a box, as it does with the
        // background image.
        const QMap<QString, QString> loaded = snapshot(*first);
        QVERIFY(first->settingsIo()->saveSettings());
        QCOMPARE(first->statusText(), QStringLiteral("Configuration Saved."));
        // A byte for byte comparison: line ends, blank lines and the order of keys count as well
        // as the values.
        QCOMPARE(dir.readConfig(), Expected);
        QVERIFY(os.messageBoxes.isEmpty());

        auto second = dir.openWindow(false);
        // Not const, because take() below removes an entry from it.
        QMap<QString, QString> reloaded = snapshot(*second);
        // The extension is the one setting meant to differ: htm was loaded, .htm was written. It
        // is checked by itself and taken out of both maps, so that all the rest can be compared in
        // one step.
        QCOMPARE(reloaded.take("txtFileExtension"), QStringLiteral(".htm")); // gained in the file
        QCOMPARE(loaded.value("txtFileExtension"), QStringLiteral("htm"));
        QMap<QString, QString> expected = loaded;
        expected.remove("txtFileExtension");
        QCOMPARE(reloaded, expected);

        // A second save changes nothing more.
        QVERIFY(second->settingsIo()->saveSettings());
        QCOMPARE(dir.readConfig(), Expected);
    }

    // A value longer than a text box or a list takes by default comes back from a
    // load and a save with the same bytes, and from the next load and save again.
    void longValuesComeBackWhole_data()
    {
        QTest::addColumn<QByteArray>("before"); // the lines before the value's key line
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("text box") << QByteArray("[Main]\r\n") << QByteArray("time_format");
        QTest::newRow("template text box") << QByteArray("[TEMPLATES]\r\n") << QByteArray("player_template");
        QTest::newRow("user variable") << QByteArray("[USER VARS]\r\n") << QByteArray("long");
        // The count has to stand before the entry, as the list takes its entries from the file
        // only up to number_of_logs; with 1, logpath0 is the one entry.
        QTest::newRow("list box entry") << QByteArray("[Logs]\r\nnumber_of_logs=1\r\n") << QByteArray("logpath0");
        // A row of this list is a level and a colour, so the long colour gets a level to go with
        // it.
        QTest::newRow("list view entry") << QByteArray("[KILL TABLES]\r\nhilite_levels=1\r\nhilite_level0=5\r\n")
                                         << QByteArray("hilite_color0");
    }
    void longValuesComeBackWhole()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, key);
        // The value grows in pieces until it has at least 40000 characters, above the 32767 that a
        // QLineEdit holds unless told otherwise. Each piece ends in the length reached before it,
        // first 5 for "first", so a lost or doubled piece cannot go unnoticed. Quotes, semicolons,
        // commas and equals signs are in it because a config reader could stop or split at them.
        QByteArray value = "first";
        while (value.size() < 40000)
            value += " %X <td>\"q\"; a=b, " + QByteArray::number(value.size());
        // The line breaks on both sides make this match a complete line; a value cut short or with
        // something added would not be found.
        const QByteArray line = "\r\n" + key + '=' + value + "\r\n";
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(before + key + '=' + value + "\r\n");
        auto w = dir.openWindow(false);
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(dir.readConfig().contains(line));

        // The second window starts from what the first one saved, so a loss that appears only on
        // rereading the program's own output is found too.
        auto again = dir.openWindow(false);
        QVERIFY(again->settingsIo()->saveSettings());
        QVERIFY(dir.readConfig().contains(line));
        QVERIFY(os.messageBoxes.isEmpty());
    }

    // A value too long for a text box to lay out shows shortened in a read-only
    // box, and the save writes it whole, also after an attempt to paste into it;
    // a value at the limit stays in the box, editable.
    void hugeTextBoxValuesStayWhole_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("length");
        // One character more than the limit is the smallest length that has to be shortened; the
        // row at the limit itself checks the other side of the boundary.
        const int over = LongValueBox::Limit + 1;
        QTest::newRow("text over the limit")
            << QByteArray("[Main]\r\n") << QByteArray("time_format") << "txtTimeFormat" << over;
        // Qt Test checks the type of each value against its column, so the limit is cast to the
        // int that the length column holds.
        QTest::newRow("text at the limit")
            << QByteArray("[Main]\r\n") << QByteArray("time_format") << "txtTimeFormat" << int(LongValueBox::Limit);
        QTest::newRow("number over the limit")
            << QByteArray("[Game]\r\n") << QByteArray("min_kills") << "txtMinKills" << over;
        QTest::newRow("path over the limit")
            << QByteArray("[Main]\r\n") << QByteArray("src_path") << "txtSrcPath" << over;
        // The extension normally gains a dot when saved. The test value starts with one, so this
        // row can expect its text back unchanged like the others.
        QTest::newRow("extension over the limit")
            << QByteArray("[Html]\r\n") << QByteArray("file_ext") << "txtFileExtension" << over;
        QTest::newRow("template over the limit")
            << QByteArray("[TEMPLATES]\r\n") << QByteArray("player_template") << "txtPLayerTemplate" << over;
    }
    void hugeTextBoxValuesStayWhole()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, key);
        QFETCH(QString, box);
        QFETCH(int, length);
        // The leading dot serves the extension row. Neither this start nor the pieces added below
        // hold a slash or backslash, so the path row has no separators that a load could convert.
        QByteArray value = ".first";
        while (value.size() < length)
            value += " %X <td>\"q\"; a=b, " + QByteArray::number(value.size());
        // The loop may overshoot, so the value is cut to one less than the wanted length, and the
        // closing letter brings it to exactly that length.
        value.truncate(length - 1);
        value += 'z'; // blanks at either end are not part of a value
        const QByteArray line = "\r\n" + key + '=' + value + "\r\n";
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig(before + key + '=' + value + "\r\n");
        auto w = dir.openWindow(false);
        QLineEdit *field = named<QLineEdit>(w, box);
        // Strictly greater: a value of exactly Limit characters is still shown in full.
        const bool shortened = length > LongValueBox::Limit;
        if (shortened) {
            // The box shows the first ShownLength characters and then one ellipsis character,
            // U+2026.
            QCOMPARE(field->text(), QString::fromLatin1(value.left(LongValueBox::ShownLength)) + QChar(0x2026));
            QVERIFY(field->isReadOnly());
            // The tooltip gives the full length in the form of the default locale, so the expected
            // number is formatted the same way, digit grouping included.
            QVERIFY2(field->toolTip().contains(QLocale().toString(length)), qPrintable(field->toolTip()));
            QVERIFY(field->toolTip().contains(QStringLiteral("scorekeep.cfg")));
            // The paste goes through the program's own command with all the text selected, which
            // in an editable box would replace everything. The saved line further down shows that
            // the whole value outlasted it.
            QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
            field->selectAll();
            ClipboardCommands::paste(field);
        } else {
            QCOMPARE(field->text(), QString::fromLatin1(value));
            QVERIFY(!field->isReadOnly());
        }
        // The box holds only the shortened text here, so the full line in the file shows that the
        // save did not take the value from what is displayed.
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(dir.readConfig().contains(line));
        QCOMPARE(field->isReadOnly(), shortened); // the save leaves the box as it was
        QVERIFY(os.messageBoxes.isEmpty());
    }

    // The save trims the background image's value and writes it back into its
    // box; a quoted value with a leading blank comes back whole, trimmed, also
    // when the box shows it shortened.
    void imageWithLeadingBlankSavedWhole_data()
    {
        QTest::addColumn<int>("length");
        // Trimming takes away one blank and leaves 2 * Limit characters, so the value is over the
        // limit both before and after the save.
        QTest::newRow("over the limit") << 2 * LongValueBox::Limit + 1;
        QTest::newRow("short") << 40;
    }
    void imageWithLeadingBlankSavedWhole()
    {
        QFETCH(int, length);
        // For length 40 the start has 12 characters and each round adds three, such as /12 and
        // /15, until there are 42. The cut to 36 and the four characters of .jpg give exactly 40,
        // or 39 once the blank is trimmed.
        QByteArray value = " images/back";
        while (value.size() < length)
            value += "/" + QByteArray::number(value.size());
        value.truncate(length - 4);
        value += ".jpg";
        const QByteArray trimmed = value.mid(1);
        FakePlatform os;
        TestProgramDir dir;
        // The quotes keep the leading blank in the loaded value; without them the blank would not
        // be part of it. The save writes the trimmed value without quotes.
        dir.writeConfig("[Html]\r\nbg_image=\"" + value + "\"\r\n");
        auto w = dir.openWindow(false);
        QLineEdit *field = named<QLineEdit>(w, "txtBkgndImage");
        const bool shortened = length > LongValueBox::Limit;
        QCOMPARE(field->isReadOnly(), shortened);

        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(dir.readConfig().contains("\r\nbg_image=" + trimmed + "\r\n"));
        // Writing the trimmed value back must not turn a shortened box into an editable one, nor
        // the other way round.
        QCOMPARE(field->isReadOnly(), shortened);
        if (!shortened)
            QCOMPARE(field->text(), QString::fromLatin1(trimmed));
        // What the box holds now saves the same again.
        QVERIFY(w->settingsIo()->saveSettings());
        // The first save changed the box, so this one checks that the text or the whole value kept
        // behind it is still right.
        QVERIFY(dir.readConfig().contains("\r\nbg_image=" + trimmed + "\r\n"));
        QVERIFY(os.messageBoxes.isEmpty());
    }

    void foreignSeparatorsComeBackNative()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\nsrc_path=.\\templates\r\ndest_path=.\\out\\\r\ndb_path=db\\x\r\n");
        auto w = dir.openWindow(false);
        QVERIFY(w->settingsIo()->saveSettings());
        const QByteArray saved = dir.readConfig();
        const QString native = QDir::separator();
        for (const QString &line : {"src_path=." + native + "templates", "dest_path=." + native + "out" + native,
                                    "db_path=db" + native + "x"})
            QVERIFY2(saved.contains((line + "\r\n").toLatin1()), qPrintable(line));
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because a class with Q_OBJECT is declared in this .cpp file, and its generated code needs
// that declaration.
QTEST_MAIN(TestSettingsRoundTrip)
#include "tst_settings_roundtrip.moc"
