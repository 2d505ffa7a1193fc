#pragma once

#include <QObject>

#include <functional>

class ConfigStore;
class QWidget;
struct MainControls;

// File, Print: the saved configuration handed to the system's printing.
class PrintCommand : public QObject {
    Q_OBJECT
public:
    // save writes the window's settings and tells whether it did; boxes open over window.
    PrintCommand(QWidget *window, const MainControls &controls, const ConfigStore &store, std::function<bool()> save);

    void printSettings();

private:
    QWidget *m_window;
    const ConfigStore &m_store;
    std::function<bool()> m_save;
};
