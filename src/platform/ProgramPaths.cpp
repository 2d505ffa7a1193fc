/*
 * Tries three places in order and returns the first regular file found, so a guide in the program
 * directory wins over one installed elsewhere.
 */
#include "platform/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace programpaths {

QString guideFile(const QString &programDirectory, const QString &name)
{
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    for (const QString &path : {QDir(programDirectory).filePath(name), executableFolder.filePath(name),
                                executableFolder.filePath(QStringLiteral(RP_DOC_FROM_BIN "/") + name)}) {
        // A folder of that name is passed over.
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return QString();
}

} // namespace programpaths
