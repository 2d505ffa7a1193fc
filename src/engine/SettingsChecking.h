#pragma once

#include "config/SettingsCheck.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class ConfigStore;
class IniDocument;
class QWidget;
struct MainControls;

// File -> Check Settings, and the check that Create Stats makes before the
// engine runs; both lead from a problem to the control that fixes it.
class SettingsChecking : public QObject {
    Q_OBJECT
public:
    // windowSettings gives the file a save would write now; controlOf the
    // control of a setting (and the element of a numbered one). Boxes open over window.
    SettingsChecking(QWidget *window, const MainControls &controls, const ConfigStore &store,
                     std::function<QByteArray()> windowSettings,
                     std::function<QWidget *(schema::Setting, int)> controlOf);

    // The settings as the window holds them, in a box; "No problems found." without any.
    void checkSettings();

    // Create Stats after its save, on the file as saved: true to start the engine.
    // With errors the box asks whether to run anyway. note gets the problems in
    // the status bar's words, empty without any.
    bool checkBeforeRun(QString *note);

    settingscheck::EngineFolder engineFolder() const;
    // Its tab to the front and the focus on its control, the list entry selected.
    void showSetting(const settingscheck::Problem &problem);

private:
    QList<settingscheck::Problem> checkDocument(const IniDocument &settings) const;

    QWidget *m_window;
    const ConfigStore &m_store;
    std::function<QByteArray()> m_windowSettings;
    std::function<QWidget *(schema::Setting, int)> m_controlOf;
};
