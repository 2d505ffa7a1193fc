#pragma once

#include <QObject>
#include <QString>

class ConfigStore;
class QWidget;
class SettingsIo;
class StatsRunner;
struct MainControls;

// File -> Open Engine Folder and Open Recent: another engine folder for the
// window, which becomes the program directory for everything.
class EngineFolders : public QObject {
    Q_OBJECT
public:
    // Boxes and dialogs open over window; the store is pointed at the folder opened.
    EngineFolders(QWidget *window, const MainControls &controls, ConfigStore &store, SettingsIo *settings,
                  const StatsRunner *engine);

    // Asks first about unsaved edits; false when the window stays on its folder.
    bool openFolder(const QString &folder);

    void chooseEngineFolder();
    // The recent folders that still hold scorekeep.cfg, newest first, then Clear List.
    void fillRecentMenu();

signals:
    // The folder's configuration is in the controls.
    void opened(const QString &folder);
    void statusText(const QString &text);

private:
    QWidget *m_window;
    const MainControls &m_controls;
    ConfigStore &m_store;
    SettingsIo *m_settings;
    const StatsRunner *m_engine;
};
