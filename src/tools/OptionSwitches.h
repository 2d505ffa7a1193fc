#pragma once

#include <QObject>

struct MainControls;

// The message-log switch grid and the custom-ranking switch.
class OptionSwitches : public QObject {
    Q_OBJECT
public:
    OptionSwitches(const MainControls &controls, QObject *parent);

    void cmdCheckAll_Click();
    void cmdClearAll_Click();
    void ckUseCustomRank_Click();
    // The custom-ranking controls are enabled exactly when the switch is not cleared.
    void UpdateCustomRankEnabled();

private:
    void setGrid(bool checked);

    const MainControls &m_controls;
};
