#pragma once

#include <QMainWindow>

#include "config/ConfigStore.h"
#include "controls/MainControls.h"

class QAction;
class SettingsIo;
class OptionSwitches;
class ListEditors;
class FileChoosers;
class ColorPickers;
class ClipboardCommands;
class StatsRunner;
class MessageLogs;
class HelpMenu;
class PrintCommand;
class EngineFolders;
class WindowPlacement;
class SettingsChecking;
class SettingDefaults;
class FindBar;

// The main window. It builds its controls under their fixed object names, and
// builds, wires and owns the behaviour modules that work on them.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(const QString &programDirectory, QWidget *parent = nullptr);
    ~frmMain() override;

    // The least outer size in twips: the width always, the height with and
    // without the status bar.
    static constexpr int OuterWidth = 8940;
    static constexpr int HeightWithStatusBar = 6540;
    static constexpr int HeightWithoutStatusBar = 6135;

    QString programDirectory() const { return m_store.programDirectory(); }
    ConfigStore &store() { return m_store; }

    // The controls the layout built, for the modules that work on them.
    const MainControls &controls() const { return m_controls; }

    // Start-up: position, status bar, captions, then the file; call once after
    // construction. False when scorekeep.cfg is too large to be read, and the
    // window must not open.
    bool loadWindow();
    // Keeps at least the specified size in every state but minimized.
    void keepWindowSize();
    void SaveWindowSettings();
    // The desktop session ends: closing from now on asks nothing, so that the
    // logout never waits for an answer.
    void commitData();

    void SetStatus(const QString &text);
    QString statusText() const;

    // Makes the status bar and the window's height follow the mark of View -> Status Bar.
    void ApplyStatusBarVisibility();
    // Inverts the mark of View -> Status Bar, as choosing the entry does.
    void toggleStatusBar();

    void exitProgram();
    void exitFromMenu();

    SettingsIo *settingsIo() const { return m_settingsIo; }
    OptionSwitches *optionSwitches() const { return m_optionSwitches; }
    ColorPickers *colorPickers() const { return m_colorPickers; }
    StatsRunner *statsRunner() const { return m_statsRunner; }
    MessageLogs *messageLogs() const { return m_messageLogs; }
    HelpMenu *helpMenu() const { return m_helpMenu; }
    PrintCommand *printCommand() const { return m_printCommand; }
    EngineFolders *engineFolders() const { return m_engineFolders; }
    SettingsChecking *settingsChecking() const { return m_settingsChecking; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void connectWindowHandlers();
    void buildModules();
    // The folder's name in the caption, unless it is the executable's own folder.
    void updateCaption();

    ConfigStore m_store;
    MainControls m_controls;
    WindowPlacement *m_placement = nullptr;
    // Exit has asked about unsaved edits already; the close that follows asks nothing.
    bool m_closeSettled = false;
    bool m_sessionEnding = false;
    SettingsIo *m_settingsIo = nullptr;
    OptionSwitches *m_optionSwitches = nullptr;
    ListEditors *m_listEditors = nullptr;
    FileChoosers *m_fileChoosers = nullptr;
    ColorPickers *m_colorPickers = nullptr;
    ClipboardCommands *m_clipboardCommands = nullptr;
    StatsRunner *m_statsRunner = nullptr;
    MessageLogs *m_messageLogs = nullptr;
    HelpMenu *m_helpMenu = nullptr;
    PrintCommand *m_printCommand = nullptr;
    EngineFolders *m_engineFolders = nullptr;
    SettingsChecking *m_settingsChecking = nullptr;
    SettingDefaults *m_settingDefaults = nullptr;
    FindBar *m_findBar = nullptr;
};
