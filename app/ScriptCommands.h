#pragma once

struct CommandLine;

// Runs a command that needs no window (--get, --set/--del, --list, --check,
// --run-engine) and gives the process's exit status. Needs a QCoreApplication.
int runScriptCommand(const CommandLine &line);

// The exit statuses, as sysexits.h numbers them.
namespace exitstatus {
inline constexpr int Done = 0;
inline constexpr int KeyNotFound = 1;
inline constexpr int HasErrors = 1; // the settings check found errors
inline constexpr int WrongUse = 2;
inline constexpr int FileUnusable = 65;
inline constexpr int CannotWrite = 73;
inline constexpr int OutputLost = 74; // standard output refused what was printed
inline constexpr int Busy = 75;
} // namespace exitstatus
