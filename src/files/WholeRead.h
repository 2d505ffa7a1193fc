#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// The largest configuration file read, far beyond any real one.
constexpr qint64 LargestFile = qint64(256) * 1024 * 1024;

enum class Read { Ok, Missing, NotRegular, TooLarge, Failed };

// The whole of a regular file, read without blocking on whatever stands at path
// (a FIFO, a device) and never past limit bytes, whatever the file claims.
// Anything but Ok leaves bytes empty and gives the reason.
Read readWhole(const QString &path, qint64 limit, QByteArray *bytes, QString *error);

#ifndef Q_OS_WIN
// The same for a file open as fd, from offset to its end; the file's offset
// stays where it is.
Read readOpen(int fd, qint64 offset, qint64 limit, QByteArray *bytes, QString *error);
#endif

} // namespace files
