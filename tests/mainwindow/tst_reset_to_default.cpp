/*
 * Checks how a setting's default reaches the user: in the tooltip, in the accessible description,
 * and through the reset entries of a control's and a tab's context menu. Each test writes a
 * configuration into its own TestProgramDir, opens a window on it and then works the widgets as a
 * user would. The file must be written before openWindow for its values to be loaded. The helpers
 * at the top hide the differences between kinds of control, so one test body can serve text boxes,
 * check boxes, colour buttons and lists.
 */
#include "ContextMenus.h"
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"
#include "WidgetTexts.h"

#include "controls/ColorButton.h"
#include "mainwindow/LongValueBox.h"
#include "mainwindow/SettingCodecs.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/TabControl.h"
#include "mainwindow/frmMain.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Away from the factory values on the Main, Game, HTML, Kill Tables and Templates tabs.
const QByteArray Changed = "[Main]\r\nplayers_min_time=5\r\nlimit_overall_killtables=0\r\nuse_logparser_log=15\r\n"
                           "[Game]\r\nmin_players=2\r\nmin_time=21\r\nmin_kills=3\r\ngame_complete=1\r\n"
                           "game_last_placed=3\r\n"
                           "[HTML]\r\ntext_color=#FF0000\r\n"
                           "[KILL TABLES]\r\nhilite_levels=1\r\nhilite_level0=10\r\nhilite_color0=#ffffff\r\n"
                           "[TEMPLATES]\r\nmap_templates_number=1\r\nmap_template0=x\r\n";

// The ampersand belongs to the text: the menu entries are compared with their mnemonic mark still
// in place.
const QString ResetEntry = QStringLiteral("Reset to &Default");

// Where a right click or a pause of the mouse lands: a list's viewport.
QWidget *target(QWidget *control)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(control);
    return area ? area->viewport() : control;
}

bool markedChanged(QWidget *control)
{
    // The mark has to be the end of the description. The default itself is also in there and stays
    // after a reset, so looking for "Default: " would not tell the two states apart.
    return control->accessibleDescription().endsWith(QLatin1String("changed from the default"));
}

// What the control holds, as text, whatever its kind.
QString valueOf(QWidget *control)
{
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("cleared");
    if (auto *button = qobject_cast<ColorButton *>(control))
        return QString::number(button->colorNumber());
    if (auto *list = qobject_cast<QListWidget *>(control))
        return listTexts(list).join(QLatin1Char(','));
    // Whatever is not caught above is taken for a tree, and static_cast does not check it, so a
    // new kind of control needs its own branch before this line. Cells are joined by bars and rows
    // by commas, as in "100|#00ff00,90|#d0d000".
    return rowTexts(static_cast<QTreeWidget *>(control), QLatin1Char('|')).join(QLatin1Char(','));
}

} // namespace

