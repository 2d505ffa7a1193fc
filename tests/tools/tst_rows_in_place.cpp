/*
 * Drives the window's lists by keyboard, mouse, buttons and context menus, and compares their rows
 * as text with cells joined by "|". For each test init opens a fresh window on Config and empties
 * the fake's records; cleanup closes it and drops unused answers. Answers for dialogs are queued
 * before the action that opens them, and what was asked is read from the records afterwards. Many
 * tests follow one path: change, undo, redo, save, then read the rows back in a new window.
 */
#include "ContextMenus.h"
#include "FakePlatform.h"
#include "NamedControls.h"
#include "WidgetTexts.h"
#include "WindowFixture.h"

#include "mainwindow/SettingsIo.h"
#include "mainwindow/TabControl.h"
#include "mainwindow/frmMain.h"
#include "tools/RowEditDelegate.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The expected rows throughout are built from this: three logs, and two entries in each of the
// other lists, such as "90|#FF0000" for the first level. Changing an entry here means changing the
// data rows below.
const QByteArray Config = "[Logs]\r\nnumber_of_logs=3\r\nlogpath0=a.log\r\nlogpath1=b.log\r\nlogpath2=c.log\r\n"
                          "[KILL TABLES]\r\nhilite_levels=2\r\nhilite_level0=90\r\nhilite_color0=#FF0000\r\n"
                          "hilite_level1=50\r\nhilite_color1=#00FF00\r\n"
                          "[TEMPLATES]\r\nmain_templates_number=2\r\nmain_template0=main\r\nmain_template1=ranks\r\n"
                          "map_templates_number=2\r\nmap_template0=map\r\nmap_template1=mapplayer\r\n"
                          "game_templates_number=2\r\ngame_template0=game\r\ngame_template1=gameplayer\r\n"
                          "[USER VARS]\r\ntitle=My Stats\r\nowner=admin\r\n";

// The ways to open an editor. With Typing the opening key is itself the first character of the new
// text.
enum class Start { F2, DoubleClick, Typing };

// The three template lists share tab 5, so they are the fallthrough; a list on another tab needs
// its own line here.
int tabOf(const QString &list)
{
    if (list == QLatin1String("lstLogFiles"))
        return 1;
    if (list == QLatin1String("lvwHiliteLevels"))
        return 4;
    if (list == QLatin1String("lvwUserVars"))
        return 6;
    return 5;
}

} // namespace

// Lets Start be stored in a QVariant, as test data columns are. It specialises a Qt template, so
// it has to stand outside the namespace above.
Q_DECLARE_METATYPE(Start)

// The rows of every list edited where they stand, with the rules of the list's
// Add; new rows at the selection; Move in the context menu; and each change
// undone on the list, back to the saved state and its unmarked caption.
class TestRowsInPlace : public QObject, private WindowFixture {
    Q_OBJECT
private:
    // Shared by all tests, so records and queued answers would run on from one to the next if init
    // and cleanup did not empty them.
    FakePlatform fake;

