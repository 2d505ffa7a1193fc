/*
 * Starts the real main window through Main() on a throwaway program folder and checks what the
 * user sees and what is left in the folder and in the user settings. Tests write a configuration,
 * sometimes preset stored values, then call start(), act on the window by control name, leave it
 * and often start again to see what was kept. The user settings and the list of recorded boxes are
 * shared by the tests, so init() empties them before each test and data row. Sizes in the layout
 * are twips, while Qt reports pixels.
 */
#include "FakePlatform.h"
#include "NamedControls.h"
#include "TestProgramDir.h"

#include "mainwindow/Main.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramInfo.h"
#include "platform/Twips.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Lists the keys of the whole settings store, so a test can show that a refused start wrote
// nothing at all, whatever the group.
QStringList storedKeys()
{
    QSettings s(programinfo::organisation(), programinfo::title());
    return s.allKeys();
}

// Inside the group, allKeys() drops the prefix: WindowPos/Top is listed as Top.
QStringList windowSettingKeys()
{
    QSettings s(programinfo::organisation(), programinfo::title());
    s.beginGroup(QStringLiteral("WindowPos"));
    return s.allKeys();
}

// An absent key and a stored empty value both come back as an empty string, so a test for absence
// has to use windowSettingKeys() instead.
QString stored(const char *key)
{
    QSettings s(programinfo::organisation(), programinfo::title());
    return s.value(QStringLiteral("WindowPos/") + QString::fromLatin1(key)).toString();
}

// The QSettings object ends with the function and its destructor writes out the value, so a later
// start() finds it. Call this before the start that is to read it.
void store(const char *key, const QString &value)
{
    QSettings s(programinfo::organisation(), programinfo::title());
    s.setValue(QStringLiteral("WindowPos/") + QString::fromLatin1(key), value);
}

// The name is the action's objectName. An unknown name gives null, and the tests use the result
// directly, so these names must follow those in frmMain.
QAction *action(const frmMain &w, const char *name) { return w.findChild<QAction *>(QString::fromLatin1(name)); }

// Some platforms, such as those without a window manager, add no title bar or borders, and then
// both sizes are equal. Expectations about outer sizes are checked where this is true.
bool framed(const frmMain &w) { return w.frameGeometry().size() != w.geometry().size(); }

// Hidden files and folders count too, so comparing two listings reveals any entry added or
// removed, though not a change inside a file.
QStringList listing(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The ways out of the window that the tests compare: the first two are the program's own Exit, the
// last is a plain close.
enum class Leave { ExitButton, ExitMenu, Close };

// Leaves the window by the chosen route but does not destroy it; the caller's unique_ptr still
// owns it, and the tests end a scope to do so.
void leave(frmMain &w, Leave how)
{
    switch (how) {
    case Leave::ExitButton:
        QTest::mouseClick(named<QPushButton>(&w, QStringLiteral("cmdClose")), Qt::LeftButton);
        break;
    case Leave::ExitMenu:
        action(w, "mnuFileExit")->trigger();
        break;
    case Leave::Close:
        w.close(); // the title bar's close button, Alt+F4, logging off
        break;
    }
    // QVERIFY returns from this helper alone on failure: the test is marked as failed, but the
    // caller carries on.
    QVERIFY(!w.isVisible());
}

} // namespace

// Lets addColumn and QFETCH carry a Leave through QVariant. It has to stand at global scope
// because it specializes a Qt template.
Q_DECLARE_METATYPE(Leave)

