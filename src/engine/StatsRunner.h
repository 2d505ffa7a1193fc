#pragma once

#include <QObject>

class frmMain;

// Create Stats: save, run the engine, wait without blocking the window.
class StatsRunner : public QObject {
    Q_OBJECT
public:
    explicit StatsRunner(frmMain *window);

private:
    frmMain *m_window;
};
