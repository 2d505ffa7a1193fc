#pragma once

#include <QObject>

class frmMain;

// The Add and Remove buttons of the six list editors.
class ListEditors : public QObject {
    Q_OBJECT
public:
    explicit ListEditors(frmMain *window);

private:
    frmMain *m_window;
};
