// Another engine folder from inside the program: File -> Open Engine Folder, Open
// Recent, and the start without a folder; the caption names the folder.

#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "mainwindow/Main.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QWindow>
#include <QtTest>

namespace {

// The caption is this alone for the executable's own folder; for another one the folder's name and
// " - " come before it.
const QString Program = QStringLiteral("Ludomark's Rosterpilot v1.0");

// Each folder's configuration tells which one the window shows.
QByteArray configOf(const QString &name) { return "[Main]\r\ntime_format=" + name.toUtf8() + "\r\n"; }

// The field shows time_format, which configOf() sets to the folder's own letter, so "c" here means
// that the configuration of folder c was loaded.
QString shownFormat(const frmMain &w) { return named<QLineEdit>(&w, "txtTimeFormat")->text(); }

// The texts of File -> Open Recent as it opens.
QStringList recentMenu(const frmMain &w)
{
    QMenu *menu = named<QMenu>(&w, "mnuFileRecent");
    // Stands in for the user opening the menu, so its entries are brought up to date without a
    // popup on the screen.
    emit menu->aboutToShow();
    QStringList texts;
    for (const QAction *entry : menu->actions())
        texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return texts;
}

// The text of a numbered entry, counted from 1, with the number as its shortcut key. The path is
// filled in last, so a percent sign in it cannot be taken for a place marker.
QString entryText(int number, const QString &folder)
{
    return QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(folder));
}

} // namespace

class TestEngineFolders : public QObject {
    Q_OBJECT
private:
    // Shared by all the tests here, so init() has to empty its records and its queued answers.
    FakePlatform fake;

    // Engine folders a to j, each with its configuration.
    std::vector<std::unique_ptr<TestProgramDir>> folders;

    // Index 0 is folder a, index 9 is folder j.
    QString folder(int i) const { return folders[i]->path(); }

private slots:
    void initTestCase()
    {
        // Comes before the first init(), which clears the program's stored settings.
        isolateUserSettings();
        enterScratchFolder();
        for (int i = 0; i < 10; ++i) {
            folders.push_back(std::make_unique<TestProgramDir>(QString(QChar('a' + i))));
            folders.back()->writeConfig(configOf(QString(QChar('a' + i))));
        }
    }
    void init()
    {
        // Clears the stored settings, so that the recent list holds just what the test itself
        // adds.
        QSettings(programinfo::organisation(), programinfo::title()).clear();
        fake.messageBoxes.clear();
        fake.choiceBoxes.clear();
        fake.choiceAnswers.clear();
        fake.folderAnswers.clear();
        fake.folderStarts.clear();
        // Tests delete and overwrite these files, so each is written anew; the folder's name gives
        // back the letter that belongs in it.
        for (const auto &dir : folders)
            dir->writeConfig(configOf(QDir(dir->path()).dirName()));
    }

    void theRecentListKeepsTheLastEightNewestFirst()
    {
        // Ten folders for eight places: a and b, the oldest, drop out.
        for (int i = 0; i < 10; ++i)
            recentfolders::add(folder(i));
        recentfolders::add(folder(5) + QStringLiteral("/")); // again, spelt otherwise: moves up, no twin
        // The window stands on folder a, which is not expected in the list, so opening it this way
        // must not add it.
        auto w = folders[0]->openWindow(false);
        QStringList expected{entryText(1, folder(5))};
        // After f in first place come j, i, h, g, e, d and c as numbers 2 to 8. The loop passes
        // over f, which has already moved up.
        for (int i = 9, n = 2; n <= 8; --i)
            if (i != 5)
                expected << entryText(n++, folder(i));
        expected << "-"
                 << "Clear List";
        QCOMPARE(recentMenu(*w), expected);

        // A folder that lost its configuration is left out, not forgotten.
        QVERIFY(QFile::remove(folders[9]->configPath()));
        QVERIFY(!recentMenu(*w).contains(entryText(2, folder(9))));
        // The numbers follow the entries shown: with j left out, i moves up from 3 to 2.
        QCOMPARE(recentMenu(*w).at(1), entryText(2, folder(8)));
        QCOMPARE(recentfolders::stored().size(), recentfolders::Kept);

        QMenu *menu = named<QMenu>(w, "mnuFileRecent");
        emit menu->aboutToShow();
        // Clear List is the last entry, after the separator.
        menu->actions().constLast()->trigger(); // Clear List
        QCOMPARE(recentMenu(*w), (QStringList{"-", "Clear List"}));
        // The entry stays in the menu but is greyed out, as there is nothing left to clear.
        QVERIFY(!menu->actions().constLast()->isEnabled());
        QVERIFY(recentfolders::stored().isEmpty());
    }

