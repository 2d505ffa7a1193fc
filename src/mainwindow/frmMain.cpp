#include "mainwindow/frmMain.h"

#include "engine/MessageLogs.h"
#include "engine/PrintCommand.h"
#include "engine/StatsRunner.h"
#include "help/HelpMenu.h"
#include "mainwindow/EngineFolders.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/RecentFolders.h"
#include "mainwindow/SettingsIo.h"
#include "mainwindow/TabControl.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"
#include "platform/Twips.h"
#include "tools/ClipboardCommands.h"
#include "tools/ColorPickers.h"
#include "tools/FileChoosers.h"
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
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

namespace {

// What the status bar says on arriving at each tab of SSTab1, in order.
const char *const TabStatus[8] = {
    "Main Settings.",      "Quake 3 Arena Logs", "Qualifying Game Settings", "HTML Settings",
    "Kill Table Settings", "Template Lists",     "User Defined Variables",   "Ludomark's Rosterpilot",
};

const char *const SettingsGroup = "WindowPos";

QString versionText() { return QStringLiteral("%1.%2").arg(programinfo::Major).arg(programinfo::Minor); }

// Wayland leaves the placing of windows to the compositor: a position can be
// neither read nor set there.
bool windowsArePlaced() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace

frmMain::frmMain(const QString &programDirectory, QWidget *parent) : QMainWindow(parent), m_store(programDirectory)
{
    setObjectName(QStringLiteral("frmMain"));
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
    m_messageLogs = new MessageLogs(this, c, m_store);
    m_helpMenu = new HelpMenu(this, c, m_store);
    m_printCommand = new PrintCommand(this, c, m_store, save);

    connect(m_settingsIo, &SettingsIo::statusText, this, &frmMain::SetStatus);
    connect(m_statsRunner, &StatsRunner::statusText, this, &frmMain::SetStatus);
    connect(m_messageLogs, &MessageLogs::statusText, this, &frmMain::SetStatus);
    connect(m_settingsIo, &SettingsIo::reloaded, m_optionSwitches, &OptionSwitches::UpdateCustomRankEnabled);
    m_engineFolders = new EngineFolders(this);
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

    QAction *statusMark = m_controls.mnViewStatusBar;
    connect(statusMark, &QAction::triggered, this, [this, statusMark] {
        // The handler inverts the mark itself; undo the toggle the menu already made.
        statusMark->setChecked(!statusMark->isChecked());
        mnViewStatusBar_Click();
    });

    QTabWidget *tabs = m_controls.SSTab1;
    m_currentTab = tabs->currentIndex();
    // currentChanged fires for the user's and the program's changes, never when the tab stays.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = m_currentTab;
        m_currentTab = tab;
        SSTab1_Click(previous);
    });

    void (frmMain::*const viewHandlers[8])() = {
        &frmMain::mnuVuewMain_Click,     &frmMain::mnuViewLogs_Click,       &frmMain::mnuViewGame_Click,
        &frmMain::mnuViewHTML_Click,     &frmMain::mnuViewKillTables_Click, &frmMain::mnuViewTemplates_Click,
        &frmMain::mnuViewUserVars_Click, &frmMain::mnuViewAbout_Click,
    };
    for (int i = 0; i < 8; ++i)
        connect(m_controls.tabMenuEntries[i], &QAction::triggered, this, viewHandlers[i]);
}

