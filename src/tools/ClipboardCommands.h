#pragma once

#include <QObject>

class frmMain;

// The Edit menu.
class ClipboardCommands : public QObject {
    Q_OBJECT
public:
    explicit ClipboardCommands(frmMain *window);

private:
    frmMain *m_window;
};
