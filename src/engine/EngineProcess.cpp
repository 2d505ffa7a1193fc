#include "engine/EngineProcess.h"

#include "platform/ProcessGroup.h"
#include "platform/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace engineprocess {

QString enginePath(const QString &programDirectory)
{
    return QFileInfo(QDir(programDirectory).filePath(programinfo::engineFileName())).absoluteFilePath();
}

void prepare(QProcess &process, const QString &programDirectory)
{
    process.setProgram(enginePath(programDirectory));
    process.setStandardInputFile(QProcess::nullDevice());
    // Relative paths in the settings start at the program directory, for the engine too.
    process.setWorkingDirectory(programDirectory);
    // Both streams in one, so they read in the order they were written.
    process.setProcessChannelMode(QProcess::MergedChannels);
    processgroup::startInOwnGroup(process);
}

QString startFailure(const QProcess &process)
{
    const QFileInfo file(process.program());
    if (!file.exists())
        return QStringLiteral("The file does not exist.");
    if (file.isDir())
        return QStringLiteral("It is a folder, not a program.");
    if (!file.isExecutable())
        return QStringLiteral("The file is not marked as executable.");
    return process.errorString();
}

} // namespace engineprocess
