#pragma once

#include "files/SaveLock.h"

#include <QByteArray>
#include <QString>

namespace files {

// What the file must still hold right before it is replaced; anything else
// means another program wrote it since it was read.
struct Expected {
    QByteArray bytes;
    bool missing = false; // the file must still be absent
};

enum class Result { Replaced, WrittenInPlace, Changed, Busy, Failed };

// Puts bytes at path as a whole, one save of that file at a time (another
// save's lock is waited for a while, then Busy). Normally a new file beside
// it, written, flushed and checked for its size, is renamed over it
// (permissions kept). When the folder refuses the new file or the rename, a
// file that may be written is written over in place instead, its old bytes
// kept in the private state folder while that runs, so a crash leaves them for
// the next opening. The file is compared right before it is replaced or first
// written: Changed when it no longer holds what it held (or expected says),
// with nothing of the other writer's lost. On Failed the reason is the
// system's and the file holds its old bytes (or the reason names where they
// are kept).
Result replaceFile(const QString &path, const QByteArray &bytes, const Expected *expected, QString *error);
// replaceFile() under a lock taken before (or none, with its reason).
Result replaceLocked(const QString &path, const QByteArray &bytes, const Expected *expected, const SaveLock &lock,
                     QString *error);

} // namespace files
