#pragma once

#include <QObject>

class frmMain;

// The message-log switch grid and the custom-ranking switch.
class OptionSwitches : public QObject {
    Q_OBJECT
public:
    explicit OptionSwitches(frmMain *window);

    void cmdCheckAll_Click();
    void cmdClearAll_Click();
    void ckUseCustomRank_Click();
    // The custom-ranking controls are enabled exactly when the switch is not cleared.
    void UpdateCustomRankEnabled();

private:
    void setGrid(bool checked);

    frmMain *m_window;
};
