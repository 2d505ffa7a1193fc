#include "engine/StatsRunner.h"

#include "config/ConfigFile.h"
#include "config/ConfigSchema.h"
#include "config/ConfigStore.h"
#include "config/IniDocument.h"
#include "config/ProgramPaths.h"
#include "controls/MainControls.h"
#include "engine/EngineProcess.h"
#include "engine/EngineWindow.h"
#include "platform/Platform.h"
#include "platform/ProcessGroup.h"
#include "platform/ProgramInfo.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

StatsRunner::StatsRunner(QWidget *window, const MainControls &controls, const ConfigStore &store,
                         std::function<bool()> save)
    : QObject(window),
      m_window(window),
      m_store(store),
      m_save(std::move(save)),
      m_viewOutput(controls.engineOutputEntry)
{
    connect(controls.createStatsButton, &QPushButton::clicked, this, &StatsRunner::createStats);
    connect(controls.createStatsEntry, &QAction::triggered, this, &StatsRunner::createStatsFromMenu);
    connect(m_viewOutput, &QAction::triggered, this, &StatsRunner::showEngineOutput);
    // Nothing to show before the first run.
    m_viewOutput->setEnabled(false);
#ifdef Q_OS_WIN
    // The engine's console is its window there.
    m_viewOutput->setVisible(false);
#endif
    m_killTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early.
    m_killTimer.setTimerType(Qt::PreciseTimer);
    m_killTimer.setInterval(StopGraceMs);
    connect(&m_killTimer, &QTimer::timeout, this, [this] {
        if (!processgroup::signalGroup(m_group, processgroup::Signal::Kill) && m_process)
            m_process->kill();
    });
}

StatsRunner::~StatsRunner()
{
    // What the user asked to stop goes now, with the program.
    if (m_stopRequested && (m_process || m_killTimer.isActive()))
        processgroup::signalGroup(m_group, processgroup::Signal::Kill);
    if (!m_process)
        return;
    disconnect(m_process, nullptr, this, nullptr);
    // Deleting a process kills it: right for one the user asked to stop.
    if (m_stopRequested || m_process->state() == QProcess::NotRunning) {
        delete m_process;
        return;
    }
    // Otherwise the engine finishes its work on its own rather than being killed
    // half-way through writing its pages. Its output is read and dropped, so it
    // neither blocks on a full pipe nor piles up here.
    QProcess *process = m_process;
    m_process = nullptr;
    connect(process, &QProcess::readyReadStandardOutput, process, [process] { process->readAllStandardOutput(); });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

QString StatsRunner::enginePath() const { return engineprocess::enginePath(m_store.programDirectory()); }

void StatsRunner::createStatsFromMenu() { createStats(); }

void StatsRunner::createStats()
{
    if (isBusy()) {
        // Refused before saving: the running engine may still be reading the file.
        emit statusText(QStringLiteral("Statistics Are Already Being Generated."));
        return;
    }
    m_saving = true;
    const bool saved = m_save();
    m_saving = false;
    if (!saved)
        return;
    m_checkNote.clear();
    if (m_checkBeforeRun && !m_checkBeforeRun(&m_checkNote)) {
        emit statusText(QStringLiteral("Statistics Not Generated: the settings have errors."));
        emit runFinished(false);
        return;
    }
    notePagePaths();
    emit statusText(withCheckNote(QStringLiteral("Generating Statistics...")));
    RunStatsEngine();
}

QString StatsRunner::withCheckNote(const QString &text) const
{
    return m_checkNote.isEmpty() ? text : text + QLatin1Char(' ') + m_checkNote;
}

void StatsRunner::notePagePaths()
{
    // One read of the file for the three keys; an unreadable file reads as empty.
    const IniDocument document = ConfigFile(m_store.ConfigFilePath()).load().document;
    const auto read = [&document](const schema::Key &row, const QString &key) {
        return document.text(row.section.toLatin1(), key);
    };
    const schema::Key &destPath = schema::row(schema::Setting::DestPath);
    m_outputFolder = programpaths::resolve(m_store.programDirectory(), read(destPath, destPath.key));
    // The page is named after the first main template without its folder and extension.
    const schema::Key &templates = schema::row(schema::Setting::MainTemplates);
    QString page = read(templates, templates.entryStem + QLatin1Char('0'));
    page.replace(QLatin1Char('\\'), QLatin1Char('/'));
    page = QFileInfo(page).completeBaseName();
    const schema::Key &fileExtension = schema::row(schema::Setting::FileExtension);
    QString extension = read(fileExtension, fileExtension.key);
    if (!extension.isEmpty())
        extension = schema::dottedExtension(extension);
    m_pagePath = page.isEmpty() ? QString() : QDir(m_outputFolder).filePath(page + extension);
}

void StatsRunner::RunStatsEngine()
{
    // Children of a stopped run still waiting for their kill go before the next run.
    if (m_killTimer.isActive()) {
        m_killTimer.stop();
        processgroup::signalGroup(m_group, processgroup::Signal::Kill);
    }
    m_stopRequested = false;
    m_group = 0;
    m_process = new QProcess;
    engineprocess::prepare(*m_process, m_store.programDirectory());
#ifdef Q_OS_WIN
    // The engine's console is shown in a window of its own.
    m_process->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->flags &= ~static_cast<DWORD>(CREATE_NO_WINDOW);
        args->flags |= CREATE_NEW_CONSOLE;
    });
