#pragma once

#include <QObject>

class frmMain;

// The message-log switch grid and the custom-ranking switch.
class OptionSwitches : public QObject {
    Q_OBJECT
public:
    explicit OptionSwitches(frmMain *window);

    void UpdateCustomRankEnabled() {}

private:
    frmMain *m_window;
};
