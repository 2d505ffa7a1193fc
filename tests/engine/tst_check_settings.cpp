/*
 * Drives the settings check through a real main window, once on its own and once as the step
 * before a statistics run. Each test writes a config into a temporary program folder, opens the
 * window there and lets FakePlatform catch the dialogs and message boxes, with a handler playing
 * the user's part where an answer is needed. Whether the engine started is read from runs.txt,
 * which the script engine appends to on each run.
 */
#include "FactoryFiles.h"
#include "FakePlatform.h"
#include "NamedControls.h"
#include "ScriptEngine.h"
#include "TestProgramDir.h"

#include "engine/CheckSettingsBox.h"
#include "engine/StatsRunner.h"
#include "mainwindow/frmMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Records each run beside itself.
const QByteArray RecordsRuns = "echo run >> \"$(dirname \"$0\")/runs.txt\"\n";

// Two errors and two warnings, each fixed on another tab.
const QByteArray Faulty = "[Main]\r\ndest_path=games.log/out\r\n"
                          "[Logs]\r\nnumber_of_logs=2\r\nlogpath0=games.log\r\nlogpath1=gone.log\r\n"
                          "[HTML]\r\nbg_image=pictures/back.jpg\r\n"
                          "[TEMPLATES]\r\nmain_templates_number=2\r\nmain_template0=stats\r\nmain_template1=nobody\r\n";

// Fills the folder before a window is opened on it; the caller owns the folder and must keep it
// for as long as the window uses it.
std::unique_ptr<TestProgramDir> engineFolder(const QByteArray &config)
{
    auto dir = std::make_unique<TestProgramDir>();
    dir->writeConfig(config);
    writeScriptEngine(*dir, RecordsRuns);
    writeFactoryFiles(*dir);
    return dir;
}

// Joins the first two columns with a space, so a row reads like "Error [Logs] logpath1": the
// severity, then the setting.
QStringList rowTexts(const CheckSettingsBox *box)
{
    QStringList rows;
    for (int row = 0; row < box->problemList()->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = box->problemList()->topLevelItem(row);
        rows << item->text(0) + ' ' + item->text(1);
    }
    return rows;
}

// The row of a setting's problem in the box; -1 when it lists none.
int rowOf(const CheckSettingsBox *box, const QString &setting)
{
    for (int row = 0; row < box->problemList()->topLevelItemCount(); ++row)
        if (box->problemList()->topLevelItem(row)->text(1) == setting)
            return row;
    return -1;
}

// The box shown as a user sees it, a key pressed where the focus is.
int pressKey(CheckSettingsBox *box, Qt::Key key)
{
    // A key press needs a focus widget, and there is one only once the box is shown and active.
    // The -1 for a window that never became active differs from both Rejected (0) and Accepted
    // (1).
    box->show();
    box->activateWindow();
    if (!QTest::qWaitForWindowActive(box))
        return -1;
    QTest::keyClick(QApplication::focusWidget(), key);
    return box->result();
}

} // namespace

