#pragma once

#include <QString>

#include <memory>

class frmMain;

// The program's entry routine: refuses to run without scorekeep.cfg in the
// program directory (showing why), otherwise opens the main window.
// Returns the window, or nullptr when the program must end.
std::unique_ptr<frmMain> Main(const QString &programDirectory);
