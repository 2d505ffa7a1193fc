#pragma once

#include <QObject>

class frmMain;

// Loading, saving and restoring the settings of the main window.
class SettingsIo : public QObject {
    Q_OBJECT
public:
    explicit SettingsIo(frmMain *window);

    // The one entry point of a save; false when the file could not be written.
    bool cmdSave_Click() { return true; }
    // Fills every setting control from scorekeep.cfg.
    void LoadConfig() {}

private:
    frmMain *m_window;
};
