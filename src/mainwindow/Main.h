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
    // Open: the folder was named; otherwise it is the executable's own.
    bool folderGiven = false;
    // Help and Version: the text for standard output; Usage: for standard error.
    QString text;
    // The process's exit status when it does not open the window.
    int exitStatus() const { return action == Action::Usage ? 2 : 0; }
};

// Reads the arguments (the first one the executable's name). Without a folder the
// program directory is executableFolder. Needs a QCoreApplication for the help text.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &executableFolder);

class QWidget;

// The program's entry routine: opens the main window on the program directory.
// Without scorekeep.cfg there it takes, when useRecent is set, the most recent
// engine folder that still holds one; without that either it shows the
// missing-file box, whose Choose Folder lets the admin pick the folder.
// Returns the window, or nullptr when the program must end.
std::unique_ptr<frmMain> Main(const QString &programDirectory, bool useRecent = false);

// The folder holds scorekeep.cfg as a file.
bool holdsConfig(const QString &programDirectory);
// The boxes of a folder without scorekeep.cfg and of one too large to read.
void showConfigMissing(QWidget *parent, const QString &programDirectory);
void showConfigTooLarge(QWidget *parent, const QString &programDirectory);
// The title of the folder dialog that asks for an engine folder.
QString engineFolderDialogTitle();