    QAbstractItemView *showList(const QString &name) const
    {
        // The tab comes first: the list must be on the visible page to take the focus and to
        // receive clicks at its rows.
        named<TabControl>(window, QStringLiteral("SSTab1"))->setCurrentIndex(tabOf(name));
        auto *view = named<QAbstractItemView>(window, name);
        view->setFocus();
        return view;
    }
    static QStringList texts(const QAbstractItemView *view)
    {
        // One string for each row in either kind of list; a tree row such as a variable reads
        // "title|My Stats".
        if (auto *entries = qobject_cast<const QListWidget *>(view))
            return listTexts(entries);
        return rowTexts(static_cast<const QTreeWidget *>(view), QLatin1Char('|'));
    }
    static QLineEdit *editorOf(const QAbstractItemView *view, int row, int column)
    {
        // Null when no editor is open at that cell. The tests use this both to reach an editor and
        // to prove that it has closed.
        return qobject_cast<QLineEdit *>(view->indexWidget(view->model()->index(row, column)));
    }
    // Press, release and the second press of a double-click, as a mouse gives them.
    static void doubleClick(QAbstractItemView *view, const QModelIndex &index)
    {
        // visualRect is in viewport coordinates, so the mouse events go to the viewport and not to
        // the view.
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }
    // Opens the row's editor the given way and types over its text; the editor, or null.
    static QLineEdit *typeInto(QAbstractItemView *view, int row, int column, Start how, const QString &typed)
    {
        const QModelIndex index = view->model()->index(row, column);
        // F2 and typing act on the current cell, which makes this necessary before either of them.
        view->setCurrentIndex(index);
        QString rest = typed;
        if (how == Start::F2) {
            QTest::keyClick(view, Qt::Key_F2);
        } else if (how == Start::DoubleClick) {
            doubleClick(view, index);
        } else {
            // The view takes the first key, opens the editor and hands the key on. For "maps2" the
            // view gets "m" and the editor "aps2".
            QTest::keyClicks(view, typed.left(1));
            rest = typed.mid(1);
        }
        QLineEdit *editor = editorOf(view, row, column);
        if (!editor)
            return nullptr;
        // The editor opens with its text selected: what is typed replaces it.
        if (how != Start::Typing)
            QTest::keyClick(editor, Qt::Key_Backspace);
        // At this point the editor is empty or holds just the first character, so an empty text to
        // type really leaves it empty.
        QTest::keyClicks(editor, rest);
        return editor;
    }
    void addThroughBox(const QString &list, const QString &text)
    {
        // Sets the Add boxes directly; the press that follows is what adds the row.
        const auto fill = [this](const char *box, const QString &value) {
            named<QLineEdit>(window, QString::fromLatin1(box))->setText(value);
        };
        const auto press = [this](const char *button) {
            named<QPushButton>(window, QString::fromLatin1(button))->click();
        };
        if (list == QLatin1String("lstLogFiles")) {
            fill("txtLogFilePath", text);
            press("cmdAddLog");
        } else if (list == QLatin1String("lstTemplates")) {
            fill("txtTemplate", text);
            press("cmdAddMainTemplate");
        } else if (list == QLatin1String("lvwHiliteLevels")) {
            // Adding a level asks for a colour, so the answer has to be waiting before the button
            // is pressed. The new row then ends in "#0000FF".
            fake.colorAnswers << QColor(0, 0, 255);
            fill("txtMinHiliteLevel", text);
            press("Command4");
        } else {
            // "n|1" is split into the name "n" and the value "1"; the second call has no end, so a
            // further "|" would stay in the value.
            fill("txtVariable", text.section(QLatin1Char('|'), 0, 0));
            fill("txtValue", text.section(QLatin1Char('|'), 1));
            press("cmdAddUserVar");
        }
    }
    static void undo(QAbstractItemView *view, int times = 1)
    {
        // One key press for each step, sent to the list whose steps are to be taken back.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    }
    // The desktop's first key for Redo.
    static void redo(QAbstractItemView *view, int times = 1)
    {
        // The key differs between desktops, so it is asked of Qt. Only the first of the possible
        // keys is pressed.
        const QKeyCombination keys = QKeySequence(QKeySequence::Redo)[0];
        for (int i = 0; i < times; ++i)
            QTest::keyClick(view, keys.key(), keys.keyboardModifiers());
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }
    void init()
    {
        QVERIFY(open(Config, true));
        // Emptied after the window has opened, so the counts in a test begin with its own actions.
        fake.messageBoxes.clear();
        fake.choiceBoxes.clear();
        fake.openFiles.clear();
        fake.colorRequests.clear();
    }
    void cleanup()
    {
        close();
        // An answer that a failed test left in the queue would otherwise be given to the next
        // test's dialog.
        fake.colorAnswers.clear();
        fake.openFileAnswers.clear();
        fake.choiceAnswers.clear();
    }

    void editedInPlace_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<Start>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after"); // empty: refused, the editor stays open
        QTest::addColumn<int>("boxes");
        const QStringList logs{"a.log", "b2.log", "c.log"};
        // Here the blanks around the text are dropped when it is taken; levels and variable values
        // further down keep theirs in the list.
        QTest::newRow("log, F2, blanks trimmed") << "lstLogFiles" << 1 << 0 << Start::F2 << "  b2.log  " << logs << 0;
        QTest::newRow("main template, double-click")
            << "lstTemplates" << 0 << 0 << Start::DoubleClick << "stats" << QStringList{"stats", "ranks"} << 0;
        QTest::newRow("map template, typing")
            << "lstMapTemplates" << 1 << 0 << Start::Typing << "maps2" << QStringList{"map", "maps2"} << 0;
        QTest::newRow("game template, a duplicate as Add takes it")
            << "lstGameTemplates" << 1 << 0 << Start::F2 << "game" << QStringList{"game", "game"} << 0;
        QTest::newRow("game template, blanks only refused")
            << "lstGameTemplates" << 0 << 0 << Start::F2 << "   " << QStringList() << 0;
        QTest::newRow("level, as typed") << "lvwHiliteLevels" << 1 << 0 << Start::F2 << " 75 "
                                         << QStringList{"90|#FF0000", " 75 |#00FF00"} << 0;
        QTest::newRow("level, empty refused")
            << "lvwHiliteLevels" << 0 << 0 << Start::DoubleClick << "" << QStringList() << 0;
        QTest::newRow("variable name") << "lvwUserVars" << 0 << 0 << Start::Typing << "heading"
                                       << QStringList{"heading|My Stats", "owner|admin"} << 0;
        QTest::newRow("variable name, a duplicate as Add takes it")
            << "lvwUserVars" << 1 << 0 << Start::F2 << "title" << QStringList{"title|My Stats", "title|admin"} << 0;
        // A refused name brings up a message box, while an empty value, an empty level or a blank
        // template is refused without one. That is the 1 or 0 at the end of the row.
        QTest::newRow("variable name with = refused")
            << "lvwUserVars" << 0 << 0 << Start::F2 << "a=b" << QStringList() << 1;
        QTest::newRow("variable name like a section refused")
            << "lvwUserVars" << 1 << 0 << Start::F2 << "[x]" << QStringList() << 1;
        QTest::newRow("variable name empty refused")
            << "lvwUserVars" << 1 << 0 << Start::DoubleClick << "" << QStringList() << 1;
        QTest::newRow("variable value, as typed") << "lvwUserVars" << 1 << 1 << Start::DoubleClick << " x, y "
                                                  << QStringList{"title|My Stats", "owner| x, y "} << 0;
        QTest::newRow("variable value empty refused")
            << "lvwUserVars" << 0 << 1 << Start::F2 << "" << QStringList() << 0;
    }
    void editedInPlace()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(Start, how);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(int, boxes);
        QAbstractItemView *view = showList(list);
        const QStringList before = texts(view);
        QLineEdit *editor = typeInto(view, row, column, how, typed);
        // Refusal comes at Return, not on opening: the editor must open even for a text that will
        // be turned down.
        QVERIFY(editor);
        // Still exactly what was typed, blanks included; trimming happens when the edit is taken.
        QCOMPARE(editor->text(), typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(fake.messageBoxes.size(), boxes);
        if (boxes) {
            QCOMPARE(fake.messageBoxes[0].title, QStringLiteral("User Variables"));
            QCOMPARE(fake.messageBoxes[0].buttons, platform::MsgButtons::Ok);
        }
        // An empty list stands for a refusal, which no accepted row can be confused with, as the
        // lists keep their rows.
        if (after.isEmpty()) {
            // Refused as Add refuses: nothing changes, and the text stays to be mended.
            QCOMPARE(editorOf(view, row, column), editor);
            QCOMPARE(editor->text(), typed);
            QTest::keyClick(editor, Qt::Key_Escape);
            QVERIFY(!editorOf(view, row, column));
            QCOMPARE(texts(view), before);
            // Neither the refused text nor leaving by Escape may count as an edit.
            QVERIFY(!window->settingsIo()->hasUnsavedEdits());
            return;
        }
        QVERIFY(!editorOf(view, row, column));
        QCOMPARE(texts(view), after);
        QTRY_VERIFY(window->isWindowModified());

        // The whole edit is one step, not one for each key. With the rows as saved again, the mark
        // in the caption has to go.
        undo(view);
        QCOMPARE(texts(view), before);
        QTRY_VERIFY(!window->isWindowModified());
        redo(view);
        QCOMPARE(texts(view), after);
        // Variables are stored under their names, so two called "title" cannot both be read back.
        // The duplicate template goes on to the save, because its keys are numbered.
        if (QByteArray(QTest::currentDataTag()).contains("duplicate") && list == QLatin1String("lvwUserVars"))
            return; // the file holds one of the two
        QVERIFY(window->settingsIo()->saveSettings());
        window = dir->openWindow();
        // The file's reader drops the blanks around a value.
        QStringList readBack;
        // For the level this turns " 75 |#00FF00" into "75|#00FF00"; the cells are trimmed one by
        // one, since the blanks stand inside the joined row.
        for (const QString &row : after) {
            QStringList cells = row.split(QLatin1Char('|'));
            for (QString &cell : cells)
                cell = cell.trimmed();
            readBack << cells.join(QLatin1Char('|'));
        }
        // The list is looked up again because view belongs to the window that was open before.
        QCOMPARE(texts(named<QAbstractItemView>(window, list)), readBack);
    }

