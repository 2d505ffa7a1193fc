/*
 * Opens the real window on a small configuration and moves the second entry of a list to the top,
 * then back down. Each data row gives the tab, the list and the line that must stand in the saved
 * file. The keys go to the list itself, so order, selection, edit mark and written file are
 * checked in one pass.
 */
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "mainwindow/SettingsIo.h"
#include "mainwindow/TabControl.h"
#include "mainwindow/frmMain.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

// Ctrl+Up and Ctrl+Down move the selected entry of a list whose order the engine
// reads; the save writes the new order and the window counts it as an edit.
class TestListOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    void moves_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("savedFirst");
        QTest::newRow("logs") << 1 << "lstLogFiles" << QByteArray("logpath0=b.log");
        QTest::newRow("map templates") << 5 << "lstMapTemplates" << QByteArray("map_template0=mapplayer");
        QTest::newRow("highlight levels") << 4 << "lvwHiliteLevels" << QByteArray("hilite_level0=90");
    }
    void moves()
    {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QByteArray, savedFirst);
        TestProgramDir dir;
        dir.writeConfig("[Logs]\r\nnumber_of_logs=3\r\nlogpath0=a.log\r\nlogpath1=b.log\r\nlogpath2=c.log\r\n");
        auto w = dir.openWindow();
        w->activateWindow();
        // Focus and shortcuts depend on an active window, so this wait comes before the first key.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        named<TabControl>(w, "SSTab1")->setCurrentIndex(tab);
        auto *view = named<QAbstractItemView>(w, list);
        // Brings both kinds of list to plain strings. Of a tree row only the first cell counts:
        // "90|#FF0000" becomes "90".
        const auto texts = [view] {
            if (auto *entries = qobject_cast<QListWidget *>(view))
                return listTexts(entries);
            QStringList firsts;
            for (const QString &row : rowTexts(static_cast<QTreeWidget *>(view), QLatin1Char('|')))
                firsts << row.section(QLatin1Char('|'), 0, 0);
            return firsts;
        };
        const QStringList before = texts();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
        // The expected order comes from the rows shown at the start: a, b, c turns into b, a, c.
        QStringList moved = before;
        moved.move(1, 0);
        QCOMPARE(texts(), moved);
        QCOMPARE(view->currentIndex().row(), 0);
        QVERIFY(view->selectionModel()->isRowSelected(0, QModelIndex()));
        // Nothing above the top.
        QTest::keyClick(view, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(texts(), moved);
        QTRY_VERIFY(w->isWindowModified());
        QVERIFY(w->settingsIo()->saveSettings());
        // The line breaks on both sides make this match a whole line, not the start of a longer
        // value.
        QVERIFY2(dir.readConfig().contains("\r\n" + savedFirst + "\r\n"), savedFirst);
        // And back down again.
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(texts(), before);
    }
};

QTEST_MAIN(TestListOrder)
#include "tst_list_order.moc"
