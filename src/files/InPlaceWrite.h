#pragma once

#include "files/ReplaceFile.h"

namespace files {

#ifndef Q_OS_WIN
// Writes bytes over path's file (target, after links) where it stands, for a
// folder that allows no new file: its old bytes are kept in the state folder
// meanwhile and written back when the write fails or another program writes
// the file during it (Changed, its additions kept). Needs the save lock.
Result writeInPlace(const QString &path, const QString &target, const QByteArray &bytes, const Expected *expected,
                    const SaveLock &lock, QString *error);
#endif

} // namespace files