    // A save by a shortcut or from the menu leaves the focus in the open editor:
    // what is typed there is still part of the save, and of the question on closing.
    void anOpenEditIsPartOfTheSave()
    {
        QAbstractItemView *view = showList(QStringLiteral("lstLogFiles"));
        QLineEdit *editor = typeInto(view, 1, 0, Start::F2, QStringLiteral("typed.log"));
        QVERIFY(editor);
        // No Return was pressed: the save itself has to take the open text into the row, close the
        // editor and write the result.
        QVERIFY(window->settingsIo()->saveSettings());
        QVERIFY(!editorOf(view, 1, 0));
        QCOMPARE(texts(view).value(1), QStringLiteral("typed.log"));
        QVERIFY(!window->isWindowModified());
        window = dir->openWindow();
        QCOMPARE(texts(named<QAbstractItemView>(window, QStringLiteral("lstLogFiles"))).value(1),
                 QStringLiteral("typed.log"));

        view = showList(QStringLiteral("lstLogFiles"));
        QVERIFY(typeInto(view, 0, 0, Start::F2, QStringLiteral("other.log")));
        fake.choiceAnswers << 2; // Cancel
        // The row still differs from the file only by what is in the open editor, so the question
        // appears only if that text is taken first.
        window->close();
        QCOMPARE(fake.choiceBoxes.size(), 1);
        QCOMPARE(fake.choiceBoxes[0].title, QStringLiteral("Unsaved Changes"));
        QVERIFY(window->isVisible());
        // Cancel keeps the window open, and the text taken for the question stays in the list.
        QCOMPARE(texts(view).value(0), QStringLiteral("other.log"));
    }

