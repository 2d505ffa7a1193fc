#pragma once

#include <QByteArray>
#include <QString>

namespace files {

// What an in-place save of path that did not finish left behind.
struct Interruption {
    bool interrupted = false; // a save of this file was cut off
    bool restorable = false;  // the kept copy is the one the marker names
    // The file is not as the cut-off save left it (changed since, or written
    // whole): keeping it is the better default.
    bool changedSince = false;
    QString keptPath;
    QString refusal; // why the kept copy cannot be restored
};
// A marker of an untouched file is dropped here: nothing was written.
Interruption interruptedSave(const QString &path);
// True when a marker of path is in the state folder.
bool saveWasInterrupted(const QString &path);
// Writes the kept bytes back into path, in place, under the save lock, and
// forgets the interrupted save. False, with the reason, when that failed or the
// kept copy is not the marker's; the kept copy then stays.
bool restoreKeptCopy(const QString &path, QString *error);
// The file stays as it is; the marker and the kept copy go.
void forgetInterruptedSave(const QString &path);

#ifndef Q_OS_WIN
// Before path's file, open as fd, is written over in place: its present bytes
// and the marker of this one write (which file, the kept copy's size and hash,
// the file's size and time now, what the write puts there), both on the disk.
// False, with the reason.
bool keepBeforeWrite(const QString &path, int fd, const QByteArray &old, const QByteArray &bytes, QString *error);
// The write is done or undone: the marker and the kept copy go.
void dropKeptCopy(const QString &path);
#endif

} // namespace files
