#include "engine/StatsRunner.h"

#include "mainwindow/SettingsIo.h"
#include "mainwindow/frmMain.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

StatsRunner::StatsRunner(frmMain *window) : QObject(window), m_window(window)
{
    connect(window->controls().cmdMakeStats, &QPushButton::clicked, this,
            &StatsRunner::cmdMakeStats_Click);
    connect(window->controls().mnuFileGenerate, &QAction::triggered, this,
            &StatsRunner::mnuFileGenerate_Click);
}

StatsRunner::~StatsRunner()
{
    if (!m_process)
        return;
    // The window is going away during a run: the engine finishes its work on its own
    // rather than being killed half-way through writing its pages.
    disconnect(m_process, nullptr, this, nullptr);
    if (m_process->state() == QProcess::NotRunning) {
        delete m_process;
        return;
    }
    connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    m_process = nullptr;
}

QString StatsRunner::enginePath() const
{
    return QFileInfo(QDir(m_window->programDirectory()).filePath(programinfo::engineFileName()))
        .absoluteFilePath();
}

void StatsRunner::mnuFileGenerate_Click() { cmdMakeStats_Click(); }

void StatsRunner::cmdMakeStats_Click()
{
    if (isBusy()) {
        // Refused before saving: the running engine may still be reading the file.
        m_window->SetStatus(QStringLiteral("Statistics Are Already Being Generated."));
        return;
    }
    m_saving = true;
    const bool saved = m_window->settingsIo()->cmdSave_Click();
    m_saving = false;
    if (!saved)
        return;
    m_window->SetStatus(QStringLiteral("Generating Statistics..."));
    RunStatsEngine();
}

void StatsRunner::RunStatsEngine()
{
    m_process = new QProcess;
    m_process->setProgram(enginePath());
    m_process->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    // The engine's console is shown in a window of its own.
    m_process->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->flags &= ~static_cast<DWORD>(CREATE_NO_WINDOW);
        args->flags |= CREATE_NEW_CONSOLE;
    });
#else
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
#endif
    connect(m_process, &QProcess::finished, this, &StatsRunner::engineFinished);
    connect(m_process, &QProcess::errorOccurred, this, &StatsRunner::engineError);
    // A start that fails at once is reported and released before this returns.
    m_process->start();
}

void StatsRunner::releaseProcess()
{
    if (!m_process)
        return;
    disconnect(m_process, nullptr, this, nullptr);
    m_process->deleteLater();
    m_process = nullptr;
}

void StatsRunner::engineFinished()
{
    // The exit code means nothing to us: the engine's logs tell the user what went wrong.
    releaseProcess();
    m_window->SetStatus(QStringLiteral("Statistics Generated."));
    emit runFinished(true);
}

void StatsRunner::engineError(QProcess::ProcessError error)
{
    // A crash is followed by finished(); only a failed start ends the run here.
    if (error != QProcess::FailedToStart || !m_process)
        return;
    const QString path = m_process->program();
    const QFileInfo file(path);
    QString reason = m_process->errorString();
    if (!file.exists())
        reason = QStringLiteral("The file does not exist.");
    else if (file.isDir())
        reason = QStringLiteral("It is a folder, not a program.");
    else if (!file.isExecutable())
        reason = QStringLiteral("The file is not marked as executable.");
    releaseProcess();
    m_window->SetStatus(QStringLiteral("Statistics Not Generated."));
    platform::Platform::get().messageBox(
        m_window, programinfo::title(),
        QStringLiteral("The statistics engine could not be started:\n\n%1\n\n%2")
            .arg(QDir::toNativeSeparators(path), reason),
        platform::MsgIcon::Critical, platform::MsgButtons::Ok);
    emit runFinished(false);
}
