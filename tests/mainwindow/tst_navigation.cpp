/*
 * Drives the main window's tab widget by mouse, mnemonic, View menu, arrow keys and Ctrl+Tab, and
 * checks that the page index, the status text and the checked View entries stay in step. The
 * window comes from WindowFixture: init opens a new one before each test function and data row and
 * cleanup closes it, so no test inherits another's tab or marks. Tab numbers index both TabEntries
 * and the expected texts, which ties the checks to the tab order.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "WindowFixture.h"

#include "mainwindow/TabControl.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Object names in tab order, so the index is the tab number. They must match the actions' names
// letter for letter: findChild returns null for an unknown name, and the callers of entry() use
// its result unchecked.
const char *const TabEntries[8] = {"mnuVuewMain",       "mnuViewLogs",      "mnuViewGame",     "mnuViewHTML",
                                   "mnuViewKillTables", "mnuViewTemplates", "mnuViewUserVars", "mnuViewAbout"};

enum class Way { Click, Mnemonic, ViewEntry, ArrowKey, CtrlTab };

} // namespace

Q_DECLARE_METATYPE(Way)

class TestNavigation : public QObject, private WindowFixture {
    Q_OBJECT
private:
    FakePlatform fake;

    QTabWidget *tabs() const { return named<QTabWidget>(window, QStringLiteral("SSTab1")); }
    QAction *entry(int tab) const { return window->findChild<QAction *>(QString::fromLatin1(TabEntries[tab])); }
    // Collects the marks in tab order, so comparing with a one-name list proves both that the
    // right entry is checked and that the other seven are not.
    QStringList checkedEntries() const
    {
        QStringList names;
        for (int i = 0; i < 8; ++i)
            if (entry(i)->isChecked())
                names << entry(i)->objectName();
        return names;
    }

private slots:
    void initTestCase() { isolateUserSettings(); }
    void init() { QVERIFY(open("[Main]\r\n", true)); }
    void cleanup() { close(); }

    void opensOnTheAboutTab()
    {
        QCOMPARE(tabs()->currentIndex(), 7);
        QCOMPARE(checkedEntries(), QStringList{"mnuViewAbout"});
        QCOMPARE(window->statusText(), QStringLiteral("Ready."));
    }

    void everyTabIsReachedEveryWay_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("text");
        const char *texts[8] = {"Main Settings.",         "Quake 3 Arena Logs",    "Qualifying Game Settings",
                                "HTML Settings",          "Kill Table Settings",   "Template Lists",
                                "User Defined Variables", "Ludomark's Rosterpilot"};
        const struct {
            Way way;
            const char *name;
        } ways[] = {{Way::Click, "click"},
                    {Way::Mnemonic, "Alt+letter"},
                    {Way::ViewEntry, "View entry"},
                    {Way::ArrowKey, "arrow key"},
                    {Way::CtrlTab, "Ctrl+Tab"}};
        for (const auto &w : ways)
            for (int tab = 0; tab < 8; ++tab)
                QTest::addRow("%s to %d", w.name, tab) << w.way << tab << QString::fromUtf8(texts[tab]);
    }
    void everyTabIsReachedEveryWay()
    {
        QFETCH(Way, way);
        QFETCH(int, tab);
        QFETCH(QString, text);
        QTabBar *bar = tabs()->tabBar();
        // Start one tab off, on the side the keys move from.
        const bool fromRight = way == Way::ArrowKey && tab == 0;
        // (tab + 7) % 8 is the tab to the left, with wrap: 3 starts from 2, and 0 from 7. Ctrl+Tab
        // wraps from 7 to 0, but the arrow keys stop at the ends, so with them tab 0 is reached
        // from 1 by Left.
        tabs()->setCurrentIndex(fromRight ? 1 : (tab + 7) % 8);
        window->SetStatus(QStringLiteral("before"));
        // Created after the starting tab is set, so that switch is not counted and the route under
        // test must give exactly one signal.
        QSignalSpy changes(tabs(), &QTabWidget::currentChanged);

        switch (way) {
        case Way::Click:
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            break;
        case Way::Mnemonic: {
            const QString caption = bar->tabText(tab);
            // Qt::Key values for letters are the upper-case character codes, so the letter is
            // upper-cased before the cast: g becomes G, 0x47, which is Qt::Key_G.
            const QChar letter = caption.at(caption.indexOf(QLatin1Char('&')) + 1).toUpper();
            QTest::keyClick(window.get(), Qt::Key(letter.unicode()), Qt::AltModifier);
            break;
        }
        case Way::ViewEntry:
            entry(tab)->trigger();
            break;
        case Way::ArrowKey:
            bar->setFocus();
            QTest::keyClick(bar, fromRight ? Qt::Key_Left : Qt::Key_Right);
            break;
        case Way::CtrlTab:
            tabs()->widget(tabs()->currentIndex())->setFocus();
            QTest::keyClick(tabs(), Qt::Key_Tab, Qt::ControlModifier);
            break;
        }

        QCOMPARE(tabs()->currentIndex(), tab);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(window->statusText(), text);
        QCOMPARE(checkedEntries(), QStringList{QString::fromLatin1(TabEntries[tab])});
    }

    void theCurrentTabsEntryChangesNothing_data()
    {
        QTest::addColumn<int>("tab");
        for (int tab : {0, 4, 7})
            QTest::addRow("tab %d", tab) << tab;
    }
    void theCurrentTabsEntryChangesNothing()
    {
        QFETCH(int, tab);
        tabs()->setCurrentIndex(tab);
        // Set after the tab switch, which writes the tab's own text. The message survives only if
        // the two triggers write nothing.
        window->SetStatus(QStringLiteral("Configuration Saved."));
        QSignalSpy changes(tabs(), &QTabWidget::currentChanged);
        // Twice: the second choice would take the mark away in a plain check menu.
        entry(tab)->trigger();
        entry(tab)->trigger();
        QCOMPARE(changes.count(), 0);
        QCOMPARE(window->statusText(), QStringLiteral("Configuration Saved."));
        QCOMPARE(checkedEntries(), QStringList{QString::fromLatin1(TabEntries[tab])});
    }

    void checkTabMenuEntryLeavesOneMark()
    {
        window->controls().tabControl->checkMenuEntry(entry(2));
        window->controls().tabControl->checkMenuEntry(entry(5));
        QCOMPARE(checkedEntries(), QStringList{"mnuViewTemplates"});
    }

    void statusBarEntryInvertsItsMarkOnce()
    {
        auto *mark = window->findChild<QAction *>(QStringLiteral("mnViewStatusBar"));
        auto *bar = window->findChild<QWidget *>(QStringLiteral("StatBar"));
        const bool before = mark->isChecked();
        QSignalSpy toggles(mark, &QAction::toggled);
        mark->trigger();
        QCOMPARE(mark->isChecked(), !before);
        // isVisibleTo asks whether the bar would show if the window did, so the result does not
        // depend on the window being on screen.
        QCOMPARE(bar->isVisibleTo(window.get()), !before);
        QCOMPARE(toggles.count(), 1);
        window->toggleStatusBar();
        QCOMPARE(mark->isChecked(), before);
        QCOMPARE(bar->isVisibleTo(window.get()), before);
        QCOMPARE(toggles.count(), 2);
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