bool frmMain::Form_Load()
{
    // The window system can only tell the frame of a window that exists.
    (void)winId();
    Form_Resize();

    QSettings settings(programinfo::organisation(), programinfo::title());
    settings.beginGroup(QString::fromLatin1(SettingsGroup));
    auto readNumber = [&settings](const char *key, int fallback) {
        bool ok = false;
        const int value = settings.value(QString::fromLatin1(key)).toString().trimmed().toInt(&ok);
        return ok ? value : fallback;
    };

    // The defaults centre the window, at its fixed size, on the full screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    const QSize outer = fixedClientSize() + frameExtra();
    const int top = readNumber("Top", twips::fromPixels(screenSize.height() - outer.height()) / 2);
    const int left = readNumber("Left", twips::fromPixels(screenSize.width() - outer.width()) / 2);
    if (windowsArePlaced()) {
        // The frame's corner, as pos() gave it to SaveWindowSettings. The window
        // exists already, and a frame it does not have yet counts as none: move()
        // alone would place the client area there, and the window would creep up
        // by its title bar on every restart. showEvent tells the window manager.
        const QPoint corner(twips::toPixels(left), twips::toPixels(top));
        move(corner);
        if (!isVisible())
            m_frameCorner = corner;
    }

    // Shown unless the stored mark says "False".
    const QString stored = settings.value(QStringLiteral("ShowStatus")).toString().trimmed();
    const bool showStatus = stored.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    m_controls.mnViewStatusBar->setChecked(showStatus);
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

QSize frmMain::frameExtra() const
{
    const QWindow *handle = windowHandle();
    if (!handle)
        return QSize(0, 0);
    const QMargins frame = handle->frameMargins();
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

QSize frmMain::fixedClientSize() const
{
    // With the menu bar, which the main window lays out outside its own layout.
    const QSize needed = layout()->totalMinimumSize();
    const QSize extra = frameExtra();
    if (extra.width() <= 0 && extra.height() <= 0)
        return needed;
    // With a frame the outer size is the fixed one in twips, but never squeezes
    // the client below what its controls need.
    return (twips::size(OuterWidth, m_fixedHeight) - extra).expandedTo(needed);
}

void frmMain::Form_Resize()
{
    if (isMinimized() || m_applyingSize)
        return;
    const QSize client = fixedClientSize();
    if (size() == client && minimumSize() == client && maximumSize() == client)
        return;
    m_applyingSize = true;
    setFixedSize(client);
    m_applyingSize = false;
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    Form_Resize();
    placeFrame();
}

void frmMain::placeFrame()
{
    QWindow *handle = windowHandle();
    if (!m_frameCorner || !handle)
        return;
    // Last before the window maps, after every resize: a resize makes the
    // position the client area's again.
    handle->setFramePosition(*m_frameCorner);
    m_frameCorner.reset();
}

bool frmMain::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // A window manager tells the frame only after it has framed the window, shortly
    // before it moves or activates it.
    if (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate) {
        Form_Resize();
    }
    return handled;
}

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

bool frmMain::openEngineFolder(const QString &folder)
{
    const QString directory = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!holdsConfig(directory)) {
        showConfigMissing(this, directory);
        return false;
    }
    if (m_statsRunner->isBusy()) {
        platform::Platform::get().messageBox(this, programinfo::title(),
                                             QStringLiteral("The statistics engine is still running in %1.\n\n"
                                                            "Open another engine folder once it has finished.")
                                                 .arg(QDir::toNativeSeparators(programDirectory())),
                                             platform::MsgIcon::Information, platform::MsgButtons::Ok);
        return false;
    }
    if (m_settingsIo->isSaving() || !m_settingsIo->settleUnsavedEdits())
        return false;
    const QString previous = programDirectory();
    m_store.setProgramDirectory(directory);
    if (!m_settingsIo->LoadConfig()) {
        m_store.setProgramDirectory(previous);
        showConfigTooLarge(this, directory);
        return false;
    }
    m_optionSwitches->UpdateCustomRankEnabled();
    updateCaption();
    recentfolders::add(directory);
    SetStatus(QStringLiteral("Ready."));
    return true;
}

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
    QSettings settings(programinfo::organisation(), programinfo::title());
    settings.beginGroup(QString::fromLatin1(SettingsGroup));
    // pos() is the frame's corner.
    if (windowsArePlaced()) {
        settings.setValue(QStringLiteral("Top"), QString::number(twips::fromPixels(pos().y())));
        settings.setValue(QStringLiteral("Left"), QString::number(twips::fromPixels(pos().x())));
    }
    const bool shown = m_controls.mnViewStatusBar->isChecked();
    settings.setValue(QStringLiteral("ShowStatus"), shown ? QStringLiteral("True") : QStringLiteral("False"));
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
    // The height first: the resize that follows imposes it.
    m_fixedHeight = shown ? HeightWithStatusBar : HeightWithoutStatusBar;
    m_controls.StatBar->setVisible(shown);
    layout()->invalidate();
    Form_Resize();
}

void frmMain::mnViewStatusBar_Click()
{
    QAction *mark = m_controls.mnViewStatusBar;
    mark->setChecked(!mark->isChecked());
    ApplyStatusBarVisibility();
}

void frmMain::SSTab1_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    const int tab = m_controls.SSTab1->currentIndex();
    if (tab < 0 || tab > 7)
        return;
    SetStatus(QString::fromUtf8(TabStatus[tab]));
    CheckTabMenuEntry(m_controls.tabMenuEntries[tab]);
}

void frmMain::CheckTabMenuEntry(QAction *entry)
{
    for (QAction *tabEntry : m_controls.tabMenuEntries)
        tabEntry->setChecked(false);
    if (entry)
        entry->setChecked(true);
}

void frmMain::showTab(int tab)
{
    m_controls.SSTab1->setCurrentIndex(tab);
    m_controls.SSTab1->focusCurrentPage();
    CheckTabMenuEntry(m_controls.tabMenuEntries[tab]);
}

void frmMain::mnuVuewMain_Click() { showTab(0); }
void frmMain::mnuViewLogs_Click() { showTab(1); }
void frmMain::mnuViewGame_Click() { showTab(2); }
void frmMain::mnuViewHTML_Click() { showTab(3); }
void frmMain::mnuViewKillTables_Click() { showTab(4); }
void frmMain::mnuViewTemplates_Click() { showTab(5); }
void frmMain::mnuViewUserVars_Click() { showTab(6); }
void frmMain::mnuViewAbout_Click() { showTab(7); }
