/*
 * Works the list editors of a real frmMain through their input boxes and buttons, then checks the
 * rows, the text left in the inputs, the dialogs requested and, in two tests, the saved
 * configuration. init() opens a new window for each test function and data row, but the program
 * folder is shared, so what a saving test writes is still there when later windows open. For that
 * reason the tests clear or fill a list before they check its content. Colour choices and message
 * boxes go through FakePlatform, which hands out queued answers and records the requests, so it
 * has to exist before the button is pressed.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"
#include "controls/ColorButton.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestListEditors : public QObject {
    Q_OBJECT
private:
    // Declared before the window, so it is destroyed after it.
    TestProgramDir m_dir;
    std::unique_ptr<frmMain> m_window;

    // Searches the current window at each call. Pointers obtained from it die with the window, so
    // look controls up again after m_window has been replaced.
    template <class T> T *ctl(const QString &name) const { return named<T>(m_window, name); }
    // click() works on a window that is not shown, but does nothing on a disabled button.
    void press(const QString &button) const { ctl<QPushButton>(button)->click(); }

    QStringList entries(const QString &list) const { return listTexts(ctl<QListWidget>(list)); }
    // Each row as "first|second", top row first.
    QStringList rows(const QString &listView) const { return rowTexts(ctl<QTreeWidget>(listView), QLatin1Char('|')); }
    // The reverse of rows(): "b|2" becomes a row with "b" in the first column and "2" in the
    // second, so a text must not contain a further '|'. The view owns the new items, and clear()
    // deletes the old ones.
    void fillRows(const QString &listView, const QStringList &texts) const
    {
        QTreeWidget *view = ctl<QTreeWidget>(listView);
        view->clear();
        for (const QString &text : texts)
            view->addTopLevelItem(new QTreeWidgetItem(text.split(QLatin1Char('|'))));
    }

    // The order of these columns must match the order in which singleListRow() streams its values.
    static void singleListColumns()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("remove");
    }
    static void singleListRow(const char *tag, const char *list, const char *input, const char *add, const char *remove)
    {
        QTest::newRow(tag) << QString::fromLatin1(list) << QString::fromLatin1(input) << QString::fromLatin1(add)
                           << QString::fromLatin1(remove);
    }
    // Serves as the data of two tests, which put the same four editors through adding and
    // removing; each fetches just the columns it needs. Object names are case-sensitive, so
    // "cmdRemovelog" has to keep its small l.
    static void allSingleLists()
    {
        singleListColumns();
        singleListRow("logs", "lstLogFiles", "txtLogFilePath", "cmdAddLog", "cmdRemovelog");
        singleListRow("main templates", "lstTemplates", "txtTemplate", "cmdAddMainTemplate", "cmdRemoveMainTemplate");
        singleListRow("map templates", "lstMapTemplates", "txtMapTemplate", "cmdAddMapTemplate",
                      "cmdRemoveMapTemplate");
        singleListRow("game templates", "lstGameTemplates", "txtGameTemplate", "cmdAddGameTemplate",
                      "cmdRemoveGameTemplate");
    }

private slots:
    void initTestCase()
    {
        // initTestCase() runs once ahead of the first init(), so the user settings are isolated
        // and a configuration file exists before any window opens.
        isolateUserSettings();
        m_dir.writeConfig("[Main]\r\n");
    }
    void init() { m_window = m_dir.openWindow(false); }
    void cleanup() { m_window.reset(); }

    void addTrimsAndPutsOnTop_data() { allSingleLists(); }
    void addTrimsAndPutsOnTop()
    {
        QFETCH(QString, list);
        QFETCH(QString, input);
        QFETCH(QString, add);
        ctl<QListWidget>(list)->clear();
        ctl<QListWidget>(list)->addItems({QStringLiteral("old1"), QStringLiteral("old2")});
        // The blanks on both sides must be gone in the new entry, while the entries already in the
        // list move down unchanged.
        ctl<QLineEdit>(input)->setText(QStringLiteral("  games2.log  "));
        press(add);
        QCOMPARE(entries(list), QStringList({"games2.log", "old1", "old2"}));
        // A successful add empties the input; addNothing() covers the opposite case, where the
        // text stays.
        QCOMPARE(ctl<QLineEdit>(input)->text(), QString());
    }

    void addNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("only spaces") << QStringLiteral("     ");
    }
    void addNothing()
    {
        QFETCH(QString, typed);
        ctl<QListWidget>(QStringLiteral("lstLogFiles"))->clear();
        ctl<QLineEdit>(QStringLiteral("txtLogFilePath"))->setText(typed);
        press(QStringLiteral("cmdAddLog"));
        QCOMPARE(entries(QStringLiteral("lstLogFiles")), QStringList());
        // Even the five blanks are still in the box: an add that does nothing does not tidy up the
        // input either.
        QCOMPARE(ctl<QLineEdit>(QStringLiteral("txtLogFilePath"))->text(), typed);
    }

    void addOrderAndDuplicates()
    {
        ctl<QListWidget>(QStringLiteral("lstLogFiles"))->clear();
        // Each new entry goes to the top, so the list grows as a, then b a, then c b a.
        for (const char *name : {"a.log", "b.log", "c.log"}) {
            ctl<QLineEdit>(QStringLiteral("txtLogFilePath"))->setText(QString::fromLatin1(name));
            press(QStringLiteral("cmdAddLog"));
        }
        QCOMPARE(entries(QStringLiteral("lstLogFiles")), QStringList({"c.log", "b.log", "a.log"}));

        ctl<QListWidget>(QStringLiteral("lstTemplates"))->clear();
        // The same text added twice gives two entries; duplicates are neither refused nor merged.
        for (int i = 0; i < 2; ++i) {
            ctl<QLineEdit>(QStringLiteral("txtTemplate"))->setText(QStringLiteral("stats"));
            press(QStringLiteral("cmdAddMainTemplate"));
        }
        QCOMPARE(entries(QStringLiteral("lstTemplates")), QStringList({"stats", "stats"}));
    }

    void removeSelectedEntry_data() { allSingleLists(); }
    void removeSelectedEntry()
    {
        QFETCH(QString, list);
        QFETCH(QString, input);
        QFETCH(QString, remove);
        QListWidget *box = ctl<QListWidget>(list);
        box->clear();
        box->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        ctl<QLineEdit>(input)->setText(QStringLiteral("typed"));

        // Without a selection nothing happens.
        box->clearSelection();
        press(remove);
        QCOMPARE(entries(list), QStringList({"one", "two", "three"}));

        box->item(1)->setSelected(true);
        press(remove);
        QCOMPARE(entries(list), QStringList({"one", "three"}));
        // No neighbour is selected after the removal, so pressing the button again would take
        // nothing more away.
        QVERIFY(box->selectedItems().isEmpty());
        QCOMPARE(ctl<QLineEdit>(input)->text(), QStringLiteral("typed"));
    }

    void removeSelectedRow_data()
    {
        QTest::addColumn<QString>("listView");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<QStringList>("after");
        const QString levels = QStringLiteral("lvwHiliteLevels");
        const QString vars = QStringLiteral("lvwUserVars");
        QTest::newRow("level, none selected")
            << levels << "cmdRemoveHiLiteLevel" << -1 << QStringList({"a|1", "b|2", "c|3"});
        // The first and last rows are tried as well as none, since a mistake by one in the index
        // shows at the ends.
        QTest::newRow("level, top row") << levels << "cmdRemoveHiLiteLevel" << 0 << QStringList({"b|2", "c|3"});
        QTest::newRow("level, last row") << levels << "cmdRemoveHiLiteLevel" << 2 << QStringList({"a|1", "b|2"});
        QTest::newRow("variable, none selected")
            << vars << "cmdRemoveUserVar" << -1 << QStringList({"a|1", "b|2", "c|3"});
        QTest::newRow("variable, middle row") << vars << "cmdRemoveUserVar" << 1 << QStringList({"a|1", "c|3"});
    }
    void removeSelectedRow()
    {
        QFETCH(QString, listView);
        QFETCH(QString, remove);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        fillRows(listView, {QStringLiteral("a|1"), QStringLiteral("b|2"), QStringLiteral("c|3")});
        QTreeWidget *view = ctl<QTreeWidget>(listView);
        view->clearSelection();
        // topLevelItem(-1) returns null, so the rows without a selection must skip the call.
        if (selected >= 0)
            view->topLevelItem(selected)->setSelected(true);
        // Both input boxes get a text so that the checks at the end can show that removing a row
        // leaves them alone.
        ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"))->setText(QStringLiteral("50"));
        ctl<QLineEdit>(QStringLiteral("txtVariable"))->setText(QStringLiteral("v"));
        press(remove);
        QCOMPARE(rows(listView), after);
        QCOMPARE(ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"))->text(), QStringLiteral("50"));
        QCOMPARE(ctl<QLineEdit>(QStringLiteral("txtVariable"))->text(), QStringLiteral("v"));
    }

    // "after" is the whole list from the top and "levelAfter" the text left in the input. A new
    // level goes above the existing 50, and its colour is stored as # and six upper-case hex
    // digits.
    void addHighlightLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("levelAfter");
        const QStringList old{QStringLiteral("50|#00FF00")};
        QTest::newRow("red for 95") << "95" << true << QColor(255, 0, 0) << QStringList({"95|#FF0000", "50|#00FF00"})
                                    << "";
        // Three different components make their order visible: 0x12, 0x34 and 0x56 must come out
        // as #123456, red first.
        QTest::newRow("mixed colour") << "70" << true << QColor(0x12, 0x34, 0x56)
                                      << QStringList({"70|#123456", "50|#00FF00"}) << "";
        // The level is taken as text, without a check for a number, and the next row shows that it
        // is not trimmed either, unlike the entries of the plain lists.
        QTest::newRow("not a number, as typed")
            << "abc" << true << QColor(0, 0, 255) << QStringList({"abc|#0000FF", "50|#00FF00"}) << "";
        QTest::newRow("spaces kept") << " 90 " << true << QColor(0, 0, 255)
                                     << QStringList({" 90 |#0000FF", "50|#00FF00"}) << "";
        // Here a colour is chosen and confirmed, but without a level no row is made.
        QTest::newRow("empty level, colour dropped") << "" << true << QColor(255, 0, 0) << old << "";
        // Cancelling keeps the typed 95, so the user can press the button again without retyping
        // it.
        QTest::newRow("cancel") << "95" << false << QColor() << old << "95";
        QTest::newRow("empty level, cancel") << "" << false << QColor() << old << "";
    }
    void addHighlightLevel()
    {
        QFETCH(QString, level);
        QFETCH(bool, confirm);
        QFETCH(QColor, chosen);
        QFETCH(QStringList, after);
        QFETCH(QString, levelAfter);
        FakePlatform fake;
        // The cancel rows queue no answer, and the fake dialog then counts as cancelled.
        if (confirm)
            fake.colorAnswers << chosen;
        fillRows(QStringLiteral("lvwHiliteLevels"), {QStringLiteral("50|#00FF00")});
        ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"))->setText(level);
        press(QStringLiteral("Command4"));
        // The dialog opens whatever the box holds, on black before any colour use.
        QCOMPARE(fake.colorRequests, QList<QColor>({QColor(0, 0, 0)}));
        QCOMPARE(rows(QStringLiteral("lvwHiliteLevels")), after);
        QCOMPARE(ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"))->text(), levelAfter);
    }

    // The colour offered is shared between the colour button and the level editor. Three dialogs
    // open: the button offers its own 00AA00 and is cancelled, the first level starts on that same
    // colour and gets 112233, and the second level starts on 112233.
    void highlightLevelDialogStartsOnLastColour()
    {
        FakePlatform fake;
        // Red and blue are both zero in this number, so the test does not depend on which end of
        // it holds red.
        ctl<ColorButton>(QStringLiteral("cmdBGColor"))->setColorNumber(0x00AA00);
        fake.colorAnswers << std::nullopt; // a cancelled colour button still offered its colour
        press(QStringLiteral("cmdBGColor"));
        fake.colorAnswers << QColor(0x11, 0x22, 0x33);
        ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"))->setText(QStringLiteral("80"));
        press(QStringLiteral("Command4"));
        ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"))->setText(QStringLiteral("60"));
        // No answer is left for this press, so it is cancelled; only the colour it started on
        // matters.
        press(QStringLiteral("Command4"));
        QCOMPARE(fake.colorRequests, QList<QColor>({QColor(0, 0xAA, 0), QColor(0, 0xAA, 0), QColor(0x11, 0x22, 0x33)}));
    }

    // There are three outcomes: the row is added, it is refused with a message, or, for an empty
    // value, nothing happens and no message appears. "refused" marks the second outcome only.
    void addUserVariable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("refused");
        const QStringList old{QStringLiteral("first|1")};
        QTest::newRow("appended at the bottom") << "title"
                                                << "My Stats" << QStringList({"first|1", "title|My Stats"}) << false;
        // Name and value keep their outer blanks and the comma. Blanks are ignored only when
        // deciding whether a name is acceptable, as in the refused "  [x" further down.
        QTest::newRow("as typed") << " a "
                                  << " b, c " << QStringList({"first|1", " a | b, c "}) << false;
        QTest::newRow("empty name") << ""
                                    << "x" << old << true;
        QTest::newRow("blanks only") << " \t "
                                     << "x" << old << true;
        QTest::newRow("duplicate name") << "first"
                                        << "2" << QStringList({"first|1", "first|2"}) << false;
        // A bracket, a semicolon or a double slash is refused at the start of a name, where the
        // line would look like a section or a comment; inside a name they are accepted.
        QTest::newRow("bracket inside") << "a[b;c//"
                                        << "1" << QStringList({"first|1", "a[b;c//|1"}) << false;
        QTest::newRow("empty value") << "title"
                                     << "" << old << false;
        QTest::newRow("section-like name") << "[Main]"
                                           << "1" << old << true;
        QTest::newRow("section-like after blanks") << "  [x"
                                                   << "1" << old << true;
        QTest::newRow("semicolon comment") << ";x"
                                           << "1" << old << true;
        QTest::newRow("slash comment") << " //x"
                                       << "1" << old << true;
        // Variables are saved as name=value, so an equals sign in the name would make it unclear
        // where the name ends.
        QTest::newRow("equals sign") << "a=b"
                                     << "1" << old << true;
    }
    void addUserVariable()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QStringList, after);
        QFETCH(bool, refused);
        FakePlatform fake;
        fillRows(QStringLiteral("lvwUserVars"), {QStringLiteral("first|1")});
        ctl<QLineEdit>(QStringLiteral("txtVariable"))->setText(name);
        ctl<QLineEdit>(QStringLiteral("txtValue"))->setText(value);
        press(QStringLiteral("cmdAddUserVar"));
        QCOMPARE(rows(QStringLiteral("lvwUserVars")), after);
        // The list starts with one row, so two expected rows mean that the add went through.
        // "!refused" would not do, because an empty value is neither added nor refused.
        const bool added = after.size() == 2;
        QCOMPARE(ctl<QLineEdit>(QStringLiteral("txtVariable"))->text(), added ? QString() : name);
        QCOMPARE(ctl<QLineEdit>(QStringLiteral("txtValue"))->text(), added ? QString() : value);
        QCOMPARE(fake.messageBoxes.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(fake.messageBoxes[0].buttons, platform::MsgButtons::Ok);
            QVERIFY(!fake.messageBoxes[0].text.isEmpty());
        }
    }

    // A name the editor takes comes back from the file as that name.
    void acceptedNamesRoundTrip()
    {
        FakePlatform fake;
        ctl<QTreeWidget>(QStringLiteral("lvwUserVars"))->clear();
        // Mostly near misses of the refused forms: brackets, semicolons and a double slash after
        // the first character, and a single slash in front. A blank and a non-ASCII letter test
        // how names are written and read back.
        const QStringList names{"title", "a[b;c//d]", "/x", "x y", QStringLiteral("M\u00FCller"), "a;b"};
        for (const QString &name : names) {
            ctl<QLineEdit>(QStringLiteral("txtVariable"))->setText(name);
            // Each value contains its own name, so values attached to the wrong names after
            // loading would be noticed.
            ctl<QLineEdit>(QStringLiteral("txtValue"))->setText(QStringLiteral("v ") + name);
            press(QStringLiteral("cmdAddUserVar"));
        }
        // Checked before saving, so that a refused name fails here and not as a missing row later.
        QVERIFY(fake.messageBoxes.isEmpty());
        QVERIFY(m_window->settingsIo()->saveSettings());
        // The new window is built from the saved file first; the assignment then destroys the old
        // one. The rows checked below can therefore only come from the file.
        m_window = m_dir.openWindow(false);
        QStringList expected;
        for (const QString &name : names)
            expected << name + QStringLiteral("|v ") + name;
        QCOMPARE(rows(QStringLiteral("lvwUserVars")), expected);
    }

    // What the editors leave is what the next save writes, and a refused name never reaches the file.
    void savedAsEdited()
    {
        FakePlatform fake;
        ctl<QListWidget>(QStringLiteral("lstLogFiles"))->clear();
        for (const char *name : {"a.log", "b.log", "c.log"}) {
            ctl<QLineEdit>(QStringLiteral("txtLogFilePath"))->setText(QString::fromLatin1(name));
            press(QStringLiteral("cmdAddLog"));
        }
        ctl<QTreeWidget>(QStringLiteral("lvwHiliteLevels"))->clear();
        // One answer for the single press of Command4 below; it must be queued before that press.
        fake.colorAnswers << QColor(255, 0, 0);
        ctl<QLineEdit>(QStringLiteral("txtMinHiliteLevel"))->setText(QStringLiteral("95"));
        press(QStringLiteral("Command4"));
        ctl<QTreeWidget>(QStringLiteral("lvwUserVars"))->clear();
        // Only the first name is accepted. The other two are refused and stay in the input box
        // until the next setText() replaces them.
        const QStringList names{QStringLiteral("title"), QStringLiteral("a=b"), QStringLiteral("[x]")};
        for (const QString &name : names) {
            ctl<QLineEdit>(QStringLiteral("txtVariable"))->setText(name);
            ctl<QLineEdit>(QStringLiteral("txtValue"))->setText(QStringLiteral("My Stats"));
            press(QStringLiteral("cmdAddUserVar"));
        }
        QVERIFY(m_window->settingsIo()->saveSettings());

        const QByteArray cfg = m_dir.readConfig();
        // Entries are numbered from 0 at the top of the list, so c.log, added last, is logpath0.
        // The lines are looked for one by one, whatever their order in the file.
        for (const char *line : {"logpath0=c.log", "logpath1=b.log", "logpath2=a.log", "hilite_level0=95",
                                 "hilite_color0=#FF0000", "title=My Stats"})
            QVERIFY2(cfg.contains(line), line);
        // An accepted "a=b" would have been written as "a=b=My Stats", which contains this text.
        QVERIFY(!cfg.contains("a=b"));
        QVERIFY(!cfg.contains("[x]"));

        m_window = m_dir.openWindow(false);
        QCOMPARE(rows(QStringLiteral("lvwUserVars")), QStringList({"title|My Stats"}));
        // Loading must not go through the add-on-top path, or the order would come back reversed.
        QCOMPARE(entries(QStringLiteral("lstLogFiles")), QStringList({"c.log", "b.log", "a.log"}));
    }
};

QTEST_MAIN(TestListEditors)
#include "tst_list_editors.moc"
