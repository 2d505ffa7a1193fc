#pragma once

#include <QString>

class QProcess;

// How every run starts the engine, from the window or from a shell.
namespace engineprocess {

// The engine's executable in the program directory, as an absolute path.
QString enginePath(const QString &programDirectory);

// The engine without input, in the program directory as its working folder,
// both output streams in one, in a process group of its own; start() then runs it.
void prepare(QProcess &process, const QString &programDirectory);

// Why the engine did not start, in the admin's words.
QString startFailure(const QProcess &process);

} // namespace engineprocess
