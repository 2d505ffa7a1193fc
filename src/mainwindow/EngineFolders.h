#pragma once

#include <QObject>

class frmMain;

// File -> Open Engine Folder and Open Recent: another engine folder for the window.
class EngineFolders : public QObject {
    Q_OBJECT
public:
    explicit EngineFolders(frmMain *window);

    void mnuFileOpen_Click();
    // The recent folders that still hold scorekeep.cfg, newest first, then Clear List.
    void fillRecentMenu();

private:
    frmMain *m_window;
};
