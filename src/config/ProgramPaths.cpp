/*
 * Joins a path to the program directory: "/opt/app" and "../data" give "/opt/data", while absolute
 * paths keep their root.
 */
#include "config/ProgramPaths.h"

#include <QDir>

namespace programpaths {

QString resolve(const QString &programDirectory, const QString &path)
{
    const QDir base(QDir(programDirectory).absolutePath());
    return QDir::cleanPath(base.absoluteFilePath(QDir::fromNativeSeparators(path)));
}

} // namespace programpaths