    void foldersThatLostTheirFileGiveUpTheirPlaces()
    {
        for (int i = 0; i < 8; ++i)
            recentfolders::add(folder(i));
        // The list is full with a to h when h and g, its two newest, lose their files. The two
        // folders added next must take those places, so a and b stay although they are the oldest.
        QVERIFY(QFile::remove(folders[7]->configPath()));
        QVERIFY(QFile::remove(folders[6]->configPath()));
        recentfolders::add(folder(8));
        recentfolders::add(folder(9));
        QStringList expected{entryText(1, folder(9)), entryText(2, folder(8))};
        for (int i = 5, n = 3; i >= 0; --i)
            expected << entryText(n++, folder(i));
        auto w = folders[0]->openWindow(false);
        QCOMPARE(recentMenu(*w).mid(0, recentfolders::Kept), expected);
        // Equal lists mean that the lost folders are gone from the settings too, not merely hidden
        // from the menu.
        QCOMPARE(recentfolders::stored(), recentfolders::available());
    }

    void anOpenedFolderComesFirstAndOpensFromTheMenu()
    {
        auto started = Main(folder(1));
        QVERIFY(started);
        // Queued before the trigger: the fake's folder dialog takes its answer from this list.
        fake.folderAnswers << folder(2);
        named<QAction>(started, "mnuFileOpen")->trigger();
        QCOMPARE(fake.folderStarts, QStringList{folder(1)}); // the dialog starts in the folder open now
        // Folder b is in the list without having been added here: starting the program in a folder
        // records it as well.
        QCOMPARE(recentfolders::stored(), (QStringList{folder(2), folder(1)}));

        QMenu *menu = named<QMenu>(started, "mnuFileRecent");
        emit menu->aboutToShow();
        // Entry names count from 0, so this is the second entry: the list is c, b and the click
        // goes back to b.
        named<QAction>(started, "mnuFileRecent_1")->trigger();
        QCOMPARE(started->programDirectory(), folder(1));
        QCOMPARE(shownFormat(*started), QStringLiteral("b"));
        QCOMPARE(recentfolders::stored(), (QStringList{folder(1), folder(2)}));
    }

    // Everything follows the folder opened: configuration, engine, logs, relative paths.
    void anOpenedFolderIsTheProgramDirectory()
    {
        auto w = folders[0]->openWindow();
        fake.folderAnswers << folder(3);
        named<QAction>(w, "mnuFileOpen")->trigger();

        QCOMPARE(w->programDirectory(), folder(3));
        QCOMPARE(w->store().ConfigFilePath(), folders[3]->configPath());
        QCOMPARE(shownFormat(*w), QStringLiteral("d"));
        QCOMPARE(w->statusText(), QStringLiteral("Ready."));
        QVERIFY(!w->isWindowModified());
        // Read from the native window, where Qt has already replaced the [*] marker for unsaved
        // changes; windowTitle() would still contain it.
        QCOMPARE(w->windowHandle()->title(), QStringLiteral("d - ") + Program);

        // A relative path, so that saving shows which folder it is resolved against.
        named<QLineEdit>(w, "txtDestPath")->setText("out");
        named<QLineEdit>(w, "txtTimeFormat")->setText("%X");
        QVERIFY(w->settingsIo()->saveSettings());
        QVERIFY(folders[3]->readConfig().contains("time_format=%X"));
        QVERIFY(QFileInfo(folders[3]->file("out/images")).isDir()); // relative to the new folder
        // Folder a was left behind and must not receive the settings saved after the move.
        QCOMPARE(folders[0]->readConfig(), configOf("a"));
        QVERIFY(fake.messageBoxes.isEmpty());
    }

    void aFolderWithoutTheFileKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("chosen"); // under folder a
        QTest::newRow("no scorekeep.cfg") << "empty";
        // Here something called scorekeep.cfg does exist, but as a folder, so asking merely
        // whether the path exists would not be enough.
        QTest::newRow("a folder named scorekeep.cfg") << "named";
    }
    void aFolderWithoutTheFileKeepsTheWindow()
    {
        QFETCH(QString, chosen);
        const QString path = folders[0]->file(chosen);
        QVERIFY(QDir().mkpath(chosen == "named" ? path + "/scorekeep.cfg" : path));
        auto w = folders[1]->openWindow();
        // An unsaved edit is made first, to show that the folder is refused before any question
        // about the changes and that the edit survives.
        named<QLineEdit>(w, "txtTimeFormat")->setText("edited");
        fake.folderAnswers << path;
        named<QAction>(w, "mnuFileOpen")->trigger();

        QCOMPARE(fake.messageBoxes.size(), 1);
        QCOMPARE(fake.messageBoxes[0].title, QStringLiteral("scorekeep.cfg Not Found"));
        QCOMPARE(fake.messageBoxes[0].icon, platform::MsgIcon::Critical);
        QVERIFY(fake.messageBoxes[0].text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(fake.choiceBoxes.isEmpty()); // nothing to lose: no question about the edits
        QVERIFY(w->isVisible());
        QCOMPARE(w->programDirectory(), folder(1));
        QCOMPARE(shownFormat(*w), QStringLiteral("edited"));
        QVERIFY(!recentfolders::stored().contains(path));
    }

    void editsAreAskedAboutBeforeAnotherFolderOpens_data()
    {
        QTest::addColumn<int>("answer");
        // The answer is the index of the button in the box: 0 saves, 1 discards, 2 cancels.
        QTest::newRow("Save") << 0;
        QTest::newRow("Discard") << 1;
        QTest::newRow("Cancel") << 2;
    }
    void editsAreAskedAboutBeforeAnotherFolderOpens()
    {
        QFETCH(int, answer);
        auto w = folders[0]->openWindow();
        named<QLineEdit>(w, "txtTimeFormat")->setText("edited");
        fake.folderAnswers << folder(4);
        fake.choiceAnswers << answer;
        named<QAction>(w, "mnuFileOpen")->trigger();

        QCOMPARE(fake.choiceBoxes.size(), 1);
        QCOMPARE(fake.choiceBoxes[0].title, QStringLiteral("Unsaved Changes"));
        QVERIFY(fake.choiceBoxes[0].text.contains(QDir::toNativeSeparators(folders[0]->configPath())));
        // Saving writes to the folder being left; the other two answers leave its file without the
        // edit.
        QCOMPARE(folders[0]->readConfig().contains("time_format=edited"), answer == 0);
        QCOMPARE(w->programDirectory(), answer == 2 ? folder(0) : folder(4));
        QCOMPARE(shownFormat(*w), answer == 2 ? QStringLiteral("edited") : QStringLiteral("e"));
        // Whatever the answer, the edit must not end up in the configuration of the folder being
        // opened.
        QCOMPARE(folders[4]->readConfig(), configOf("e"));
    }

    void startingWithoutAFolderOpensTheMostRecentOne()
    {
        TestProgramDir executable; // no scorekeep.cfg beside it
        recentfolders::add(folder(6));
        recentfolders::add(folder(7));
        // Folder h is the newest entry but no longer usable, so the start must go on to g.
        QVERIFY(QFile::remove(folders[7]->configPath())); // the newest has lost its file
        // The second argument tells Main that no folder was named, which lets it fall back on the
        // recent ones.
        auto w = Main(executable.path(), true);
        QVERIFY(w);
        QCOMPARE(w->programDirectory(), folder(6));
        QVERIFY(fake.choiceBoxes.isEmpty());

        // A folder named on the command line is that folder, never a recent one.
        auto given = Main(executable.path(), false);
        // No answer is queued for the box, and the start ends without a window, although g is
        // still in the recent list.
        QVERIFY(!given);
        QCOMPARE(fake.choiceBoxes.size(), 1);
        QVERIFY(fake.choiceBoxes[0].text.contains(QDir::toNativeSeparators(executable.path())));
    }

    void theMissingFileBoxChoosesAFolder()
    {
        TestProgramDir executable;
        const QString empty = executable.file("empty");
        QVERIFY(QDir().mkpath(empty));
        // Choose Folder, cancel; Choose Folder, a folder without the file; Choose Folder, folder h.
        fake.choiceAnswers << 1 << 1 << 1;
        // An empty optional stands for cancelling the folder dialog. The three answers pair up
        // with the three presses of Choose Folder, in order.
        fake.folderAnswers << std::nullopt << empty << folder(7);
        auto w = Main(executable.path(), true);
        QVERIFY(w);
        QCOMPARE(w->programDirectory(), folder(7));
        QCOMPARE(shownFormat(*w), QStringLiteral("h"));
        QCOMPARE(fake.choiceBoxes.size(), 3);
        // The box names the folder last tried.
        QVERIFY(fake.choiceBoxes[1].text.contains(QDir::toNativeSeparators(executable.path())));
        QVERIFY(fake.choiceBoxes[2].text.contains(QDir::toNativeSeparators(empty)));
        // Folders that were tried in vain are not remembered; just the one that opened is.
        QCOMPARE(recentfolders::stored(), QStringList{folder(7)});
    }

    void theCaptionNamesAFolderOtherThanTheProgramsOwn()
    {
        // The executable's own folder: the program's name alone.
        frmMain own(QCoreApplication::applicationDirPath());
        own.loadWindow();
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QCOMPARE(own.windowHandle()->title(), Program);
        own.setWindowModified(true);
        // The asterisk is what Qt puts in place of the [*] marker once the window has unsaved
        // changes.
        QCOMPARE(own.windowHandle()->title(), Program + QStringLiteral("*"));

        // The folder's name contains Qt's own marker for unsaved changes. It must appear as
        // written, so it has to be escaped in the caption or it would vanish or turn into an
        // asterisk.
        TestProgramDir odd(QStringLiteral("Clan [*] & Co"));
        odd.writeConfig(configOf("odd"));
        auto w = odd.openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowHandle()->title(), QStringLiteral("Clan [*] & Co - ") + Program);
    }
};

QTEST_MAIN(TestEngineFolders)
#include "tst_engine_folders.moc"
