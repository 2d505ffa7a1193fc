/*
 * Drives the main window's find bar with simulated keys and checks where a search lands. One
 * window, opened from a fixed configuration, serves all the tests, so cleanup() puts the bar back
 * between them. A test types through find(), sends further keys to whatever holds the focus
 * through key(), then reads the focus, the current tab, the tab captions and the result label. The
 * expected counts and rows come from the fixture's text, so the two must change together.
 */
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "mainwindow/TabControl.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// "min_kills" stands in two keys, one under [Main] and one under [Game], which gives
// nextPreviousAndWrap() its two matches on two tabs. Another key or value containing a searched
// text would shift the counts.
const QByteArray Fixture = "[Main]\r\nplayers_min_kills=7\r\ntime_format=%H:%M\r\n"
                           "[Game]\r\nmin_kills=10\r\n"
                           "[TEMPLATES]\r\nmain_templates_number=2\r\nmain_template0=stats\r\n"
                           "main_template1=kills_page\r\n"
                           "[USER VARS]\r\nserver=Frag Arena\r\n";

} // namespace

class TestFindBar : public QObject {
    Q_OBJECT
private:
    TestProgramDir m_dir;
    // Declared after m_dir and so destroyed before it: the window is gone before the directory
    // object it was opened from.
    std::unique_ptr<frmMain> m_window;

    template <class T> T *ctl(const char *name) const { return named<T>(m_window, QString::fromLatin1(name)); }
    QToolBar *bar() const { return ctl<QToolBar>("FindBar"); }
    QLineEdit *findBox() const { return ctl<QLineEdit>("txtFind"); }
    QString result() const { return ctl<QLabel>("lblFindResult")->text(); }
    TabControl *tabs() const { return ctl<TabControl>("SSTab1"); }

    // Ctrl+F, then the text typed into the bar.
    void find(const QString &text) const
    {
        // Sent to the window, not to a control, so it does not matter where the last test left the
        // focus.
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), findBox());
        QTest::keyClicks(findBox(), text);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        m_dir.writeConfig(Fixture);
        m_window = m_dir.openWindow();
        m_window->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks have to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Runs after every test and every data row. When a test ended with Escape the bar is already
    // closed and only the text is cleared.
    void cleanup()
    {
        if (bar()->isVisible())
            ctl<QWidget>("cmdFindClose")->setFocus();
        if (bar()->isVisible())
            QTest::mouseClick(ctl<QWidget>("cmdFindClose"), Qt::LeftButton);
        // keyClicks() in find() types without clearing first, so text left here could mix with the
        // next search.
        findBox()->clear();
    }

    // Return goes to the first match: its tab, the control focused, what matched selected.
    void findsAndGoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("selected");
        // The text matches the key, yet what gets selected is the box's value, 7. An empty last
        // column, as in the next row, means the selection is not checked.
        QTest::newRow("stored key") << "players_min_kills" << 0 << "txtPlayersMinKills"
                                    << "7";
        QTest::newRow("caption") << "database path" << 0 << "txtDbPath" << QString();
        // The search ignores case: "%h:" finds "%H:%M", and only the matching part, "%H:", is
        // selected.
        QTest::newRow("value") << "%h:" << 0 << "txtTimeFormat"
                               << "%H:";
        QTest::newRow("colour value") << "#000000" << 3 << "cmdTextColor" << QString();
    }
    void findsAndGoes()
    {
        QFETCH(QString, text);
        QFETCH(int, tab);
        QFETCH(QString, control);
        QFETCH(QString, selected);
        find(text);
        // Read before Return is pressed: the search already runs while the text is typed.
        QVERIFY2(!result().isEmpty() && result() != QLatin1String("No match"), qPrintable(result()));
        key(Qt::Key_Return);
        QCOMPARE(tabs()->currentIndex(), tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
        auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (box && !selected.isEmpty())
            QCOMPARE(box->selectedText(), selected);
    }

    // List entries and user variables: the row is selected.
    void findsRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        // Rows count from 0, so main_template1 is row 1.
        QTest::newRow("template entry") << "kills_page" << 5 << "lstTemplates" << 1;
        QTest::newRow("user variable's value") << "frag arena" << 6 << "lvwUserVars" << 0;
        QTest::newRow("user variable's name") << "server" << 6 << "lvwUserVars" << 0;
    }
    void findsRows()
    {
        QFETCH(QString, text);
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(int, row);
        find(text);
        key(Qt::Key_Return);
        QCOMPARE(tabs()->currentIndex(), tab);
        // The common base of Qt's list and tree widgets, so one test serves both kinds of list.
        auto *view = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
        QVERIFY(view);
        QCOMPARE(view->objectName(), list);
        QCOMPARE(view->currentIndex().row(), row);
        // Qt keeps the current row and the selected rows apart, so being current does not prove
        // the row is highlighted.
        QVERIFY(view->selectionModel()->isRowSelected(row, QModelIndex()));
    }

    // Matches on several tabs: each tab counts its own; F3 goes on, Shift+F3 back, both wrap.
    void nextPreviousAndWrap()
    {
        find(QStringLiteral("min_kills"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("&Main (1)"));
        QCOMPARE(tabs()->tabText(2), QStringLiteral("&Game (1)"));
        QCOMPARE(tabs()->tabText(5), QStringLiteral("&Templates"));
        // Until Return picks a match the label gives the total; afterwards it gives the place, "1
        // of 2".
        QCOMPARE(result(), QStringLiteral("2 matches"));
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtPlayersMinKills"));
        QCOMPARE(result(), QStringLiteral("1 of 2"));
        key(Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtMinKills"));
        QCOMPARE(tabs()->currentIndex(), 2);
        // From the second and last match F3 wraps to the first; Shift+F3 then wraps back to the
        // second, and once more steps to the first.
        key(Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtPlayersMinKills"));
        key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtMinKills"));
        key(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtPlayersMinKills"));
        QCOMPARE(result(), QStringLiteral("1 of 2"));
    }

    // The bar says so, and Return stays in it.
    void noMatch()
    {
        find(QStringLiteral("no such setting"));
        QCOMPARE(result(), QStringLiteral("No match"));
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), findBox());
        QCOMPARE(tabs()->tabText(0), QStringLiteral("&Main"));
    }

    // Escape at the match closes the bar and leaves the focus there, the tabs as they were.
    void escapeLeavesFocusAtMatch()
    {
        find(QStringLiteral("min_kills"));
        key(Qt::Key_Return);
        key(Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtMinKills"));
        // The focus is in txtMinKills here, so Escape has to work from outside the bar.
        key(Qt::Key_Escape);
        QVERIFY(!bar()->isVisible());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtMinKills"));
        QCOMPARE(tabs()->tabText(2), QStringLiteral("&Game"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("&Main"));
        // Escape in the bar itself closes it too.
        find(QStringLiteral("x"));
        key(Qt::Key_Escape);
        QVERIFY(!bar()->isVisible());
    }
};

QTEST_MAIN(TestFindBar)
#include "tst_find_bar.moc"
