#pragma once

#include "files/FileDescriptor.h"

#include <QString>

namespace files {

// The one save of a file at a time: an exclusive lock on the file's lock file
// in the state folder, held while this lives. A save that reads, compares and
// replaces holds it across all three.
class SaveLock {
public:
    SaveLock() = default;
    explicit SaveLock(FileDescriptor lockFile) : m_lockFile(std::move(lockFile)) {}

    bool held() const { return m_lockFile.valid(); }
    // Why there is no lock (no private state folder): a save in place refuses with it.
    QString unheldReason() const { return m_unheldReason; }
    void setUnheldReason(const QString &reason) { m_unheldReason = reason; }

private:
    FileDescriptor m_lockFile;
    QString m_unheldReason;
};

enum class Locking { Held, Busy, Unavailable };
// Takes the lock of path, waiting a while for another save of it; the reason
// when it is not Held.
Locking lockSaves(const QString &path, SaveLock *lock, QString *why);

} // namespace files
