#pragma once

#include <QObject>

class frmMain;

// The engine's four message logs in the View menu.
class MessageLogs : public QObject {
    Q_OBJECT
public:
    explicit MessageLogs(frmMain *window);

private:
    frmMain *m_window;
};
