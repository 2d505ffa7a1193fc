#pragma once

#include <QEventLoopLocker>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>

class ConfigStore;
class EngineWindow;
class QAction;
class QWidget;
struct MainControls;

// Create Stats: save, run the engine, wait without blocking the window.
class StatsRunner : public QObject {
    Q_OBJECT
public:
    // A stopped engine that has not ended after this long is killed.
    static constexpr int StopGraceMs = 5000;

    // save writes the window's settings and tells whether it did; boxes open over window.
    StatsRunner(QWidget *window, const MainControls &controls, const ConfigStore &store, std::function<bool()> save);
    ~StatsRunner() override;

    // Runs after each save of Create Stats: false keeps the engine from starting;
    // a note it gives is added to the status texts of the run.
    void setCheckBeforeRun(std::function<bool(QString *note)> check) { m_checkBeforeRun = std::move(check); }

    void createStats();
    void createStatsFromMenu();
    // Starts the engine and returns; the run ends on the process's own signals.
    // A failed start is reported to the user from there too.
    void RunStatsEngine();

    // The engine's executable in the program directory, as an absolute path.
    QString enginePath() const;
    // True from the start of the save until the engine has ended.
    bool isBusy() const { return m_saving || m_process; }

    // The window that shows the engine's output; nullptr before the first run, and
    // where the engine has a window of its own.
    EngineWindow *engineWindow() const { return m_engineWindow.get(); }
    // View, Engine Output: the last run's window again.
    void showEngineOutput();
    // Asks the running engine and what it started to end, and kills them when
    // they have not after the grace period (StopGraceMs unless set).
    void stopEngine();
    // Takes effect at once, also for a stop under way.
    void setStopGraceMs(int milliseconds) { m_killTimer.setInterval(milliseconds); }
    // The main page of the last run, or its output folder when the page is not there.
    void openStatisticsPage();
    // The main window is closing: a running engine is stopped or left running, as the
    // user answers; the program then lasts until the engine has ended.
    void mainWindowClosing();

signals:
    // After the closing status text has been set; generated is false when the engine did not start.
    void runFinished(bool generated);
    void statusText(const QString &text);

private:
    void engineStarted();
    void engineOutput();
    void engineFinished(int exitCode, QProcess::ExitStatus status);
    void engineError(QProcess::ProcessError error);
    void releaseProcess();
    // Where the engine was told to write its main page, from the file just saved.
    void notePagePaths();
    QString withCheckNote(const QString &text) const;

    QWidget *m_window;
    const ConfigStore &m_store;
    std::function<bool()> m_save;
    std::function<bool(QString *note)> m_checkBeforeRun;
    // The check's note, for the status texts of this run.
    QString m_checkNote;
    QAction *m_viewOutput;
    // Set while a run waits for the engine.
    QProcess *m_process = nullptr;
    bool m_saving = false;
    bool m_stopRequested = false;
    // The engine's process group: its process id once started.
    qint64 m_group = 0;
    QTimer m_killTimer;
    std::unique_ptr<EngineWindow> m_engineWindow;
    QString m_pagePath;
    QString m_outputFolder;
    // Held from the main window's closing until the engine has ended.
    std::unique_ptr<QEventLoopLocker> m_keepRunning;
};