class TestCheckSettings : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so no window is opened before the user
    // settings are isolated.
    void initTestCase() { isolateUserSettings(); }

    // F6 lists what the window's settings would give, and each row's button
    // leads to the control that fixes it.
    void eachRowLeadsToItsControl_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("entry"); // the list's current row, -1 for a text box
        // Faulty gives logpath0 an existing log and logpath1 a missing one, so the row to be
        // selected is 1, counted from 0.
        QTest::newRow("game log") << "[Logs] logpath1" << false << "lstLogFiles" << 1 << 1;
        QTest::newRow("output folder") << "[Main] dest_path" << false << "txtDestPath" << 0 << -1;
        QTest::newRow("background image") << "[HTML] bg_image" << false << "txtBkgndImage" << 3 << -1;
        QTest::newRow("template") << "[TEMPLATES] main_template1" << false << "lstTemplates" << 5 << 1;
        QTest::newRow("template, double-click") << "[TEMPLATES] main_template1" << true << "lstTemplates" << 5 << 1;
    }
    void eachRowLeadsToItsControl()
    {
        QFETCH(QString, setting);
        QFETCH(bool, doubleClick);
        QFETCH(QString, control);
        QFETCH(int, tab);
        QFETCH(int, entry);
        FakePlatform fake;
        auto dir = engineFolder(Faulty);
        auto window = dir->openWindow();
        // Qt delivers a window's shortcuts only while that window is active, so F6 would be lost
        // without this wait.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        // The handler only gathers values, and the test compares them afterwards: QCOMPARE leaves
        // by a plain return, which does not fit a lambda that returns int.
        QStringList rows;
        QString title;
        bool closeIsDefault = false;
        fake.dialogHandler = [&](QDialog *dialog) {
            auto *box = qobject_cast<CheckSettingsBox *>(dialog);
            // The cast keeps the lambda's return type the same on each path, as box->result() is
            // an int.
            if (!box)
                return int(QDialog::Rejected);
            title = box->windowTitle();
            rows = rowTexts(box);
            // Holds two conditions in one: Close is the default button, and a check started by F6
            // offers no Run Anyway.
            closeIsDefault = box->closeButton()->isDefault() && !box->runAnywayButton();
            const int row = rowOf(box, setting);
            if (row < 0)
                return int(QDialog::Rejected);
            if (doubleClick) {
                // The click goes to a position in the list, so the box must be on screen and laid
                // out before the row's rectangle is asked for.
                box->show();
                if (!QTest::qWaitForWindowExposed(box))
                    return int(QDialog::Rejected);
                QTreeWidget *list = box->problemList();
                const QRect cell = list->visualItemRect(list->topLevelItem(row));
                // A double-click's first press comes on its own.
                QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            } else {
                // click() works without showing the box, so this path needs no wait.
                box->showButton(row)->click();
            }
            return box->result();
        };
        QTest::keyClick(window.get(), Qt::Key_F6);

        QCOMPARE(fake.dialogs.size(), 1);
        QCOMPARE(title, QStringLiteral("Check Settings"));
        // Errors come before warnings. Within each group the order is not that of the config text,
        // where [Main] stands before [Logs] and [HTML] before [TEMPLATES].
        QCOMPARE(rows, (QStringList{"Error [Logs] logpath1", "Error [Main] dest_path",
                                    "Warning [TEMPLATES] main_template1", "Warning [HTML] bg_image"}));
        QVERIFY(closeIsDefault);
        QCOMPARE(named<QTabWidget>(window, QStringLiteral("SSTab1"))->currentIndex(), tab);
        QCOMPARE(window->focusWidget(), named<QWidget>(window, control));
        // Text boxes carry -1 and are skipped, since they are no item view and have no current
        // row.
        if (entry >= 0)
            QCOMPARE(named<QAbstractItemView>(window, control)->currentIndex().row(), entry);
        // F6 only checks: had the engine been started, its script would have left this file.
        QVERIFY(!QFileInfo::exists(dir->file(QStringLiteral("runs.txt"))));
    }

    void withoutProblemsItSaysSo()
    {
        FakePlatform fake;
        auto dir = engineFolder("[Main]\r\nplayers_min_time=900\r\n");
        auto window = dir->openWindow();
        // Goes through the menu action, where the test above uses the key.
        named<QAction>(window, QStringLiteral("fileCheckSettings"))->trigger();
        QVERIFY(fake.dialogs.isEmpty());
        QCOMPARE(fake.messageBoxes.size(), 1);
        QCOMPARE(fake.messageBoxes.first().title, QStringLiteral("Check Settings"));
        QCOMPARE(fake.messageBoxes.first().text, QStringLiteral("No problems found."));
    }

    // With an error the box asks first; only Run Anyway starts the engine.
    void createStatsAsksAboutErrors_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        // Return is pressed on whichever widget has the focus when the box opens, so this row
        // fails if Run Anyway becomes what the key triggers.
        QTest::newRow("Return: Cancel is the default") << "return" << false;
        QTest::newRow("a row's button") << "show" << false;
        QTest::newRow("Run Anyway") << "run anyway" << true;
    }
    void createStatsAsksAboutErrors()
    {
        QFETCH(QString, answer);
        QFETCH(bool, runs);
        FakePlatform fake;
        // The config has one error and no [TEMPLATES] section, so the template count looked for
        // below has to come from the window's save.
        auto dir = engineFolder("[Logs]\r\nnumber_of_logs=1\r\nlogpath0=gone.log\r\n");
        auto window = dir->openWindow();
        QStringList rows;
        fake.dialogHandler = [&](QDialog *dialog) {
            auto *box = qobject_cast<CheckSettingsBox *>(dialog);
            // A box without Run Anyway is turned away before its rows are read; rows then stays
            // empty and the comparison below fails.
            if (!box || !box->runAnywayButton())
                return int(QDialog::Rejected);
            rows = rowTexts(box);
            if (answer == QLatin1String("cancel"))
                box->closeButton()->click();
            else if (answer == QLatin1String("escape"))
                return pressKey(box, Qt::Key_Escape);
            else if (answer == QLatin1String("return"))
                return pressKey(box, Qt::Key_Return);
            else if (answer == QLatin1String("show"))
                box->showButton(0)->click();
            else
                box->runAnywayButton()->click();
            return box->result();
        };
        // The spy must exist before createStats(), because a refused run may report its end before
        // that call returns.
        QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);
        window->statsRunner()->createStats();
        // wait() looks for a new signal only. Had runFinished already come, waiting would use up
        // the 30 seconds and fail.
        if (finished.isEmpty())
            QVERIFY(finished.wait(30000));

        QCOMPARE(rows, QStringList{"Error [Logs] logpath0"});
        // The signal's first argument tells whether the run succeeded; a cancelled run still sends
        // the signal, with false.
        QCOMPARE(finished.first().first().toBool(), runs);
        QCOMPARE(QFileInfo::exists(dir->file(QStringLiteral("runs.txt"))), runs);
        // The file was saved all the same: Create Stats saves first.
        QVERIFY(dir->readConfig().contains("main_templates_number=13"));
        if (runs) {
            QVERIFY2(window->statusText().startsWith(QStringLiteral("Statistics Generated.")),
                     qPrintable(window->statusText()));
        } else {
            QCOMPARE(window->statusText(), QStringLiteral("Statistics Not Generated: the settings have errors."));
        }
        // Besides stopping the run, a row's button leads to the faulty control, just as it does
        // after F6.
        if (answer == QLatin1String("show")) {
            QCOMPARE(named<QTabWidget>(window, QStringLiteral("SSTab1"))->currentIndex(), 1);
            QCOMPARE(window->focusWidget(), named<QWidget>(window, QStringLiteral("lstLogFiles")));
        }
    }

    // Warnings alone ask nothing: the engine runs, and the status bar names them.
    void warningsAloneDoNotStopTheRun()
    {
        FakePlatform fake;
        auto dir = engineFolder("[HTML]\r\nbg_image=pictures/back.jpg\r\n");
        auto window = dir->openWindow();
        QSignalSpy finished(window->statsRunner(), &StatsRunner::runFinished);
        window->statsRunner()->createStats();
        // Read before the event loop runs again, while the engine's end is still unreported; after
        // the wait the text has already changed.
        QCOMPARE(window->statusText(),
                 QStringLiteral("Generating Statistics... Check Settings: 1 warning (bg_image)."));
        QVERIFY(finished.wait(30000));
        QVERIFY(fake.dialogs.isEmpty());
        QCOMPARE(finished.first().first().toBool(), true);
        // The script appends one line for each run, so an exact match also proves that the engine
        // ran only once.
        QCOMPARE(dir->readFile(QStringLiteral("runs.txt")), QByteArray("run\n"));
        QCOMPARE(window->statusText(), QStringLiteral("Statistics Generated. Check Settings: 1 warning (bg_image)."));
    }
};

QTEST_MAIN(TestCheckSettings)
#include "tst_check_settings.moc"