class TestStartup : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so boxes recorded by one test would still be counted in
    // the next if init() did not clear them.
    FakePlatform fake;

    // Returns null when Main() refuses to open a window, which some tests expect; otherwise waits
    // until the window is on screen, since positions and frame sizes are not settled before that.
    // QVERIFY contains a bare return, which would not compile in a function with a result, hence
    // the lambda around it. After a timeout the window is still returned, with the test already
    // failed.
    std::unique_ptr<frmMain> start(const TestProgramDir &dir)
    {
        auto window = Main(dir.path());
        if (window)
            [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
        return window;
    }

private slots:
    // Qt Test runs this once before the first init(), so isolateUserSettings() has been called
    // before any settings are cleared.
    void initTestCase() { isolateUserSettings(); }
    // Runs before every data row as well as every plain test, so a row cannot inherit a position
    // or size stored by the row before it.
    void init()
    {
        QSettings s(programinfo::organisation(), programinfo::title());
        s.clear();
        fake.messageBoxes.clear();
        fake.choiceBoxes.clear();
    }

    // Being a regular file is what counts, not its content: an empty file opens the window, while
    // a folder with the right name is treated like a missing file.
    void configurationFileIsRequired_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("opens");
        QTest::newRow("file present") << "file" << true;
        QTest::newRow("empty file") << "empty" << true;
        QTest::newRow("file missing") << "none" << false;
        QTest::newRow("folder of that name") << "folder" << false;
        QTest::newRow("file missing, the setup guide there") << "guide" << false;
    }
    void configurationFileIsRequired()
    {
        QFETCH(QString, setup);
        QFETCH(bool, opens);
        TestProgramDir dir;
        if (setup == "file")
            dir.writeConfig("[Main]\r\ntime_format=%X\r\n");
        else if (setup == "empty")
            dir.writeConfig(QByteArray());
        else if (setup == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scorekeep.cfg")));
        else if (setup == "guide")
            dir.writeFile(QStringLiteral("SETUP.TXT"), "Setup\n");
        // Taken after the setup, so the guide or the folder made above belongs to the expected
        // state and only changes made by the start itself show up.
        const QStringList before = listing(dir.path());

        auto window = start(dir);
        QCOMPARE(bool(window), opens);
        if (opens) {
            QVERIFY(window->isVisible());
            QVERIFY(fake.messageBoxes.isEmpty());
            return;
        }
        // The refusal must come as a box with choices, not as a plain message box. The size check
        // also guards first(), because a failed QCOMPARE leaves the test before an empty list is
        // read.
        QVERIFY(fake.messageBoxes.isEmpty());
        QCOMPARE(fake.choiceBoxes.size(), 1);
        const auto &box = fake.choiceBoxes.first();
        QCOMPARE(box.title, QStringLiteral("scorekeep.cfg Not Found"));
        // The box names the guide where it finds one: in the folder, beside the
        // executable, or where the program is installed.
        const QString help = setup == "guide"
                                 ? QStringLiteral("please see\r\n") + QDir::toNativeSeparators(dir.file("SETUP.TXT"))
                                 : QStringLiteral("please see SETUP.TXT.");
        // The whole text is compared, line ends and native separators included. In the guide row
        // it ends with the full path and no full stop; in the other refused rows it ends with
        // "please see SETUP.TXT."
        QCOMPARE(box.text, QStringLiteral("The Scorekeep Configuration file was not found!\r\n"
                                          "Please reinstall this software or restore a copy of scorekeep.cfg to\r\n")
                               + QDir::toNativeSeparators(dir.path())
                               + QStringLiteral("\r\n\r\nIf you need additional help, ") + help);
        QCOMPARE(box.icon, platform::MsgIcon::Critical);
        QCOMPARE(box.choices, (QStringList{"OK", "Choose Folder..."}));
        QCOMPARE(box.defaultChoice, 0); // OK, which ends the program
        QCOMPARE(box.escapeChoice, 0);
        // No window, nothing written: neither the program directory nor the user settings.
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                [](QWidget *w) { return qobject_cast<frmMain *>(w); }));
        QCOMPARE(listing(dir.path()), before);
        QVERIFY(storedKeys().isEmpty());
    }

    // A configuration larger than the window reads is refused before it is read:
    // a box names the file and its size, no window opens, nothing is written.
    void configurationTooLargeIsRefused()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\ntime_format=%X\r\n");
        // One byte over the limit, the smallest excess there can be; a file of exactly LargestFile
        // bytes is not tried here.
        const qint64 size = SettingsIo::LargestFile + 1;
        // Growing the file keeps the valid section at its start, the same text that opens a window
        // in the "file present" row, so size is the one reason left to refuse it.
        QVERIFY(QFile(dir.configPath()).resize(size)); // sparse: no disk, no time
        const QStringList before = listing(dir.path());

        auto window = start(dir);
        QVERIFY(!window);
        QCOMPARE(fake.messageBoxes.size(), 1);
        const auto &box = fake.messageBoxes.first();
        QCOMPARE(box.icon, platform::MsgIcon::Critical);
        QCOMPARE(box.buttons, platform::MsgButtons::Ok);
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(dir.configPath())), qPrintable(box.text));
        // The size is expected as plain digits in bytes, without group separators or a unit
        // conversion.
        QVERIFY2(box.text.contains(QString::number(size)), qPrintable(box.text));
        // Less strict than the missing-file test: a hidden frmMain may exist at this point, but
        // none may be visible.
        QVERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                             [](QWidget *w) { return qobject_cast<frmMain *>(w) && w->isVisible(); }));
        // An unchanged size shows that the refused file was neither truncated nor replaced by
        // defaults.
        QCOMPARE(QFileInfo(dir.configPath()).size(), size);
        QCOMPARE(listing(dir.path()), before);
        QVERIFY(storedKeys().isEmpty());
    }

    // With the settings cleared there is no stored position, size or bar state, so everything
    // checked here is a default.
    void firstRunOpensCentredWithStatusBar()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto w = start(dir);
        QVERIFY(w);
        // This is the full screen, not the part left free by task bars, and the frame is centred
        // on it rather than the client area. One pixel of slack allows for QRect::center()
        // rounding when a width or height is even.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint offset = w->frameGeometry().center() - screen.center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, qPrintable(QDebug::toString(offset)));
        QVERIFY(named<QStatusBar>(w, QStringLiteral("StatBar"))->isVisible());
        QVERIFY(action(*w, "mnViewStatusBar")->isChecked());
        if (framed(*w))
            QCOMPARE(w->frameGeometry().height(), twips::toPixels(6540));
        QVERIFY(action(*w, "mnuViewAbout")->isChecked());
        // Tab indexes count from zero, so this is the eighth page, and it has to agree with the
        // checked About entry in the View menu.
        QCOMPARE(named<QTabWidget>(w, QStringLiteral("SSTab1"))->currentIndex(), 7);
        QCOMPARE(w->statusText(), QStringLiteral("Ready."));
        QCOMPARE(named<QLabel>(w, QStringLiteral("StatBarPanel1"))->text(), QString());
        // Read from the native window, which exists because start() has shown it. The title begins
        // with the last part of the program folder's path.
        QCOMPARE(w->windowHandle()->title(),
                 QDir(dir.path()).dirName() + QStringLiteral(" - Ludomark's Rosterpilot v1.0"));
        QCOMPARE(named<QLabel>(w, QStringLiteral("lblSplashVersion"))->text(), QStringLiteral("Version 1.0"));
        QCOMPARE(action(*w, "mnuHelpAbout")->text(), QStringLiteral("About Rosterpilot..."));
        if (framed(*w))
            QCOMPARE(w->frameGeometry().size(), twips::size(8940, 6540));
    }

    // The bar starts out shown, so the hidden rows prove that a changed state is stored, and the
    // shown row that the default is written as well.
    void onlyExitStoresTheWindowSettings_data()
    {
        QTest::addColumn<Leave>("how");
        QTest::addColumn<bool>("statusBar");
        QTest::addColumn<bool>("stores");
        QTest::newRow("Exit button, bar hidden") << Leave::ExitButton << false << true;
        QTest::newRow("Exit button, bar shown") << Leave::ExitButton << true << true;
        QTest::newRow("File Exit, bar hidden") << Leave::ExitMenu << false << true;
        QTest::newRow("close, bar hidden") << Leave::Close << false << false;
    }
    void onlyExitStoresTheWindowSettings()
    {
        QFETCH(Leave, how);
        QFETCH(bool, statusBar);
        QFETCH(bool, stores);
        TestProgramDir dir;
        const QByteArray config = "[Main]\r\ntime_format=%X %x\r\n";
        dir.writeConfig(config);
        // Kept besides the bytes, because a rewrite with identical content would pass the content
        // check and show only in the time.
        const QDateTime written = QFileInfo(dir.configPath()).lastModified();
        QPoint centred;
        {
            // The scope destroys the first window before the settings are examined and the second
            // one is started.
            auto w = start(dir);
            centred = w->pos();
            if (!statusBar)
                action(*w, "mnViewStatusBar")->trigger();
            // move() and pos() refer to the frame's top left corner. At 96 dots per inch a pixel
            // is 15 twips, so 100 and 80 are stored as 1500 and 1200.
            w->move(100, 80);
            leave(*w, how);
        }
        // No way of closing writes the configuration file.
        QCOMPARE(dir.readConfig(), config);
        QCOMPARE(QFileInfo(dir.configPath()).lastModified(), written);
        if (stores) {
            QCOMPARE(stored("Top"), QString::number(twips::fromPixels(80)));
            QCOMPARE(stored("Left"), QString::number(twips::fromPixels(100)));
            QCOMPARE(stored("ShowStatus"), statusBar ? QStringLiteral("True") : QStringLiteral("False"));
        } else {
            QVERIFY(windowSettingKeys().isEmpty());
        }

        auto again = start(dir);
        // A plain close stores nothing, so the next start falls back to the shown bar and the
        // centred position, even in the row that hid the bar and moved the window.
        const bool expectBar = stores ? statusBar : true;
        QCOMPARE(again->pos(), stores ? QPoint(100, 80) : centred);
        QCOMPARE(named<QStatusBar>(again, QStringLiteral("StatBar"))->isVisible(), expectBar);
        QCOMPARE(action(*again, "mnViewStatusBar")->isChecked(), expectBar);
        if (framed(*again))
            QCOMPARE(again->frameGeometry().height(), twips::toPixels(expectBar ? 6540 : 6135));
    }

    // The first run stores 40, 30 and a hidden bar through Exit. The second moves to 200, 150,
    // shows the bar and is merely closed. The third must match the first, so a close neither
    // overwrites nor erases the earlier values.
    void aCloseKeepsWhatTheLastExitStored()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        {
            auto w = start(dir);
            action(*w, "mnViewStatusBar")->trigger();
            w->move(40, 30);
            leave(*w, Leave::ExitMenu);
        }
        {
            auto w = start(dir);
            // The bar comes up hidden from the first run, so this same trigger now shows it.
            action(*w, "mnViewStatusBar")->trigger();
            w->move(200, 150);
            leave(*w, Leave::Close);
        }
        auto w = start(dir);
        QCOMPARE(w->pos(), QPoint(40, 30));
        QVERIFY(!named<QStatusBar>(w, QStringLiteral("StatBar"))->isVisible());
        QCOMPARE(stored("ShowStatus"), QStringLiteral("False"));
    }

    // Each value falls back by itself: "600px" centres the window vertically while the valid "900"
    // beside it still sets the left edge. For the bar, "false" in lower case hides it, and "maybe"
    // or an empty value leaves it shown.
    void unreadableStoredValuesFallBack_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("showStatus");
        QTest::addColumn<bool>("topCentred");
        QTest::addColumn<bool>("leftCentred");
        QTest::addColumn<bool>("barShown");
        QTest::newRow("words for numbers") << "high"
                                           << "left"
                                           << "True" << true << true << true;
        QTest::newRow("empty values") << ""
                                      << ""
                                      << "" << true << true << true;
        QTest::newRow("neither True nor False") << "600"
                                                << "900"
                                                << "maybe" << false << false << true;
        QTest::newRow("lower-case false") << "600"
                                          << "900"
                                          << "false" << false << false << false;
        QTest::newRow("number with a tail") << "600px"
                                            << "900"
                                            << "TRUE" << true << false << true;
        // A readable position is used as it is, not pulled back onto the screen. At 96 dots per
        // inch these values are 500 pixels down and 700 across.
        QTest::newRow("partly off the screen stands") << "7500"
                                                      << "10500"
                                                      << "True" << false << false << true;
    }
    void unreadableStoredValuesFallBack()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, showStatus);
        QFETCH(bool, topCentred);
        QFETCH(bool, leftCentred);
        QFETCH(bool, barShown);
        // These must be stored before start(), as they are read when the window opens. Width and
        // Height stay absent, so the window has its default size.
        store("Top", top);
        store("Left", left);
        store("ShowStatus", showStatus);
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto w = start(dir);
        QCOMPARE(named<QStatusBar>(w, QStringLiteral("StatBar"))->isVisible(), barShown);
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        const QRect frame = w->frameGeometry();
        // The vertical and horizontal checks are separate because one axis can be centred while
        // the other uses its stored value.
        if (topCentred)
            QVERIFY2(qAbs(frame.center().y() - centre.y()) <= 1, qPrintable(QDebug::toString(frame)));
        else
            QCOMPARE(frame.top(), twips::toPixels(top.toInt()));
        if (leftCentred)
            QVERIFY2(qAbs(frame.center().x() - centre.x()) <= 1, qPrintable(QDebug::toString(frame)));
        else
            QCOMPARE(frame.left(), twips::toPixels(left.toInt()));
    }

    void statusBarHidesAndShowsWithTheWindowHeight()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto w = start(dir);
        auto *bar = named<QStatusBar>(w, QStringLiteral("StatBar"));
        // Both sizes are noted with the bar shown, because hiding and showing it again must bring
        // back exactly these.
        const QSize client = w->size();
        const QSize outer = w->frameGeometry().size();

        action(*w, "mnViewStatusBar")->trigger();
        QVERIFY(!action(*w, "mnViewStatusBar")->isChecked());
        QVERIFY(!bar->isVisible());
        // With a frame the outer height drops from 6540 to 6135 twips, 27 pixels at 96 dots per
        // inch. Without one, the client area loses exactly the bar's height.
        if (framed(*w))
            QCOMPARE(w->frameGeometry().size(), twips::size(8940, 6135));
        else
            QCOMPARE(w->size(), client - QSize(0, bar->height()));
        // This becomes the new smallest size. The resize below asks for less in both directions
        // and must leave it unchanged.
        const QSize hidden = w->size();

        // A later resize cannot make it smaller; minimizing and restoring keeps its size.
        w->resize(client.width() - 80, client.height() - 120);
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), hidden);
        w->setWindowState(Qt::WindowMinimized);
        w->setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), hidden);

        // A text set while the bar is hidden is there when it shows again.
        w->SetStatus(QStringLiteral("Configuration Saved."));
        action(*w, "mnViewStatusBar")->trigger();
        QVERIFY(bar->isVisible());
        QCOMPARE(w->size(), client);
        QCOMPARE(w->frameGeometry().size(), outer);
        QCOMPARE(w->statusText(), QStringLiteral("Configuration Saved."));
    }

    // Widened (and made taller), the text boxes and lists take the room; Exit
    // stores the size and the next start opens at it, bar or none.
    void widenedWindowOpensAgainAtItsSize_data()
    {
        QTest::addColumn<int>("wider");
        QTest::addColumn<int>("taller");
        QTest::addColumn<bool>("statusBar");
        QTest::newRow("wider") << 180 << 0 << true;
        QTest::newRow("wider and taller") << 150 << 100 << true;
        QTest::newRow("wider and taller, no status bar") << 150 << 100 << false;
    }
    // Measures the controls before and after widening, leaves through Exit, and then expects a
    // second window to reproduce both the size and every measured rectangle.
    void widenedWindowOpensAgainAtItsSize()
    {
        QFETCH(int, wider);
        QFETCH(int, taller);
        QFETCH(bool, statusBar);
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        const QStringList controls{"txtSrcPath",   "cmdBrowse2",      "txtPlayersMinTime", "lstLogFiles",
                                   "lstTemplates", "lstMapTemplates", "lvwUserVars"};
        // Each control's geometry, with its tab made current (a tab lays out only its own page).
        const auto geometries = [&controls](frmMain &w) {
            // Changes the current tab as it goes and does not restore it, so the window is left on
            // the page of the last control measured.
            QHash<QString, QRect> at;
            auto *tabs = named<QTabWidget>(&w, QStringLiteral("SSTab1"));
            for (const QString &name : controls) {
                QWidget *control = named<QWidget>(&w, name);
                // The control may sit deeper than directly on the page, so ancestry is tested
                // rather than the parent.
                for (int tab = 0; tab < tabs->count(); ++tab)
                    if (tabs->widget(tab)->isAncestorOf(control))
                        tabs->setCurrentIndex(tab);
                at.insert(name, control->geometry());
            }
            return at;
        };
        QSize least;
        QSize widened;
        QHash<QString, QRect> before;
        QHash<QString, QRect> after;
        {
            auto w = start(dir);
            // Done before measuring, so that the smallest size belongs to the bar state of this
            // row.
            if (!statusBar)
                w->toggleStatusBar();
            least = w->size();
            before = geometries(*w);
            w->resize(least + QSize(wider, taller));
            widened = w->size();
            // Shows that the request was granted in full; otherwise the later differences would be
            // measured against a size the window does not have.
            QCOMPARE(widened, least + QSize(wider, taller));
            after = geometries(*w);
            leave(*w, Leave::ExitMenu);
        }
        // Width and Height hold the client area, whereas Top and Left hold the corner of the
        // frame.
        QCOMPARE(stored("Width"), QString::number(twips::fromPixels(widened.width())));
        QCOMPARE(stored("Height"), QString::number(twips::fromPixels(widened.height())));
        // The boxes and lists widen, what stands right of them moves on; numbers keep their size.
        QCOMPARE(after["txtSrcPath"].width(), before["txtSrcPath"].width() + wider);
        // Moving the new rectangle back by the added width must give the old one, which checks
        // position and size at once: in the first row the button stands 180 pixels further right,
        // otherwise unchanged.
        QCOMPARE(after["cmdBrowse2"].translated(-wider, 0), before["cmdBrowse2"]);
        QCOMPARE(after["txtPlayersMinTime"].size(), before["txtPlayersMinTime"].size());
        QCOMPARE(after["lstLogFiles"].size(), before["lstLogFiles"].size() + QSize(wider, taller));
        QCOMPARE(after["lvwUserVars"].size(), before["lvwUserVars"].size() + QSize(wider, taller));
        // Two lists side by side share the room.
        QCOMPARE(after["lstTemplates"].width() + after["lstMapTemplates"].width(),
                 before["lstTemplates"].width() + before["lstMapTemplates"].width() + wider);

        auto again = start(dir);
        QCOMPARE(again->size(), widened);
        QCOMPARE(named<QStatusBar>(again, QStringLiteral("StatBar"))->isVisible(), statusBar);
        // Compares all measured controls at once, so the layout must follow from the restored size
        // alone and not from having been dragged there.
        QCOMPARE(geometries(*again), after);
    }

    // A stored size smaller than specified opens at the specified size, one
    // larger than the screen at the screen's; one that is no number is none.
    void storedSizeIsBounded_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("expect"); // least, stored, screen
        QTest::newRow("smaller than specified") << "1500"
                                                << "1200"
                                                << "least";
        QTest::newRow("negative") << "-9000"
                                  << "-1"
                                  << "least";
        QTest::newRow("words") << "wide"
                               << "tall"
                               << "least";
        QTest::newRow("larger than the screen") << "900000"
                                                << "900000"
                                                << "screen";
        QTest::newRow("as stored") << "10800"
                                   << "7500"
                                   << "stored";
    }
    // The first start finds no stored size and so yields the smallest one; the values under test
    // are stored afterwards for the second start.
    void storedSizeIsBounded()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, expect);
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        QSize least;
        {
            auto w = start(dir);
            least = w->size();
        }
        store("Width", width);
        store("Height", height);
        auto w = start(dir);
        // The stored row, 10800 by 7500 twips, is 720 by 500 pixels at 96 dots per inch. The upper
        // bound is the available screen area, without task bars.
        if (expect == "least")
            QCOMPARE(w->size(), least);
        else if (expect == "stored")
            QCOMPARE(w->size(), twips::size(width.toInt(), height.toInt()));
        else
            QCOMPARE(w->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
        // Dragged smaller, it stays at the specified size.
        w->resize(100, 100);
        // After a large stored size this also shows that the lower limit is still the specified
        // size and was not raised to the stored one.
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), least);
    }

    void withoutAFrameTheClientKeepsTheLayoutsSize()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto w = dir.openWindow(false);
        // Set before show(), because changing window flags on a visible widget hides it again.
        w->setWindowFlag(Qt::FramelessWindowHint);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!framed(*w));
        auto *bar = named<QStatusBar>(w, QStringLiteral("StatBar"));
        // The menu's height depends on style and font, so it is measured, while the panels and the
        // bar have fixed sizes in twips.
        const int menu = w->menuBar()->height();
        const QSize panels = twips::size(8820, 5475);
        // At 96 dots per inch the panels are 588 by 365 pixels and the bar 25, so the client
        // height is the menu plus 390, and 25 less once the bar is hidden.
        QCOMPARE(w->size(), QSize(panels.width(), menu + panels.height() + twips::toPixels(375)));
        QCOMPARE(bar->geometry(), QRect(0, menu + panels.height(), panels.width(), twips::toPixels(375)));
        QCOMPARE(w->centralWidget()->geometry(), QRect(QPoint(0, menu), panels));

        w->toggleStatusBar();
        QCOMPARE(w->size(), QSize(panels.width(), menu + panels.height()));
        w->toggleStatusBar();
        QCOMPARE(bar->geometry(), QRect(0, menu + panels.height(), panels.width(), twips::toPixels(375)));
    }

    // Toggling the bar while minimized changes the menu's check mark at once, but the height
    // follows only after the window is restored.
    void sizeIsLeftAloneWhileMinimized()
    {
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto w = start(dir);
        const QSize shown = w->size();
        w->setWindowState(Qt::WindowMinimized);
        // Makes sure the platform really minimized the window; otherwise the toggle would resize
        // it immediately and the size check below would fail for another reason.
        QVERIFY(w->isMinimized());
        w->toggleStatusBar();
        QVERIFY(!action(*w, "mnViewStatusBar")->isChecked());
        QCOMPARE(w->size(), shown);
        w->setWindowState(Qt::WindowNoState);
        // The adjustment happens while the restore is being handled, so events are processed
        // before the smaller height is checked.
        QCoreApplication::processEvents();
        QVERIFY(w->size().height() < shown.height());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
