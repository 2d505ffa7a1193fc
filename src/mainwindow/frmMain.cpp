#include "mainwindow/frmMain.h"

#include "engine/HelpMenu.h"
#include "engine/MessageLogs.h"
#include "engine/StatsRunner.h"
#include "mainwindow/SettingsIo.h"
#include "tools/ClipboardCommands.h"
#include "tools/ColorPickers.h"
#include "tools/FileChoosers.h"
#include "tools/ListEditors.h"
#include "tools/OptionSwitches.h"

#include <QLabel>
#include <QStatusBar>

frmMain::frmMain(const QString &programDirectory, QWidget *parent)
    : QMainWindow(parent), m_store(programDirectory)
{
    setObjectName(QStringLiteral("frmMain"));
    buildLayout();
    // Each module finds its controls by name, so all of them come after the layout.
    m_settingsIo = new SettingsIo(this);
    m_optionSwitches = new OptionSwitches(this);
    m_listEditors = new ListEditors(this);
    m_fileChoosers = new FileChoosers(this);
    m_colorPickers = new ColorPickers(this);
    m_clipboardCommands = new ClipboardCommands(this);
    m_statsRunner = new StatsRunner(this);
    m_messageLogs = new MessageLogs(this);
    m_helpMenu = new HelpMenu(this);
}

frmMain::~frmMain() = default;

void frmMain::buildLayout()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatBar"));
    auto *panel2 = new QLabel(bar);
    panel2->setObjectName(QStringLiteral("StatBarPanel2"));
    bar->addWidget(panel2, 1);
    setStatusBar(bar);
}

void frmMain::Form_Load()
{
    SetStatus(QStringLiteral("Ready."));
}

void frmMain::SetStatus(const QString &text)
{
    ctl<QLabel>(QStringLiteral("StatBarPanel2"))->setText(text);
}

QString frmMain::statusText() const
{
    return ctl<QLabel>(QStringLiteral("StatBarPanel2"))->text();
}
