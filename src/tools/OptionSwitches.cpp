#include "tools/OptionSwitches.h"

#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QPushButton>

const char *const OptionSwitches::GridBoxes[16] = {
    "ckMainFileNorm",     "ckMainScrnNorm",     "ckMainFileSevr",       "ckMainScrnSevr",
    "ckLogFileNorm",      "ckLogScrNorm",       "ckLogFileSevere",      "ckLogScrSevere",
    "ckTemplateFileNorm", "ckTemplateScrNorm",  "ckTemplateFileSevere", "ckTemplateScrSevere",
    "ckRankFileNorm",     "ckRankScrNorm",      "ckRankFileSevere",     "ckRankScrSevere",
};

OptionSwitches::OptionSwitches(frmMain *window) : QObject(window), m_window(window)
{
    connect(window->ctl<QPushButton>(QStringLiteral("cmdCheckAll")), &QPushButton::clicked, this,
            [this] { cmdCheckAll_Click(); });
    connect(window->ctl<QPushButton>(QStringLiteral("cmdClearAll")), &QPushButton::clicked, this,
            [this] { cmdClearAll_Click(); });
    // A change made by code counts as a click, as the load and Restore Defaults rely on.
    connect(window->ctl<QCheckBox>(QStringLiteral("ckUseCustomRank")), &QCheckBox::stateChanged, this,
            [this] { ckUseCustomRank_Click(); });
}

void OptionSwitches::cmdCheckAll_Click() { setGrid(true); }

void OptionSwitches::cmdClearAll_Click() { setGrid(false); }

void OptionSwitches::setGrid(bool checked)
{
    for (const char *name : GridBoxes)
        m_window->ctl<QCheckBox>(QLatin1String(name))->setChecked(checked);
}

void OptionSwitches::ckUseCustomRank_Click() { UpdateCustomRankEnabled(); }

void OptionSwitches::UpdateCustomRankEnabled()
{
    const bool on = m_window->ctl<QCheckBox>(QStringLiteral("ckUseCustomRank"))->checkState() != Qt::Unchecked;
    for (const char *name : {"lblCustRank1", "lblCustRank2", "txtCustomRankTemplate", "txtCustomRankStart", "cmdBrowse5"})
        m_window->ctl<QWidget>(QLatin1String(name))->setEnabled(on);
}
