/*
 * Builds the main window in two steps, first the controls and then the modules that work on them,
 * and joins the modules through signals and small callbacks. loadWindow() follows once: it places
 * the window, applies the status bar mark and reads the settings file. Messages from the modules
 * come together in SetStatus(), whose label is the only place the text is kept. Leaving through
 * Exit settles unsaved edits and stores the window's place before it closes, while a plain close
 * only settles the edits; two flags keep closeEvent() from asking when the answer is known or must
 * not be waited for.
 */
#include "mainwindow/frmMain.h"

#include "engine/MessageLogs.h"
#include "engine/PrintCommand.h"
#include "engine/SettingsChecking.h"
#include "engine/StatsRunner.h"
#include "help/HelpMenu.h"
#include "mainwindow/EngineFolders.h"
#include "mainwindow/FindBar.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/SettingDefaults.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/TabControl.h"
#include "mainwindow/UserSettings.h"
#include "mainwindow/WindowPlacement.h"
#include "platform/ProgramInfo.h"
#include "tools/ClipboardCommands.h"
#include "tools/ColorPickers.h"
#include "tools/FileChoosers.h"
#include "tools/FileVersions.h"
#include "tools/ListEditors.h"
#include "tools/OptionSwitches.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>

namespace {

// One text for the caption and the splash label, so that the two cannot differ.
QString versionText() { return QStringLiteral("%1.%2").arg(programinfo::Major).arg(programinfo::Minor); }

} // namespace

frmMain::frmMain(const QString &programDirectory, QWidget *parent) : QMainWindow(parent), m_store(programDirectory)
{
    setObjectName(QStringLiteral("frmMain"));
    // Made before the layout, because buildLayout() ends in keepWindowSize(), which uses it. The
    // height with the status bar holds until loadWindow() applies the stored mark.
    m_placement = new WindowPlacement(this, OuterWidth, HeightWithStatusBar);
    buildLayout();
    buildModules();
}

void frmMain::buildModules()
{
    // Each module connects to the controls, so all of them come after the layout.
    // The window owns them as their parent, and gives each only what it works with.
    const MainControls &c = m_controls;
    // First of the modules: the callbacks below and several constructors take its pointer.
    m_settingsIo = new SettingsIo(this, c, m_store);
    m_optionSwitches = new OptionSwitches(c, this);
    m_colorPickers = new ColorPickers(this, c);
    m_fileChoosers = new FileChoosers(this, c, m_store);
    FileChoosers *choosers = m_fileChoosers;
    m_listEditors =
        new ListEditors(this, c, m_colorPickers->CColorDialog(), [choosers] { return choosers->chooseLogFile(); });
    ListEditors *listEditors = m_listEditors;
    // Handed over afterwards, since the list editors are made later than SettingsIo. It lets
    // SettingsIo collect an edit still open in a list.
    m_settingsIo->setTakeOpenEdits([listEditors] { listEditors->takeOpenEdits(); });
    m_clipboardCommands = new ClipboardCommands(this, c);
    // Looks up m_settingsIo when it is called, and serves both the runner and the print command,
    // so the two save in the same way.
    const auto save = [this] { return m_settingsIo->saveSettings(); };
    m_statsRunner = new StatsRunner(this, c, m_store, save);
    SettingsIo *settingsIo = m_settingsIo;
    m_settingsChecking = new SettingsChecking(
        this, c, m_store, [settingsIo] { return settingsIo->bytesToSave(); },
        [settingsIo](schema::Setting id, int element) { return settingsIo->controlOf(id, element); });
    SettingsChecking *checking = m_settingsChecking;
    // The checker is made after the runner, so the runner gets the check by a setter and not in
    // its constructor.
    m_statsRunner->setCheckBeforeRun([checking](QString *note) { return checking->checkBeforeRun(note); });
    m_messageLogs = new MessageLogs(this, c, m_store);
    m_helpMenu = new HelpMenu(this, c, m_store);
    m_printCommand = new PrintCommand(this, c, m_store, save);

    connect(m_settingsIo, &SettingsIo::statusText, this, &frmMain::SetStatus);
    connect(m_statsRunner, &StatsRunner::statusText, this, &frmMain::SetStatus);
    connect(m_messageLogs, &MessageLogs::statusText, this, &frmMain::SetStatus);
    // New settings can change what the custom rank controls allow; the same slot runs when another
    // engine folder is opened.
    connect(m_settingsIo, &SettingsIo::reloaded, m_optionSwitches, &OptionSwitches::UpdateCustomRankEnabled);
    m_engineFolders = new EngineFolders(this, c, m_store, m_settingsIo, m_statsRunner);
    connect(m_engineFolders, &EngineFolders::opened, m_optionSwitches, &OptionSwitches::UpdateCustomRankEnabled);
    connect(m_engineFolders, &EngineFolders::opened, this, &frmMain::updateCaption);
    connect(m_engineFolders, &EngineFolders::statusText, this, &frmMain::SetStatus);
    m_settingDefaults = new SettingDefaults(this, c.tabControl, m_settingsIo->settings());
    connect(m_settingDefaults, &SettingDefaults::statusText, this, &frmMain::SetStatus);
    connect(m_settingDefaults, &SettingDefaults::contextMenuAboutToShow, m_listEditors, &ListEditors::addListEntries);
    SettingsIo *io = m_settingsIo;
    // Kept in no member, as nothing here calls it after this function. It reaches SettingsIo only
    // through the three callbacks.
    auto *versions = new FileVersions(
        this, c, m_store,
        {[io] { return io->bytesToSave(); },
         {[io] { return io->diskBytes(); }, [io](const QByteArray &bytes) { io->showVersion(bytes); }}});
    connect(versions, &FileVersions::statusText, this, &frmMain::SetStatus);
    m_findBar = new FindBar(this, c, m_settingsIo->settings());
    // The window grows by the bar rather than squeeze the tabs.
    connect(m_findBar, &QToolBar::visibilityChanged, this, [this] {
        // Drops the layout's cached sizes first; otherwise barsChanged() could work out the least
        // height from the bar's former state.
        layout()->invalidate();
        m_placement->barsChanged();
    });
#ifndef QT_NO_SESSIONMANAGER
    // The session manager argument is dropped: commitData() only sets a flag.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { commitData(); });
#endif
}

