#pragma once

#include <QByteArray>
#include <QString>

namespace filereplacing {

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

// The one save of a file at a time: an exclusive lock on the file's lock file
// in the state folder, held while this lives. A save that reads, compares and
// replaces holds it across all three.
class SaveLock {
public:
    SaveLock() = default;
    explicit SaveLock(int fd);
    ~SaveLock();
    SaveLock(SaveLock &&other) noexcept;
    SaveLock &operator=(SaveLock &&other) noexcept;
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    bool held() const { return m_fd >= 0; }
    // Why there is no lock (no private state folder): a save in place refuses with it.
    QString unheldReason() const { return m_unheldReason; }
    void setUnheldReason(const QString &reason) { m_unheldReason = reason; }

private:
    int m_fd = -1;
    QString m_unheldReason;
};
enum class Locking { Held, Busy, Unavailable };
// Takes the lock of path, waiting a while for another save of it; the reason
// when it is not Held.
Locking lockSaves(const QString &path, SaveLock *lock, QString *why);
// replaceFile() under a lock taken before (or none, with its reason).
Result replaceLocked(const QString &path, const QByteArray &bytes, const Expected *expected, const SaveLock &lock,
                     QString *error);

// The per-user folder for what an in-place save keeps while it runs:
// $XDG_STATE_HOME/rosterpilot, else ~/.local/state/rosterpilot.
QString stateFolder();
// The names of one configuration's files there, of fixed length whatever its path.
QString keptCopyPath(const QString &path);
QString markerPath(const QString &path);
QString lockPath(const QString &path);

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

} // namespace filereplacing