#else
    if (!m_engineWindow) {
        m_engineWindow = std::make_unique<EngineWindow>();
        connect(m_engineWindow.get(), &EngineWindow::stopClicked, this, &StatsRunner::stopEngine);
        connect(m_engineWindow.get(), &EngineWindow::pageClicked, this, &StatsRunner::openStatisticsPage);
    }
    connect(m_process, &QProcess::readyReadStandardOutput, this, &StatsRunner::engineOutput);
#endif
    connect(m_process, &QProcess::started, this, &StatsRunner::engineStarted);
    connect(m_process, &QProcess::finished, this, &StatsRunner::engineFinished);
    connect(m_process, &QProcess::errorOccurred, this, &StatsRunner::engineError);
    // A start that fails at once is reported and released before this returns.
    m_process->start();
}

void StatsRunner::engineStarted()
{
    m_group = m_process ? m_process->processId() : 0;
    if (!m_engineWindow)
        return;
    m_engineWindow->runStarted();
    m_engineWindow->present();
    m_viewOutput->setEnabled(true);
}

void StatsRunner::engineOutput()
{
    if (m_process && m_engineWindow)
        m_engineWindow->appendOutput(m_process->readAllStandardOutput());
}

void StatsRunner::releaseProcess()
{
    // A stopped engine's children that outlived it still get their kill.
    if (!m_stopRequested || processgroup::runningMembers(m_group) == 0)
        m_killTimer.stop();
    if (!m_process)
        return;
    disconnect(m_process, nullptr, this, nullptr);
    m_process->deleteLater();
    m_process = nullptr;
}

void StatsRunner::engineFinished(int exitCode, QProcess::ExitStatus status)
{
    engineOutput();
    if (m_engineWindow) {
        EngineWindow::End end = EngineWindow::End::Exited;
        if (m_stopRequested)
            end = EngineWindow::End::Stopped;
        else if (status == QProcess::CrashExit)
            end = EngineWindow::End::Signalled;
        m_engineWindow->runEnded(end, exitCode);
        m_engineWindow->setPageAvailable(end == EngineWindow::End::Exited && exitCode == 0);
        // The run ends with the engine; what it chose to leave running is its own.
        const int left = m_stopRequested ? 0 : processgroup::runningMembers(m_group);
        if (left > 0)
            m_engineWindow->appendNote(left == 1 ? QStringLiteral("The engine left 1 process running.")
                                                 : QStringLiteral("The engine left %1 processes running.").arg(left));
    }
    // The exit code means nothing to the status bar: the engine's window and logs
    // tell the user what went wrong.
    releaseProcess();
    emit statusText(withCheckNote(QStringLiteral("Statistics Generated.")));
    m_keepRunning.reset();
    emit runFinished(true);
}

void StatsRunner::engineError(QProcess::ProcessError error)
{
    // A crash is followed by finished(); only a failed start ends the run here.
    if (error != QProcess::FailedToStart || !m_process)
        return;
    const QString path = m_process->program();
    const QString reason = engineprocess::startFailure(*m_process);
    releaseProcess();
    emit statusText(QStringLiteral("Statistics Not Generated."));
    platform::Platform::get().messageBox(m_window, programinfo::title(),
                                         QStringLiteral("The statistics engine could not be started:\n\n%1\n\n%2")
                                             .arg(QDir::toNativeSeparators(path), reason),
                                         platform::MsgIcon::Critical, platform::MsgButtons::Ok);
    m_keepRunning.reset();
    emit runFinished(false);
}

void StatsRunner::showEngineOutput()
{
    if (m_engineWindow)
        m_engineWindow->present();
}

void StatsRunner::stopEngine()
{
    if (!m_process || m_stopRequested)
        return;
    m_stopRequested = true;
    if (m_engineWindow)
        m_engineWindow->stopButton()->setEnabled(false);
    // The whole group, so that what the engine started stops with it.
    if (!processgroup::signalGroup(m_group, processgroup::Signal::Terminate))
        m_process->terminate();
    m_killTimer.start();
}

void StatsRunner::openStatisticsPage()
{
    const QString target = QFileInfo(m_pagePath).isFile() ? m_pagePath : m_outputFolder;
    if (platform::Platform::get().openUrl(QUrl::fromLocalFile(target).toString()))
        return;
    platform::Platform::get().messageBox(
        m_engineWindow.get(), QStringLiteral("Scorekeep"),
        QStringLiteral("The statistics page could not be opened:\n\n%1\n\n"
                       "Open it from a web browser, or set up a default program for web pages.")
            .arg(QDir::toNativeSeparators(target)),
        platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}

void StatsRunner::mainWindowClosing()
{
    if (!m_process) {
        if (m_engineWindow)
            m_engineWindow->close();
        return;
    }
    const platform::MsgAnswer answer = platform::Platform::get().messageBox(
        m_window, programinfo::title(),
        QStringLiteral("The statistics engine is still running.\n\n"
                       "Stop it? Answer No to leave it running: it then finishes its pages on its own."),
        platform::MsgIcon::Question, platform::MsgButtons::YesNo, platform::MsgAnswer::No);
    // The engine's output is read until it ends: a program that went away would
    // leave it writing into a closed pipe.
    m_keepRunning = std::make_unique<QEventLoopLocker>();
    if (answer == platform::MsgAnswer::Yes) {
        stopEngine();
        if (m_engineWindow)
            m_engineWindow->close();
    } else if (m_engineWindow) {
        m_engineWindow->present();
    }
}
