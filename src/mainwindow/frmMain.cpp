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
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>

namespace {

QString versionText() { return QStringLiteral("%1.%2").arg(programinfo::Major).arg(programinfo::Minor); }

} // namespace

frmMain::frmMain(const QString &programDirectory, QWidget *parent) : QMainWindow(parent), m_store(programDirectory)
{
    setObjectName(QStringLiteral("frmMain"));
    m_placement = new WindowPlacement(this, OuterWidth, HeightWithStatusBar);
    buildLayout();
    buildModules();
}

void frmMain::buildModules()
{
    // Each module connects to the controls, so all of them come after the layout.
    // The window owns them as their parent, and gives each only what it works with.
    const MainControls &c = m_controls;
    m_settingsIo = new SettingsIo(this, c, m_store);
    m_optionSwitches = new OptionSwitches(c, this);
    m_colorPickers = new ColorPickers(this, c);
    m_listEditors = new ListEditors(this, c, m_colorPickers->CColorDialog());
    m_fileChoosers = new FileChoosers(this, c, m_store);
    m_clipboardCommands = new ClipboardCommands(this, c);
    const auto save = [this] { return m_settingsIo->cmdSave_Click(); };
    m_statsRunner = new StatsRunner(this, c, m_store, save);
    SettingsIo *settingsIo = m_settingsIo;
    m_settingsChecking = new SettingsChecking(
        this, c, m_store, [settingsIo] { return settingsIo->bytesToSave(); },
        [settingsIo](schema::Setting id, int element) { return settingsIo->controlOf(id, element); });
    SettingsChecking *checking = m_settingsChecking;
    m_statsRunner->setCheckBeforeRun([checking](QString *note) { return checking->checkBeforeRun(note); });
    m_messageLogs = new MessageLogs(this, c, m_store);
    m_helpMenu = new HelpMenu(this, c, m_store);
    m_printCommand = new PrintCommand(this, c, m_store, save);

    connect(m_settingsIo, &SettingsIo::statusText, this, &frmMain::SetStatus);
    connect(m_statsRunner, &StatsRunner::statusText, this, &frmMain::SetStatus);
    connect(m_messageLogs, &MessageLogs::statusText, this, &frmMain::SetStatus);
    connect(m_settingsIo, &SettingsIo::reloaded, m_optionSwitches, &OptionSwitches::UpdateCustomRankEnabled);
    m_engineFolders = new EngineFolders(this, c, m_store, m_settingsIo, m_statsRunner);
    connect(m_engineFolders, &EngineFolders::opened, m_optionSwitches, &OptionSwitches::UpdateCustomRankEnabled);
    connect(m_engineFolders, &EngineFolders::opened, this, &frmMain::updateCaption);
    connect(m_engineFolders, &EngineFolders::statusText, this, &frmMain::SetStatus);
    m_settingDefaults = new SettingDefaults(this, c.SSTab1, m_settingsIo->settings());
    connect(m_settingDefaults, &SettingDefaults::statusText, this, &frmMain::SetStatus);
    SettingsIo *io = m_settingsIo;
    auto *versions = new FileVersions(
        this, c, m_store,
        {[io] { return io->bytesToSave(); },
         {[io] { return io->diskBytes(); }, [io](const QByteArray &bytes) { io->showVersion(bytes); }}});
    connect(versions, &FileVersions::statusText, this, &frmMain::SetStatus);
    m_findBar = new FindBar(this, c, m_settingsIo->settings());
    // The bar takes its height from the window's, which keeps its size otherwise.
    connect(m_findBar, &QToolBar::visibilityChanged, this, [this] {
        layout()->invalidate();
        Form_Resize();
    });
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { commitData(); });
#endif
}

frmMain::~frmMain() = default;

void frmMain::buildLayout()
{
    mainwindowlayout::build(this, m_controls);
    // The admin starts on the tab bar, on the About tab: with a button focused, a
    // stray Space or Return would save and run the engine.
    m_controls.SSTab1->tabBar()->setFocus(Qt::OtherFocusReason);
    connectWindowHandlers();
    Form_Resize();
}

void frmMain::connectWindowHandlers()
{
    connect(m_controls.cmdClose, &QPushButton::clicked, this, &frmMain::cmdClose_Click);
    connect(m_controls.mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);

    // One signal for each change of the mark, whoever makes it.
    connect(m_controls.mnViewStatusBar, &QAction::toggled, this, &frmMain::ApplyStatusBarVisibility);

    TabControl *tabs = m_controls.SSTab1;
    tabs->setMenuEntries(m_controls.tabMenuEntries);
    connect(tabs, &TabControl::statusText, this, &frmMain::SetStatus);
}

bool frmMain::Form_Load()
{
    const UserSettings settings;
    m_placement->restore(settings);
    // Blocked: the window applies the mark once, below, whatever it was.
    {
        const QSignalBlocker quiet(m_controls.mnViewStatusBar);
        m_controls.mnViewStatusBar->setChecked(settings.showStatus());
    }
    ApplyStatusBarVisibility();

    updateCaption();
    m_controls.lblSplashVersion->setText(QStringLiteral("Version ") + versionText());
    m_controls.mnuHelpAbout->setText(QStringLiteral("About Rosterpilot..."));

    if (!m_settingsIo->LoadConfig())
        return false;
    m_optionSwitches->UpdateCustomRankEnabled();
    SetStatus(QStringLiteral("Ready."));
    return true;
}

void frmMain::Form_Resize() { m_placement->keepSize(); }

void frmMain::closeEvent(QCloseEvent *event)
{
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
    if (QFileInfo(folder).canonicalFilePath()
        == QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath()) {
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
    UserSettings settings;
    m_placement->store(settings);
    settings.setShowStatus(m_controls.mnViewStatusBar->isChecked());
}

void frmMain::cmdClose_Click()
{
    if (!m_settingsIo->settleUnsavedEdits())
        return;
    SaveWindowSettings();
    m_closeSettled = true;
    close();
    m_closeSettled = false;
}

void frmMain::mnuFileExit_Click() { cmdClose_Click(); }

void frmMain::SetStatus(const QString &text) { m_controls.StatBarPanel2->setText(text); }

QString frmMain::statusText() const { return m_controls.StatBarPanel2->text(); }

void frmMain::ApplyStatusBarVisibility()
{
    const bool shown = m_controls.mnViewStatusBar->isChecked();
    m_controls.StatBar->setVisible(shown);
    layout()->invalidate();
    m_placement->setOuterHeight(shown ? HeightWithStatusBar : HeightWithoutStatusBar);
}

void frmMain::mnViewStatusBar_Click() { m_controls.mnViewStatusBar->toggle(); }
