#pragma once

#include <QMainWindow>

#include "config/ConfigStore.h"
#include "mainwindow/Controls.h"

class SettingsIo;
class OptionSwitches;
class ListEditors;
class FileChoosers;
class ColorPickers;
class ClipboardCommands;
class StatsRunner;
class MessageLogs;
class HelpMenu;

// The main window. It builds its controls (named as the design names them) and
// owns the behaviour modules that work on them.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(const QString &programDirectory, QWidget *parent = nullptr);
    ~frmMain() override;

    QString programDirectory() const { return m_store.programDirectory(); }
    ConfigStore &store() { return m_store; }

    template <class T> T *ctl(const QString &name) const { return controls::find<T>(this, name); }
    template <class T> T *ctl(const QString &base, int index) const
    {
        return controls::find<T>(this, controls::arrayName(base, index));
    }

    // Start-up, in the design's order; call once after construction.
    void Form_Load();

    void SetStatus(const QString &text);
    QString statusText() const;

    SettingsIo *settingsIo() const { return m_settingsIo; }
    OptionSwitches *optionSwitches() const { return m_optionSwitches; }
    ListEditors *listEditors() const { return m_listEditors; }
    FileChoosers *fileChoosers() const { return m_fileChoosers; }
    ColorPickers *colorPickers() const { return m_colorPickers; }
    ClipboardCommands *clipboardCommands() const { return m_clipboardCommands; }
    StatsRunner *statsRunner() const { return m_statsRunner; }
    MessageLogs *messageLogs() const { return m_messageLogs; }
    HelpMenu *helpMenu() const { return m_helpMenu; }

private:
    void buildLayout();

    ConfigStore m_store;
    SettingsIo *m_settingsIo = nullptr;
    OptionSwitches *m_optionSwitches = nullptr;
    ListEditors *m_listEditors = nullptr;
    FileChoosers *m_fileChoosers = nullptr;
    ColorPickers *m_colorPickers = nullptr;
    ClipboardCommands *m_clipboardCommands = nullptr;
    StatsRunner *m_statsRunner = nullptr;
    MessageLogs *m_messageLogs = nullptr;
    HelpMenu *m_helpMenu = nullptr;
};
