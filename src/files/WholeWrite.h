#pragma once

#include <QByteArray>

namespace files {

// Writes all of bytes at offset, through short writes and interrupts: 0, or the
// error number that stopped it. Flushing is the caller's.
int writeAt(int fd, const QByteArray &bytes, qint64 offset);

} // namespace files
