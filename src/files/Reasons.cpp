/*
 * Builds the reason texts for file errors; tooLargeReason() divides in whole numbers, so a limit
 * of 1572864 bytes reads as 1 MB.
 */
#include "files/Reasons.h"

#include <QDir>

#include <cstring>

namespace files {

QString systemReason(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

QString notRegularReason(const QString &path)
{
    return QStringLiteral("%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
}

QString tooLargeReason(qint64 limit)
{
    return QStringLiteral("The file is larger than %1 MB.").arg(limit / (1024 * 1024));
}

} // namespace files
