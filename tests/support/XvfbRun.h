#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs a shell script under a private X server (xvfb-run), as a desktop would
// start the program: no offscreen platform, a home and settings folder of its own.
class XvfbRun {
public:
    XvfbRun();

    // Empty when xvfb-run, Xvfb and xdotool are all there; else what is missing.
    static QString missingTools();

    // The environment of a started program without any display.
    QProcessEnvironment environment() const;

    // Runs `sh scriptPath arguments...` in workingDir. Returns the script's exit
    // status, or -1 when it did not end within timeoutMs (it is then killed).
    int run(const QString &scriptPath, const QStringList &arguments, const QString &workingDir, int timeoutMs = 30000);
    // Standard output and error of the last run, merged.
    QByteArray output() const { return m_output; }

private:
    QTemporaryDir m_home;
    QByteArray m_output;
};