class TestResetToDefault : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        isolateUserSettings();
        enterScratchFolder();
    }

    // Every control of every setting ends its tooltip with the default and the
    // key and section it is stored under.
    void defaultInEveryToolTip()
    {
        TestProgramDir dir;
        dir.writeConfig(Changed);
        auto w = dir.openWindow();
        QTabWidget *tabs = named<QTabWidget>(w, "SSTab1");
        int seen = 0;
        for (const auto &setting : w->settingsIo()->settings()) {
            const schema::Key &key = setting->key();
            for (QWidget *control : setting->controls()) {
                // Brings forward the page that holds the control, so that it is on the visible
                // page when its tooltip is asked for. A control outside the pages leaves the
                // current tab as it is.
                for (int tab = 0; tab < tabs->count(); ++tab)
                    if (tabs->widget(tab)->isAncestorOf(control))
                        tabs->setCurrentIndex(tab);
                const QString tip = shownToolTip(target(control), QPoint(2, 2));
                const QString last = tip.section(QLatin1Char('\n'), -1);
                QVERIFY2(last.startsWith(QLatin1String("Default: ")), qPrintable(control->objectName() + ": " + tip));
                QVERIFY2(last.endsWith(QStringLiteral(" in [%1])").arg(key.section)), qPrintable(last));
                QVERIFY2(last.contains(key.key), qPrintable(last));
                // The control's own tip stays in front.
                QVERIFY(tip.startsWith(control->toolTip()));
                ++seen;
            }
        }
        // Counts controls, not settings. Without this floor the test would pass with an empty
        // settings list, as the loops would check nothing.
        QVERIFY(seen > 60);
        tabs->setCurrentIndex(0);
        QCOMPARE(shownToolTip(named<QWidget>(w, "txtPlayersMinTime"), QPoint(2, 2)),
                 QStringLiteral("minimum time played (minutes)\nDefault: 900 (players_min_time in [Main])"));
        // This box has no tip of its own, so the default stands alone, with no empty line before
        // it.
        QCOMPARE(shownToolTip(named<QWidget>(w, "ckLogScrNorm"), QPoint(2, 2)),
                 QStringLiteral("Default: cleared (bit 2 of use_logparser_log in [Main])"));
    }

    // A text box too narrow for its value shows the value between its own tip and
    // its default, as it stands when the mouse pauses; a long one cut short.
    void toolTipShowsAValueTheBoxCuts_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fromFile"); // loaded; else typed
        QTest::addColumn<int>("boxWidth");  // pixels; 0 as laid out
        QTest::addColumn<bool>("shown");
        QTest::newRow("short value") << 11 << true << 0 << false;
        QTest::newRow("wider than the box") << 60 << true << 0 << true;
        QTest::newRow("typed, wider than the box") << 60 << false << 0 << true;
        QTest::newRow("fits once the box is wider") << 60 << true << 2000 << false;
        QTest::newRow("cut once the box is narrower") << 11 << true << 30 << true;
        QTest::newRow("thousands of characters") << 5000 << false << 0 << true;
        QTest::newRow("kept out of the box") << LongValueBox::Limit + 5 << true << 0 << true;
    }
    void toolTipShowsAValueTheBoxCuts()
    {
        QFETCH(int, length);
        QFETCH(bool, fromFile);
        QFETCH(int, boxWidth);
        QFETCH(bool, shown);
        // The pattern has 21 characters. One copy more than the whole quotient always covers the
        // length, and left() trims the rest: 60 / 21 + 1 gives 3 copies, 63 characters, cut to 60.
        const QString value = QStringLiteral("srv/quake3/templates/").repeated(length / 21 + 1).left(length);
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\nsrc_path=" + (fromFile ? value.toUtf8() : QByteArray()) + "\r\n");
        auto w = dir.openWindow();
        named<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
        auto *box = named<QLineEdit>(w, "txtSrcPath");
        if (!fromFile)
            box->setText(value);
        if (boxWidth)
            box->resize(boxWidth, box->height());

        QStringList lines = shownToolTip(box, QPoint(2, 2)).split(QLatin1Char('\n'));
        // Strictly above the limit the box does not hold the value, and its own tip gives way to a
        // notice, so the first line to expect depends on the length and not on the shown column.
        const bool kept = length > LongValueBox::Limit;
        QCOMPARE(
            lines.takeFirst().startsWith(kept ? QStringLiteral("This value is") : QStringLiteral("Template directory")),
            true);
        // With the first and last lines taken off, only the lines of the value remain for the
        // checks below. The path is converted because the separator differs by platform: on
        // Windows the default reads .\templates.
        QCOMPARE(lines.takeLast(), QStringLiteral("Default: %1 (src_path in [Main])")
                                       .arg(QDir::toNativeSeparators(QStringLiteral("./templates"))));
        if (!shown) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('|')));
            return;
        }
        // Lines a tooltip can show, and the value whole, or its start and an ellipsis.
        for (const QString &line : lines)
            QVERIFY2(line.size() <= 81, qPrintable(line));
        // Joining with nothing between the lines undoes the wrapping, so a break may neither add
        // nor drop a character. A value of 60 comes back whole; one of 5000 comes back as 800
        // characters and the ellipsis, 801 in all.
        const QString joined = lines.join(QString());
        if (length <= 800) {
            QCOMPARE(joined, value);
        } else {
            QCOMPARE(joined.size(), 801);
            QCOMPARE(joined, value.left(800) + QChar(0x2026));
        }
    }

    // A control of each kind: marked while it holds another value, reset from its
    // context menu to the default alone, and the reset is an unsaved edit.
    void resetFromContextMenu_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("factory");
        // The factory column is written in the form valueOf returns, so a colour is a decimal
        // number and a list is one joined string.
        QTest::newRow("text box") << 0 << "txtPlayersMinTime"
                                  << "900";
        QTest::newRow("check box") << 0 << "ckLimitKillTables"
                                   << "checked";
        // Changed stores 15 for use_logparser_log, which has all four low bits set, so this box
        // starts checked and the reset has a bit to clear.
        QTest::newRow("box of a log mask") << 0 << "ckLogScrNorm"
                                           << "cleared";
        QTest::newRow("inverse switch") << 2 << "ckGameCompleted"
                                        << "cleared";
        QTest::newRow("colour button") << 3 << "cmdTextColor" << QString::number(0xC0C0C0);
        QTest::newRow("list view") << 4 << "lvwHiliteLevels"
                                   << "100|#00ff00,90|#d0d000,75|#d07000,50|#804020";
        QTest::newRow("list box") << 5 << "lstMapTemplates"
                                  << "map,mapplayer,mapktable,maprank";
    }
    void resetFromContextMenu()
    {
        QFETCH(int, tab);
        QFETCH(QString, control);
        QFETCH(QString, factory);
        TestProgramDir dir;
        dir.writeConfig(Changed);
        auto w = dir.openWindow();
        named<QTabWidget>(w, "SSTab1")->setCurrentIndex(tab);
        QWidget *widget = named<QWidget>(w, control);
        // The mark may come after the window has opened, so this polls while events are processed
        // instead of checking once.
        QTRY_VERIFY(markedChanged(widget));
        // Makes sure the row starts away from its default; otherwise a reset that did nothing
        // would pass. The check after it shows that loading a file does not count as an edit.
        QVERIFY(valueOf(widget) != factory);
        QVERIFY(!w->isWindowModified());
        // The other log boxes keep their values.
        auto *fileNormal = named<QCheckBox>(w, "ckLogFileNorm");
        const bool fileNormalBefore = fileNormal->isChecked();

        const QStringList entries = chooseInContextMenu(target(widget), QPoint(3, 3), ResetEntry);
        QCOMPARE(entries.value(0), ResetEntry);
        QCOMPARE(valueOf(widget), factory);
        QCOMPARE(fileNormal->isChecked(), fileNormalBefore);
        QTRY_VERIFY(!markedChanged(widget));
        QVERIFY(widget->accessibleDescription().contains(QLatin1String("Default: ")));
        QTRY_VERIFY(w->isWindowModified());
        QVERIFY(w->settingsIo()->hasUnsavedEdits());

        // At the default the entry has nothing to do.
        chooseInContextMenu(target(widget), QPoint(3, 3), QString());
        // Reads the menu opened just above. A second opening is needed because the entry was still
        // enabled in the first.
        QVERIFY(!lastMenuEntryEnabled(ResetEntry));
    }

    // A text box keeps the toolkit's own entries, below the reset.
    void textBoxKeepsItsOwnEntries()
    {
        TestProgramDir dir;
        dir.writeConfig(Changed);
        auto w = dir.openWindow();
        named<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
        const QStringList entries = chooseInContextMenu(named<QWidget>(w, "txtPlayersMinTime"), QPoint(3, 3), {});
        QCOMPARE(entries.value(0), ResetEntry);
        // value() also gives an empty string for an index past the end, so the size check that
        // follows is what rules out a menu with the reset alone.
        QCOMPARE(entries.value(1), QString()); // a separator
        QVERIFY(entries.size() > 4);
        // Searches within the text because the toolkit's entry can carry a mnemonic mark and a
        // shortcut besides the word.
        QVERIFY(std::any_of(entries.begin(), entries.end(), [](const QString &e) { return e.contains("Copy"); }));
    }

    // Reset Tab asks; No changes nothing, Yes puts the tab's settings back and no others.
    void resetTab_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void resetTab()
    {
        QFETCH(bool, agree);
        FakePlatform os;
        // The answer has to be in place before the menu entry is chosen, since the question comes
        // up during that call.
        os.messageAnswers = {agree ? platform::MsgAnswer::Yes : platform::MsgAnswer::No};
        TestProgramDir dir;
        dir.writeConfig(Changed);
        auto w = dir.openWindow();
        w->SetStatus(QStringLiteral("before"));
        QTabBar *bar = named<TabControl>(w, "SSTab1")->tabBar();
        // The test does not make tab 2 current first, so the tab to reset has to follow from where
        // the bar was clicked. The message text checked below confirms that it is the Game tab.
        chooseInContextMenu(bar, bar->tabRect(2).center(), QStringLiteral("Reset Tab to Defaults"));
        QCOMPARE(os.messageBoxes.size(), 1);
        QCOMPARE(os.messageBoxes[0].title, QStringLiteral("Reset Tab to Defaults"));
        QVERIFY(os.messageBoxes[0].text.contains(QLatin1String("Game tab")));
        QCOMPARE(os.messageBoxes[0].icon, platform::MsgIcon::Question);
        QCOMPARE(named<QLineEdit>(w, "txtMinKills")->text(), agree ? QStringLiteral("10") : QStringLiteral("3"));
        // game_complete=1 loads as checked and the default is cleared, so the box is checked
        // exactly when the answer was No.
        QCOMPARE(named<QCheckBox>(w, "ckGameCompleted")->isChecked(), !agree);
        QCOMPARE(w->statusText(), agree ? QStringLiteral("Defaults Restored.") : QStringLiteral("before"));
        // This setting is on the Main tab, so its loaded 5 has to stay whichever answer is given.
        QCOMPARE(named<QLineEdit>(w, "txtPlayersMinTime")->text(), QStringLiteral("5"));
        QCOMPARE(w->settingsIo()->hasUnsavedEdits(), agree);
    }

    // Tabs without settings of their own offer nothing to reset.
    void tabsWithoutDefaults()
    {
        FakePlatform os;
        TestProgramDir dir;
        dir.writeConfig("[USER VARS]\r\ntitle=x\r\n");
        auto w = dir.openWindow();
        QTabBar *bar = named<TabControl>(w, "SSTab1")->tabBar();
        for (int tab : {6, 7}) {
            chooseInContextMenu(bar, bar->tabRect(tab).center(), QStringLiteral("Reset Tab to Defaults"));
            QVERIFY(!lastMenuEntryEnabled(QStringLiteral("Reset Tab to Defaults")));
        }
        QVERIFY(os.messageBoxes.isEmpty());
        // The one variable from the file is still listed, so the attempt on its tab removed
        // nothing.
        QCOMPARE(named<QTreeWidget>(w, "lvwUserVars")->topLevelItemCount(), 1);
    }
};

QTEST_MAIN(TestResetToDefault)
#include "tst_reset_to_default.moc"
