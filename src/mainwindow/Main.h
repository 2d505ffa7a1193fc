#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class frmMain;

// What the command line asks for: `rosterpilot [FOLDER]`.
struct CommandLine {
    enum class Action { Open, Help, Version, Usage };
    Action action = Action::Open;
    // Open: the program directory, absolute and clean.
    QString programDirectory;
    // Help and Version: the text for standard output; Usage: for standard error.
    QString text;
    // The process's exit status when it does not open the window.
    int exitStatus() const { return action == Action::Usage ? 2 : 0; }
};

// Reads the arguments (the first one the executable's name). Without a folder the
// program directory is executableFolder. Needs a QCoreApplication for the help text.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &executableFolder);

// The program's entry routine: refuses to run without scorekeep.cfg in the
// program directory (showing why), otherwise opens the main window.
// Returns the window, or nullptr when the program must end.
std::unique_ptr<frmMain> Main(const QString &programDirectory);
