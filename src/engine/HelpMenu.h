#pragma once

#include <QObject>

class frmMain;

// The Help menu, web links, printing and the About box.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    explicit HelpMenu(frmMain *window);

private:
    frmMain *m_window;
};
