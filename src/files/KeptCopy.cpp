/*
 * Makes a write over a file in place recoverable. keepBeforeWrite() stores the old bytes and a
 * marker with sizes and hashes before the write, and dropKeptCopy() removes both after it, so a
 * marker found while no save holds the lock means a write that did not finish. interruptedSave()
 * compares the file with the marker to tell how far that write got, and restoreKeptCopy() writes
 * the old bytes back. These two and forgetInterruptedSave() take the save lock themselves;
 * keepBeforeWrite() and dropKeptCopy() leave that to the caller. On Windows no marker is written,
 * so no interruption is reported.
 */
#include "files/KeptCopy.h"

#include "files/Reasons.h"

#include <cerrno>

#ifndef Q_OS_WIN
#include "files/FileDescriptor.h"
#include "files/FileSteps.h"
#include "files/NewFileMode.h"
#include "files/SaveLock.h"
#include "files/StateFolder.h"
#include "files/WholeRead.h"
#include "files/WholeWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

#ifdef Q_OS_WIN

Interruption interruptedSave(const QString &) { return {}; }

bool saveWasInterrupted(const QString &) { return false; }

bool restoreKeptCopy(const QString &, QString *error)
{
    if (error)
        *error = systemReason(ENOENT);
    return false;
}

void forgetInterruptedSave(const QString &) {}

#else

