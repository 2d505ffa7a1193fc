#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// Writes all of bytes at offset, through short writes and interrupts: 0, or the
// error number that stopped it. Flushing is the caller's.
int writeAt(int fd, const QByteArray &bytes, qint64 offset);

// The open file holds exactly bytes, on the disk: 0, or the error number.
int writeWholeFile(int fd, const QByteArray &bytes);

// The folder's entries on the disk, after a file was renamed or linked in.
void syncFolder(const QString &folder);

} // namespace files