    void escapeDropsTheTyping()
    {
        QAbstractItemView *view = showList(QStringLiteral("lvwUserVars"));
        QLineEdit *editor = typeInto(view, 0, 1, Start::F2, QStringLiteral("other"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        // The value is as before and, unlike an edit taken back by undo, the typing was at no time
        // part of the row.
        QCOMPARE(texts(view), QStringList({"title|My Stats", "owner|admin"}));
        QVERIFY(!window->settingsIo()->hasUnsavedEdits());
    }

    // From the name to the value and back by Tab, each taken as Return takes it.
    void tabGoesAlongTheRow()
    {
        QAbstractItemView *view = showList(QStringLiteral("lvwUserVars"));
        QLineEdit *name = typeInto(view, 1, 0, Start::F2, QStringLiteral("host"));
        QVERIFY(name);
        // Takes "host" as the name and opens the value of the same row in one go.
        QTest::keyClick(name, Qt::Key_Tab);
        QLineEdit *value = editorOf(view, 1, 1);
        QVERIFY(value);
        QCOMPARE(value->text(), QStringLiteral("admin"));
        // The value opens with "admin" selected, so a single Backspace clears it.
        QTest::keyClick(value, Qt::Key_Backspace);
        QTest::keyClicks(value, QStringLiteral("q3.example"));
        QTest::keyClick(value, Qt::Key_Backtab, Qt::ShiftModifier);
        name = editorOf(view, 1, 0);
        QVERIFY(name);
        // Drops only the name editor that Shift+Tab has just opened; "host" was taken by the first
        // Tab.
        QTest::keyClick(name, Qt::Key_Escape);
        QCOMPARE(texts(view), QStringList({"title|My Stats", "host|q3.example"}));
        // Two steps, value and then name. The editor left by Escape adds none.
        undo(view, 2);
        QCOMPARE(texts(view), QStringList({"title|My Stats", "owner|admin"}));

        // A refused name keeps its editor.
        name = typeInto(view, 0, 0, Start::F2, QStringLiteral("a=b"));
        QTest::keyClick(name, Qt::Key_Tab);
        // The same editor is still there, and the value beside it has not opened: Tab moves on
        // only after the text has been taken.
        QCOMPARE(editorOf(view, 0, 0), name);
        QVERIFY(!editorOf(view, 0, 1));
        QCOMPARE(fake.messageBoxes.size(), 1);
    }

    void logRowChoosesItsFile()
    {
        QAbstractItemView *view = showList(QStringLiteral("lstLogFiles"));
        QLineEdit *editor = typeInto(view, 2, 0, Start::F2, QStringLiteral("typed"));
        QVERIFY(editor);
        // The button is a child of the line edit, so it exists only while the row is being edited.
        auto *browse = editor->findChild<QToolButton *>();
        QVERIFY(browse);
        QCOMPARE(browse->text(), QStringLiteral("..."));

        // A cancel leaves the editor as it was.
        fake.openFileAnswers << std::nullopt;
        browse->click();
        QCOMPARE(editorOf(view, 2, 0), editor);
        QCOMPARE(editor->text(), QStringLiteral("typed"));

        const QString chosen = dir->file(QStringLiteral("logs/server.log"));
        fake.openFileAnswers << chosen;
        browse->click();
        // A chosen file is taken at once, without Return, and replaces the text typed before it.
        QVERIFY(!editorOf(view, 2, 0));
        QCOMPARE(texts(view), QStringList({"a.log", "b.log", QDir::toNativeSeparators(chosen)}));
        // The chooser of the Add box, in the program directory.
        QCOMPARE(fake.openFiles.size(), 2);
        QCOMPARE(fake.openFiles[0].request.title, QStringLiteral("Select Quake 3 Arena Log File"));
        QCOMPARE(fake.openFiles[0].request.initialFolder, dir->path());

        // Typing and choosing were a single edit, so one undo brings back "c.log".
        undo(view);
        QCOMPARE(texts(view), QStringList({"a.log", "b.log", "c.log"}));
    }

    void levelColourFromTheDialog()
    {
        QAbstractItemView *view = showList(QStringLiteral("lvwHiliteLevels"));
        // Column 1 is the colour; it opens the colour dialog where other cells open a text editor.
        const QModelIndex colour = view->model()->index(1, 1);
        view->setCurrentIndex(colour);
        fake.colorAnswers << QColor(0x12, 0x34, 0x56);
        doubleClick(view, colour);
        QCOMPARE(texts(view), QStringList({"90|#FF0000", "50|#123456"}));
        // Stands for a cancelled dialog: the row keeps the colour chosen before.
        fake.colorAnswers << std::nullopt;
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(texts(view), QStringList({"90|#FF0000", "50|#123456"}));
        // Each time the dialog offers the row's colour.
        QCOMPARE(fake.colorRequests, QList<QColor>({QColor(0, 0xFF, 0), QColor(0x12, 0x34, 0x56)}));
        QTRY_VERIFY(window->isWindowModified());
        // One undo returns to the file's colour, which also shows that the cancelled dialog left
        // no step.
        undo(view);
        QCOMPARE(texts(view), QStringList({"90|#FF0000", "50|#00FF00"}));
        QTRY_VERIFY(!window->isWindowModified());
    }

    void newRowsGoWhereTheSelectionIs_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("after");
        // A second row goes below the first new one, not directly below the old selection: a, n1,
        // n2, b, c.
        QTest::newRow("logs, after the selected, in the order typed")
            << "lstLogFiles" << 0 << QStringList{"n1.log", "n2.log"}
            << QStringList{"a.log", "n1.log", "n2.log", "b.log", "c.log"};
        // With nothing selected a log goes to the top, so the later one stands above the earlier.
        // Variables go to the end in that case, as the last row here shows.
        QTest::newRow("logs, on top without a selection") << "lstLogFiles" << -1 << QStringList{"n1.log", "n2.log"}
                                                          << QStringList{"n2.log", "n1.log", "a.log", "b.log", "c.log"};
        QTest::newRow("templates, after the last")
            << "lstTemplates" << 1 << QStringList{"x"} << QStringList{"main", "ranks", "x"};
        QTest::newRow("levels, after the selected")
            << "lvwHiliteLevels" << 0 << QStringList{"70"} << QStringList{"90|#FF0000", "70|#0000FF", "50|#00FF00"};
        QTest::newRow("variables, after the selected")
            << "lvwUserVars" << 0 << QStringList{"n|1"} << QStringList{"title|My Stats", "n|1", "owner|admin"};
        QTest::newRow("variables, at the end without a selection")
            << "lvwUserVars" << -1 << QStringList{"n|1", "m|2"}
            << QStringList{"title|My Stats", "owner|admin", "n|1", "m|2"};
    }
    void newRowsGoWhereTheSelectionIs()
    {
        QFETCH(QString, list);
        QFETCH(int, selected);
        QFETCH(QStringList, added);
        QFETCH(QStringList, after);
        QAbstractItemView *view = showList(list);
        const QStringList before = texts(view);
        // Clears the selection but not the current row, so the rows marked -1 test that the place
        // depends on the selection.
        view->clearSelection();
        if (selected >= 0)
            view->setCurrentIndex(view->model()->index(selected, 0));
        for (const QString &text : added)
            addThroughBox(list, text);
        QCOMPARE(texts(view), after);
        QTRY_VERIFY(window->isWindowModified());

        view->setFocus();
        // Each added row is a step of its own, so two additions need two undos to reach the saved
        // rows.
        undo(view, int(added.size()));
        QCOMPARE(texts(view), before);
        QTRY_VERIFY(!window->isWindowModified());
        redo(view, int(added.size()));
        QCOMPARE(texts(view), after);
        // Saved in the order shown.
        QVERIFY(window->settingsIo()->saveSettings());
        window = dir->openWindow();
        QCOMPARE(texts(named<QAbstractItemView>(window, list)), after);
    }

    void moveInTheContextMenu_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("savedFirst");
        // The first row is moved down, so the key numbered 0 must end up with what was second in
        // Config.
        QTest::newRow("logs") << "lstLogFiles" << QByteArray("logpath0=b.log");
        QTest::newRow("main templates") << "lstTemplates" << QByteArray("main_template0=ranks");
        QTest::newRow("map templates") << "lstMapTemplates" << QByteArray("map_template0=mapplayer");
        QTest::newRow("game templates") << "lstGameTemplates" << QByteArray("game_template0=gameplayer");
        QTest::newRow("highlight levels") << "lvwHiliteLevels" << QByteArray("hilite_level0=50");
    }
    void moveInTheContextMenu()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, savedFirst);
        QAbstractItemView *view = showList(list);
        const QStringList before = texts(view);
        const int last = int(before.size()) - 1;
        // The menu is opened over the first row throughout, while the row to move is set by
        // setCurrentIndex.
        const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
        const QString up = QStringLiteral("Move &Up"), down = QStringLiteral("Move &Down");

        // The entries show their keys.
        QHash<QString, QKeySequence> keys;
        // Queued beforehand because the call that opens the menu returns only after it has closed;
        // the timer fires while the menu is the active popup.
        QTimer::singleShot(0, view, [&keys] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                for (QAction *action : menu->actions())
                    if (action->isShortcutVisibleInContextMenu())
                        keys.insert(action->text(), action->shortcut());
        });
        // On the last row Up must be available and Down not, which is checked below.
        view->setCurrentIndex(view->model()->index(last, 0));
        const QStringList shown = chooseInContextMenu(view->viewport(), at, QString());
        QVERIFY2(shown.contains(up) && shown.contains(down), qPrintable(shown.join(QLatin1Char(','))));
        QCOMPARE(keys.value(up), QKeySequence(Qt::CTRL | Qt::Key_Up));
        QCOMPARE(keys.value(down), QKeySequence(Qt::CTRL | Qt::Key_Down));
        // Nothing below the last row, nothing above the top.
        QVERIFY(lastMenuEntryEnabled(up));
        QVERIFY(!lastMenuEntryEnabled(down));
        view->setCurrentIndex(view->model()->index(0, 0));
        // Choosing Up on the top row must do nothing, and must leave nothing to undo.
        chooseInContextMenu(view->viewport(), at, up);
        QVERIFY(!lastMenuEntryEnabled(up));
        QVERIFY(!lastMenuEntryEnabled(QStringLiteral("&Undo")));
        QCOMPARE(texts(view), before);

        chooseInContextMenu(view->viewport(), at, down);
        // For the logs a, b, c becomes b, a, c, and the current row follows the moved entry to row
        // 1.
        QStringList moved = before;
        moved.move(0, 1);
        QCOMPARE(texts(view), moved);
        QCOMPARE(view->currentIndex().row(), 1);
        QTRY_VERIFY(window->isWindowModified());
        QVERIFY(window->settingsIo()->saveSettings());
        QVERIFY2(dir->readConfig().contains("\r\n" + savedFirst + "\r\n"), savedFirst.constData());

        // Undone from the same menu, the rows stand as the file had them before.
        chooseInContextMenu(view->viewport(), at, QStringLiteral("&Undo"));
        QCOMPARE(texts(view), before);
        // The save came after the move, so undoing it now leads away from the file and the window
        // is marked as changed again.
        QTRY_VERIFY(window->isWindowModified());
    }

    void variablesUndoFromTheirMenu()
    {
        QAbstractItemView *view = showList(QStringLiteral("lvwUserVars"));
        const QStringList before = texts(view);
        const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
        const QString undoEntry = QStringLiteral("&Undo");
        const QStringList shown = chooseInContextMenu(view->viewport(), at, QString());
        QVERIFY2(shown.contains(undoEntry), qPrintable(shown.join(QLatin1Char(','))));
        // Nothing has been changed yet in this window, so the entry is shown but cannot be chosen.
        QVERIFY(!lastMenuEntryEnabled(undoEntry));
        // Read by name: their order is not offered for moving.
        QVERIFY(!shown.contains(QStringLiteral("Move &Up")));

        view->setCurrentIndex(view->model()->index(0, 0));
        named<QPushButton>(window, QStringLiteral("cmdRemoveUserVar"))->click();
        QCOMPARE(texts(view), QStringList({"owner|admin"}));
        // The removed row must come back in its old place before "owner", not at the end.
        chooseInContextMenu(view->viewport(), at, undoEntry);
        QCOMPARE(texts(view), before);
    }

    // Add, move, edit and remove, undone step by step back to the saved rows:
    // the caption's mark and the question on closing follow.
    void undoneBackToTheSavedState()
    {
        QAbstractItemView *view = showList(QStringLiteral("lstLogFiles"));
        const QStringList saved = texts(view);
        // Nothing is selected, so the new row goes on top: new, a, b, c. The move makes it a, new,
        // b, c, and that is why row 1 is edited and then removed.
        addThroughBox(QStringLiteral("lstLogFiles"), QStringLiteral("new.log"));
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QLineEdit *editor = typeInto(view, 1, 0, Start::F2, QStringLiteral("renamed.log"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        named<QPushButton>(window, QStringLiteral("cmdRemovelog"))->click();
        QCOMPARE(texts(view), QStringList({"a.log", "b.log", "c.log"}));
        // Back to the rows as saved, by another way.
        QVERIFY(!window->settingsIo()->hasUnsavedEdits());
        view->setCurrentIndex(view->model()->index(2, 0));
        // The fifth step, which removes "c.log" and makes the list differ from the file.
        named<QPushButton>(window, QStringLiteral("cmdRemovelog"))->click();
        QTRY_VERIFY(window->isWindowModified());

        // The question sees the edits.
        fake.choiceAnswers << 2; // Cancel
        window->close();
        QCOMPARE(fake.choiceBoxes.size(), 1);
        QCOMPARE(fake.choiceBoxes[0].title, QStringLiteral("Unsaved Changes"));
        QVERIFY(window->isVisible());

        view->setFocus();
        // Takes back the fifth step alone, which is enough to clear the mark.
        undo(view);
        QCOMPARE(texts(view), saved);
        QTRY_VERIFY(!window->isWindowModified());
        // The other four lead through changed rows back to the same three logs.
        undo(view, 4);
        QCOMPARE(texts(view), saved);
        window->close();
        // Still the one question from before: the second close went through without asking.
        QCOMPARE(fake.choiceBoxes.size(), 1);
        QVERIFY(!window->isVisible());
    }

    // A load or a reset replaces the rows: no step of before may act on the new ones.
    void aResetForgetsTheSteps()
    {
        QAbstractItemView *view = showList(QStringLiteral("lvwUserVars"));
        // Without a selection there is nothing to remove. The rows compared at the end of the test
        // show that this did no harm.
        named<QPushButton>(window, QStringLiteral("cmdRemoveUserVar"))->click(); // nothing selected
        view->setCurrentIndex(view->model()->index(1, 0));
        named<QPushButton>(window, QStringLiteral("cmdRemoveUserVar"))->click();
        QAbstractItemView *logs = showList(QStringLiteral("lstLogFiles"));
        logs->setCurrentIndex(logs->model()->index(0, 0));
        QTest::keyClick(logs, Qt::Key_Down, Qt::ControlModifier);
        window->settingsIo()->RestoreDefaults();
        // Read after the reset, so the test depends on no particular default rows, just on undo
        // leaving them alone.
        const QStringList defaults = texts(logs);
        undo(logs);
        QCOMPARE(texts(logs), defaults);

        // Brings back both variables from the file. If the removal could still be undone, "owner"
        // would now appear a second time.
        QVERIFY(window->settingsIo()->LoadConfig());
        view = showList(QStringLiteral("lvwUserVars"));
        undo(view);
        QCOMPARE(texts(view), QStringList({"title|My Stats", "owner|admin"}));
    }

    void aHugeValueOpensNoEditor()
    {
        QAbstractItemView *view = showList(QStringLiteral("lvwUserVars"));
        // Put straight into the tree, without the Add boxes, with a value one character above the
        // limit. Config has two variables, so this is row 2.
        static_cast<QTreeWidget *>(view)->addTopLevelItem(
            new QTreeWidgetItem(QStringList{"big", QString(RowEditDelegate::EditableLength + 1, QLatin1Char('x'))}));
        view->setCurrentIndex(view->model()->index(2, 1));
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(!editorOf(view, 2, 1));
        // The limit is for the cell and not the row: the short name beside the huge value can
        // still be edited.
        view->setCurrentIndex(view->model()->index(2, 0));
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(editorOf(view, 2, 0));
    }
};

QTEST_MAIN(TestRowsInPlace)
#include "tst_rows_in_place.moc"
