#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private X server (Xvfb) for a test that starts the program as a desktop would:
// no offscreen platform, a home and settings folder of its own. Scripts run under
// it with the shared driver (xdriver.sh) sourced first.
class XvfbRun {
public:
    XvfbRun();
    ~XvfbRun();
    XvfbRun(const XvfbRun &) = delete;
    XvfbRun &operator=(const XvfbRun &) = delete;

    // Empty when Xvfb and xdotool are both there; else what is missing.
    static QString missingTools();

    // The environment of a started program without any display.
    QProcessEnvironment environment() const;
    // The same on this object's X server, started on first use; empty when the
    // server would not start (the reason is then in output()).
    QProcessEnvironment displayEnvironment();

    // Runs `sh scriptPath arguments...` in workingDir with the driver's functions
    // defined. Returns the script's exit status, or -1 when it did not end within
    // timeoutMs (it is then killed, and with the server the program goes too).
    int run(const QString &scriptPath, const QStringList &arguments, const QString &workingDir, int timeoutMs = 180000);
    // Standard output and error of the last run, merged, or why it could not run.
    QByteArray output() const { return m_output; }

    // The built program on an engine folder of its own holding config, driven by
    // script (given the program and the folder, then arguments): the script's exit
    // status as run() gives it, and the file as the program left it.
    struct KeyedRun {
        int status = -1;
        QByteArray config;
    };
    KeyedRun runWithKeys(const QByteArray &config, const QByteArray &script, const QStringList &arguments = {});

private:
    bool startServer();
    void stopServer();

    QTemporaryDir m_home;
    QProcess m_server;
    QString m_display;
    QByteArray m_output;
};
