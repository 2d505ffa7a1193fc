#include "tools/OptionSwitches.h"

#include "config/ConfigSchema.h"
#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QPushButton>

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
    // The grid is the four log masks' boxes, row by row.
    for (const schema::Key &key : schema::keys()) {
        if (key.form != schema::Form::LogMask)
            continue;
        for (const QString &box : key.controls)
            m_window->ctl<QCheckBox>(box)->setChecked(checked);
    }
}

void OptionSwitches::ckUseCustomRank_Click() { UpdateCustomRankEnabled(); }

void OptionSwitches::UpdateCustomRankEnabled()
{
    const bool on = m_window->ctl<QCheckBox>(QStringLiteral("ckUseCustomRank"))->checkState() != Qt::Unchecked;
    for (const char *name : {"lblCustRank1", "lblCustRank2", "txtCustomRankTemplate", "txtCustomRankStart", "cmdBrowse5"})
        m_window->ctl<QWidget>(QLatin1String(name))->setEnabled(on);
}
