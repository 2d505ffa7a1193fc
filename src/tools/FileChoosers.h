#pragma once

#include <QObject>

class frmMain;

// The browse buttons and their dialogs.
class FileChoosers : public QObject {
    Q_OBJECT
public:
    explicit FileChoosers(frmMain *window);

private:
    frmMain *m_window;
};
