#pragma once

#include <QObject>
#include <QProcess>

class frmMain;

// Create Stats: save, run the engine, wait without blocking the window.
class StatsRunner : public QObject {
    Q_OBJECT
public:
    explicit StatsRunner(frmMain *window);
    ~StatsRunner() override;

    void cmdMakeStats_Click();
    void mnuFileGenerate_Click();
    // Starts the engine and returns; the run ends on the process's own signals.
    // A failed start is reported to the user from there too.
    void RunStatsEngine();

    // The engine's executable in the program directory, as an absolute path.
    QString enginePath() const;
    // True from the start of the save until the engine has ended.
    bool isBusy() const { return m_saving || m_process; }

signals:
    // After the closing status text has been set; generated is false when the engine did not start.
    void runFinished(bool generated);

private:
    void engineFinished();
    void engineError(QProcess::ProcessError error);
    void releaseProcess();

    frmMain *m_window;
    // Set while a run waits for the engine.
    QProcess *m_process = nullptr;
    bool m_saving = false;
};
