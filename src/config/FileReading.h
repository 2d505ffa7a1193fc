#pragma once

#include <QByteArray>
#include <QString>

namespace filereading {

// The largest configuration file read, far beyond any real one.
constexpr qint64 LargestFile = qint64(256) * 1024 * 1024;

enum class Read { Ok, Missing, NotRegular, TooLarge, Failed };

// The whole of a regular file, read without blocking on whatever stands at path
// (a FIFO, a device) and never past limit bytes, whatever the file claims.
// Anything but Ok leaves bytes empty and gives the reason.
Read readRegularFile(const QString &path, qint64 limit, QByteArray *bytes, QString *error);

// The system's own words for an error number.
QString systemReason(int errorNumber);

// "<path> is not a regular file."
QString notRegularReason(const QString &path);

} // namespace filereading
