#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: the window on a folder, or one of the
// commands that run without a display.
struct CommandLine {
    enum class Action { Open, Help, Version, Usage, Get, Edit, List, Check, RunEngine, History, Restore };
    Action action = Action::Open;
    // The program directory, absolute and clean.
    QString programDirectory;
    // The folder was named; otherwise it is the executable's own.
    bool folderGiven = false;
    // Help and Version: the text for standard output; Usage: for standard error.
    QString text;

    // Get: SECTION/KEY.
    QString key;
    // Edit: each --set's SECTION/KEY=VALUE and each --del's SECTION/KEY, in
    // the order given within each kind.
    QStringList settings;
    QStringList deletions;
    bool dryRun = false;
    // List: one JSON object instead of lines.
    bool json = false;
    // RunEngine: only when the settings check finds no error.
    bool checkFirst = false;
    // Restore: the number of the previous version, as History lists it.
    int restoreNumber = 0;

    // A command that runs without the window system.
    bool runsWithoutWindow() const
    {
        return action == Action::Get || action == Action::Edit || action == Action::List || action == Action::Check
               || action == Action::RunEngine || action == Action::History || action == Action::Restore;
    }
    // The process's exit status when it ends after the parse.
    int exitStatus() const { return action == Action::Usage ? 2 : 0; }
};

// Reads the arguments (the first one the executable's name). Without a folder the
// program directory is executableFolder. Needs a QCoreApplication for the help text.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &executableFolder);
