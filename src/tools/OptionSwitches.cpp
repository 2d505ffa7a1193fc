/*
 * Sets a whole block of log check boxes at once and keeps the custom-ranking controls enabled in
 * step with their switch. The constructor connects the signals, and both buttons end in setGrid,
 * which writes one value to each box of the grid. The controls are held by reference, so the
 * MainControls object must outlive this one.
 */
#include "tools/OptionSwitches.h"

#include "controls/MainControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OptionSwitches::OptionSwitches(const MainControls &controls, QObject *parent) : QObject(parent), m_controls(controls)
{
    const MainControls &c = controls;
    connect(c.checkAllSwitchesButton, &QPushButton::clicked, this, [this] { checkAllSwitches(); });
    connect(c.clearAllSwitchesButton, &QPushButton::clicked, this, [this] { clearAllSwitches(); });
    // A change made by code counts as a click, as the load and Restore Defaults rely on.
    connect(c.useCustomRankCheck, &QCheckBox::toggled, this, [this] { customRankToggled(); });
}

void OptionSwitches::checkAllSwitches() { setGrid(true); }

void OptionSwitches::clearAllSwitches() { setGrid(false); }

void OptionSwitches::setGrid(bool checked)
{
    const MainControls &c = m_controls;
    // Row by row, as the grid shows them.
    for (QCheckBox *box :
         {c.mainLogFileNormal, c.mainLogScreenNormal, c.mainLogFileSevere, c.mainLogScreenSevere, c.logParserFileNormal,
          c.logParserScreenNormal, c.logParserFileSevere, c.logParserScreenSevere, c.templateParserFileNormal,
          c.templateParserScreenNormal, c.templateParserFileSevere, c.templateParserScreenSevere,
          c.customRankFileNormal, c.customRankScreenNormal, c.customRankFileSevere, c.customRankScreenSevere})
        box->setChecked(checked);
}

void OptionSwitches::customRankToggled() { UpdateCustomRankEnabled(); }

// The toggled signal comes only when the switch changes, and the constructor does not call this.
// Code that needs the controls in step without such a change has to call it itself.
void OptionSwitches::UpdateCustomRankEnabled()
{
    const MainControls &c = m_controls;
    // A partly checked switch counts as on.
    const bool on = c.useCustomRankCheck->checkState() != Qt::Unchecked;
    for (QWidget *control :
         std::initializer_list<QWidget *>{c.customRankStartLabel, c.customRankTemplateLabel, c.customRankTemplateBox,
                                          c.customRankStartBox, c.customRankTemplateBrowse})
        control->setEnabled(on);
}