// The modules are children, deleted by the base class after m_store and m_controls are gone, so
// their destructors must not use either.
frmMain::~frmMain() = default;

void frmMain::buildLayout()
{
    mainwindowlayout::build(this, m_controls);
    // The admin starts on the tab bar, on the About tab: with a button focused, a
    // stray Space or Return would save and run the engine.
    m_controls.tabControl->tabBar()->setFocus(Qt::OtherFocusReason);
    connectWindowHandlers();
    // Gives the window its least size before it is shown; restore() later replaces the size to
    // open at.
    keepWindowSize();
}

void frmMain::connectWindowHandlers()
{
    connect(m_controls.exitButton, &QPushButton::clicked, this, &frmMain::exitProgram);
    connect(m_controls.exitEntry, &QAction::triggered, this, &frmMain::exitFromMenu);

    // One signal for each change of the mark, whoever makes it.
    connect(m_controls.statusBarEntry, &QAction::toggled, this, &frmMain::ApplyStatusBarVisibility);

    TabControl *tabs = m_controls.tabControl;
    tabs->setMenuEntries(m_controls.tabMenuEntries);
    connect(tabs, &TabControl::statusText, this, &frmMain::SetStatus);
}

// The window is placed before the status bar is applied, so that the bar's change of height leaves
// the stored size alone. When LoadConfig() fails, the status text is not set to "Ready.".
bool frmMain::loadWindow()
{
    const UserSettings settings;
    m_placement->restore(settings);
    // Blocked: the window applies the mark once, below, whatever it was.
    {
        const QSignalBlocker quiet(m_controls.statusBarEntry);
        m_controls.statusBarEntry->setChecked(settings.showStatus());
    }
    ApplyStatusBarVisibility();

    updateCaption();
    m_controls.splashVersionLabel->setText(QStringLiteral("Version ") + versionText());
    m_controls.aboutEntry->setText(QStringLiteral("About Rosterpilot..."));

    if (!m_settingsIo->LoadConfig())
        return false;
    m_optionSwitches->UpdateCustomRankEnabled();
    // Last, so that it replaces any text signalled while the file was loading.
    SetStatus(QStringLiteral("Ready."));
    return true;
}

void frmMain::keepWindowSize() { m_placement->keepSize(); }

void frmMain::closeEvent(QCloseEvent *event)
{
    // The flags are tested first, because settleUnsavedEdits() may ask the user. The runner hears
    // of the closing only once nothing can call it off.
    if (!m_closeSettled && !m_sessionEnding && !m_settingsIo->settleUnsavedEdits()) {
        event->ignore();
        return;
    }
    m_statsRunner->mainWindowClosing();
    event->accept();
}

void frmMain::commitData() { m_sessionEnding = true; }

void frmMain::updateCaption()
{
    const QString program = QStringLiteral("Ludomark's Rosterpilot v") + versionText();
    const QString folder = programDirectory();
    // Canonical paths make a symbolic link or a ".." in either path count as the same folder. A
    // folder that does not exist gives an empty path and so gets its name in the caption.
    if (QFileInfo(folder).canonicalFilePath()
        == QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath()) {
        // Qt shows "[*]" as an asterisk while the window is marked as modified, and as nothing
        // otherwise.
        setWindowTitle(program + QStringLiteral("[*]"));
        return;
    }
    QString name = QDir(folder).dirName();
    if (name.isEmpty())
        name = QDir::toNativeSeparators(folder); // the root has no name of its own
    // "[*][*]" shows a "[*]" that is part of the name itself.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] - ") + program);
}

void frmMain::SaveWindowSettings()
{
    // Pending values are written at the latest when this local object, and the QSettings in it, is
    // destroyed.
    UserSettings settings;
    m_placement->store(settings);
    settings.setShowStatus(m_controls.statusBarEntry->isChecked());
}

void frmMain::exitProgram()
{
    // Before anything is stored: if the edits are not settled, the window stays open and its
    // stored place is unchanged.
    if (!m_settingsIo->settleUnsavedEdits())
        return;
    SaveWindowSettings();
    m_closeSettled = true;
    close();
    // close() has run closeEvent() by now. Cleared so that a later close asks again if the window
    // is still in use.
    m_closeSettled = false;
}

void frmMain::exitFromMenu() { exitProgram(); }

void frmMain::SetStatus(const QString &text) { m_controls.statusTextPanel->setText(text); }

QString frmMain::statusText() const { return m_controls.statusTextPanel->text(); }

// The order matters: the bar changes, the layout forgets its cached sizes, and only then is the
// least height worked out. With the frame known and the layout needing no more, hiding the bar
// lowers it from 6540 to 6135 twips, that is 405 twips or 27 pixels at 15 twips each, and a
// visible window shrinks by as much.
void frmMain::ApplyStatusBarVisibility()
{
    const bool shown = m_controls.statusBarEntry->isChecked();
    m_controls.statusBarWidget->setVisible(shown);
    layout()->invalidate();
    m_placement->setOuterHeight(shown ? HeightWithStatusBar : HeightWithoutStatusBar);
}

// Changes only the mark; its toggled signal then runs ApplyStatusBarVisibility().
void frmMain::toggleStatusBar() { m_controls.statusBarEntry->toggle(); }