namespace {

QByteArray nativeName(const QString &path) { return QFile::encodeName(path); }

// The cast comes before the multiplication so that it runs in 64 bits: 2 s and 5 ns give
// 2000000005.
qint64 mtimeNanoseconds(const struct stat &status)
{
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The marker of one in-place save of one file: which file, the kept copy it
// may be restored from, the file as it was just before the write and what the
// write puts there.
struct Marker {
    QByteArray path;
    // No real size is -1, so a field never filled in matches no file.
    qint64 keptSize = -1;
    QByteArray keptSha;
    qint64 fileSize = -1;
    qint64 fileMtime = -1;
    qint64 newSize = -1;
    QByteArray newSha;

    QByteArray toBytes() const
    {
        // The path is percent-encoded twice, so "a b" becomes "a%20b" and then "a%2520b";
        // fromBytes() must decode it twice. No raw newline or '=' of a file name can reach the
        // line format, and names that are not valid text keep their exact bytes.
        return "path=" + QUrl::toPercentEncoding(QString::fromLatin1(path.toPercentEncoding()))
               + "\nkept-size=" + QByteArray::number(keptSize) + "\nkept-sha256=" + keptSha
               + "\nfile-size=" + QByteArray::number(fileSize) + "\nfile-mtime-ns=" + QByteArray::number(fileMtime)
               + "\nnew-size=" + QByteArray::number(newSize) + "\nnew-sha256=" + newSha + "\n";
    }
    static bool fromBytes(const QByteArray &bytes, Marker *marker)
    {
        int fields = 0;
        for (const QByteArray &line : bytes.split('\n')) {
            const qsizetype eq = line.indexOf('=');
            // The text after the last newline is empty and ends up here.
            if (eq < 0)
                continue;
            const QByteArray key = line.left(eq), value = line.mid(eq + 1);
            bool ok = true;
            if (key == "path")
                marker->path = QByteArray::fromPercentEncoding(QByteArray::fromPercentEncoding(value));
            else if (key == "kept-size")
                marker->keptSize = value.toLongLong(&ok);
            else if (key == "kept-sha256")
                marker->keptSha = value;
            else if (key == "file-size")
                marker->fileSize = value.toLongLong(&ok);
            else if (key == "file-mtime-ns")
                marker->fileMtime = value.toLongLong(&ok);
            else if (key == "new-size")
                marker->newSize = value.toLongLong(&ok);
            else if (key == "new-sha256")
                marker->newSha = value;
            else
                continue;
            // A number that does not parse adds 0, so a marker with one bad field out of seven
            // counts six and is refused.
            fields += ok;
        }
        return fields == 7;
    }
};

// The kept copy of path when it is the marker's: opened without following a
// link, a regular file of the user's, of the marker's size and hash.
bool readKeptCopy(const QString &path, const Marker &marker, QByteArray *kept, QString *why)
{
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open from hanging on a
    // pipe put there; the checks below then work on the open descriptor, so a later change of the
    // name cannot swap the file.
    const FileDescriptor fd(
        ::open(nativeName(keptCopyPath(path)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        *why = errno == ELOOP    ? QStringLiteral("The kept copy is a link.")
               : errno == ENOENT ? QStringLiteral("The kept copy is missing.")
                                 : systemReason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        *why = QStringLiteral("The kept copy is not a regular file.");
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        *why = QStringLiteral("The kept copy belongs to another user.");
        return false;
    }
    QString reason;
    // The cheap size test comes first, so a copy of the wrong size is not read at all; the size is
    // tested again on the bytes read, and the hash settles the rest.
    if (status.st_size != marker.keptSize || readOpen(fd.get(), 0, LargestFile, kept, &reason) != Read::Ok
        || kept->size() != marker.keptSize || sha256(*kept) != marker.keptSha) {
        *why = QStringLiteral("The kept copy is not the content that save kept (%1 bytes instead of %2).")
                   .arg(status.st_size)
                   .arg(marker.keptSize);
        return false;
    }
    return true;
}

// The marker of path, when the state folder is private and it is this file's.
bool readMarker(const QString &path, Marker *marker)
{
    QString why;
    if (!openStateFolder(false, &why))
        return false;
    const FileDescriptor fd(
        ::open(nativeName(markerPath(path)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return false;
    struct stat status {};
    QByteArray bytes;
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || readOpen(fd.get(), 0, 64 * 1024, &bytes, &why) != Read::Ok)
        return false;
    // The name of the marker file is not enough: the key stored inside must also be this path's,
    // or another file's bytes could be restored here.
    return Marker::fromBytes(bytes, marker) && marker->path == nativeName(stateKey(path));
}

} // namespace

bool keepBeforeWrite(const QString &path, int fd, const QByteArray &old, const QByteArray &bytes, QString *error)
{
    const auto refuse = [&](const QString &reason) {
        *error = QStringLiteral("The file's present content could not be kept in %1 before writing over it: %2")
                     .arg(QDir::toNativeSeparators(stateFolder()), reason);
        return false;
    };
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return refuse(systemReason(errno));
    QString reason;
    // The kept copy is written before the marker that vouches for it. Stopped between the two, a
    // first save leaves a copy without a marker, which is not taken for an interruption, and the
    // file itself is still untouched.
    if (!writeStateFile(keptCopyPath(path), old, &reason))
        return refuse(reason);
    Marker marker;
    marker.path = nativeName(stateKey(path));
    marker.keptSize = old.size();
    marker.keptSha = sha256(old);
    marker.fileSize = before.st_size;
    marker.fileMtime = mtimeNanoseconds(before);
    marker.newSize = bytes.size();
    marker.newSha = sha256(bytes);
    if (!writeStateFile(markerPath(path), marker.toBytes(), &reason))
        return refuse(reason);
    return true;
}

// The marker goes first: stopped in between, this leaves a stray copy that nothing reports, while
// the other order would leave a marker whose copy is missing. Having neither file is fine.
void dropKeptCopy(const QString &path)
{
    ::unlink(nativeName(markerPath(path)).constData());
    ::unlink(nativeName(keptCopyPath(path)).constData());
}

bool saveWasInterrupted(const QString &path)
{
    QString why;
    return openStateFolder(false, &why) && QFileInfo::exists(markerPath(path));
}

Interruption interruptedSave(const QString &path)
{
    Interruption found;
    if (!saveWasInterrupted(path))
        return found;
    // A save running in another window owns its marker: once it is done, the marker is gone.
    SaveLock lock;
    QString why;
    // Looked at again under the lock, since the save that owned the marker may have finished after
    // the first look. When the lock is not to be had, no interruption is reported.
    if (lockSaves(path, &lock, &why) != Locking::Held || !saveWasInterrupted(path))
        return found;
    found.interrupted = true;
    found.keptPath = keptCopyPath(path);
    Marker marker;
    if (!readMarker(path, &marker)) {
        // Another file's, or not one this program wrote: nothing to restore from.
        found.refusal = QStringLiteral("The marker of that save cannot be read.");
        found.changedSince = true;
        return found;
    }
    QByteArray kept;
    // A copy that cannot be used does not end the check: the file may still turn out to be
    // untouched, and changedSince has to be worked out either way.
    found.restorable = readKeptCopy(path, marker, &kept, &found.refusal);

    QByteArray now;
    QString unused;
    const Read read = readWhole(path, LargestFile, &now, &unused);
    if (read == Read::Ok && now.size() == marker.keptSize && sha256(now) == marker.keptSha) {
        // Nothing of the save reached the file, or it was put back.
        dropKeptCopy(path);
        // A fresh result, because found already says interrupted.
        return {};
    }
    const bool whole = read == Read::Ok && now.size() == marker.newSize && sha256(now) == marker.newSha;
    // A write cut off leaves the new size, or the larger of the two sizes before it is cut to size.
    const bool cutSize =
        read == Read::Ok && (now.size() == marker.newSize || now.size() == std::max(marker.newSize, marker.fileSize));
    // With 100 old and 60 new bytes, a file of 100 bytes that differs from the old ones counts as
    // cut off before the truncation. One of 75 bytes fits neither size and counts as changed
    // since, as does a file that is missing or unreadable, or one that holds the whole new
    // content.
    found.changedSince = whole || !cutSize;
    return found;
}

bool restoreKeptCopy(const QString &path, QString *error)
{
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    SaveLock lock;
    QString why;
    if (lockSaves(path, &lock, &why) != Locking::Held)
        return refuse(why);
    Marker marker;
    if (!readMarker(path, &marker))
        return refuse(QStringLiteral("The marker of that save cannot be read."));
    QByteArray kept;
    if (!readKeptCopy(path, marker, &kept, &why))
        return refuse(why);
    // Opened only after the marker and the copy have passed, so a refusal up to here creates no
    // file. O_CREAT brings back a file deleted since; without O_TRUNC the present content stays
    // until the new marker is written.
    const FileDescriptor fd(
        ::open(nativeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, mode_t(newFileMode())));
    if (!fd.valid())
        return refuse(systemReason(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return refuse(systemReason(errno));
    if (!S_ISREG(status.st_mode))
        return refuse(notRegularReason(path));
    // A restore cut off is itself a write of the kept bytes over the file.
    Marker restoring = marker;
    // The kept fields stay, while the rest now describes this restore. If 100 kept bytes go over a
    // file that has grown to 150, a stop at 150 bytes equals the larger of the two sizes and still
    // counts as cut off; the old marker, with 100 and 60, would call it changed since.
    restoring.fileSize = status.st_size;
    restoring.fileMtime = mtimeNanoseconds(status);
    restoring.newSize = kept.size();
    restoring.newSha = marker.keptSha;
    if (!writeStateFile(markerPath(path), restoring.toBytes(), &why))
        return refuse(why);
    // On failure the marker and the copy stay, so the restore can be tried again.
    if (const int failure = writeWholeFile(fd.get(), kept))
        return refuse(systemReason(failure));
    reach(Step::Replaced, path);
    dropKeptCopy(path);
    return true;
}

void forgetInterruptedSave(const QString &path)
{
    // Never while a save of the file holds the lock: its marker is live.
    SaveLock lock;
    QString why;
    if (lockSaves(path, &lock, &why) == Locking::Held)
        dropKeptCopy(path);
}

#endif

} // namespace files
