#pragma once

#include <QString>

#include <memory>

class frmMain;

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
