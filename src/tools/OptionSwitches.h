#pragma once

#include <QObject>

struct MainControls;

// The message-log switch grid and the custom-ranking switch.
class OptionSwitches : public QObject {
    Q_OBJECT
public:
    OptionSwitches(const MainControls &controls, QObject *parent);

    void checkAllSwitches();
    void clearAllSwitches();
    void customRankToggled();
    // The custom-ranking controls are enabled exactly when the switch is not cleared.
    void UpdateCustomRankEnabled();

private:
    void setGrid(bool checked);

    const MainControls &m_controls;
};
