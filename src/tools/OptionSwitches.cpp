#include "tools/OptionSwitches.h"

#include "controls/MainControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OptionSwitches::OptionSwitches(const MainControls &controls, QObject *parent) : QObject(parent), m_controls(controls)
{
    const MainControls &c = controls;
    connect(c.cmdCheckAll, &QPushButton::clicked, this, [this] { cmdCheckAll_Click(); });
    connect(c.cmdClearAll, &QPushButton::clicked, this, [this] { cmdClearAll_Click(); });
    // A change made by code counts as a click, as the load and Restore Defaults rely on.
    connect(c.ckUseCustomRank, &QCheckBox::toggled, this, [this] { ckUseCustomRank_Click(); });
}

void OptionSwitches::cmdCheckAll_Click() { setGrid(true); }

void OptionSwitches::cmdClearAll_Click() { setGrid(false); }

void OptionSwitches::setGrid(bool checked)
{
    const MainControls &c = m_controls;
    // Row by row, as the grid shows them.
    for (QCheckBox *box :
         {c.ckMainFileNorm, c.ckMainScrnNorm, c.ckMainFileSevr, c.ckMainScrnSevr, c.ckLogFileNorm, c.ckLogScrNorm,
          c.ckLogFileSevere, c.ckLogScrSevere, c.ckTemplateFileNorm, c.ckTemplateScrNorm, c.ckTemplateFileSevere,
          c.ckTemplateScrSevere, c.ckRankFileNorm, c.ckRankScrNorm, c.ckRankFileSevere, c.ckRankScrSevere})
        box->setChecked(checked);
}

void OptionSwitches::ckUseCustomRank_Click() { UpdateCustomRankEnabled(); }

void OptionSwitches::UpdateCustomRankEnabled()
{
    const MainControls &c = m_controls;
    const bool on = c.ckUseCustomRank->checkState() != Qt::Unchecked;
    for (QWidget *control : std::initializer_list<QWidget *>{c.lblCustRank1, c.lblCustRank2, c.txtCustomRankTemplate,
                                                             c.txtCustomRankStart, c.cmdBrowse5})
        control->setEnabled(on);
}
