/*
 * Starts an X server on demand and runs shell scripts on it, away from the user's own desktop and
 * settings. runWithKeys lays out a folder and calls run, which takes its variables from
 * displayEnvironment and so starts the server when none is up. A non-empty m_display stands for a
 * running server: startServer sets it once the server has named its display, stopServer clears it.
 * m_output keeps the last run's output or the reason it failed.
 */
#include "XvfbRun.h"

#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>

namespace {

// Generous: a sanitizer build on a loaded machine starts slowly.
constexpr int ServerStartMs = 60000;

} // namespace

XvfbRun::XvfbRun() = default;

XvfbRun::~XvfbRun() { stopServer(); }

QString XvfbRun::missingTools()
{
    QStringList missing;
    for (const char *tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    }
    return missing.join(QStringLiteral(", "));
}

QProcessEnvironment XvfbRun::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited value would send the program to the user's own session, or to a platform plugin
    // that draws on no X server.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(m_home.path()).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    return env;
}

QProcessEnvironment XvfbRun::displayEnvironment()
{
    if (!startServer())
        return {};
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    return env;
}

bool XvfbRun::startServer()
{
    if (!m_display.isEmpty())
        return true;
    // The server picks a free display itself and names it once it takes clients:
    // no guessing of free numbers, which parallel tests would race for.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd 1 the number comes on standard output, so the channels stay separate: a
    // warning mixed in would spoil it.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray said;
    const QDeadlineTimer deadline(ServerStartMs);
    // The number may arrive in pieces, so only the line break ends it. Each wait lasts a second at
    // most, after which the server's state and the deadline are looked at again.
    while (!said.contains('\n') && m_server.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        m_server.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
        said += m_server.readAllStandardOutput();
    }
    bool number = false;
    // Only the check counts here; the text itself is used below, so "99\n" becomes ":99".
    said.trimmed().toInt(&number);
    if (!said.contains('\n') || !number) {
        m_output = "Xvfb did not name a display within " + QByteArray::number(ServerStartMs)
                   + " ms: " + m_server.readAllStandardError();
        stopServer();
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(said.trimmed());
    return true;
}

void XvfbRun::stopServer()
{
    // Cleared even when the server has already ended by itself, so that the next
    // displayEnvironment starts a new one.
    m_display.clear();
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

int XvfbRun::run(const QString &scriptPath, const QStringList &arguments, const QString &workingDir, int timeoutMs)
{
    const QProcessEnvironment env = displayEnvironment();
    if (env.isEmpty())
        return -1;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // After -c the shell takes scriptPath as $0 and the driver as $1. The driver is sourced, shift
    // drops it, and the script is sourced in the same shell: it sees the driver's functions, and
    // its own $1 is the first of arguments.
    process.start(QStringLiteral("sh"),
                  QStringList{QStringLiteral("-c"), QStringLiteral(". \"$1\" && shift && . \"$0\""), scriptPath,
                              QStringLiteral(RP_XDRIVER_SCRIPT)}
                      + arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        m_output = process.readAll() + "\nthe script did not end within " + QByteArray::number(timeoutMs) + " ms\n";
        // Whatever it started loses its display and ends.
        stopServer();
        return -1;
    }
    m_output = process.readAll();
    // A script ended by a signal has no exit code of its own and counts as -1, like a timeout.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

XvfbRun::KeyedRun XvfbRun::runWithKeys(const QByteArray &config, const QByteArray &script, const QStringList &arguments)
{
    KeyedRun result;
    QTemporaryDir work;
    const QString engine = QDir(work.path()).filePath(QStringLiteral("engine"));
    const QString configPath = QDir(engine).filePath(QStringLiteral("scorekeep.cfg"));
    const QString driver = QDir(work.path()).filePath(QStringLiteral("keys.sh"));
    if (!work.isValid() || !QDir().mkpath(engine) || !writeFileBytes(configPath, config)
        || !writeFileBytes(driver, script)) {
        m_output = "could not lay out the engine folder";
        return result;
    }
    result.status = run(driver, QStringList{QStringLiteral(RP_PROGRAM_EXE), engine} + arguments, work.path());
    // Read whatever the status was, so a test can also look at the file after a failed script.
    result.config = readFileBytes(configPath);
    return result;
}
